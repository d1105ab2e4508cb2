#include "sound/tbSoundComponent.h"

#include "core/tbAssert.h"
#include "sound/tbSoundEvent.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"
#include "sound/tbSoundScene.h"

tbSoundComponent::tbSoundComponent() = default;

tbSoundComponent::~tbSoundComponent() {
    // The sounds play on; they only stop being this component's.
    m_playing.Clear();
}

void tbSoundComponent::Update(float) {}

void tbSoundComponent::Play(tbSoundHandle& handle, int32 eventId, int32 scene) {
    handle.Release();
    if (!m_enabled) return;
    tbSoundManager& manager = tbSoundManager::GetInstance();
    if (!(scene < manager.GetSceneCount())) TB_ASSERT_TEXT("scene < m_sceneCount", "scene %d", scene);
    tbSoundScene* soundScene = manager.GetScene(scene);
    if (!soundScene) return;
    soundScene->Play(handle, eventId);
    tbSoundEvent* event = handle.GetEvent();
    if (!event) return;
    event->m_ownerNode.Unlink();
    m_playing.PushBack(&event->m_ownerNode);
}

void tbSoundComponent::Stop(int32 eventId, bool fadeOut) {
    m_playing.ForEach<tbSoundEvent>([this, eventId, fadeOut](tbSoundEvent* event) {
        if (event->GetEventId() != eventId) return;
        m_playing.Remove(&event->m_ownerNode);
        event->Stop(fadeOut);
    });
}

void tbSoundComponent::StopAll(bool fadeOut) {
    while (tbListNode* node = m_playing.GetHead()) {
        m_playing.Remove(node);
        node->Get<tbSoundEvent>()->Stop(fadeOut);
    }
}

bool tbSoundComponent::IsPlaying(int32 eventId) {
    for (tbListNode* node = m_playing.GetHead(); node; node = node->GetNext()) {
        if (node->Get<tbSoundEvent>()->GetEventId() == eventId) return true;
    }
    return false;
}
