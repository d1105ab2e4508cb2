#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BossSpawn.h"
#include "EnemyTestKit.h"
#include "FrameRun.h"
#include "StateTrace.h"
#include "TestHero.h"
#include "bosses/ZadorazirOdaderBoss.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "math/tbRandom.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbSampleRiders.h"
#include "tbSampleWamsel.h"

/// The wamsel boss's tests: an enemy kit room with his bundles (and the skiffs' of his sky
/// fight), one seed, a hero on the left, and the trace of his states frame by frame.
class WamselKitTest : public ::testing::Test {
protected:
    using B = ZadorazirOdaderBoss;

    tbGLTestContext m_gl;
    void SetUp() override {
        m_savedHero = g_saveSlot.uPlayerType;
        tbRandom::Seed(7);
    }
    void TearDown() override {
        m_watch.clear();
        m_kit.reset();
        g_saveSlot.uPlayerType = m_savedHero;
    }
    EnemyTestKit& Kit() {
        if (!m_kit) {
            m_kit.reset(new EnemyTestKit(true, 0));
            std::string error;
            EXPECT_TRUE(tbSampleWamsel::WriteBundles(".", &error)) << error;
            EXPECT_TRUE(tbSampleRiders::WriteBundles(".", &error)) << error;
        }
        return *m_kit;
    }
    /// The boss of `hero`'s campaign on the floor at `x`, watched.
    B* Boss(int32 hero, f32 x = 6.0f) { return BossSpawn::ForHero<B>(Kit(), m_watch, hero, nullptr, x); }
    TestHero* Hero(f32 x) {
        if (!m_hero) m_hero = Kit().AddHero(tbVector3(x, 0.0f, 0.0f));
        return m_hero;
    }
    /// Frames until the boss stands in `state`, each frame's state kept in the trace.
    bool RunUntilState(B* boss, int32 state, f32 seconds) {
        return FrameRun::LookThenStep(
            FrameRun::FramesIn(seconds),
            [&] {
                Kit().Frames(1);
                m_trace.push_back(boss->GetState());
            },
            [&] { return boss->GetState() == state; });
    }
    std::string Trace() const { return StateTrace::Text(m_trace); }
    std::set<int32> Seen() const { return std::set<int32>(m_trace.begin(), m_trace.end()); }
    /// The fight of `hero`'s campaign up to its first hover, with a fresh trace.
    B* FightingBoss(int32 hero = 0) {
        Hero(-8.0f);
        B* boss = Boss(hero);
        EXPECT_TRUE(RunUntilState(boss, B::kState_Hover, 12.0f)) << Trace();
        m_trace.clear();
        return boss;
    }

    uint32 m_savedHero = 0;
    std::unique_ptr<EnemyTestKit> m_kit;
    std::vector<std::unique_ptr<tbActorWatch>> m_watch;
    std::vector<int32> m_trace;
    TestHero* m_hero = nullptr;
};
