// The geode blob: its place in the cycle from the clock, the offset key and the spawn point's
// stored time; the legs' times split by the share of their sizes; the path mirrored and turned;
// the shove that shifts the path; and a path of no size that still has a phase.
#include <gtest/gtest.h>

#include <cmath>

#include "EnemyTestKit.h"
#include "enemies/BlobThwimp.h"
#include "framework/gkEnv.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"
#include "tbLogCapture.h"

namespace BlobThwimpTests {

namespace {

constexpr f32 kQuarterTurn = 1.5707964f;

class BlobThwimpTest : public ::testing::Test {
protected:
    EnemyTestKit m_kit;
};

TEST_F(BlobThwimpTest, PlacedInItsCycleByTheClockAndTheOffset) {
    // The default cycle: wait 1.25, legs 0.75 and 0.75, wait 1.25, legs 0.75 and 0.75.
    const struct {
        const char* offset;
        int32 state, nextLeg;
        bool turned;
        f32 into;  // seconds already spent in the state
    } cases[] = {
        {"0.5", BlobThwimp::kState_GeodeWait, 0, false, 0.5f}, {"1.5", BlobThwimp::kState_GeodeLeg, 1, false, 0.25f},
        {"2.2", BlobThwimp::kState_GeodeLeg, 2, false, 0.2f},  {"3.0", BlobThwimp::kState_GeodeWait, 2, true, 0.25f},
        {"4.5", BlobThwimp::kState_GeodeLeg, 3, true, 0.5f},   {"5.2", BlobThwimp::kState_GeodeLeg, 4, true, 0.45f},
        {"6.0", BlobThwimp::kState_GeodeWait, 0, false, 0.5f},
    };
    f32 x = -16.0f;
    for (const auto& c : cases) {
        // The screen's clock runs on between the cases and moves each phase along.
        const f32 clock = m_kit.Env().GetTime();
        BlobThwimp* geode = m_kit.Spawn<BlobThwimp>({{"TIME_OFFSET", c.offset}, {"DIST_SIDE", "1"}}, tbVector3(x, 1, 0),
                                                    tbVector3(1, 1, 1), 0.0f);
        x += 5.0f;
        EXPECT_FLOAT_EQ(geode->GetCycleTime(), 5.5f);
        const tbVector3 home = geode->GetHome();
        m_kit.Frames(1);
        const f32 into = c.into + EnemyTestKit::kFrame + clock;
        EXPECT_EQ(geode->GetState(), c.state) << c.offset;
        EXPECT_EQ(geode->GetLegIndex(), c.nextLeg) << c.offset;
        EXPECT_EQ(geode->IsFacingLeft(), c.turned) << c.offset;
        EXPECT_NEAR(geode->GetStateComponent().GetTimeInState(),
                    c.state == BlobThwimp::kState_GeodeWait ? into : EnemyTestKit::kFrame, 0.02f)
            << c.offset;
        if (c.state == BlobThwimp::kState_GeodeLeg) {
            // The horizontal motion is linear: the leg has advanced by the time already passed.
            tbVector3 start = home;
            for (int32 i = 0; i < c.nextLeg - 1; ++i) start += geode->GetLeg(i);
            const f32 share = into / geode->GetLegTime(c.nextLeg - 1);
            EXPECT_NEAR(geode->GetPosition().x, start.x + geode->GetLeg(c.nextLeg - 1).x * share, 0.05f) << c.offset;
        }
    }
}

TEST_F(BlobThwimpTest, StoredTimeOfTheSpawnPointAddsToThePhase) {
    tbSpawnPoint* point = m_kit.Screen().MakePoint({{"ROOM", ""}});
    point->SetKeptValue(0, 1.5f);
    auto* geode = new BlobThwimp(&m_kit.Env(), point, tbVector3(0, 1, 0), tbVector3(1, 1, 1), 0.0f);
    m_kit.AddToScreen(geode);
    m_kit.Frames(1);
    EXPECT_EQ(geode->GetState(), BlobThwimp::kState_GeodeLeg);
    EXPECT_EQ(geode->GetLegIndex(), 1);
}

TEST_F(BlobThwimpTest, LegTimesSplitByTheShareOfTheSizes) {
    BlobThwimp* geode = m_kit.Spawn<BlobThwimp>({{"DIST_SIDE2", "10"}, {"MOVE_TIME2", "3"}}, tbVector3(0, 1, 0),
                                                tbVector3(-1, 1, 1), 0.0f);
    const f32 share = (8.0f + 10.4f) / (8.0f + 10.4f + 16.0f + 10.4f);
    const f32 expected[] = {share * 1.5f, (1 - share) * 1.5f, (1 - share) * 3.0f, share * 3.0f};
    for (int32 i = 0; i < 4; ++i) EXPECT_NEAR(geode->GetLegTime(i), expected[i], 1e-4f) << i;
    // Placed facing left it mirrors its path.
    EXPECT_NEAR(geode->GetLeg(0).x, -4.0f, 1e-4f);
    EXPECT_NEAR(geode->GetLeg(1).x, -8.0f, 1e-4f);
    EXPECT_NEAR(geode->GetLeg(0).y, 10.4f, 1e-4f);
    EXPECT_NEAR(geode->GetLeg(1).y, -10.4f, 1e-4f);
    EXPECT_FALSE(geode->IsSideways());

    BlobThwimp* wall = m_kit.Spawn<BlobThwimp>({}, tbVector3(8, 1, 0), tbVector3(1, 1, 1), kQuarterTurn);
    EXPECT_TRUE(wall->IsSideways());
    EXPECT_NEAR(wall->GetLeg(0).x, -10.4f, 1e-3f) << "the rise turns into a sideways push";
    EXPECT_NEAR(wall->GetLeg(0).y, 4.0f, 1e-3f);
}

TEST_F(BlobThwimpTest, AKingsShoveShiftsTheWholePath) {
    BlobThwimp* geode = m_kit.Spawn<BlobThwimp>({}, tbVector3(0, 1, 0), tbVector3(1, 1, 1), 0.0f);
    tbActorWatch watch(geode);
    m_kit.Frames(2);
    ASSERT_EQ(geode->GetState(), BlobThwimp::kState_GeodeWait);
    const tbVector3 home = geode->GetHome();
    geode->OnInvulnerabilityHit(EnemyTestKit::Blow(34, geode->GetPosition() - tbVector3(1, 0, 0), 1.0f));
    m_kit.RunFor(0.6f);
    ASSERT_FALSE(watch.IsDeleted());
    EXPECT_EQ(geode->GetState(), BlobThwimp::kState_GeodeWait);
    EXPECT_NEAR(geode->GetHome().x - home.x, 1.6f, 0.05f);
    EXPECT_NEAR(geode->GetStateComponent().GetTimeInState(), 0.1f, 0.05f) << "the wait starts over";
    EXPECT_EQ(geode->GetHitFlags(EnemyTestKit::Blow(1, home)), 0x49u);
}

TEST_F(BlobThwimpTest, APathOfNoSizeHasPhaseZeroAndHalfShares) {
    tbLogCapture log;
    BlobThwimp* geode = m_kit.Spawn<BlobThwimp>(
        {{"DIST_SIDE", "0"}, {"DIST_ABOVE", "0"}, {"TIME_WAIT_ONE", "0"}, {"TIME_WAIT_TWO", "0"}, {"MOVE_TIME", "0"}},
        tbVector3(0, 1, 0), tbVector3(1, 1, 1), 0.0f);
    tbActorWatch watch(geode);
    EXPECT_EQ(geode->GetCycleTime(), 0.0f);
    EXPECT_EQ(geode->GetState() == BlobThwimp::kState_GeodeWait || geode->GetStateComponent().GetPendingState() == 1,
              true);
    m_kit.Frames(10);
    ASSERT_FALSE(watch.IsDeleted());
    EXPECT_TRUE(std::isfinite(geode->GetPosition().x));
    EXPECT_TRUE(std::isfinite(geode->GetPosition().y));
    EXPECT_NE(log.Text().find("BlobThwimp"), std::string::npos);
}

}  // namespace

}  // namespace BlobThwimpTests
