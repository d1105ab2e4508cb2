// The giant king's attacks: the hand step order, where the maces and the fish fall, the flight
// targets and the light of the flights, a traced phase 1 cycle through hand steps and
// specials, the eye beams, and the desperation attack that a last recoil starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "framework/gkEnv.h"
#include "TestHero.h"
#include "bosses/GigaZovaBoss.h"
#include "bosses/GigaZovaFloorFireProj.h"
#include "bosses/GigaZovaHand.h"
#include "bosses/ZovaHawfelLaser.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "enemies/Projectile.h"
#include "math/tbRandom.h"
#include "tbGLTestContext.h"
#include "tbRootChildren.h"
#include "tbSampleGigaZova.h"

namespace GigaZovaBossAttacksTests {

namespace {

using GZ = GigaZovaBoss;
using GZH = GigaZovaHand;

TEST(GigaZovaBossAttackRules, HandStepOrderMaceRainFishAndFlightTargets) {
    const struct {
        int32 state, current, next;
    } steps[] = {{45, 45, 46}, {46, 48, 48}, {48, 44, 44}, {44, 45, 45}, {52, 44, 46}, {53, 44, 44}, {1, 48, 48}};
    for (const auto& c : steps) EXPECT_EQ(GZ::NextHandStepAfter(c.state, c.current), c.next) << c.state;

    const struct {
        int32 count;
        f32 side, x;
        bool second;
    } maces[] = {{0, 1.0f, -2.4f, true}, {1, 1.0f, -0.8f, false}, {2, 1.0f, 0.8f, false},
                 {3, 1.0f, 2.4f, false}, {4, 1.0f, -2.4f, true},  {1, -1.0f, 0.8f, false}};
    for (const auto& c : maces) {
        f32 secondX = 0.0f;
        bool second = false;
        EXPECT_NEAR(GZ::MaceX(c.count, 10.0f, c.side, &secondX, &second), 10.0f + c.x, 1e-4f) << c.count;
        EXPECT_EQ(second, c.second) << c.count;
        EXPECT_NEAR(secondX, 10.0f + 1.6f * c.side, 1e-4f);
    }

    // The third fish: beyond the target away from the middle, back a step near another fish,
    // the middle +-3.2 at the room's edge.
    const struct {
        f32 target, fish, x;
    } fish[] = {
        {5.0f, -12.0f, 8.2f}, {-5.0f, 12.0f, -8.2f}, {5.0f, 9.0f, 4.2f}, {18.0f, 0.0f, 3.2f}, {-18.0f, 0.0f, -3.2f}};
    for (const auto& c : fish)
        EXPECT_NEAR(GZ::ThirdFishX(c.target, 0.0f, c.fish, -20.0f, 20.0f), c.x, 1e-4f) << c.target;

    const struct {
        int32 step;
        f32 dir;
        tbVector3 boss, lead, other;
    } flights[] = {
        {0, 1.0f, {-12.8f, -1.6f, 0.0f}, {14.4f, -7.2f, 0.0f}, {1.6f, -1.6f, 0.0f}},
        {1, -1.0f, {12.8f, -3.2f, 0.0f}, {-14.4f, -5.6f, 0.0f}, {-1.6f, -1.6f, 0.0f}},
        {2, 1.0f, {-12.8f, -3.2f, 0.0f}, {12.8f, -7.2f, 0.0f}, {1.6f, -1.6f, 0.0f}},
        {3, -1.0f, {0.0f, -4.8f, 0.0f}, {-10.24f, -1.6f, 0.0f}, {10.24f, -1.6f, 0.0f}},
        {7, 1.0f, {-12.8f, -1.6f, 0.0f}, {14.4f, -7.2f, 0.0f}, {1.6f, -1.6f, 0.0f}},  // travels as step 0
    };
    for (const auto& c : flights) {
        const GZ::FlightTargets t = GZ::FlightTargetsFor(c.step, c.dir);
        for (const auto& pair :
             {std::make_pair(t.boss, c.boss), std::make_pair(t.lead, c.lead), std::make_pair(t.other, c.other)}) {
            EXPECT_NEAR(pair.first.x, pair.second.x, 1e-4f) << c.step;
            EXPECT_NEAR(pair.first.y, pair.second.y, 1e-4f) << c.step;
        }
    }

    const struct {
        f32 clock;
        uint32 colour;
    } lights[] = {
        {0.0f, 0xFF007800u}, {0.66f, 0xFF007800u}, {0.67f, 0xFFFFC432u}, {1.34f, 0xFF00B8FCu}, {2.0f, 0xFF007800u}};
    for (const auto& c : lights) EXPECT_EQ(GZ::FlightLightColour(c.clock), c.colour) << c.clock;
}

/// The king in the kit's room with the floor a tile above its bottom edge and a hero on it.
class GigaZovaBossAttacksTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleGigaZova::Write(".", &error)) << error;
        tbRandom::Seed(189);
        m_kit.AddSolid(-30.0f, 30.0f, -12.4f, -10.4f);
        m_boss = new GZ(m_kit.ScreenEnv(), nullptr, tbVector3());
        m_kit.AddToScreen(m_boss);
        m_hero = m_kit.AddHero(tbVector3(8.0f, -10.4f, 0.0f));
        m_kit.Frames(1);
    }
    void Enter(int32 state) {
        m_boss->GetStateComponent().SetState(state, true);
        m_kit.Frames(1);
        ASSERT_EQ(m_boss->GetState(), state);
    }
    tbGLTestContext m_gl{400, 240};
    EnemyTestKit m_kit{false};
    GZ* m_boss = nullptr;
    TestHero* m_hero = nullptr;
};

