#include "sound/tbSoundEvent.h"

#include "core/tbAssert.h"
#include "platform/tbSoundEventSystem.h"
#include "platform/tbSoundResult.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundScene.h"

tbSoundEvent::tbSoundEvent() : m_ownerNode(this), m_sceneNode(this) {}

tbSoundEvent::~tbSoundEvent() {
    if (m_inUse) Finish();
}

void tbSoundEvent::Finish() {
    m_inUse = 0;
    m_event = nullptr;
    m_sound = nullptr;
    m_paused = 0;
    m_pausedByManager = 0;
    m_eventId = -1;
    while (tbListNode* node = m_handles.GetHead()) {
        m_handles.Remove(node);
        node->Get<tbSoundHandle>()->m_event = nullptr;
    }
    m_ownerNode.Unlink();
    m_sceneNode.Unlink();
}

void tbSoundEvent::Stop(bool fadeOut) {
    TB_ASSERT(m_event);
    if (m_event) m_event->Stop(!fadeOut);
}

void tbSoundEvent::SetPaused(bool paused) {
    TB_ASSERT(m_event);
    if (!m_event) return;
    m_event->SetPaused(paused);
    m_paused = paused ? 1 : 0;
}

void tbSoundEvent::SetVolume(f32 volume) {
    TB_ASSERT(m_event);
    m_volume = volume;
    if (!m_event) return;
    f32 applied = volume * (m_scene ? m_scene->GetVolume() : 1.0f);
    applied = applied < 0.0f ? 0.0f : (applied > 1.0f ? 1.0f : applied);
    m_event->SetVolume(applied);
}

void tbSoundEvent::SetPitch(f32 pitch) {
    TB_ASSERT(m_event);
    if (m_event) m_event->SetPitch(pitch, 0);
}

void tbSoundEvent::SetParameterValue(int32 index, f32 value) {
    TB_ASSERT(m_event);
    if (!m_event) return;
    tbSoundEventParameter* parameter = nullptr;
    if (m_event->GetParameterByIndex(index, &parameter) == kSoundResult_Ok && parameter) parameter->SetValue(value);
}

bool tbSoundEvent::SetPlayPosition(uint32 positionMs) {
    TB_ASSERT(m_event);
    if (!m_event) return false;
    int32 channels = 0;
    if (m_event->GetNumChannels(&channels) != kSoundResult_Ok || channels <= 0) return false;
    for (int32 i = 0; i < channels; ++i) m_event->SetChannelPosition(i, positionMs, kSoundTimeUnit_Ms);
    return true;
}

bool tbSoundEvent::StopLooping() {
    if (!m_sound) return false;
    m_sound->SetLoopCount(0);
    return true;
}

f32 tbSoundEvent::GetPlayPosition() const {
    TB_ASSERT(m_event);
    if (!m_event) return 0.0f;
    tbSoundEventInfo info;
    if (m_event->GetInfo(&info) != kSoundResult_Ok) return 0.0f;
    return static_cast<f32>(info.positionMs) / 1000.0f;
}

f32 tbSoundEvent::GetLength() const {
    uint32 length = 0;
    if (!m_sound || m_sound->GetLength(&length, kSoundTimeUnit_Ms) != kSoundResult_Ok) return 0.0f;
    return static_cast<f32>(length) / 1000.0f;
}

f32 tbSoundEvent::GetLoopStart() const {
    uint32 start = 0;
    if (!m_sound || m_sound->GetLoopPoints(&start, kSoundTimeUnit_Ms, nullptr, kSoundTimeUnit_Ms) != kSoundResult_Ok) {
        return 0.0f;
    }
    return static_cast<f32>(start) / 1000.0f;
}

f32 tbSoundEvent::GetLoopEnd() const {
    uint32 end = 0;
    if (!m_sound || m_sound->GetLoopPoints(nullptr, kSoundTimeUnit_Ms, &end, kSoundTimeUnit_Ms) != kSoundResult_Ok) {
        return 0.0f;
    }
    return static_cast<f32>(end) / 1000.0f;
}
