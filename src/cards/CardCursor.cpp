#include "cards/CardCursor.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "render/tbRenderPass.h"

namespace {

constexpr const char* kGlowBundle = "cards/cardGlow.anb";
constexpr const char* kGlowSequence = "cardGlow";
constexpr const char* kCardCursorPlainBundle = "cards/carder.anb";
constexpr const char* kPlainSequence = "cursor";
constexpr f32 kWobbleFramesPerSecond = 60.0f;
constexpr int32 kWobblePeriod = 100;
constexpr int32 kWobbleRest = 50;
constexpr f32 kWobbleStep = 0.1f;

}  // namespace

CardCursor::CardCursor(const char* bundle, const char* sequence, tbRenderPass* pass)
    : m_drawPosition(0.0f, 0.0f, 0.0f), m_pSprite(new tbAnimComponent(pass ? pass : &passMenu)), m_bundle(bundle),
      m_sequence(sequence) {
    m_pSprite->SetAnimResource(bundle);
    m_pSprite->PlaySequence(sequence, -1, 1.0f, true);
    AddComponent(m_pSprite, true);
    for (tbVector3& point : m_path.m_points) point = m_drawPosition;
    Animate(0.0f);
}

void CardCursor::Update(float dt) { UpdateComponents(dt); }

void CardCursor::SetMode(int32 mode) {
    if (mode == m_mode) return;
    m_mode = mode;
    const bool glow = mode == kMode_Glow;
    m_pSprite->SetAnimResource(glow ? kGlowBundle : kCardCursorPlainBundle);
    m_pSprite->PlaySequence(glow ? kGlowSequence : kPlainSequence, -1, 1.0f, true);
}

void CardCursor::SetRenderPass(tbRenderPass* pass) { m_pSprite->SetRenderPass(pass); }

void CardCursor::SetPalette(const tbTexture* palette) { m_pSprite->SetOverridePalette(palette); }

void CardCursor::SetDrawPosition(const tbVector3& position) {
    m_drawPosition = position;
    Animate(0.0f);
}

void CardCursor::SetTarget(const tbVector3& position) {
    if (!IsMoving()) SetDrawPosition(position);
    m_path.m_points[3] = position;
}

void CardCursor::MoveTo(const tbVector3& position, bool instant) {
    tbVector3& target = m_path.m_points[3];
    if (instant || std::fabs(target.y) > kJumpHeight) {
        m_drawPosition = position;
        Animate(0.0f);
        m_moveProgress = -1.0f;
        target = position;
        return;
    }
    // The new path leaves from the old target, bent by the old path's heading.
    const tbVector3 heading = IsMoving() ? m_path.Tangent(m_moveProgress) : tbVector3(0.0f, 0.0f, 0.0f);
    const tbVector3 from = target;
    m_path = tbBezierCurve(from, from + heading, position, position);
    m_moveProgress = 0.0f;
}

void CardCursor::Offset(const tbVector3& delta) {
    for (tbVector3& point : m_path.m_points) point += delta;
    if (IsMoving()) {
        UpdateMove(0.0f);
    } else if (std::fabs(m_drawPosition.y) < kJumpHeight) {
        m_drawPosition = m_path.m_points[3];
        Animate(0.0f);
    }
}

void CardCursor::SetDepth(f32 z) {
    for (tbVector3& point : m_path.m_points) point.z = z;
}

tbVector3 CardCursor::UpdateMove(f32 dt) {
    if (!IsMoving()) return m_path.m_points[3];
    m_moveProgress += dt / kMoveTime;
    f32 at = m_moveProgress;
    if (m_moveProgress >= 1.0f) {
        m_moveProgress = -1.0f;
        at = 1.0f;
    }
    m_drawPosition = m_path.Evaluate(at);
    Animate(0.0f);
    return m_drawPosition;
}

void CardCursor::Animate(f32 dt) {
    const int32 frame = int32(std::floor(m_clock * kWobbleFramesPerSecond));
    m_clock += dt;
    const bool wobble = m_mode != kMode_Glow && frame % kWobblePeriod > kWobbleRest;
    const tbVector3 step = wobble ? tbVector3(kWobbleStep, kWobbleStep, 0.0f) : tbVector3(0.0f, 0.0f, 0.0f);
    m_pSprite->SetPosition(m_drawPosition + step);
}
