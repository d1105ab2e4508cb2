#include "objects/LevelObjectUtil.h"

#include <cmath>
#include <set>
#include <string>

#include "anim/tbAnimComponent.h"
#include "framework/MenuAnim.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvBattle.h"
#include "framework/gkEnvPlayer.h"
#include "objects/MovingPlatform.h"
#include "core/tbAssert.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "render/tbRenderPass.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "sound/tbSoundEvent.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace LevelObjectUtil {

namespace {
constexpr uint32 kFollowPositionScale =
    tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale;

bool HasSoundScene() {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    return sound.IsInitialised() && sound.GetSceneCount() > kSoundScene;
}
}  // namespace

tbPhysicsWorldComponent* GetPhysicsWorld(tbEnv* env) {
    if (!env) return nullptr;
    return static_cast<tbPhysicsWorldComponent*>(env->FindComponent(tbPhysicsWorldComponent::GetStaticTypeId()));
}

gkEnv* GetGameplayScreen(tbEnv* env) {
    return (env && g_currentEnv && static_cast<tbEnv*>(g_currentEnv) == env) ? g_currentEnv : nullptr;
}

bool IsBattleScreen(tbEnv* env) {
    const gkEnv* screen = GetGameplayScreen(env);
    return screen && screen->IsModeBattle();
}

gkEnvBattle* GetBattleManager(tbEnv* env) {
    const gkEnv* screen = GetGameplayScreen(env);
    return (screen && screen->IsModeBattle()) ? screen->GetBattleManager() : nullptr;
}

bool IsBattleInactive(tbEnv* env) {
    const gkEnvBattle* battle = GetBattleManager(env);
    return battle && battle->IsSlotInactive(-1);
}

uint32 GetHeroType() { return g_saveSlot.uPlayerType; }

gkEnvPlayer* FindPlayerOf(const tbActor* actor) {
    if (!actor) return nullptr;
    // Only the session's players: asking for a slot past them is an error in the player lookup.
    for (int32 i = 0; i < PlayerUtil::GetPlayerCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayer(i);
        if (player && player->GetActor() == actor) return player;
    }
    return nullptr;
}

void PlaySound(tbSoundComponent* sound, int32 event, f32 volume, f32 pitch) {
    if (!sound || event < 0 || !HasSoundScene()) return;
    tbSoundHandle handle;
    sound->Play(handle, event, kSoundScene);
    if (!handle.IsEmpty()) {
        if (volume >= 0.0f) handle->SetVolume(volume);
        if (pitch >= 0.0f) handle->SetPitch(pitch);
    }
    handle.Release();
}

void StopSound(tbSoundComponent* sound, int32 event, bool fadeOut) {
    if (sound) sound->Stop(event, fadeOut);
}

void StopSceneSound(int32 event, bool fadeOut) {
    if (HasSoundScene()) tbSoundManager::GetInstance().StopEvent(event, kSoundScene, fadeOut);
}

void ShakeCamera(tbEnv* env, f32 magnitude, f32 seconds) {
    tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (camera) camera->AddShake(magnitude, seconds);
}

tbAnimComponent* AddSprite(tbActor* actor, const char* bundle, const tbVector3& offset) {
    tbAnimComponent* anim = new tbAnimComponent(&passWorld);
    // A bundle the data lacks is the data's fault, not the object's: the object works undrawn
    // and the path is told once, however many objects ask for it.
    if (MenuAnim::IsAvailable(bundle)) {
        anim->SetAnimResource(bundle);
    } else {
        static std::set<std::string> s_missing;
        const char* path = bundle ? bundle : "";
        if (s_missing.insert(path).second)
            tbLog("LevelObjectUtil: no bundle \"%s\" in the data; its objects are not drawn\n", path);
    }
    anim->SetFollowTarget(&actor->GetTransform(), kFollowPositionScale);
    anim->SetOffset(offset);
    actor->AddComponent(anim, true);
    return anim;
}

