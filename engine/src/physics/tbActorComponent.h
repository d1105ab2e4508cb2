#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"

class tbActor;
class tbAnimComponent;
class tbPhysicsComponentBox2D;

/// Walks an actor (or a bare animation) toward a target x at a set speed, with optional
/// gravity, and stops there: scripted moves without integration code of their own.
class tbActorComponent : public tbComponent {
    TB_COMPONENT_TYPE(tbActorComponent)

public:
    /// Moves actor (through physics when given), else the bare anim; none of the three is owned.
    tbActorComponent(tbActor* actor, tbAnimComponent* anim, tbPhysicsComponentBox2D* physics);

    /// Integrates velocity (with gravity) over dt x the velocity scale and stops on reaching the target x.
    void Update(float dt) override;
    /// The body's position (z 0), else the actor's, else the anim's.
    tbVector3 GetPosition() const;
    /// Only x ends a move; y and z are kept for the caller.
    void MoveTo(f32 x, f32 y, f32 z);
    /// Plays a sequence on the anim (asserted to exist).
    void PlayAnim(const char* name, int32 loops, f32 speed);

    /// True once the target x is reached or Stop was called; MoveTo starts again.
    bool IsStopped() const { return m_stopped != 0; }
    void Stop() { m_stopped = 1; }
    /// Walking speed in units per second, taken at the next MoveTo (12 by default).
    void SetSpeed(f32 speed) { m_speed = speed; }
    /// Vertical acceleration in units per second squared (0: none); applied even when stopped, unless
    /// the move goes through a body.
    void SetGravity(f32 gravity) { m_gravity = gravity; }
    f32 GetGravity() const { return m_gravity; }
    /// Multiplies dt for the move (a slowed or hurried walk).
    void SetVelocityScale(f32 scale) { m_velocityScale = scale; }
    f32 GetVelocityScale() const { return m_velocityScale; }
    /// Off: the walk goes on past the target x.
    void SetStopAtTarget(bool on) { m_stopAtTarget = on ? 1 : 0; }
    /// Units per second, set by MoveTo toward the target.
    const tbVector3& GetVelocity() const { return m_velocity; }
    void SetVelocity(const tbVector3& v) { m_velocity = v; }
    const tbVector3& GetTarget() const { return m_target; }
    const tbVector3& GetStart() const { return m_start; }
    tbActor* GetActor() const { return m_actor; }
    tbAnimComponent* GetAnim() const { return m_anim; }

private:
    f32 m_velocityScale = 1.0f;
    tbVector3 m_velocity;
    f32 m_speed = 12.0f;
    f32 m_gravity = 0.0f;
    uint8 m_stopped = 1;
    tbVector3 m_start;
    tbVector3 m_target;
    tbActor* m_actor;
    tbAnimComponent* m_anim;
    tbPhysicsComponentBox2D* m_physics;
    uint8 m_stopAtTarget = 1;
};
