// The snow spell: the snowballs a flying wizard's ball sheds on its drop clock, what it
// answers, and a bat that sends a wizard's ball back but breaks a thrown snowball.
#include <gtest/gtest.h>

#include "tbActorWatch.h"
#include "EnemyTestKit.h"
#include "combat/AttackData.h"
#include "enemies/WizardSnow.h"
#include "tbRootChildren.h"
#include "framework/gkEnv.h"

namespace WizardSnowTests {

namespace {

using WS = WizardSnow;

class WizardSnowTest : public ::testing::Test {
protected:
    WS* Cast(const tbVector3& at, const tbVector3& velocity, int32 kind) {
        auto* ball = m_kit.Shoot<WS>(at, velocity, kind);
        return ball;
    }
    EnemyTestKit m_kit{false};
};

TEST(WizardSnowDropTest, AFlyingBallShedsSnowballsOnItsDropClock) {
    const struct {
        tbVector3 velocity;
        f32 gap;
    } cases[] = {{{8.0f, 0.0f, 0.0f}, WS::kStraightDropGap}, {{6.0f, 3.0f, 0.0f}, WS::kSlantDropGap}};
    for (const auto& c : cases) {
        EnemyTestKit kit{false};
        auto* ball = new WS(kit.ScreenEnv(), tbVector3(0.0f, 10.0f, 0.0f), c.velocity, MagicProjectile::kKind_Wizard);
        ball->SetCullMode(tbActor::kCull_Never);
        kit.AddToScreen(ball);
        kit.Frames(1);
        ball->Release();
        auto count = [&] {
            int32 n = 0;
            for (WS* each : tbRootChildren::LiveOfClass<WS>(kit.Env())) n += each != ball ? 1 : 0;
            return n;
        };
        kit.RunFor(WS::kDropDelay - 0.05f);
        EXPECT_EQ(count(), 0);
        kit.RunFor(0.1f);
        EXPECT_EQ(count(), 1);
        for (WS* each : tbRootChildren::LiveOfClass<WS>(kit.Env())) {
            if (each == ball) continue;
            EXPECT_EQ(each->GetKind(), MagicProjectile::kKind_Thrown);
            EXPECT_FLOAT_EQ(each->GetVelocity().y, -5.0f);
        }
        kit.RunFor(c.gap - 0.1f);
        EXPECT_EQ(count(), 1) << c.gap;
        kit.RunFor(0.1f);
        EXPECT_EQ(count(), 2) << c.gap;
    }
}

TEST_F(WizardSnowTest, WhatItAnswers) {
    WS* ball = Cast(tbVector3(0.0f, 4.0f, 0.0f), tbVector3(8.0f, 0.0f, 0.0f), MagicProjectile::kKind_Wizard);
    m_kit.Frames(1);
    ball->Release();
    m_kit.Frames(1);
    const struct {
        int32 type;
        uint32 answer;
    } cases[] = {{28, 0}, {6, 1}, {18, 1}, {39, 1}, {5, 257}, {1, 1}, {34, 0}, {4, 0}, {40, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ball->GetHitFlags(EnemyTestKit::Blow(c.type, tbVector3())), c.answer) << c.type;
    EXPECT_EQ(ball->GetCombat().GetAttackMask(), 9u) << "a wizard's snow strikes heroes";
}

TEST_F(WizardSnowTest, ABatSendsAWizardsBallBackButBreaksAThrownOne) {
    WS* ball = Cast(tbVector3(0.0f, 4.0f, 0.0f), tbVector3(-8.0f, 0.0f, 0.0f), MagicProjectile::kKind_Wizard);
    WS* thrown = Cast(tbVector3(0.0f, 8.0f, 0.0f), tbVector3(0.0f, -5.0f, 0.0f), MagicProjectile::kKind_Thrown);
    m_kit.Frames(1);
    EXPECT_EQ(thrown->GetState(), MagicProjectile::kState_Flying) << "a thrown snowball flies at once";
    ball->Release();
    m_kit.Frames(1);
    const AttackData bat = EnemyTestKit::Blow(5, tbVector3(), 1.0f);
    ball->OnKilled(bat);
    thrown->OnKilled(bat);
    tbActorWatch thrownWatch(thrown);
    m_kit.Frames(1);
    EXPECT_EQ(ball->GetState(), WS::kState_Reflected);
    EXPECT_FALSE(ball->IsFacingLeft());
    EXPECT_EQ(ball->GetCombat().GetAttackMask(), MagicProjectile::kHitsEnemies);
    EXPECT_TRUE(thrownWatch.IsDeleted() || thrown->GetState() == MagicProjectile::kState_Ending);
}

}  // namespace

}  // namespace WizardSnowTests