TEST_F(GigaZovaBossAttacksTest, PhaseOneRunsTheHandStepsAndTheSpecialsInTurn) {
    Enter(GZ::kState_Recoil);
    Enter(GZ::kState_Idle);
    std::vector<int32> trace;
    for (int32 f = 0; f < 60 * 75; ++f) {
        // The hero is never struck down: he stays to be fought.
        m_hero->GetCombat().SetHealth(m_hero->GetCombat().GetMaxHealth());
        m_kit.Frames(1);
        const int32 state = m_boss->GetState();
        if (trace.empty() || trace.back() != state) trace.push_back(state);
    }
    std::vector<int32> attacks;
    for (int32 s : trace) {
        if (s >= GZ::kState_HandStepFists && s != GZ::kState_Recoil) attacks.push_back(s);
    }
    // The hand steps come in their order, 46 runs on into 48, and a special between each: with
    // no breakable blocks left every special is the bubbles and fish (55 twice).
    const std::vector<int32> expected = {45, 54, 55, 46, 48, 54, 55, 44, 54, 55, 45};
    ASSERT_GE(attacks.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(attacks[i], expected[i]) << i;
    EXPECT_EQ(std::count(trace.begin(), trace.end(), GZ::kState_Laugh), 0);
}

TEST_F(GigaZovaBossAttacksTest, TheSpitLeavesFloorFireAndTheSinkRainsMacesFromAboveTheRoom) {
    Enter(GZ::kState_SpecialSpit);
    EXPECT_EQ(m_boss->GetNextHandStep(), GZ::kState_HandStepHold);
    m_kit.RunFor(77.0f / 60.0f);
    std::vector<GigaZovaFloorFireProj*> balls = tbRootChildren::OfClass<GigaZovaFloorFireProj>(m_kit.Env());
    ASSERT_EQ(balls.size(), 1u);
    for (int32 f = 0; f < 180 && balls[0]->GetState() == GigaZovaFloorFireProj::kState_Falling; ++f) m_kit.Frames(1);
    EXPECT_EQ(balls[0]->GetState(), GigaZovaFloorFireProj::kState_Burning);
    EXPECT_NE(balls[0]->GetFire(0, true), nullptr);
    for (int32 f = 0; f < 60 * 8 && m_boss->GetState() == GZ::kState_SpecialSpit; ++f) m_kit.Frames(1);
    EXPECT_EQ(m_boss->GetState(), GZ::kState_Idle);

    Enter(GZ::kState_SpecialSink);
    const f32 bossX = m_boss->GetPosition().x;
    m_kit.RunFor(88.0f / 60.0f);
    std::vector<Projectile*> maces = tbRootChildren::OfClass<Projectile>(m_kit.Env());
    // The first of the rain comes in a pair: the second higher up.
    ASSERT_EQ(maces.size(), 2u);
    const f32 side = m_boss->GetSideFlag() ? -1.0f : 1.0f;
    EXPECT_NEAR(maces[0]->GetPosition().x, bossX - 1.5f * 1.6f * side, 0.05f);
    EXPECT_GT(maces[0]->GetPosition().y, 12.0f);
    EXPECT_GT(maces[1]->GetPosition().y, maces[0]->GetPosition().y);
    EXPECT_EQ(maces[0]->GetCombat().GetAttackData().GetType(), 2);
    EXPECT_TRUE(maces[0]->GetCombat().GetAttackData().HasFlags(0x1000));
    for (int32 f = 0; f < 60 * 8 && m_boss->GetState() == GZ::kState_SpecialSink; ++f) m_kit.Frames(1);
    EXPECT_EQ(m_boss->GetSpawnCount(), GZ::kMostMaces);
    EXPECT_EQ(m_boss->GetState(), GZ::kState_Idle);
}

TEST_F(GigaZovaBossAttacksTest, TheSidewaysEyeBeamsLeaveBothEyesAndTurnDownAtTheirFirstWall) {
    Enter(GZ::kState_HandStepFists);
    m_boss->SetEyeAttackMode(1);
    m_boss->SetEyeAttackCountdown(0.0f);
    m_kit.Frames(1);
    ASSERT_EQ(m_boss->GetEyeAttackMode(), 2);
    for (int32 f = 0; f < 60 && tbRootChildren::CountOfClass<ZovaHawfelLaser>(m_kit.Env()) == 0; ++f) m_kit.Frames(1);
    std::vector<ZovaHawfelLaser*> beams = tbRootChildren::OfClass<ZovaHawfelLaser>(m_kit.Env());
    ASSERT_EQ(beams.size(), 2u);
    EXPECT_NEAR(m_boss->GetEyeAttackClock(), 0.9f, 1.5f / 60.0f);
    EXPECT_EQ(beams[0]->GetKind(), ZovaHawfelLaser::kKind_GiantKing);
    EXPECT_FLOAT_EQ(beams[0]->GetDirection().x, 1.0f);
    EXPECT_FLOAT_EQ(beams[1]->GetDirection().x, -1.0f);
    for (ZovaHawfelLaser* beam : beams) {
        EXPECT_EQ(beam->m_maxBounces, 2);
        EXPECT_FLOAT_EQ(beam->m_nextDir.y, -1.0f);
    }
}

TEST_F(GigaZovaBossAttacksTest, ALastRecoilLeadsToTheDesperationAttackAndTheBreathingHover) {
    Enter(GZ::kState_Idle);
    m_boss->GetCombat().SetHealth(2.5f);
    AttackData blow = EnemyTestKit::Blow(1, tbVector3(), -1.0f, 1.0f);
    m_boss->OnDamaged(blow);
    std::vector<int32> trace;
    for (int32 f = 0; f < 60 * 8; ++f) {
        m_hero->GetCombat().SetHealth(m_hero->GetCombat().GetMaxHealth());
        m_kit.Frames(1);
        const int32 state = m_boss->GetState();
        if (trace.empty() || trace.back() != state) trace.push_back(state);
        if (state == GZ::kState_Breathe) break;
    }
    const std::vector<int32> expected = {GZ::kState_Recoil, GZ::kState_Desperation, GZ::kState_Breathe};
    EXPECT_EQ(trace, expected);
    EXPECT_TRUE(m_boss->IsEnraged());
    // The hand on the far side swept the floor with fire.
    GZH* sweeper = m_boss->GetHand(!m_boss->GetSideFlag());
    ASSERT_NE(sweeper, nullptr);
    EXPECT_NE(sweeper->GetState(), GZH::kState_Rest);
}

TEST_F(GigaZovaBossAttacksTest, PhaseTwoFliesWhenStruckAndASwoopWaitsForARider) {
    m_boss->SetEyesBroken(true);
    m_boss->SetEnraged(true);
    Enter(GZ::kState_Idle);
    m_boss->OnDamaged(EnemyTestKit::Blow(4, tbVector3(), 1.0f, 1.0f));
    m_boss->GetCombat().SetHealth(m_boss->GetCombat().GetMaxHealth());
    for (int32 f = 0; f < 60 && m_boss->GetState() == GZ::kState_Idle; ++f) m_kit.Frames(1);
    ASSERT_EQ(m_boss->GetState(), GZ::kState_Flight);
    // Unhurt, the first flight is step 0; the hero stands right of the middle, so it sweeps left.
    const tbVector3 c = m_boss->GetArenaCentre();
    EXPECT_EQ(m_boss->GetFlightStep(), 0);
    EXPECT_NEAR(m_boss->GetMoveTo().x, c.x + 12.8f, 1e-4f);
    EXPECT_NEAR(m_boss->GetMoveTo().y, c.y - 1.6f, 1e-4f);
    EXPECT_NEAR(m_boss->GetLeadTarget().x, c.x - 14.4f, 1e-4f);
    EXPECT_NEAR(m_boss->GetOtherTarget().x, c.x - 1.6f, 1e-4f);
    m_kit.RunFor(1.0f);
    // Two blows in flight: once the lead hand is at its post he swoops.
    m_boss->OnDamaged(EnemyTestKit::Blow(4, tbVector3(), 1.0f, 1.0f));
    m_boss->OnDamaged(EnemyTestKit::Blow(4, tbVector3(), 1.0f, 1.0f));
    for (int32 f = 0; f < 120 && m_boss->GetState() == GZ::kState_Flight; ++f) m_kit.Frames(1);
    ASSERT_EQ(m_boss->GetState(), GZ::kState_Swoop);
    EXPECT_EQ(m_boss->GetFlightStep(), 1);
    // Nobody rides a hand: the swoop holds its end.
    m_kit.RunFor(3.0f);
    EXPECT_EQ(m_boss->GetState(), GZ::kState_Swoop);
}

}  // namespace

}  // namespace GigaZovaBossAttacksTests
