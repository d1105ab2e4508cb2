#pragma once

#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"

class AttackData;
class tbEnv;
class tbSpawnPoint;

/// A flying blade with thrusters that crosses the level at a steady speed, passing through
/// everything, and bobs 4 units about its home height on a sine wave tied to the distance it
/// has flown: one wave every 8π units, its thrusters burning in the second half. Struck, it
/// breaks and tumbles away.
class SineKnife final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 10;
    static constexpr const char* kBundle = "enemies/sineKnife.anb";
    static constexpr f32 kWaveLength = 25.132742f;  // 8π
    static constexpr f32 kAmplitude = 4.0f;
    static constexpr f32 kSpeed = 10.0f;
    enum : int32 { kState_Fly = EnemyEntity::kState_FirstOwn };

    SineKnife(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing);
    ~SineKnife() override;

    /// `phase` wrapped into [0, 8π).
    static f32 WrapPhase(f32 phase);
    /// The height above home at a wave phase.
    static f32 HeightAt(f32 phase) { return kAmplitude * std::sin(phase * 0.25f); }
    /// Whether the thrusters burn at a wave phase: in the second half of the wave.
    static bool ThrustersOn(f32 phase) { return phase > kWaveLength * 0.5f; }

    f32 GetPhase() const { return m_phase; }
    const tbVector3& GetHome() const { return m_home; }

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;

private:
    tbVector3 m_home;
    f32 m_phase = 0.0f;
    f32 m_lastX = 0.0f;
};
