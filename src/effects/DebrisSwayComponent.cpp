#include "effects/DebrisSwayComponent.h"

#include "scene/tbActor.h"

namespace {
constexpr f32 kDebrisSwayComponentReach = 4.0f;
/// The first leg starts from the middle of nothing and is quicker than the swings after it.
constexpr f32 kFirstLeg = 0.7f, kLeg = 1.0f;
}  // namespace

DebrisSwayComponent::DebrisSwayComponent(tbActor* target) : m_target(target) {
    if (m_target) m_start = m_target->GetPosition();
    m_end = m_start + tbVector3(kDebrisSwayComponentReach, 0.0f, 0.0f);
    m_tween.Start(kTweenCurve_InOutQuad, kFirstLeg);
}

void DebrisSwayComponent::Update(float dt) {
    if (!m_target) return;
    m_tween.Update(dt);
    const f32 y = m_target->GetPosition().y;
    m_start.y = y;
    m_end.y = y;
    m_target->SetPosition(m_start + (m_end - m_start) * m_tween.m_value);
    if (m_tween.IsDone()) {
        const tbVector3 start = m_start;
        m_start = m_end;
        m_end = start;
        m_tween.Start(kTweenCurve_InOutQuad, kLeg);
    }
}
