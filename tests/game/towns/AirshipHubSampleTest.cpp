// The sample airship run as the game runs it: for each hub event the developer selector forces,
// the deck comes up with its sky behind it, the layers of the visit and the crew; a forced flight
// fills the sky with traffic.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <SDL.h>

#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/AssetManager.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/gkEnvPlayer.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "towns/AirshipHubScene.h"
#include "tbSampleAirship.h"
#include "bosses/ZadorazirOdaderBoss.h"
#include "towns/AirshipFlag.h"
#include "towns/CardHouseCrowd.h"
#include "towns/CardHouseFlag.h"
#include "towns/CardHouseTableFlag.h"
#include "world/tbLayerManager.h"

namespace AirshipHubSampleTests {

namespace {

using Hub = AirshipHubScene;

class AirshipHubSampleTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        AssetManager::GetInstance()->LoadGlobalAssets();
        BuildHeroes();
    }
    void TearDown() override {
        Hub::s_airborne = Hub::s_skyGalleonBackdrop = 0;
        SampleGameTest::TearDown();
    }
    static Hub* Scene() { return Screen() ? static_cast<Hub*>(Screen()->FindActorByType(Hub::kTypeKey)) : nullptr; }
    /// Frames (confirming each typed line as a player reading along would) until the hub settles
    /// after its event's scene, or `frames` have run; the states passed in order.
    std::vector<int32> PlayToFreePlay(int32 frames, int32 stopAt = Hub::kState_Settled) {
        std::vector<int32> trace;
        for (int32 i = 0; i < frames; ++i) {
            Hub* hub = Scene();
            if (!hub) break;
            const int32 state = hub->GetState();
            if (trace.empty() || trace.back() != state) trace.push_back(state);
            if (trace.size() > 1 && state == stopAt) break;
            if (IsLineTyped())
                Press(kConfirmKey);
            else
                Frame();
        }
        return trace;
    }
    static bool Shown(tbLayerManager* layers, const char* name) {
        const int32 index = layers ? layers->GetLayerIndex(name) : -1;
        return index >= 0 && layers->IsLayerVisible(index);
    }
};

TEST_F(AirshipHubSampleTest, EveryForcedEventShowsItsSkyLayersAndCrew) {
    struct Case {
        int32 selector;
        int32 event;
        bool vuvavaruvOnDeck;
        bool shop;
    };
    // The flight comes last: a reload keeps it.
    const Case cases[] = {{0, 4, false, false},
                          {114, 6, false, false},
                          {123, 15, false, true},
                          {116, 10, false, false},
                          {124, 19, false, false}};
    for (const Case& c : cases) {
        // Each visit starts from a fresh story: an arrival's scene would have marked it seen.
        g_saveSlot.uProgressFlags = 0;
        g_saveSlot.uDialogueFlags = 0;
        g_saveSlot.uMapEncounterFlags = 0;
        g_saveSlot.uHubFlags = 0;
        g_sessionManager.SetDevSceneSelector(c.selector);
        g_sessionManager.SetHatRopeFlag(0);
        Enter(GAMESTATE_ZVK_AIRSHIP, 60, kFrameStep);
        ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ZVK_AIRSHIP));
        Hub* hub = Scene();
        ASSERT_NE(hub, nullptr) << c.selector << m_log.Text();
        EXPECT_EQ(hub->GetHubEventOfVisit(), c.event) << c.selector;
        EXPECT_EQ(g_sessionManager.GetDevSceneSelector(), 0);
        tbLayerManager* sky = World()->GetLayerManager(1);
        ASSERT_NE(sky, nullptr) << c.selector;
        EXPECT_TRUE(sky->IsSetup() && sky->GetLayerIndex("BG_SKY") >= 0) << Hub::GetBackdropLevelPath();
        tbLayerManager* deck = World()->GetLayerManager(0);
        EXPECT_TRUE(Shown(deck, "PF")) << c.selector;
        EXPECT_EQ(Shown(deck, "FSHOP_PF"), c.shop) << c.selector;
        EXPECT_EQ(Shown(deck, "LADDER"), c.event != 19) << c.selector;
        EXPECT_EQ(hub->GetCrew(4) != nullptr, c.vuvavaruvOnDeck) << c.selector;
        if (c.event == 10) {
            EXPECT_NE(hub->GetCrew(0), nullptr) << "the bard at his post";
        }
    }
    EXPECT_STREQ(Hub::GetBackdropLevelPath(), "levels/event/airshipBGSkyGalleon.ltb");
    Hub* hub = Scene();
    int32 mostSkiffs = 0;
    for (int32 i = 0; i < 150; ++i) {
        StepFrames(1);
        mostSkiffs = std::max(mostSkiffs, hub->CountSkiffs());
    }
    EXPECT_GE(mostSkiffs, 2) << "the flight fills the sky";
    EXPECT_GE(hub->CountCannonballs() + hub->CountSkiffs(), 1);
}

