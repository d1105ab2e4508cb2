// The progress masks of the levels: the fixed table of the first three campaigns and the king
// campaign's level table.
#include <gtest/gtest.h>

#include <set>

#include "framework/GameStateTable.h"
#include "framework/LevelProgressTable.h"

namespace LevelProgressTableTests {

namespace {

TEST(LevelProgressTable, FixedMasks) {
    const struct {
        int32 state;
        uint64 mask;
    } cases[] = {
        {GAMESTATE_PLAINS, 0x1},        {GAMESTATE_DERELICT_FRIGATE, 0x100}, {GAMESTATE_TOWER_OF_END_3, 0x400},
        {GAMESTATE_SEPIA_INTRO, 0x400}, {GAMESTATE_TOWER_OF_END_4, 0x800},   {GAMESTATE_SEPIA_DIZADI, 0x80000},
        {GAMESTATE_RELIC_1, 0x80000},   {GAMESTATE_RELIC_3, 0x200000},       {GAMESTATE_HALL_OF_LAURELS, 0x400000},
        {GAMESTATE_VILLAGE, 0x800000},  {GAMESTATE_TOWER_HUB, 0x800000},     {GAMESTATE_ARMORER, 0x1000000},
        {GAMESTATE_MOBILITY_GYM, 0},    {GAMESTATE_ZVK_WORLD1_PLAINS_1, 0},  {GAMESTATE_MENU_LEVELMAP, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(LevelProgressTable::GetFixedMask(c.state), c.mask) << c.state;
}

TEST(LevelProgressTable, KingTableHoldsEachLevelOnceAndEveryProgressBitOnce) {
    std::set<int32> states;
    std::set<int32> progressBits;
    int32 count = 0;
    for (int32 i = 0; const ZovaLevelRecord* record = LevelProgressTable::GetZovaRecord(i); ++i, ++count) {
        EXPECT_TRUE(states.insert(record->state).second) << "state " << record->state << " twice";
        EXPECT_EQ(LevelProgressTable::FindZovaRecord(record->state), record);
        if (record->mask == 0) continue;
        EXPECT_EQ(record->mask & (record->mask - 1), 0u) << "one bit per level, record " << i;
        if (record->kind == ZovaLevelRecord::kKind_Progress) {
            EXPECT_TRUE(progressBits.insert(__builtin_ctzll(record->mask)).second) << "record " << i;
        } else {
            EXPECT_LT(record->mask, 1ull << 32) << "an encounter bit lives in the low word";
        }
    }
    EXPECT_EQ(count, LevelProgressTable::kZovaLevelCount);
    EXPECT_EQ(progressBits.size(), 44u) << "bits 0 to 43";
    EXPECT_EQ(*progressBits.rbegin(), 43);
    EXPECT_EQ(LevelProgressTable::FindZovaRecord(GAMESTATE_PLAINS), nullptr);
}

TEST(LevelProgressTable, KingRowsInTheirPlaces) {
    const struct {
        int32 index;
        int32 state;
        uint8 kind;
        uint64 mask;
        int32 next;
        uint8 scene;
    } cases[] = {
        {0, GAMESTATE_MENU_LEVELMAP, 1, 0, GAMESTATE_ZVK_BALLOON_PLAINS, 0},
        {2, GAMESTATE_ZVK_HOUSE, 0, 1ull << 0, GAMESTATE_ZVK_BALLOON_PLAINS, 1},
        {12, GAMESTATE_ZVK_WORLD1_RELIC_2, 1, 1ull << 9, GAMESTATE_ZVK_BALLOON_OSSUARY, 1},
        {16, GAMESTATE_ZVK_WORLD1_SCREEN_EVENT_2, 0, 1ull << 5, GAMESTATE_ZVK_BALLOON_OSSUARY, 0},
        {32, GAMESTATE_ZVK_WORLD2_RELIC_3, 1, 1ull << 25, GAMESTATE_ZVK_BALLOON_BRASSNARWHAL, 1},
        {45, GAMESTATE_ZVK_WORLD3_CARD_1, 1, 1ull << 37, GAMESTATE_ZVK_BALLOON_HAWFEL, 0},
        {46, GAMESTATE_ZVK_WORLD3_RELIC_1, 1, 1ull << 36, GAMESTATE_ZVK_BALLOON_GEARWORKSPIRE, 1},
        {47, GAMESTATE_ZVK_WORLD3_SCREEN_EVENT_1, 0, 1ull << 25, GAMESTATE_ZVK_BALLOON_GEARWORKSPIRE, 0},
        {50, GAMESTATE_ZVK_ENCOUNTER_HAMBESK, 0, 1ull << 12, GAMESTATE_ZVK_BALLOON_HAWFEL, 1},
        {56, GAMESTATE_ZVK_WORLD4_CARD_1, 1, 1ull << 42, GAMESTATE_ZVK_BALLOON_TOWER, 0},
    };
    for (const auto& c : cases) {
        const ZovaLevelRecord* r = LevelProgressTable::GetZovaRecord(c.index);
        ASSERT_NE(r, nullptr) << c.index;
        EXPECT_EQ(r->state, c.state) << c.index;
        EXPECT_EQ(r->kind, c.kind) << c.index;
        EXPECT_EQ(r->mask, c.mask) << c.index;
        EXPECT_EQ(r->next, c.next) << c.index;
        EXPECT_EQ(r->sceneAfterFirstClear, c.scene) << c.index;
    }
}

}  // namespace

}  // namespace LevelProgressTableTests
