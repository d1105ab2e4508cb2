#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "enemies/EnemyShot.h"
#include "math/tbVector3.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;

/// The barnacle's spit: it flies a ballistic arc with no body of its own; in water it slows,
/// sinks and wobbles. A deflecting blow bats it back at enemies, a launching blow knocks it
/// far; it ends by striking, by a clearing blow, below the view, or 10 s after being batted.
class BarnacleProjectile final : public EnemyShot, public tbStateListener {
public:
    enum : int32 { kBarnacleShot_Fly, kBarnacleShot_Gone, kBarnacleShot_Reflected, kBarnacleShot_Launched };
    static const AttackDef kShotAttack;
    static constexpr f32 kBattedLife = 10.0f;
    /// A blow this soon after the last state change does not bat it.
    static constexpr f32 kBatDelay = 0.1f;

    BarnacleProjectile(tbEnv* env, const tbVector3& position, const tbVector3& velocity, bool inWater);
    ~BarnacleProjectile() override;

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
    tbStateComponent& GetStateComponent() { return m_state; }
    const tbVector3& GetVelocity() const { return m_velocity; }
    bool IsInWater() const { return m_inWater; }
    f32 GetWobble() const { return m_wobble; }

private:
    bool QueryWater() const;

    tbVector3 m_startVelocity;
    tbStateComponent m_state;
    tbVector3 m_velocity;
    bool m_inWater = false;
    f32 m_wobble = 0.0f;
    f32 m_wobblePhase = 0.0f;
};
