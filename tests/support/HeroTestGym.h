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
#include "player/Player.h"
#include "tbGLTestContext.h"
#include "tbTestFrame.h"

/// A hero's tests' screen: a long floor whose top is at y 0, any further solid boxes, the hero's
/// bundles written, and a fresh slot of the hero's type and session flags, put back when it goes.
template <class Hero>
class HeroTestGym {
public:
    /// A solid box from `left` to `right` whose top is at `top`, `halfHeight` deep below it.
    struct Solid {
        f32 left, right, top, halfHeight;
    };
    using BundleWriter = bool (*)(const std::string& folder, std::string* error);

    /// `mode` the screen's mode (a stage by default).
    HeroTestGym(uint32 heroType, BundleWriter writeBundles, const std::vector<Solid>& solids, int32 mode) {
        g_sessionManager.ClearFlags();
        g_saveSlot.Reset(false);
        g_saveSlot.uPlayerType = heroType;
        std::string error;
        EXPECT_TRUE(writeBundles(".", &error)) << error;
        m_screen = std::make_unique<ObjectTestScreen>(mode);
        StruckObjectKit::AddSolid(&m_screen->Env(), -60.0f, 60.0f, 0.0f, 1, 2.0f);
        for (const Solid& s : solids)
            StruckObjectKit::AddSolid(&m_screen->Env(), s.left, s.right, s.top, 1, s.halfHeight);
        m_screen->MoveCamera(0.0f, 6.0f);
        m_screen->Frame();
    }
    ~HeroTestGym() {
        g_saveSlot.Reset(false);
        g_sessionManager.ClearFlags();
    }
    HeroTestGym(const HeroTestGym&) = delete;
    HeroTestGym& operator=(const HeroTestGym&) = delete;

    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen->Frame(kFrame);
    }
    /// Puts the hero in `state` at once, its enter step run.
    static void Enter(Hero* hero, int32 state) {
        hero->GetState().SetState(state, true);
        hero->GetState().Update(0.0f);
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
    /// How many live actors of class `T` the screen holds that `keep` accepts.
    template <class T, class Keep>
    int32 CountLive(Keep keep) {
        tbActor* found[256] = {};
        const uint32 n = m_screen->Env().FindActorsByType(256, found, 0);
        int32 live = 0;
        for (uint32 i = 0; i < n; ++i) {
            auto* actor = dynamic_cast<T*>(found[i]);
            live += actor && !actor->IsDestroyPending() && keep(actor) ? 1 : 0;
        }
        return live;
    }

protected:
    /// A hero of the gym's kind at `at`, facing right, player 0.
    Hero* Add(const tbVector3& at) {
        auto* hero = new Hero(&m_screen->Env(), nullptr, at, 1.0f, 0);
        m_screen->Env().AddActor(hero);
        return hero;
    }

private:
    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};
