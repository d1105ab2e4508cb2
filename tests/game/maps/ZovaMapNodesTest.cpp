#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "core/tbHash.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "maps/LevelMapZova.h"
#include "maps/ZovaMapNodes.h"

namespace ZovaMapNodesTests {

namespace {

uint32 H(const char* name) { return tbHash::HashString(name); }
uint64 Bit(int32 n) { return uint64(1) << n; }

const ZovaMapNodeRecord& Row(const char* name) { return ZovaMapNodes::kNodes[ZovaMapNodes::FindRow(H(name))]; }

}  // namespace

TEST(ZovaMapNodes, TablesKeepTheirShapeAndNamesAreUnique) {
    std::set<uint32> names;
    for (const ZovaMapNodeRecord& row : ZovaMapNodes::kNodes) {
        if (std::strcmp(row.name, " ") != 0) {
            EXPECT_TRUE(names.insert(H(row.name)).second) << row.name;
        }
        EXPECT_EQ(row.animFile, nullptr) << row.name;
        EXPECT_EQ(row.animFrame, -1) << row.name;
        EXPECT_TRUE(row.secretExit == 0 || row.kind == ZovaMapNodes::kKind_Stage) << row.name;
    }
    EXPECT_EQ(ZovaMapNodes::FindRow(H("w1_plains_1")), 3);
    EXPECT_EQ(ZovaMapNodes::FindRow(H("w4_card_1")), 56);
    EXPECT_EQ(ZovaMapNodes::FindRow(H("nowhere")), 0) << "an unknown name falls back to the plain row";
    EXPECT_EQ(ZovaMapNodes::FindRow(0), 0);
    EXPECT_EQ(Row("w3_hawfel_boss").progressMask, Bit(35));
    EXPECT_EQ(ZovaMapNodes::kEncounters[5].conditionMask, Bit(12) | Bit(13) | Bit(14));
    EXPECT_EQ(ZovaMapNodes::kEncounters[10].stationary, 1);
    EXPECT_EQ(ZovaMapNodes::kMirrorStages[3].gameState, GAMESTATE_DERELICT_FRIGATE);
    EXPECT_EQ(ZovaMapNodes::kMirrorStages[6].completionMask, Bit(11));
}

TEST(ZovaMapNodes, NodeStatesFollowTheirKind) {
    const struct {
        const char* node;
        uint64 progress, secret;
        uint32 encounters, dialogue, mealTicket;
        bool cardHouseComplete;
        int32 state;
        const char* anim;
    } cases[] = {
        {"w1_plains_1", 0, 0, 0, 0, 0, false, 1, nullptr},
        {"w1_plains_1", Bit(0), 0, 0, 0, 0, false, 2, nullptr},
        {"w1_ossuary_1", Bit(3), Bit(3), 0, 0, 0, false, 2, nullptr},  // secret exit: both found
        {"w1_ossuary_1", Bit(3), 0, 0, 0, 0, false, 4, nullptr},       // main clear only
        {"w1_ossuary_1", 0, Bit(3), 0, 0, 0, false, 5, nullptr},       // secret without the clear
        {"w1_screen_1", 0, 0, 0, 0, 0, false, 6, nullptr},
        {"w1_screen_1", Bit(1), 0, 0, 0, 0, false, 6, nullptr},  // tested against the encounter flags
        {"w1_screen_1", 0, 0, 0x2, 0, 0, false, 0, nullptr},
        {"zovaHome", 0, 0, 0, 0, 0, false, 7, nullptr},
        {"zovaHome", Bit(0), 0, 0, 0, 0, false, 6, nullptr},
        {"w1_card_1", Bit(11), 0, 0, 0, 0, false, 7, nullptr},  // unmet last requirement, bit 27 clear
        {"w1_card_1", Bit(11), 0, 0, 1u << 27, 0, false, 6, nullptr},
        {"w1_card_1", Bit(11), 0, 0, 0, 0, true, 2, "nodeCardCompleteW1"},
        {"w2_card_1", Bit(26), 0, 0, 0, 0, true, 2, "nodeCardCompleteW2"},
        {"w2_card_1", 0, 0, 0, 0, 0, false, 6, nullptr},
        {"w1_relic_1", Bit(8), 0, 0, 0, 0, false, 2, "heirloomChallengeComplete"},
        {"w1_relic_1", 0, 0, 0, 0, 0, false, 1, nullptr},
        {"rose", 0, 0, 0, 0, 0x1000, false, 0, nullptr},
        {"rose", 0, 0, 0, 0, 0, false, 1, nullptr},
        {"hambesk", 0, 0, 1u << 12, 0, 0, false, 1, "nodeFancyShopComplete"},
        {"bigGhost", 0, 0, 1u << 13, 0, 0, false, 3, "nodeGhostHouseComplete"},
        {"bigGhost", 0, 0, 0, 0, 0, false, 6, nullptr},
        {"w1_rollCourse", 0, 0, 1u << 21, 0, 0, false, 0, nullptr},
        {"w1_rollCourse", 0, 0, 0, 0, 0, false, 1, nullptr},
        {"nowhere", ~uint64(0), 0, 0, 0, 0, false, 0, nullptr},
    };
    for (const auto& c : cases) {
        ZovaNodeStateInput in;
        in.progress = c.progress;
        in.secret = c.secret;
        in.encounterFlags = c.encounters;
        in.dialogueFlags = c.dialogue;
        in.mealTicketCollected = c.mealTicket;
        const ZovaNodeState state = ZovaMapNodes::GetNodeState(Row(c.node), in, c.cardHouseComplete);
        EXPECT_EQ(state.state, c.state) << c.node << " progress " << c.progress;
        if (c.anim) {
            EXPECT_STREQ(state.animOverride, c.anim) << c.node;
        } else {
            EXPECT_EQ(state.animOverride, nullptr) << c.node;
        }
    }
}

TEST(ZovaMapNodes, LockedKindStaysLockedOnTheVisitThatSetItsBit) {
    // No row of the table is of this kind, so the rule is asked of a row made for it.
    ZovaMapNodeRecord lock = ZovaMapNodes::kNodes[3];
    lock.kind = ZovaMapNodes::kKind_Locked;
    ZovaNodeStateInput in;
    EXPECT_EQ(ZovaMapNodes::GetNodeState(lock, in, false).state, 8);
    in.progress = Bit(0);
    EXPECT_EQ(ZovaMapNodes::GetNodeState(lock, in, false).state, 0);
    in.freshProgress = Bit(0);
    EXPECT_EQ(ZovaMapNodes::GetNodeState(lock, in, false).state, 8);
}

TEST(ZovaMapNodes, LookupsOtherScreensUse) {
    EXPECT_STREQ(ZovaMapNodes::GetStageKeyByMask(0x1, 0), "zova_w1_plains_1")
        << "the house's encounter bit 0 is not a stage";
    EXPECT_STREQ(ZovaMapNodes::GetStageKeyByMask(0, 0x8), "zova_w3_hawfel_boss");
    EXPECT_STREQ(ZovaMapNodes::GetStageKeyByMask(0, 1u << 11), "zova_map_airship");
    EXPECT_EQ(ZovaMapNodes::GetStageKeyByMask(0x3, 0), nullptr) << "the mask must match exactly";
    EXPECT_STREQ(LevelMapZova::GetStageNameKey(0x4, 0), "zova_w1_plains_boss");

    EXPECT_STREQ(ZovaMapNodes::GetStageKeyByGameState(GAMESTATE_ZVK_WORLD1_CARD_1, 0), "zova_w1_card_1");
    EXPECT_EQ(ZovaMapNodes::GetStageKeyByGameState(GAMESTATE_ZVK_WORLD1_CARD_1, 1), nullptr);
    EXPECT_EQ(ZovaMapNodes::GetStageKeyByGameState(GAMESTATE_PLAINS, 0), nullptr);

    const struct {
        int32 gameState;
        bool boss;
    } bosses[] = {
        {GAMESTATE_ZVK_WORLD1_PLAINS_BOSS, true}, {GAMESTATE_ZVK_WORLD4_TOWER_4, true}, {GAMESTATE_ZVK_AIRSHIP, true},
        {GAMESTATE_ZVK_WORLD1_PLAINS_1, false},   {GAMESTATE_MENU_LEVELMAP, false},     {GAMESTATE_PLAINS, false}};
    for (const auto& c : bosses) {
        EXPECT_EQ(ZovaMapNodes::HasPortrait(c.gameState), c.boss) << c.gameState;
        EXPECT_EQ(LevelMapZova::HasStageBoss(c.gameState), c.boss) << c.gameState;
    }
}

TEST(ZovaMapNodes, BalloonStateOfTheCurrentNode) {
    const struct {
        const char* node;
        bool keepFatherTalks;
        int32 world;
        int32 balloon;
    } cases[] = {
        {"w1_vuvavaruv_boss", true, 0, GAMESTATE_ZVK_DADTALK_VUVAVARUV},
        {"w1_vuvavaruv_boss", false, 0, GAMESTATE_ZVK_BALLOON_VUVAVARUV},
        {"w2_vevavuzu_boss", false, 1, GAMESTATE_ZVK_BALLOON_VEVAVUZU},
        {"w3_hawfel_boss", false, 2, GAMESTATE_ZVK_BALLOON_HAWFEL},
        {"airship", true, -1, GAMESTATE_ZVK_BALLOON_PLAINS},
        {"w1_plains_1", true, 3, GAMESTATE_ZVK_BALLOON_PLAINS_MORNING},
        {nullptr, false, 1, GAMESTATE_ZVK_BALLOON_VEVAVUZU},
        {nullptr, false, 2, GAMESTATE_ZVK_BALLOON_HAWFEL},
        {nullptr, false, 3, GAMESTATE_ZVK_BALLOON_TOWER},
        {nullptr, false, 0, GAMESTATE_ZVK_BALLOON_PLAINS_MORNING},
        {nullptr, false, -1, GAMESTATE_ZVK_BALLOON_PLAINS_MORNING},
        {nullptr, false, 9, GAMESTATE_ZVK_BALLOON_PLAINS_MORNING},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZovaMapNodes::GetBalloonStateFor(c.node ? H(c.node) : 0, c.keepFatherTalks, c.world), c.balloon)
            << (c.node ? c.node : "none") << " world " << c.world;
    }
}

