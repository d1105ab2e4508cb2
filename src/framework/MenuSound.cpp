#include "framework/MenuSound.h"

#include "sound/tbSoundComponent.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"

namespace MenuSound {

void Play(tbSoundComponent& sound, int32 event, int32 scene) {
    if (event < 0) return;
    tbSoundManager& manager = tbSoundManager::GetInstance();
    if (!manager.IsInitialised() || scene < 0 || scene >= manager.GetSceneCount()) return;
    tbSoundHandle handle;
    sound.Play(handle, event, scene);
    handle.Release();
}

}  // namespace MenuSound
