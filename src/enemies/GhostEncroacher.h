#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "enemies/EightWayDrift.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"

class EntitySplineComponent;

/// A small floating ghost that drifts after the nearest player and hurts by touch. Ordinary
/// blows do not damage it: each one fades it out and pushes it away for a little over two
/// seconds. Only hits with the flags 0x8000 or 0x200 hurt it. It can wait unseen until a player
/// comes within range, follow a path, and serve the big ghost, which writes the members behind
/// the setters below and requests the gathering, circling, swarm, dismiss and burst states.
class GhostEncroacher final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 136;
    static constexpr const char* kBundle = "enemies/ghost.anb";
    enum : int32 {
        kGhostState_Drift = EnemyEntity::kState_FirstOwn,
        kGhostState_PhaseIn = 16,
        kGhostState_PhaseOut = 18,
        kGhostState_Wait = 19,
        kGhostState_WaitExit = 20,
        kGhostState_Gather = 21,
        kGhostState_FlyIn = 22,
        kGhostState_Circle = 23,
        kGhostState_Swarm = 24,
        kGhostState_Dismiss = 25,
        kGhostState_Burst = 27,
    };
    enum Motion : int32 { kMotion_Velocity = 0, kMotion_Circle = 1, kMotion_Flight = 2 };
    enum Sound : int32 { kSound_Appear = 211, kSound_Disappear = 212 };  // "EFFECT_GHOST_APPEAR", "..._DISAPPEAR"
    static constexpr uint32 kAnswer_Fade = 1024;
    static constexpr int32 kMoney = 200;
    static constexpr f32 kFadedTime = 2.33334f;
    static const EightWayDrift::Rules kDriftRules;

    GhostEncroacher(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 kind = 0);
    ~GhostEncroacher() override;

    /// Brings a waiting ghost in; any other state is left alone.
    void Appear();

    uint32 GetHitFlags(const AttackData& attack) override;
    void OnSpecialHit(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    // What the big ghost writes after construction and before the next update.
    void SetFlyIn(bool on) { m_flyIn = on; }
    void SetHomePoint(const tbVector3& point) { m_homePoint = point; }
    void SetStartDelay(f32 seconds) { m_startDelay = seconds; }
    void SetFlight(const tbVector3& start, const tbVector3& target) {
        m_flyStart = start;
        m_flyTarget = target;
    }
    void SetStreamFlag(bool on) { m_streamFlag = on; }
    void SetDropsOnDeath(bool on) { m_dropsOnDeath = on; }

    int32 GetKind() const { return m_kind; }
    bool IsFlyIn() const { return m_flyIn; }
    int32 GetMotionMode() const { return m_motionMode; }
    f32 GetOrbitRadius() const { return m_orbitRadius; }
    const tbVector3& GetVelocity() const { return m_velocity; }
    const tbVector3& GetKnock() const { return m_knock; }
    const tbVector3& GetDriftDirection() const { return m_drift.GetDirection(); }
    f32 GetTileRange() const { return m_tileRange; }
    bool IsStationary() const { return m_stationary; }
    bool HasPath() const;

private:
    void Blink(f32 period);
    void FaceByMovement(f32 minimum);
    void PulseSwarm(f32 dt);
    void EnterDrift();
    void EnterPhaseIn();
    /// Fades out, its attack off, over kGhostEncroacherFadeOutTime.
    void EnterPhaseOut();
    void EnterFlyIn();
    /// Circles its home from where it is; a stream ghost shakes the camera and goes.
    void EnterCircle();
    /// Joins the swarm's circle, or takes up its place in it again after a phase-out.
    void EnterSwarm();
    void EnterBurst();
    void EnterDeath();
    void UpdateDeath();
    /// One step along its circle, its flight or its velocity; a running path holds it still.
    void StepMotion(f32 dt);
    void UpdateDrift(f32 dt);
    void UpdatePhaseOut(f32 t, f32 dt);
    void UpdateWait();
    void UpdateFade(f32 dt);
    bool IsAbsentFromHall(const tbSpawnPoint* spawnPoint) const;

    bool m_flyIn = false;
    int32 m_kind = 0;
    f32 m_pulseTimer = 0.0f;
    tbVector3 m_homePoint;
    f32 m_orbitTime = 0.0f;
    f32 m_orbitRamp = 0.0f;
    f32 m_orbitSpeed = 0.0f;
    f32 m_orbitRadius = 0.0f;
    f32 m_startDelay = 0.0f;
    bool m_streamFlag = false;
    bool m_dropsOnDeath = true;
    tbTween m_tween;
    tbVector3 m_flyStart;
    tbVector3 m_flyTarget;
    int32 m_motionMode = kMotion_Velocity;
    tbVector3 m_velocity;
    tbVector3 m_acceleration;
    tbVector3 m_lastPosition;
    EntitySplineComponent* m_path = nullptr;
    EightWayDrift m_drift;
    tbVector3 m_knock;
    f32 m_blinkTimer = 0.0f;
    f32 m_tileRange = 0.0f;
    f32 m_tileRangeY = 0.0f;
    bool m_onExitRange = false;
    bool m_fadingOut = false;
    bool m_stationary = false;
    bool m_killedQuietly = false;
};
