// The rail rider: its leaving speed by the rail's slope at the end, a rider placed over a rail
// that falls onto it and rides it, the "DELAY_TIME" rider that sits still first, the hop off a
// level rail's end onto the next rail and the drop off a downward one, and the "JUMP" rider's
// leap at a hero ahead.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "anim/tbSplineFormat.h"
#include "enemies/RailRiderEnemy.h"
#include "player/GrindRail.h"
#include "tbSplineWriter.h"

namespace RailRiderEnemyTests {

namespace {

using Rider = RailRiderEnemy;

/// An enemy room without a floor (riders meet only rails) and the rails laid in it.
class RiderRoom {
public:
    RiderRoom() : m_kit(false) {}
    ~RiderRoom() { m_rails.clear(); }
    GrindRail* Rail(const tbVector3& from, const tbVector3& to, f32 speed) {
        m_splines.push_back(tbSplineWriter::Build("rail", {tbSplineWriter::Line(from, to)}));
        std::vector<uint8>& data = m_splines.back();
        EXPECT_TRUE(tbSplineFormat::FixUp(data.data(), uint32(data.size())));
        m_rails.push_back(
            std::make_unique<GrindRail>(&m_kit.Env(), tbSplineFormat::FromRecord(data.data()), speed, 0.0f, false));
        return m_rails.back().get();
    }
    Rider* Spawn(const EnemyTestKit::Properties& keys, const tbVector3& at, f32 facing = 1.0f) {
        return m_kit.Spawn<Rider>(keys, at, tbVector3(facing, 1.0f, 1.0f));
    }
    /// Frames until `done` holds, at most `limit`; the frames run.
    template <typename F>
    int32 RunUntil(int32 limit, F done) {
        for (int32 i = 1; i <= limit; ++i) {
            m_kit.Frames(1);
            if (done()) return i;
        }
        return -1;
    }
    EnemyTestKit& Kit() { return m_kit; }

private:
    EnemyTestKit m_kit;
    std::vector<std::vector<uint8>> m_splines;
    std::vector<std::unique_ptr<GrindRail>> m_rails;
};

TEST(RailRiderRulesTest, EndSpeedHopsOffLevelAndRisingRailsAndDropsOffFallingOnes) {
    const struct { f32 slopeY, speed; } cases[] = {{0.0f, 20.0f}, {0.3f, 20.0f}, {-0.01f, -5.0f}, {-2.0f, -5.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(Rider::EndSpeedForSlope(c.slopeY), c.speed) << c.slopeY;
}

TEST(RailRiderSceneTest, RiderAwayFromARailFallsOntoItAndRidesAlong) {
    RiderRoom room;
    room.Rail(tbVector3(-15.0f, -4.0f, 0.0f), tbVector3(15.0f, -4.0f, 0.0f), 8.0f);
    Rider* rider = room.Spawn({}, tbVector3(-10.0f, 2.0f, 0.0f));
    ASSERT_TRUE(rider->GetAnim());
    EXPECT_GT(room.RunUntil(10, [&] { return rider->GetState() == Rider::kState_Fall; }), 0);
    EXPECT_TRUE(rider->IsAirborne());
    ASSERT_GT(room.RunUntil(120, [&] { return rider->GetState() == Rider::kState_Ride; }), 0);
    EXPECT_FALSE(rider->IsAirborne());
    const f32 x = rider->GetPosition().x;
    room.Kit().Frames(30);
    EXPECT_EQ(rider->GetState(), Rider::kState_Ride);
    EXPECT_GT(rider->GetPosition().x, x + 2.0f);
    EXPECT_NEAR(rider->GetPosition().y, -4.0f, 2.0f) << "it rides on the rail";
}

TEST(RailRiderSceneTest, DelayedRiderSitsStillOnItsRailThenSetsOff) {
    RiderRoom room;
    room.Rail(tbVector3(-15.0f, -4.0f, 0.0f), tbVector3(15.0f, -4.0f, 0.0f), 8.0f);
    Rider* rider = room.Spawn({{"DELAY_TIME", "1"}, {"SPEED", "6"}}, tbVector3(-10.0f, -3.0f, 0.0f));
    ASSERT_GT(room.RunUntil(60, [&] { return rider->GetState() == Rider::kState_Ride; }), 0);
    const f32 x = rider->GetPosition().x;
    room.Kit().Frames(30);
    EXPECT_NEAR(rider->GetPosition().x, x, 0.2f) << "still during the delay";
    EXPECT_FALSE(rider->HasRideStarted());
    ASSERT_GT(room.RunUntil(60, [&] { return rider->HasRideStarted(); }), 0);
    room.Kit().Frames(30);
    EXPECT_GT(rider->GetPosition().x, x + 2.0f);
    EXPECT_FLOAT_EQ(rider->GetRideSpeed(), 6.0f);
}

TEST(RailRiderSceneTest, HopsOffALevelEndAndDropsOffADownwardEnd) {
    const struct {
        f32 endY;
        bool rises;
    } cases[] = {{-4.0f, true}, {-8.0f, false}};
    for (const auto& c : cases) {
        RiderRoom room;
        room.Rail(tbVector3(-12.0f, -4.0f, 0.0f), tbVector3(-4.0f, c.endY, 0.0f), 10.0f);
        room.Rail(tbVector3(-6.0f, -10.0f, 0.0f), tbVector3(18.0f, -10.0f, 0.0f), 10.0f);
        Rider* rider = room.Spawn({}, tbVector3(-10.0f, -3.0f, 0.0f));
        ASSERT_GT(room.RunUntil(60, [&] { return rider->GetState() == Rider::kState_Ride; }), 0);
        ASSERT_GT(room.RunUntil(240, [&] { return rider->GetState() == Rider::kState_Jump; }), 0) << c.endY;
        EXPECT_EQ(rider->GetVelocity().y > 0.0f, c.rises) << c.endY;
        ASSERT_GT(room.RunUntil(240, [&] { return rider->GetState() == Rider::kState_Ride; }), 0)
            << "it lands on the lower rail";
        EXPECT_NEAR(rider->GetPosition().y, -10.0f, 2.0f);
    }
}

TEST(RailRiderSceneTest, JumpingRiderLeapsAtAHeroAhead) {
    RiderRoom room;
    room.Kit().AddHero(tbVector3(-2.0f, 0.0f, 0.0f));
    room.Rail(tbVector3(-15.0f, -4.0f, 0.0f), tbVector3(15.0f, -4.0f, 0.0f), 4.0f);
    Rider* rider = room.Spawn({{"JUMP", "1"}}, tbVector3(-8.0f, -3.0f, 0.0f));
    EXPECT_EQ(rider->GetOptions() & Rider::kOption_Jump, Rider::kOption_Jump);
    ASSERT_GT(room.RunUntil(60, [&] { return rider->GetState() == Rider::kState_Ride; }), 0);
    ASSERT_GT(room.RunUntil(60, [&] { return rider->GetState() == Rider::kState_Jump; }), 0);
    EXPECT_GT(rider->GetVelocity().y, 0.0f);
}

}  // namespace

}  // namespace RailRiderEnemyTests
