#include "cutscenes/CinemaCast.h"

#include <set>
#include <string>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "scene/tbActorRef.h"
#include "framework/MenuAnim.h"
#include "framework/PaletteManager.h"
#include "framework/gkEnv.h"
#include "npc/NPCEntity.h"
#include "physics/tbActorComponent.h"
#include "render/tbRenderPass.h"
#include "scene/tbActor.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundEvent.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"
#include "sound/tbSoundScene.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbSpawnManager.h"

namespace CinemaCast {

namespace {

constexpr f32 kFigureDepth = 0.9f;
/// A figure's sprite follows its actor's place and scale.
constexpr uint32 kFigureFollow =
    tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale;

}  // namespace

uint32 FindNpcs(tbEnv* env, NPCEntity** out, uint32 count) {
    if (!env || !out || count == 0) return 0;
    tbActor* found[kSearchCount];
    const uint32 n = env->FindActorsByType(count < kSearchCount ? count : kSearchCount, found, NPCEntity::kTypeKey);
    for (uint32 i = 0; i < n; ++i) out[i] = static_cast<NPCEntity*>(found[i]);
    return n;
}

NPCEntity* FindNpc(tbEnv* env, const char* name) {
    NPCEntity* npcs[kSearchCount];
    const uint32 n = FindNpcs(env, npcs, kSearchCount);
    for (uint32 i = 0; i < n; ++i) {
        if (npcs[i]->IsNamed(name)) return npcs[i];
    }
    return nullptr;
}

NPCEntity* AsNpc(const tbActorRef& member) { return static_cast<NPCEntity*>(member.Get()); }

int32 FillSlots(tbEnv* env, const NpcSlot* slots, int32 slotCount) {
    NPCEntity* npcs[kSearchCount];
    const uint32 n = FindNpcs(env, npcs, kSearchCount);
    int32 filled = 0;
    for (uint32 i = 0; i < n; ++i) {
        bool taken = false;
        for (int32 s = 0; s < slotCount && !taken; ++s) taken = slots[s].member->Get() == npcs[i];
        for (int32 s = 0; s < slotCount && !taken; ++s) {
            if (slots[s].member->Get() || !npcs[i]->IsNamed(slots[s].name)) continue;
            slots[s].member->Set(npcs[i]);
            taken = true;
            ++filled;
        }
    }
    return filled;
}

tbActor* FindBySpawnName(tbEnv* env, const char* name) {
    return env && name ? env->FindActorBySpawnName(name) : nullptr;
}

tbActor* FindByType(tbEnv* env, int32 typeKey) { return env ? env->FindActorByType(typeKey) : nullptr; }

tbVector3 GetMarker(gkEnv* env, const char* name, bool* found) {
    const tbSpawnManager* spawns = env ? env->GetSpawnManager() : nullptr;
    const bool has = spawns && name && spawns->FindMarker(name);
    if (found) *found = has;
    return has ? spawns->GetMarkerPosition(name) : tbVector3();
}

tbVector3 GetSpawnPosition(const tbActor* actor) {
    const tbSpawnPoint* point = actor ? actor->GetSpawnPoint() : nullptr;
    return point ? point->GetPosition() : tbVector3();
}

int32 FindLayer(tbEnv* env, const char* name) {
    tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr;
    return (layers && layers->IsSetup() && name) ? layers->GetLayerIndex(name) : -1;
}

int32 SetAllLayersPaletteSwap(tbEnv* env, uint32 swap) {
    tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr;
    if (!layers || !layers->IsSetup()) return 0;
    int32 set = 0;
    for (int32 i = 0; i < int32(layers->GetLayerCount()); ++i) {
        if (swap != 0 && !layers->HasLayerPaletteSwap(i, swap)) continue;
        layers->SetLayerPaletteSwap(i, swap);
        ++set;
    }
    return set;
}

tbActorComponent* AddMover(tbActor* actor, tbPhysicsComponentBox2D* body) {
    if (!actor) return nullptr;
    auto* mover = new tbActorComponent(actor, AnimOf(actor), body);
    actor->AddComponent(mover, true);
    return mover;
}

void SetLayerOffset(tbEnv* env, int32 layer, const tbVector3& offset) {
    tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr;
    if (layers && layer >= 0) layers->SetLayerOffset(layer, offset.x, offset.y, offset.z);
}

Figure MakeFigure(tbEnv* env, const tbVector3& position, const char* bundle, const tbTexture* palette) {
    Figure figure;
    if (!env) return figure;
    figure.actor = new tbActor(env, nullptr);
    figure.actor->SetCullMode(tbActor::kCull_Never);
    figure.actor->SetPosition(position);
    figure.anim = new tbAnimComponent(&passWorld);
    LoadBundle(figure.anim, bundle, palette);
    figure.anim->SetOffset(tbVector3(0.0f, 0.0f, kFigureDepth));
    figure.anim->SetFollowTarget(&figure.actor->GetTransform(), kFigureFollow);
    figure.actor->AddComponent(figure.anim, true);
    figure.mover = new tbActorComponent(figure.actor, figure.anim, nullptr);
    figure.actor->AddComponent(figure.mover, true);
    env->AddActor(figure.actor);
    return figure;
}

void LoadBundle(tbAnimComponent* anim, const char* bundle, const tbTexture* palette) {
    if (!anim) return;
    if (bundle && MenuAnim::IsAvailable(bundle)) {
        anim->SetAnimResource(bundle, palette);
        return;
    }
    static std::set<std::string> s_missing;
    const char* path = bundle ? bundle : "";
    if (s_missing.insert(path).second)
        tbLog("CinemaCast: no bundle \"%s\" in the data; its figure is not drawn\n", path);
}

const tbTexture* Palette(int32 index) {
    return PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(index, true) : nullptr;
}

tbAnimComponent* AnimOf(tbActor* actor) {
    if (!actor) return nullptr;
    if (actor->GetTypeKey() == NPCEntity::kTypeKey) return static_cast<NPCEntity*>(actor)->GetAnim();
    return actor->FindComponent<tbAnimComponent>();
}

void Play(tbActor* actor, const char* sequence, int32 loops, f32 speed, bool restart) {
    Play(AnimOf(actor), sequence, loops, speed, restart);
}

void Play(tbAnimComponent* anim, const char* sequence, int32 loops, f32 speed, bool restart) {
    if (anim && sequence) anim->PlaySequence(sequence, loops, speed, restart);
}

bool IsPlaying(tbActor* actor, const char* sequence) {
    const tbAnimComponent* anim = AnimOf(actor);
    return anim && sequence && anim->IsPlaying(sequence);
}

bool HasRunOut(tbActor* actor) { return HasRunOut(AnimOf(actor)); }

bool HasRunOut(const tbAnimComponent* anim) {
    return !anim || anim->GetSequenceNameHash() == 0 || anim->GetLoopsRemaining() == 0;
}

bool ReachedFrame(tbActor* actor, int32 frame) {
    const tbAnimComponent* anim = AnimOf(actor);
    return anim && anim->HasFrameChanged() && anim->GetFrame() == frame;
}

void Integrate(tbActor* actor, tbVector3& velocity, const tbVector3& acceleration, f32 dt) {
    if (!actor) return;
    velocity += acceleration * (dt * 0.5f);
    actor->SetPosition(actor->GetPosition() + velocity * dt);
    velocity += acceleration * (dt * 0.5f);
}

void Nudge(tbActor* actor, const tbVector3& delta) {
    if (actor) actor->SetPosition(actor->GetPosition() + delta);
}

bool IsOnScreen(tbEnv* env, const tbVector3& point) {
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    return camera && camera->IsPointOnScreen(point.x, point.y, point.z, 0.0f, false);
}

void Shake(tbEnv* env, f32 magnitude, f32 seconds) {
    if (tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) camera->AddShake(magnitude, seconds);
}

bool IsSoundPlaying(int32 event) {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (event < 0 || !sound.IsInitialised() || sound.GetSceneCount() <= kSoundScene) return false;
    return sound.IsEventPlaying(event, kSoundScene);
}

void StopSound(int32 event) {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (event < 0 || !sound.IsInitialised() || sound.GetSceneCount() <= kSoundScene) return;
    sound.StopEvent(event, kSoundScene, false);
}

void PlaySound(int32 event, f32 volume) {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (event < 0 || !sound.IsInitialised() || sound.GetSceneCount() <= kSoundScene) return;
    tbSoundScene* scene = sound.GetScene(kSoundScene);
    if (!scene) return;
    tbSoundHandle handle;
    scene->Play(handle, event);
    if (!handle.IsEmpty() && volume >= 0.0f) handle->SetVolume(volume);
    handle.Release();
}

void NoteMissing(bool& told, const char* scene, const char* member) {
    tbLogOnce(told, "%s: the level has no \"%s\"; the scene goes on without it\n", scene, member);
}

}  // namespace CinemaCast
