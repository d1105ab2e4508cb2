#pragma once

#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"

/// A shell fixed to a floor or, upside down, to a ceiling. At a fixed interval, or only while a
/// hero is within its trigger range, it opens and spits one projectile to the left, to the
/// right or straight up, cycling through the directions or keeping one.
class Barnacle final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 86;
    static constexpr const char* kBundle = "enemies/barnacle.anb";
    static constexpr uint16 kPaletteIndex = 44;
    enum : int32 { kBarnacle_Closed = EnemyEntity::kState_FirstOwn, kBarnacle_Open };
    /// Direction indices of the default mapping (with "IN_ORDER" 1 and 2 trade places).
    enum : int32 { kDir_Left, kDir_Right, kDir_Centre, kDirCount };
    static constexpr f32 kOpenTime = 0.5f;
    static constexpr f32 kDryShotSpeedY = 25.0f;

    Barnacle(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale);
    ~Barnacle() override;

    uint32 GetHitFlags(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;

    /// The velocity of a shot in direction `dir` (the centre's x is drawn at random).
    tbVector3 ShotVelocity(int32 dir) const;
    /// The index the next shot uses, then the cycle steps on.
    int32 TakeShotDir();

    int32 GetShotDir() const { return m_shotDir; }
    bool IsFixedDir() const { return m_fixedDir; }
    bool IsInWater() const { return m_inWater; }
    f32 GetTimeOffset() const { return m_timeOffset; }

private:
    void Shoot();

    f32 m_shotVelX = 5.0f;
    f32 m_shotVelY = 25.0f;
    int32 m_shotDir = kDir_Left;
    bool m_fixedDir = false;
    bool m_reverse = false;
    bool m_inOrder = false;
    f32 m_shotTime = 1.0f;
    f32 m_timeOffset = 0.0f;
    bool m_inWater = false;
    f32 m_triggerRangeX = 0.0f;
};
