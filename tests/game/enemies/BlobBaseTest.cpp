// The move choice both blobs share: the fixed cycle of the pattern flag with the big blob's
// halved timers, and the random table's rows with their timer ranges.
#include <gtest/gtest.h>

#include "EnemyTestKit.h"
#include "enemies/BigBlobEnemy.h"
#include "enemies/BlobEnemy.h"
#include "framework/SessionManager.h"
#include "math/tbRandom.h"

namespace BlobBaseTests {

namespace {

struct PatternFlag {
    PatternFlag() {
        g_sessionManager.SetFlagsActive(true);
        g_sessionManager.SetFlag(BlobBase::kPatternFlag, true);
    }
    ~PatternFlag() { g_sessionManager.SetFlag(BlobBase::kPatternFlag, false); }
};

struct Step {
    int32 state;  // -1: no choice
    f32 timer;
};

void ExpectTrace(BlobBase* blob, const Step (&steps)[8], const char* name) {
    for (const Step& step : steps) {
        blob->GetStateComponent().CancelPendingState();
        blob->SetMoveTimer(0.0f);
        const bool chose = blob->ChooseMove();
        EXPECT_EQ(chose, step.state >= 0) << name;
        if (chose) {
            EXPECT_EQ(blob->GetStateComponent().GetPendingState(), step.state) << name;
        }
        EXPECT_FLOAT_EQ(blob->GetMoveTimer(), step.timer) << name << " state " << step.state;
    }
}

TEST(BlobBaseTest, PatternFlagCyclesIdleHopWanderNoneWithPerClassTimers) {
    EnemyTestKit kit;
    PatternFlag flag;
    BlobEnemy* blob = kit.Spawn<BlobEnemy>({}, tbVector3(-6, 0, 0), tbVector3(1, 1, 1), 0);
    BigBlobEnemy* big = kit.Spawn<BigBlobEnemy>({}, tbVector3(6, 0, 0), tbVector3(1, 1, 1));
    EXPECT_TRUE(blob->IsPatternMode());
    EXPECT_FLOAT_EQ(blob->GetMoveTimer(), 2.0f) << "the small blob's first choice comes after 2 s";
    EXPECT_FLOAT_EQ(big->GetMoveTimer(), 1.0f) << "the big blob's after 1 s";
    EXPECT_FALSE(blob->ChooseMove()) << "nothing is chosen before the timer has run out";
    const Step small[] = {{1, 1.0f}, {15, 2.75f}, {16, 1.75f}, {-1, 1.75f},
                          {1, 1.0f}, {15, 2.75f}, {16, 1.75f}, {-1, 1.75f}};
    const Step halved[] = {{1, 0.5f}, {15, 1.375f}, {16, 0.875f}, {-1, 0.875f},
                           {1, 0.5f}, {15, 1.375f}, {16, 0.875f}, {-1, 0.875f}};
    ExpectTrace(blob, small, "blob");
    ExpectTrace(big, halved, "big blob");
}

TEST(BlobBaseTest, RandomChoiceFollowsTheRowsOfTheRoll) {
    EnemyTestKit kit;
    BlobEnemy* blob = kit.Spawn<BlobEnemy>({}, tbVector3(0, 0, 0), tbVector3(1, 1, 1), 0);
    BigBlobEnemy* big = kit.Spawn<BigBlobEnemy>({}, tbVector3(8, 0, 0), tbVector3(1, 1, 1));
    EXPECT_FALSE(blob->IsPatternMode());
    const struct {
        int32 lastRoll, state;
        f32 minTime, maxTime;
    } rows[] = {{4, 1, 1.0f, 1.0f},
                {12, 15, 2.75f, 2.75f},
                {19, 16, 1.25f, 2.25f},
                {22, 18, 2.25f, 2.75f},
                {31, -1, 0.75f, 2.75f}};
    int32 seen[5] = {};
    for (uint32 seed = 1; seed <= 200; ++seed) {
        for (BlobBase* b : {static_cast<BlobBase*>(blob), static_cast<BlobBase*>(big)}) {
            const f32 scale = b == big ? 0.5f : 1.0f;
            tbRandom::Seed(seed);
            const int32 roll = int32(tbRandom::Next() % 32);
            tbRandom::Seed(seed);
            b->GetStateComponent().CancelPendingState();
            b->SetMoveTimer(0.0f);
            const bool chose = b->ChooseMove();
            int32 r = 0;
            while (roll > rows[r].lastRoll) ++r;
            ++seen[r];
            ASSERT_EQ(chose, rows[r].state >= 0) << roll;
            if (chose) {
                EXPECT_EQ(b->GetStateComponent().GetPendingState(), rows[r].state) << roll;
            }
            EXPECT_GE(b->GetMoveTimer(), rows[r].minTime * scale - 1e-5f) << roll;
            EXPECT_LE(b->GetMoveTimer(), rows[r].maxTime * scale + 1e-5f) << roll;
        }
    }
    for (int32 count : seen) EXPECT_GT(count, 0);
}

}  // namespace

}  // namespace BlobBaseTests
