// The star field: its 108 stars by index (band, depth, palette), the blink in and out, drift
// with parallax and wrap, the warp and SlowToStop, and a second entry keeping the stars.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ObjectTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "effects/StarField.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "tbGLTestContext.h"
#include "world/tbGameCamera.h"
#include "tbTestFrame.h"

namespace StarFieldTests {

namespace {

class StarFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        tbRandom::Seed(21);
        m_screen = std::make_unique<ObjectTestScreen>();
        m_screen->MoveCamera(30, 5);
        m_field = std::make_unique<StarField>(&m_screen->Env());
        tbShape view;
        m_screen->Camera().GetViewBounds(view);
        m_hx = view.GetHalfExtentsRef().x;
        m_hy = view.GetHalfExtentsRef().y;
    }
    void Show() {
        m_field->GetStateComponent().SetState(StarField::kState_Appearing);
        m_field->Update(kFrame);
    }
    int32 Visible() const {
        int32 n = 0;
        for (int32 i = 0; i < StarField::kStarCount; ++i) n += m_field->GetStar(i)->IsVisible() ? 1 : 0;
        return n;
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    std::unique_ptr<StarField> m_field;
    f32 m_hx = 0, m_hy = 0;
};

TEST_F(StarFieldTest, StarsByIndex) {
    EXPECT_FALSE(m_field->IsPopulated());
    Show();
    ASSERT_TRUE(m_field->IsPopulated());
    EXPECT_FLOAT_EQ(m_field->GetOrigin().x, 30.0f);
    EXPECT_FLOAT_EQ(m_field->GetOrigin().y, 5.0f);
    const f32 r = m_hx > m_hy ? m_hx : m_hy;
    for (int32 i = 0; i < StarField::kStarCount; ++i) {
        const tbAnimComponent* star = m_field->GetStar(i);
        const tbVector3 o = star->GetOffset();
        if (i >= 65) {
            EXPECT_GE(o.y, 4.0f) << i;
            EXPECT_LE(o.y, 12.0f) << i;
        } else {
            EXPECT_GE(o.y, -16.0f) << i;
            EXPECT_LE(o.y, 4.0f) << i;
        }
        EXPECT_GE(o.x, -r) << i;
        EXPECT_LE(o.x, r) << i;
        const f32 t = (o.y + 16.0f) / 32.0f;
        EXPECT_NEAR(o.z, 12.0f * t + 5.0f, 1e-4f) << i;
        const f32 size = o.y >= 4.0f ? 1.0f : (o.y >= -4.0f ? 0.5f : 0.0f);
        EXPECT_NEAR(star->GetRenderObject().m_drawDepth, 28.0f * t + 8.0f + size, 1e-4f) << i;
        EXPECT_GE(m_field->GetPhase(i), 0.0f);
        EXPECT_LE(m_field->GetPhase(i), 0.5f);
        EXPECT_GE(star->GetSpeed(), 0.2f);
        EXPECT_LE(star->GetSpeed(), 1.2f);
        EXPECT_TRUE(star->GetRenderObject().m_stencilMasked);
    }
    const struct {
        int32 star, palette;
        f32 offset;
    } palettes[] = {{0, 461, 0.18f}, {15, 461, 0.18f}, {8, 24, 0.04f},  {16, 24, 0.04f}, {7, 11, 0.04f},
                    {1, 33, 0.04f},  {9, 33, 0.04f},   {2, 25, -0.04f}, {4, 25, -0.04f}};
    for (const auto& p : palettes) {
        EXPECT_EQ(StarField::PaletteOf(p.star), p.palette) << p.star;
        EXPECT_FLOAT_EQ(m_field->GetStar(p.star)->GetRenderObject().m_paletteCyclePhase, p.offset) << p.star;
    }
}

TEST_F(StarFieldTest, BlinksInThenOutAndASecondEntryKeepsItsStars) {
    Show();
    tbAnimComponent* first = m_field->GetStar(0);
    EXPECT_LT(Visible(), 5) << "only stars whose phase is 0 blink at once";
    for (int32 i = 0; i < 30; ++i) m_field->Update(kFrame);
    const int32 midway = Visible();
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, StarField::kStarCount);
    for (int32 i = 0; i < 25; ++i) m_field->Update(kFrame);
    EXPECT_EQ(m_field->GetStateComponent().GetState(), StarField::kState_Shown);
    EXPECT_EQ(Visible(), StarField::kStarCount);

