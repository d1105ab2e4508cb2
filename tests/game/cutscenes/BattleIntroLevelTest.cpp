// The versus character intro played from the sample data, as a player reaches it: the level
// loads through the gameplay world, the battle mode spawns the story fighters and the opponent,
// the controller builds the intro for the first slot's character and leaves for the adventure
// once its time is up.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "SampleGameTest.h"
#include "tbTempFolder.h"
#include "app/tbGameFlow.h"
#include "cutscenes/BattleSceneController.h"
#include "cutscenes/CinemaEventBattleIntro.h"
#include "data/tbFileReader.h"
#include "data/tbStringTable.h"
#include "framework/AssetManager.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "player/Player.h"
#include "scene/tbActor.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "versus/BattleManager.h"
#include "versus/BattleSettings.h"
#include "versus/BattleStoryRecord.h"
#include "versus/BattleUnlocks.h"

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

TEST_F(BattleIntroLevelTest, TheStorySceneLevelsStageTheirFightersWithoutTheFightsPlates) {
    const int32 scenes[] = {GAMESTATE_BATTLE_STORYCHAR_INTRO, GAMESTATE_BATTLE_STORY_OUTRO, GAMESTATE_BATTLE_GAMEOVER};
    for (int32 state : scenes) {
        BattleStoryRecord::StartRun(kChosenCharacter, BattleSettings::kStory_Medium);
        Enter(state, 20);
        ASSERT_EQ(tbGameFlow::GetState(), state);
        auto* battle = Screen() ? dynamic_cast<BattleManager*>(Screen()->GetBattleManager()) : nullptr;
        ASSERT_NE(battle, nullptr) << state;
        ASSERT_NE(Screen()->GetPlayer(0), nullptr) << state << ": the scene stands its fighter";
        for (int32 slot = 0; slot < BattleManager::kPlayerMax; ++slot)
            EXPECT_EQ(battle->GetHud(slot), nullptr) << state << ": slot " << slot << " shows a fight's plate";
    }
    // An arena of the same set-up is a fight: its fighters carry their plates.
    Enter(GAMESTATE_BATTLE_GYM, 20);
    auto* battle = Screen() ? dynamic_cast<BattleManager*>(Screen()->GetBattleManager()) : nullptr;
    ASSERT_NE(battle, nullptr);
    EXPECT_NE(battle->GetHud(0), nullptr);
}

TEST_F(BattleIntroLevelTest, EveryStorySceneLevelTheRunCanAskForIsInTheSampleData) {
    // Each fighter's run names its intro by the fighter's step and its ending by its name.
    for (int32 fighter = 0; fighter < BattleStoryRecord::kFighterCount; ++fighter) {
        BattleStoryRecord::StartRun(fighter, BattleSettings::kStory_Medium);
        ASSERT_STRNE(BattleStoryRecord::GetAdventureName(), "") << fighter;
        for (int32 state : {GAMESTATE_BATTLE_STORYCHAR_INTRO, GAMESTATE_BATTLE_STORY_OUTRO}) {
            gkWorld::FileNames names = {};
            ASSERT_TRUE(gkWorld::MakeFileNames(state, "", "", 0, &names)) << fighter;
            EXPECT_TRUE(tbFileReader::Exists(names.levelFile)) << fighter << ": " << names.levelFile;
            EXPECT_TRUE(tbFileReader::Exists(names.layerFile)) << fighter << ": " << names.layerFile;
            EXPECT_TRUE(tbFileReader::Exists((std::string(names.levelName) + ".pak").c_str()))
                << fighter << ": " << names.levelName;
        }
    }
}

TEST_F(BattleIntroLevelTest, AStoryIntroVariantAndAnEndingPlayTheirOwnLevelsShowTheirTextAndLeaveOnTheirOwn) {
    tbStringTable strings;
    strings.Load("loctext/menus.stb", tbPlatform::GetInstance().GetLanguage());
    ASSERT_TRUE(strings.IsLoaded());
    // Fighter 1's intro comes in from the right; fighter 0's ending runs to its end marker.
    const struct {
        int32 fighter, state, next;
        const char* level;
    } cases[] = {
        {1, GAMESTATE_BATTLE_STORYCHAR_INTRO, GAMESTATE_BATTLE_ADVENTURE, "levels/battle_cinema/intro_RightLeft.lvb"},
        {0, GAMESTATE_BATTLE_STORY_OUTRO, GAMESTATE_BATTLE_TITLE, "levels/battle_cinema/outro_BT_Fighter0.lvb"},
    };
    for (const auto& c : cases) {
        BattleSettings::SetSlotCharacter(0, c.fighter);
        BattleStoryRecord::StartRun(c.fighter, BattleSettings::kStory_Medium);
        m_log.Clear();
        Enter(c.state, 20);
        ASSERT_EQ(tbGameFlow::GetState(), c.state);
        ASSERT_NE(World(), nullptr);
        EXPECT_STREQ(World()->GetFileNames().levelFile, c.level);
        EXPECT_FALSE(m_log.Contains("no story scene level")) << m_log.Text();
        BattleSceneController* controller = Controller();
        ASSERT_NE(controller, nullptr) << c.state;
        EXPECT_NE(controller->GetScene(), nullptr) << c.state;
        // The page is the fighter's own text for this kind of scene, shown while the level plays.
        char key[40];
        ASSERT_TRUE(BattleSceneController::StoryTextKey(c.state, c.fighter, key, sizeof(key)));
        ASSERT_GE(strings.FindRow(key), 0) << key;
        const std::string expected = strings.GetString(key);
        tbTextComponent* page = controller->GetStoryText();
        ASSERT_NE(page, nullptr) << key << ": " << m_log.Text();
        EXPECT_TRUE(page->IsVisible()) << key;
        ASSERT_NE(page->GetText(), nullptr);
        EXPECT_EQ(std::string(page->GetText()), expected) << key;
        EXPECT_FALSE(expected.empty() || expected.compare(0, 3, "ERR") == 0) << key << ": " << expected;
        for (int32 i = 0; i < 20 * 5; ++i) tbGameFlow::Update(0.05f);
        ASSERT_EQ(Controller(), controller);
        EXPECT_TRUE(page->IsVisible()) << key << ": the page left before the level";
        for (int32 i = 0; i < 20 * 40 && !controller->HasAskedToLeave(); ++i) tbGameFlow::Update(0.05f);
        ASSERT_TRUE(controller->HasAskedToLeave()) << key;
        EXPECT_FALSE(page->IsVisible()) << key << ": the page outstays its level";
        RunUntil(c.next, 20 * 40);
        EXPECT_EQ(tbGameFlow::GetState(), c.next) << c.state;
        EXPECT_EQ(Controller(), nullptr) << c.state;
        // The ending's fighter found the marker the level put at its run's end.
        EXPECT_FALSE(m_log.Contains("has no marker")) << m_log.Text();
    }
    strings.Release();
}

