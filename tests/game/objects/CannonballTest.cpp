// The cannonball: launch offsets by size, facing and angle, hit rules, arming, the scaled box,
// wall bursts and cuts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ObjectTestScreen.h"
#include "StruckObjectKit.h"
#include "combat/AttackData.h"
#include "effects/AnimEffect.h"
#include "framework/gkEnv.h"
#include "objects/Cannonball.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "tbGLTestContext.h"
#include "tbSampleRiders.h"

namespace CannonballTests {

namespace {

TEST(CannonballTable, LaunchOffsetsBySizeFacingAndAngle) {
    using C = Cannonball;
    const struct {
        int32 size;
        f32 facing, angle;
        bool nudge;
        f32 x, y, dx, dy;
    } cases[] = {
        {C::kSize_Big, 1.0f, 0.0f, false, 2.2f, 1.59f, 1.0f, 0.0f},
        {C::kSize_Big, -1.0f, 0.0f, false, -3.8f, 1.59f, -1.0f, 0.0f},
        {C::kSize_Small, 0.0f, 0.0f, false, 0.0f, 0.775f, 1.0f, 0.0f},
        {C::kSize_Small, -1.0f, 0.0f, false, -3.0f, 0.775f, -1.0f, 0.0f},
        {C::kSize_Big, 1.0f, 1.5f, false, -1.6f, -0.81f, 0.0f, 1.0f},
        {C::kSize_Small, -1.0f, 1.5f, false, -0.8f, -2.075f, 0.0f, 1.0f},
        {C::kSize_Big, 1.0f, -1.5f, false, 1.6f, 0.79f, 0.0f, -1.0f},
        {C::kSize_Small, -1.0f, -1.5f, false, -5.2f, 1.825f, 0.0f, -1.0f},
        // The up and down ranges are open: 1.4 and 1.6 fire sideways.
        {C::kSize_Big, 1.0f, 1.6f, false, 2.2f, 1.59f, 1.0f, 0.0f},
        {C::kSize_Big, 1.0f, 1.4f, false, 2.2f, 1.59f, 1.0f, 0.0f},
        {C::kSize_Big, -1.0f, -1.6f, false, -3.8f, 1.59f, -1.0f, 0.0f},
        {C::kSize_Big, 1.0f, 0.0f, true, 2.2f, 1.81f, 1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        const C::Launch l = C::LaunchFor(c.size, c.facing, c.angle, c.nudge);
        const std::string at = std::to_string(c.size) + " " + std::to_string(c.facing) + " " + std::to_string(c.angle);
        EXPECT_NEAR(l.offset.x, c.x, 1e-5f) << at;
        EXPECT_NEAR(l.offset.y, c.y, 1e-5f) << at;
        EXPECT_EQ(l.direction.x, c.dx) << at;
        EXPECT_EQ(l.direction.y, c.dy) << at;
    }
}

TEST(CannonballTable, HitFlagsAndCuts) {
    using C = Cannonball;
    const struct {
        int32 type;
        tbVector3 knockback;
        int32 size;
        uint32 flags;
        int32 state;
        f32 cutKind;
    } cases[] = {
        {4, {1.0f, 0.0f, 0.0f}, C::kSize_Big, 0x8042, C::kState_Flying, -1.0f},
        {40, {-1.0f, 0.0f, 0.0f}, C::kSize_Big, 0x4B, C::kState_Flying, -1.0f},
        {5, {1.0f, 0.0f, 0.0f}, C::kSize_Big, 0x4B, C::kState_Flying, -1.0f},
        {28, {}, C::kSize_Big, 0x40001, C::kState_Flying, -1.0f},
        {26, {1.0f, 0.0f, 0.0f}, C::kSize_Big, 0x40001, C::kState_Cut, 0.0f},
        {26, {1.0f, 1.0f, 0.0f}, C::kSize_Big, 0x40001, C::kState_Cut, 1.0f},
        {27, {-1.0f, 1.0f, 0.0f}, C::kSize_Big, 0x40001, C::kState_Cut, 2.0f},
        {27, {1.0f, 1.0f, 0.0f}, C::kSize_Small, 0x40001, C::kState_Burst, -1.0f},
        {35, {}, C::kSize_Big, 2, C::kState_Flying, -1.0f},
        {19, {}, C::kSize_Small, 2, C::kState_Flying, -1.0f},
        {3, {}, C::kSize_Big, 0, C::kState_Flying, -1.0f},
    };
    for (const auto& c : cases) {
        int32 state = C::kState_Flying;
        f32 cut = -1.0f;
        EXPECT_EQ(C::HitFlagsFor(c.type, c.knockback, c.size, &state, &cut), c.flags) << c.type;
        EXPECT_EQ(state, c.state) << c.type;
        EXPECT_EQ(cut, c.cutKind) << c.type;
    }
}

class CannonballTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleRiders::WriteBundles(".", &error)) << error;
        StruckObjectKit::WriteBundles();
        m_screen = std::make_unique<ObjectTestScreen>();
        m_screen->MoveCamera(0.0f, 0.0f);
    }
    Cannonball* Fire(const ObjectTestScreen::Properties& keys, int32 size, f32 facing, f32 angle,
                     const tbVector3& at = tbVector3()) {
        return m_screen->Spawn<Cannonball>(keys, at, size, facing, angle);
    }
    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(CannonballTest, ScaledBoxesArmingAndTheMuzzleFlash) {
    const uint32 effects = AnimEffect::GetCreatedCount();
    Cannonball* half = Fire({{"SCALE_COLLISION", "0.5"}}, Cannonball::kSize_Big, 1.0f, 0.0f);
    Cannonball* zero = Fire({{"SCALE_COLLISION", "0"}}, Cannonball::kSize_Big, 1.0f, 0.0f);
    EXPECT_EQ(AnimEffect::GetCreatedCount(), effects + 2) << "one muzzle flash a ball";
    EXPECT_NEAR(half->GetHalfSize().y, 0.795f, 1e-5f);
    EXPECT_NEAR(half->GetPosition().y, 1.59f - 0.795f, 1e-4f) << "lowered by the height it lost";
    EXPECT_NEAR(zero->GetHalfSize().y, 1.59f, 1e-5f) << "a scale of 0 is ignored";
    EXPECT_EQ(half->GetTypeKey(), Cannonball::kTypeBig);
    EXPECT_FALSE(half->IsArmed());
    StruckObjectKit::RunFor(*m_screen, 0.1f);
    EXPECT_FALSE(half->IsArmed());
    StruckObjectKit::RunFor(*m_screen, 0.15f);
    EXPECT_TRUE(half->IsArmed());
    EXPECT_GT(half->GetPosition().x, 2.2f + 1.5f) << "flying right at 8 units a second";
}

TEST_F(CannonballTest, WallsBurstItAndCutsSplitIt) {
    // A wall across the flight path 6 units right of the muzzle.
    StruckObjectKit::AddSolid(&m_screen->Env(), 8.0f, 9.0f, 10.0f, StruckObjectKit::kLevelSolid, 20.0f);
    Fire({}, Cannonball::kSize_Big, 1.0f, 0.0f);
    const uint32 before = AnimEffect::GetCreatedCount();
    bool burst = false;
    for (int32 i = 0; i < 90 && !burst; ++i) {
        m_screen->Frame(StruckObjectKit::kFrame);
        burst = AnimEffect::GetCreatedCount() >= before + 4;
    }
    EXPECT_TRUE(burst) << "four pieces from an uncut big ball";
    m_screen->Frame(StruckObjectKit::kFrame);
    EXPECT_EQ(m_screen->Env().CountActorsByType(Cannonball::kTypeBig), 0u);

    Cannonball* cut = Fire({}, Cannonball::kSize_Big, -1.0f, 0.0f, tbVector3(0.0f, -5.0f, 0.0f));
    m_screen->Frame(StruckObjectKit::kFrame);
    StruckObjectKit::AttackSpec slash;
    slash.type = 26;
    slash.knockback = tbVector3(1.0f, -1.0f, 0.0f);
    EXPECT_EQ(cut->GetHitFlags(StruckObjectKit::Attack(slash)), 0x40001u);
    m_screen->Frame(StruckObjectKit::kFrame);
    EXPECT_EQ(cut->GetState(), Cannonball::kState_Cut);
    EXPECT_EQ(cut->GetCutKind(), 2.0f);
    const uint32 pieces = AnimEffect::GetCreatedCount();
    StruckObjectKit::RunFor(*m_screen, 0.5f);
    ASSERT_NE(cut->GetHalfAnim(), nullptr);
    EXPECT_EQ(AnimEffect::GetCreatedCount(), pieces) << "the halves drift before they burst";
    StruckObjectKit::RunFor(*m_screen, 0.6f);
    EXPECT_EQ(AnimEffect::GetCreatedCount(), pieces + 2) << "a cut ball bursts in two";
    EXPECT_EQ(m_screen->Env().CountActorsByType(Cannonball::kTypeBig), 0u);
}

}  // namespace

}  // namespace CannonballTests
