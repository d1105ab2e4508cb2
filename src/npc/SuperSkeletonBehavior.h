#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/NPCBehavior.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"
#include "world/tbCameraShakeRandom.h"

/// The giant skeleton of the tower ("imDevedid"): a heap of bones that rumbles and rises when the
/// hero comes near and crumbles again when he walks away. Talking to it opens the level's door:
/// the "PF_DOOR" tile layer slides up over half a second and the "collision_hard_door" bodies stop
/// colliding; the slot remembers the open door, which later visits find open from the start.
class SuperSkeletonBehavior : public NPCBehavior, public tbStateListener {
public:
    enum State : int32 {
        kState_Crumbling = 0,
        kState_Heap = 1,
        kState_Rumbling = 2,
        kState_Rising = 3,
        kState_Standing = 4
    };
    static constexpr uint32 kDialogue_DoorOpen = 0x20000000;
    static constexpr const char* kDoorLayer = "PF_DOOR";
    static constexpr const char* kDoorCollision = "collision_hard_door";
    static constexpr const char* kHeapBundle = "enemies/superSkeleton.anb";
    static constexpr const char* kActorBundle = "NPCs/superSkeletonActor.anb";
    static constexpr int32 kPalette = 482;
    static constexpr f32 kDoorRise = 6.4f;
    /// The hero counts as near while the NPC's x minus his is below this (single precision, one
    /// step above the float nearest 14.4).
    static constexpr f32 kNearDistance = 14.400001f;
    static constexpr f32 kCrumbleWait = 0.5f;

    SuperSkeletonBehavior(const Context& context);
    ~SuperSkeletonBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;

    /// The sprite shows the standing figure (`actor`) or the heap, with the skeleton's palette.
    void SetBundle(bool actor);
    /// Whether the signed distance (NPC x minus the nearest hero's) counts as near.
    static bool IsNear(f32 signedDistance);

    int32 GetState() const { return m_state.GetState(); }
    const tbVector3& GetDoorOffset() const { return m_doorOffset; }
    bool IsDoorMoving() const { return m_doorMoving; }
    f32 GetCrumbleWait() const { return m_crumbleWait; }
    tbAnimComponent* GetActorAnim() const { return m_actorAnim; }
    int32 GetDoorLayer() const { return m_doorLayer; }
    int32 GetDoorCollision() const { return m_doorCollision; }

private:
    /// The signed x distance from the nearest active player to the NPC.
    f32 Distance() const;
    void ShutDoorCollision();

    tbTween m_doorTween;
    tbVector3 m_doorFrom;
    tbVector3 m_doorTo;
    tbVector3 m_doorOffset;
    bool m_wasTalking = false;
    int32 m_doorCollision = -1;
    int32 m_doorLayer = -1;
    tbAnimComponent* m_actorAnim = nullptr;
    tbStateComponent m_state;
    tbVector3 m_savedOffset;
    tbSoundComponent m_sound;
    tbCameraShakeRandom m_shake;
    bool m_doorMoving = false;
    f32 m_crumbleWait = kCrumbleWait;
};
