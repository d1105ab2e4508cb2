#pragma once

#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"
#include "player/WindReceiver.h"
#include "scene/tbActorRef.h"

class tbRandomStream;

/// A wolf that runs at the hero with a run-up, turns with a turning animation when the hero
/// gets behind it, bounces off walls, may turn back at ledges ("EDGE") and howls now and then on
/// screen. The fire wolf ("FIRE") spits bouncing fireballs: with a range it stands and spits
/// while the hero is out of range and charges inside it; without one it spits while running.
class DireWolf final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 142;
    static constexpr const char* kBundle = "enemies/direWolf.anb";
    static constexpr const char* kFireBundle = "enemies/direWolfZova.anb";
    static constexpr uint16 kPaletteIndex = 76, kFirePaletteIndex = 564;
    enum : int32 {
        kWolfState_Run = EnemyEntity::kState_FirstOwn,
        kWolfState_Rest,
        kWolfState_FireWait,
        kWolfState_Turn,
        kWolfState_Fall = 20,
        kWolfState_ShootIntro,
        kWolfState_Shoot,
        kWolfState_RunToPoint,
        kWolfState_Howl,
        kWolfState_Wait,
    };
    static constexpr f32 kMaxSpeed = 16.75f;
    static constexpr f32 kRunUpAcceleration = 11.0f, kRunAcceleration = 32.0f, kBoostAcceleration = 42.0f;
    static constexpr f32 kRunUpTime = 1.0f;
    static constexpr f32 kWallBounceSpeed = 1.5f, kWallRebound = -0.5f;
    static constexpr f32 kBoostTime = 0.9f, kRangeGrace = 0.3f;

    DireWolf(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale);
    ~DireWolf() override;

    /// A battle spawner took the wolf: it sets off at full speed toward its target.
    void OnWaveStart() override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    // What another enemy that commands a wolf asks of it.
    void StartRest() { m_state.SetState(kWolfState_Rest); }
    void StartHowl() { m_state.SetState(kWolfState_Howl); }
    void StartWait() { m_state.SetState(kWolfState_Wait); }
    void SetRunPoint(const tbVector3& point) { m_runPoint = point; }
    /// The boss a commanded wolf steers toward instead of its target.
    void SetFollowBoss(tbActor* boss) {
        m_boss.Set(boss);
        m_followBoss = boss != nullptr;
    }

    bool IsFire() const { return m_fire; }
    f32 GetRunTime() const { return m_runTime; }
    f32 GetHowlTimer() const { return m_howlTimer; }
    f32 GetFireTimer() const { return m_fireTimer; }
    f32 GetRangeX() const { return m_rangeX; }
    f32 GetBoostTime() const { return m_boostTime; }
    /// The stream every wolf draws its howl pauses from.
    static tbRandomStream& HowlStream();
    /// Puts the stream back to its first draw, as at the start of a run.
    static void ResetHowlStream();

private:
    tbVector3 GetSteerDirection();
    bool IsSteeringBehind();
    void RunStep(f32 dt);
    /// On screen the howl comes now and then, at a drawn interval.
    void UpdateHowlTimer(const f32 dt);
    /// Runs at its target: a fire wolf shoots when its timer runs out, a far target behind or a
    /// ledge ahead turns it, and a boss's wolf swaps its depth once as it runs past.
    void UpdateRun(const f32 dt);
    /// A fast run into a wall flips it round, into a turn when its target is far behind.
    void BounceOffWall();
    void CapSpeed();
    void Brake(bool runUp);
    bool HasRange() const { return m_rangeX != 0.0f || m_rangeY != 0.0f; }
    /// In the charge range: charge (the fire wolf with a range only).
    bool TestInRange();
    bool IsTargetOutOfRange();
    void SetRunAnimSpeed();
    bool RunFireTimer(f32 dt);
    void Shoot();

    f32 m_runTime = 0.0f;
    bool m_edgeProbe = false;
    f32 m_boostTime = 0.0f;
    f32 m_howlTimer = 0.0f;
    bool m_fire = false;
    f32 m_fireMin = 2.0f, m_fireMax = 2.2f;
    f32 m_fireTimer = 0.0f;
    f32 m_shotVelX = 8.0f, m_shotVelY = 15.0f;
    bool m_followBoss = false;
    /// Held by reference: a boss that goes leaves the wolf to its target.
    tbActorRef m_boss;
    bool m_depthSwapped = false;
    tbVector3 m_runPoint;
    f32 m_rangeX = 0.0f, m_rangeY = 0.0f;
    f32 m_rangeGrace = 0.0f;
    bool m_keepFacing = false;
    WindReceiver m_wind;
};
