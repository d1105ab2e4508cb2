// The versus battle's spawner turns: the potion manager's turns of 10 to 14 s over the four
// indices in shuffled order (the first round skipping place 0), the throw kinds, the gate of
// the fight, bad indices from level data; and the goo manager's two queries.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "PlayerTestScreen.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "minigames/EndlessSpawnerGooManager.h"
#include "minigames/EndlessSpawnerPotionManager.h"
#include "tbLogCapture.h"
#include "tbTestFrame.h"

namespace EndlessSpawnerPotionManagerTests {

namespace {

/// The index whose turn starts in this step, or -1.
int32 StartedTurn(EndlessSpawnerPotionManager& m, f32 dt) {
    bool before[EndlessSpawnerPotionManager::kIndexCount];
    for (int32 i = 0; i < EndlessSpawnerPotionManager::kIndexCount; ++i) before[i] = m.GetTurnLeft(i) > 0.0f;
    m.Advance(dt);
    for (int32 i = 0; i < EndlessSpawnerPotionManager::kIndexCount; ++i) {
        if (!before[i] && m.IsIndexActive(i)) return i;
    }
    return -1;
}

TEST(EndlessSpawnerPotionManagerTest, TurnsFollowTheShuffledOrderAtTheirTimes) {
    for (const uint32 seed : {1u, 77u, 12345u}) {
        tbRandom::Seed(seed);
        EndlessSpawnerPotionManager m;
        const f32 firstWait = m.GetTurnTimer();
        EXPECT_GE(firstWait, 5.0f) << seed;
        EXPECT_LE(firstWait, 5.5f) << seed;
        std::vector<int32> firstOrder;
        for (int32 p = 0; p < 4; ++p) firstOrder.push_back(m.GetOrder(p));
        std::vector<int32> turns;
        std::vector<f32> starts, lengths;
        f32 t = 0.0f;
        for (int32 frame = 0; frame < 60 * 80 && turns.size() < 7; ++frame) {
            t += kFrame;
            const int32 index = StartedTurn(m, kFrame);
            if (index < 0) continue;
            turns.push_back(index);
            starts.push_back(t);
            lengths.push_back(m.GetTurnLeft(index) + kFrame);
            EXPECT_EQ(m.GetLastTurn() >= 0, true) << "the frame a turn starts names the place left";
            for (int32 i = 0; i < 4; ++i) {
                if (i != index) {
                    EXPECT_FALSE(m.IsIndexActive(i)) << "one index at a time";
                }
            }
            const int32 kind = m.GetThrowKind(index);
            EXPECT_TRUE(kind >= 0 && kind <= 2);
            if (index == EndlessSpawnerPotionManager::kStraightIndex) {
                EXPECT_EQ(kind, EndlessSpawnerPotionManager::kThrow_Straight);
            }
        }
        ASSERT_EQ(turns.size(), 7u) << seed;
        EXPECT_NEAR(starts[0], firstWait, kFrame * 1.5f) << seed;
        // The first round: places 1, 2 and 3 of the first shuffle only.
        EXPECT_EQ(turns[0], firstOrder[1]) << seed;
        EXPECT_EQ(turns[1], firstOrder[2]) << seed;
        EXPECT_EQ(turns[2], firstOrder[3]) << seed;
        // Every later round covers all four.
        EXPECT_EQ(std::set<int32>(turns.begin() + 3, turns.begin() + 7).size(), 4u) << seed;
        for (size_t i = 1; i < starts.size(); ++i) {
            const f32 gap = starts[i] - starts[i - 1];
            EXPECT_GE(gap, 10.0f - kFrame) << seed;
            EXPECT_LE(gap, 14.0f + kFrame) << seed;
            EXPECT_NEAR(lengths[i - 1], gap, kFrame * 1.5f) << "a turn lasts as long as the wait for the next";
        }
    }
}

TEST(EndlessSpawnerPotionManagerTest, OnlyAFightMovesTheTurnsOnTheScreen) {
    PlayerTestScreen screen;
    auto* m = EndlessSpawnerPotionManager::FindOrCreate(&screen.Env());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(EndlessSpawnerPotionManager::FindOrCreate(&screen.Env()), m) << "every potion spawner shares one";
    EXPECT_EQ(EndlessSpawnerPotionManager::FindOrCreate(nullptr), nullptr);
    const f32 wait = m->GetTurnTimer();
    for (int32 i = 0; i < 600; ++i) m->Update(kFrame);
    EXPECT_EQ(m->GetTurnTimer(), wait) << "no battle manager, no fight: the turns hold";
}

TEST(EndlessSpawnerPotionManagerTest, AnIndexOutsideTheFourHasNoTurnAndThrowsStraight) {
    tbLogCapture log;
    EndlessSpawnerPotionManager m;
    for (int32 i = 0; i < 60 * 20; ++i) m.Advance(kFrame);
    for (const int32 bad : {-1, 4, 100}) {
        EXPECT_FALSE(m.IsIndexActive(bad)) << bad;
        EXPECT_EQ(m.GetThrowKind(bad), EndlessSpawnerPotionManager::kThrow_Straight) << bad;
    }
    EXPECT_TRUE(log.Contains("is not 0 to 3"));
}

TEST(EndlessSpawnerGooManagerTest, ASpawnerAsksItsSlotAndAnUnknownOneSlotZero) {
    EndlessSpawnerGooManager goo;
    int32 a = 0, b = 0, stranger = 0;
    goo.SetKey(0, &a);
    goo.SetKey(2, &b);
    goo.SetKey(7, &stranger);  // no slot 7: ignored
    goo.SetSlotState(0, EndlessSpawnerGooManager::kSlot_Open);
    goo.SetSlotState(2, EndlessSpawnerGooManager::kSlot_Dropping);
    EXPECT_TRUE(goo.IsSlotOpen(&a));
    EXPECT_FALSE(goo.IsSlotOpen(&b));
    EXPECT_TRUE(goo.IsSlotOpen(&stranger)) << "an unregistered key answers from slot 0";
    EXPECT_FALSE(goo.TakeDrop(&a)) << "open is not dropping";
    EXPECT_TRUE(goo.TakeDrop(&b));
    EXPECT_FALSE(goo.TakeDrop(&b)) << "a drop is taken once";
    EXPECT_EQ(goo.GetSlotState(2), EndlessSpawnerGooManager::kSlot_Idle);
    goo.SetSlotState(0, EndlessSpawnerGooManager::kSlot_Dropping);
    EXPECT_TRUE(goo.TakeDrop(&stranger)) << "and takes slot 0's drop";
    EXPECT_EQ(goo.GetSlotState(0), EndlessSpawnerGooManager::kSlot_Idle);
}

}  // namespace

}  // namespace EndlessSpawnerPotionManagerTests
