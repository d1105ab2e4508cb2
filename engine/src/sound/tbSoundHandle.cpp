#include "sound/tbSoundHandle.h"

#include "sound/tbSoundEvent.h"

void tbSoundHandle::Release() {
    m_node.Unlink();
    m_event = nullptr;
}

void tbSoundHandle::Follow(tbSoundEvent* event) {
    Release();
    if (!event || !event->IsInUse()) return;
    event->m_handles.PushBack(&m_node);
    m_event = event;
}

void tbSoundHandle::Assign(const tbSoundHandle& other) { Follow(other.m_event); }
