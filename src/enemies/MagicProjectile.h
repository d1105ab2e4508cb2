#pragma once

#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "enemies/EnemyShot.h"
#include "math/tbVector3.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbPhysicsComponentBox2D;

/// The spell every caster throws: it charges in the caster's hand, flies with the velocity it
/// was given once released, and ends in a puff when it strikes, is struck or flies too long.
/// The wizard's balls derive from it; the heroes' fire and frost and the versus fighters'
/// spells are the same classes with another kind.
class MagicProjectile : public EnemyShot, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 152;
    enum Kind : int32 { kKind_Wizard = 0, kKind_Hero = 2, kKind_Thrown = 3, kKind_Versus = 4, kKind_VersusCharged = 5 };
    enum State : int32 { kState_Charging = 0, kState_Flying = 1, kState_Ending = 2, kState_FirstOwn = 3 };

    enum Sound : int32 {
        kSound_Charge = 449,  // "EFFECT_WIZARD_CHARGE"
        kSound_Fire = 450,    // "EFFECT_WIZARD_FIRE"
        kSound_Hit = 451,     // "EFFECT_WIZARD_HIT"
        kSound_Ignite = 455,  // "EFFECT_BURNER_IGNITE", the fire sound of the Japanese edition
    };

    static constexpr f32 kCollisionDelay = 2.0f / 15.0f;
    static constexpr f32 kChargeLife = 10.0f;
    static constexpr f32 kFlightLife = 5.0f;
    /// The level collision a fresh hero or versus shot must not start in.
    static constexpr uint32 kSolidMask = 0x82C7;
    static constexpr uint32 kFlightMask = 0x8285;
    static constexpr uint32 kHitsEnemies = 14, kHitsHeroes = 13, kStruckByHeroes = 4;
    /// A kill this far (in x) from where the ball started earns the long-shot achievement.
    static constexpr f32 kLongShotDistance = 32.0f;
    static constexpr int32 kLongShotAchievement = 20;
    static constexpr f32 kReflectRise = 24.0f, kReflectGravity = 2.0f, kReflectLife = 5.0f;

    MagicProjectile(tbEnv* screen, const tbVector3& position, const tbVector3& velocity, int32 kind);
    ~MagicProjectile() override;

    /// Makes the sprite on `bundle`, the body (a character or a box without gravity) of
    /// `halfSize` and the combat core, and starts the state its kind begins in.
    void Launch(const char* bundle, bool characterBody, const tbVector3& halfSize);
    /// A charging spell ends where it is.
    virtual void Dissipate();
    /// A charging spell (or one not yet started) flies.
    virtual void Release();
    /// The velocity the spell flies with; the attack pushes along it.
    void SetVelocity(const tbVector3& velocity);
    /// Sets the body moving and aims the knockback along the motion; standing still keeps the
    /// knockback it had.
    void OnHit(const tbVector3& velocity);

    void Update(float dt) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnBattleOver() override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    int32 GetKind() const { return m_kind; }
    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    const tbVector3& GetVelocity() const { return m_velocity; }
    tbPhysicsComponentBox2D* GetBody() const { return m_pBody; }
    f32 GetCollisionDelay() const { return m_collisionDelay; }
    void SetCollisionDelay(f32 seconds) { m_collisionDelay = seconds; }
    void SetAlternate(bool on) { m_alternate = on; }
    bool IsAlternate() const { return m_alternate; }
    void SetLifetime(f32 seconds) { m_lifetime = seconds; }
    f32 GetLifetime() const { return m_lifetime; }
    const tbVector3& GetStart() const { return m_start; }
    bool HasKilled() const { return m_killed; }
    /// The attack as armed, before any flight turned its knockback.
    const AttackDef& GetArmedAttack() const { return m_armed; }

protected:
    /// Arms `attack` with this spell as the attacker and keeps it as the spell's own.
    void Arm(const AttackDef& attack);
    bool IsVersusKind() const { return m_kind == kKind_Versus || m_kind == kKind_VersusCharged; }
    bool IsCharacterBody() const { return m_character; }
    bool OverlapsSolid(const tbVector3& halfSize) const;
    bool IsOnScreen(f32 margin) const;
    void PlayFireSound();
    /// An "omniPoof" where the spell is, keeping the spell's time-scale exemption.
    void Poof();
    bool InBattle() const;
    /// The magic projectile's own state entries and updates, which leaves call for the states
    /// they do not take over.
    void EnterBaseState(int32 state);
    /// Sent back by a bat: it rises toward its facing under gravity, through `bodyMask`; a
    /// wizard's ball then strikes enemies with `wizardAttack`, and every hit carries `hitFlags`.
    void EnterReflection(uint32 bodyMask, const AttackDef& wizardAttack, uint32 hitFlags);
    /// A sent-back ball is done after its time, or once it comes down on something.
    bool ReflectionEnds() const;
    /// A ball's burst: it stops where it is, strikes and is struck no more, and is no longer
    /// found as a spell; a kill far from the cast earns the long shot.
    void EnterBurst();
    /// Removes a bursting ball once its "explode" has played.
    void UpdateBurst();
    /// Notes a kill by this ball, and the hero's sub-weapon kill for his fireball.
    void CreditKill(uint32 flags);
    /// A fire blow from another spell flying the way it pushes: the two pass through each other.
    bool IsSameWaySpell(const AttackData& attack) const;
    void UpdateBaseState();

    tbStateComponent m_state;
    tbPhysicsComponentBox2D* m_pBody = nullptr;
    int32 m_kind;
    f32 m_collisionDelay = kCollisionDelay;
    tbVector3 m_velocity;
    bool m_alternate = false;
    f32 m_lifetime = 0.0f;
    bool m_character = false;
    AttackDef m_armed;
    tbVector3 m_start;
    bool m_killed = false;
};
