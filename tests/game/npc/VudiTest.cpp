// The alchemist's hub host: the scene she chooses from the game flow and the save, her shop
// keys and research price, the one-host rule, and the research coins' grid and orbits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "VudiTestKit.h"
#include "framework/GameStateTable.h"
#include "framework/SessionManager.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "npc/VudiNPC.h"
#include "towns/OrbitCoin.h"

namespace VudiTests {

namespace {

TEST_F(VudiTest, TheSceneFollowsThePreviousStateTheSaveAndTheGameState) {
    constexpr uint32 kMeet = VudiNPC::kDialogue_FirstMeeting, kCamp = VudiNPC::kDialogue_FirstCampfire;
    const struct {
        int32 previous, current;
        uint64 progress;
        uint32 dialogue, encounter;
        f32 spawnValue;
        bool above;
        int32 scene;
        const char* key;
        int32 boss;
        uint32 flagBit;
        bool zidev;
    } cases[] = {
        // No camp fire: the first meeting, then the shop.
        {GAMESTATE_MENU_LEVELMAP, GAMESTATE_VILLAGE, 0, 0, 0, 0.0f, false, 1, "VudiCampfire_1_01", 0, kMeet, false},
        {GAMESTATE_MENU_LEVELMAP, GAMESTATE_VILLAGE, 0, kMeet, 0, 0.0f, false, 0, nullptr, 0, 0, false},
        // Back from the catapult above her.
        {GAMESTATE_MENU_LEVELMAP, GAMESTATE_VILLAGE, 0, kMeet, 0, 1.0f, true, 10, "VudiFromCatapult_1_01", 0, 0, false},
        // The first camp fire after any boss stage, once.
        {14, GAMESTATE_VILLAGE, 0, kMeet, 0, 0.0f, false, 2, "EssenceMachineIntro_01", 28, kCamp, false},
        {17, GAMESTATE_VILLAGE, 0x10, kMeet | kCamp, 0, 0.0f, false, 0, "VudiCampfire_Rirozudo_01", 109, 0, false},
        // The second camp fire wants both of its bosses beaten.
        {15, GAMESTATE_VILLAGE, 0x2 | 0x80, kMeet | kCamp, 0, 0.0f, false, 3, "VudiCampfire_2_01", 124, 0, false},
        {14, GAMESTATE_VILLAGE, 0x2, kMeet | kCamp, 0, 0.0f, false, 0, "VudiCampfire_Zova_01", 28, 0, false},
        // The third after the three of its stages.
        {18, GAMESTATE_VILLAGE, 0x8 | 0x20 | 0x10, kMeet | kCamp, 0, 0.0f, false, 4, "VudiCampfire_3_01", 79, 0, false},
        {GAMESTATE_ENCOUNTER_FENMOK_RUZEZE, GAMESTATE_VILLAGE, 0, kMeet | kCamp, 0, 0.0f, false, 5, "VudiCampfire_4_01",
         0, 0, false},
        // The last three bosses switch Zidev mode on by themselves, before the choice.
        {19, GAMESTATE_VILLAGE, 0x4 | 0x40 | 0x100, kMeet | kCamp, 0, 0.0f, false, 6, "VudiCampfire_5_01", 122,
         VudiNPC::kDialogue_SixthCampfire, true},
        {20, GAMESTATE_VILLAGE, 0x100, kMeet, VudiNPC::kEncounter_ZidevMode, 0.0f, false, 0, "ZidevCampfire_Kelbun_01",
         129, 0, true},
        // Coming back after culling never repeats a camp fire.
        {14, GAMESTATE_VILLAGE, 0x2 | 0x80, kMeet | kCamp, 0, 1.0f, false, 0, nullptr, 0, 0, false},
        // The ending levels by the game state alone.
        {GAMESTATE_MENU_LEVELMAP, GAMESTATE_CINEMA_ENDING_FLYBY_START, 0, kMeet, 0, 0.0f, false, 7, nullptr, 0, 0,
         false},
        {GAMESTATE_MENU_LEVELMAP, GAMESTATE_CINEMA_ENDING_CAMPFIRE_PRE, 0, kMeet, 0, 0.0f, false, 8, nullptr, 0, 0,
         false},
        {GAMESTATE_MENU_LEVELMAP, GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST, 0, kMeet, 0, 0.0f, false, 9, nullptr, 0, 0,
         false},
    };
    bool first = true;
    for (const auto& c : cases) {
        if (!first) Restart();
        first = false;
        EnterStates(c.previous, c.current);
        g_saveSlot.uProgressFlags = c.progress;
        g_saveSlot.uDialogueFlags = c.dialogue;
        g_saveSlot.uMapEncounterFlags = c.encounter;
        ObjectTestHero::Add(*m_screen, tbVector3(-6.0f, 0.0f, 0.0f));
        NPCEntity* npc = nullptr;
        VudiNPC* host = Host(&npc, c.above, c.spawnValue);
        ASSERT_NE(host, nullptr);
        const int32 row = int32(&c - cases);
        EXPECT_EQ(host->GetScene(), c.scene) << row;
        if (c.key) {
            EXPECT_STREQ(host->GetSceneKey(), c.key) << row;
        } else {
            EXPECT_EQ(host->GetSceneKey(), nullptr) << row;
        }
        EXPECT_EQ(host->GetCampfireBossId(), c.boss) << row;
        EXPECT_EQ(host->GetDialogueFlagBit(), c.flagBit) << row;
        EXPECT_EQ((g_saveSlot.uMapEncounterFlags & VudiNPC::kEncounter_ZidevMode) != 0, c.zidev) << row;
        // The ending start and the pre-credits talk bring Zidev in whatever the mode.
        EXPECT_EQ(host->GetZidev() != nullptr, (c.zidev && c.scene != 9) || c.scene == 7 || c.scene == 8) << row;
        EXPECT_EQ(m_lastPoint->GetKeptValue(0), 1.0f) << "the next visit is no first appearance";
    }
}

TEST_F(VudiTest, TheFirstAppearanceOpensWithThePillarsAndTheScenesFirstStateFollows) {
    const struct {
        int32 previous;
        uint64 progress;
        uint32 dialogue;
        int32 firstState, afterTransition;
    } cases[] = {
        {GAMESTATE_MENU_LEVELMAP, 0, 0, VudiNPC::kState_WalkToSpot, -1},
        {GAMESTATE_MENU_LEVELMAP, 0, VudiNPC::kDialogue_FirstMeeting, VudiNPC::kState_TransitionIn,
         VudiNPC::kState_Shop},
        {18, 0x8 | 0x20 | 0x10, VudiNPC::kDialogue_FirstMeeting | VudiNPC::kDialogue_FirstCampfire,
         VudiNPC::kState_TransitionIn, VudiNPC::kState_StuckEssence},
    };
    bool first = true;
    for (const auto& c : cases) {
        if (!first) Restart();
        first = false;
        EnterStates(c.previous, GAMESTATE_VILLAGE);
        g_saveSlot.uProgressFlags = c.progress;
        g_saveSlot.uDialogueFlags = c.dialogue;
        ObjectTestHero::Add(*m_screen, tbVector3(-6.0f, 0.0f, 0.0f));
        NPCEntity* npc = nullptr;
        VudiNPC* host = Host(&npc);
        ASSERT_NE(host, nullptr);
        m_screen->Frame();
        EXPECT_EQ(host->GetState(), c.firstState) << int32(&c - cases);
        if (c.afterTransition >= 0) {
            EXPECT_EQ(host->GetAfterTransitionState(), c.afterTransition);
            for (int32 i = 0; i < VudiNPC::kPillarCount; ++i) EXPECT_NE(host->GetPillar(i), nullptr) << i;
            for (int32 i = 0; i < 60 * 4 && host->GetState() == VudiNPC::kState_TransitionIn; ++i) m_screen->Frame();
            EXPECT_EQ(host->GetState(), c.afterTransition) << "the pillars arrive and the scene goes on";
            for (int32 i = 0; i < VudiNPC::kPillarCount; ++i) EXPECT_EQ(host->GetPillar(i), nullptr) << i;
        }
    }
}

TEST_F(VudiTest, ASecondHostTakesItsOwnerAwayForGood) {
    EnterStates(GAMESTATE_MENU_LEVELMAP, GAMESTATE_VILLAGE);
    g_saveSlot.uDialogueFlags = VudiNPC::kDialogue_FirstMeeting;
    NPCEntity* first = nullptr;
    NPCEntity* second = nullptr;
    ASSERT_NE(Host(&first), nullptr);
    Host(&second, false, 0.0f, 10.0f);
    EXPECT_FALSE(first->IsDestroyPending());
    EXPECT_TRUE(second->IsDestroyPending());
    EXPECT_EQ(m_lastPoint->GetKeptValue(0), 1.0f) << "never spawned again";
}

TEST_F(VudiTest, TheShopKeyAndTheResearchPriceFollowTheResearchLevel) {
    EXPECT_EQ(VudiNPC::ProgressBitForBoss(28), 0x2u);
    EXPECT_EQ(VudiNPC::ProgressBitForBoss(194), 0x20u);
    EXPECT_EQ(VudiNPC::ProgressBitForBoss(129), 0x100u);
    EXPECT_EQ(VudiNPC::ProgressBitForBoss(5), 0u);
    g_saveSlot.uAlchemyRecipeLevel = 0;
    EXPECT_STREQ(VudiNPC::ChooseShopKey(false), "VudiShop_01");
    EXPECT_STREQ(VudiNPC::ChooseShopKey(true), "ZidevShop_01");
    g_saveSlot.uAlchemyRecipeLevel = 3;
    g_saveSlot.uSubWeaponCollected = VudiNPC::kSubWeapon_Returned;
    const char* late = VudiNPC::ChooseShopKey(false);
    EXPECT_TRUE(std::strcmp(late, "VudiShop_SL_01") == 0 || std::strcmp(late, "VudiShop_Leave") == 0) << late;

    EnterStates(GAMESTATE_MENU_LEVELMAP, GAMESTATE_VILLAGE);
    g_saveSlot.uDialogueFlags = VudiNPC::kDialogue_FirstMeeting;
    g_saveSlot.uCoinCollectables = 57;
    for (uint32 level : {0u, 1u, 2u, 3u}) {
        Restart();
        EnterStates(GAMESTATE_MENU_LEVELMAP, GAMESTATE_VILLAGE);
        g_saveSlot.uDialogueFlags = VudiNPC::kDialogue_FirstMeeting;
        g_saveSlot.uAlchemyRecipeLevel = level;
        g_saveSlot.uCoinCollectables = 57;
        NPCEntity* npc = nullptr;
        ASSERT_NE(Host(&npc), nullptr);
        const int32 expected = level < 3 ? VudiNPC::kResearchPrices[level] : 57;
        EXPECT_EQ(g_sessionManager.GetLevelState().m_moneyBagWord, expected) << level;
    }
}

TEST_F(VudiTest, ResearchCoinsGatherInAGridAndOrbitByTheirParity) {
    NPCEntity* centre = m_screen->Spawn<NPCEntity>(
        {{"animResource", tbSampleTownsfolk::kPath}, {"animSequence", "idle"}}, tbVector3(20.0f, 0.0f, 0.0f));
    const tbVector3 start(0.0f, 0.0f, 0.0f);
    const struct {
        int32 index, count;
        f32 x, y;
    } grid[] = {
        {0, 4, -1.6f, 0.8f + 0.2f - 0.25f}, {3, 4, 2.0f, 0.8f + 0.2f + 0.25f}, {5, 8, -0.4f, 0.8f + 1.4f + 0.25f}};
    OrbitCoin* coins[3] = {};
    for (int32 i = 0; i < 3; ++i) {
        coins[i] = new OrbitCoin(&m_screen->Env(), start, centre, grid[i].index, grid[i].count);
        m_screen->AddToScreen(coins[i]);
    }
    for (int32 i = 0; i < 61; ++i) m_screen->Frame();
    for (int32 i = 0; i < 3; ++i) {
        EXPECT_NEAR(coins[i]->GetPosition().x, grid[i].x, 1e-3f) << i;
        EXPECT_NEAR(coins[i]->GetPosition().y, grid[i].y, 1e-3f) << i;
        coins[i]->Release();
    }
    for (int32 i = 0; i < 60 && coins[0]->GetState() != OrbitCoin::kState_Orbit; ++i) m_screen->Frame();
    ASSERT_EQ(coins[0]->GetState(), OrbitCoin::kState_Orbit);
    ASSERT_EQ(coins[1]->GetState(), OrbitCoin::kState_Orbit);
    const f32 even = coins[0]->GetAngle(), odd = coins[1]->GetAngle();
    m_screen->Frame();
    EXPECT_LT(coins[0]->GetAngle(), even) << "an even coin turns one way";
    EXPECT_GT(coins[1]->GetAngle(), odd) << "an odd one the other";
    // Circling, each passes behind and in front of the host.
    bool front = false, back = false;
    for (int32 i = 0; i < 240; ++i) {
        m_screen->Frame();
        front = front || coins[0]->GetDepth() == OrbitCoin::kDepthFront;
        back = back || coins[0]->GetDepth() == OrbitCoin::kDepthBack;
    }
    EXPECT_TRUE(front && back);
}

}  // namespace

}  // namespace VudiTests
