// The first sample challenge through the game flow: its point's rules, the intro banner and
// the clock; its three blobs defeated clear it, the players celebrate and the flow goes to the
// challenge screen with the new medal; a death fails it and the retry menu follows.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "GameTextTagsScope.h"
#include "GlyphActions.h"
#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "framework/ButtonGlyphTag.h"
#include "framework/Game.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/InputButtonAnim.h"
#include "frontend/ChallengeEnv.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "frontend/ChallengeList.h"
#include "menus/TitleBanner.h"
#include "minigames/ChallengeManager.h"
#include "minigames/ChallengeTable.h"
#include "player/Player.h"
#include "scene/tbActor.h"
#include "tbSampleLevelEvents.h"
#include "text/tbTextComponent.h"
#include "text/tbTextTag.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"
#include "world/tbEnv.h"
#include "world/tbWorld.h"

namespace ChallengeRunTests {

namespace {

constexpr int32 kBlobType = 57;

class ChallengeRunTest : public SampleGameTest {
protected:
    // The retry menu's frame comes from the game's menu hooks, as in the running game.
    void SetUp() override {
        SampleGameTest::SetUp();
        Game::InstallMenuHooks();
    }
    void TearDown() override {
        tbMenuManager::SetGameHooks(tbMenuManager::GameHooks());
        SampleGameTest::TearDown();
    }
    static ChallengeManager* Manager() {
        gkEnv* screen = Screen();
        return screen ? static_cast<ChallengeManager*>(screen->GetChallengeManager()) : nullptr;
    }
    /// Enters the first challenge with its hero; the manager.
    static ChallengeManager* EnterFirst() {
        BuildHeroes();
        Enter(GAMESTATE_CHALLENGE_01, 60, kFrameStep);
        return Manager();
    }
};

TEST_F(ChallengeRunTest, DefeatingTheBlobsClearsTheChallengeAndTheScreenShowsTheMedal) {
    g_saveRecord.uCampaignsCleared = 0x1u;
    ChallengeManager* manager = EnterFirst();
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_CHALLENGE_01));
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetGoal(), int32(ChallengeManager::kGoal_DefeatEnemies));
    EXPECT_FLOAT_EQ(manager->GetTimeLimit(), 60.0f);
    EXPECT_EQ(manager->GetHealthMax(), 8);
    EXPECT_EQ(manager->GetHealthStart(), 8);
    auto* banner = static_cast<TitleBanner*>(Screen()->GetIntroBanner());
    ASSERT_NE(banner, nullptr);
    EXPECT_STREQ(banner->GetTitle(), "Defeat every enemy!");

    // The hero walks in from the edge of the screen (states 37 and 38), when the clock holds.
    gkEnvPlayer* hero = Screen()->GetPlayer(0);
    ASSERT_NE(hero, nullptr);
    for (int32 i = 0; i < 300 && (hero->GetPlayerState() == 37 || hero->GetPlayerState() == 38); ++i) {
        EXPECT_EQ(manager->GetElapsed(), 0.0f);
        StepFrames(1);
    }
    StepFrames(30);
    EXPECT_GT(manager->GetElapsed(), 0.0f) << "the clock runs once the hero is in play";
    EXPECT_FALSE(manager->IsCleared());
    const std::vector<tbActor*> blobs = FindAll(Screen(), kBlobType);
    ASSERT_EQ(int32(blobs.size()), tbSampleLevelEvents::kChallengeEnemies);
    for (tbActor* blob : blobs) blob->SetFlag(tbActor::kFlag_DestroyPending);
    StepFrames(2);
    EXPECT_EQ(manager->GetKills(), tbSampleLevelEvents::kChallengeEnemies);
    EXPECT_TRUE(manager->IsCleared());
    EXPECT_TRUE(SaveData::IsChallengeCleared(0, 0));
    EXPECT_EQ(g_newChallengeClear, 4);

    RunUntil(GAMESTATE_MENU_CHALLENGE, 900, kFrameStep);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_MENU_CHALLENGE)) << "the celebration ends in the screen";
    EXPECT_EQ(g_newChallengeClear, -1) << "the screen saved the clear and took it";
    ChallengeEnv* screen = nullptr;
    for (tbListNode* w = tbGameFlow::GetWorlds().GetHead(); w && !screen; w = w->GetNext()) {
        for (tbListNode* e = w->Get<tbWorld>()->GetEnvs().GetHead(); e && !screen; e = e->GetNext())
            screen = dynamic_cast<ChallengeEnv*>(e->Get<tbEnv>());
    }
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->GetList(), nullptr);
    EXPECT_EQ(screen->GetList()->GetState(), int32(ChallengeList::kState_NewClear)) << "the new medal plays";
}

