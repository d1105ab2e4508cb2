#include "npc/SuperSkeletonBehavior.h"

#include "anim/tbAnimComponent.h"
#include "core/tbLogOnce.h"
#include "framework/FairyObjectLists.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "render/tbRenderPass.h"
#include "scene/tbActorRef.h"
#include "scene/tbTransformFollowerComponent.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbLevel.h"

namespace {

constexpr uint32 kSuperSkeletonDoorCurve = 40;
constexpr f32 kSuperSkeletonTweenSeconds = 1.0f, kSuperSkeletonOpenSeconds = 0.5f;
constexpr tbVector3 kSuperSkeletonActorOffset(0.0f, 6.4f, 0.9f);
constexpr f32 kSuperSkeletonTrembleMagnitude = 20.0f, kSuperSkeletonTrembleSeconds = 0.5f;
constexpr f32 kSuperSkeletonTrembleScale = 0.04f;
constexpr int32 kSuperSkeletonTrembleLastFrame = 5, kSuperSkeletonClatterFrame = 3;
constexpr f32 kSuperSkeletonRumbleSeconds = 0.25f, kSuperSkeletonRiseSound = 0.2f;
constexpr uint32 kSuperSkeletonFollow =
    tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale;

enum SuperSkeletonBehaviorSound : int32 {
    kSuperSkeletonSound_Crumble = 246,
    kSuperSkeletonSound_Clatter = 407,
    kSuperSkeletonSound_Rumble = 405,
    kSuperSkeletonSound_Rise = 408,
    kSuperSkeletonSound_RiseCreak = 406,
    kSuperSkeletonSound_DoorStart = 195,
    kSuperSkeletonSound_DoorStop = 193,
};

bool s_superSkeletonNoDoorTold = false;

void SuperSkeletonSceneSound(int32 event) {
    if (tbSoundManager::GetInstance().GetSceneCount() > 0) tbSoundManager::GetInstance().PlayOnFirstScene(event);
}

}  // namespace

bool SuperSkeletonBehavior::IsNear(f32 signedDistance) { return double(signedDistance) < double(kNearDistance); }

SuperSkeletonBehavior::SuperSkeletonBehavior(const Context& context) : NPCBehavior(context), m_state(this) {
    NPCEntity* npc = context.npc;
    FairyObjectLists::s_fairyNpcTarget.Set(npc);
    m_shake.m_shakeX = 1;
    m_shake.m_shakeY = 1;
    if (npc) {
        m_actorAnim = new tbAnimComponent(&passWorld);
        m_actorAnim->SetAnimResource(kActorBundle);
        m_actorAnim->PlaySequence("idle", -1, 1.0f, true);
        m_actorAnim->SetOffset(kSuperSkeletonActorOffset);
        m_actorAnim->SetFollowTarget(&npc->GetTransform(), kSuperSkeletonFollow);
        m_actorAnim->SetVisible(false);
        npc->AddComponent(m_actorAnim, true);
    }
    SetBundle(false);
    m_state.ForceState(kState_Heap);
    tbEnv* env = context.env;
    const tbLevel* level = env ? env->GetLevel() : nullptr;
    tbLayerManager* layers = env ? env->GetLayerManager(0) : nullptr;
    m_doorCollision = level ? level->FindLayerIndex(kDoorCollision) : -1;
    m_doorLayer = layers ? layers->GetLayerIndex(kDoorLayer) : -1;
    if (m_doorCollision < 0 || m_doorLayer < 0)
        tbLogOnce(s_superSkeletonNoDoorTold,
                  "SuperSkeletonBehavior: the level lacks \"%s\" or \"%s\"; the skeleton opens no door\n", kDoorLayer,
                  kDoorCollision);
    if (g_saveSlot.uDialogueFlags & kDialogue_DoorOpen) {
        m_doorOffset = tbVector3(0.0f, kDoorRise, 0.0f);
        if (layers && m_doorLayer >= 0)
            layers->SetLayerOffset(m_doorLayer, m_doorOffset.x, m_doorOffset.y, m_doorOffset.z);
        ShutDoorCollision();
    }
    m_doorFrom = m_doorOffset;
    m_doorTo = m_doorOffset;
    m_doorTween.Start(kSuperSkeletonDoorCurve, kSuperSkeletonTweenSeconds);
}

SuperSkeletonBehavior::~SuperSkeletonBehavior() { FairyObjectLists::s_fairyNpcTarget.Set(nullptr); }

void SuperSkeletonBehavior::SetBundle(bool actor) {
    tbAnimComponent* anim = m_context.anim;
    if (!anim) return;
    const tbTexture* palette =
        PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(kPalette, true) : nullptr;
    anim->SetAnimResource(actor ? kActorBundle : kHeapBundle, palette);
}

void SuperSkeletonBehavior::ShutDoorCollision() {
    const tbLevel* level = m_context.env ? m_context.env->GetLevel() : nullptr;
    if (!level || m_doorCollision < 0) return;
    tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(m_doorCollision);
    const uint32 count = level->GetLayerBodyCount(m_doorCollision);
    for (uint32 i = 0; bodies && i < count; ++i) {
        if (bodies[i]) bodies[i]->SetCollisionFilter(0, 0);
    }
}

