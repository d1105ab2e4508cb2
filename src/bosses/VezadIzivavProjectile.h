#pragma once

#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "enemies/EnemyShot.h"
#include "math/tbVector3.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "world/tbCameraShakeRandom.h"

/// The ice of the kelbun arena: an ice ball flung out of a spike cell by the boss's dig slash,
/// or an icicle falling from the top of the view to cover an open cell again. Both fly by their
/// own integration, hurt players while launched, and shatter on a landed hit or a strong blow.
class VezadIzivavProjectile final : public EnemyShot, public tbStateListener {
public:
    static constexpr const char* kIceBallBundle = "objects/iceBall.anb";
    static constexpr const char* kIcicleBundle = "objects/icicle.anb";
    enum Kind : int32 { kKind_IceBall = 0, kKind_Icicle = 1 };
    enum State : int32 { kState_Flying = 0, kState_Trembling = 1, kState_Shattered = 2 };
    static const AttackDef kIceAttack;

    VezadIzivavProjectile(tbEnv* env, const tbVector3& position, const tbVector3& velocity, int32 kind, bool launched);
    ~VezadIzivavProjectile() override;

    void Update(float dt) override;
    void Shatter();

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
    int32 GetKind() const { return m_kind; }
    bool IsLaunched() const { return m_launched; }
    const tbVector3& GetVelocity() const { return m_velocity; }

private:
    tbStateComponent m_state;
    tbVector3 m_acceleration;
    tbVector3 m_velocity;
    tbVector3 m_savedOffset;
    tbCameraShakeRandom m_tremble;
    int32 m_kind = kKind_IceBall;
    bool m_launched = false;
};
