#pragma once

#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/ChainMace.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"
#include "player/KnockbackComponent.h"
#include "world/tbCameraShakeRandom.h"

class WaterListener;

/// The mace knight: an armoured knight swinging a spiked ball on a chain about himself without
/// pause, keeping his distance from a player so that the mace does the fighting; some patrol,
/// one kind stands still. The hawfel herder carries a bird platform on the chain instead; when
/// the platform is lost he keeps a shield and hops like the horse hopper, turning frontal blows
/// aside. Entity types 241 (mace knight) and 261 (hawfel herder).
class RuzezeMaceEnemy final : public EnemyEntity, public ChainMace::Owner {
public:
    static constexpr int32 kTypeKey = 241, kHerderTypeKey = 261;
    /// The type key of a disarmed knight: the horse hopper's, whose hit rules it then shares.
    static constexpr int32 kDisarmedTypeKey = 60;
    static constexpr const char* kBundle = "enemies/ironRuzezeMace.anb";
    static constexpr const char* kHerderBundle = "enemies/hawfelHerder.anb";
    enum MaceState : int32 {
        kMaceState_Wait = 1,
        kMaceState_Engage = 15,
        kMaceState_Watch = 17,
        kMaceState_Patrol = 18,
        kMaceState_LeapIn = 19,
        kMaceState_Bounce = 21,
        kMaceState_Fall = 22,
        kMaceState_Disarm = 23,
        kMaceState_Hop = 24,
        kMaceState_HopTurn = 25,
        kMaceState_Stagger = 26,
    };
    enum MaceFlag : uint32 {
        kMaceFlag_PatrolOnly = 0x2,
        kMaceFlag_Stationary = 0x4,
        kMaceFlag_Engage = 0x8,
    };
    struct BehaviorRow {
        const char* name;
        uint32 flags;
        uint16 palette;
        int32 firstState;
    };
    static const BehaviorRow kBehaviors[6];
    static int32 FindBehavior(const char* name);
    static constexpr f32 kWalkSpeed = 3.0f, kGravity = -96.0f;

    RuzezeMaceEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale);
    ~RuzezeMaceEnemy() override;

    void Jolt(f32 strength, f32 seconds) override;
    void OnSpawnedBySpawner();
    void OnPlatformLost() override;
    void ReleaseMace();
    bool IsOutsidePatrolZone(f32 direction) const;

    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    bool PushesItselfWhenHit() const override { return true; }

    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override {}

    bool IsDisarmed() const { return GetTypeKey() == kDisarmedTypeKey; }
    bool IsHerder() const { return m_isHawfelHerder != 0; }
    int32 GetBehavior() const { return m_behaviorType; }
    uint32 GetBehaviorFlags() const { return m_behaviorFlags; }
    uint16 GetPaletteIndex() const { return m_paletteIndex; }
    f32 GetEngageRange() const { return m_engageRange; }
    f32 GetPatrolRange() const { return m_patrolRange; }
    f32 GetWalkDir() const { return m_walkDir; }
    int32 GetWatchMode() const { return m_watchMode; }
    f32 GetBumpCooldown() const { return m_bumpCooldown; }
    ChainMace* GetMace() const { return m_mace; }
    KnockbackComponent& GetKnockback() { return m_knockback; }

private:
    void ReadSpawnProperties(const tbSpawnPoint& spawnPoint, ChainMace::Def* mace, bool* engageKey, bool* noSpike);
    /// The sprite, body, combat and the components that follow them; returns the sprite.
    tbAnimComponent* MakeBody(tbEnv* env, const tbVector3& position, const f32 health);
    void MakeMace(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbAnimComponent* anim,
                  ChainMace::Def def, const bool noSpike);
    void FallCheck();
    void UpdateEngage(const tbVector3& v, f32 a, f32 dt);
    void UpdateWatch(f32 t, const tbVector3& v, f32 a);
    void UpdatePatrol(f32 t);
    void UpdateBounce(f32 t, f32 dt, const tbVector3& v);
    void UpdateFall();
    void UpdateHop();
    bool WayBlocked() const;
    void WalkStep(bool turned);
    void EngageChoice(const tbVector3& v, bool floorTest, bool bounce, bool& turned);
    /// Walks back from a target `a` across that is too close, or in to one too far; false when
    /// it is neither and the walk is left alone.
    bool KeepDistance(f32 a);
    void Hop();
    void SetHopVelocityX(f32 x);

    bool m_seenOnScreen = false;
    tbVector3 m_animBaseOffset;
    tbCameraShakeRandom m_staggerShake;
    int32 m_hopFrame = 0;
    f32 m_bumpCooldown = 0.0f;
    int32 m_isHawfelHerder = 0;
    uint32 m_behaviorFlags = 0;
    f32 m_walkDir = 1.0f;
    f32 m_turnTimer = 0.0f;
    f32 m_engageRange = 16.0f;
    KnockbackComponent m_knockback;
    WaterListener* m_waterListener = nullptr;
    int32 m_watchMode = 0;
    LightningFlashComponent m_lightningFlash;
    bool m_spawnerLeap = false;
    ChainMace* m_mace = nullptr;
    f32 m_patrolRange = 0.0f;
    tbVector3 m_spawnPos;
    int32 m_behaviorType = 0;
    uint16 m_paletteIndex = 15;
    /// The disarm's camera shake has run.
    bool m_disarmShaken = false;
};
