#include "framework/CornerCursor.h"

#include "scene/tbTransformComponent.h"
#include "sound/tbSoundManager.h"

CornerCursor::CornerCursor(const tbTransformComponent* anchor) : m_anchor(anchor) {}

void CornerCursor::SetVisible(bool visible) { m_visible = visible; }

void CornerCursor::OnSelectionChanged(tbMenuItem* item, bool immediate) {
    if (!immediate) {
        ++m_moveSounds;
        tbSoundManager& sound = tbSoundManager::GetInstance();
        if (m_moveSound >= 0 && sound.IsInitialised() && sound.GetSceneCount() > 0) {
            sound.Play(m_moveSound, sound.GetScene(0));
        }
    }
    m_target = item;
}

tbVector3 CornerCursor::GetPosition() const {
    return m_target && m_anchor ? m_anchor->GetPosition() : tbVector3();
}
