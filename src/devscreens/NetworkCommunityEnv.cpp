#include "devscreens/NetworkCommunityEnv.h"

#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "menus/TabMenu.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundManager.h"
#include "sound/tbSoundScene.h"

NetworkCommunityEnv::NetworkCommunityEnv() : m_tabMenu(new TabMenu()) {
    tbRenderPass::SetScreenClearColor(0xFF000000u);
    AddComponent(m_tabMenu, true);
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (sound.IsInitialised() && sound.GetSceneCount() > kMusicScene && !sound.IsEventPlaying(kMusicEvent, kMusicScene))
        sound.Play(kMusicEvent, sound.GetScene(kMusicScene));
}

NetworkCommunityEnv::~NetworkCommunityEnv() {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (sound.IsInitialised() && sound.GetSceneCount() > kMusicScene) sound.GetScene(kMusicScene)->StopAll(true);
}