TEST_F(AirshipHubSampleTest, EveryForcedEventPlaysItsScenesToFreePlayAndSaves) {
    struct Case {
        int32 selector;
        std::vector<int32> states;
        uint32 dialogueBit, encounterBit, hubBits;
        /// The war-room banner the reveal gives its win look (-1: none).
        int32 wonBanner;
    };
    const Case cases[] = {
        {0, {2, 4, 16, 1}, 0u, 0u, 0x1u, -1},
        {114, {2, 6, 16, 1}, 0x40u, 0u, 0x1u, 0},
        {115, {2, 7, 16, 1}, 0x80u, 0u, 0u, 1},
        // The last reveal goes on to the view of the enemy's tower.
        {116, {2, 10, 16, 18, 1}, 0x100u, 0u, 0u, 2},
        {127, {2, 11, 1}, 0u, 0x10000000u, 0x3u, -1},
        {120, {12, 2, 13, 1}, 0u, 0x20000000u, 0x3u, -1},
        {121, {2, 14, 1}, 0u, 0x40000000u, 0u, -1},
        {123, {2, 15, 1}, 0u, 0x800u, 0u, -1},
    };
    g_saveManager.SetActiveSlot(0);
    for (const Case& c : cases) {
        g_saveSlot.uProgressFlags = 0;
        g_saveSlot.uDialogueFlags = 0;
        g_saveSlot.uMapEncounterFlags = 0;
        g_saveSlot.uHubFlags = 0;
        g_saveRecord.rSaveSlots[0] = SaveData();
        g_sessionManager.SetDevSceneSelector(c.selector);
        g_sessionManager.SetHatRopeFlag(0);
        Enter(GAMESTATE_ZVK_AIRSHIP, 60, kFrameStep);
        ASSERT_NE(Scene(), nullptr) << c.selector << m_log.Text();
        const std::vector<int32> trace = PlayToFreePlay(60 * 90);
        EXPECT_EQ(trace, c.states) << "selector " << c.selector;
        EXPECT_FALSE(DialogueManager::GetInstance().IsRunning()) << c.selector;
        EXPECT_TRUE(PlayerUtil::GetPlayerActive(0)->IsInputEnabled()) << "control is given back: " << c.selector;
        // The slot was saved with the scene's own bits.
        const SaveData& saved = g_saveRecord.rSaveSlots[0];
        EXPECT_EQ(saved.uDialogueFlags & c.dialogueBit, c.dialogueBit) << c.selector;
        EXPECT_EQ(saved.uMapEncounterFlags & c.encounterBit, c.encounterBit) << c.selector;
        EXPECT_EQ(saved.uHubFlags & c.hubBits, c.hubBits) << c.selector;
        bool won = c.wonBanner < 0;
        for (AirshipFlag* flag : All<AirshipFlag>(Screen(), AirshipFlag::kTypeKey)) {
            if (flag->GetIndex() == c.wonBanner) won = flag->GetState() >= int32(AirshipFlag::kState_UnfoldingWin);
        }
        EXPECT_TRUE(won) << "banner " << c.wonBanner << " shows its win: " << c.selector;
    }
    g_saveManager.ClearActiveSlot();
    g_sessionManager.SetHatRopeFlag(0);
}

TEST_F(AirshipHubSampleTest, TheAttackTakesTheShipToBattleStationsAndBringsTheCaptainAboard) {
    g_sessionManager.SetHatRopeFlag(0);
    g_sessionManager.SetDevSceneSelector(124);
    Enter(GAMESTATE_ZVK_AIRSHIP, 60, kFrameStep);
    ASSERT_NE(Scene(), nullptr) << m_log.Text();
    const std::vector<int32> trace = PlayToFreePlay(60 * 30, Hub::kState_Boss);
    EXPECT_EQ(trace, (std::vector<int32>{3, 19, 20, 21}));
    EXPECT_EQ(g_sessionManager.GetAirshipScenePlayed(), 1);
}

