#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "enemies/EnemyShot.h"
#include "math/tbVector3.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbAnimComponent;

/// The fire whelp's shot: a small fireball flying straight, bursting when it enters level
/// geometry, on a hit or when it leaves the screen, and batted back by a blow of type 5.
class DragonWhelpFireball final : public EnemyShot, public tbStateListener {
public:
    static constexpr const char* kBundle = "objects/dragonFireball.anb";
    enum : int32 { kState_Flying = 0, kState_Burst = 1, kState_Reflected = 2 };
    static constexpr AttackDef kWhelpFireballAttack = {1.0f,    10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 0.0f, 0,
                                                       nullptr, 0.0f};
    /// The level geometry it bursts on.
    static constexpr uint32 kSolidMask = kPhysMask_Walls;
    static constexpr f32 kHalfSize = 0.25f;
    static constexpr f32 kSeenMargin = 1.0f, kBurstMargin = 3.0f;
    static constexpr f32 kBatSpeed = 20.0f, kBatGravity = -40.0f, kBatDelay = 0.1f;

    DragonWhelpFireball(tbEnv* env, const tbVector3& position, const tbVector3& velocity);
    ~DragonWhelpFireball() override;

    void Update(float dt) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    void SetCullScreen(bool on) { m_cullScreen = on; }
    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    const tbVector3& GetVelocity() const { return m_velocity; }
    const tbVector3& GetAcceleration() const { return m_acceleration; }
    bool IsHorizontal() const { return m_horizontal; }
    bool WasSeenOnScreen() const { return m_seenOnScreen; }
    bool IsInSolid() const { return m_inSolid; }

private:
    bool OverlapsSolid() const;
    void Face();

    tbStateComponent m_state;
    tbVector3 m_velocity;
    tbVector3 m_acceleration;
    bool m_horizontal = false;
    bool m_cullScreen = false;
    bool m_seenOnScreen = false;
    bool m_inSolid = false;
};
