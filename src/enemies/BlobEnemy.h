#pragma once

#include "core/tbTypes.h"
#include "enemies/BlobBase.h"
#include "math/tbVector3.h"

/// A small blob that idles, creeps, hops twice and lunges at the hero, normal or burning. Goo,
/// water belts and landing a blow on a watery target put a burning one out; a lava drop sets a
/// normal one alight. The big blob bursts into four of them.
class BlobEnemy final : public BlobBase {
public:
    static constexpr int32 kTypeKey = 57;
    static constexpr const char* kBundle = "enemies/blob.anb";
    static constexpr uint16 kPaletteNormal = 29, kPaletteFlame = 30;
    static constexpr f32 kHalfX = 0.7f, kHalfY = 0.35f;

    BlobEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale, int32 type);
    ~BlobEnemy() override;

    uint32 GetHitFlags(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;

    /// Seconds during which every hit misses (a burst's fresh blobs).
    void SetNoHitTime(f32 seconds) { m_noHitTime = seconds; }
    f32 GetNoHitTime() const { return m_noHitTime; }
    f32 GetHopStrength() const { return m_hopStrength; }
    bool IgnoresExplosions() const { return m_noExplosion; }

private:
    void UpdateHop();
    void UpdateWalk(f32 speed);

    f32 m_hopStrength = 0.0f;
    bool m_noExplosion = false;
    f32 m_noHitTime = 0.0f;
};
