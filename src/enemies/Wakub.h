#pragma once

#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"

class KnockbackComponent;

/// A ranger that runs to and fro near its home point, throws a boomerang gear every cycle and
/// hops; "shot" picks the gear's path ("up", "down", or "alternate" between hops).
class Wakub final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 120;
    static constexpr const char* kBundle = "enemies/wakub.anb";
    static constexpr uint16 kPaletteIndex = 54;
    enum : int32 {
        kWakubState_Run = EnemyEntity::kState_FirstOwn,
        kWakubState_Hop,
    };
    static constexpr f32 kRunSpeed = 2.0f, kHomeTurn = 3.2f, kHomeTurnOnEntry = 5.0f;
    static constexpr f32 kThrowTime = 1.2f, kHopTime = 2.2f, kShootPoseTime = 2.0f / 15.0f;
    static constexpr f32 kHopSpeed = 20.0f, kFaceDistance = 2.8f;

    Wakub(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale);
    ~Wakub() override;

    void OnDamaged(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    // What tests read.
    f32 GetRunSpeed() const { return m_runSpeed; }
    bool IsShootDown() const { return m_shootDown; }
    bool IsAlternate() const { return m_alternate; }
    bool IsStationary() const { return m_stationary; }
    bool HasFixedFacing() const { return m_fixedFacing; }
    const tbVector3& GetHome() const { return m_home; }

private:
    const char* RunSequence() const;
    const char* ShootSequence() const;
    void SetRunSpeed(f32 speed);
    void UpdateRun();

    f32 m_runSpeed = 0.0f;
    bool m_shootDown = false;
    bool m_alternate = false;
    tbVector3 m_home;
    f32 m_shootPoseTime = 0.0f;
    KnockbackComponent* m_knockback = nullptr;
    bool m_stationary = false;
    bool m_fixedFacing = false;
};
