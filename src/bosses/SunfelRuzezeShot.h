#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;
class tbSoundComponent;

/// What the sunfel boss's small projectiles share (the dirt clod, the lava rock, the slide
/// spark): a state machine, a combat core of health 1 that strikes with the projectile attack,
/// the hit rules by which a player turns one back, and a removal once it leaves the view.
class SunfelRuzezeShot : public tbActor, public CombatListener, public tbStateListener {
public:
    static const AttackDef kProjectileAttack;
    /// The attack flag a struck-back projectile carries.
    static constexpr uint64 kStruckFlag = 0x80000;
    static constexpr f32 kViewMargin = 3.0f;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override { OnKilled(attack); }
    void OnKilled(const AttackData& attack) override;

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    CombatCore& GetCombat() { return m_combat; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    bool IsStruckBack() const { return m_struck; }
    const tbVector3& GetVelocity() const { return m_velocity; }
    void SetVelocity(const tbVector3& v) { m_velocity = v; }

protected:
    /// `bundle` drawn at local depth `depth`, playing `sequence`; state 0 requested.
    SunfelRuzezeShot(tbEnv* env, const tbVector3& position, const tbVector3& velocity, const char* bundle,
                     const char* sequence, f32 depth);
    ~SunfelRuzezeShot() override;

    /// The state in which the projectile goes.
    virtual int32 RemovalState() const = 0;
    /// What being turned back does to this kind (after the struck flag and the spark).
    virtual void OnStruck(const AttackData& attack) = 0;
    /// State 0's set-up: attack flags 1, defence flags 4, the projectile attack.
    void EnterFlying();
    /// The attack with the player's index when a player struck it.
    void TakeStrikerIndex(const AttackData& attack);
    bool IsOutOfView() const;

    tbStateComponent m_state;
    CombatCore m_combat;
    tbAnimComponent* m_anim = nullptr;
    tbSoundComponent* m_sound = nullptr;
    tbVector3 m_velocity;
    bool m_struck = false;
};