TEST_F(BattleIntroLevelTest, TheEndingRevealsWhatTheRunUnlockedBeforeTheTitle) {
    // Nothing waits: straight to the title; an unlock waits: the reveal first, which then
    // returns to the title.
    for (bool waiting : {false, true}) {
        if (waiting) {
            ASSERT_TRUE(BattleUnlocks::Unlock(5, true));
        }
        ASSERT_EQ(BattleUnlocks::HasUnseenUnlock(), waiting);
        BattleSettings::SetUnlockShowReturnState(GAMESTATE_BATTLE_SETUP);
        BattleSettings::SetSlotCharacter(0, 0);
        BattleStoryRecord::StartRun(0, BattleSettings::kStory_Medium);
        Enter(GAMESTATE_BATTLE_STORY_OUTRO, 20);
        ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_BATTLE_STORY_OUTRO);
        BattleSceneController* controller = Controller();
        ASSERT_NE(controller, nullptr);
        controller->SetLeaveTime(0.5f);
        for (int32 i = 0; i < 20 * 5 && !controller->HasAskedToLeave(); ++i) tbGameFlow::Update(0.05f);
        ASSERT_TRUE(controller->HasAskedToLeave());
        EXPECT_EQ(tbGameFlow::GetNextState(), waiting ? GAMESTATE_BATTLE_UNLOCKS_SHOW : GAMESTATE_BATTLE_TITLE);
        if (waiting) {
            EXPECT_EQ(BattleSettings::GetUnlockShowReturnState(), GAMESTATE_BATTLE_TITLE);
        }
        RunUntil(tbGameFlow::GetNextState(), 20 * 5);
    }
}

TEST_F(BattleIntroLevelTest, AStorySceneLevelThatLiesOnlyInItsArchiveIsPlayed) {
    // The loose copies gone, fighter 1's intro variant is still in its archive.
    for (const char* ext : {".lvb", ".ltb"}) {
        const std::string path = m_gl.Folder().Path() + "/levels/battle_cinema/intro_RightLeft" + ext;
        ASSERT_EQ(std::remove(path.c_str()), 0) << path;
    }
    BattleSettings::SetSlotCharacter(0, 1);
    BattleStoryRecord::StartRun(1, BattleSettings::kStory_Medium);
    m_log.Clear();
    Enter(GAMESTATE_BATTLE_STORYCHAR_INTRO, 20);
    ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_BATTLE_STORYCHAR_INTRO);
    ASSERT_NE(World(), nullptr);
    EXPECT_STREQ(World()->GetFileNames().levelFile, "levels/battle_cinema/intro_RightLeft.lvb");
    EXPECT_FALSE(m_log.Contains("no story scene level")) << m_log.Text();
}

TEST_F(BattleIntroLevelTest, AStorySceneWhoseLevelTheDataLacksPlaysOnTheLeftToRightIntroAndStillLeaves) {
    // A data folder without fighter 1's intro variant and ending.
    for (const char* base : {"levels/battle_cinema/intro_RightLeft", "levels/battle_cinema/outro_BT_Fighter1"}) {
        for (const char* ext : {".lvb", ".ltb"}) {
            const std::string path = m_gl.Folder().Path() + "/" + base + ext;
            ASSERT_EQ(std::remove(path.c_str()), 0) << path;
        }
    }
    for (const char* pak : {"battle_cinema_intro_RightLeft.pak", "battle_outro_BT_Fighter1.pak"}) {
        ASSERT_EQ(std::remove((m_gl.Folder().Path() + "/" + pak).c_str()), 0) << pak;
    }
    const struct {
        int32 state, next;
    } cases[] = {
        {GAMESTATE_BATTLE_STORYCHAR_INTRO, GAMESTATE_BATTLE_ADVENTURE},
        {GAMESTATE_BATTLE_STORY_OUTRO, GAMESTATE_BATTLE_TITLE},
    };
    for (const auto& c : cases) {
        BattleSettings::SetSlotCharacter(0, 1);
        BattleStoryRecord::StartRun(1, BattleSettings::kStory_Medium);
        m_log.Clear();
        Enter(c.state, 20);
        ASSERT_EQ(tbGameFlow::GetState(), c.state);
        EXPECT_TRUE(m_log.Contains("no story scene level")) << c.state;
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
