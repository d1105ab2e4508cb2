// The orbiting projectile of every kind: its radius by kind and age, its motion about a moving
// centre before and after a launch, when hats and the lightning ball may strike, the hit
// rules, the reflection of a struck hat, and the fizzle that ends it.
#include <gtest/gtest.h>

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "EnemyTestKit.h"
#include "FrameRun.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "enemies/OrbitProjectile.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "tbActorWatch.h"
#include "tbTestFrame.h"

namespace OrbitProjectileTests {

namespace {

using Orb = OrbitProjectile;

TEST(OrbitProjectileRules, RadiusByKindAndAge) {
    const struct {
        int32 kind;
        f32 age;
        bool released;
        f32 radius;
    } rows[] = {
        {Orb::kKind_FireBall, 0.0f, false, 0.0f},      {Orb::kKind_FireBall, 0.0916665f, false, 1.5f},
        {Orb::kKind_FireBall, 0.183333f, false, 3.0f}, {Orb::kKind_FireBall, 0.05f, true, 1.5f},
        {Orb::kKind_FireBall, 0.5f, true, 3.0f},       {Orb::kKind_LightningBall, 0.4f, false, 0.85f},
        {Orb::kKind_LightningBall, 2.0f, false, 1.7f}, {Orb::kKind_ScytheWheel, 0.0f, false, 0.17f},
        {Orb::kKind_ScytheWheel, 0.1f, false, 0.85f},  {Orb::kKind_ScytheWheel, 1.0f, false, 1.36f},
        {Orb::kKind_CapeCounter, 0.0f, false, 1.2f},   {Orb::kKind_FancyHat, 0.0f, false, 2.8f},
        {Orb::kKind_BattleHelmet, 3.0f, false, 2.8f},  {Orb::kKind_EnergyBall, 0.0f, false, 2.8f},
    };
    for (const auto& r : rows)
        EXPECT_NEAR(Orb::RadiusFor(r.kind, r.age, r.released), r.radius, 1e-4f) << r.kind << " at " << r.age;
    for (int32 kind = 0; kind <= 10; ++kind)
        EXPECT_EQ(Orb::IsHatKind(kind), (kind >= 2 && kind <= 4) || kind >= 8) << kind;
}

class OrbitProjectileTest : public ::testing::Test {
protected:
    void TearDown() override { g_saveSlot.Reset(false); }
    Orb* Make(int32 kind, const tbVector3& at = tbVector3(0.0f, 4.0f, 0.0f)) {
        Orb* orb = m_kit.Shoot<Orb>(at, kind);
        m_watches.emplace_back(new tbActorWatch(orb));
        return orb;
    }
    static f32 Distance(const tbVector3& a, const tbVector3& b) {
        return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
    }
    EnemyTestKit m_kit;
    std::vector<std::unique_ptr<tbActorWatch>> m_watches;
};

TEST_F(OrbitProjectileTest, AFireBallsRingOpensBeforeItTurnsOrMoves) {
    Orb* fire = Make(Orb::kKind_FireBall);
    fire->SetOrbitParam(4.0f);
    fire->Launch(0.0f, 0.0f, 0.0f);
    fire->GetStateComponent().SetState(Orb::kState_Orbit, true);
    const tbVector3 centre = fire->GetOrbitCenter();
    m_kit.Frames(10);  // 0.1666 s: still opening
    EXPECT_EQ(fire->GetOrbitAngle(), 0.0f);
    EXPECT_NEAR(fire->GetPosition().y - centre.y, 3.0f * fire->GetAge() / Orb::kFireBallGrow, 1e-3f);
    m_kit.Frames(2);
    EXPECT_NEAR(Distance(fire->GetPosition(), fire->GetOrbitCenter()), 3.0f, 1e-3f);
    EXPECT_GT(fire->GetOrbitAngle(), 0.0f) << "it turns once the ring is open";
    EXPECT_FLOAT_EQ(fire->GetCombat().GetAttackData().GetDamage(), 2.0f) << "it orbits with the full strike";
}

TEST_F(OrbitProjectileTest, ALaunchedHatCirclesItsMovingCentreAndALaunchedEnergyBallHoldsItsOffset) {
    Orb* hat = Make(Orb::kKind_MilitaryHat);
    Orb* ball = Make(Orb::kKind_EnergyBall);
    m_kit.Frames(5);
    hat->Launch(-6.0f, 0.0f, 0.0f);
    ball->Launch(6.0f, 0.0f, 0.0f);
    m_kit.Frames(1);  // the launch takes effect at the next update
    const f32 hatAngle = hat->GetOrbitAngle(), ballAngle = ball->GetOrbitAngle();
    const tbVector3 ballOffset = ball->GetPosition() - ball->GetOrbitCenter();
    m_kit.Frames(30);
    EXPECT_EQ(hat->GetState(), Orb::kState_Flying);
    EXPECT_TRUE(hat->IsFacingLeft());
    EXPECT_NEAR(hat->GetOrbitCenter().x, -3.1f, 0.11f) << "the centre travels at the launch speed";
    EXPECT_NEAR(Distance(hat->GetPosition(), hat->GetOrbitCenter()), 2.8f, 1e-3f);
    EXPECT_NEAR(hat->GetOrbitAngle() - hatAngle, 8.0f * 0.5f, 0.15f) << "and the hat goes on circling it";
    EXPECT_EQ(ball->GetOrbitAngle(), ballAngle);
    const tbVector3 offset = ball->GetPosition() - ball->GetOrbitCenter();
    EXPECT_NEAR(offset.x, ballOffset.x, 1e-4f);
    EXPECT_NEAR(offset.y, ballOffset.y, 1e-4f);
    // A vertical shot turns the sprite a quarter turn its way.
    Orb* up = Make(Orb::kKind_EnergyBall);
    up->Launch(0.0f, 5.0f, 0.0f);
    EXPECT_FLOAT_EQ(up->GetAngle(), 1.5707964f);
}

TEST_F(OrbitProjectileTest, HatsArmLateOutsideTheAlchemistsCampaignAndSoonerWhenReleased) {
    const struct {
        uint32 hero;
        bool released;
        f32 harmlessFor;
    } rows[] = {{0, false, 0.5f}, {1, false, 0.0f}, {2, true, 0.1f}};
    constexpr uint32 kOwnerMask = 0x18;
    for (const auto& r : rows) {
        g_saveSlot.uPlayerType = r.hero;
        Orb* hat = Make(Orb::kKind_FancyHat);
        hat->m_released = r.released;
        // A released hat strikes for the side its owner gave it.
        if (r.released) {
            hat->GetCombat().SetAttackEnabled(false);
            hat->GetCombat().SetAttackMask(kOwnerMask);
        }
        auto armed = [&] { return hat->GetCombat().GetAttackMask() != 0 && hat->GetCombat().IsAttackEnabled(); };
        int32 frames = 0;
        while (!armed() && frames < 120) {
            m_kit.Frames(1);
            ++frames;
        }
        EXPECT_NEAR(f32(frames) * kFrame, r.harmlessFor, 1.5f * kFrame) << r.hero << " " << r.released;
        if (r.released) {
            EXPECT_EQ(hat->GetCombat().GetAttackMask(), kOwnerMask) << "the owner's mask is kept";
        }
    }
}

TEST_F(OrbitProjectileTest, HitRulesByKind) {
    const struct {
        int32 kind, type;
        uint64 flags;
        uint32 result;
    } rows[] = {
        {Orb::kKind_EnergyBall, 5, 0, 65},    {Orb::kKind_EnergyBall, 20, 0, 65},
        {Orb::kKind_EnergyBall, 3, 0, 0},     {Orb::kKind_FireBall, 40, 0, 65},
        {Orb::kKind_FireBall, 40, 0x1000, 0}, {Orb::kKind_BattleFancyHat, 28, 0, 0},
        {Orb::kKind_BattleFancyHat, 3, 0, 2}, {Orb::kKind_BattleMilitaryHat, 4, 0, 0},
        {Orb::kKind_FancyHat, 5, 0, 0},
    };
    for (const auto& r : rows) {
        Orb* orb = Make(r.kind);
        EXPECT_EQ(orb->GetHitFlags(EnemyTestKit::Blow(r.type, tbVector3(), 1.0f, 1.0f, r.flags)), r.result)
            << r.kind << " by " << r.type;
    }
    // An energy ball that strikes is gone.
    Orb* ball = Make(Orb::kKind_EnergyBall);
    tbActorWatch watch(ball);
    ball->OnAttackLanded(nullptr, 1);
    m_kit.Frames(2);
    EXPECT_TRUE(watch.IsDeleted());
}

TEST_F(OrbitProjectileTest, AStruckHatIsTurnedBack) {
    const struct { f32 vy, knockX, vx, after; } rows[] = {{-5.0f, -1.0f, -18.0f, 5.0f}, {0.0f, 1.0f, 18.0f, 18.0f}};
    for (const auto& r : rows) {
        Orb* hat = Make(Orb::kKind_CrownHat);
        hat->Launch(3.0f, r.vy, 0.0f);
        m_kit.Frames(1);
        hat->OnKilled(EnemyTestKit::Blow(5, tbVector3(), r.knockX));
        EXPECT_NE(hat->GetStateComponent().GetPendingState(), Orb::kState_Reflected) << "not in its first 0.1 s";
        m_kit.Frames(8);
        hat->OnKilled(EnemyTestKit::Blow(5, tbVector3(), r.knockX));
        m_kit.Frames(1);
        EXPECT_EQ(hat->GetState(), Orb::kState_Reflected);
        EXPECT_FLOAT_EQ(hat->GetLaunchVelocity().x, r.vx);
        EXPECT_FLOAT_EQ(hat->GetLaunchVelocity().y, r.after);
        EXPECT_EQ(hat->GetCombat().GetAttackMask(), 0u);
    }
    // A struck energy ball or fire ball fizzles instead.
    Orb* fire = Make(Orb::kKind_FireBall);
    fire->OnKilled(EnemyTestKit::Blow(5, tbVector3()));
    m_kit.Frames(1);
    EXPECT_EQ(fire->GetState(), Orb::kState_Fizzle);
}

TEST_F(OrbitProjectileTest, TheLightningBallBlinksArmsAndFizzlesByItself) {
    Orb* ball = Make(Orb::kKind_LightningBall);
    tbActorWatch watch(ball);
    bool hidden = false;
    for (int32 i = 0; i < FrameRun::FramesIn(0.45f); ++i) {
        m_kit.Frames(1);
        hidden = hidden || !ball->GetAnim()->IsVisible();
        EXPECT_FALSE(ball->GetCombat().IsAttackEnabled()) << i;
    }
    EXPECT_TRUE(hidden) << "it blinks";
    m_kit.RunFor(0.1f);
    EXPECT_TRUE(ball->GetAnim()->IsVisible()) << "the blinking ends shown";
    EXPECT_TRUE(ball->GetCombat().IsAttackEnabled());
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(10.0f), [&] { m_kit.Frames(1); }, [&] { return ball->GetState() == Orb::kState_Fizzle; }));
    EXPECT_NEAR(ball->GetStateComponent().GetTimeInState() + ball->GetAge(), 10.0f, 0.1f);
    EXPECT_FALSE(ball->GetCombat().IsAttackEnabled());
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(1.5f), [&] { m_kit.Frames(1); }, [&] { return watch.IsDeleted(); }));
}

TEST_F(OrbitProjectileTest, ADismissedHatGoesSoonerWhenReleasedAndALaunchedOrbLeavesOffScreen) {
    Orb* hat = Make(Orb::kKind_FancyHat);
    tbActorWatch hatWatch(hat);
    hat->m_released = true;
    hat->Dismiss();
    m_kit.RunFor(0.2f);
    EXPECT_FALSE(hatWatch.IsDeleted());
    m_kit.RunFor(0.2f);
    EXPECT_TRUE(hatWatch.IsDeleted());

    Orb* ball = Make(Orb::kKind_EnergyBall);
    tbActorWatch ballWatch(ball);
    ball->Launch(60.0f, 0.0f, 0.0f);
    ASSERT_TRUE(FrameRun::StepThenLook(
        FrameRun::FramesIn(3.0f), [&] { m_kit.Frames(1); }, [&] { return ballWatch.IsDeleted(); }));
}

}  // namespace

}  // namespace OrbitProjectileTests
