#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class RainbowBridge;

/// The rainbow bird boss (entity type 285): it flies over one room in swoops through the
/// hero's place, every third a fire swoop that drops a large fireball and strafes the floor with
/// cluster balls. Struck, it is knocked across the room spitting a rainbow that stands as a
/// platform for a while; beaten, it opens the room's right wall and lets the slash lanterns
/// about it be targeted again.
class RainbowBird final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 285;
    static constexpr const char* kBundle = "enemies/birdBoss.anb";
    static constexpr const char* kRainbowBundle = "objects/rainbowBridge.anb";
    static constexpr uint16 kPalette = 476;
    static constexpr f32 kHealth = 12.0f;
    static constexpr f32 kHitFreeze = 0.18f;
    static constexpr int32 kSlashTargetTypeKey = 246;

    enum State : int32 {
        kState_Idle = 0,
        kState_Stun = 16,
        kState_Swoop = 17,
        kState_FireSwoop = 19,
        kState_Dip = 21,
        kState_Strafe = 22,
        kState_Return = 23,
        kState_Pause = 24,
    };
    enum HitAnswer : uint32 { kHit_Jitter = 6, kHit_Deflect = 10 };

    /// The attack after `count` attacks so far: every third a fire swoop.
    static int32 AttackFor(int32 count) { return count % 3 == 2 ? kState_FireSwoop : kState_Swoop; }
    /// Whether the attack numbered `count` (counting itself) starts from the room's other side.
    static bool FromOtherSide(int32 count, f32 healthFraction) { return healthFraction < 0.9f && count % 4 == 0; }
    /// The pause before an attack.
    static f32 PauseFor(f32 healthFraction) { return healthFraction < 0.4f ? 0.1f : 0.25f; }
    /// The platform's life once the stun has taken `stunDamage`, from `life` after `stunTime`;
    /// the life as it was when no rule changes it.
    static f32 PlatformLife(f32 life, f32 stunDamage, f32 maxHealth, f32 stunTime);
    /// Whether the stun ends now.
    static bool StunEnds(f32 stunTime, bool platformLeft, f32 stunDamage, f32 maxHealth, bool onScreen);

    RainbowBird(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing);
    ~RainbowBird() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnInvulnerabilityHit(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    void PickNextAttack();

    int32 GetAttackCount() const { return m_attackCount; }
    int32 GetNextAttack() const { return m_nextAttack; }
    f32 GetStunDamage() const { return m_stunDamage; }
    f32 GetHitShakeTime() const { return m_hitShakeTime; }
    RainbowBridge* GetPlatform() const;
    const tbVector3& GetHome() const { return m_home; }
    const tbVector3& GetPathPosition() const { return m_pathPosition; }
    const tbVector3& GetKnockVelocity() const { return m_velocity; }
    bool IsGuardingSlashTargets() const { return m_guardSlashTargets; }

private:
    void Play(const char* name, int32 loops, f32 speed = 1.0f, bool restart = false);
    f32 HealthFraction() const;
    f32 Ahead(f32 x) const { return ApplyFacing(x); }
    tbVector3 FarPerch() const;
    void StartLeg(const tbVector3& from, const tbVector3& to, uint32 curveX, f32 timeX, uint32 curveY, f32 timeY);
    bool AdvanceLeg(f32 dt);
    void EnterSwoop(bool fire);
    void UpdateSwoop(f32 dt);
    void UpdateFireSwoop(f32 dt);
    void EnterStun();
    void UpdateStun(f32 dt);
    void LeaveStun();
    void EnterDeath();
    void GuardSlashTargets();
    void ReleaseSlashTargets();
    void Shoot(int32 kind, const tbVector3& velocity, const tbVector3& acceleration, bool hittable);
    f32 NearestPlayerX() const;

    tbAnimComponent* m_pRainbowAnim = nullptr;
    tbActorRef m_platform;
    tbTween m_tweenX, m_tweenY;
    tbVector3 m_velocity, m_acceleration;
    tbVector3 m_home;
    tbVector3 m_legStart, m_legEnd;
    tbVector3 m_secondTarget;
    f32 m_firstLegTime = 0.0f, m_legTotalTime = 0.0f;
    tbVector3 m_pathPosition;
    tbVector3 m_pathOffset;
    tbVector3 m_knockDirection{1.0f, 1.0f, 1.0f};
    tbVector3 m_sideOffset{32.0f, 9.6f, 0.0f};
    f32 m_barfHeight = 0.0f;
    tbShape m_roomShape;
    tbVector3 m_roomCenter;
    f32 m_fireballPause = 0.0f;
    f32 m_shotTimer = 0.0f;
    int32 m_attackCount = 0;
    int32 m_nextAttack = kState_Swoop;
    tbVector3 m_baseAnimOffset;
    f32 m_stunDamage = 0.0f;
    f32 m_hitShakeTime = 0.0f;
    bool m_guardSlashTargets = true;
    bool m_secondLeg = false;
};
