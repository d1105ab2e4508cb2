#pragma once

#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"

class tbEnv;
class tbSpawnPoint;

/// A clockwork rat: it runs along the ground, speeds up with a hero at its height, turns at
/// walls, lunges at a hero ahead and winds down; after a pause it winds itself up and runs
/// again. Blows knock it down until its health runs out. Rats of the same timing keys run and
/// stop together, their phase set by the screen's clock.
class WindUpRat final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 116;
    static constexpr const char* kBundle = "enemies/windupRat.anb";
    static constexpr uint16 kPalette = 73;
    enum : int32 {
        kWindUpRatState_Run = EnemyEntity::kState_FirstOwn,
        kWindUpRatState_Lunge,
        kWindUpRatState_WindUp,
        kWindUpRatState_Down,
        kWindUpRatState_Land,
    };
    static constexpr f32 kDefaultSpeed = 7.0f, kDefaultTimeOn = 3.0f, kDefaultTimeOff = 0.75f;

    /// Where a rat stands in its run-and-rest cycle at `clock`: whether it starts wound down
    /// and, if so, how far into its rest it already is.
    struct Phase {
        bool down;
        f32 downOffset;
    };
    static Phase PhaseAt(f32 clock, f32 timeOn, f32 timeOff, f32 timeOffset);
    /// The hit flags of an attack of `type` on a live rat, `lethal` when it would kill.
    static uint32 HitAnswer(int32 type, bool lethal);

    WindUpRat(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale);
    ~WindUpRat() override;

    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;

    // What tests read.
    f32 GetSpeed() const { return m_speed; }
    f32 GetTimeOn() const { return m_timeOn; }
    f32 GetTimeOff() const { return m_timeOff; }
    f32 GetOffset() const { return m_offset; }
    bool WasHit() const { return m_hit; }
    f32 GetRamp() const { return m_ramp; }

private:
    void Brake();
    void SetBraking(f32 accelerationX);
    bool IsTargetInLungeReach();

    f32 m_speed = kDefaultSpeed;
    f32 m_timeOn = kDefaultTimeOn;
    f32 m_timeOff = kDefaultTimeOff;
    f32 m_offset = 0.0f;
    bool m_hit = false;
    f32 m_ramp = 0.0f;
    f32 m_turnTimer = 0.0f;
    f32 m_lastTurnX = 0.0f;
};
