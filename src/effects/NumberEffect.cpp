#include "effects/NumberEffect.h"

#include <cmath>
#include <cstdint>

#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "core/tbAssert.h"
#include "framework/gkEnvTargetPractice.h"
#include "math/tbShape.h"
#include "render/tbRenderPass.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

uint32 NumberEffect::s_createdCount = 0;
int32 NumberEffect::s_lastValue = 0;

namespace {

struct NumberStyle {
    const char* bundle;
    const char* sequence;
    f32 spacing;
    bool minus;
    bool clock;
};
constexpr NumberStyle kNumberEffectStyles[] = {
    {"effects/moneyNums.anb", "Default", 0.5f, true, false},  {"objects/Checkpoint.anb", "nums", 0.4f, false, false},
    {"effects/moneyNums.anb", "Default", 0.5f, true, true},   {"effects/moneyNums.anb", "Default", 0.5f, true, false},
    {"effects/moneyNums.anb", "Default", 0.5f, false, false},
};
static_assert(TB_ARRAY_SIZE(kNumberEffectStyles) == NumberEffect::kStyleCount, "a row per number style");

constexpr const char* kClockBundle = "HUD/timeClockHUD.anb";
constexpr uint32 kNumberEffectFollowPositionScale = 5;
constexpr f32 kDigitY = -0.2f;
constexpr f32 kNumberEffectFixedDepth = 2.9f, kNumberEffectDepth = -3.5f;
constexpr f32 kClockY = -0.5f, kClockGap = 0.6f;
constexpr f32 kMultiplierLife = 0.75f, kMultiplierX = -0.5f;
constexpr f32 kCollectHold = 0.15f;
constexpr f32 kNumberEffectRiseSpeed = 2.5f;
constexpr f32 kEaseEnd = 0.25f, kEaseRate = 12.0f;
constexpr f32 kCentreShift = 0.3f, kCentreStep = 0.25f, kCentreNudge = 0.01f;
constexpr f32 kTargetPracticeTopMargin = 2.4f;
constexpr int32 kFlashSteps = 8, kFlashRate = 60;

f32 SnapToTenths(f32 v) { return std::floor(10.0f * v + 0.5f) / 10.0f; }

tbAnimComponent* MakeGlyph(tbActor* owner, const char* bundle, const char* sequence, const tbVector3& offset) {
    auto* anim = new tbAnimComponent(&passWorld);
    AnimEffect::LoadBundle(anim, bundle);
    anim->PlaySequence(sequence, -1, 0.0f);
    anim->SetFollowTarget(&owner->GetTransform(), kNumberEffectFollowPositionScale);
    anim->SetOffset(offset);
    owner->AddComponent(anim, true);
    return anim;
}

}  // namespace

NumberEffect::NumberEffect(tbEnv* env, const tbVector3& position, int32 value, int32 kind, int32 style)
    : tbActor(env, nullptr), m_kind(kind), m_style(style), m_value(value) {
    ++s_createdCount;
    s_lastValue = value;
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    if (style < 0 || style >= kStyleCount) {
        tbLog("NumberEffect: style %d is not a number style; the plain style is used\n", style);
        m_style = kStyle_Money;
    }
    const NumberStyle& row = kNumberEffectStyles[m_style];

    tbVector3 at(SnapToTenths(position.x), SnapToTenths(position.y), position.z);
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (g_targetPracticeManager && camera) {
        tbShape view;
        camera->GetViewBounds(view);
        const f32 highest = view.GetMax().y - kTargetPracticeTopMargin;
        if (at.y > highest) at.y = highest;
    }
    m_basePosition = at;
    SetPosition(at);

    const f32 z = DigitDepth();
    for (tbAnimComponent*& digit : m_digits)
        digit = MakeGlyph(this, row.bundle, row.sequence, tbVector3(0.0f, kDigitY, z));
    if (row.minus && value < 0) {
        m_signGlyph = MakeGlyph(this, row.bundle, "Minus", tbVector3(-row.spacing, kDigitY, z));
    } else if (m_style == kStyle_Multiplier && value > 0) {
        m_life = kMultiplierLife;
        m_signGlyph = MakeGlyph(this, row.bundle, "Multiply", tbVector3(kMultiplierX, kDigitY, z));
    }
    if (row.clock) {
        m_clockGlyph = MakeGlyph(this, kClockBundle, "Default", tbVector3(0.0f, kClockY, 0.0f));
        m_clockGlyph->SetVisible(false);
    }
    AddValue(0);
}

