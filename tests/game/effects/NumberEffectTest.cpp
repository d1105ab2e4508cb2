// The number pop-up: layouts by value and style, the sign and clock glyphs, the capped
// numbers, collecting and rising, the multiplier's eased rise and the flashing style.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "ObjectTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "framework/gkEnv.h"
#include "effects/NumberEffect.h"
#include "scene/tbActorRef.h"
#include "tbGLTestContext.h"
#include "tbSampleEffects.h"
#include "world/tbEnv.h"
#include "tbTestFrame.h"

namespace NumberEffectTests {

namespace {

class NumberEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleEffects::Write(".", &error)) << error;
        m_screen = std::make_unique<ObjectTestScreen>();
    }
    /// The shown digits as text ("-" for hidden slots skipped).
    static std::string Shown(const NumberEffect& n) {
        std::string text;
        for (int32 slot = 0; slot < NumberEffect::kDigitCount; ++slot) {
            const tbAnimComponent* digit = n.GetDigit(slot);
            if (digit->IsVisible()) text += char('0' + digit->GetFrame());
        }
        return text;
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(NumberEffectTest, Layouts) {
    const struct {
        int32 value, style;
        const char* shown;
        f32 spacing;
        const char* sign;
    } cases[] = {
        {0, 0, "0", 0.5f, nullptr},
        {7, 1, "7", 0.4f, nullptr},
        {120, 0, "120", 0.5f, nullptr},
        {-45, 0, "45", 0.5f, "Minus"},
        {-45, 1, "45", 0.4f, nullptr},
        {-45, 4, "45", 0.5f, nullptr},
        {3, 4, "3", 0.5f, "Multiply"},
        {12345678, 3, "12345678", 0.5f, nullptr},
        {100000000, 0, "99999999", 0.5f, nullptr},
        {INT_MIN, 0, "99999999", 0.5f, "Minus"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        NumberEffect n(&m_screen->Env(), tbVector3(1.04f, 2.06f, 0.3f), c.value, 0, c.style);
        EXPECT_EQ(Shown(n), c.shown);
        const int32 k = int32(std::string(c.shown).size());
        const int32 first = NumberEffect::kDigitCount - k;
        for (int32 slot = first; slot < NumberEffect::kDigitCount; ++slot) {
            EXPECT_NEAR(n.GetDigit(slot)->GetOffset().x, c.spacing * (slot - first), 1e-5f);
            EXPECT_FLOAT_EQ(n.GetDigit(slot)->GetOffset().z, -3.5f);
        }
        EXPECT_NEAR(n.GetPosition().x, 1.0f + 0.3f - (0.25f * (k - 1) + 0.01f), 1e-5f);
        EXPECT_NEAR(n.GetPosition().y, 2.1f, 1e-5f);
        if (c.sign) {
            ASSERT_NE(n.GetSignGlyph(), nullptr);
            EXPECT_TRUE(n.GetSignGlyph()->IsPlaying(c.sign));
        } else {
            EXPECT_EQ(n.GetSignGlyph(), nullptr);
        }
    }
    // The time style's clock sits after the last digit; a fixed number is drawn in front.
    NumberEffect time(&m_screen->Env(), tbVector3(), 42, NumberEffect::kKind_Fixed, NumberEffect::kStyle_Time);
    ASSERT_NE(time.GetClockGlyph(), nullptr);
    EXPECT_TRUE(time.GetClockGlyph()->IsVisible());
    EXPECT_NEAR(time.GetClockGlyph()->GetOffset().x, 0.5f + 0.5f + 0.6f, 1e-5f);
    EXPECT_FLOAT_EQ(time.GetDigit(7)->GetOffset().z, 2.9f);
}

TEST_F(NumberEffectTest, AddValueCollectsThenRises) {
    auto* n = new NumberEffect(&m_screen->Env(), tbVector3(0, 0, 0), 5);
    m_screen->Env().AddActor(n);
    tbActorRef ref(n);
    for (int32 i = 0; i < 12; ++i) m_screen->Frame(kFrame);
    EXPECT_NEAR(n->GetPosition().y, 2.5f * 12 * kFrame, 1e-3f);
    n->AddValue(20);
    EXPECT_EQ(n->GetKind(), NumberEffect::kKind_Collecting);
    EXPECT_EQ(Shown(*n), "25");
    EXPECT_FLOAT_EQ(n->GetPosition().y, 0.0f);
    for (int32 i = 0; i < 10; ++i) m_screen->Frame(kFrame);
    EXPECT_EQ(n->GetKind(), NumberEffect::kKind_Rising);
    EXPECT_FLOAT_EQ(n->GetLife(), 1.0f);
    f32 t = 0.0f;
    while (ref && t < 2.0f) {
        m_screen->Frame(kFrame);
        t += kFrame;
    }
    EXPECT_NEAR(t, 1.0f, 1.5f * kFrame);

    // An overflowing sum shows all nines; a fixed number only changes its digits.
    NumberEffect fixed(&m_screen->Env(), tbVector3(), INT_MAX - 1, NumberEffect::kKind_Fixed);
    fixed.AddValue(50);
    EXPECT_EQ(fixed.GetKind(), NumberEffect::kKind_Fixed);
    EXPECT_EQ(Shown(fixed), "99999999");
}

TEST_F(NumberEffectTest, MultiplierEasesAndStyleThreeFlashes) {
    auto* times = new NumberEffect(&m_screen->Env(), tbVector3(), 2, 0, NumberEffect::kStyle_Multiplier);
    m_screen->Env().AddActor(times);
    EXPECT_FLOAT_EQ(times->GetLife(), 0.75f);
    m_screen->Frame(kFrame);
    EXPECT_NEAR(times->GetPosition().y, (0.75f - 0.25f) * 12.0f * kFrame, 1e-4f);
    for (int32 i = 0; i < 35; ++i) m_screen->Frame(kFrame);
    const f32 settled = times->GetPosition().y;
    m_screen->Frame(kFrame);
    EXPECT_FLOAT_EQ(times->GetPosition().y, settled);

    NumberEffect flash(&m_screen->Env(), tbVector3(), 9, NumberEffect::kKind_Fixed, NumberEffect::kStyle_Flashing);
    EXPECT_EQ(flash.GetBaseColor(), 0xFFFFFFFFu);
    flash.SetColor(0xff00ff00u);
    flash.Update(0.0f);  // life 1.0: step 60 % 8 = 4, the flash colour
    EXPECT_EQ(flash.GetDigit(7)->GetRenderObject().m_tint, NumberEffect::kFlashColor);
    EXPECT_EQ(flash.GetBaseColor(), 0xff00ff00u);
}

}  // namespace

}  // namespace NumberEffectTests
