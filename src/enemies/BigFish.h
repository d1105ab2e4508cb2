#pragma once

#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"
#include "player/WindReceiver.h"

class WaterListener;
class tbPhysicsComponentBox2D;

/// A large fish that keeps inside its body of water: it swims fast from side to side, floats
/// just under the surface (riding a rising or falling water level), dives toward a target
/// below it, bites a target within reach and leaps out at a close one. Thrown onto dry ground
/// it flops about and dies after five seconds. Only a few attack types hurt it; every other
/// blow only knocks it about.
class BigFish final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 266;
    static constexpr const char* kBundle = "enemies/bigFish.anb";
    static constexpr uint16 kPaletteIndex = 462;
    enum : int32 {
        kFish_Swim = EnemyEntity::kState_FirstOwn,
        kFish_Leap = 16,
        kFish_Drop = 17,
        kFish_Flop = 19,
    };
    static constexpr f32 kLeapGravity = -64.0f;
    static constexpr f32 kSurfaceDepth = 0.25f, kSurfaceRise = 0.5f;
    static constexpr f32 kDiveAcceleration = 15.0f, kDiveSpeedCap = 8.0f;
    static constexpr f32 kTurnDelay = 0.8333333f;
    static constexpr f32 kLeapRangeX = 8.0f, kLeapCooldown = 1.0f;
    static constexpr f32 kBiteRangeX = 9.6f, kBiteRangeY = 6.4f, kBiteTime = 0.6f, kBiteCooldown = 1.0f;
    static constexpr f32 kThrust = 50.0f, kSwimSpeedCap = 27.0f;
    static constexpr f32 kFlopLife = 5.0f;
    static constexpr f32 kMinKnockSpeed = 1.25f;

    BigFish(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extent);
    ~BigFish() override;

    uint32 GetHitFlags(const AttackData& attack) override;
    void OnInvulnerabilityHit(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;

    bool IsPassThrough() const { return m_passThrough; }
    bool IsSurfaced() const { return m_surfaced; }
    f32 GetFloorY() const { return m_floorY; }
    f32 GetMinX() const { return m_minX; }
    f32 GetMaxX() const { return m_maxX; }
    f32 GetBiteTime() const { return m_biteTime; }
    f32 GetBiteCooldown() const { return m_biteCooldown; }
    f32 GetLeapCooldown() const { return m_leapCooldown; }
    f32 GetTurnDelay() const { return m_turnDelay; }
    WaterListener* GetWaterListener() const { return m_waterListener; }

private:
    /// The water bounds and the limits that hold the fish inside them; true when held at an x
    /// limit this update.
    bool ApplyLimits(f32 dt);
    void UpdateSwim(f32 dt, bool held);
    void UpdateLeap();
    void UpdateFlop(f32 dt);
    void UpdateDeath();
    /// The first water body overlapping a box of half size `half` about the fish.
    tbPhysicsComponentBox2D* FindWater(const tbVector3& half) const;

    f32 m_floorY = 0.0f;
    f32 m_maxX = 0.0f;
    f32 m_minX = 0.0f;
    f32 m_biteTime = 0.0f;
    f32 m_biteCooldown = 0.0f;
    f32 m_leapCooldown = 0.0f;
    WaterListener* m_waterListener = nullptr;
    LightningFlashComponent m_lightningFlash;
    WindReceiver m_wind;
    f32 m_turnDelay = 0.0f;
    f32 m_flopTimer = 0.0f;
    f32 m_aimTimer = 0.0f;
    bool m_passThrough = true;
    bool m_trackWater = true;
    bool m_surfaced = false;
};
