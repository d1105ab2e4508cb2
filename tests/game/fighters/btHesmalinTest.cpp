// The floating sorceress on a plain floor: the aim and flight directions from held buttons,
// the shot's ball by aim, the chained second shot and no third, the hover bob, the hovering
// fall, two dashes and two flights per airtime, the dash's rebound, and the flight's end.
#include <gtest/gtest.h>

#include <cstring>

#include "effects/AnimTrailComponent.h"
#include "FighterTestKit.h"
#include "anim/tbAnimComponent.h"
#include "fighters/BattleAIAttackParameters.h"
#include "fighters/btHesmalin.h"
#include "fighters/btHesmalinProj.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "tbSampleHesmalinFighter.h"

namespace btHesmalinTests {

namespace {

using Sorceress = btHesmalin;

TEST(btHesmalinTable, HeldButtonsGiveTheAimAndTheFlightWay) {
    const tbVector3 right(1, 0, 0);
    const struct {
        bool up, down, left, right, flight;
        f32 x, y;
        const char* shot;
    } cases[] = {
        {false, false, false, false, false, 1, 0, "energyShotForward"},
        {true, false, false, false, false, 1, 1, "energyShotUpAngle"},
        {false, true, false, false, false, 1, -1, "energyShotDownAngle"},
        {false, false, true, false, false, -1, 0, "energyShotForward"},
        {true, false, true, false, false, -1, 1, "energyShotUpAngle"},
        // A flight straight up or down leaves the horizontal out.
        {true, false, false, false, true, 0, 1, nullptr},
        {false, true, false, true, true, 1, -1, nullptr},
        {false, false, true, false, true, -1, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.up << c.down << c.left << c.right << c.flight);
        const tbVector3 d = Sorceress::HeldDirection(right, c.up, c.down, c.left, c.right, c.flight);
        EXPECT_FLOAT_EQ(d.x, c.x);
        EXPECT_FLOAT_EQ(d.y, c.y);
        if (c.shot) {
            EXPECT_STREQ(Sorceress::ShotSequence(d, false), c.shot);
            EXPECT_EQ(std::string(Sorceress::ShotSequence(d, true)), std::string(c.shot) + "Air");
        }
    }
    const struct {
        int32 index, first, second;
    } buttons[] = {{0, 3, -1}, {2, 0, -1}, {5, 2, 0}, {7, 3, 1}, {8, -1, -1}};
    for (const auto& b : buttons) {
        int32 out[2];
        Sorceress::FlightButtons(b.index, out);
        EXPECT_EQ(out[0], b.first) << b.index;
        EXPECT_EQ(out[1], b.second) << b.index;
    }
}

TEST(btHesmalinTable, AFlightThatMeetsASurfaceSlidesAlongIt) {
    const f32 k = 0.7071068f;
    const struct {
        f32 dx, dy, nx, ny, fraction, x, y;
    } cases[] = {// Up and right into a wall on the right: it slides on up the wall, for the rest of the reach.
                 {k, k, -1.0f, 0.0f, 0.5f, 0.0f, k * 0.5f * Sorceress::kAIFlightReach},
                 // Straight down onto a floor: nothing to slide along.
                 {0.0f, -1.0f, 0.0f, 1.0f, 0.25f, 0.0f, 0.0f},
                 // Down and left onto a floor: on to the left.
                 {-k, -k, 0.0f, 1.0f, 0.0f, -k * Sorceress::kAIFlightReach, 0.0f}};
    for (const auto& c : cases) {
        const tbVector3 at =
            Sorceress::SlidePoint(tbVector3(), tbVector3(c.nx, c.ny, 0), tbVector3(c.dx, c.dy, 0), c.fraction);
        EXPECT_NEAR(at.x, c.x, 1e-4f) << c.dx << c.dy;
        EXPECT_NEAR(at.y, c.y, 1e-4f) << c.dx << c.dy;
    }
    EXPECT_FLOAT_EQ(Sorceress::FlightDirection(6).x, -k);
    EXPECT_FLOAT_EQ(Sorceress::FlightDirection(6).y, -k);
}

class btHesmalinTest : public FighterTestKit<btHesmalin> {
protected:
    btHesmalinTest() : FighterTestKit(&tbSampleHesmalinFighter::Write, tbSampleHesmalinFighter::kBundle) {}

