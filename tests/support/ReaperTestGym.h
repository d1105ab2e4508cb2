#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "heroes/DaveravEruzar.h"
#include "player/Player.h"
#include "tbGLTestContext.h"
#include "tbSampleDevedidHero.h"
#include "tbTestFrame.h"

/// The reaper's tests' screen: a long floor whose top is at y 0, any further solid boxes, the
/// reaper's bundles written, and a fresh reaper slot and session flags, put back when it goes.
class ReaperTestGym {
public:
    /// A solid box from `left` to `right` whose top is at `top`, `halfHeight` deep below it.
    struct Solid {
        f32 left, right, top, halfHeight;
    };

    /// `mode` the screen's mode (a stage by default).
    explicit ReaperTestGym(const std::vector<Solid>& solids = {}, int32 mode = 0) {
        g_sessionManager.ClearFlags();
        g_saveSlot.Reset(false);
        g_saveSlot.uPlayerType = kPlayerType_Devedid;
        std::string error;
        EXPECT_TRUE(tbSampleDevedidHero::Write(".", &error)) << error;
        m_screen = std::make_unique<ObjectTestScreen>(mode);
        StruckObjectKit::AddSolid(&m_screen->Env(), -60.0f, 60.0f, 0.0f, 1, 2.0f);
        for (const Solid& s : solids)
            StruckObjectKit::AddSolid(&m_screen->Env(), s.left, s.right, s.top, 1, s.halfHeight);
        m_screen->MoveCamera(0.0f, 6.0f);
        m_screen->Frame();
    }
    ~ReaperTestGym() {
        g_saveSlot.Reset(false);
        g_sessionManager.ClearFlags();
    }
    ReaperTestGym(const ReaperTestGym&) = delete;
    ReaperTestGym& operator=(const ReaperTestGym&) = delete;

    /// A reaper dropped at `x` just above the floor, standing on it 40 frames later.
    DaveravEruzar* Reaper(f32 x = 0.0f) {
        DaveravEruzar* reaper = Add(tbVector3(x, 1.0f, 0.0f));
        reaper->RequestPlayerState(Player::kPlayerState_Fall);
        Frames(40);
        return reaper;
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen->Frame(kFrame);
    }
    /// Steps up to `frames` frames until the reaper is in `state`.
    bool SeenState(DaveravEruzar* reaper, int32 state, int32 frames) {
        for (int32 i = 0; i < frames; ++i) {
            if (reaper->GetPlayerState() == state) return true;
            Frames(1);
        }
        return reaper->GetPlayerState() == state;
    }
    /// Puts the reaper in `state` at once, its enter step run.
    static void Enter(DaveravEruzar* reaper, int32 state) {
        reaper->GetState().SetState(state, true);
        reaper->GetState().Update(0.0f);
    }
    /// One press of a scripted button: held for a frame, then let go.
    void Press(DaveravEruzar* reaper, int32 button) {
        reaper->SetScriptedInput(button, true);
        Frames(1);
        reaper->SetScriptedInput(button, false);
    }
    ObjectTestScreen& Screen() { return *m_screen; }
    /// How many live actors of `typeKey` the screen holds.
    int32 Count(int32 typeKey) {
        tbActor* found[64] = {};
        const uint32 n = m_screen->Env().FindActorsByType(64, found, typeKey);
        int32 live = 0;
        for (uint32 i = 0; i < n; ++i) live += found[i]->IsDestroyPending() ? 0 : 1;
        return live;
    }

private:
    DaveravEruzar* Add(const tbVector3& at) {
        auto* reaper = new DaveravEruzar(&m_screen->Env(), nullptr, at, 1.0f, 0);
        m_screen->Env().AddActor(reaper);
        return reaper;
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};
