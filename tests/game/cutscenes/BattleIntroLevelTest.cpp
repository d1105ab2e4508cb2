// The versus character intro played from the sample data, as a player reaches it: the level
// loads through the gameplay world, the battle mode spawns the story fighters and the opponent,
// the controller builds the intro for the first slot's character and leaves for the adventure
// once its time is up.
#include <gtest/gtest.h>

#include <vector>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "cutscenes/BattleSceneController.h"
#include "cutscenes/CinemaEventBattleIntro.h"
#include "framework/AssetManager.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "player/Player.h"
#include "scene/tbActor.h"
#include "versus/BattleSettings.h"
#include "versus/BattleStoryRecord.h"

namespace BattleIntroLevelTests {

namespace {

constexpr int32 kChosenCharacter = 4;

class BattleIntroLevelTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        AssetManager::GetInstance()->LoadGlobalAssets();
        BattleSettings::Reset();
        BattleSettings::SetSlotCharacter(0, kChosenCharacter);
        BattleSettings::SetSlotCharacter(1, 0);
        BattleSettings::SetSlotComputerLevel(1, 1);
    }
    void TearDown() override {
        // The intro leads to the story map, which starts a run.
        BattleStoryRecord::Reset();
        BattleSettings::Reset();
        SampleGameTest::TearDown();
    }
    static BattleSceneController* Controller() {
        if (!Screen()) return nullptr;
        const std::vector<tbActor*> all = FindAll(Screen(), BattleSceneController::kTypeKey);
        return all.empty() ? nullptr : static_cast<BattleSceneController*>(all.front());
    }
};

TEST_F(BattleIntroLevelTest, TheIntroLevelPlaysTheChosenCharactersIntroAndLeavesForTheAdventure) {
    Enter(GAMESTATE_BATTLE_STORYCHAR_INTRO, 20);
    ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_BATTLE_STORYCHAR_INTRO);
    BattleSceneController* controller = Controller();
    ASSERT_NE(controller, nullptr) << "the sample intro level has no scene controller";
    auto* intro = dynamic_cast<CinemaEventBattleIntro*>(controller->GetScene());
    ASSERT_NE(intro, nullptr);

    gkEnvPlayer* first = Screen()->GetPlayer(0);
    ASSERT_NE(first, nullptr);
    auto* fighter = dynamic_cast<Player*>(first->GetActor());
    ASSERT_NE(fighter, nullptr);
    EXPECT_EQ(fighter->GetStoryCharacter(), kChosenCharacter);

    // The scene steps on past its opening lie-down, then the level ends into the adventure.
    const int32 opening = intro->GetStateMachine().GetState();
    for (int32 i = 0; i < 20 * 10 && intro->GetStateMachine().GetState() == opening; ++i) Frame();
    EXPECT_NE(intro->GetStateMachine().GetState(), opening);
    RunUntil(GAMESTATE_BATTLE_ADVENTURE, 20 * 40);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_BATTLE_ADVENTURE);
}

TEST_F(BattleIntroLevelTest, AStorySceneWhoseLevelTheDataLacksPlaysOnTheLeftToRightIntroAndStillLeaves) {
    // Fighter 1's intro variant and every fighter's ending are not in the sample data.
    const struct {
        int32 state, next;
    } cases[] = {
        {GAMESTATE_BATTLE_STORYCHAR_INTRO, GAMESTATE_BATTLE_ADVENTURE},
        {GAMESTATE_BATTLE_STORY_OUTRO, GAMESTATE_BATTLE_TITLE},
    };
    for (const auto& c : cases) {
        BattleSettings::SetSlotCharacter(0, 1);
        BattleStoryRecord::StartRun(1, BattleSettings::kStory_Medium);
        Enter(c.state, 20);
        ASSERT_EQ(tbGameFlow::GetState(), c.state);
        BattleSceneController* controller = Controller();
        ASSERT_NE(controller, nullptr) << c.state << ": an empty screen that nothing ends";
        EXPECT_NE(controller->GetScene(), nullptr) << c.state;
        controller->SetLeaveTime(0.5f);
        RunUntil(c.next, 20 * 5);
        EXPECT_EQ(tbGameFlow::GetState(), c.next) << c.state;
    }
}

}  // namespace

}  // namespace BattleIntroLevelTests