    void Frame() { m_screen.Frame(); }
    Sorceress* Floating(const tbVector3& at = tbVector3(0, 12, 0)) {
        Sorceress* s = AddFighter(at);
        Frame();
        Enter(s, btPlayer::kStateAir);
        return s;
    }
    static void Hold(Sorceress* s, int32 button, bool on) { s->SetScriptedInput(button, on); }
    static tbVector3 BallVelocity(btHesmalinProj* ball) {
        tbVector3 v;
        ball->GetVelocity(&v);
        return v;
    }
};

TEST_F(btHesmalinTest, TheAimHeldThroughTheIntroPicksTheShotAndTheBallsWay) {
    const struct {
        int32 held;
        const char* shot;
        f32 vx, vy;
    } cases[] = {{-1, "energyShotForward", 20.0f, 0.0f},
                 {Player::kScripted_UpHeld, "energyShotUpAngle", 14.142136f, 14.142136f},
                 {Player::kScripted_DownHeld, "energyShotDownAngle", 14.142136f, -14.142136f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shot);
        Sorceress* s = StandingFighter();
        if (c.held >= 0) Hold(s, c.held, true);
        Enter(s, Sorceress::kStateShot);
        ASSERT_LT(FramesUntil(60, [&] { return s->CountBalls() > 0; }), 60);
        EXPECT_TRUE(s->GetAnim()->IsPlaying(c.shot));
        btHesmalinProj* ball = s->GetBall(0);
        ASSERT_NE(ball, nullptr);
        const tbVector3 v = BallVelocity(ball);
        EXPECT_NEAR(v.x, c.vx, 1e-3f);
        EXPECT_NEAR(v.y, c.vy, 1e-3f);
        EXPECT_NEAR(s->GetRecoilDirection().x, -1.0f * (c.held < 0 ? 1.0f : 0.7071068f), 1e-4f);
        if (c.held == Player::kScripted_DownHeld) {
            Frame();
            EXPECT_GT(s->GetBodyVelocity().y, 5.0f) << "a downward shot lifts her";
        }
        ASSERT_LT(FramesUntil(60, [&] { return State(s) < Sorceress::kStateFirstOwn; }), 60);
        EXPECT_EQ(s->CountBalls(), 1) << "one ball a shot";
        if (c.held >= 0) Hold(s, c.held, false);
        s->SetFlag(tbActor::kFlag_DestroyPending);
        Frame();
    }
}

// The computer reckons each shot row by the record she gives for where she is: the ball must
// start where that record says, from her hand in the air and from her middle where the hand
// lies in the floor.
TEST_F(btHesmalinTest, EachShotRowsRecordStartsWhereItsBallDoes) {
    const struct {
        int32 row, held;
        bool air;
    } cases[] = {{0, -1, false}, {2, Player::kScripted_DownHeld, false}, {1, Player::kScripted_UpHeld, false},
                 {0, -1, true},  {1, Player::kScripted_UpHeld, true},    {2, Player::kScripted_DownHeld, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << (c.air ? " in the air" : " on the ground"));
        Sorceress* s = c.air ? Floating() : StandingFighter();
        if (c.held >= 0) Hold(s, c.held, true);
        Enter(s, c.air ? Sorceress::kStateShotAir : Sorceress::kStateShot);
        tbVector3 at = s->GetPosition();
        BattleAIAttackParameters record;
        bool given = false;
        ASSERT_LT(FramesUntil(60,
                              [&] {
                                  if (s->CountBalls() > 0) return true;
                                  at = s->GetPosition();
                                  given = s->GetAIShotRecord(c.row, 1, &record);
                                  return false;
                              }),
                  60);
        ASSERT_TRUE(given);
        // Read after the frame it was shot in, the ball has flown on that frame's way across.
        tbVector3 ball = s->GetBall(0)->GetPosition() - at;
        ball.x -= BallVelocity(s->GetBall(0)).x / 60.0f;
        EXPECT_NEAR(s->IsFacingLeft() ? -ball.x : ball.x, record.m_offsetX, 0.2f);
        EXPECT_NEAR(ball.y, record.m_offsetY, 0.2f);
        if (c.held >= 0) Hold(s, c.held, false);
        s->SetFlag(tbActor::kFlag_DestroyPending);
        Frame();
    }
}

TEST_F(btHesmalinTest, AShotChainsOnceAndNoMore) {
    Sorceress* s = StandingFighter();
    EXPECT_TRUE(s->RequestAction(btPlayer::kAction_Attack));
    EXPECT_EQ(s->GetState().GetPendingState(), Sorceress::kStateShot);
    Frame();
    ASSERT_EQ(State(s), Sorceress::kStateShot);
    EXPECT_FALSE(s->IsCooldownOver()) << "no parry during a shot";
    // The cancel frames open the attack once, for the first shot only.
    ASSERT_LT(FramesUntil(60, [&] { return s->GetFlags().HasAnyFlag(btPlayer::kAllow_Attack); }), 60);
    s->RequestAction(btPlayer::kAction_Attack);
    Frame();
    EXPECT_EQ(State(s), Sorceress::kStateShot);
    EXPECT_EQ(s->GetShotCount(), 1);
    EXPECT_TRUE(s->GetAnim()->IsPlaying("energyChargeShotLoop") || s->GetAnim()->IsPlaying("energyChargeShotLoopAir"))
        << "the chain starts from the charge loop";
    bool opened = false;
    FramesUntil(60, [&] {
        if (State(s) != Sorceress::kStateShot) return true;
        opened = opened || s->GetFlags().HasAnyFlag(btPlayer::kAllow_Attack);
        return false;
    });
    EXPECT_FALSE(opened) << "no third shot";
    EXPECT_EQ(s->CountBalls(), 2);
}

TEST_F(btHesmalinTest, SheBobsStandingAndHoversDownWithJumpHeld) {
    Sorceress* s = StandingFighter();
    f32 low = 1.0f, high = -1.0f;
    for (int32 i = 0; i < 100; ++i) {
        Frame();
        low = std::min(low, s->GetBobOffset());
        high = std::max(high, s->GetBobOffset());
    }
    EXPECT_NEAR(low, -Sorceress::kBobHeight, 0.01f);
    EXPECT_NEAR(high, Sorceress::kBobHeight, 0.01f);
    Sorceress* flier = Floating(tbVector3(8, 14, 0));
    Hold(flier, Player::kScripted_JumpPressed, true);
    for (int32 i = 0; i < 40; ++i) Frame();
    ASSERT_EQ(State(flier), btPlayer::kStateAir);
    EXPECT_GE(flier->GetBodyVelocity().y, Sorceress::kHoverFall - 1e-3f);
    EXPECT_TRUE(flier->GetAnim()->IsPlaying("hover"));
    EXPECT_FLOAT_EQ(flier->GetBobOffset(), -Sorceress::kBobHeight) << "the bob rests off the ground states";
    Hold(flier, Player::kScripted_JumpPressed, false);
    for (int32 i = 0; i < 10; ++i) Frame();
    EXPECT_TRUE(flier->GetAnim()->IsPlaying("fall"));
    EXPECT_LT(flier->GetBodyVelocity().y, Sorceress::kHoverFall);
}

TEST_F(btHesmalinTest, TwoDashesAndTwoFlightsAnAirtime) {
    Sorceress* s = Floating(tbVector3(0, 30, 0));
    for (int32 dash = 0; dash < 2; ++dash) {
        SCOPED_TRACE(dash);
        EXPECT_TRUE(s->RequestAction(btPlayer::kAction_Special));
        Frame();
        EXPECT_EQ(State(s), Sorceress::kStateDash);
        EXPECT_TRUE(s->IsDashUp());
        ASSERT_LT(FramesUntil(60, [&] { return State(s) == Sorceress::kStateDashEnd; }), 60);
        ASSERT_LT(FramesUntil(60, [&] { return s->GetFlags().HasAnyFlag(btPlayer::kAllow_Special); }), 60);
    }
    EXPECT_FALSE(s->RequestAction(btPlayer::kAction_Special)) << "a third dash";
    EXPECT_EQ(s->GetMoveBlockReason(3), 5);
    EXPECT_EQ(s->GetMoveBlockReason(4), 5);
    EXPECT_EQ(s->GetAIGroundKind() & 0x60, 0x60);
    for (int32 flight = 0; flight < 2; ++flight) {
        SCOPED_TRACE(flight);
        EXPECT_TRUE(s->RequestAction(btPlayer::kAction_FullChargeRelease));
        Frame();
        ASSERT_EQ(State(s), Sorceress::kStateFlightStart);
        ASSERT_LT(FramesUntil(20, [&] { return State(s) == Sorceress::kStateFlight; }), 20);
        EXPECT_TRUE(s->IsFlying());
        ASSERT_LT(FramesUntil(120, [&] { return State(s) != Sorceress::kStateFlight; }), 120);
    }
    EXPECT_FALSE(s->RequestAction(btPlayer::kAction_FullChargeRelease)) << "a third flight";
    EXPECT_EQ(s->GetMoveBlockReason(Sorceress::kFlightRow), 5);
    ASSERT_LT(FramesUntil(400, [&] { return s->IsOnGround(); }), 400);
    Frame();
    EXPECT_EQ(s->GetDashesUsed(), 0u) << "landing gives both back";
    EXPECT_EQ(s->GetFlightsUsed(), 0u);
}

TEST_F(btHesmalinTest, AFlightGoesForwardWithNothingHeldThenSheFalls) {
    Sorceress* s = Floating(tbVector3(-10, 10, 0));
    const f32 x = s->GetPosition().x;
    s->RequestAction(btPlayer::kAction_FullChargeRelease);
    ASSERT_LT(FramesUntil(20, [&] { return State(s) == Sorceress::kStateFlight; }), 20);
    EXPECT_FLOAT_EQ(s->GetFlightDirection().x, 1.0f);
    EXPECT_FLOAT_EQ(s->GetFlightDirection().y, 0.0f);
    ASSERT_NE(s->GetFlightTrail(), nullptr);
    EXPECT_TRUE(s->GetFlightTrail()->IsEnabled());
    const f32 y = s->GetPosition().y;
    ASSERT_LT(FramesUntil(120, [&] { return !s->IsFlying(); }), 120);
    EXPECT_GT(s->GetPosition().x - x, 8.0f);
    EXPECT_NEAR(s->GetPosition().y, y, 0.3f) << "level, with no gravity while flying";
    Frame();
    EXPECT_EQ(State(s), btPlayer::kStateAir);
    EXPECT_LT(s->GetBodyVelocity().y, 0.0f) << "and falls again";
    EXPECT_FALSE(s->GetFlightTrail()->IsEnabled());
}

TEST_F(btHesmalinTest, AFlightStraightUpStopsAboveTheView) {
    Sorceress* s = Floating(tbVector3(0, 4, 0));
    Hold(s, Player::kScripted_UpHeld, true);
    s->RequestAction(btPlayer::kAction_FullChargeRelease);
    ASSERT_LT(FramesUntil(20, [&] { return State(s) == Sorceress::kStateFlight; }), 20);
    EXPECT_FLOAT_EQ(s->GetFlightDirection().x, 0.0f);
    EXPECT_FLOAT_EQ(s->GetFlightDirection().y, 1.0f);
    ASSERT_LT(FramesUntil(120, [&] { return !s->IsFlying(); }), 120);
    EXPECT_TRUE(s->IsAboveView()) << "it ended above the view, not by running out";
}

TEST_F(btHesmalinTest, TheComputersFlightNeedsRoomAndATargetInReach) {
    Sorceress* s = StandingFighter();
    const tbVector3 at = s->GetPosition();
    const tbShape near(at + tbVector3(6, 0, 0), 0.5f, 1.0f, 0.5f), far(at + tbVector3(30, 0, 0), 0.5f, 1.0f, 0.5f);
    int32 way = -1;
    EXPECT_FALSE(s->FindFlightDirection(far, &way)) << "out of reach";
    int32 found = 0;
    for (int32 i = 0; i < 20; ++i) {
        if (!s->FindFlightDirection(near, &way)) continue;
        ++found;
        EXPECT_NE(way, 3) << "never down from the ground";
        EXPECT_TRUE(way == 0 || way == 1 || way == 2 || way == 4 || way == 5) << way << ": not into the floor";
    }
    EXPECT_GT(found, 10) << "open room above and to the sides";
    // Walled in close on every side, no flight ends where she fits.
    m_screen.AddBlock(at + tbVector3(0, 2.5f, 0), tbVector3(20.0f, 12.0f, 1.0f));
    for (f32 side : {-1.0f, 1.0f})
        m_screen.AddBlock(at + tbVector3(side * 3.0f, -1.0f, 0), tbVector3(1.0f, 4.0f, 1.0f));
    Frame();
    for (int32 i = 0; i < 20; ++i) EXPECT_FALSE(s->FindFlightDirection(near, &way));
}

TEST_F(btHesmalinTest, ADashAnsweredWithAReboundTurnsOncePerDash) {
    Sorceress* s = Floating(tbVector3(0, 20, 0));
    s->RequestAction(btPlayer::kAction_Special);
    ASSERT_LT(FramesUntil(30, [&] { return State(s) == Sorceress::kStateDash && s->GetHorizontalSpeed() != 0.0f; }),
              30);
    const f32 speed = s->GetHorizontalSpeed();
    const bool left = s->IsFacingLeft();
    s->OnAttackLanded(nullptr, 0x80000);
    EXPECT_NE(s->IsFacingLeft(), left);
    EXPECT_FLOAT_EQ(s->GetHorizontalSpeed(), -speed);
    s->OnAttackLanded(nullptr, 0x80000);
    EXPECT_NE(s->IsFacingLeft(), left) << "once a dash";
    EXPECT_FLOAT_EQ(s->GetHorizontalSpeed(), -speed);
}

}  // namespace

}  // namespace btHesmalinTests