f32 NumberEffect::DigitDepth() const { return m_kind == kKind_Fixed ? kNumberEffectFixedDepth : kNumberEffectDepth; }

void NumberEffect::AddValue(int32 delta) {
    if (m_kind == kKind_Rising && delta > 0) m_kind = kKind_Collecting;
    if (m_kind == kKind_Collecting) m_life = kCollectHold;
    // Kept in range: a sum past the int range stays at its end instead of wrapping.
    const int64_t sum = int64_t(m_value) + int64_t(delta);
    m_value = sum > INT32_MAX ? INT32_MAX : (sum < -INT32_MAX ? -INT32_MAX : int32(sum));
    Layout();
}

void NumberEffect::Layout() {
    const NumberStyle& row = kNumberEffectStyles[m_style];
    // Eight digits cannot show more: a larger number shows all nines, not its low digits.
    int64_t shown = m_value < 0 ? -int64_t(m_value) : int64_t(m_value);
    if (shown > kMaxShown) shown = kMaxShown;
    int32 digits[kDigitCount];
    int32 first = kDigitCount - 1;
    for (int32 slot = kDigitCount - 1; slot >= 0; --slot) {
        digits[slot] = int32(shown % 10);
        shown /= 10;
        if (digits[slot] != 0) first = slot;
    }
    const f32 z = DigitDepth();
    for (int32 slot = 0; slot < kDigitCount; ++slot) {
        tbAnimComponent* digit = m_digits[slot];
        if (slot < first) {
            digit->SetVisible(false);
            continue;
        }
        digit->SetVisible(true);
        digit->SetFrame(digits[slot]);
        digit->SetOffset(tbVector3(row.spacing * f32(slot - first), kDigitY, z));
    }
    const int32 count = kDigitCount - first;
    if (m_clockGlyph) {
        // After the last digit, whatever the number's length.
        m_clockGlyph->SetVisible(count > 0);
        m_clockGlyph->SetOffset(tbVector3(row.spacing * f32(count - 1) + row.spacing + kClockGap, kClockY, 0.0f));
    }
    SetPosition(m_basePosition + tbVector3(kCentreShift - (kCentreStep * f32(count - 1) + kCentreNudge), 0.0f, 0.0f));
}

void NumberEffect::ApplyColor(uint32 colour) {
    for (tbAnimComponent* digit : m_digits) digit->GetRenderObject().m_tint = colour;
    if (m_signGlyph) m_signGlyph->GetRenderObject().m_tint = colour;
}

void NumberEffect::SetColor(uint32 colour) {
    m_baseColor = colour;
    ApplyColor(colour);
}

void NumberEffect::Update(float dt) {
    if (m_kind == kKind_Collecting) {
        m_life -= dt;
        if (m_life <= 0.0f) {
            m_life = 1.0f;
            m_kind = kKind_Rising;
            const tbVector3 at = GetPosition();
            SetPosition(tbVector3(SnapToTenths(at.x), SnapToTenths(at.y), at.z));
        }
    } else if (m_kind == kKind_Rising) {
        f32 speed = kNumberEffectRiseSpeed;
        if (m_style == kStyle_Multiplier) speed = m_life > kEaseEnd ? (m_life - kEaseEnd) * kEaseRate : 0.0f;
        SetPosition(GetPosition() + tbVector3(0.0f, speed * dt, 0.0f));
        m_life -= dt;
        if (m_life <= 0.0f) SetFlag(kFlag_DestroyPending);
    }
    if (m_style == kStyle_Flashing) {
        const int32 step = int32(std::floor(m_life * f32(kFlashRate))) % kFlashSteps;
        ApplyColor(step >= kFlashSteps / 2 ? kFlashColor : m_baseColor);
    }
    tbActor::Update(dt);
}
