#include <gtest/gtest.h>

#include "framework/GameStateTable.h"
#include "maps/ZovaMapNodes.h"
#include "maps/ZovaMenuLayouts.h"

namespace ZovaMenuLayoutsTests {

namespace {
uint64 Bits(std::initializer_list<int32> bits) {
    uint64 out = 0;
    for (int32 b : bits) out |= uint64(1) << b;
    return out;
}
const uint64 kEight = Bits({1, 2, 3, 4, 5, 6, 7, 8});
}  // namespace

TEST(ZovaMenuLayouts, TravelListsTheWorldsReachedAndWrapsAroundThem) {
    const struct {
        uint32 reached;
        int32 count;
    } counts[] = {{0, 0}, {1, 1}, {3, 3}, {4, 4}, {7, 4}, {0x80000000u, 4}};
    for (const auto& c : counts) EXPECT_EQ(ZovaMenuLayouts::GetDestinationCount(c.reached), c.count) << c.reached;

    EXPECT_FLOAT_EQ(ZovaMenuLayouts::GetDestinationX(4, 0), -5.8f);
    EXPECT_FLOAT_EQ(ZovaMenuLayouts::GetDestinationX(4, 3), -5.8f + 9.6f);
    EXPECT_FLOAT_EQ(ZovaMenuLayouts::GetDestinationX(1, 0), 3.0f * 1.6f - 5.8f) << "a lone icon is centred";
    EXPECT_EQ(ZovaMenuLayouts::GetNeighbour(1, 0, 3), 0);
    EXPECT_EQ(ZovaMenuLayouts::GetNeighbour(1, 0, 4), 0);
    EXPECT_EQ(ZovaMenuLayouts::GetNeighbour(3, 0, 3), 2);
    EXPECT_EQ(ZovaMenuLayouts::GetNeighbour(3, 2, 4), 0);
    EXPECT_EQ(ZovaMenuLayouts::GetNeighbour(3, 1, 3), 0);
    EXPECT_STREQ(ZovaMapNodes::kDestinations[2].iconAnim, "nodeZovaHawfel");
}

TEST(ZovaMenuLayouts, MirrorListsNineStagesUntilTheTowerOpens) {
    const struct {
        uint64 progress;
        bool demo;
        int32 count;
        bool tower1, tower4;
    } cases[] = {
        {0, false, 9, false, false},         {Bits({1, 2, 3, 4, 5, 6, 7}), false, 9, false, false},
        {kEight, false, 10, true, false},    {kEight | Bits({9}), false, 11, true, true},
        {Bits({9}), false, 9, false, false}, {kEight | Bits({9}), true, 2, false, false},
    };
    for (const auto& c : cases) {
        int32 rows[ZovaMenuLayouts::kMirrorRows];
        EXPECT_EQ(ZovaMenuLayouts::ListMirrorRows(c.progress, c.demo, rows), c.count) << c.progress;
        EXPECT_EQ(ZovaMenuLayouts::IsMirrorRowListed(5, c.progress, c.demo), c.tower1) << c.progress;
        EXPECT_EQ(ZovaMenuLayouts::IsMirrorRowListed(6, c.progress, c.demo), c.tower4) << c.progress;
    }
    int32 rows[ZovaMenuLayouts::kMirrorRows];
    ASSERT_EQ(ZovaMenuLayouts::ListMirrorRows(0, true, rows), 2);
    EXPECT_EQ(ZovaMapNodes::kMirrorStages[rows[0]].gameState, GAMESTATE_DERELICT_FRIGATE);
    EXPECT_EQ(ZovaMapNodes::kMirrorStages[rows[1]].gameState, GAMESTATE_PLAINS);
    EXPECT_FLOAT_EQ(ZovaMenuLayouts::GetMirrorItemX(11, 0), -13.5f);
    EXPECT_FLOAT_EQ(ZovaMenuLayouts::GetMirrorItemX(9, 1), 2.4f - 13.5f + 2.4f);
}

TEST(ZovaMenuLayouts, MirrorFirstSelectionReadsThePreviousNodeOnlyAsARow) {
    const struct {
        uint32 previous;
        bool demo;
        int32 lastStage;
        uint64 progress;
        int32 row;
    } cases[] = {
        {2, false, -1, 0, 2},
        {0x9e3779b9u, false, -1, 0, 0},  // a node hash is no row; row 6 is not listed, so the first
        {0x9e3779b9u, false, -1, kEight | Bits({9}), 6},
        {11, false, -1, kEight | Bits({9}), 6},
        {5, false, -1, 0, 0},  // the tower row is not listed yet
        {2, false, 8, 0, 8},   // the stage chosen last time wins
        {2, true, -1, 0, 4},
        {2, true, 1, 0, 3},  // not a demo stage: the first listed
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZovaMenuLayouts::GetMirrorFirstRow(c.previous, c.demo, c.lastStage, c.progress), c.row)
            << c.previous << " last " << c.lastStage;
    }
}

TEST(ZovaMenuLayouts, MirrorArrivalBurstsInAtTwoPointsOfTheStory) {
    const struct {
        uint64 progress;
        bool complete;
        uint32 dialogue;
        int32 arrival;
    } cases[] = {
        {Bits({1, 2, 3}), false, 0, ZovaMenuLayouts::kArrival_Acolyte},
        {Bits({1, 2, 3}), false, 0x2000, ZovaMenuLayouts::kArrival_Stage},
        {Bits({1, 2, 3}), true, 0, ZovaMenuLayouts::kArrival_Stage},
        {Bits({1, 2, 3, 4, 5, 6}), false, 0, ZovaMenuLayouts::kArrival_Radar},
        {Bits({1, 2, 3, 4, 5, 6}), false, 0x4000, ZovaMenuLayouts::kArrival_Stage},
        {Bits({0, 9, 10, 1, 2}), false, 0, ZovaMenuLayouts::kArrival_Stage},
        {Bits({0, 9, 1, 2, 3}), false, 0x4000, ZovaMenuLayouts::kArrival_Acolyte},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZovaMenuLayouts::GetMirrorArrival(c.progress, c.complete, c.dialogue), c.arrival) << c.progress;
    }
    EXPECT_TRUE(ZovaMenuLayouts::IsTowerRow(5));
    EXPECT_TRUE(ZovaMenuLayouts::IsTowerRow(6));
    EXPECT_FALSE(ZovaMenuLayouts::IsTowerRow(4));
    EXPECT_EQ(ZovaMenuLayouts::GetGlassFlashColour(0.0f), 0xff3b1222u);
    EXPECT_EQ(ZovaMenuLayouts::GetGlassFlashColour(2.1f), 0xffc42840u);
    EXPECT_EQ(ZovaMenuLayouts::GetGlassFlashColour(7.9f), 0xfffc789cu);
    EXPECT_EQ(ZovaMenuLayouts::GetGlassFlashColour(8.0f), 0xff3b1222u);
}

}  // namespace ZovaMenuLayoutsTests
