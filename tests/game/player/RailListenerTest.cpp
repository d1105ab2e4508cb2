// Riding grind rails: a character falls onto a rail of the screen, rides it at the rail's
// speed with its feet on the spline, and lets go at its end; a rail that goes takes its riders
// off.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "PlayerTestScreen.h"
#include "anim/tbSplineFormat.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/GrindRail.h"
#include "player/RailListener.h"
#include "tbSplineWriter.h"
#include "tbTestFrame.h"

namespace RailListenerTests {

namespace {

class RailListenerTest : public ::testing::Test {
protected:
    RailListenerTest() {
        m_body = tbPhysicsUtils::CreateCharacterBody(
            m_screen.Env().GetPhysicsWorld(), nullptr,
            tbCharacterBodyDef(tbVector3(-5.0f, 0.5f, 0.0f), tbVector3(0.5f, 1.0f, 0.0f))
                .Gravity(1.0f)
                .Priority(1)
                .PlaceBody());
        m_bodies.emplace_back(m_body);
        m_rider.Init(&m_screen.Env(), m_body, 0.5f, 1.0f, 0.5f, tbVector3());
    }
    ~RailListenerTest() override {
        m_rider.SetEnabled(false);
        m_rails.clear();
        m_bodies.clear();
    }
    /// A straight rail from (x0, y0) to (x1, y1).
    GrindRail* Rail(float x0, float y0, float x1, float y1, float speed, float ramp, bool reversed = false) {
        m_splines.push_back(tbSplineWriter::Build("rail", {tbSplineWriter::Line({x0, y0, 0}, {x1, y1, 0})}));
        std::vector<uint8>& data = m_splines.back();
        EXPECT_TRUE(tbSplineFormat::FixUp(data.data(), uint32(data.size())));
        m_rails.push_back(std::make_unique<GrindRail>(&m_screen.Env(), tbSplineFormat::FromRecord(data.data()), speed,
                                                      ramp, reversed));
        return m_rails.back().get();
    }
    /// One update of the rider, then the body moves by what was asked of it, as a step would.
    void Ride(int32 frames = 1) {
        for (int32 i = 0; i < frames; ++i) {
            m_rider.Update(kFrame);
            const tbVector3 move = m_body->GetMovement() + m_body->GetVelocity();
            m_body->ClearMovement();
            m_body->SetPosition(m_body->GetPosition() + move * kFrame);
        }
    }
    /// Falls until the rider has a rail (at most a second).
    bool FallOnto() {
        for (int32 i = 0; i < 60 && !m_rider.GetRail(); ++i) {
            m_body->SetVelocity(tbVector3(0.0f, -6.0f, 0.0f));
            Ride();
        }
        return m_rider.GetRail() != nullptr;
    }

