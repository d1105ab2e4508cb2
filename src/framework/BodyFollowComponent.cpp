#include "framework/BodyFollowComponent.h"

#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbActor.h"

BodyFollowComponent::BodyFollowComponent(tbPhysicsComponentBox2D* follower, tbPhysicsComponentBox2D* leaderBody,
                                         tbActor* leader, uint32 axisMask)
    : m_follower(follower), m_leaderBody(leaderBody), m_leader(leader), m_axisMask(axisMask) {
    if (m_follower && m_leaderBody) {
        const tbVector3 a = m_follower->GetPosition(), b = m_leaderBody->GetPosition();
        m_offset = tbVector3(a.x - b.x, a.y - b.y, 0.0f);
    }
}

void BodyFollowComponent::Update(float) {
    if (!m_follower || !m_leaderBody || !m_leader.Get()) return;
    const tbVector3 b = m_leaderBody->GetPosition();
    tbVector3 a = m_follower->GetPosition();
    if (m_axisMask & kAxis_X) a.x = b.x + m_offset.x;
    if (m_axisMask & kAxis_Y) a.y = b.y + m_offset.y;
    if (m_axisMask & kAxis_YFromZ) a.y = b.z + m_offset.y;
    m_follower->SetPosition(a);
}
