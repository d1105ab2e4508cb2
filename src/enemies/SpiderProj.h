#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "enemies/EnemyShot.h"
#include "math/tbVector3.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

/// A drip from the cauldron spider's pot: it flies an arc, hurts heroes it touches and, once
/// it has flown a moment, can be struck back so that it flies the other way at enemies and
/// ends on the first thing it meets.
class SpiderProj final : public EnemyShot, public tbStateListener {
public:
    enum : int32 { kDrip_Falling = 0, kDrip_Reflected = 1, kDrip_Gone = 2 };
    static const AttackDef kDripAttack;
    /// A blow this soon after the drip's last state change does not strike it back.
    static constexpr f32 kReflectDelay = 0.1f;
    static constexpr f32 kGravity = -64.0f;

    /// The hit flags of an attack of `type` on a drip in `state` for `timeInState` seconds.
    static uint32 HitAnswer(int32 type, int32 state, f32 timeInState);
    /// The sprite's rotation for a drip moving at `velocity`.
    static f32 RotationFor(const tbVector3& velocity);

    SpiderProj(tbEnv* env, const tbVector3& position, const tbVector3& velocity);
    ~SpiderProj() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override { (void)attack; }
    void OnDamaged(const AttackData& attack) override { OnKilled(attack); }
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    int32 GetState() const { return m_state.GetState(); }
    const tbVector3& GetVelocity() const { return m_velocity; }

private:
    bool IsTouchingSomething() const;

    tbStateComponent m_state;
    tbVector3 m_velocity;
};