f32 SuperSkeletonBehavior::Distance() const {
    if (!m_context.npc) return 0.0f;
    tbVector3 offset;
    PlayerUtil::OffsetFromNearestPlayer(&offset, m_context.npc->GetPosition());
    return offset.x;
}

void SuperSkeletonBehavior::Update(float dt) {
    m_state.Update(dt);
    m_sound.Update(dt);
}

void SuperSkeletonBehavior::OnEnterState() {
    tbAnimComponent* anim = m_context.anim;
    if (!anim) return;
    switch (m_state.GetState()) {
        case kState_Crumbling: {
            anim->PlaySequence("crumbleIntro", 1, 1.0f, true);
            m_savedOffset = anim->GetOffset();
            m_shake.SetMagnitude(kSuperSkeletonTrembleMagnitude);
            m_shake.SetDuration(kSuperSkeletonTrembleSeconds);
            if (tbSoundManager::GetInstance().GetSceneCount() > 0) {
                tbSoundHandle handle;
                m_sound.Play(handle, kSuperSkeletonSound_Crumble, 0);
                handle.Release();
            }
            break;
        }
        case kState_Heap:
            anim->PlaySequence("crumbleIdle", -1, 1.0f, true);
            m_crumbleWait = kCrumbleWait;
            break;
        case kState_Rumbling:
            anim->PlaySequence("crumbleRumble", -1, 1.0f, true);
            SuperSkeletonSceneSound(kSuperSkeletonSound_Rumble);
            if (!(g_saveSlot.uDialogueFlags & kDialogue_DoorOpen)) ShakeCamera(7.0f, 0.3f);
            break;
        case kState_Rising:
            anim->PlaySequence("crumbleOutro", 1, 1.0f, true);
            SuperSkeletonSceneSound(kSuperSkeletonSound_Rise);
            break;
        case kState_Standing:
            SetBundle(true);
            anim->PlaySequence("idle", -1, 1.0f, true);
            m_crumbleWait = kCrumbleWait;
            break;
        default: break;
    }
    anim->Update(0.0f);
}

void SuperSkeletonBehavior::UpdateState() {
    NPCComponent* component = m_context.component;
    tbAnimComponent* anim = m_context.anim;
    if (!component || !anim) return;
    const f32 dt = m_state.GetDeltaTime();
    if (component->m_talking) {
        m_wasTalking = true;
    } else if (m_wasTalking) {
        if (!(g_saveSlot.uDialogueFlags & kDialogue_DoorOpen)) {
            ShakeCamera(3.0f, 0.25f);
            SuperSkeletonSceneSound(kSuperSkeletonSound_DoorStart);
            m_doorTween.Start(kSuperSkeletonDoorCurve, kSuperSkeletonOpenSeconds);
            m_doorMoving = true;
            ShutDoorCollision();
            m_doorTo.y = kDoorRise;
        }
        g_saveSlot.uDialogueFlags |= kDialogue_DoorOpen;
        m_wasTalking = false;
    }
    m_doorTween.Update(dt);
    m_doorOffset = m_doorFrom + (m_doorTo - m_doorFrom) * m_doorTween.m_value;
    tbLayerManager* layers = m_context.env ? m_context.env->GetLayerManager(0) : nullptr;
    if (layers && m_doorLayer >= 0) layers->SetLayerOffset(m_doorLayer, m_doorOffset.x, m_doorOffset.y, m_doorOffset.z);
    if (m_doorMoving && m_doorTween.m_progress == 1.0f) {
        ShakeCamera(3.0f, 0.5f);
        SuperSkeletonSceneSound(kSuperSkeletonSound_DoorStop);
        m_doorMoving = false;
    }
    if (g_saveSlot.uDialogueFlags & kDialogue_DoorOpen) SetKey("SuperSkeletonDevedidOutro_01");

    const f32 time = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Crumbling:
            if (anim->GetFrame() <= kSuperSkeletonTrembleLastFrame) {
                m_shake.Update(dt);
                const tbVector3& tremble = m_shake.GetOffset();
                anim->SetOffset(m_savedOffset + tbVector3(tremble.x, tremble.y, 0.0f) * kSuperSkeletonTrembleScale);
            } else {
                anim->SetOffset(m_savedOffset);
            }
            if (anim->HasFrameChanged() && anim->GetFrame() == kSuperSkeletonClatterFrame)
                SuperSkeletonSceneSound(kSuperSkeletonSound_Clatter);
            if (anim->GetLoopsRemaining() == 0) m_state.SetState(kState_Heap);
            break;
        case kState_Heap:
            if (IsNear(Distance())) {
                SetBundle(false);
                m_state.SetState(kState_Rumbling);
            }
            break;
        case kState_Rumbling:
            if (time > kSuperSkeletonRumbleSeconds) m_state.SetState(kState_Rising);
            break;
        case kState_Rising:
            if (m_state.PassedTime(kSuperSkeletonRiseSound)) SuperSkeletonSceneSound(kSuperSkeletonSound_RiseCreak);
            if (anim->GetLoopsRemaining() == 0) m_state.SetState(kState_Standing);
            break;
        case kState_Standing:
            if (double(Distance()) > double(kNearDistance)) {
                m_crumbleWait -= dt;
                if (m_crumbleWait <= 0.0f) {
                    SetBundle(false);
                    m_state.SetState(kState_Crumbling);
                }
            } else {
                m_crumbleWait = kCrumbleWait;
            }
            break;
        default: break;
    }
}
