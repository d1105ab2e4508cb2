// The spade knight and his snowball on a plain floor: the dig slash's friction, the pogo rule,
// the jump's wind-up, the dash that climbs a step and rebounds off a wall (bursting the snowball
// it carries), the kick's one snowball; the snowball's hit flags, its strike guard, its one wall
// bounce, its side change when struck, and the dig slash that knocks it back.
#include <gtest/gtest.h>

#include "FighterTestKit.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "fighters/btKelbunSnowball.h"
#include "fighters/btVezadIzivav.h"
#include "math/tbVector3.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbActorRef.h"
#include "tbSampleSpadeFighter.h"

namespace btVezadIzivavTests {

namespace {

using Knight = btVezadIzivav;
using Snowball = btKelbunSnowball;

TEST(btVezadIzivavTable, SlashFrictionAndThePogoRule) {
    const struct {
        int32 previous;
        f32 friction;
    } slashes[] = {{btPlayer::kStateIdle, 31.0f},   {Knight::kStateDashCharge, 72.85f}, {Knight::kStateDash, 72.85f},
                   {Knight::kStateWallHit, 72.85f}, {Knight::kStateJumpWindUp, 31.0f},  {Knight::kStateKick, 31.0f}};
    for (const auto& s : slashes) EXPECT_FLOAT_EQ(Knight::SlashFriction(s.previous), s.friction) << s.previous;
    const struct {
        uint32 flags;
        bool special, bounces;
    } pogo[] = {{0x2, false, true}, {0x80, false, true}, {0x82 | 0x4000, false, false}, {0x1, false, false},
                {0x20, true, true}, {0x40, true, true},  {0x20, false, false},          {0x4020, true, true}};
    for (const auto& p : pogo) EXPECT_EQ(Knight::IsPogoHit(p.flags, p.special), p.bounces) << std::hex << p.flags;
}

TEST(btKelbunSnowballTable, HitFlagsAndBlowsThatBurstIt) {
    const struct {
        int32 type;
        bool pass;
        uint32 flags;
    } hits[] = {{36, false, 0}, {57, false, 0}, {4, false, 33}, {11, false, 33},
                {2, false, 6},  {1, false, 1},  {1, true, 0}};
    for (const auto& h : hits) EXPECT_EQ(Snowball::HitFlagsFor(h.type, h.pass), h.flags) << h.type;
    const struct {
        int32 type;
        bool knockOut, bursts;
    } blows[] = {{1, false, true}, {26, false, true}, {59, false, true}, {5, false, false},
                 {5, true, false}, {2, true, true},   {2, false, false}};
    for (const auto& b : blows) EXPECT_EQ(Snowball::BurstsOn(b.type, b.knockOut), b.bursts) << b.type << b.knockOut;
}

class btVezadIzivavTest : public FighterTestKit<btVezadIzivav> {
protected:
    btVezadIzivavTest() : FighterTestKit(&tbSampleSpadeFighter::Write, tbSampleSpadeFighter::kBundle) {}