TEST_F(ChallengeRunTest, ADeathFailsTheChallengeAndTheRetryMenuFollows) {
    // The game's tags, so that the menu's key line holds its button glyphs.
    GameTextTagsScope gameTags;
    ChallengeManager* manager = EnterFirst();
    ASSERT_NE(manager, nullptr);
    StepFrames(30);
    Player::Kill("0");
    int32 frames = 0;
    while (frames < 120 && !manager->HasFailed()) {
        StepFrames(1);
        ++frames;
    }
    ASSERT_TRUE(manager->HasFailed());
    auto* banner = static_cast<TitleBanner*>(Screen()->GetIntroBanner());
    ASSERT_NE(banner, nullptr);
    EXPECT_STREQ(banner->GetTitle(), "CHALLENGE FAILED");
    StepFrames(100);
    EXPECT_EQ(manager->GetRetryMenu(), nullptr) << "not before 1.75 s";
    StepFrames(10);
    ASSERT_NE(manager->GetRetryMenu(), nullptr);
    EXPECT_TRUE(manager->IsRetryFrameOpening()) << "the retry menu opens in a growing frame";
    for (int32 i = 0; i < 120 && manager->IsRetryFrameOpening(); ++i) StepFrames(1);
    EXPECT_FALSE(manager->IsRetryFrameOpening()) << "the choices show once the frame has opened";

    // Under the choices, a line names the keys that move and confirm, as they are bound.
    tbController* controller = tbInput::GetControllerForPlayer(0);
    ASSERT_NE(controller, nullptr);
    auto keys = [&] {
        tbMenuItem* item = manager->GetRetryMenu()->FindItemById(ChallengeManager::kKeysItem);
        const tbTextComponent* text = item ? item->FindComponent<tbTextComponent>() : nullptr;
        if (!text) return std::string("none");
        return GlyphActions(*text, *controller);
    };
    // Return, the menu's first select key, moves to BACK TO CHALLENGES here: the line names the
    // select keys without it.
    EXPECT_EQ(keys(), "up down selectMenuBPadOnly");
    const int32 confirm = controller->GetBindingCode("selectMenuBPadOnly", true, 0);
    controller->SetBinding("selectMenuBPadOnly", SDL_SCANCODE_U, true, 0, false);
    ASSERT_NE(controller->GetBindingCode("selectMenuBPadOnly", true, 0), confirm);
    StepFrames(1);
    EXPECT_EQ(keys(), "up down selectMenuBPadOnly") << "a new binding shows on the next frame";
    controller->SetBinding("selectMenuBPadOnly", confirm, true, 0, false);
    manager->OnSelectAction(ChallengeManager::kBackItem);
    RunUntil(GAMESTATE_MENU_CHALLENGE, 300, kFrameStep);
    EXPECT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_MENU_CHALLENGE));
}

TEST_F(ChallengeRunTest, TheOtherSampleChallengesReadTheirOwnPoints) {
    const struct {
        int32 state;
        int32 goal;
        int32 start;
        bool multiplayer;
        int32 gold;
    } cases[] = {
        {GAMESTATE_CHALLENGE_02, ChallengeManager::kGoal_CollectRirozudo, ChallengeManager::kStart_Level, false, 30},
        {GAMESTATE_CHALLENGE_04, ChallengeManager::kGoal_Survive, ChallengeManager::kStart_Standing, true, 0},
    };
    BuildHeroes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        Enter(c.state, 60, kFrameStep);
        ASSERT_EQ(tbGameFlow::GetState(), c.state);
        ChallengeManager* manager = Manager();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->GetGoal(), c.goal);
        EXPECT_EQ(manager->GetStartKind(), c.start);
        EXPECT_EQ(manager->IsMultiplayer(), c.multiplayer);
        EXPECT_EQ(int32(manager->GetGoldGoal()), c.gold);
    }
}

