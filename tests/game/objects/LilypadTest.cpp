// The lilypad: its bounce speeds, its settling on the water or the ground, the dip while it is
// stood on, and "depress" when bounced on or struck.
#include <gtest/gtest.h>

#include <memory>

#include "BlockTestKit.h"
#include "ObjectTestScreen.h"
#include "framework/gkEnv.h"
#include "StruckObjectKit.h"
#include "anim/tbAnimComponent.h"
#include "objects/Lilypad.h"
#include "objects/WaterSurfaceFloat.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "tbGLTestContext.h"
#include "tbSamplePlatforms.h"

namespace LilypadTests {

namespace {

using StruckObjectKit::kFrame;

constexpr f32 kSurface = 0.0f;
constexpr uint32 kWater = 0x100;

class LilypadTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSamplePlatforms::WriteBundles(".", &error)) << error;
        m_screen = std::make_unique<ObjectTestScreen>();
        m_screen->MoveCamera(0.0f, 0.0f);
    }
    Lilypad* Make(f32 x, f32 y, const ObjectTestScreen::Properties& keys = {}) {
        return m_screen->Spawn<Lilypad>(keys, tbVector3(x, y, 0.0f));
    }
    void Run(int32 frames) {
        for (int32 i = 0; i < frames; ++i) m_screen->Frame(kFrame);
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(LilypadTest, BounceSpeedsByBounceHeight) {
    const struct {
        const char* height;
        f32 speed;
    } cases[] = {{nullptr, 42.0f}, {"0", 42.0f}, {"2", 22.5f}, {"5", 42.0f}};
    f32 x = -10.0f;
    for (const auto& c : cases) {
        Lilypad* pad = c.height ? Make(x, 5.0f, {{"bounceHeight", c.height}}) : Make(x, 5.0f);
        x += 5.0f;
        EXPECT_NEAR(pad->GetBounceSpeed(), c.speed, 1e-4f) << (c.height ? c.height : "none");
        EXPECT_NEAR(pad->GetBounceTime(), 0.46666667f, 1e-6f);
    }
}

TEST_F(LilypadTest, ItSettlesAtTheSurfaceOrRestsOnDryGround) {
    StruckObjectKit::AddSolid(&m_screen->Env(), -30.0f, 0.0f, -6.0f);
    StruckObjectKit::AddSolid(&m_screen->Env(), 5.0f, 30.0f, kSurface, kWater, 10.0f);
    Lilypad* dry = Make(-10.0f, 2.0f);
    Lilypad* wet = Make(10.0f, kSurface + 0.8f - 1.0f);
    Run(300);
    EXPECT_EQ(dry->GetLastResult(), WaterSurfaceFloat::kResult_Dry);
    EXPECT_LT(dry->GetPosition().y, -4.0f);
    EXPECT_GT(dry->GetPosition().y, -7.0f) << "on the ground";
    EXPECT_EQ(wet->GetLastResult(), WaterSurfaceFloat::kResult_Floating);
    EXPECT_NEAR(wet->GetPosition().y - 0.8f, kSurface, 0.02f);
}

TEST_F(LilypadTest, StandingOnItDipsItAndSteppingOffRaisesIt) {
    StruckObjectKit::AddSolid(&m_screen->Env(), -30.0f, 30.0f, kSurface, kWater, 10.0f);
    Lilypad* pad = Make(0.0f, kSurface + 0.8f);
    Run(30);
    ASSERT_EQ(pad->GetLastResult(), WaterSurfaceFloat::kResult_Floating);
    const f32 rest = pad->GetPosition().y;
    const tbVector3 picture = pad->GetAnim()->GetOffset();
    tbActor* rider = BlockTestKit::AddFaller(&m_screen->Env(), pad->GetPosition() + tbVector3(0.0f, 1.0f, 0.0f));
    Run(30);
    EXPECT_NEAR(pad->GetDipOffset().y, -Lilypad::kDip, 1e-5f);
    EXPECT_NEAR(pad->GetPosition().y, rest - Lilypad::kDip, 0.02f);
    EXPECT_NEAR(pad->GetAnim()->GetOffset().y, picture.y + Lilypad::kDip, 1e-4f) << "the picture stays";
    EXPECT_TRUE(pad->GetAnim()->IsPlaying("standing"));
    EXPECT_EQ(pad->GetLastResult(), WaterSurfaceFloat::kResult_Floating) << "it floats as if undipped";
    rider->SetFlag(tbActor::kFlag_DestroyPending);
    Run(3);
    EXPECT_EQ(pad->GetDipOffset().y, 0.0f);
    EXPECT_NEAR(pad->GetPosition().y, rest, 0.02f);
}

TEST_F(LilypadTest, BouncedOrStruckItDepressesThenRests) {
    Lilypad* pad = Make(0.0f, 5.0f);
    Run(2);
    EXPECT_EQ(pad->GetHitFlags(StruckObjectKit::Attack(4)), 0u);
    EXPECT_EQ(pad->GetHitFlags(StruckObjectKit::Attack(28)), 0u);
    EXPECT_EQ(pad->GetHitFlags(StruckObjectKit::Attack(5)), 1u);
    pad->Bounce();
    m_screen->Frame(kFrame);
    EXPECT_EQ(pad->GetState(), Lilypad::kState_Bounced);
    EXPECT_TRUE(pad->GetAnim()->IsPlaying("depress"));
    Run(15);
    EXPECT_EQ(pad->GetState(), Lilypad::kState_Rest);
    pad->OnDamaged(StruckObjectKit::Attack(5));
    m_screen->Frame(kFrame);
    EXPECT_EQ(pad->GetState(), Lilypad::kState_Struck);
}

}  // namespace

}  // namespace LilypadTests
