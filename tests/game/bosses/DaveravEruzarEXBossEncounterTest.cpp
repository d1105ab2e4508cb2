// The reaper's mirror in the king's encounter from the sample data: the staged scene plays on a
// first visit under the room's storm, the fight starts, and at 40 % the mirror hands the fight
// to the hidden reaper.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "bosses/DaveravEruzarBoss.h"
#include "bosses/DaveravEruzarEXBoss.h"
#include "combat/AttackData.h"
#include "effects/LightningArea.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "tbActorWatch.h"

namespace DaveravEruzarEXBossEncounterTests {

namespace {

using Mirror = DaveravEruzarEXBoss;

class DaveravEruzarEXBossEncounterTest : public SampleGameTest {};

TEST_F(DaveravEruzarEXBossEncounterTest, TheKingsEncounterStagesTheMirrorAndItTransforms) {
    tbRandom::Seed(176);
    g_saveSlot.uPlayerType = 3;
    BuildHeroes();
    Enter(GAMESTATE_ZVK_ENCOUNTER_DEVEDID, 20, kFrameStep);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ZVK_ENCOUNTER_DEVEDID));
    gkEnv* screen = Screen();
    ASSERT_NE(screen, nullptr);
    const std::vector<Mirror*> mirrors = All<Mirror>(screen, Mirror::kTypeKey);
    ASSERT_EQ(mirrors.size(), 1u);
    Mirror* mirror = mirrors[0];
    tbActorWatch watch(mirror);
    EXPECT_EQ(mirror->GetBossType(), 1);
    ASSERT_NE(mirror->GetReaperBoss(), nullptr);
    ASSERT_TRUE(LightningArea::HasAreaList() && LightningArea::GetFirst()) << "the room's storm";

    std::set<int32> seen;
    for (int32 i = 0; i < 60 * 30 && watch.Get() && mirror->GetState() != Mirror::kState_Idle; ++i) {
        tbGameFlow::Update(kFrameStep);
        DialogueManager::GetInstance().CloseNow();
        seen.insert(mirror->GetState());
    }
    ASSERT_EQ(mirror->GetState(), Mirror::kState_Idle);
    for (int32 state : {Mirror::kState_Scene, Mirror::kState_SceneDialogue, Mirror::kState_Darkness,
                        Mirror::kState_AfterScene, Mirror::kState_Music})
        EXPECT_TRUE(seen.count(state)) << state;
    EXPECT_NE(g_saveSlot.uProgressFlags & Mirror::kReachedBit, 0u);

    mirror->GetCombat().SetHealth(mirror->GetCombat().GetMaxHealth() * 0.35f);
    mirror->OnDamaged(AttackData());
    for (int32 i = 0; i < 60 * 6 && mirror->GetState() != Mirror::kState_Handover; ++i) {
        tbGameFlow::Update(kFrameStep);
        PlayerUtil::RefillHealthAllActive();
    }
    ASSERT_EQ(mirror->GetState(), Mirror::kState_Handover);
    tbGameFlow::Update(kFrameStep);
    EXPECT_NE(mirror->GetReaperBoss()->GetState(), DaveravEruzarBoss::kState_Parked) << "the reaper took over";
}

}  // namespace

}  // namespace DaveravEruzarEXBossEncounterTests
