// The dark spell: what the ball and the lantern answer, the lantern breaking on its first
// touch once its short delay has run, and the plain ball flying on past the spells' time.
#include <gtest/gtest.h>

#include "EnemyTestKit.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "enemies/WizardDarkBall.h"

namespace WizardDarkBallTests {

namespace {

using WD = WizardDarkBall;

class WizardDarkBallTest : public ::testing::Test {
protected:
    WD* Cast(const tbVector3& at, const tbVector3& velocity, bool lantern) {
        auto* ball = m_kit.Shoot<WD>(at, velocity, MagicProjectile::kKind_Wizard, lantern);
        m_kit.Frames(1);
        ball->Release();
        m_kit.Frames(1);
        return ball;
    }
    EnemyTestKit m_kit{false};
};

TEST_F(WizardDarkBallTest, WhatTheBallAndTheLanternAnswer) {
    WD* ball = Cast(tbVector3(0.0f, 4.0f, 0.0f), tbVector3(5.0f, 0.0f, 0.0f), false);
    WD* lantern = Cast(tbVector3(0.0f, 8.0f, 0.0f), tbVector3(5.0f, 0.0f, 0.0f), true);
    const struct {
        int32 type;
        uint64 flags;
        uint32 ball, lantern;
    } cases[] = {{34, 0, 0, 1},       {4, 0, 0, 65}, {40, 0, 0, 65},   {1, 0, 0, 0},
                 {1, 0x100000, 1, 1}, {6, 0, 1, 1},  {5, 0, 257, 257}, {3, 0, 1, 1}};
    for (const auto& c : cases) {
        const AttackData blow = EnemyTestKit::Blow(c.type, tbVector3(), 1.0f, 1.0f, c.flags);
        EXPECT_EQ(ball->GetHitFlags(blow), c.ball) << c.type;
        EXPECT_EQ(lantern->GetHitFlags(blow), c.lantern) << c.type;
    }
    AttackData king = EnemyTestKit::Blow(35, tbVector3(), 1.0f, 3.0f);
    lantern->PrepareHit(king);
    EXPECT_FLOAT_EQ(king.GetDamage(), 0.0f) << "the king's blows break it without harming it";
    EXPECT_EQ(ball->GetCombat().GetAttackMask(), 1u) << "a wizard's dark ball strikes the heroes";

    // The glow runs on the sprite at 0.4 of the ball's age; only the lantern shines with it.
    m_kit.RunFor(1.0f);
    for (WD* b : {ball, lantern}) {
        ASSERT_NE(b->GetAnim(), nullptr);
        EXPECT_NEAR(b->GetAnim()->GetEffectTime(), b->GetGlowTime(), 1e-6f);
        EXPECT_GT(b->GetGlowTime(), 0.4f);
    }
    EXPECT_EQ(ball->GetAnim()->GetEffectValue(), 0.0f);
    EXPECT_EQ(lantern->GetAnim()->GetEffectValue(), WD::kLanternGlow);
}

TEST_F(WizardDarkBallTest, TheLanternBreaksOnItsFirstTouchThePlainBallFliesOn) {
    m_kit.AddSolid(3.0f, 5.0f, 0.0f, 12.0f);
    WD* ball = Cast(tbVector3(-30.0f, 4.0f, 0.0f), tbVector3(4.0f, 0.0f, 0.0f), false);
    WD* lantern = Cast(tbVector3(0.0f, 8.0f, 0.0f), tbVector3(8.0f, 0.0f, 0.0f), true);
    m_kit.RunFor(0.1f);
    EXPECT_EQ(lantern->GetState(), MagicProjectile::kState_Flying);
    for (int32 i = 0; i < 60 && lantern->GetState() == MagicProjectile::kState_Flying; ++i) m_kit.Frames(1);
    EXPECT_EQ(lantern->GetState(), MagicProjectile::kState_Ending);
    EXPECT_LT(lantern->GetPosition().x, 3.5f) << "it breaks at the wall";
    m_kit.RunFor(5.5f);
    EXPECT_EQ(ball->GetState(), MagicProjectile::kState_Flying) << "no flight time ends a plain dark ball";
}

}  // namespace

}  // namespace WizardDarkBallTests
