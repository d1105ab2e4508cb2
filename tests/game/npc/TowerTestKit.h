#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TownsfolkTest.h"
#include "app/tbGameFlow.h"
#include "framework/SaveManager.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "system/tbAchievements.h"
#include "tbSampleDevoveBoss.h"
#include "tbSampleTower.h"

/// What the tests of the tower's residents share: the townsfolk screen with the tower's bundles
/// written, the achievements the residents unlock recorded, and an NPC spawned with a behaviour,
/// a bundle and its own keys.
class TowerTest : public TownsfolkTest {
protected:
    void SetUp() override {
        TownsfolkTest::SetUp();
        std::string error;
        ASSERT_TRUE(tbSampleTower::Write(".", &error)) << error;
        // The alchemist boss's eating figure, which the tower's guest rows name, is his own writer's.
        ASSERT_TRUE(tbSampleDevoveBoss::WriteBundles(".", &error)) << error;
        m_madeAchievements = !tbAchievements::Exists();
        if (m_madeAchievements) tbAchievements::Create();
        tbAchievements::GetInstance()->SetCallbacks(nullptr, nullptr, nullptr, &TowerTest::RecordUnlock);
        Unlocks().clear();
    }
    void TearDown() override {
        tbGameFlow::Reset();
        tbAchievements::GetInstance()->SetCallbacks(nullptr, nullptr, nullptr, nullptr);
        if (m_madeAchievements) tbAchievements::Destroy();
        TownsfolkTest::TearDown();
    }
    static std::vector<int32>& Unlocks() {
        static std::vector<int32> s_unlocks;
        return s_unlocks;
    }
    static void RecordUnlock(int32 index, const tbAchievements::Record*, float) { Unlocks().push_back(index); }
    static int32 UnlockCount(int32 index) {
        int32 count = 0;
        for (int32 unlocked : Unlocks()) count += unlocked == index ? 1 : 0;
        return count;
    }

    static int32 NoWorlds(int32, int32) { return 0; }
    /// The game flow passes through `previous` into `current`, with no worlds built.
    static void EnterStates(int32 previous, int32 current) {
        tbGameFlow::Reset();
        tbGameFlow::SetWorldFactory(&TowerTest::NoWorlds);
        for (int32 state : {previous, current}) {
            tbGameFlow::ChangeState(state, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
            for (int32 i = 0; i < 20 && (tbGameFlow::GetState() != state || tbGameFlow::IsChangingState() ||
                                         tbGameFlow::HasTransition());
                 ++i)
                tbGameFlow::Update(0.05f);
        }
    }

    NPCEntity* Make(const char* behavior, ObjectTestScreen::Properties keys, const char* bundle,
                    const tbVector3& at = tbVector3(0.0f, 0.0f, 0.0f)) {
        keys.push_back({"animResource", bundle});
        keys.push_back({"animSequence", "idle"});
        keys.push_back({"behavior", behavior});
        return m_screen->Spawn<NPCEntity>(keys, at);
    }
    void Frames(int32 count) {
        for (int32 i = 0; i < count; ++i) m_screen->Frame();
    }
    /// Frames until `done` holds, at most `limit`; true when it did.
    template <class Done>
    bool RunUntil(int32 limit, Done done) {
        for (int32 i = 0; i < limit; ++i) {
            if (done()) return true;
            m_screen->Frame();
        }
        return done();
    }
    /// A talk that begins and ends.
    void Talk(NPCEntity* npc) {
        npc->GetNPCComponent().m_talking = true;
        Frames(1);
        npc->GetNPCComponent().m_talking = false;
        Frames(2);
    }

    bool m_madeAchievements = false;
};
