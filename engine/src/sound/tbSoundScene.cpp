#include "sound/tbSoundScene.h"

#include "core/tbAssert.h"
#include "sound/tbSoundEvent.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"

tbSoundEvent* tbSoundScene::FindPlaying(int32 eventId) {
    for (tbListNode* node = m_playing.GetHead(); node; node = node->GetNext()) {
        tbSoundEvent* event = node->Get<tbSoundEvent>();
        if (event->m_eventId == eventId) return event;
    }
    return nullptr;
}

void tbSoundScene::Play(tbSoundHandle& handle, int32 eventId) {
    TB_ASSERT(GetManager());
    handle.Release();
    if (!m_manager) return;
    handle.Follow(m_manager->Play(eventId, this));
}

void tbSoundScene::FindEvent(tbSoundHandle& handle, int32 eventId) { handle.Follow(FindPlaying(eventId)); }

bool tbSoundScene::IsPlaying(int32 eventId) { return FindPlaying(eventId) != nullptr; }

bool tbSoundScene::IsEventBeforeTime(int32 eventId, f32 seconds) {
    for (tbListNode* node = m_playing.GetHead(); node; node = node->GetNext()) {
        tbSoundEvent* event = node->Get<tbSoundEvent>();
        if (event->m_eventId != eventId) continue;
        TB_ASSERT(event->m_event);
        if (event->m_event && event->GetPlayPosition() < seconds) return true;
    }
    return false;
}

void tbSoundScene::Stop(int32 eventId, bool fadeOut) {
    if (tbSoundEvent* event = FindPlaying(eventId)) event->Stop(fadeOut);
}

void tbSoundScene::StopAll(bool fadeOut) {
    while (tbListNode* node = m_playing.GetHead()) {
        m_playing.Remove(node);
        node->Get<tbSoundEvent>()->Stop(fadeOut);
    }
}

void tbSoundScene::SetPaused(bool paused) {
    m_paused = paused ? 1 : 0;
    m_playing.ForEach<tbSoundEvent>([paused](tbSoundEvent* event) { event->SetPaused(paused); });
}

void tbSoundScene::SetEventPaused(int32 eventId, bool paused) {
    if (tbSoundEvent* event = FindPlaying(eventId)) event->SetPaused(paused);
}

void tbSoundScene::SetVolume(f32 scale) {
    const f32 volume = m_baseVolume * scale;
    m_volume = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
    m_playing.ForEach<tbSoundEvent>([](tbSoundEvent* event) { event->SetVolume(event->GetVolume()); });
}
