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

/// The ladder climber's hammer: a plain actor that arcs out under gravity and strikes what it
/// meets. It vanishes on landing a hit, when struck by a hammer-type attack, or once it has
/// fallen far below the view.
class LadderClimberProj final : public EnemyShot, public tbStateListener {
public:
    enum : int32 { kHammerState_Flying = 0, kHammerState_Gone = 1 };
    static constexpr AttackDef kHammerAttack = {1.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 0.0f, 0, nullptr, 0.0f};
    static constexpr f32 kGravity = -64.0f, kMaxFallSpeed = -36.0f;

    LadderClimberProj(tbEnv* env, const tbVector3& position, const tbVector3& velocity);
    ~LadderClimberProj() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    int32 GetState() const { return m_state.GetState(); }
    const tbVector3& GetVelocity() const { return m_velocity; }

private:
    tbStateComponent m_state;
    tbVector3 m_velocity;
    tbVector3 m_acceleration;
};
