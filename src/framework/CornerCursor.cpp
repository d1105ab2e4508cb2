#include "framework/CornerCursor.h"

#include "scene/tbTransformComponent.h"

CornerCursor::CornerCursor(const tbTransformComponent* anchor) : m_anchor(anchor) {}

void CornerCursor::SetVisible(bool visible) { m_visible = visible; }

void CornerCursor::OnSelectionChanged(tbMenuItem* item, bool immediate) {
    if (!immediate) ++m_moveSounds;
    m_target = item;
}

tbVector3 CornerCursor::GetPosition() const {
    return m_target && m_anchor ? m_anchor->GetPosition() : tbVector3();
}
