#pragma once

#include "fighters/BattleAILedgeWalkOut.h"
#include "fighters/btPlayer.h"
#include "math/tbVector3.h"
#include "player/KnockbackComponent.h"
#include "scene/tbActorRef.h"
#include "world/tbCameraShakeRandom.h"

/// The spade knight: a heavy dig slash on the ground and in the air, a charged dash that ploughs
/// forward, climbs small steps and rebounds off walls, a pogo plunge that bounces off what it
/// strikes, and a kick that sends a snowball rolling, which his dash carries and his dig slash
/// scoops up or knocks back. Every jump starts with a short wind-up.
class btVezadIzivav final : public btPlayer {
public:
    enum : int32 {
        kStateDigSlash = kStateFirstOwn,
        kStateDigSlashAir = 103,
        kStateDownThrust = 104,
        kStateDownThrustLand = 105,
        kStateDashCharge = 106,
        kStateDash = 107,
        kStateDashStop = 108,
        kStateWallHit = 109,
        kStateJumpWindUp = 110,
        kStateKick = 112,
    };
    static constexpr int32 kCharacterId = 9;
    static constexpr const char* kBundle = "battle/btVezadIzivav.anb";
    static constexpr int32 kAttackRowCount = 6;
    static constexpr int32 kSlamRow = 1, kPlowRow = 2;
    static constexpr int32 kSnowballGroup = FighterData::kGroup_FirstShots;
    static constexpr f32 kDashSpeed = 24.0f, kStepClimb = 25.0f, kWallHop = 16.0f;
    static constexpr f32 kBounceSpeed = 37.0f, kThrustRise = 40.0f, kPlungeSpeed = -50.0f;
    static constexpr f32 kWindUpTime = 0.1f, kDashCarryTime = 0.8f, kDashCarryDecel = 30.0f;
    static constexpr int32 kMaxLandingNudges = 5;
    static constexpr int32 kDoubleStrikeUnlock = 24;
    static constexpr f32 kTrailRadius = 2.4f;
    /// How far the slash slides him once landed with his run's drift (1.5 under its friction).
    static constexpr f32 kAISlashSlide = 1.6f;
    /// How far the jump a slam from the ground starts with carries him before the hop (2.0 seen).
    static constexpr f32 kAISlamJumpLead = 2.0f;
    static const BattleAIAttackEntry s_attackParameters[kAttackRowCount];

    btVezadIzivav(tbEnv* env, const FighterDef& def);
    ~btVezadIzivav() override;

    void PostUpdate(f32 dt) override;
    void UpdateControl(f32 dt) override;
    void OnWrapped(const tbVector3& offset) override;
    bool RequestAction(int32 kind) override;
    int32 GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity = nullptr) const override;
    bool GetAIAttackHoldTime(int32 row, f32* seconds) const override;
    /// No slam whose hop comes down where the landing's nudge off an edge, or the plunge
    /// itself, drops him to his loss; no dash along the ground whose stop, pressed at once,
    /// slides him off an end that kills.
    bool IsAIRowLost(int32 row, int32 direction) const override;
    /// No slam taken as a climb onto ground under his box whose hop is lost (`IsAISlamLost`).
    bool IsAIClimbLost(int32 row, int32 direction) const override;
    void GetAIMoveDefaults(int32* a, int32* b, int32* c) const override;
    /// After a run of parry counters that struck nothing at a foe above him (one swinging at
    /// the edge of a ledge he jumps up to), he walks off from under it for a moment.
    bool UpdateAICustomAttack(f32 dt) override;
    void OnVictimHit(btPlayer* victim, const AttackData* hit) override;
    /// Two strikes of one dash award the double-strike unlock.
    void RecordDamageDealt(btPlayer* victim, const AttackData* hit) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    /// The down thrust bounces off what it struck: a hit or block flag (0x2 or 0x80) without the
    /// 0x4000 of a parried blow, or a special target struck with 0x20 or 0x40.
    static bool IsPogoHit(uint32 hitFlags, bool specialTarget);
    /// The dig slash's friction by the state it came from (a dash stops harder).
    static f32 SlashFriction(int32 previous);

    // What the snowball reads of him.
    bool IsScoopWindow() const { return m_scoopWindow; }
    bool IsSlashActive() const { return m_slashActive; }
    /// The dig slash is in its first two frames (the snowball can still be scooped).
    bool IsSlashWindUp() const;

    bool IsWindUpDone() const { return m_windUpDone; }
    bool IsDashGrounded() const { return m_dashGrounded; }
    bool IsJumpFromDash() const { return m_jumpFromDash; }
    bool IsSlashFromDash() const { return m_slashFromDash; }
    int32 GetLandingNudges() const { return m_landingNudges; }
    int32 GetDashHitCount() const { return m_dashHitCount; }
    int32 GetDashAttackId() const { return m_dashAttackId; }
    const KnockbackComponent& GetDashCarry() const { return m_dashCarry; }
    int32 CountSnowballs() const { return m_objectRefs.Count(kSnowballGroup); }
    tbActor* GetSnowball(int32 i) const { return m_objectRefs.Get(kSnowballGroup, i); }

