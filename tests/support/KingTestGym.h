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
#include "heroes/DoroDoduzu.h"
#include "player/Player.h"
#include "tbGLTestContext.h"
#include "tbSampleZovaHero.h"
#include "tbTestFrame.h"

/// The king's tests' screen: a long floor whose top is at y 0, any further solid boxes, the
/// king's bundles written, and a fresh king slot and session flags, put back when it goes.
class KingTestGym {
public:
    /// A solid box from `left` to `right` whose top is at `top`, `halfHeight` deep below it.
    struct Solid {
        f32 left, right, top, halfHeight;
    };

    explicit KingTestGym(const std::vector<Solid>& solids = {}) {
        g_sessionManager.ClearFlags();
        g_saveSlot.Reset(false);
        g_saveSlot.uPlayerType = kPlayerType_Zova;
        std::string error;
        EXPECT_TRUE(tbSampleZovaHero::Write(".", &error)) << error;
        m_screen = std::make_unique<ObjectTestScreen>();
        StruckObjectKit::AddSolid(&m_screen->Env(), -60.0f, 60.0f, 0.0f, 1, 2.0f);
        for (const Solid& s : solids)
            StruckObjectKit::AddSolid(&m_screen->Env(), s.left, s.right, s.top, 1, s.halfHeight);
        m_screen->MoveCamera(0.0f, 6.0f);
        m_screen->Frame();
    }
    ~KingTestGym() {
        g_saveSlot.Reset(false);
        g_sessionManager.ClearFlags();
    }
    KingTestGym(const KingTestGym&) = delete;
    KingTestGym& operator=(const KingTestGym&) = delete;

    /// A king dropped at `x` just above the floor, standing on it 40 frames later.
    DoroDoduzu* King(f32 x = 0.0f) {
        DoroDoduzu* king = Add(tbVector3(x, 1.0f, 0.0f));
        king->RequestPlayerState(Player::kPlayerState_Fall);
        Frames(40);
        return king;
    }
    /// A king at height `y` above the floor, one frame into a jump.
    DoroDoduzu* KingInTheAir(f32 y) {
        DoroDoduzu* king = Add(tbVector3(0.0f, y, 0.0f));
        king->RequestPlayerState(Player::kPlayerState_Jump);
        Frames(1);
        return king;
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen->Frame(kFrame);
    }
    /// Puts the king in `state` at once, its enter step run.
    static void Enter(DoroDoduzu* king, int32 state) {
        king->GetState().SetState(state, true);
        king->GetState().Update(0.0f);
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
    DoroDoduzu* Add(const tbVector3& at) {
        auto* king = new DoroDoduzu(&m_screen->Env(), nullptr, at, 1.0f, 0);
        m_screen->Env().AddActor(king);
        return king;
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};
