#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "FrameRun.h"
#include "StateTrace.h"
#include "bosses/ZidizoDovazuBoss.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "math/tbRandom.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbSamplePumbisBoss.h"

/// The pumbis knight's tests: an enemy kit room walled on both sides with the knight's and his
/// machine's bundles, in the first campaign, from one seed; the knight is watched once made and
/// his states traced frame by frame.
class PumbisKitTest : public ::testing::Test {
protected:
    tbGLTestContext m_gl;
    void SetUp() override {
        m_savedHero = g_saveSlot.uPlayerType;
        g_saveSlot.uPlayerType = 0;
        tbRandom::Seed(17);
    }
    void TearDown() override {
        m_watch.reset();
        m_kit.reset();
        g_saveSlot.uPlayerType = m_savedHero;
    }
    EnemyTestKit& Kit() {
        if (!m_kit) {
            m_kit.reset(new EnemyTestKit(true, 0));
            std::string error;
            EXPECT_TRUE(tbSamplePumbisBoss::WriteBundles(".", &error)) << error;
            m_kit->AddSolid(-22.0f, -19.5f, -1.0f, 30.0f);
            m_kit->AddSolid(19.5f, 22.0f, -1.0f, 30.0f);
        }
        return *m_kit;
    }
    ZidizoDovazuBoss* Boss(f32 x = 8.0f) {
        auto* boss = Kit().Spawn<ZidizoDovazuBoss>({{"name", "pumbis"}}, tbVector3(x, 0.0f, 0.0f));
        m_watch.reset(new tbActorWatch(boss));
        return boss;
    }

    bool RunUntilState(ZidizoDovazuBoss* boss, int32 state, f32 seconds) {
        return FrameRun::LookThenStep(
            FrameRun::FramesIn(seconds), [&] { Step(boss); }, [&] { return boss->GetState() == state; });
    }
    void Step(ZidizoDovazuBoss* boss) {
        Kit().Frames(1);
        m_trace.push_back(boss->GetState());
    }
    std::string Trace() const { return StateTrace::Text(m_trace); }
    /// The states in the order they came, each once in a row.
    std::vector<int32> Path() const { return StateTrace::Path(m_trace); }
    static void Strike(ZidizoDovazuBoss* boss, f32 damage, int32 type = 1) {
        boss->GetCombat().ReceiveHit(
            EnemyTestKit::Blow(type, boss->GetPosition() - tbVector3(2.0f, 0, 0), 1.0f, damage), 0);
    }

    uint32 m_savedHero = 0;
    std::unique_ptr<EnemyTestKit> m_kit;
    std::unique_ptr<tbActorWatch> m_watch;
    std::vector<int32> m_trace;
};
