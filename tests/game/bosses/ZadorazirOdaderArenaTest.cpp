// The wamsel's challenge arena of the sample data: the planks at their markers, the fight from
// the fly-in, and a cannon-ball of the second phase that breaks a plank.

#include <gtest/gtest.h>

#include <vector>

#include "EnemyTestKit.h"
#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "bosses/ZadorazirOdaderBoss.h"
#include "bosses/ZadorazirOdaderFloor.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "tbSampleWamsel.h"
#include "tbTestFrame.h"

namespace ZadorazirOdaderArenaTests {

namespace {

using B = ZadorazirOdaderBoss;

class ZadorazirOdaderArenaTest : public SampleGameTest {
protected:
    B* EnterArena() {
        g_saveSlot.uPlayerType = 0;
        BuildHeroes();
        Enter(GAMESTATE_CHALLENGE_WAMSELGK, 60, kFrame);
        EXPECT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_CHALLENGE_WAMSELGK));
        gkEnv* screen = Screen();
        if (!screen) return nullptr;
        const std::vector<B*> bosses = All<B>(screen, B::kTypeKey);
        return bosses.size() == 1 ? bosses[0] : nullptr;
    }
    bool RunUntil(B* boss, int32 state, f32 seconds) {
        for (int32 i = 0; i < int32(seconds * 60.0f); ++i) {
            StepFrames(1);
            DialogueManager::GetInstance().CloseNow();
            if (boss->GetState() == state) return true;
        }
        return false;
    }
};

}  // namespace

TEST_F(ZadorazirOdaderArenaTest, PlanksStandAtTheirMarkersAndACannonBallBreaksOne) {
    B* boss = EnterArena();
    ASSERT_NE(boss, nullptr);
    for (int32 i = 0; i < 2; ++i) {
        ZadorazirOdaderFloor* plank = boss->GetFloor(i);
        ASSERT_NE(plank, nullptr) << i;
        EXPECT_NEAR(plank->GetPosition().x, i == 0 ? tbSampleWamsel::kPlankLeftX : tbSampleWamsel::kPlankRightX, 0.01f);
        EXPECT_TRUE(plank->IsSolid()) << i;
    }
    // A challenge skips the talk: the boss flies in and starts his fight.
    ASSERT_TRUE(boss->WillSkipIntro());
    ASSERT_TRUE(RunUntil(boss, B::kState_Hover, 15.0f)) << boss->GetState();
    // Down to 60 %: he summons the airship, whose cannon-balls fall on the deck.
    boss->GetCombat().SetHealth(boss->GetCombat().GetMaxHealth() * 0.55f);
    bool broken = false;
    for (int32 i = 0; i < 60 * 40 && !broken; ++i) {
        StepFrames(1);
        for (int32 k = 0; k < 2; ++k) broken = broken || !boss->GetFloor(k)->IsSolid();
    }
    EXPECT_TRUE(broken);
    EXPECT_TRUE(boss->IsSecondPhase());
}

}  // namespace ZadorazirOdaderArenaTests
