// The lightning spell: it splits over a hero even when no sampled frame finds it within range
// (it crossed between two), not before its arming time, and its bolts fly up and down.
#include <gtest/gtest.h>

#include <cmath>

#include "EnemyTestKit.h"
#include "combat/AttackData.h"
#include "enemies/Projectile.h"
#include "enemies/WizardLightning.h"
#include "tbRootChildren.h"
#include "framework/gkEnv.h"

namespace WizardLightningTests {

namespace {

using WL = WizardLightning;

class WizardLightningTest : public ::testing::Test {
protected:
    WL* Cast(const tbVector3& at, const tbVector3& velocity) {
        auto* ball = m_kit.Shoot<WL>(at, velocity, MagicProjectile::kKind_Wizard);
        m_kit.Frames(1);
        ball->Release();
        m_kit.Frames(1);
        return ball;
    }
    /// Runs until the ball splits; the closest it came to `x` on a sampled frame.
    f32 FlyOver(WL* ball, f32 x) {
        f32 closest = 1e9f;
        for (int32 i = 0; i < 120 && ball->GetState() == MagicProjectile::kState_Flying; ++i) {
            m_kit.Frames(1);
            if (ball->GetState() == MagicProjectile::kState_Flying) {
                closest = std::fmin(closest, std::fabs(ball->GetPosition().x - x));
            }
        }
        return closest;
    }
    EnemyTestKit m_kit{true};
};

TEST_F(WizardLightningTest, ItSplitsOverAHeroItCrossedBetweenTwoFrames) {
    m_kit.AddHero(tbVector3(16.3f, 0.0f, 0.0f));
    WL* ball = Cast(tbVector3(0.0f, 6.0f, 0.0f), tbVector3(36.0f, 0.0f, 0.0f));
    const f32 closest = FlyOver(ball, 16.3f);
    ASSERT_GT(closest, WL::kAboveRange) << "no frame found it within range: only the crossing tells";
    EXPECT_EQ(ball->GetState(), WL::kState_Split);
    EXPECT_NEAR(ball->GetPosition().x, 16.3f, 0.7f);
    const auto bolts = tbRootChildren::LiveOfClass<Projectile>(m_kit.Env());
    ASSERT_EQ(bolts.size(), 2u);
    EXPECT_EQ(ball->GetCombat().GetAttackMask(), 0u);
    const f32 y = ball->GetPosition().y;
    m_kit.Frames(6);
    const f32 a = bolts[0]->GetPosition().y - y, b = bolts[1]->GetPosition().y - y;
    EXPECT_GT(std::fmax(a, b), 2.0f) << "one bolt shoots up";
    EXPECT_LT(std::fmin(a, b), -2.0f) << "and one down";
}

TEST_F(WizardLightningTest, AHeroPassedBeforeItIsArmedDoesNotSplitIt) {
    m_kit.AddHero(tbVector3(3.0f, 0.0f, 0.0f));
    WL* ball = Cast(tbVector3(0.0f, 6.0f, 0.0f), tbVector3(20.0f, 0.0f, 0.0f));
    m_kit.RunFor(WL::kArmTime + 0.2f);
    EXPECT_EQ(ball->GetState(), MagicProjectile::kState_Flying);
    EXPECT_EQ(ball->GetHitFlags(EnemyTestKit::Blow(28, tbVector3())), 0u);
    EXPECT_EQ(ball->GetHitFlags(EnemyTestKit::Blow(1, tbVector3())), 1u);
}

}  // namespace

}  // namespace WizardLightningTests