TEST_F(AirshipHubSampleTest, TheKingLivesThroughTheAttackFromTheKeysIntoTheSkyFight) {
    // The attack's boss fights the king on the deck, breaks it and goes on in the sky. Played
    // by the keys, the king keeps his distance on the deck and, falling through the broken deck,
    // steers for a skiff and lands on it: nothing about the ship kills him.
    g_sessionManager.SetHatRopeFlag(0);
    g_sessionManager.SetDevSceneSelector(124);
    LoadMenuAssets();
    g_saveSlot.uPlayerType = kPlayerType_Zova;
    Enter(GAMESTATE_ZVK_AIRSHIP, 60, kFrameStep);
    ASSERT_NE(Scene(), nullptr) << m_log.Text();
    PlayToFreePlay(60 * 30, Hub::kState_Boss);
    ASSERT_EQ(Scene()->GetState(), Hub::kState_Boss);
    gkEnvPlayer* player = PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActive(0) : nullptr;
    ASSERT_NE(player, nullptr);
    tbActor* hero = player->GetActor();
    bool landedOnSkiff = false;
    int32 held = 0;
    for (int32 i = 0; i < 60 * 40 && !landedOnSkiff && !player->IsInDeathState(); ++i) {
        auto* boss = static_cast<ZadorazirOdaderBoss*>(Screen()->FindActorByType(ZadorazirOdaderBoss::kTypeKey));
        ASSERT_NE(boss, nullptr) << "the fight goes on";
        const f32 x = hero->GetPosition().x;
        int32 wanted = 0;
        tbVector3 skiff;
        if (boss->IsDeckBroken() && boss->FindSkiffForHero(&skiff)) {
            // Falling, he steers over the skiff.
            wanted = skiff.x > x + 0.4f ? SDL_SCANCODE_RIGHT : skiff.x < x - 0.4f ? SDL_SCANCODE_LEFT : 0;
            landedOnSkiff = player->IsOnGround() && hero->GetPosition().y < tbSampleAirship::kFloorTop - 8.0f;
        } else if (!boss->IsDeckBroken()) {
            // On the deck he keeps to the half the boss is not over, short of the rail.
            const f32 goal = boss->GetPosition().x > 0.0f ? -10.0f : 10.0f;
            wanted = goal > x + 1.0f ? SDL_SCANCODE_RIGHT : goal < x - 1.0f ? SDL_SCANCODE_LEFT : 0;
        }
        if (held != wanted) {
            if (held) m_input.Key(held, false);
            if (wanted) m_input.Key(wanted, true);
            held = wanted;
        }
        IsLineTyped() ? Press(kConfirmKey) : Frame();
    }
    if (held) m_input.Key(held, false);
    EXPECT_FALSE(player->IsInDeathState())
        << "the king died at " << hero->GetPosition().x << ", " << hero->GetPosition().y;
    EXPECT_TRUE(landedOnSkiff) << "the deck broke and he stands on a skiff in the sky";
    EXPECT_FALSE(m_log.Contains("layer to open at the deck break")) << m_log.Text();
}

TEST_F(AirshipHubSampleTest, TheFirstCardHouseShowsItsFourBannersItsTablesAndAnInertCrowd) {
    Enter(GAMESTATE_ZVK_WORLD1_CARD_1, 60, kFrameStep);
    ASSERT_EQ(tbGameFlow::GetState(), int32(GAMESTATE_ZVK_WORLD1_CARD_1));
    ASSERT_NE(Screen(), nullptr) << m_log.Text();
    StepFrames(2);
    int32 banners = 0, tables = 0;
    for (tbActor* actor : FindAll(Screen(), CardHouseFlag::kTypeKey)) {
        if (auto* banner = dynamic_cast<CardHouseFlag*>(actor)) {
            ++banners;
            EXPECT_TRUE(banner->GetAnim() && banner->GetAnim()->IsVisible()) << "banner " << banner->GetIndex();
        }
        if (dynamic_cast<CardHouseTableFlag*>(actor)) ++tables;
    }
    EXPECT_EQ(banners, 4);
    EXPECT_EQ(tables, 2);
    // Outside a versus battle the crowd stays put.
    auto* crowd = dynamic_cast<CardHouseCrowd*>(Screen()->FindActorBySpawnName("crowd"));
    ASSERT_NE(crowd, nullptr);
    EXPECT_EQ(crowd->GetState(), CardHouseCrowd::kState_Off);
}

}  // namespace

}  // namespace AirshipHubSampleTests
