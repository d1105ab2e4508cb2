#pragma once

#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"

class WaterListener;

/// A fish that lurks unseen in a pool until a hero comes within its range, flickers into view
/// and swims after the hero with a capped steering, bouncing back whenever its next move would
/// leave the water. Out of water it flops about in random hops until it lands in water again;
/// a moving water layer carries it along.
class CatfishEnemy final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 83;
    static constexpr const char* kBundle = "enemies/catfish.anb";
    static constexpr uint16 kPaletteIndex = 43;
    enum : int32 {
        kCatfishState_Lurk = EnemyEntity::kState_FirstOwn,
        kCatfishState_WaitExit,
        kCatfishState_Appear,
        kCatfishState_Swim,
        kCatfishState_Flop,
    };
    static constexpr f32 kDefaultRange = 4.8f, kTileSize = 1.6f;
    static constexpr f32 kSteer = 6.0f, kRise = 6.0f, kSink = 3.0f;
    static constexpr f32 kMaxSpeedX = 8.0f, kMinSpeedY = -2.0f, kMaxSpeedY = 5.0f;
    static constexpr f32 kBounceX = -0.25f, kBounceY = -0.5f;
    static constexpr f32 kLayerDrift = 0.85f;
    static constexpr f32 kDryTime = 0.1f;
    static constexpr f32 kAppearTime = 1.0f, kFlickerTime = 1.0f / 30.0f;

    CatfishEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale);
    ~CatfishEnemy() override;

    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    /// The distance to the nearest active hero (0 with none).
    f32 GetHeroDistance() const;

    f32 GetRange() const { return m_range; }
    bool WaitsForExit() const { return m_waitForExit; }
    bool IsNotInWaterAllowed() const { return m_notInWater; }
    const tbVector3& GetSwimVelocity() const { return m_swimVelocity; }
    void SetSwimVelocity(const tbVector3& v) { m_swimVelocity = v; }
    f32 GetOutOfWaterTime() const { return m_outOfWaterTime; }
    WaterListener* GetWaterListener() const { return m_waterListener; }

private:
    bool IsWet() const;
    void UpdateSwim(f32 dt);
    void UpdateHop(f32 dt);
    void SetFilter(uint32 category, uint32 mask);
    bool HasWaterAt(const tbVector3& at, const tbVector3& half) const;

    f32 m_range = kDefaultRange;
    bool m_waitForExit = false;
    tbVector3 m_swimVelocity;
    f32 m_flickerTimer = 0.0f;
    f32 m_hopTimer = 0.0f;
    f32 m_aimTimer = 0.5f;
    WaterListener* m_waterListener = nullptr;
    f32 m_outOfWaterTime = 0.0f;
    bool m_notInWater = false;
};
