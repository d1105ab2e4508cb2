#pragma once

#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "enemies/EnemyShot.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

/// The snowball of the kelbun fight: kicked along the floor or lobbed by the boss, batted back
/// by players, caught on the boss's scoop charge and hurled over its head, and bounced off the
/// pillars and the view's edges until it bursts.
class VezadIzivavSnowball final : public EnemyShot, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 227;
    static constexpr const char* kBundle = "enemies/vezadIzivavSnowball.anb";
    enum State : int32 { kState_Moving = 0, kState_Held = 1, kState_Burst = 2 };
    static constexpr f32 kHoldTime = 0.5f;
    static constexpr f32 kBounceCooldown = 0.1f;
    static const AttackDef kSnowballAttack;

    /// With a floor y other than 0 the ball flies under gravity and bursts below that floor.
    VezadIzivavSnowball(tbEnv* env, const tbVector3& position, const tbVector3& velocity, f32 floorY);
    ~VezadIzivavSnowball() override;

    void Update(float dt) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override { OnKilled(attack); }
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    const tbVector3& GetVelocity() const { return m_velocity; }
    void SetVelocity(const tbVector3& v) { m_velocity = v; }
    const tbVector3& GetAcceleration() const { return m_acceleration; }
    f32 GetFloorY() const { return m_floorY; }
    f32 GetHoldTimer() const { return m_holdTimer; }
    void SetHoldTimer(f32 t) { m_holdTimer = t; }
    f32 GetBounceCooldown() const { return m_bounceCooldown; }
    tbActor* GetHolder() const { return m_holder.Get(); }

private:
    void Bounce(f32 dt);
    void UpdateMoving(f32 dt);
    void FaceMotion();

    tbStateComponent m_state;
    tbActorRef m_holder;
    tbVector3 m_start;
    tbVector3 m_acceleration;
    tbVector3 m_velocity;
    f32 m_floorY = 0.0f;
    f32 m_holdTimer = kHoldTime;
    f32 m_bounceCooldown = 0.0f;
};
