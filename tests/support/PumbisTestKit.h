#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EnemyTestKit.h"
#include "bosses/ZidizoDovazuBoss.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "math/tbRandom.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbSamplePumbisBoss.h"

/// The pumbis knight's tests: an enemy kit room walled on both sides with the knight's and his
/// machine's bundles, in the first campaign, from one seed; the knight is watched once made.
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

    uint32 m_savedHero = 0;
    std::unique_ptr<EnemyTestKit> m_kit;
    std::unique_ptr<tbActorWatch> m_watch;
};