// The rooms laid out for the list from the three courses are won from the keys alone, each by a
// campaign's hero other than the first: walking right and slashing beats the blobs, walking
// alone picks up the gems' gold (a slash holds the reaper where he stands), and slashing where
// the hero stands at the blob that comes outlasts the clock. Each attempt's clear is saved and
// the challenge screen follows.
TEST_F(ChallengeRunTest, EachCourseOfTheListsRoomsIsWonFromTheKeys) {
    const struct {
        int32 state;
        int32 goal;
        bool walk, slash;
    } cases[] = {
        {GAMESTATE_CHALLENGE_21, ChallengeManager::kGoal_DefeatEnemies, true, true},
        {GAMESTATE_CHALLENGE_32, ChallengeManager::kGoal_CollectRirozudo, true, false},
        {GAMESTATE_CHALLENGE_43, ChallengeManager::kGoal_Survive, false, true},
    };
    LoadMenuAssets();
    BuildHeroes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        const ChallengeEntry& row = *ChallengeTable::FindByState(c.state);
        g_saveRecord.uCampaignsCleared = 0xfu;
        Enter(c.state, 60, kFrameStep);
        ASSERT_EQ(tbGameFlow::GetState(), c.state);
        ChallengeManager* manager = Manager();
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->GetGoal(), c.goal);
        EXPECT_EQ(int32(g_saveSlot.uPlayerType), row.heroType);
        int32 frame = 0;
        for (; frame < 60 * 40 && !manager->IsCleared() && !manager->HasFailed(); ++frame) {
            m_input.Key(SDL_SCANCODE_RIGHT, c.walk);
            m_input.Key(SDL_SCANCODE_J, c.slash && frame % 12 < 2);
            Frame();
        }
        m_input.Key(SDL_SCANCODE_RIGHT, false);
        m_input.Key(SDL_SCANCODE_J, false);
        ASSERT_TRUE(manager->IsCleared())
            << "not won after " << frame << " frames" << (manager->HasFailed() ? ", failed" : "");
        EXPECT_TRUE(SaveData::IsChallengeCleared(row.campaign, row.clearBit));
        RunUntil(GAMESTATE_MENU_CHALLENGE, 900, kFrameStep);
        EXPECT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_MENU_CHALLENGE));
    }
}

// The two-player challenge and the versus title both make a two-player session; the developer
// menu between either and a level must hand the level the one-player session its flag asks for,
// or the level's doors and body swap look for a second hero that never came.
TEST_F(ChallengeRunTest, LeavingATwoPlayerStateThroughTheDeveloperMenuLeavesOnePlayer) {
    BuildHeroes();
    for (int32 state : {int32(GAMESTATE_CHALLENGE_04), int32(GAMESTATE_BATTLE_TITLE)}) {
        SCOPED_TRACE(state);
        Enter(state, 60, kFrameStep);
        ASSERT_EQ(tbGameFlow::GetState(), state);
        EXPECT_EQ(g_sessionManager.GetPlayerCount(), 2);
        Enter(GAMESTATE_DEVINIT, 10, kFrameStep);
        ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_DEVINIT));
        Enter(GAMESTATE_TOWER_HUB, 60, kFrameStep);
        ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_TOWER_HUB));
        EXPECT_EQ(g_sessionManager.GetPlayerCount(), 1);
        EXPECT_FALSE(g_sessionManager.IsCoop());
        ASSERT_NE(Screen(), nullptr);
        EXPECT_EQ(Screen()->GetPlayerCount(), 1) << "one hero stands in the level";
    }
}

}  // namespace

}  // namespace ChallengeRunTests
