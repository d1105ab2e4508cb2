#pragma once

#include "anim/tbTween.h"
#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"
#include "world/tbCameraShakeRandom.h"

class DoderUvedirBoss;

/// The rival knight's fire-breathing turtle. It scuttles, breathes fireballs, deflects
/// projectiles, charges and digs, and in its shell spins, rises as a mount for the knight,
/// slams down and moves to points he names. Hits never hurt it: they push it, make it recoil
/// or set off its counters. The knight drives it by numbered commands and reads its state.
class DoderUvedirTurtle final : public EnemyEntity {
public:
    static constexpr const char* kBundle = "enemies/doderUvedirTurtle.anb";
    static constexpr const char* kHubBundle = "enemies/doderUvedirTurtleSPActor.anb";
    static constexpr const char* kWallBurstBundle = "effects/dirtExplosion.anb";
    static constexpr uint16 kPaletteIndex = 60;
    static constexpr f32 kGravityY = -64.0f;
    static constexpr int32 kCommandCount = 19;
    static const AttackDef kDeflectAttack;
    static const AttackDef kDigAttack;
    static const AttackDef kShellSlamAttack;
    static const AttackDef kFireballAttack;

    enum State : int32 {
        kTurtle_Idle = 1,
        kTurtle_Unavailable = 12,
        kTurtle_Rest = 15,
        kTurtle_Scuttle = 16,
        kTurtle_Fireball = 17,
        kTurtle_Deflect = 18,
        kTurtle_ChargeWindup = 19,
        kTurtle_Charge = 20,
        kTurtle_WallHit = 21,
        kTurtle_Dig = 22,
        kTurtle_Trampled = 24,
        kTurtle_ShellSpin = 25,
        kTurtle_ShellRide = 26,
        kTurtle_ShellThrown = 27,
        kTurtle_ShellLaunch = 28,
        kTurtle_ShellHover = 29,
        kTurtle_ShellMoveTo = 30,
        kTurtle_ShellDrop = 31,
        kTurtle_ShellSlam = 32,
        kTurtle_Waiting = 33,
        kTurtle_ScuttleIn = 34,
        kTurtle_ShellRise = 35,
        kTurtle_ScuttleOut = 36,
        kTurtle_HopRise = 37,
        kTurtle_HopFall = 38,
        kTurtle_HopLand = 39,
        kTurtle_ExitScuttle = 40,
        kTurtle_ExitHop = 41,
        kTurtle_Stunned = 42,
        kTurtle_KnockedOut = 44,
    };

    /// What a command does when it only changes state: the state, or kNoState for a command
    /// with an effect of its own (or none).
    struct CommandRow {
        int32 command;
        int32 state;
        /// The state taken instead when the turtle is in a shell state (kNoState: the same).
        int32 shellState;
    };
    static constexpr int32 kNoState = -1;
    static const CommandRow kCommands[kCommandCount];

