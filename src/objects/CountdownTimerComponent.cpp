#include "objects/CountdownTimerComponent.h"

#include <cmath>

#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"
#include "sound/tbSoundScene.h"

namespace {

/// The effects scene, or null while the sound manager has no scenes (a run without sound).
tbSoundScene* EffectsScene() {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (!sound.IsInitialised() || sound.GetSceneCount() <= CountdownTimerComponent::kSoundScene) return nullptr;
    return sound.GetScene(CountdownTimerComponent::kSoundScene);
}

void PlayAndRelease(tbSoundScene* scene, int32 event) {
    tbSoundHandle handle;
    scene->Play(handle, event);
    handle.Release();
}

}  // namespace

CountdownTimerComponent::CountdownTimerComponent(tbLevel* level, tbLayerManager* layers, const char* name) {
    (void)level;
    (void)layers;
    (void)name;
}

void CountdownTimerComponent::SetTime(f32 seconds) {
    m_remaining = m_start = seconds;
    m_silenceTick = true;
}

bool CountdownTimerComponent::IsJustStarted() const { return std::fabs(m_start - m_remaining) <= kJustStartedTime; }

void CountdownTimerComponent::Update(float dt) {
    if (!(m_remaining > 0.0f)) return;
    tbSoundScene* scene = EffectsScene();
    // A restarted countdown silences a tick still playing from the run before, once: the
    // tick it starts itself in its first frames is not cut off.
    if (scene && m_silenceTick) scene->Stop(kSoundEvent_Tick, true);
    m_silenceTick = false;
    if (scene && m_remaining < kTickTime && !scene->IsPlaying(kSoundEvent_Tick))
        PlayAndRelease(scene, kSoundEvent_Tick);
    m_remaining -= dt;
    if (m_remaining <= 0.0f && scene) {
        scene->Stop(kSoundEvent_Tick, true);
        PlayAndRelease(scene, kSoundEvent_TimeOut);
    }
}
