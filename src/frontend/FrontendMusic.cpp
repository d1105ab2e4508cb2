#include "frontend/FrontendMusic.h"

#include "sound/tbSoundEvent.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"
#include "sound/tbSoundScene.h"

namespace FrontendMusic {
namespace {

tbSoundScene* Scene() {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (!sound.IsInitialised() || kScene >= sound.GetSceneCount()) return nullptr;
    return sound.GetScene(kScene);
}

}  // namespace

void Play(int32 event) { Play(event, -1, 0.0f); }

void Play(int32 event, int32 parameter, f32 value) {
    tbSoundScene* scene = Scene();
    if (!scene || event < 0) return;
    tbSoundHandle handle;
    scene->Play(handle, event);
    if (parameter >= 0 && !handle.IsEmpty()) handle->SetParameterValue(parameter, value);
    handle.Release();
}

void Stop(int32 event) {
    if (tbSoundScene* scene = Scene()) scene->Stop(event, true);
}

void StopAll() {
    if (tbSoundScene* scene = Scene()) {
        scene->StopAll(true);
        scene->SetPaused(false);
    }
}

bool IsPlaying(int32 event) {
    tbSoundScene* scene = Scene();
    return scene && scene->IsPlaying(event);
}

}  // namespace FrontendMusic
