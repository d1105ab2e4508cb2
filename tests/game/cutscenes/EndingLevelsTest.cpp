// The camp-fire pair of the first hero's ending played from the sample data, as a player sees
// it: the levels load through the gameplay world, the controller builds the scene, the player
// reads the two lines, and the first level ends into the credits that lead to the second.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EndingLevelTest.h"
#include "app/tbGameFlow.h"
#include "cutscenes/CameraController.h"
#include "cutscenes/CinemaEventCampfirePost.h"
#include "cutscenes/CinemaEventCampfirePre.h"
#include "framework/AssetManager.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"

namespace EndingLevelsTests {

namespace {

class EndingLevelsTest : public EndingLevelTest {
protected:
    /// Frames until a dialogue runs, at most `frames`.
    void UntilDialogue(int32 frames) {
        for (int32 i = 0; i < frames && !DialogueManager::GetInstance().IsRunning(); ++i) Frame();
    }
};

TEST_F(EndingLevelsTest, TheCampFireLevelsPlayTheirScenesFromTheSampleData) {
    g_saveSlot.uPlayerType = 0;
    Enter(GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE, 60);
    ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE);
    CameraController* controller = Controller();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(dynamic_cast<CinemaEventCampfirePre*>(controller->GetScene()), nullptr);

    // The carrier runs in and sets the hero down; then the two lines, read as a player would.
    std::vector<std::string> lines;
    for (int32 talk = 0; talk < 2; ++talk) {
        UntilDialogue(60 * 20);
        ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE) << "the level ended before its lines";
        ASSERT_TRUE(DialogueManager::GetInstance().IsRunning()) << "dialogue " << talk;
        lines.push_back(ReadDialogue());
    }
    EXPECT_NE(lines[0].find("Rest now"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("Sleep well"), std::string::npos) << lines[1];

    // The carrier leaves and the level ends into the credits, which hand over to the second
    // camp fire once they have rolled.
    RunUntil(GAMESTATE_MENU_CREDITS, 60 * 20, kFrameStep);
    ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_MENU_CREDITS);
    Enter(GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST, 60);
    ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST);
    controller = Controller();
    ASSERT_NE(controller, nullptr);
    auto* post = dynamic_cast<CinemaEventCampfirePost*>(controller->GetScene());
    ASSERT_NE(post, nullptr);
    // The hero limps to the fire, snuggles up and the view sinks and rises to the end card.
    for (int32 i = 0; i < 60 * 40 && post->GetStep() < CinemaEventCampfirePost::kStep_EndCard; ++i) Frame();
    EXPECT_EQ(post->GetStep(), CinemaEventCampfirePost::kStep_EndCard);
}

TEST_F(EndingLevelsTest, ALevelWithoutASceneOfTheHeroOnlyFliesAndStillGoesOnToTheNext) {
    g_saveSlot.uPlayerType = 0;
    Enter(GAMESTATE_CINEMA_ENDING_FLYBY_TR, 60);
    ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_CINEMA_ENDING_FLYBY_TR);
    CameraController* controller = Controller();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetScene(), nullptr);
    EXPECT_TRUE(m_log.Contains("no ending scene for game state 310 and hero type 0"));
    const f32 startX = controller->GetPosition().x;
    StepFrames(60);
    EXPECT_GT(controller->GetPosition().x, startX) << "the camera flies its path";
    // The path's end starts the stop time; then the next level of the ending.
    RunUntil(GAMESTATE_CINEMA_ENDING_FLYBY_DV, 60 * 30, kFrameStep);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_CINEMA_ENDING_FLYBY_DV);
}

}  // namespace

}  // namespace EndingLevelsTests
