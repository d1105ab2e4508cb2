// The alchemist's running wave: intro, then idle for as long as it is kept, then the outro and
// gone; an outro asked for during the intro replaces it; and it strikes for its player.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/gkEnv.h"
#include "ObjectTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "combat/CombatCore.h"
#include "heroes/RunningWave.h"
#include "scene/tbActorRef.h"
#include "tbGLTestContext.h"
#include "tbSampleLaunchers.h"
#include "tbTestFrame.h"

namespace RunningWaveTests {

namespace {

class RunningWaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleLaunchers::WriteRunningWave(".", &error)) << error;
        m_screen = std::make_unique<ObjectTestScreen>();
        m_screen->MoveCamera(0.0f, 0.0f);
    }
    RunningWave* Make(int32 player = 1) {
        auto* wave = new RunningWave(&m_screen->Env(), tbVector3(0.0f, 0.0f, 0.0f), player);
        m_screen->AddToScreen(wave);
        return wave;
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(RunningWaveTest, ItRisesRollsUntilReleasedThenSinksAndGoes) {
    RunningWave* wave = Make(1);
    tbActorRef ref(wave);
    EXPECT_EQ(wave->GetCombat().GetAttackMask(), RunningWave::kAttackMask);
    EXPECT_EQ(wave->GetCombat().GetAttackPlayerIndex(), 1);
    EXPECT_EQ(wave->GetPhase(), RunningWave::kPhase_Intro);
    EXPECT_TRUE(wave->GetAnim()->IsPlaying("intro"));
    // The intro lasts 0.1 s; the idle then runs for as long as the wave is kept.
    for (int32 i = 0; i < 10; ++i) m_screen->Frame(kFrame);
    EXPECT_EQ(wave->GetPhase(), RunningWave::kPhase_Idle);
    for (int32 i = 0; i < 300; ++i) m_screen->Frame(kFrame);
    ASSERT_TRUE(ref.Get()) << "an idle wave never ends by itself";
    EXPECT_TRUE(wave->GetAnim()->IsPlaying("idle"));
    wave->PlayOutro();
    EXPECT_TRUE(wave->IsEnding());
    for (int32 i = 0; i < 3 && ref.Get(); ++i) m_screen->Frame(kFrame);
    EXPECT_FALSE(ref.Get());
}

TEST_F(RunningWaveTest, AnOutroDuringTheIntroReplacesItAndTheWaveGoesWithoutIdling) {
    RunningWave* wave = Make(0);
    tbActorRef ref(wave);
    m_screen->Frame(kFrame);
    ASSERT_EQ(wave->GetPhase(), RunningWave::kPhase_Intro);
    wave->PlayOutro();
    EXPECT_TRUE(wave->GetAnim()->IsPlaying("outro"));
    bool idled = false;
    for (int32 i = 0; i < 5 && ref.Get(); ++i) {
        idled = idled || wave->GetAnim()->IsPlaying("idle");
        m_screen->Frame(kFrame);
    }
    EXPECT_FALSE(ref.Get());
    EXPECT_FALSE(idled);
}

}  // namespace

}  // namespace RunningWaveTests
