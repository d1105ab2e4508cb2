#include "player/DepenetrationListener.h"

#include "physics/tbPhysicsComponentBox2D.h"

DepenetrationListener::DepenetrationListener() : m_listNode(this) {}

DepenetrationListener::~DepenetrationListener() { m_listNode.Unlink(); }

tbList& DepenetrationListener::GetList() {
    static tbList s_list;
    return s_list;
}

void DepenetrationListener::SetEnabled(bool on) {
    if (on && !m_enabled) GetList().PushBack(&m_listNode);
    if (!on && m_enabled) m_listNode.Unlink();
    m_enabled = on ? 1 : 0;
}

tbVector3 DepenetrationListener::GetCenter() const { return (m_body ? m_body->GetPosition() : tbVector3()) + m_offset; }

uint32 DepenetrationListener::GetCategoryBits() const { return m_body ? m_body->GetCategoryBits() : 0u; }

tbShape DepenetrationListener::GetShape() const {
    const tbVector3 half = (m_body ? m_body->GetHalfExtents() : tbVector3()) + m_grow;
    return tbShape(GetCenter(), half.x, half.y, half.z);
}
