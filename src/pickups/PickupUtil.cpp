#include "pickups/PickupUtil.h"

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "data/tbFileReader.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "render/tbRenderPass.h"
#include "scene/tbActor.h"
#include "sound/tbSoundComponent.h"
#include "sound/tbSoundEvent.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"
#include "world/tbEnv.h"

namespace PickupUtil {

gkEnv* GetGameplayScreen(tbEnv* env) {
    return (env && g_currentEnv && static_cast<tbEnv*>(g_currentEnv) == env) ? g_currentEnv : nullptr;
}

bool IsBattleScreen(tbEnv* env) {
    const gkEnv* screen = GetGameplayScreen(env);
    return screen && screen->IsModeBattle();
}

tbPhysicsWorldComponent* GetPhysicsWorld(tbEnv* env) {
    if (!env) return nullptr;
    return static_cast<tbPhysicsWorldComponent*>(env->FindComponent(tbPhysicsWorldComponent::GetStaticTypeId()));
}

gkEnvPlayer* FindPlayerOf(const tbActor* actor) {
    if (!actor) return nullptr;
    for (int32 i = 0; i < PlayerUtil::GetPlayerCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayer(i);
        if (player && player->GetActor() == actor) return player;
    }
    return nullptr;
}

gkEnvPlayer* FindActivePlayerOf(const tbActor* actor) {
    if (!actor) return nullptr;
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        if (player && player->GetActor() == actor) return player;
    }
    return nullptr;
}

gkEnvPlayer* FindActivePlayer(int32 playerIndex) {
    if (playerIndex < 0) return nullptr;
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        if (player && player->GetPlayerIndex() == playerIndex) return player;
    }
    return nullptr;
}

tbActor* OwnerOf(const tbPhysicsComponentBox2D* body) {
    return body ? reinterpret_cast<tbActor*>(body->GetUserIndex()) : nullptr;
}

void PlaySound(tbSoundComponent* sound, int32 event, f32 volume) {
    tbSoundManager& manager = tbSoundManager::GetInstance();
    if (!sound || event < 0 || !manager.IsInitialised() || manager.GetSceneCount() <= kSoundScene) return;
    tbSoundHandle handle;
    sound->Play(handle, event, kSoundScene);
    if (!handle.IsEmpty() && volume >= 0.0f) handle->SetVolume(volume);
    handle.Release();
}

bool PlaySoundAtPitch(tbSoundComponent* sound, int32 event, f32 pitch) {
    tbSoundManager& manager = tbSoundManager::GetInstance();
    if (!sound || event < 0 || !manager.IsInitialised() || manager.GetSceneCount() <= kSoundScene) return false;
    tbSoundHandle handle;
    sound->Play(handle, event, kSoundScene);
    const bool started = !handle.IsEmpty();
    if (started) handle->SetPitch(pitch);
    handle.Release();
    return started;
}

tbAnimComponent* AddSprite(tbActor* actor, const char* bundle, const tbVector3& offset) {
    auto* anim = new tbAnimComponent(&passWorld);
    // A bundle missing from the data would end the program in the loader: the pickup is kept,
    // drawn as nothing.
    if (tbFileReader::IsAvailable(bundle)) {
        anim->SetAnimResource(bundle);
    } else {
        tbLog("Pickup: no animation bundle \"%s\"; the pickup is not drawn\n", bundle);
    }
    anim->SetFollowTarget(&actor->GetTransform(),
                          tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale);
    anim->SetOffset(offset);
    actor->AddComponent(anim, true);
    return anim;
}

bool IsSequenceDone(const tbAnimComponent* anim, const char* name) {
    return !anim || !anim->IsPlaying(name) || anim->HasFinished(name);
}

}  // namespace PickupUtil
