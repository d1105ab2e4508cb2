#include <gtest/gtest.h>

#include "framework/MoveRow.h"
#include "framework/MoveTable.h"

namespace MoveTableTests {

namespace {

constexpr MoveRow kPickerMoves[] = {
    {4, 10, 1.0f, 1.0f}, {12, 11, 2.75f, 2.75f}, {19, 12, 1.25f, 2.25f}, {22, 13, 2.25f, 2.75f}};

TEST(MoveTable, EachRollTakesTheFirstRowItDoesNotPass) {
    const struct {
        int64 roll;
        int32 row;  // -1: past the last row
    } cases[] = {{0, 0}, {4, 0}, {5, 1}, {12, 1}, {13, 2}, {19, 2}, {20, 3}, {22, 3}, {23, -1}, {31, -1}, {-1, 0}};
    for (const auto& c : cases) {
        const MoveRow* row = MoveTable::Pick(kPickerMoves, c.roll);
        if (c.row < 0) {
            EXPECT_EQ(row, nullptr) << c.roll;
        } else {
            EXPECT_EQ(row, &kPickerMoves[c.row]) << c.roll;
        }
    }
}

TEST(MoveTable, UnsignedRollsCompareByValue) {
    // A huge unsigned roll is past every row, not a negative one that lands on the first.
    EXPECT_EQ(MoveTable::Pick(kPickerMoves, uint32(0xFFFFFFFFu)), nullptr);
    EXPECT_EQ(MoveTable::Pick(kPickerMoves, uint32(22)), &kPickerMoves[3]);
}

TEST(MoveTable, AnEmptyTableHasNoRow) {
    EXPECT_EQ(MoveTable::Pick(kPickerMoves, 0, 0), nullptr);
    EXPECT_EQ(MoveTable::Pick<MoveRow>(nullptr, 0, 5), nullptr);
}

TEST(MoveTable, AnyRowWithALastRollWorks) {
    struct SpeedRow {
        uint32 lastRoll;
        f32 speed;
    };
    constexpr SpeedRow kSpeeds[] = {{2, 1.0f}, {2, 2.0f}, {11, 3.0f}};
    // Two rows of one threshold: the second can never be picked.
    EXPECT_EQ(MoveTable::Pick(kSpeeds, 2)->speed, 1.0f);
    EXPECT_EQ(MoveTable::Pick(kSpeeds, 3)->speed, 3.0f);
    EXPECT_EQ(MoveTable::Pick(kSpeeds, 12), nullptr);
}

}  // namespace

}  // namespace MoveTableTests
