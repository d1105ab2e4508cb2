// The lizard man with his ball and sword: the hover until a player comes near, the attack plan
// and its choice by distance over a long real fight, the down thrust's recoil when struck, the
// dark one's bomb; the sword's flight out and back and its leave when let go; the ball's bursts
// turned to the surface it meets and its way out of a wall.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "enemies/LizardManEnemy.h"
#include "enemies/LizardManProjectile.h"
#include "enemies/LizardManSword.h"
#include "framework/gkEnv.h"
#include "math/tbMathUtil.h"
#include "objects/Bomb.h"
#include "objects/ThrowerObjectHooks.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbRootChildren.h"
#include "tbSampleStruckObjects.h"
#include "tbTestFrame.h"

namespace LizardManEnemyTests {

namespace {

class LizardManEnemyTest : public ::testing::Test {
protected:
    LizardManEnemy* Spawn(const EnemyTestKit::Properties& keys, const tbVector3& at) {
        return m_kit.Spawn<LizardManEnemy>(keys, at, tbVector3(-1, 1, 1));
    }
    EnemyTestKit m_kit;
};

TEST_F(LizardManEnemyTest, WithNoPlayerNearItHoversInPlaceUntilStruck) {
    m_kit.AddHero(tbVector3(-16.0f, 0.0f, 0.0f));
    LizardManEnemy* lizard = Spawn({}, tbVector3(0.0f, 6.0f, 0.0f));
    m_kit.Frames(1);
    f32 lo = lizard->GetPosition().y, hi = lo;
    for (int32 i = 0; i < 60 * 4; ++i) {
        m_kit.Frames(1);
        lo = std::fmin(lo, lizard->GetPosition().y);
        hi = std::fmax(hi, lizard->GetPosition().y);
        ASSERT_EQ(lizard->GetState(), LizardManEnemy::kLizardState_Idle);
    }
    EXPECT_NEAR(hi - lo, 0.8f, 0.02f) << "a bob of 0.4 each way";
    EXPECT_NEAR((hi + lo) * 0.5f, 6.0f + 1.2f + 0.1f, 0.2f) << "about where it was placed";
    EXPECT_NEAR(lizard->GetLungeCooldown(), 3.4f, 1e-4f) << "the lunge clock waits while it hovers";
    lizard->OnDamaged(EnemyTestKit::Blow(1, lizard->GetPosition(), -1.0f));
    m_kit.Frames(1);
    EXPECT_EQ(lizard->GetState(), LizardManEnemy::kLizardState_Fly) << "a blow wakes it";
    EXPECT_EQ(lizard->GetMoveDirection(), -1.0f) << "it turns with the push";
}

TEST(LizardManPlanTest, ThePlanStepsEveryPeriodAndGivesWayAfterTwoShots) {
    const struct {
        int32 shots;
        int32 plan[10];
    } cases[] = {
        {0, {20, 20, 20, 20, 19, 20, 20, 20, 21, 20}},
        {2, {21, 21, 21, 21, 19, 19, 19, 19, 21, 21}},
    };
    for (const auto& c : cases) {
        EnemyTestKit kit;
        auto* lizard = kit.Spawn<LizardManEnemy>({}, tbVector3(0.0f, 6.0f, 0.0f), tbVector3(1, 1, 1));
        lizard->SetShotCount(c.shots);
        std::vector<int32> plan;
        std::vector<f32> times;
        int32 index = lizard->GetActionIndex();
        for (int32 frame = 1; frame <= 60 * 12 && plan.size() < 10; ++frame) {
            kit.Frames(1);
            if (lizard->GetActionIndex() == index) continue;
            index = lizard->GetActionIndex();
            plan.push_back(lizard->GetNextAction());
            times.push_back(frame * kFrame);
        }
        ASSERT_EQ(plan.size(), 10u);
        for (int32 i = 0; i < 10; ++i) EXPECT_EQ(plan[i], c.plan[i]) << "step " << i << " with " << c.shots << " shots";
        EXPECT_NEAR(times[0], 1.0f, 2.0f * kFrame) << "the first step after 1 s";
        EXPECT_NEAR(times[9] - times[0], 9 * 0.9666667f, 10.0f * kFrame);
    }
}

TEST_F(LizardManEnemyTest, InAFightItChoosesEachAttackByDistance) {
    m_kit.AddSolid(-20.0f, -19.0f, 0.0f, 24.0f);
    m_kit.AddSolid(19.0f, 20.0f, 0.0f, 24.0f);
    m_kit.AddHero(tbVector3(0.0f, 0.0f, 0.0f));
    LizardManEnemy* lizard = Spawn({}, tbVector3(8.0f, 6.0f, 0.0f));
    tbActorWatch watch(lizard);
    int32 state = lizard->GetState();
    int32 shotsInRow = 0, maxShotsInRow = 0;
    int32 thrusts = 0, shots = 0, tosses = 0, lunges = 0;
    f32 flightStart = -1.0f, lastLunge = -100.0f;
    for (int32 frame = 1; frame <= 60 * 90 && !watch.IsLeaving(); ++frame) {
        m_kit.Frames(1);
        const f32 t = frame * kFrame;
        const int32 now = lizard->GetState();
        if (now == state) continue;
        state = now;
        const tbVector3 from = lizard->GetVectorFromTarget();
        if (now == LizardManEnemy::kLizardState_Rise && flightStart < 0.0f) flightStart = t;
        switch (now) {
            case LizardManEnemy::kLizardState_DownThrust:
                ++thrusts;
                shotsInRow = 0;
                EXPECT_LE(std::fabs(from.x), 1.4f + 0.3f) << "thrusts only right above the target, at " << t;
                break;
            case LizardManEnemy::kLizardState_Shoot:
                ++shots;
                maxShotsInRow = std::max(maxShotsInRow, ++shotsInRow);
                EXPECT_GT(std::fabs(from.x), 6.8f - 0.3f) << "shoots only from afar, at " << t;
                break;
            case LizardManEnemy::kLizardState_TossAim:
                ++tosses;
                shotsInRow = 0;
                EXPECT_GT(std::fabs(from.x), 6.8f - 0.3f) << "throws only from afar, at " << t;
                break;
            case LizardManEnemy::kLizardState_SwordLunge:
                ++lunges;
                EXPECT_GE(t - flightStart, 3.4f - 0.1f) << "the first lunge waits 3.4 s";
                EXPECT_GE(t - lastLunge, 5.0f - 0.1f) << "lunges are 5 s apart";
                EXPECT_GE(std::fabs(from.x), 6.4f - 0.4f);
                EXPECT_LE(std::fabs(from.x), 11.2f + 0.4f);
                lastLunge = t;
                break;
            default: break;
        }
    }
    EXPECT_FALSE(watch.IsLeaving()) << "it lives through the fight";
    EXPECT_GT(flightStart, 0.0f) << "a player within 14.4 wakes it";
    EXPECT_LE(maxShotsInRow, 2) << "never more than two shots in a row";
    EXPECT_GT(shots + tosses + thrusts, 3) << shots << " shots, " << tosses << " tosses, " << thrusts << " thrusts";
    EXPECT_GT(shots, 0);
    EXPECT_GT(tosses, 0);
    EXPECT_GT(thrusts, 0);
    EXPECT_GT(lunges, 0);
}

TEST_F(LizardManEnemyTest, StruckDuringTheDownThrustItIsThrownBackAndUpTowardTheAttacker) {
    LizardManEnemy* lizard = Spawn({}, tbVector3(0.0f, 6.0f, 0.0f));
    m_kit.Frames(1);
    lizard->GetStateComponent().SetState(LizardManEnemy::kLizardState_DownThrust);
    m_kit.Frames(2);
    ASSERT_EQ(lizard->GetState(), LizardManEnemy::kLizardState_DownThrust);
    // Pushed to the right, it turns left to face where the blow came from and flies back right.
    lizard->OnDamaged(EnemyTestKit::Blow(1, lizard->GetPosition() - tbVector3(2, 0, 0), 1.0f));
    const tbVector3 start = lizard->GetPosition();
    m_kit.Frames(1);
    ASSERT_EQ(lizard->GetState(), LizardManEnemy::kLizardState_StuckHit);
    EXPECT_TRUE(lizard->IsFacingLeft());
    m_kit.RunFor(0.4f);
    const tbVector3 moved = lizard->GetPosition() - start;
    EXPECT_NEAR(moved.x, 4.8f, 0.5f);
    EXPECT_NEAR(moved.y, 3.2f, 0.4f);
}

TEST(LizardManDeathTest, ADarkLizardManLeavesABombThatFliesStraightUp) {
    tbGLTestContext gl;
    ThrowerObjectHooks::Install();
    for (const bool dark : {false, true}) {
        EnemyTestKit kit;
        EnemyTestKit::Properties keys;
        if (dark) keys = {{"DARK", ""}};
        std::string error;
        ASSERT_TRUE(tbSampleStruckObjects::WriteBundles(".", &error)) << error;
        auto* lizard = kit.Spawn<LizardManEnemy>(keys, tbVector3(0.0f, 6.0f, 0.0f), tbVector3(1, 1, 1));
        EXPECT_EQ(lizard->IsDark(), dark);
        kit.Frames(1);
        lizard->GetStateComponent().SetState(LizardManEnemy::kState_Death);
        kit.Frames(1);
        const std::vector<Bomb*> bombs = tbRootChildren::LiveOfClass<Bomb>(kit.Env());
        ASSERT_EQ(bombs.size(), dark ? 1u : 0u) << dark;
        if (dark) {
            EXPECT_NEAR(bombs[0]->GetVelocity().x, 0.0f, 1e-3f);
            EXPECT_GT(bombs[0]->GetVelocity().y, 10.0f) << "thrown straight up at 16";
        }
    }
}

class LizardManSwordTest : public ::testing::Test {
protected:
    EnemyTestKit m_kit{false};
};

TEST_F(LizardManSwordTest, ThrownRightItCruisesSlowsHangsAndComesBack) {
    auto* sword = new LizardManSword(m_kit.ScreenEnv(), nullptr, tbVector3(0.0f, 1.2f, 0.0f), tbVector3(1, 0, 0), -1);
    m_kit.AddToScreen(sword);
    tbActorWatch watch(sword);
    const f32 x0 = sword->GetPosition().x;
    EXPECT_NEAR(sword->GetPosition().y, 0.0f, 1e-4f) << "it spins 1.2 below the hand it leaves";
    f32 stopTime = -1.0f, stopX = 0.0f, backTime = -1.0f, minV = 0.0f;
    for (int32 frame = 1; frame <= 60 * 3; ++frame) {
        m_kit.Frames(1);
        const f32 t = frame * kFrame;
        const f32 vx = sword->GetVelocity().x;
        if (t < 0.24f) {
            EXPECT_NEAR(vx, 26.0f, 1e-3f) << t;
        }
        if (stopTime < 0.0f && vx <= 0.0f) {
            stopTime = t;
            stopX = sword->GetPosition().x - x0;
        }
        if (backTime < 0.0f && vx < 0.0f) backTime = t;
        minV = std::fmin(minV, vx);
    }
    EXPECT_NEAR(stopTime, 0.575f, 0.03f);
    EXPECT_NEAR(stopX, 10.7f, 0.4f);
    EXPECT_NEAR(backTime - stopTime, 0.2666667f, 0.04f) << "it hangs at the far end";
    EXPECT_NEAR(minV, -26.0f, 1e-3f) << "and comes back at up to 26";
    EXPECT_EQ(sword->GetCombat().GetAttackData().GetKnockbackDir().x, -1.0f) << "pushing the way it moves";
    EXPECT_FALSE(watch.IsLeaving()) << "it never removes itself";
}

TEST(LizardManSwordDropTest, LetGoItLeavesTheWayItCameSpeedingUp) {
    for (const f32 dir : {1.0f, -1.0f}) {
        EnemyTestKit kit(false);
        auto* sword = new LizardManSword(kit.ScreenEnv(), nullptr, tbVector3(), tbVector3(dir, 0, 0), -1);
        kit.AddToScreen(sword);
        kit.Frames(6);
        sword->Release();
        EXPECT_EQ(sword->GetOwner(), nullptr);
        kit.Frames(1);
        EXPECT_NEAR(sword->GetVelocity().x, -dir * 16.0f, 1.0f) << dir;
        kit.RunFor(0.3f);
        EXPECT_NEAR(sword->GetVelocity().x, -dir * 21.0f, 1e-3f) << dir;
        EXPECT_EQ(sword->GetCullMode(), 4);
    }
}

class LizardManProjectileTest : public ::testing::Test {
protected:
    LizardManProjectile* Ball(EnemyTestKit& kit, const tbVector3& at, const tbVector3& velocity) {
        auto* ball =
            new LizardManProjectile(kit.ScreenEnv(), nullptr, at, tbVector3(velocity.x < 0 ? -1.0f : 1.0f, 0, 0), -1);
        ball->Launch(velocity.x, velocity.y, velocity.z);
        kit.AddToScreen(ball);
        return ball;
    }
};

TEST_F(LizardManProjectileTest, ItBurstsTurnedToTheSurfaceItMeets) {
    const struct {
        const char* name;
        tbVector3 velocity;
        f32 angle, offsetX, offsetY;
    } cases[] = {
        {"floor", {2.0f, -8.0f, 0.0f}, 0.0f, 0.0f, -0.5f},
        {"wall on the right", {16.0f, 6.0f, 0.0f}, kPi / 2.0f, 0.4f, 0.0f},
        {"wall on the left", {-16.0f, 6.0f, 0.0f}, -kPi / 2.0f, -0.4f, 0.0f},
    };
    for (const auto& c : cases) {
        EnemyTestKit kit;
        kit.AddSolid(4.0f, 6.0f, 0.0f, 12.0f);
        kit.AddSolid(-6.0f, -4.0f, 0.0f, 12.0f);
        LizardManProjectile* ball = Ball(kit, tbVector3(0.0f, 3.0f, 0.0f), c.velocity);
        tbActorWatch watch(ball);
        for (int32 i = 0; i < 60 && !ball->IsBursting(); ++i) kit.Frames(1);
        ASSERT_TRUE(ball->IsBursting()) << c.name;
        EXPECT_NEAR(ball->GetAnim()->GetAngle(), c.angle, 1e-4f) << c.name;
        EXPECT_NEAR(ball->GetAnim()->GetOffset().x, c.offsetX, 1e-4f) << c.name;
        EXPECT_NEAR(ball->GetAnim()->GetOffset().y, c.offsetY, 1e-4f) << c.name;
        EXPECT_EQ(ball->GetVelocity().x, 0.0f);
        EXPECT_TRUE(ball->GetCombat().IsAttackEnabled()) << "it still hurts while it bursts";
        EXPECT_TRUE(ball->GetCombat().GetAttackData().HasFlags(LizardManProjectile::kBurstFlag));
        kit.RunFor(0.5f);
        EXPECT_TRUE(watch.IsLeaving()) << "gone once the burst has played";
    }
}

TEST_F(LizardManProjectileTest, ThrownFromInsideAWallItPassesOutBeforeItTurnsSolid) {
    EnemyTestKit kit;
    kit.AddSolid(-3.0f, 1.0f, 0.0f, 12.0f);
    LizardManProjectile* ball = Ball(kit, tbVector3(0.0f, 5.0f, 0.0f), tbVector3(15.0f, -2.0f, 0.0f));
    tbActorWatch watch(ball);
    kit.Frames(1);
    EXPECT_EQ(ball->GetBody()->GetMaskBits(), 0u) << "inside the wall it passes through";
    for (int32 i = 0; i < 30 && ball->GetBody()->GetMaskBits() == 0; ++i) kit.Frames(1);
    EXPECT_EQ(ball->GetBody()->GetMaskBits(), LizardManProjectile::kSolidMask);
    EXPECT_GT(ball->GetPosition().x, 1.0f + 0.5f) << "clear of the wall";
    EXPECT_FALSE(ball->IsBursting());
    for (int32 i = 0; i < 90 && !ball->IsBursting(); ++i) kit.Frames(1);
    ASSERT_TRUE(ball->IsBursting()) << "then it lands and bursts";
    EXPECT_NEAR(ball->GetAnim()->GetOffset().y, -0.5f, 1e-4f);
}

}  // namespace

}  // namespace LizardManEnemyTests