    m_field->GetStateComponent().SetState(StarField::kState_Vanishing);
    m_field->Update(kFrame);
    EXPECT_EQ(Visible(), 0) << "every star toggles together while vanishing";
    m_field->Update(kFrame);
    EXPECT_EQ(Visible(), StarField::kStarCount);
    for (int32 i = 0; i < 130; ++i) m_field->Update(kFrame);
    EXPECT_EQ(m_field->GetStateComponent().GetState(), StarField::kState_Hidden);
    EXPECT_EQ(Visible(), 0);

    Show();
    EXPECT_EQ(m_field->GetStar(0), first);
    int32 owned = 0;
    for (int32 i = 0; i < StarField::kStarCount; ++i) owned += m_field->GetStar(i) ? 1 : 0;
    EXPECT_EQ(owned, StarField::kStarCount);
}

TEST_F(StarFieldTest, DriftMovesLowerStarsFasterAndWraps) {
    Show();
    m_field->m_mode = StarField::kMode_Drift;
    m_field->m_speed = 6.0f;
    tbAnimComponent* star = m_field->GetStar(3);
    const struct {
        f32 y, factor;
    } cases[] = {{0.0f, 0.65f}, {-0.5f * m_hy, 1.0f}, {-m_hy, 1.0f}, {m_hy, 0.1f}, {2.0f * m_hy, 0.1f}};
    for (const auto& c : cases) {
        star->SetOffset(tbVector3(0.0f, c.y, 9.0f));
        m_field->Update(kFrame);
        EXPECT_NEAR(star->GetOffset().x, c.factor * 6.0f * kFrame, 1e-5f) << c.y;
        EXPECT_FLOAT_EQ(star->GetOffset().z, 9.0f);
    }
    // Past the right edge by more than 5 it comes back 5 outside the left; and the other way.
    star->SetOffset(tbVector3(m_hx + 5.0f, 0.0f, 9.0f));
    m_field->Update(kFrame);
    EXPECT_FLOAT_EQ(star->GetOffset().x, -m_hx - 5.0f);
    m_field->m_speed = -6.0f;
    star->SetOffset(tbVector3(-m_hx - 5.0f, 0.0f, 9.0f));
    m_field->Update(kFrame);
    EXPECT_FLOAT_EQ(star->GetOffset().x, m_hx + 5.0f);
}

TEST_F(StarFieldTest, WarpFliesOutwardAndSlowToStopHoldsZero) {
    Show();
    m_field->m_mode = StarField::kMode_Warp;
    m_field->m_accel = 0.4f;
    m_field->m_speedLimit = 0.9f;
    for (int32 i = 0; i < 180; ++i) m_field->Update(kFrame);
    EXPECT_FLOAT_EQ(m_field->m_speed, 0.9f);
    for (int32 i = 0; i < StarField::kStarCount; ++i) {
        const tbAnimComponent* star = m_field->GetStar(i);
        const tbVector3 o = star->GetOffset();
        const f32 d = std::sqrt(o.x * o.x + o.y * o.y);
        EXPECT_LE(star->GetRenderObject().m_drawDepth, 36.0f) << i;
        // The depth follows the distance from the centre (the bias of the last move).
        EXPECT_NEAR(star->GetRenderObject().m_drawDepth, std::fmin(36.0f, 0.9f * d + 8.0f), 1e-3f) << i;
    }
    // One star straight out: its offset grows by the speed each update, not by the time.
    tbAnimComponent* star = m_field->GetStar(5);
    star->SetOffset(tbVector3(3.0f, 4.0f, 7.0f));
    m_field->Update(kFrame);
    EXPECT_NEAR(star->GetOffset().x, 3.0f + 0.6f * 0.9f, 1e-4f);
    EXPECT_NEAR(star->GetOffset().y, 4.0f + 0.8f * 0.9f, 1e-4f);

    m_field->m_mode = StarField::kMode_Drift;
    m_field->m_speed = 48.0f;
    m_field->SlowToStop(0.5f);
    EXPECT_FLOAT_EQ(m_field->m_accel, -0.5f);
    for (int32 i = 0; i < 95 * 60; ++i) m_field->Update(kFrame);
    EXPECT_GT(m_field->m_speed, 0.0f);
    for (int32 i = 0; i < 2 * 60; ++i) m_field->Update(kFrame);
    EXPECT_EQ(m_field->m_speed, 0.0f);
    for (int32 i = 0; i < 60; ++i) m_field->Update(kFrame);
    EXPECT_EQ(m_field->m_speed, 0.0f);
}

}  // namespace

}  // namespace StarFieldTests
