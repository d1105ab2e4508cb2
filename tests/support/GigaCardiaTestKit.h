#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "EnemyTestKit.h"
#include "FrameRun.h"
#include "SampleBundleCache.h"
#include "bosses/GigaCardiaBoss.h"
#include "combat/AttackData.h"
#include "framework/DialogueHooks.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "scene/tbStateComponent.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbRootChildren.h"
#include "tbSampleCardHouse.h"
#include "tbSampleEffects.h"
#include "tbSampleGigaCardia.h"

/// The giant card sorceress in an enemy kit's room (home 6 right of its centre, 4 up), her
/// bundles written, one seed, and the frames run while watching her.
class GigaCardiaRoomTest : public ::testing::Test {
protected:
    using G = GigaCardiaBoss;

    GigaCardiaRoomTest() {
        std::string error;
        if (!SampleBundleCache::Write(&tbSampleGigaCardia::WriteBundles, ".", &error)) ADD_FAILURE() << error;
        // The card rival's figure of her summon and the table of her match.
        if (!SampleBundleCache::Write(&tbSampleCardHouse::WriteBundles, ".", &error)) ADD_FAILURE() << error;
        // The poofs and sparks her projectiles end in.
        if (!tbSampleEffects::Write(".", &error)) ADD_FAILURE() << error;
        tbRandom::Seed(190);
        // Her room holds no card data: a game test run before may have left its hooks.
        m_savedHooks = DialogueHooks::Get();
        DialogueHooks::Get().getCardBattleName = nullptr;
        DialogueHooks::Get().createCardMatch = nullptr;
    }
    ~GigaCardiaRoomTest() override { DialogueHooks::Get() = m_savedHooks; }
    G* Make(const EnemyTestKit::Properties& keys = {}) {
        G* boss = m_kit.Spawn<G>(keys, tbVector3(6.0f, 4.0f, 0.0f));
        m_watch.reset(new tbActorWatch(boss));
        return boss;
    }
    /// She skips her intro and comes straight to the fight set-up, then fights.
    G* Fighting() {
        G* boss = Make();
        boss->GetStateComponent().SetState(G::kState_FightSetUp);
        EXPECT_TRUE(RunUntil(boss, G::kState_Fight, 0.2f));
        return boss;
    }
    /// Frames until `done`, at most `seconds` of them (checked after each frame).
    bool RunUntil(const std::function<bool()>& done, f32 seconds) {
        return FrameRun::StepThenLook(
            FrameRun::FramesIn(seconds), [&] { m_kit.Frames(1); }, done);
    }
    bool RunUntil(G* boss, int32 state, f32 seconds) {
        return RunUntil([&] { return m_watch->Get() && boss->GetState() == state; }, seconds);
    }
    template <class T>
    int32 Live() {
        return tbRootChildren::CountLiveOfClass<T>(m_kit.Env());
    }
    template <class T>
    std::vector<T*> LiveOf() {
        return tbRootChildren::LiveOfClass<T>(m_kit.Env());
    }
    /// A light blow from the left, by `player` (-1: by nobody), that moves no phase on its own.
    static AttackData Hit(const tbVector3& at, int32 player, int32 type = 1) {
        AttackData blow = EnemyTestKit::Blow(type, at + tbVector3(-2.0f, 0.0f, 0.0f), 1.0f, 0.1f);
        blow.SetPlayerIndex(player);
        return blow;
    }

    DialogueHooks m_savedHooks;
    tbGLTestContext m_gl;
    EnemyTestKit m_kit;
    std::unique_ptr<tbActorWatch> m_watch;
};
