// The raft: it falls where no water holds it, rises from under the surface at up to 10 and
// locks its waterline onto the surface, drifts on its sine, and is never hurt.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ObjectTestScreen.h"
#include "framework/gkEnv.h"
#include "StruckObjectKit.h"
#include "anim/tbAnimComponent.h"
#include "objects/FloatingPlatform.h"
#include "objects/WaterSurfaceFloat.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "tbGLTestContext.h"
#include "tbSamplePlatforms.h"

namespace FloatingPlatformTests {

namespace {

using StruckObjectKit::kFrame;

constexpr f32 kSurface = 0.0f;
constexpr uint32 kWater = 0x100;

class FloatingPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSamplePlatforms::WriteBundles(".", &error)) << error;
        m_screen = std::make_unique<ObjectTestScreen>();
        m_screen->MoveCamera(0.0f, 0.0f);
    }
    FloatingPlatform* Make(f32 x, f32 y, const ObjectTestScreen::Properties& keys = {}) {
        return m_screen->Spawn<FloatingPlatform>(keys, tbVector3(x, y, 0.0f));
    }
    f32 Waterline(const FloatingPlatform* raft) const { return raft->GetPosition().y + FloatingPlatform::kWaterline; }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(FloatingPlatformTest, InMidAirItFallsAtSixtyFourAndLoopsDefault) {
    StruckObjectKit::AddSolid(&m_screen->Env(), -30.0f, 30.0f, -10.0f);
    FloatingPlatform* raft = Make(0.0f, 5.0f);
    m_screen->Frame(kFrame);
    m_screen->Frame(kFrame);
    EXPECT_EQ(raft->GetLastResult(), WaterSurfaceFloat::kResult_Dry);
    EXPECT_EQ(raft->GetBody()->m_acceleration.y, -64.0f);
    EXPECT_TRUE(raft->GetAnim()->IsPlaying("Default"));
    for (int32 i = 0; i < 120; ++i) m_screen->Frame(kFrame);
    EXPECT_LT(raft->GetPosition().y, 0.0f);
    EXPECT_GT(raft->GetPosition().y, -11.0f) << "it lands on the floor";
}

TEST_F(FloatingPlatformTest, PushedUnderItRisesAtTenAndLocksOntoTheSurface) {
    StruckObjectKit::AddSolid(&m_screen->Env(), -30.0f, 30.0f, kSurface, kWater, 10.0f);
    FloatingPlatform* raft = Make(0.0f, kSurface - 2.0f - FloatingPlatform::kWaterline);
    f32 fastest = 0.0f;
    int32 frames = 0;
    while (raft->GetLastResult() != WaterSurfaceFloat::kResult_Floating && frames < 180) {
        m_screen->Frame(kFrame);
        fastest = std::max(fastest, raft->GetBody()->GetVelocity().y);
        ++frames;
    }
    ASSERT_EQ(raft->GetLastResult(), WaterSurfaceFloat::kResult_Floating);
    EXPECT_LE(fastest, 10.0f + 1e-4f);
    EXPECT_GE(Waterline(raft), kSurface - 0.3f - 0.2f);
    for (int32 i = 0; i < 30; ++i) m_screen->Frame(kFrame);
    EXPECT_NEAR(Waterline(raft), kSurface, 0.02f) << "the waterline on the surface";
    EXPECT_EQ(raft->GetLastResult(), WaterSurfaceFloat::kResult_Floating);
    EXPECT_TRUE(raft->GetAnim()->IsPlaying("float"));
}

TEST_F(FloatingPlatformTest, ItDriftsOnItsSineAndAPushMovesTheSwing) {
    StruckObjectKit::AddSolid(&m_screen->Env(), -30.0f, 30.0f, kSurface, kWater, 10.0f);
    FloatingPlatform* raft =
        Make(0.0f, kSurface - FloatingPlatform::kWaterline, {{"PATROL_X", "2"}, {"PATROL_TIME", "8"}});
    EXPECT_NEAR(raft->GetDriftWidth(), 3.2f, 1e-5f);
    for (int32 i = 0; i < 10; ++i) m_screen->Frame(kFrame);
    const f32 anchor = raft->GetAnchorX();
    f32 lo = 1e9f, hi = -1e9f;
    for (int32 i = 0; i < 8 * 60; ++i) {
        m_screen->Frame(kFrame);
        lo = std::min(lo, raft->GetPosition().x);
        hi = std::max(hi, raft->GetPosition().x);
    }
    EXPECT_NEAR(hi - anchor, 1.6f, 0.05f);
    EXPECT_NEAR(anchor - lo, 1.6f, 0.05f);

    const struct {
        const char* time;
        f32 period;
    } periods[] = {{"0", 8.0f}, {"-3", 8.0f}, {"4", 4.0f}};
    f32 x = 10.0f;
    for (const auto& p : periods) {
        FloatingPlatform* other =
            Make(x, kSurface - FloatingPlatform::kWaterline, {{"PATROL_X", "1"}, {"PATROL_TIME", p.time}});
        x += 5.0f;
        EXPECT_EQ(other->GetDriftPeriod(), p.period) << p.time;
    }
}

TEST_F(FloatingPlatformTest, AttacksNeverHurtIt) {
    FloatingPlatform* raft = Make(0.0f, 0.0f);
    for (int32 type : {1, 4, 5, 6, 7}) EXPECT_EQ(raft->GetHitFlags(StruckObjectKit::Attack(type)), 0u) << type;
}

}  // namespace

}  // namespace FloatingPlatformTests