    DoderUvedirTurtle(tbEnv* env, const tbVector3& position, const tbVector3& direction, DoderUvedirBoss* rider);
    ~DoderUvedirTurtle() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnInvulnerabilityHit(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    void Command(int32 command);
    void GoTo(const tbVector3& point);
    void MoveTo(const tbVector3& point, f32 speed);
    bool HasArrived() const { return m_arrived; }
    f32 GetArrivalTime() const { return m_arrived ? m_arrivalTime : 0.0f; }
    bool CanCarry() const;
    bool IsAvailable() const { return GetState() != kTurtle_Unavailable; }
    f32 GetSpinTime() const;
    void GetStandingPoint(tbVector3* out) const;
    bool IsInShell() const;
    static bool IsShellState(int32 state);

    // What the knight reads and writes.
    bool IsRidden() const { return m_ridden; }
    void SetRidden(bool ridden) { m_ridden = ridden; }
    void SetChargesAllowed(bool allowed) { m_chargesAllowed = allowed; }
    bool AreChargesAllowed() const { return m_chargesAllowed; }
    void SetTowerFlag(bool on) { m_tower = on; }
    bool GetTowerFlag() const { return m_tower; }
    void ClearRiderOffset() { m_riderOffset = 0.0f; }
    f32 GetRideDir() const { return m_rideDir; }
    bool IsKicked() const { return m_kicked; }
    DoderUvedirBoss* GetRider() const;

    // What tests read.
    f32 GetScuttleDir() const { return m_scuttleDir; }
    f32 GetSavedDir() const { return m_savedDir; }
    f32 GetBoostTimer() const { return m_boostTimer; }
    f32 GetRecoilDir() const { return m_recoilDir; }
    int32 GetDeflectCount() const { return m_deflectCount; }
    f32 GetDeflectCooldown() const { return m_deflectCooldown; }
    bool IsBraking() const { return m_braking; }
    f32 GetMoveSpeed() const { return m_moveSpeed; }
    const tbVector3& GetGoToPoint() const { return m_goToPoint; }
    bool HasLeftScreen() const { return m_leftScreen; }
    const tbTween& GetRiseTween() const { return m_riseTween; }
    bool ScanForDeflect();

private:
    void Play(const char* name, int32 loops, f32 speed = 1.0f, bool restart = true);
    bool Playing(const char* name) const;
    bool Ended(const char* name) const;
    void Sound(int32 event);
    void SetOnGravity(bool on);
    void SetFilter(uint32 category, uint32 mask);
    void MoveX(f32 speed);
    void Shake(f32 magnitude, f32 seconds);
    void ApplyJitter(f32 scale);
    void UpdateRecoil(f32 dt);
    void UpdateRide(f32 dt, bool move, bool bob);
    void UpdateRise(bool twice);
    void UpdateScuttle(f32 dt);
    void ShootFireball();
    void SetAttack(const AttackDef& def);
    f32 Backward() const { return ApplyFacing(-1.0f); }
    f32 Facing() const { return ApplyFacing(1.0f); }
    void EnterState(int32 state, int32 previous);
    // The entries by phase; each is false for a state that is not its own.
    /// On its feet: walking, fireballs, charges, digging, stuns.
    bool EnterFightState(int32 s, int32 previous);
    /// Withdrawn into its shell: spins, rides, throws, launches, hovers and drops.
    bool EnterShellState(int32 s, int32 previous);
    /// The scripted walks and hops that bring it on and off the screen.
    bool EnterEntranceState(int32 s);
    void EnterScuttle(int32 previous);
    void EnterFireball(int32 previous);
    void EnterShellSpin();
    void EnterShellRide(int32 previous);
    void EnterShellThrown();
    void EnterShellLaunch(int32 s);
    void EnterShellRise();
    void EnterKnockedOut();
    void Step(int32 state, f32 dt, f32 t);
    void StepRest(f32 dt, f32 t);
    void StepChargeWindup(f32 t);
    void StepWallHit(f32 t);
    void StepShellRide(f32 dt);
    void StepShellDrop();
    void StepShellRise(f32 dt, f32 t);
    void StepExitScuttle(f32 dt);
    void StepExitHop();
    void StepFireball(f32 dt);
    void StepDig(f32 dt, f32 t);
    void StepShellSpin(f32 dt, f32 t);
    void StepShellThrown(f32 dt, f32 t);
    void StepShellLaunch(int32 s, f32 dt);
    void StepShellMoveTo(f32 dt, f32 t);
    void StepScuttleIn(f32 dt);
    void StepScuttleOut(f32 dt);
    void StepHopRise(f32 t);
    void StepKnockedOut(f32 dt, f32 t);

    tbTween m_moveTween, m_recoilTween;
    tbVector3 m_goToPoint;
    bool m_leftScreen = false;
    bool m_ridden = false;
    f32 m_waitTime = 0.0f;
    f32 m_scuttleDir = -1.0f;
    f32 m_recoilDir = -1.0f;
    f32 m_turnBlock = 0.0f, m_turnTimer = 0.0f, m_boostTimer = 0.0f, m_savedDir = 0.0f;
    int32 m_deflectCount = 0;
    f32 m_deflectCooldown = 0.0f;
    uint8 m_shotsLeft = 0;
    f32 m_rideTime = 0.0f, m_rideDir = -1.0f;
    tbVector3 m_riseStart, m_riseTarget;
    bool m_arrived = false;
    f32 m_arrivalTime = 0.0f;
    f32 m_moveSpeed = 6.0f;
    bool m_chargesAllowed = false;
    f32 m_chargeCooldown = 0.0f;
    tbTween m_riseTween;
    LightningFlashComponent m_lightningFlash;
    tbCameraShakeRandom m_shake;
    tbActorRef m_rider;
    bool m_braking = false;
    f32 m_brakeTime = 0.0f;
    bool m_kicked = false;
    f32 m_fallTimer = -1.0f;
    bool m_tower = false;
    f32 m_riderOffset = 0.0f;
    tbVector3 m_animBaseOffset;
    /// The state entered when state 29 began, so that a hover from the slam keeps its rules.
    int32 m_hoverFrom = 0;
    bool m_wasOnGround = false;
    bool m_slowMotion = false;
    bool m_scuttleBackward = false;
    bool m_flipped = false;
    int32 m_updates = 0;
};
