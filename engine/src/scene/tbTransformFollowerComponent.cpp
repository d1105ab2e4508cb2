#include "scene/tbTransformFollowerComponent.h"

void tbTransformFollowerComponent::Update(float) {
    // The plain copy rule: derived classes that override FollowTransform for their own
    // SetFollowTarget handling still follow by the base rule every frame.
    if (m_followTarget) tbTransformFollowerComponent::FollowTransform(m_followTarget, m_followFlags);
}

void tbTransformFollowerComponent::FollowTransform(const tbTransformComponent* source, uint32 flags) {
    if (!source) return;
    if (flags & kFollow_Position) m_position = source->GetPosition() + m_offset;
    if (flags & kFollow_Scale) m_scale = source->GetScale();
    if (flags & (kFollow_Angle | kFollow_AngleAlt)) m_angle = source->GetAngle();
}

void tbTransformFollowerComponent::SetFollowTarget(const tbTransformComponent* target, uint32 flags) {
    FollowTransform(target, flags);
    m_followTarget = target;
    m_followFlags = flags;
}
