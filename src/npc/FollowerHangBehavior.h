#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class DoroDoduzu;
class RatRopeBalloon;
class tbActor;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;

/// Makes an actor walk after the king and leap onto the rope of the balloon he carries, where it
/// hangs from then on and rides along into the next scene (it joins the session's rope-balloon
/// list). The scenes that win the king a new follower add it to that actor (owned) and may then
/// set its public tuning.
class FollowerHangBehavior : public tbComponent, public tbStateListener {
    TB_COMPONENT_TYPE(FollowerHangBehavior)

public:
    enum State : int32 { kState_Wait = 0, kState_Ready = 1, kState_Walk = 2, kState_Leap = 3, kState_Hang = 4 };
    /// The king's balloon leap: followers start after him once he jumps for the rope.
    static constexpr int32 kKingState_BalloonLeap = 135;
    static constexpr f32 kGravity = -64.0f;
    /// Closer than this to the rope's hang point it stops walking and leaps (or waits).
    static constexpr f32 kLeapDistance = 3.2f;

    /// `animResource` (may be null) names the bundle the session's rope list keeps for it.
    FollowerHangBehavior(tbActor* actor, tbAnimComponent* anim, const char* animResource);
    ~FollowerHangBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;

    /// The sequence it walks with instead of "walk".
    void SetWalkAnim(const char* name);

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateMachine() { return m_state; }
    const tbVector3& GetVelocity() const { return m_velocity; }

    // What a creator may set after construction.
    f32 m_walkSpeed = 7.0f;
    /// 0 keeps it resting in its ready state until the creator moves it on.
    bool m_startWhenReady = true;
    f32 m_waitTime = 0.0f;
    f32 m_walkAnimDelay = 0.8f;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    int32 m_balloonId = 0;
    bool m_hangMirrored = false;

private:
    /// Player 0 when he is the king, else null.
    static DoroDoduzu* King();
    /// The balloon the king carries, null without one.
    static RatRopeBalloon* Balloon();
    /// On ground and facing a wall or a step the body's own mask finds 3 units ahead.
    bool ObstacleAhead() const;
    bool OnGround() const;
    void PlayFirst(const char* const* names, int32 count, int32 loops);
    void UpdateWalk(RatRopeBalloon& balloon, f32 dt);
    void SetBodySpeed(f32 x, f32 y, bool setY);
    void SetAnimZ(f32 z);

    tbActor* m_actor;
    tbAnimComponent* m_anim;
    tbStateComponent m_state;
    tbSoundComponent m_sound;
    tbVector3 m_velocity;
    tbVector3 m_accel;
    const char* m_animResource;
    uint32 m_walkAnimHash;
};
