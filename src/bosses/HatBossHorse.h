#pragma once

#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

/// The horse the crowned hat boss rides in his charge. Ridden, it is drawn on the boss and
/// gives the mount hit boxes and health of its own: a swing that lands on the horse spares the
/// rider. Dismounted or killed it gallops off alone and vanishes.
class HatBossHorse final : public EnemyEntity {
public:
    enum State : int32 { kState_Ridden = 0, kState_RunOff = 1 };
    static constexpr const char* kBundle = "enemies/hatRuzezeHorse.anb";
    static constexpr f32 kHealth = 3.0f;
    static constexpr f32 kRunSpeed = 26.0f, kRunOffTime = 6.0f, kBob = 0.25f;
    static constexpr uint32 kHitFlags = 65;
    static const AttackDef kHorseAttack;

    HatBossHorse(tbEnv* env, tbActor* owner, const tbVector3& position, const tbVector3& direction);

    void Update(float dt) override;

    /// The rider leaves: the horse gallops off the way the rider faces.
    void Dismount();
    bool IsDead() const { return m_combat.IsDead(); }
    bool IsHurtFlashing() const { return GetHurtFlashTime() > 0.0f; }

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

private:
    /// The sprite follows the horse itself, no longer the rider.
    void FollowSelf();
    /// The rider's combat core takes the blow's timeout too.
    void ShareTimeout(const AttackData& attack);

    tbActorRef m_owner;
    tbVector3 m_direction;
    tbVector3 m_homePosition;
    bool m_playDeathSound = true;
};
