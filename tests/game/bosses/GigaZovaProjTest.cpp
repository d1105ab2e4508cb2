// The giant king's eye fireball: even and odd shots wobble to mirror-image paths, a fireball
// that never lands a blow is gone after exactly five seconds, and one that lands bursts,
// harmless, and leaves once its burst has played.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EnemyTestKit.h"
#include "bosses/GigaZovaProj.h"
#include "combat/CombatCore.h"
#include "effects/AnimEffect.h"
#include "framework/gkEnv.h"
#include "tbActorWatch.h"
#include "tbRootChildren.h"
#include "tbSampleGigaZova.h"

namespace GigaZovaProjTests {

namespace {

class GigaZovaProjTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleGigaZova::Write(".", &error)) << error;
    }
    GigaZovaProj* Fire(int32 shot) {
        return m_kit.Shoot<GigaZovaProj>(tbVector3(0.0f, 8.0f, 0.0f), tbVector3(1.0f, 0.0f, 0.0f), shot);
    }
    EnemyTestKit m_kit{false};
};

TEST_F(GigaZovaProjTest, EvenAndOddShotsWobbleToMirrorPathsAndLeaveAfterFiveSeconds) {
    EXPECT_FLOAT_EQ(GigaZovaProj::WobbleAngle(0, 0.25f), -GigaZovaProj::WobbleAngle(1, 0.25f));
    EXPECT_FLOAT_EQ(GigaZovaProj::WobbleAngle(2, 0.25f), GigaZovaProj::WobbleAngle(0, 0.25f));
    GigaZovaProj* even = Fire(0);
    GigaZovaProj* odd = Fire(1);
    tbActorWatch evenWatch(even), oddWatch(odd);
    const f32 startY = even->GetPosition().y;
    m_kit.Frames(20);
    EXPECT_EQ(even->GetCombat().GetAttackMask(), 1u);
    EXPECT_GT(even->GetPosition().x, 1.0f);
    EXPECT_NEAR(even->GetPosition().x, odd->GetPosition().x, 1e-4f);
    EXPECT_GT(std::fabs(even->GetPosition().y - startY), 0.05f);
    EXPECT_NEAR(even->GetPosition().y - startY, startY - odd->GetPosition().y, 1e-4f);
    // Flame bursts trail behind it.
    EXPECT_GT(tbRootChildren::CountOfClass<AnimEffect>(m_kit.Env()), 0);

    while (even->GetStateComponent().GetTimeInState() < GigaZovaProj::kLifetime - 0.02f) m_kit.Frames(1);
    EXPECT_FALSE(evenWatch.IsLeaving());
    m_kit.Frames(2);
    EXPECT_TRUE(evenWatch.IsLeaving());
    EXPECT_TRUE(oddWatch.IsLeaving());
}

TEST_F(GigaZovaProjTest, ALandedBlowBurstsItHarmlessly) {
    GigaZovaProj* shot = Fire(0);
    tbActorWatch watch(shot);
    m_kit.Frames(2);
    shot->OnAttackLanded(nullptr, 1);
    m_kit.Frames(1);
    ASSERT_EQ(shot->GetState(), GigaZovaProj::kState_Burst);
    EXPECT_EQ(shot->GetCombat().GetAttackMask(), 0u);
    EXPECT_EQ(shot->GetCombat().GetDefenseMask(), 0u);
    for (int32 f = 0; f < 30 && !watch.IsLeaving(); ++f) m_kit.Frames(1);
    EXPECT_TRUE(watch.IsLeaving());
}

}  // namespace

}  // namespace GigaZovaProjTests
