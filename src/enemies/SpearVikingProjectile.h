#pragma once

#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "enemies/EnemyShot.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbPhysicsCharacterBox2D;

/// The spear viking's thrown spear: it flies straight at a fixed speed in one of four
/// directions and breaks on the first thing it touches. Other code may stick it into
/// something (state 1), from which it fades away (state 2).
class SpearVikingProjectile final : public EnemyShot, public tbStateListener, public tbCollisionListener {
public:
    static constexpr int32 kTypeKey = 146;
    static constexpr const char* kBundle = "enemies/spearVikingProjectile.anb";
    enum Direction : int32 { kDir_Down = 0, kDir_Right, kDir_Left, kDir_Up };
    enum SpearState : int32 { kSpear_Flying = 0, kSpear_Stuck, kSpear_Fading, kSpear_Broken };
    static constexpr f32 kSpeed = 30.0f;
    static const AttackDef kSpearAttack;
    /// The sprite's angle for a direction (0 down, 1 right, 2 left, 3 up).
    static f32 AngleFor(int32 direction);

    SpearVikingProjectile(tbEnv* env, const tbVector3& position, int32 direction);
    ~SpearVikingProjectile() override;

    void Update(float dt) override;
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override { OnDamaged(attack); }
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}
    void OnCollision(const tbCollisionContact& contact) override;

    /// Sticks the spear where it is, or sets it fading.
    void SetSpearState(int32 state) { m_state.SetState(state); }
    int32 GetState() const { return m_state.GetState(); }
    int32 GetDirection() const { return m_direction; }
    tbVector3 GetVelocity() const;

private:
    tbStateComponent m_state;
    tbVector3 m_spriteOffset;
    f32 m_blink = 0.0f;
    f32 m_jiggle = 0.0f;
    int32 m_direction = kDir_Right;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    bool m_touched = false;
};