TEST(ZovaMapNodes, JunctionTilesAndBossIntros) {
    const struct {
        int32 tile, world;
        uint32 openSet;
        int32 written;
    } tiles[] = {
        {1, 0, 8, 2},
        {16, 2, 3, 16 + 30 + 14},
        {48, 1, 15, 48 + 15 + 13},
        {64, 3, 12, 64 + 45 + 15},
        {64, 0, 7, 64 + 12},
        {1, 0, 0, 1},
        {2, 0, 15, 2},
        {17, 1, 8, 17},
    };
    for (const auto& c : tiles) {
        EXPECT_EQ(ZovaMapNodes::GetJunctionTile(c.tile, c.world, c.openSet), c.written)
            << c.tile << " set " << c.openSet;
    }
    std::set<int32> offsets;
    for (uint32 set = 1; set < 16; ++set) offsets.insert(ZovaMapNodes::GetJunctionOffset(set));
    EXPECT_EQ(offsets.size(), 15u) << "every open set has its own tile";
    EXPECT_EQ(*offsets.begin(), 1);
    EXPECT_EQ(*offsets.rbegin(), 15);

    EXPECT_EQ(ZovaMapNodes::GetBossIntroState(GAMESTATE_ZVK_WORLD1_VUVAVARUV_BOSS), GAMESTATE_ZVK_BOSSINTRO_VUVAVARUV);
    EXPECT_EQ(ZovaMapNodes::GetBossIntroState(GAMESTATE_ZVK_WORLD4_TOWER_4), GAMESTATE_ZVK_BOSSINTRO_HESMALIN);
    EXPECT_EQ(ZovaMapNodes::GetBossIntroState(GAMESTATE_ZVK_WORLD1_PLAINS_BOSS), GAMESTATE_ZVK_WORLD1_PLAINS_BOSS);
}

TEST(SaveDataCards, CardCompletionCountsHeldLostAndGivenCardsOnce) {
    static SaveData slot;
    std::memset(static_cast<void*>(&slot), 0, sizeof(slot));
    EXPECT_FLOAT_EQ(slot.GetCardCompletion(), 0.0f);
    slot.rCardsCollected[0] = 3;  // card 0 is no card
    slot.rCardsCollected[1] = 1;
    slot.rCardsCollected[148] = 2;
    slot.rCardsCollected[149] = 1;  // past the last card
    slot.rCardsLost[5] = 1;
    slot.rCardsLost[6] = -1;  // not lost
    slot.rCardsLost[1] = 1;   // held and lost counts once
    slot.rCardNPCOwns[0] = 7;
    slot.rCardNPCOwns[1] = 12;
    slot.rCardNPCOwns[2] = 0;  // the list ends here
    slot.rCardNPCOwns[4] = 9;
    EXPECT_FLOAT_EQ(slot.GetCardCompletion(), 4.0f / 148.0f);
}

}  // namespace ZovaMapNodesTests
