#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"
#include "world/tbCameraShakeRandom.h"

class AttackData;
class tbEnv;
class tbSpawnPoint;

/// A school of fish swimming through the air: one spawn point makes a large lead fish and its
/// small followers, each a little behind the other on the same path. They swim straight or
/// patrol back and forth with easing at the turns, bob on a sine, may dive once toward a
/// player's height, and die one after another when the lead fish dies. No physics body: they
/// move by setting their place.
class SkyFish final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 375;
    static constexpr const char* kLeadBundle = "enemies/skyFish.anb";
    static constexpr const char* kSmallBundle = "enemies/skyFishSmall.anb";
    static constexpr const char* kFireBundle = "enemies/skyFishSmallFire.anb";
    static constexpr uint16 kLeadPalette = 567;
    static constexpr int32 kDefaultCount = 5;
    static constexpr f32 kDefaultTimeOffset = 0.28333333f;
    static constexpr f32 kDeathStep = 0.1f;
    enum : int32 {
        kState_Swim = EnemyEntity::kState_FirstOwn,
        kState_Dive,
        kState_DeathShake,
    };

    struct Def {
        tbVector3 facing;
        f32 rotation = 0.0f;
        SkyFish* leader = nullptr;
        int32 index = 0;
    };
    /// `leader` null makes the lead fish, which builds its school.
    SkyFish(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const Def& def);
    ~SkyFish() override;

    /// The patrol's step factor for a leg countdown: easing in over the turn time after a leg
    /// starts and out over the turn time past its end; 1 between, or with no straight part.
    static f32 PatrolStepFactor(f32 countdown, f32 straight, f32 turnTime);

    void Update(float dt) override;
    bool HasPersistentSpawn() const override { return m_spawnFlag != 0; }
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;

    bool IsLead() const { return m_lead; }
    SkyFish* GetLeader() const { return m_leader; }
    int32 GetFollowerCount() const { return m_followers.GetSize(); }
    int32 GetIndex() const { return m_index; }
    int32 GetCount() const { return m_count; }
    /// Followers of a "FIRE" school burn; the lead fish never does.
    bool IsFire() const { return !m_lead && m_fire != 0; }
    f32 GetTimeOffset() const { return m_timeOffset; }
    f32 GetDeathDelay() const { return m_deathDelay; }
    int32 GetDiveCount() const { return m_diveCount; }
    f32 GetBobSpeed() const { return m_bobSpeed; }
    f32 GetPatrolTime() const { return m_patrolTime; }
    const tbVector3& GetBase() const { return m_base; }

private:
    void ReadKeys(const tbSpawnPoint& point);
    /// Moves the fish by a step along its way and sets its bob.
    void Swim(f32 step);
    void Patrol(f32 dt);
    void Dive(f32 dt);
    /// The lead fish sets the school's dive once a follower turned toward its target.
    void StartSchoolDive();
    bool AnyFollowerTurned() const;
    f32 BobPhase() const;

    tbList m_followers;
    tbListNode m_followerNode;
    SkyFish* m_leader = nullptr;
    LightningFlashComponent m_lightningFlash;
    tbCameraShakeRandom m_jiggle;
    int32 m_index = 0, m_patrolKind = 0, m_count = kDefaultCount, m_leadIndex = -1;
    f32 m_amplitude = 0.96f, m_bobSpeed = 3.0f, m_speed = 8.0f;
    tbVector3 m_base;
    uint8 m_fire = 0, m_turnToPlayer = 0, m_firstUpdate = 1, m_facingChanged = 0, m_spawnFlag = 0;
    bool m_vertical = false, m_lead = false;
    f32 m_patrolTime = 1.5f, m_legCountdown = 0.0f, m_straight = 0.0f, m_patrolOffset = 0.0f, m_turnTime = 0.2f;
    bool m_patrolStarted = false;
    f32 m_diveCountdown = -1.0f, m_diveSpeed = 8.0f;
    tbVector3 m_diveTarget;
    int32 m_diveCount = 0;
    f32 m_diveSign = 0.0f, m_wiggle = 0.0f;
    bool m_turningBack = false;
    f32 m_turnBackTime = 0.0f;
    f32 m_timeOffset = kDefaultTimeOffset, m_deathDelay = 0.0f;
    tbVector3 m_spriteOffset;
    bool m_wasFacingTarget = false;
};
