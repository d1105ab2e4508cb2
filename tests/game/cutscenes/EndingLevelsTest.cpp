// The camp-fire pair of the first hero's ending played from the sample data, as a player sees
// it: the levels load through the gameplay world, the controller builds the scene, the player
// reads the two lines, and the first level ends into the credits that lead to the second; the
// king's ending levels with everything their scenes look up, and his throne-room pair played
// through to the splash screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EndingLevelTest.h"
#include "app/tbGameFlow.h"
#include "cutscenes/CameraController.h"
#include "cutscenes/CinemaEventCampfirePost.h"
#include "cutscenes/CinemaCast.h"
#include "cutscenes/CinemaEventCampfirePre.h"
#include "cutscenes/CinemaEventZovaFlybyBrassNarwhal.h"
#include "cutscenes/CinemaEventZovaVuvavaruvPost.h"
#include "cutscenes/CinemaEventZovaVuvavaruvPre.h"
#include "framework/AssetManager.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "tbSampleEndingLevels.h"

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

TEST_F(EndingLevelsTest, EveryLevelOfTheKingsEndingHoldsWhatItsSceneLooksUp) {
    // What each scene finds by name (its "missing" notes are told once a run, so the level is
    // asked directly).
    const struct {
        int32 state;
        std::vector<const char*> npcs, markers, layers;
    } cases[] = {
        {GAMESTATE_CINEMA_ENDING_FLYBY_START,
         {"bard", "helmsman", "wamsel", "hat"},
         {"boat_idle", "hesmalin_end"},
         {"BG", "BGSpaceRain1", "BGSpaceRain5", "FSHOP_BG", "FSHOP_MG", "FSHOP_PF", "fog2"}},
        {GAMESTATE_CINEMA_ENDING_FLYBY_TR, {}, {}, {}},
        {GAMESTATE_CINEMA_ENDING_FLYBY_IW, {}, {}, {}},
        {GAMESTATE_CINEMA_ENDING_FLYBY_TOWERHUB, {"apple", "bone"}, {"devedid", "run_1", "run_2"}, {}},
        {GAMESTATE_CINEMA_ENDING_FLYBY_CARDHOUSE,
         {"devove", "nombot", "falkes", "vudi", "hedge", "bomb", "lashet", "hifen", "goat", "guard"},
         {"card_board", "stop_1", "stop_2", "stop_3"},
         {}},
        {GAMESTATE_CINEMA_ENDING_ARMORY,
         {"hatPull", "hatFall", "radar", "shopper0", "shopper2"},
         {"radarStop", "shop0", "shop2"},
         {"FSHOP_BG", "FSHOP_MG", "FSHOP_PF"}},
        {GAMESTATE_CINEMA_ENDING_FLYBY_LAURELS,
         {"bigGhost", "duelist", "ghost0", "ghost2", "npc0", "npc4"},
         {},
         {"BG", "PF", "PF_BG", "trapDoor"}},
        {GAMESTATE_CINEMA_ENDING_FLYBY_ZVK_HOUSE,
         {"scroll", "bard", "mom", "nurse", "rooster", "selmik", "horse", "hedge", "magic", "robot"},
         {},
         {"FamilyPortrait"}},
        {GAMESTATE_CINEMA_ENDING_FLYBY_HAWFEL, {"doderUvedir", "kelbun", "pumbis", "sunfel"}, {}, {}},
        {GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE, {"zova", "vuvavaruv", "mom"}, {}, {}},
        {GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST, {"zova"}, {"gk_enter"}, {"PF_DOOR"}},
    };
    for (const auto& c : cases) {
        g_saveSlot.uPlayerType = 3;
        Enter(c.state, 60);
        ASSERT_EQ(tbGameFlow::GetState(), c.state);
        CameraController* controller = Controller();
        ASSERT_NE(controller, nullptr) << c.state;
        EXPECT_NE(controller->GetScene(), nullptr) << c.state;
        for (const char* name : c.npcs)
            EXPECT_NE(CinemaCast::FindNpc(Screen(), name), nullptr) << c.state << " " << name;
        for (const char* name : c.markers) {
            bool found = false;
            CinemaCast::GetMarker(Screen(), name, &found);
            EXPECT_TRUE(found) << c.state << " " << name;
        }
        for (const char* name : c.layers) EXPECT_GE(CinemaCast::FindLayer(Screen(), name), 0) << c.state << " " << name;
    }
    // The brass narwhal's boss stands in its level as the boss it is.
    Enter(GAMESTATE_CINEMA_ENDING_FLYBY_IW, 60);
    EXPECT_NE(CinemaCast::FindByType(Screen(), CinemaEventZovaFlybyBrassNarwhal::kBossTypeKey), nullptr);
}

TEST_F(EndingLevelsTest, TheKingsThroneRoomPairRunsFromTheSampleDataBackToTheSplashScreen) {
    g_saveSlot.uPlayerType = 3;
    Enter(GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE, 60);
    ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE);
    CameraController* controller = Controller();
    ASSERT_NE(controller, nullptr);
    auto* pre = dynamic_cast<CinemaEventZovaVuvavaruvPre*>(controller->GetScene());
    ASSERT_NE(pre, nullptr);
    // Five lines, each waited for, then the throne's laugh and the walk-offs into the credits.
    std::vector<std::string> lines;
    for (int32 talk = 0; talk < 5; ++talk) {
        UntilDialogue(60 * 20);
        ASSERT_TRUE(DialogueManager::GetInstance().IsRunning()) << "dialogue " << talk;
        lines.push_back(ReadDialogue());
    }
    EXPECT_NE(lines[0].find("Home at last"), std::string::npos) << lines[0];
    EXPECT_EQ(pre->GetCoinsTossed(), 1);
    RunUntil(GAMESTATE_MENU_CREDITS, 60 * 30, kFrameStep);
    ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_MENU_CREDITS);

    Enter(GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST, 60);
    ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST);
    controller = Controller();
    ASSERT_NE(controller, nullptr);
    auto* post = dynamic_cast<CinemaEventZovaVuvavaruvPost*>(controller->GetScene());
    ASSERT_NE(post, nullptr);
    UntilDialogue(60 * 10);
    ASSERT_TRUE(DialogueManager::GetInstance().IsRunning());
    ReadDialogue();
    // The end card shows and waits for a button.
    for (int32 i = 0; i < 60 * 10 && post->GetStep() < 1; ++i) Frame();
    ASSERT_EQ(post->GetStep(), 1);
    ASSERT_NE(post->GetEndCard(), nullptr);
    StepFrames(60 * 5);
    Press(kConfirmKey);
    for (int32 i = 0; i < 10 && post->GetStep() < 2; ++i) Frame();
    EXPECT_EQ(post->GetStep(), 2);
    StepFrames(60);
    // A row array for the rows of the texture bound, which holds the whole card.
    EXPECT_GE(post->GetDissolveRows(), tbSampleEndingLevels::kEndCardHeight);
    RunUntil(GAMESTATE_MENU_SPLASH, 60 * 30, kFrameStep);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_MENU_SPLASH);
}

}  // namespace

}  // namespace EndingLevelsTests
