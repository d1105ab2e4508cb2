// Velocity fades traced at fixed steps on a physics character and on a plain body.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "player/VelocityFadeComponent.h"

namespace VelocityFadeComponentTests {

namespace {

class VelocityFadeComponentTest : public ::testing::Test {
protected:
    tbPhysicsWorldComponent m_world{tbVector3(0, -32, 0)};
    std::unique_ptr<tbPhysicsCharacterBox2D> m_character{tbPhysicsUtils::CreateCharacterBody(
        &m_world, nullptr,
        tbCharacterBodyDef(tbVector3(), tbVector3(0.5f, 1, 0)).Gravity(1.0f).Priority(1).PlaceBody())};
    std::unique_ptr<tbPhysicsComponentBox2D> m_box{tbPhysicsUtils::CreateBoxBody(
        &m_world, nullptr, tbBoxBodyDef(tbVector3(5, 0, 0), tbVector3(0.5f, 0.5f, 0)).Gravity(1.0f).Filter(1, 0))};
};

TEST_F(VelocityFadeComponentTest, ACharactersVelocityFadesLinearly) {
    VelocityFadeComponent fade(m_character.get());
    fade.SetX(10, 0.5f);
    fade.SetY(-4, 0.2f);
    const f32 expectedX[] = {8, 6, 4, 2, 0};
    const f32 expectedY[] = {-2, 0, 0, 0, 0};
    for (int32 i = 0; i < 5; ++i) {
        m_character->SetVelocity(tbVector3(0, 0, 0));
        fade.Update(0.1f);
        EXPECT_NEAR(m_character->GetVelocity().x, expectedX[i], 1e-4) << i;
        EXPECT_NEAR(m_character->GetVelocity().y, expectedY[i], 1e-4) << i;
        EXPECT_NEAR(m_character->GetMovement().x, 0.0f, 1e-6) << "a character's velocity is set, not its movement";
    }
    EXPECT_NEAR(fade.GetFade().x, 0.0f, 1e-6);
    EXPECT_EQ(fade.GetFade().y, 0.0f);

    // With use-movement, and on a plain body, the speed goes into the pending movement.
    fade.SetUseMovement(true);
    fade.SetX(10, 0.5f);
    const f32 before = m_character->GetMovement().x;
    fade.Update(0.1f);
    EXPECT_NEAR(m_character->GetMovement().x - before, 8.0f, 1e-4);
    EXPECT_NEAR(fade.GetFadeX(), 0.8f, 1e-6);
    VelocityFadeComponent plain(m_box.get());
    plain.SetY(3, 1.0f);
    plain.Update(0.25f);
    EXPECT_NEAR(m_box->GetMovement().y, 2.25f, 1e-5);
    EXPECT_EQ(m_box->GetLinearVelocity(), tbVector3());
}

TEST_F(VelocityFadeComponentTest, AFadeTracedAtTheFixedStep) {
    constexpr f32 kDt = 1.0f / 60.0f;
    VelocityFadeComponent fade(m_character.get());
    fade.SetX(-12, 0.25f);
    for (int32 k = 1; k <= 16; ++k) {
        fade.Update(kDt);
        const f32 left = std::max(0.25f - f32(k) * kDt, 0.0f);
        EXPECT_NEAR(m_character->GetVelocity().x, -12.0f * left / 0.25f, 1e-3) << k;
        EXPECT_NEAR(fade.GetFadeX(), left / 0.25f, 1e-4) << k;
    }
    m_character->SetVelocity(tbVector3(3, 0, 0));
    fade.Update(kDt);
    EXPECT_EQ(m_character->GetVelocity().x, 3.0f) << "a finished fade leaves the body alone";
}

TEST_F(VelocityFadeComponentTest, ZeroSpeedsPausesAndClearsChangeNothing) {
    VelocityFadeComponent fade(m_character.get());
    m_character->SetVelocity(tbVector3(7, 7, 0));
    fade.SetX(0, 1.0f);
    fade.Update(0.1f);
    EXPECT_EQ(m_character->GetVelocity(), tbVector3(7, 7, 0)) << "a fade of speed 0 does nothing";
    EXPECT_EQ(fade.GetFadeX(), 1.0f);

    fade.SetX(5, 1.0f);
    fade.SetPaused(true);
    fade.Update(0.5f);
    EXPECT_EQ(m_character->GetVelocity().x, 7.0f);
    fade.SetPaused(false);
    fade.ClearX();
    fade.Update(0.5f);
    EXPECT_EQ(m_character->GetVelocity().x, 7.0f);
    EXPECT_EQ(fade.GetFadeX(), 0.0f);
    fade.SetY(5, 1.0f);
    fade.Reset();
    EXPECT_EQ(fade.GetFade(), tbVector3());
}

}  // namespace

}  // namespace VelocityFadeComponentTests
