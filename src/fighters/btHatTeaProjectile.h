#pragma once

#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "sound/tbSoundComponent.h"

class tbAnimComponent;
class tbEnv;
class tbPhysicsCharacterBox2D;

/// The hat knight's teacup: a small body tossed in a high arc that bounces off walls, hurts
/// what it touches and shatters into a poof on the ground, on any hit, when its time is up or
/// when it has fallen far below where it was tossed.
class btHatTeaProjectile : public tbActor, public CombatListener {
public:
    static constexpr int32 kTypeKey = 466;
    static constexpr f32 kGravity = -70.4f;
    static constexpr f32 kLifetime = 1.15f;
    static constexpr f32 kFirstHitWindow = 1.1f;
    static constexpr f32 kWallBounce = -0.4f;
    static constexpr f32 kShatterDrop = 8.0f;
    static constexpr f32 kMaxFallSpeed = -34.0f;
    static constexpr uint32 kFirstHitFlag = 0x20000000u;
    /// What its body meets, and its half width and height.
    static constexpr uint32 kBodyMask = 0x8007;
    static constexpr f32 kHalfSize = 0.4f;
    static const AttackDef kAttack;

    btHatTeaProjectile(tbEnv* env, const tbVector3& position, const tbVector3& velocity);
    ~btHatTeaProjectile() override;

    void Update(float dt) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override { (void)attack, Shatter(); }
    void OnInvulnerabilityHit(const AttackData& attack) override { (void)attack, Shatter(); }
    void OnKilled(const AttackData& attack) override { (void)attack, Shatter(); }
    void OnAttackLanded(CombatCore* target, uint32 flags) override { (void)target, (void)flags, Shatter(); }
    void OnBattleOver() override;

    /// The cup's end: once only, with one poof.
    void Shatter();
    /// The hit answer for an attack of `type`; `ownGroup` when it shares the cup's group.
    static uint32 HitFlagsFor(int32 type, bool ownGroup);

    CombatCore& GetCombat() { return m_core; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    tbVector3 GetVelocity() const;
    f32 GetTimeLeft() const { return m_timeLeft; }
    bool HasShattered() const { return m_shattered; }

private:
    tbAnimComponent* m_anim = nullptr;
    CombatCore m_core;
    tbSoundComponent m_sound;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    f32 m_timeLeft = kLifetime;
    tbVector3 m_spawnPosition;
    bool m_shattered = false;
};