private:
    /// Whether the slam pressed now comes down where it is lost: its hop carried on at his speed,
    /// or turned and drifted by the stick the way it is held or pressed for `direction`.
    bool IsAISlamLost(int32 direction) const;
    /// Whether the jump a slam pressed on the ground starts with, drifted by the brain's `turn`
    /// or the held `stick` (-1, 0 or 1), brings the hop down within the nudge of a fall that kills.
    bool IsAISlamJumpLost(int32 turn, int32 stick) const;
    /// Whether the slam's hop, facing `facing` and drifting at `drift` a second, comes down
    /// within the landing's nudge of a fall that kills.
    /// `lead` moves the hop's start, as the jump before a slam pressed on the ground does.
    bool IsAISlamHopLost(f32 facing, f32 drift, f32 lead = 0.0f) const;
    /// Whether the slam's plunge, come down straight at `x`, is within the landing's nudge of a
    /// fall that kills.
    bool IsAISlamLandingLost(f32 x) const;
    /// In the slam's hop and hang, lets go of a stick held that would drift him where the plunge
    /// is lost, where letting go lands him.
    void KeepAISlamDriftOffLostFall();
    /// Whether the dash pressed now toward `direction`, stopped as soon as the computer can,
    /// slides him over a fall that kills along the way at his feet's height (down off the ends
    /// it passes, up to a wall).
    bool IsAIPlowSlideLost(int32 direction) const;
    /// Whether either side of his box is over ground that holds, or he stands.
    bool IsAIBoxOverGround() const;
    void StartJitter();
    void UpdateJitter(f32 dt);
    void RestoreAnimOffset();
    void LeaveToRunOrIdle();
    /// On the ground or in the air (`state` says which).
    void EnterDigSlash(int32 state, int32 previous);
    void EnterDownThrust(int32 previous);
    void EnterDashCharge(bool ground);
    void EnterDash(bool ground);
    void EnterDashStop(bool ground);
    void EnterWallHit(int32 previous);
    void UpdateDigSlash(f32 t, f32 dt);
    void UpdateDownThrust(f32 t, f32 dt);
    void UpdateDash(f32 t, f32 dt);
    void UpdateDashStop(f32 t, f32 dt);
    void UpdateWallHit(f32 t, f32 dt);
    void UpdateKick(f32 t, f32 dt);
    void SpawnSnowball();
    void BurstHeldSnowballs();
    bool IsFreeBox(const tbVector3& centre, f32 extraWidth) const;
    bool AfterDash() const;
    void Play(const char* name, int32 loops, f32 speed = 1.0f, bool restart = false);
    bool Playing(const char* name) const { return IsAnimPlaying(name); }
    void RearmBuffers(bool attack, bool jump, bool special);

    bool m_windUpDone = false;
    tbVector3 m_savedAnimOffset;
    tbCameraShakeRandom m_jitter;
    int32 m_snowballsSpawned = 0;
    bool m_scoopWindow = false;
    bool m_slashActive = false;
    bool m_slashFromDash = false;
    bool m_jumpFromDash = false;
    bool m_dashGrounded = false;
    bool m_plungeHitCeiling = false;
    bool m_plungeGliding = false;
    int32 m_landingNudges = 0;
    /// The computer's stick was let go in this slam's hop, its drift lost.
    bool m_aiSlamDriftLetGo = false;
    f32 m_bounceSpeed = kBounceSpeed;
    KnockbackComponent m_dashCarry;
    int32 m_dashAttackId = 0;
    int32 m_dashHitCount = 0;
    tbActorRef m_dashVictims[8];
    BattleAILedgeWalkOut m_aiWalkOut;
};
