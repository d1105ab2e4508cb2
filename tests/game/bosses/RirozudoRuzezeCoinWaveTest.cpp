// The coin wave: it never takes a hit, a delayed splash stays hidden and harmless until its
// delay has run, and a running wave moves at 25 a second until 2.25 s have passed.
#include <gtest/gtest.h>

#include <string>

#include "EnemyTestKit.h"
#include "anim/tbAnimComponent.h"
#include "bosses/RirozudoRuzezeCoinWave.h"
#include "tbActorWatch.h"
#include "tbSampleRirozudoBoss.h"

namespace RirozudoRuzezeCoinWaveTests {

namespace {

using Wave = RirozudoRuzezeCoinWave;

class RirozudoRuzezeCoinWaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleRirozudoBoss::Write(".", &error)) << error;
    }
    EnemyTestKit m_kit;
};

TEST_F(RirozudoRuzezeCoinWaveTest, NoBlowEverHitsIt) {
    Wave* wave = m_kit.Shoot<Wave>(tbVector3(), 1);
    for (int32 type : {1, 2, 4, 27, 34}) EXPECT_EQ(wave->GetHitFlags(EnemyTestKit::Blow(type, tbVector3())), 0u);
}

TEST_F(RirozudoRuzezeCoinWaveTest, ADelayedSplashWaitsHiddenAndHarmless) {
    Wave* wave = m_kit.Shoot<Wave>(tbVector3(), 0);
    tbActorWatch watch(wave);
    wave->SetDelay(0.2f);
    m_kit.Frames(6);
    EXPECT_FALSE(wave->GetAnim()->IsVisible());
    EXPECT_FALSE(wave->GetCombat().IsAttackEnabled());
    m_kit.Frames(8);
    EXPECT_TRUE(wave->GetAnim()->IsVisible()) << "shown once its delay has run";
    EXPECT_TRUE(wave->GetCombat().IsAttackEnabled());
    m_kit.RunFor(1.0f);
    EXPECT_TRUE(watch.IsLeaving()) << "gone when the splash has played";
}

TEST_F(RirozudoRuzezeCoinWaveTest, ARunningWaveMovesAlongItsFacingForItsLife) {
    Wave* wave = m_kit.Shoot<Wave>(tbVector3(0.0f, 0.0f, 0.0f), -1);
    tbActorWatch watch(wave);
    m_kit.RunFor(1.0f);
    EXPECT_NEAR(wave->GetPosition().x, -25.0f, 0.5f);
    EXPECT_EQ(wave->GetPhase(), Wave::kPhase_Run) << "the intro gives way to the endless run";
    m_kit.RunFor(1.2f);
    EXPECT_FALSE(watch.IsLeaving());
    m_kit.RunFor(0.1f);
    EXPECT_TRUE(watch.IsLeaving()) << "removed at 2.25 s";
}

}  // namespace

}  // namespace RirozudoRuzezeCoinWaveTests
