#pragma once

#include "anim/tbTween.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/EnemyShot.h"
#include "math/tbVector3.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbPhysicsCharacterBox2D;

/// A diamond inside a bubble. The rirozudo boss's volleys send it gliding forward and drifting
/// up or down; a pop strike (attack type 27) takes its bubble, a rising one drops and bounces
/// when touched, and the chest toss steers it to the chest. The versus rirozudo fighter fires
/// the same diamond as its own, and the versus opponents read its queries to judge it.
class RirozudoRuzezeFloatProjectile final : public EnemyShot, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 110;
    enum State : int32 { kState_Floating = 0, kState_Popped = 1, kState_Burst = 2, kState_Dropped = 3 };
    static constexpr const char* kBundle = "objects/wokenk.anb";
    static constexpr const char* kBattleBundle = "battle/wokenk.anb";
    static const AttackDef kDiamondAttack;
    static const AttackDef kFighterAttack;
    static constexpr f32 kGlideSpeed = 42.0f, kFighterGlideSpeed = 11.0f, kTargetGlideSpeed = 52.0f;
    static constexpr f32 kKickSpeed = 8.5f, kBounceUp = 20.0f;
    static constexpr int32 kBossBounces = 4, kFighterBounces = 1;
    static constexpr f32 kFighterLife = 2.5f;
    static constexpr f32 kSwitchTime = 0.4f;

    RirozudoRuzezeFloatProjectile(tbEnv* env, const tbVector3& position, f32 direction, f32 floatTime, bool rising,
                                  bool fighterOwned);
    ~RirozudoRuzezeFloatProjectile() override;

    void Update(float dt) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override { OnKilled(attack); }
    void OnInvulnerabilityHit(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnBattleOver() override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;

    /// The chest toss steers the diamond here; the zero vector means no target.
    void SetTarget(const tbVector3& point) { m_target = point; }
    const tbVector3& GetTarget() const { return m_target; }
    /// Bursts when anything the body collides with overlaps it.
    void BurstIfTouching();
    f32 GetTimeLeft() const;
    tbVector3 GetExpectedVelocity() const;
    /// The push a strike of stick direction (x, y) would give it.
    tbVector3 GetKickVelocity(f32 x, f32 y) const;
    /// A fighter's diamond tells its owner when it drops.
    void SetOwnerCallback(void (*callback)(void* owner, tbActor* diamond), void* owner) {
        m_callback = callback;
        m_callbackOwner = owner;
    }

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_pBody; }
    tbVector3 GetVelocity() const;
    bool IsRising() const { return m_rising; }
    bool IsFighterOwned() const { return m_fighterOwned; }
    int32 GetBounces() const { return m_bounces; }
    bool IsKicked() const { return m_kicked; }
    const tbTween& GetTween() const { return m_tween; }

private:
    void SetVelocity(const tbVector3& v);
    void TurnAwayFrom(const AttackData& attack);
    void UpdateFloat(float dt);
    void UpdateDropped();

    tbStateComponent m_state;
    tbPhysicsCharacterBox2D* m_pBody = nullptr;
    LightningFlashComponent m_flash;
    tbTween m_tween;
    tbVector3 m_target;
    f32 m_frameTime = 0.0f;
    bool m_rising;
    bool m_fighterOwned;
    bool m_kicked = false;
    bool m_wasOnGround = false;
    int32 m_bounces = 0;
    void (*m_callback)(void* owner, tbActor* diamond) = nullptr;
    void* m_callbackOwner = nullptr;
};