    PlayerTestScreen m_screen;
    tbPhysicsCharacterBox2D* m_body;
    RailListener m_rider;
    std::vector<std::unique_ptr<tbPhysicsComponentBox2D>> m_bodies;
    std::vector<std::vector<uint8>> m_splines;
    std::vector<std::unique_ptr<GrindRail>> m_rails;
};

TEST_F(RailListenerTest, ARiderCatchesARailAndRidesItWithItsFeetOnTheSpline) {
    GrindRail* rail = Rail(-10.0f, 0.0f, 10.0f, 0.0f, 8.0f, 0.5f);
    EXPECT_FLOAT_EQ(rail->GetAccel(), 16.0f);
    m_body->SetPosition(tbVector3(-5.0f, 3.0f, 0.0f));
    Ride(5);  // waits out its first re-attach delay, not falling: no catch
    EXPECT_EQ(m_rider.GetRail(), nullptr);
    ASSERT_TRUE(FallOnto());
    EXPECT_EQ(m_rider.GetRail(), rail);
    EXPECT_GT(m_rider.GetDirection().x, 0.0f) << "the last step along the rail";
    EXPECT_EQ(rail->GetRiders().GetSize(), 1);
    Ride();
    EXPECT_NEAR(m_body->GetPosition().y, 0.0f + 0.00075f + 1.0f, 1e-4f) << "the feet on the rail";
    EXPECT_FLOAT_EQ(m_body->GetVelocity().y, 0.0f);
    // The speed ramps toward the rail's at 16 units a second a second.
    const float before = m_rider.GetVelocity().x;
    Ride();
    EXPECT_NEAR(m_rider.GetVelocity().x - before, 16.0f * kFrame, 1e-4f);
    EXPECT_FLOAT_EQ(m_rider.GetPublishedSpeed(), m_rider.GetVelocity().x);
    Ride(60);
    EXPECT_FLOAT_EQ(m_rider.GetVelocity().x, 8.0f) << "never past the rail's speed";
    EXPECT_GT(m_rider.GetRailValue(), 0.0f);
    EXPECT_TRUE(m_rider.TouchesAnyRail());
}

TEST_F(RailListenerTest, APieceBuiltInCodeIsRiddenAlongItsPath) {
    // A rising piece from (-6, 0) to (-2.8, 1.6): no spline of the level's, only its path.
    m_rails.push_back(std::make_unique<GrindRail>(&m_screen.Env(), tbVector3(-6.0f, 0.0f, 0.0f), 2));
    GrindRail* piece = m_rails.back().get();
    ASSERT_EQ(piece->GetSpline(), nullptr);
    m_body->SetPosition(tbVector3(-5.0f, 3.0f, 0.0f));
    Ride(5);
    ASSERT_TRUE(FallOnto());
    EXPECT_EQ(m_rider.GetRail(), piece);
    const tbVector3 from = m_body->GetPosition();
    Ride(10);
    const tbVector3 to = m_body->GetPosition();
    // It moves up the slope with its feet on the path instead of falling through it.
    EXPECT_GT(to.x, from.x);
    EXPECT_GT(to.y, from.y);
    const f32 feet = to.y - 1.0f;
    const f32 pathY = (to.x + 6.0f) * 0.5f;
    // (on a slope the feet sit a little into the rail, as on a spline)
    EXPECT_NEAR(feet, pathY, 0.5f);
}

TEST_F(RailListenerTest, PiecesBuiltEndToEndAreRiddenAsOneRailUntilTheLaneEnds) {
    // A flat piece, a rising one and a flat one, each laid where the last ends, as a lane lays
    // them; beyond the third only a piece of another lane starts.
    std::vector<GrindRail*> lane;
    tbVector3 at(-6.0f, 0.0f, 0.0f);
    for (int32 kind : {0, 2, 0}) {
        m_rails.push_back(std::make_unique<GrindRail>(&m_screen.Env(), at, kind));
        lane.push_back(m_rails.back().get());
        at = lane.back()->GetEndPoint();
    }
    m_rails.push_back(std::make_unique<GrindRail>(&m_screen.Env(), at, 0));
    m_rails.back()->SetLaneId(1);
    m_body->SetPosition(tbVector3(-5.0f, 3.0f, 0.0f));
    Ride(5);
    ASSERT_TRUE(FallOnto());
    ASSERT_EQ(m_rider.GetRail(), lane[0]);
    std::vector<const GrindRail*> ridden{lane[0]};
    for (int32 i = 0; i < 240 && m_rider.GetRail(); ++i) {
        Ride();
        if (m_rider.GetRail() && m_rider.GetRail() != ridden.back()) ridden.push_back(m_rider.GetRail());
        if (m_rider.GetRail() && m_rider.GetRail() != lane[2]) {
            EXPECT_FALSE(m_rider.IsAtRailEnd()) << "no joint is the end of the ride, frame " << i;
        }
    }
    EXPECT_EQ(ridden, std::vector<const GrindRail*>(lane.begin(), lane.end())) << "each piece in turn, and no other";
    EXPECT_EQ(m_rider.GetRail(), nullptr) << "the lane's last piece lets go";
    EXPECT_GT(m_body->GetPosition().x, lane[2]->GetEndPoint().x);
    EXPECT_NEAR(m_body->GetPosition().y, 1.6f + 1.0f, 0.1f) << "it left at the height of the last piece";
}

TEST_F(RailListenerTest, SpeedRules) {
    struct Case {
        const char* what;
        bool reversed, instant, reverse, noMove;
        float scale, bonus;
        float velocity;
    } const cases[] = {
        {"instant", false, true, false, false, 1.0f, 0.0f, 8.0f},
        {"a reversed rail", true, true, false, false, 1.0f, 0.0f, -8.0f},
        {"a reversing rider", false, true, true, false, 1.0f, 0.0f, -8.0f},
        {"scaled with a bonus", false, true, false, false, 0.5f, 2.0f, 5.0f},
        {"publish only", false, true, false, true, 1.0f, 0.0f, 8.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_rider.Detach();
        m_rails.clear();
        Rail(-10.0f, 0.0f, 10.0f, 0.0f, 8.0f, 0.5f, c.reversed);
        m_rider.m_instantSpeed = c.instant;
        m_rider.m_reverse = c.reverse;
        m_rider.m_noMove = c.noMove;
        m_rider.m_speedScale = c.scale;
        m_rider.m_speedBonus = c.bonus;
        m_body->SetPosition(tbVector3(0.0f, 2.0f, 0.0f));
        ASSERT_TRUE(FallOnto());
        m_rider.Update(kFrame);
        EXPECT_FLOAT_EQ(m_rider.GetVelocity().x, c.velocity);
        EXPECT_FLOAT_EQ(m_body->GetMovement().x, c.noMove ? 0.0f : c.velocity);
        EXPECT_FLOAT_EQ(m_rider.GetPublishedSpeed(), c.velocity);
        EXPECT_FLOAT_EQ(m_rider.IsRailReversed(), c.reversed);
        m_body->ClearMovement();
    }
}

TEST_F(RailListenerTest, LeavingTheEndKeepsTheSpeedForAStepAndWaitsBeforeTheNextRail) {
    Rail(-10.0f, 0.0f, 0.0f, 0.0f, 8.0f, 0.0f);
    m_rider.m_instantSpeed = 1;
    m_body->SetPosition(tbVector3(-4.0f, 2.0f, 0.0f));
    ASSERT_TRUE(FallOnto());
    bool atEnd = false;
    for (int32 i = 0; i < 120 && m_rider.GetRail(); ++i) {
        m_rider.Update(kFrame);
        atEnd = atEnd || m_rider.IsAtRailEnd();
        if (!m_rider.GetRail()) break;
        const tbVector3 move = m_body->GetMovement();
        m_body->ClearMovement();
        m_body->SetPosition(m_body->GetPosition() + move * kFrame);
    }
    ASSERT_EQ(m_rider.GetRail(), nullptr);
    EXPECT_TRUE(atEnd);
    EXPECT_FLOAT_EQ(m_body->GetMovement().x, 8.0f) << "one step of the ride's speed";
    EXPECT_FLOAT_EQ(m_rider.GetPublishedSpeed(), 8.0f);
    EXPECT_FLOAT_EQ(m_rider.GetRailValue(), -1.0f);
    EXPECT_NEAR(m_rider.GetReattachDelay(), 1.0f / 15.0f, 1e-6f);
    // Straight onto another rail below: caught only once the delay has run out.
    Rail(0.0f, -2.0f, 20.0f, -2.0f, 8.0f, 0.0f);
    m_body->ClearMovement();
    m_body->SetPosition(tbVector3(3.0f, -0.9f, 0.0f));
    m_body->SetVelocity(tbVector3(0.0f, -6.0f, 0.0f));
    m_rider.Update(kFrame);
    EXPECT_EQ(m_rider.GetRail(), nullptr) << "still waiting";
    int32 frames = 1;
    while (!m_rider.GetRail() && frames < 30) {
        m_body->SetPosition(tbVector3(3.0f, -0.9f, 0.0f));
        m_rider.Update(kFrame);
        ++frames;
    }
    EXPECT_NE(m_rider.GetRail(), nullptr);
    EXPECT_GE(frames * kFrame, 1.0f / 15.0f);
}

// A rider pushed back against the ride (a fighter holding the other way, say) keeps its box on
// the rail's end and would never leave by the touch test: the end lets it go all the same, and
// that rail does not catch it again as it falls back, or it would ride off the end for ever.
TEST_F(RailListenerTest, TheFarEndLetsGoOfARiderHeldAgainstItAndDoesNotCatchItAgainAtOnce) {
    GrindRail* rail = Rail(-10.0f, 0.0f, 0.0f, 0.0f, 8.0f, 0.0f);
    m_rider.m_instantSpeed = 1;
    m_body->SetPosition(tbVector3(-1.0f, 2.0f, 0.0f));
    ASSERT_TRUE(FallOnto());
    int32 frames = 0;
    for (; frames < 60 && m_rider.GetRail(); ++frames) {
        m_rider.Update(kFrame);
        m_body->ClearMovement();
        // Held just short of the end, as a body pushing the other way stays.
        m_body->SetPosition(tbVector3(std::fmin(m_body->GetPosition().x, -0.05f), m_body->GetPosition().y, 0.0f));
    }
    EXPECT_EQ(m_rider.GetRail(), nullptr) << "still riding after a second at the end";
    EXPECT_LE(frames * kFrame, RailListener::kEndRelease + 0.1f);
    EXPECT_NEAR(m_rider.GetLeftRailDelay(), RailListener::kEndReattachDelay, 1e-6f);
    // Falling straight back onto it at once, it falls through; once the delay is over, the
    // rail catches it again.
    m_body->SetPosition(tbVector3(-1.0f, 2.0f, 0.0f));
    for (int32 i = 0; i < 20 && !m_rider.GetRail(); ++i) {
        m_body->SetVelocity(tbVector3(0.0f, -6.0f, 0.0f));
        Ride();
    }
    EXPECT_EQ(m_rider.GetRail(), nullptr) << "caught again as it fell back";
    EXPECT_LT(m_body->GetPosition().y, 0.0f) << "it fell past the rail";
    m_body->SetPosition(tbVector3(-1.0f, 6.0f, 0.0f));
    for (int32 i = 0; i < 30; ++i) m_rider.Update(kFrame);
    EXPECT_LE(m_rider.GetLeftRailDelay(), 0.0f);
    m_body->SetPosition(tbVector3(-1.0f, 2.0f, 0.0f));
    EXPECT_TRUE(FallOnto());
    EXPECT_EQ(m_rider.GetRail(), rail);
}

TEST_F(RailListenerTest, DirectionAheadOnASlopeAndARailThatGoes) {
    Rail(-10.0f, 0.0f, 10.0f, 5.0f, 8.0f, 0.0f);
    m_body->SetPosition(tbVector3(-5.0f, 4.0f, 0.0f));
    ASSERT_TRUE(FallOnto());
    Ride();
    const tbVector3 ahead = m_rider.GetDirectionAhead(4.0f);
    EXPECT_GT(ahead.x, 0.0f);
    EXPECT_GT(ahead.y, 0.0f) << "uphill";
    EXPECT_NEAR(ahead.y / ahead.x, 0.25f, 1e-3f);
    // On a slope the rider sits lower: the slope drop and the uphill drop.
    const float railY = 1.25f + 0.25f * (m_body->GetPosition().x + 5.0f);
    EXPECT_LT(m_body->GetPosition().y, railY + 1.0f);

    m_rails.clear();
    EXPECT_EQ(m_rider.GetRail(), nullptr) << "the rail took its rider off";
    Ride();
    EXPECT_EQ(m_rider.GetRail(), nullptr);
    EXPECT_FALSE(m_rider.TouchesAnyRail());
    EXPECT_EQ(m_rider.GetDirectionAhead(4.0f), tbVector3());
}

}  // namespace

}  // namespace RailListenerTests
