// The card collection query: every card id is collected, lost or held by an opponent.
#include <gtest/gtest.h>

#include <cstring>

#include "framework/SaveData.h"

namespace SaveDataCardsTests {

namespace {

TEST(SaveDataCards, EveryCardIsCollectedLostOrHeldByAnOpponent) {
    SaveData slot;
    std::memset(&slot, 0, sizeof(slot));
    EXPECT_FALSE(slot.AreAllCardsAccountedFor());
    for (int32 id = 1; id <= SaveData::kLastCardId; ++id) slot.rCardsCollected[id] = 1;
    EXPECT_TRUE(slot.AreAllCardsAccountedFor());
    // Card 0 and the ids past the last card never count.
    slot.rCardsCollected[0] = 0;
    slot.rCardsCollected[149] = 0;
    EXPECT_TRUE(slot.AreAllCardsAccountedFor());

    const struct {
        int32 id;
        int32 lost;
        bool held, pairAfterEmpty, counts;
    } rows[] = {
        {5, 1, false, false, true},  // lost to an opponent's pile
        {7, 0, true, false, true},   // held by an opponent
        {9, 0, false, true, false},  // only behind an empty pair: the search stops there
        {148, 0, false, false, false}, {1, -1, false, false, false},  // a negative lost count is no loss
    };
    for (const auto& r : rows) {
        SaveData s = slot;
        s.rCardsCollected[r.id] = 0;
        s.rCardsLost[r.id] = r.lost;
        if (r.held) {
            s.rCardNPCOwns[0] = 3;
            s.rCardNPCOwns[2] = uint32(r.id);
        }
        if (r.pairAfterEmpty) s.rCardNPCOwns[4] = uint32(r.id);
        EXPECT_EQ(s.AreAllCardsAccountedFor(), r.counts) << r.id;
    }
    // Unlimited cards (-1) are collected.
    SaveData unlimited = slot;
    unlimited.rCardsCollected[20] = SaveData::kCardUnlimited;
    EXPECT_TRUE(unlimited.AreAllCardsAccountedFor());
}

}  // namespace

}  // namespace SaveDataCardsTests
