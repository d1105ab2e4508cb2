// The smoke cloud: its drift, the sound at 2.75 s, the cover it gives while it lasts, the outro
// at 4.5 s, and the versus fighter's cloud that stays in place.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "PlayerTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "effects/EffectHooks.h"
#include "effects/SmokeExplosion.h"
#include "framework/gkEnv.h"
#include "scene/tbActorRef.h"
#include "tbSampleEffects.h"
#include "world/tbEnv.h"
#include "tbTestFrame.h"

namespace SmokeExplosionTests {

namespace {

tbVector3 g_lastCentre;

class SmokeExplosionTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_screen = std::make_unique<PlayerTestScreen>();
        std::string error;
        ASSERT_TRUE(tbSampleEffects::Write(".", &error)) << error;
        m_saved = EffectHooks::Get();
        // Stands in for an alchemist standing still at the origin.
        EffectHooks::Get().refreshSmokeCover = [](tbEnv*, const tbVector3& centre, const tbVector3& half) {
            g_lastCentre = centre;
            return std::fabs(centre.x) < half.x + 0.2f;
        };
    }
    void TearDown() override {
        EffectHooks::Get() = m_saved;
        m_screen.reset();
    }
    void Run(f32 seconds) {
        for (f32 t = 0.0f; t < seconds - 1e-4f; t += kFrame) m_screen->Frame();
    }

    std::unique_ptr<PlayerTestScreen> m_screen;
    EffectHooks m_saved;
};

TEST_F(SmokeExplosionTest, DriftsCoversSoundsAndEnds) {
    auto* cloud = new SmokeExplosion(&m_screen->Env(), tbVector3(0, 1, 0), tbVector3(1, 0, 0));
    m_screen->Env().AddActor(cloud);
    tbActorRef ref(cloud);
    EXPECT_NEAR(cloud->GetPosition().y, 0.2f, 1e-4f) << "lowered by 0.8";
    EXPECT_TRUE(cloud->GetAnim()->IsPlaying("intro"));
    Run(1.0f);
    EXPECT_NEAR(cloud->GetPosition().x, 1.5f, 0.05f);
    EXPECT_NEAR(g_lastCentre.x, cloud->GetPosition().x, 1e-4f) << "the area follows the cloud";
    EXPECT_TRUE(cloud->GetAnim()->IsPlaying("idle"));
    Run(1.7f);
    EXPECT_FALSE(cloud->HasPlayedSound());
    Run(0.1f);
    EXPECT_TRUE(cloud->HasPlayedSound());
    // Covered while the cloud is within reach of the origin (3.2 + 0.2): about 2.27 s of it.
    const int32 covers = cloud->GetCoverCount();
    EXPECT_NEAR(f32(covers) * kFrame, 3.4f / 1.5f, 0.1f);
    Run(1.75f);
    ASSERT_TRUE(ref.Get());
    EXPECT_TRUE(cloud->GetAnim()->IsPlaying("outro"));
    Run(0.5f);
    EXPECT_FALSE(ref.Get());
}

TEST_F(SmokeExplosionTest, TheVersusCloudStaysAndPlaysOut) {
    auto* cloud = new SmokeExplosion(&m_screen->Env(), tbVector3(4, 1, 0), tbVector3(-1, 0, 0));
    cloud->m_stationary = true;
    m_screen->Env().AddActor(cloud);
    tbActorRef ref(cloud);
    int32 frames = 0;
    while (ref.Get() && frames < 120) {
        EXPECT_NEAR(cloud->GetPosition().x, 4.0f, 1e-4f);
        m_screen->Frame();
        ++frames;
    }
    EXPECT_FALSE(ref.Get()) << "intro and outro, then gone";
    EXPECT_EQ(g_lastCentre.x == 4.0f, false) << "it covers nobody";
}

}  // namespace

}  // namespace SmokeExplosionTests
