#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "enemies/EnemyShot.h"
#include "math/tbVector3.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbPhysicsCharacterBox2D;

/// The large coin the rirozudo boss throws in arcs: on the floor it rolls until a wall stops
/// it, and a reflecting blow sends it back toward its thrower on the striker's side.
class RirozudoRuzezeCoinProjectile final : public EnemyShot, public tbStateListener {
public:
    enum State : int32 { kState_Rolling = 0, kState_SentBack = 1, kState_Ended = 2 };
    static constexpr const char* kBundle = "enemies/rirozudoRuzezeCoinShot.anb";
    static const AttackDef kCoinAttack;
    static constexpr f32 kRollSpeed = 10.0f;
    static constexpr f32 kMaxFall = 20.0f;
    static constexpr f32 kSendBackSpeed = 28.0f;
    /// The attack mask bits that point it at the heroes (1) or at the enemies (2).
    static constexpr uint32 kSide_Heroes = 0x1, kSide_Enemies = 0x2;

    RirozudoRuzezeCoinProjectile(tbEnv* env, const tbVector3& position, const tbVector3& velocity);
    ~RirozudoRuzezeCoinProjectile() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override { OnKilled(attack); }
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_pBody; }
    tbVector3 GetVelocity() const;

private:
    void SetVelocity(const tbVector3& v);

    tbStateComponent m_state;
    tbPhysicsCharacterBox2D* m_pBody = nullptr;
    bool m_wasOnGround = false;
};