    void Frame() { m_screen.Frame(); }
    Snowball* Roll(const tbVector3& at, f32 vx) {
        auto* ball = new Snowball(&m_screen.Env(), at, tbVector3(vx, 0, 0), at);
        m_screen.Env().AddActor(ball);
        return ball;
    }
    static AttackData Blow(int32 type, int32 player = -1) {
        AttackData hit;
        hit.SetType(type);
        hit.SetPlayerIndex(player);
        return hit;
    }
};

TEST_F(btVezadIzivavTest, EveryJumpStartsWithTheWindUp) {
    Knight* knight = StandingFighter();
    Enter(knight, btPlayer::kStateJump);
    EXPECT_EQ(State(knight), Knight::kStateJumpWindUp) << "the jump became the wind-up";
    EXPECT_TRUE(knight->GetAnim()->IsPlaying("jumpIntro"));
    const int32 frames = FramesUntil(30, [&] { return State(knight) == btPlayer::kStateJump; });
    EXPECT_NEAR(frames * PlayerTestScreen::kStep, Knight::kWindUpTime, 1.5f * PlayerTestScreen::kStep);
    ASSERT_LT(FramesUntil(200, [&] { return knight->IsOnGround() && State(knight) != btPlayer::kStateJump; }), 200);
    EXPECT_FALSE(knight->IsWindUpDone()) << "the next jump winds up again";
}

TEST_F(btVezadIzivavTest, TheDashClimbsAStepAndReboundsOffAWall) {
    Knight* knight = StandingFighter(tbVector3(-12, 1, 0));
    // A one-step ledge, then a wall (blocks stand on the point given).
    m_screen.AddBlock(tbVector3(-4, -0.5f, 0), tbVector3(2.0f, 0.4f, 1.0f));
    m_screen.AddBlock(tbVector3(6, -0.5f, 0), tbVector3(1.0f, 5.0f, 1.0f));
    Frame();
    ASSERT_TRUE(knight->RequestAction(btPlayer::kAction_FullChargeRelease));
    ASSERT_LT(FramesUntil(30, [&] { return State(knight) == Knight::kStateDash; }), 30);
    f32 highest = knight->GetPosition().y;
    ASSERT_LT(FramesUntil(120,
                          [&] {
                              highest = std::max(highest, knight->GetPosition().y);
                              return State(knight) != Knight::kStateDash;
                          }),
              120);
    EXPECT_GT(highest, 1.5f) << "it climbed the step";
    EXPECT_EQ(State(knight), Knight::kStateWallHit);
    EXPECT_LT(knight->GetPosition().x, 6.0f);
    EXPECT_FLOAT_EQ(knight->GetBodyVelocity().y, Knight::kWallHop);
    ASSERT_LT(FramesUntil(60, [&] { return State(knight) != Knight::kStateWallHit; }), 60);
    EXPECT_EQ(State(knight), btPlayer::kStateIdle);
}

TEST_F(btVezadIzivavTest, TheDashCarriesASnowballThatTheWallHitBursts) {
    Knight* knight = StandingFighter(tbVector3(-12, 1, 0));
    Snowball* ball = Roll(tbVector3(-9, 0, 0), 0.0f);
    const tbActorRef ref(ball);
    for (int32 i = 0; i < 15; ++i) Frame();
    ASSERT_TRUE(knight->RequestAction(btPlayer::kAction_FullChargeRelease));
    ASSERT_LT(FramesUntil(60, [&] { return ball->GetState() == Snowball::kState_Held; }), 60) << "the dash carries it";
    EXPECT_EQ(ball->GetHolder(), knight);
    for (int32 i = 0; i < 3; ++i) Frame();
    EXPECT_NEAR(ball->GetPosition().x - knight->GetPosition().x, Snowball::kCarryAhead, 0.5f);
    Enter(knight, Knight::kStateWallHit);
    ASSERT_NE(ref.Get(), nullptr);
    EXPECT_EQ(ball->GetState(), Snowball::kState_Burst) << "the wall hit bursts the snowball he carries";
}

TEST_F(btVezadIzivavTest, AKickMakesOneSnowballThatRollsAndBouncesOnceOffAWall) {
    Knight* knight = StandingFighter();
    m_screen.AddBlock(tbVector3(8, -0.5f, 0), tbVector3(1.0f, 5.0f, 1.0f));
    Frame();
    ASSERT_TRUE(knight->RequestAction(btPlayer::kAction_Special));
    ASSERT_LT(FramesUntil(30, [&] { return knight->CountSnowballs() > 0; }), 30);
    auto* ball = dynamic_cast<Snowball*>(knight->GetSnowball(0));
    ASSERT_NE(ball, nullptr);
    const tbActorRef ref(ball);
    EXPECT_EQ(ball->GetState(), Snowball::kState_Rolling);
    EXPECT_FLOAT_EQ(ball->GetVelocity().x, 16.0f);
    EXPECT_GT(ball->GetStrikeGuard(), 0.0f);
    ASSERT_LT(FramesUntil(30, [&] { return State(knight) != Knight::kStateKick; }), 30);
    EXPECT_EQ(knight->CountSnowballs(), 1) << "one snowball a kick";
    ASSERT_LT(FramesUntil(120, [&] { return ball->GetWallBounces() == 1; }), 120);
    Frame();
    EXPECT_LT(ball->GetVelocity().x, 0.0f) << "it bounced back";
    EXPECT_NE(ball->GetState(), Snowball::kState_Burst);
}

TEST_F(btVezadIzivavTest, AStruckSnowballChangesSidesOnceItsGuardRunsOut) {
    Snowball* ball = Roll(tbVector3(0, 0, 0), 6.0f);
    Frame();
    ball->OnKilled(Blow(2, 3));
    EXPECT_GT(ball->GetVelocity().x, 0.0f) << "guarded for its first 0.2 s";
    EXPECT_NE(ball->GetCombat().GetAttackData().GetPlayerIndex(), 3);
    for (int32 i = 0; i < 14; ++i) Frame();
    ASSERT_FLOAT_EQ(ball->GetStrikeGuard(), 0.0f);
    ball->OnKilled(Blow(2, 3));
    EXPECT_LT(ball->GetVelocity().x, 0.0f) << "turned round";
    EXPECT_EQ(ball->GetCombat().GetAttackData().GetPlayerIndex(), 3) << "now the striker's";
    EXPECT_EQ(ball->GetState(), Snowball::kState_Rolling);
    ball->OnKilled(Blow(26, 3));
    Frame();
    EXPECT_EQ(ball->GetState(), Snowball::kState_Burst) << "a blow bursts it";
}

TEST_F(btVezadIzivavTest, HisDigSlashKnocksARollingSnowballBack) {
    Knight* knight = StandingFighter();
    Snowball* ball = Roll(tbVector3(5, 0, 0), -2.0f);
    for (int32 i = 0; i < 15; ++i) Frame();
    Enter(knight, Knight::kStateDigSlash);
    ASSERT_FALSE(knight->IsScoopWindow());
    if (knight->GetAnim()) knight->GetAnim()->SetFrame(4);
    AttackData slash = Blow(5, 0);
    slash.SetAttacker(knight);
    if (!knight->IsFacingActor(*ball)) knight->FlipFacing();
    ball->OnKilled(slash);
    EXPECT_GT(ball->GetVelocity().x, 0.0f) << "knocked back";
    EXPECT_FLOAT_EQ(ball->GetCombat().GetAttackData().GetKnockbackDir().x, 1.0f);
}

TEST_F(btVezadIzivavTest, AHeldSnowballWhoseKnightIsGoneBursts) {
    Knight* knight = StandingFighter(tbVector3(-6, 1, 0));
    Snowball* ball = Roll(tbVector3(-3, 0, 0), 0.0f);
    const tbActorRef ref(ball);
    for (int32 i = 0; i < 15; ++i) Frame();
    ASSERT_TRUE(knight->RequestAction(btPlayer::kAction_FullChargeRelease));
    ASSERT_LT(FramesUntil(60, [&] { return ball->GetState() == Snowball::kState_Held; }), 60);
    knight->SetFlag(tbActor::kFlag_DestroyPending);
    Frame();
    Frame();
    ASSERT_NE(ref.Get(), nullptr);
    EXPECT_EQ(ball->GetState(), Snowball::kState_Burst);
}

}  // namespace

}  // namespace btVezadIzivavTests