bool IsSequenceDone(const tbAnimComponent* anim, const char* name) {
    return !anim || !anim->IsPlaying(name) || anim->HasFinished(name);
}

tbPhysicsCharacterBox2D* AttachCharacter(tbActor* owner, const tbVector3& centre, const tbVector3& halfExtents,
                                         uint32 priority) {
    tbPhysicsWorldComponent* world = GetPhysicsWorld(owner->GetEnv());
    if (!world) {
        tbLog("LevelObjectUtil: a body was asked for on a screen without physics\n");
        owner->SetPosition(centre);
        return nullptr;
    }
    // The factory takes the bottom of the box and lifts the owner onto it.
    const tbVector3 bottom(centre.x, centre.y - halfExtents.y, centre.z);
    tbPhysicsCharacterBox2D* body = tbPhysicsUtils::CreateCharacterBody(
        world, owner, tbCharacterBodyDef(bottom, halfExtents).Gravity(1.0f).Priority(priority));
    if (body) owner->AttachPhysicsComponent(body, true);
    return body;
}

tbPhysicsCharacterBox2D* AttachCharacterFromAnim(tbActor* owner, tbAnimComponent* anim, const char* shape,
                                                 const tbVector3& centre, const tbVector3& fallbackHalf,
                                                 uint32 priority) {
    tbPhysicsWorldComponent* world = GetPhysicsWorld(owner->GetEnv());
    if (world && anim) {
        tbVector3 half;
        tbPhysicsCharacterBox2D* body = tbPhysicsUtils::CreateCharacterFromAnimShape(
            world, owner,
            tbAnimShapeBodyDef(centre, anim, shape).Gravity(1.0f).Priority(priority).HalfExtentsOut(&half));
        if (body) {
            owner->SetPosition(centre);
            owner->AttachPhysicsComponent(body, true);
            return body;
        }
    }
    return AttachCharacter(owner, centre, fallbackHalf, priority);
}

bool IsOnScreen(const tbActor* actor, f32 margin) {
    const tbGameCamera* camera = (actor && actor->GetEnv()) ? actor->GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return false;
    const tbVector3 p = actor->GetPosition();
    return camera->IsPointOnScreen(p.x, p.y, p.z, margin, false);
}

tbVector3 TurnedZ(const tbVector3& v, f32 angle) {
    const f32 c = std::cos(angle), s = std::sin(angle);
    return tbVector3(v.x * c - v.y * s, v.x * s + v.y * c, v.z);
}

tbVector3 GetBodyVelocity(const tbPhysicsComponentBox2D* body) {
    if (!body) return tbVector3();
    if (tbPhysicsCharacterBox2D::IsCharacter(body))
        return static_cast<const tbPhysicsCharacterBox2D*>(body)->GetVelocity();
    return body->GetLinearVelocity();
}

MovingPlatform* FindSwitchPlatform(tbActor* self, const char* name, f32 rotation, tbActorRef& ref, tbVector3& offset) {
    if (!name) return nullptr;
    if (tbActor* kept = ref.Get()) return static_cast<MovingPlatform*>(kept);
    tbActor* found = self->GetEnv() ? self->GetEnv()->FindActorBySpawnName(name) : nullptr;
    if (!found ||
        (found->GetTypeKey() != MovingPlatform::kTypeKey && found->GetTypeKey() != MovingPlatform::kGhostWallTypeKey)) {
        return nullptr;
    }
    ref.Set(found);
    const tbVector3 own = self->GetSpawnPoint() ? self->GetSpawnPoint()->GetPosition() : self->GetPosition();
    const tbVector3 theirs = found->GetSpawnPoint() ? found->GetSpawnPoint()->GetPosition() : found->GetPosition();
    offset = (own - theirs) + TurnedZ(tbVector3(-1.6f, -1.6f, 0.0f), rotation);
    offset.y -= 0.8f;
    return static_cast<MovingPlatform*>(found);
}

}  // namespace LevelObjectUtil
