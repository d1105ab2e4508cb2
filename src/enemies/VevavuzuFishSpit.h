#pragma once

#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "enemies/EnemyShot.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbPhysicsCharacterBox2D;

/// The glob of ichor a spitting vevavuzu fish spits at the top of its leap: thrown in a high arc
/// onto its target point, it bursts into a spark at the first thing it touches, strikes or is
/// struck by.
class VevavuzuFishSpit final : public EnemyShot, public tbStateListener, public tbCollisionListener {
public:
    static constexpr const char* kBundle = "enemies/lilVevavuzuProj.anb";
    static constexpr uint16 kPalette = 139;
    static constexpr f32 kGravity = -64.0f;
    /// The least rise of the throw: more when the target lies well below the top of the view.
    static constexpr f32 kLowLift = 20.0f, kHighLift = 40.0f, kHighBelowTop = 10.0f;
    enum SpitState : int32 { kSpit_Fly = 0, kSpit_Burst = 1 };
    static const AttackDef kSpitAttack;

    /// The least upward speed of a throw at `targetY` with the top of the view at `viewTop`.
    static f32 MinUpSpeed(f32 targetY, f32 viewTop, f32 extraLift);

    VevavuzuFishSpit(tbEnv* env, const tbVector3& position, const tbVector3& target, int32 first, int32 second,
                     f32 extraLift);
    ~VevavuzuFishSpit() override;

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
    // tbCollisionListener.
    void OnCollision(const tbCollisionContact& contact) override;

    int32 GetState() const { return m_state.GetState(); }
    const tbVector3& GetTarget() const { return m_target; }
    /// The two numbers its maker passes; the spit itself reads neither.
    int32 GetFirstArg() const { return m_first; }
    int32 GetSecondArg() const { return m_second; }
    tbVector3 GetVelocity() const;

private:
    tbVector3 m_target;
    int32 m_first = 0, m_second = 0;
    tbStateComponent m_state;
    tbPhysicsCharacterBox2D* m_body = nullptr;
};
