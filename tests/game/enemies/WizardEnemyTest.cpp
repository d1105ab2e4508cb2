// The wizard: its timing as its keys give it, the time offset that starts it part-way through
// its cycle, the ball of each spell it charges and lets fly, the dark ball aimed at the hero,
// the aimed charge of a cast direction, the gold wizard's one cast, the ball it holds when it
// dies, and the floating wizard that waits for the camera.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "BlockTestKit.h"
#include "EnemyTestKit.h"
#include "TestHero.h"
#include "combat/AttackData.h"
#include "enemies/MagicProjectile.h"
#include "enemies/WizardDarkBall.h"
#include "enemies/WizardDirt.h"
#include "enemies/WizardEnemy.h"
#include "enemies/WizardFireball.h"
#include "enemies/WizardGearBall.h"
#include "enemies/WizardGoldBall.h"
#include "enemies/WizardLightning.h"
#include "enemies/WizardSnow.h"
#include "math/tbShape.h"
#include "objects/WizardDirtObjectHooks.h"
#include "world/tbGameCamera.h"
#include "tbActorWatch.h"
#include "tbTestFrame.h"

namespace WizardEnemyTests {

namespace {

using W = WizardEnemy;

class WizardEnemyTest : public ::testing::Test {
protected:
    // The dirt spell raises a block while it charges.
    void SetUp() override {
        WizardDirtObjectHooks::Install();
        BlockTestKit::WriteBundles();
    }
    W* Spawn(const EnemyTestKit::Properties& keys, const tbVector3& at = tbVector3(0.0f, 1.2f, 0.0f),
             int32 floating = 0) {
        W* wizard = m_kit.Spawn<W>(keys, at, floating);
        wizard->SetCullMode(tbActor::kCull_Never);
        return wizard;
    }
    /// Frames until the wizard is in `state`, at most `seconds`; the frames it took, or -1.
    int32 RunUntil(W* wizard, int32 state, f32 seconds) {
        for (int32 i = 0; i <= int32(seconds * 60.0f); ++i) {
            if (wizard->GetState() == state) return i;
            m_kit.Frames(1);
        }
        return -1;
    }
    EnemyTestKit m_kit;
};

}  // namespace

TEST_F(WizardEnemyTest, KeysPickTheSpellAndItsTiming) {
    const struct {
        EnemyTestKit::Properties keys;
        int32 type, reps, state;
        f32 charge, casting;
    } cases[] = {
        {{}, W::kType_Fire, 3, W::kWizardState_Idle, 1.25f, 1.0f},
        {{{"TYPE", "GEAR"}}, W::kType_Gear, 2, W::kWizardState_Idle, 1.0f, 0.5f},
        {{{"TYPE", "NONSENSE"}}, W::kType_Fire, 3, W::kWizardState_Idle, 1.25f, 1.0f},
        // The timing row changes the timing only.
        {{{"TYPE", "SNOW"}, {"TIME_TYPE", "LIGHTNING"}}, W::kType_Snow, 3, W::kWizardState_Idle, 0.8f, 0.3f},
        {{{"CHARGE_TIME", "2"}}, W::kType_Fire, 3, W::kWizardState_Idle, 2.0f, 2.0f},
        {{{"CHARGE_TIME", "2"}, {"CASTING_TIME", "0.7"}}, W::kType_Fire, 3, W::kWizardState_Idle, 2.0f, 0.7f},
        {{{"TYPE", "DARK"}, {"IDLE_REPS", "5"}}, W::kType_Dark, 5, W::kWizardState_Idle, 1.2833333f, 0.8f},
        {{{"TYPE", "GOLD"}}, W::kType_Gold, 1, W::kWizardState_Wait, 1.25f, 1.0f},
        // A quick cast lets the ball go in its first update.
        {{{"QUICKCAST", "TRUE"}}, W::kType_Fire, 3, W::kWizardState_Cast, 1.25f, 1.0f},
    };
    for (const auto& c : cases) {
        const std::string label = c.keys.empty() ? "none" : c.keys[0].first + "=" + c.keys[0].second;
        W* wizard = Spawn(c.keys);
        m_kit.Frames(1);
        EXPECT_EQ(wizard->GetType(), c.type) << label;
        EXPECT_EQ(wizard->GetIdleReps(), c.reps) << label;
        EXPECT_NEAR(wizard->GetIdleTime(), c.reps * W::kIdleLoop - W::kIdleShort, 1e-5f) << label;
        EXPECT_FLOAT_EQ(wizard->GetChargeTime(), c.charge) << label;
        EXPECT_FLOAT_EQ(wizard->GetCastingTime(), c.casting) << label;
        EXPECT_EQ(wizard->GetState(), c.state) << label;
        EXPECT_EQ(wizard->GetPaletteIndex(), W::kWizardTypes[c.type].palette) << label;
        wizard->SetFlag(tbActor::kFlag_DestroyPending);
        m_kit.Frames(1);
    }
}

TEST_F(WizardEnemyTest, ATimeOffsetStartsThePhaseItFallsIn) {
    // A fire wizard's cycle: idle 1.98333, charge 1.25, cast 1.0 (4.23333 s).
    const f32 idle = 3 * W::kIdleLoop - W::kIdleShort, period = idle + 1.25f + 1.0f;
    const struct {
        f32 offset;
        int32 state;
        f32 left;
    } cases[] = {
        {1.0f, W::kWizardState_Idle, 1.0f},
        {2.5f, W::kWizardState_Charge, 2.5f - idle},
        {3.5f, W::kWizardState_Cast, 3.5f - idle - 1.25f},
        {period + 1.0f, W::kWizardState_Idle, 1.0f},
        // Negative offsets wrap into the cycle.
        {-0.5f, W::kWizardState_Cast, period - 0.5f - idle - 1.25f},
        {-3.0f, W::kWizardState_Idle, period - 3.0f},
    };
    for (const auto& c : cases) {
        W* wizard = Spawn({{"TIMEOFFSET", std::to_string(c.offset)}});
        m_kit.Frames(1);
        EXPECT_EQ(wizard->GetState(), c.state) << c.offset;
        EXPECT_NEAR(wizard->GetTimeOffset(), c.left, 1e-3f) << c.offset;
        wizard->SetFlag(tbActor::kFlag_DestroyPending);
        m_kit.Frames(1);
    }
    EXPECT_EQ(W::WrapOffset(1.0f, 0.0f), 0.0f) << "no cycle, no offset";
    EXPECT_EQ(W::WrapOffset(-2.0f, -1.0f), 0.0f);
}

TEST_F(WizardEnemyTest, AnOffsetInTheCastPhaseHoldsIdleLookThenRunsTheCycle) {
    W* wizard = Spawn({{"TIMEOFFSET", "3.5"}});
    m_kit.Frames(1);
    ASSERT_EQ(wizard->GetState(), W::kWizardState_Cast);
    EXPECT_EQ(wizard->GetHeldBall(), nullptr) << "no ball was charged";
    // The cast lasts what is left of it (1.0 - 0.26667 s), and the next cycle is whole.
    const int32 castFrames = RunUntil(wizard, W::kWizardState_Idle, 2.0f);
    EXPECT_NEAR(castFrames * kFrame, 1.0f - (3.5f - wizard->GetIdleTime() - 1.25f), 2.5f * kFrame);
    EXPECT_EQ(wizard->GetTimeOffset(), 0.0f);
    const int32 idleFrames = RunUntil(wizard, W::kWizardState_Charge, 3.0f);
    EXPECT_NEAR(idleFrames * kFrame, wizard->GetIdleTime(), 2.5f * kFrame);
}

TEST_F(WizardEnemyTest, ItChargesItsSpellAtTheHandAndLetsItFlyAtTheHero) {
    m_kit.AddHero(tbVector3(-10.0f, 0.0f, 0.0f));
    const struct {
        const char* type;
        f32 speed;
        bool (*isKind)(MagicProjectile*);
    } cases[] = {
        {"FIRE", 18.0f, [](MagicProjectile* b) { return dynamic_cast<WizardFireball*>(b) != nullptr; }},
        {"LIGHTNING", 10.0f, [](MagicProjectile* b) { return dynamic_cast<WizardLightning*>(b) != nullptr; }},
        {"DIRT", 18.0f, [](MagicProjectile* b) { return dynamic_cast<WizardDirt*>(b) != nullptr; }},
        {"GEAR", 14.0f, [](MagicProjectile* b) { return dynamic_cast<WizardGearBall*>(b) != nullptr; }},
        {"SNOW", 14.0f, [](MagicProjectile* b) { return dynamic_cast<WizardSnow*>(b) != nullptr; }},
        {"DARKLANTERN", 11.0f, [](MagicProjectile* b) { return dynamic_cast<WizardDarkBall*>(b) != nullptr; }},
        {"GOLD", 18.0f, [](MagicProjectile* b) { return dynamic_cast<WizardGoldBall*>(b) != nullptr; }},
    };
    for (const auto& c : cases) {
        W* wizard = Spawn({{"TYPE", c.type}, {"CHARGE_TIME", "0.5"}}, tbVector3(4.0f, 1.2f, 0.0f));
        wizard->GetStateComponent().SetState(W::kWizardState_Charge);
        m_kit.Frames(1);
        ASSERT_EQ(wizard->GetState(), W::kWizardState_Charge) << c.type;
        MagicProjectile* ball = wizard->GetHeldBall();
        ASSERT_NE(ball, nullptr) << c.type;
        EXPECT_TRUE(c.isKind(ball)) << c.type;
        EXPECT_EQ(ball->GetKind(), MagicProjectile::kKind_Wizard) << c.type;
        EXPECT_EQ(wizard->GetCastCount(), 1) << c.type;
        EXPECT_NEAR(ball->GetPosition().x, wizard->GetCastPoint().x, 1e-3f) << c.type;
        EXPECT_NEAR(ball->GetPosition().y, wizard->GetCastPoint().y, 1e-3f) << c.type;
        EXPECT_LT(wizard->GetCastPoint().x, wizard->GetPosition().x) << "the hand is on the hero's side";
        tbActorWatch watch(ball);
        ASSERT_GE(RunUntil(wizard, W::kWizardState_Cast, 1.0f), 0) << c.type;
        EXPECT_EQ(wizard->GetHeldBall(), nullptr) << c.type;
        if (!watch.IsDeleted()) {
            EXPECT_NE(ball->GetState(), MagicProjectile::kState_Charging) << c.type;
            // The gold ball has no marker to fly at: it goes where the wizard looks.
            EXPECT_NEAR(ball->GetVelocity().x, -c.speed, 1e-3f) << c.type;
            EXPECT_NEAR(ball->GetVelocity().y, 0.0f, 1e-3f) << c.type;
        }
        if (std::string(c.type) == "GOLD") {
            EXPECT_EQ(wizard->GetIdleReps(), W::kGoldIdleReps);
            EXPECT_EQ(wizard->GetIdleTime(), W::kGoldIdleTime) << "the gold wizard casts once";
        }
        wizard->SetFlag(tbActor::kFlag_DestroyPending);
        m_kit.Frames(1);
    }
}

TEST_F(WizardEnemyTest, AWholeCycleTakesItsTimes) {
    m_kit.AddHero(tbVector3(10.0f, 0.0f, 0.0f));
    W* wizard = Spawn({{"TYPE", "SNOW"}});
    EXPECT_NEAR(RunUntil(wizard, W::kWizardState_Charge, 3.0f) * kFrame, wizard->GetIdleTime(), 2.5f * kFrame);
    MagicProjectile* ball = wizard->GetHeldBall();
    ASSERT_NE(ball, nullptr);
    tbActorWatch watch(ball);
    m_kit.RunFor(0.5f);
    EXPECT_EQ(ball->GetState(), MagicProjectile::kState_Charging) << "still in the hand";
    EXPECT_NEAR(ball->GetPosition().x, wizard->GetCastPoint().x, 1e-3f);
    EXPECT_NEAR((RunUntil(wizard, W::kWizardState_Cast, 2.0f) + 30) * kFrame, 1.0f, 2.5f * kFrame);
    ASSERT_FALSE(watch.IsDeleted());
    EXPECT_EQ(ball->GetState(), MagicProjectile::kState_Flying);
    EXPECT_GT(ball->GetVelocity().x, 0.0f) << "toward the hero on the right";
    EXPECT_NEAR(RunUntil(wizard, W::kWizardState_Idle, 2.0f) * kFrame, 0.5f, 2.5f * kFrame);
}

TEST_F(WizardEnemyTest, DyingWhileChargingEndsTheHeldBall) {
    W* wizard = Spawn({{"QUICKCAST", "TRUE"}, {"CHARGE_TIME", "3"}});
    m_kit.Frames(1);
    W* charging = Spawn({{"CHARGE_TIME", "3"}}, tbVector3(6.0f, 1.2f, 0.0f));
    charging->GetStateComponent().SetState(W::kWizardState_Charge);
    m_kit.Frames(1);
    MagicProjectile* held = charging->GetHeldBall();
    ASSERT_NE(held, nullptr);
    tbActorWatch heldWatch(held);
    // The first wizard quick-cast: its ball already flies.
    m_kit.Frames(1);
    ASSERT_EQ(wizard->GetState(), W::kWizardState_Cast);
    for (W* w : {wizard, charging}) w->GetStateComponent().SetState(EnemyEntity::kState_Death);
    m_kit.Frames(1);
    EXPECT_EQ(charging->GetHeldBall(), nullptr);
    EXPECT_TRUE(heldWatch.IsDeleted() || held->GetState() == MagicProjectile::kState_Ending);
}

TEST_F(WizardEnemyTest, TheDarkBallIsAimedAtTheHero) {
    m_kit.AddSolid(-8.0f, -4.0f, 5.0f, 6.0f);
    m_kit.AddHero(tbVector3(-6.0f, 6.0f, 0.0f));
    W* wizard = Spawn({{"TYPE", "DARK"}, {"CHARGE_TIME", "0.5"}}, tbVector3(2.0f, 1.2f, 0.0f));
    wizard->GetStateComponent().SetState(W::kWizardState_Charge);
    m_kit.Frames(1);
    MagicProjectile* ball = wizard->GetHeldBall();
    ASSERT_NE(ball, nullptr);
    ASSERT_GE(RunUntil(wizard, W::kWizardState_Cast, 1.0f), 0);
    const tbVector3 from = wizard->GetCastPoint();
    const tbVector3 to = wizard->GetTargetPosition() - from;
    const f32 n = std::sqrt(to.x * to.x + to.y * to.y);
    ASSERT_GT(n, 0.0f);
    EXPECT_NEAR(ball->GetVelocity().x, to.x / n * 11.0f, 0.05f);
    EXPECT_NEAR(ball->GetVelocity().y, to.y / n * 11.0f, 0.05f);
    EXPECT_GT(ball->GetVelocity().y, 2.0f) << "up toward the hero on the ledge";
}

TEST_F(WizardEnemyTest, ACastDirectionSetsTheFlightAndTheAimPoint) {
    const struct {
        const char* dir;
        f32 vx, vy;
        bool ahead;
        f32 aimDy;
    } cases[] = {
        {"UP", 0.0f, 18.0f, false, -1.6f},
        {"DOWN", 0.0f, -18.0f, false, 1.6f},
        {"UP_ANGLE", 9.0f, 9.0f, true, 0.0f},
        {"DOWN_ANGLE", 9.0f, -9.0f, true, 0.0f},
    };
    for (const auto& c : cases) {
        W* wizard = Spawn({{"CAST_DIR", c.dir}, {"FACING", "RIGHT"}});
        wizard->GetStateComponent().SetState(W::kWizardState_Charge);
        m_kit.Frames(1);
        MagicProjectile* ball = wizard->GetHeldBall();
        ASSERT_NE(ball, nullptr) << c.dir;
        EXPECT_NEAR(ball->GetVelocity().x, c.vx, 1e-3f) << c.dir;
        EXPECT_NEAR(ball->GetVelocity().y, c.vy, 1e-3f) << c.dir;
        const tbVector3 aim = wizard->GetAimPoint();
        if (c.ahead) {
            EXPECT_NEAR(aim.x, wizard->GetCastPoint().x + W::kAimReach, 1e-3f) << c.dir;
        } else {
            EXPECT_NEAR(aim.x, wizard->GetPosition().x, 1e-3f) << c.dir;
            EXPECT_NEAR(aim.y, wizard->GetPosition().y + c.aimDy, 1e-3f) << c.dir;
        }
        wizard->SetFlag(tbActor::kFlag_DestroyPending);
        m_kit.Frames(1);
    }
}

TEST_F(WizardEnemyTest, TheAimedChargeCarriesTheBallToTheAimPoint) {
    W* wizard = Spawn({{"CAST_DIR", "UP_ANGLE"}, {"FACING", "RIGHT"}, {"CHARGE_TIME", "3.3"}});
    wizard->GetStateComponent().SetState(W::kWizardState_Charge);
    m_kit.Frames(1);
    MagicProjectile* ball = wizard->GetHeldBall();
    ASSERT_NE(ball, nullptr);
    m_kit.RunFor(0.25f);
    EXPECT_NEAR(ball->GetPosition().x, wizard->GetCastPoint().x, 1e-3f) << "held at the hand at first";
    // The ease (the charge less 0.3 s) starts after 0.3167 s: at the cast it has all but ended.
    tbVector3 last = ball->GetPosition();
    while (wizard->GetState() == W::kWizardState_Charge) {
        last = ball->GetPosition();
        m_kit.Frames(1);
    }
    EXPECT_NEAR(last.x, wizard->GetAimPoint().x, 0.06f);
    EXPECT_NEAR(last.y, wizard->GetAimPoint().y, 0.06f);
    EXPECT_GT(wizard->GetAimPoint().x - wizard->GetCastPoint().x, 4.0f) << "4.16 ahead of the hand";
}

TEST_F(WizardEnemyTest, AFloatingWizardStartsOnlyInItsBandBelowTheViewTop) {
    tbShape view;
    m_kit.Screen().Camera().GetViewBounds(view);
    const f32 top = view.GetCenterRef().y + view.GetHalfExtentsRef().y;
    const struct {
        f32 below;
        bool starts;
    } cases[] = {{1.0f, false}, {3.0f, false}, {3.4f, true}, {9.4f, true}, {9.8f, false}};
    for (const auto& c : cases) {
        // The wizard stands at the top of its body, which is made about the point.
        W* wizard = Spawn({}, tbVector3(0.0f, top - c.below - 1.2f, 0.0f), 1);
        m_kit.Frames(3);
        ASSERT_NEAR(wizard->GetPosition().y, top - c.below, 1e-3f);
        EXPECT_EQ(wizard->GetState() == W::kWizardState_Charge, c.starts) << c.below;
        wizard->SetFlag(tbActor::kFlag_DestroyPending);
        m_kit.Frames(1);
    }
}

TEST_F(WizardEnemyTest, AFloatingWizardTakesThreeFromARappelBlow) {
    W* floating = Spawn({}, tbVector3(0.0f, 6.0f, 0.0f), 1);
    W* standing = Spawn({}, tbVector3(4.0f, 1.2f, 0.0f), 0);
    for (W* w : {floating, standing}) {
        AttackData blow = EnemyTestKit::Blow(1, tbVector3(), 1.0f, 1.0f);
        blow.SetSubKind(W::kRappelSubKind);
        w->PrepareHit(blow);
        EXPECT_EQ(blow.GetDamage(), w == floating ? W::kFloatRappelDamage : 1.0f);
    }
}

}  // namespace WizardEnemyTests
