#pragma once

#include <cmath>

#include "anim/tbTween.h"
#include "fighters/btPlayer.h"
#include "scene/tbActorRef.h"

class BattleNavGraph;
class DoroDoduzuBombRat;
class FloatingCrown;
class tbParticleEffectComponent;
class tbPhysicsComponentBox2D;

/// The king: a three-stage shoulder bash that bounces him into a spin off walls and strikes, a
/// roll that cancels the bash, the spin jump that pogoes off what it strikes, and a bomb rat
/// that a second press of the special button turns about or sets off. A crying and a throne
/// taunt, and a crown that flies off when he is knocked out.
class btDoroDoduzu final : public btPlayer {
public:
    enum : int32 {
        kState_ShoulderBash = kStateFirstOwn,  // 102
        kState_ShoulderBashStop,               // 103
        kState_ShoulderBashStart,              // 104
        kState_ShoulderBashBounce,             // 105
        kState_ShoulderBashRecoil,             // 106
        kState_RollIntro,                      // 107
        kState_RollHitRebound,                 // 108
        kState_RollWallRebound,                // 109
        kState_SpinAttack,                     // 110
        kState_RatThrow,                       // 111
    };
    /// How the current spin began.
    enum SpinKind : int32 { kSpin_FromBash = 0, kSpin_FromJolt = 3, kSpin_FromImpulse = 4, kSpin_FromStrike = 6 };

    static constexpr int32 kCharacterId = 3;
    static constexpr const char* kBundle = "battle/btDoroDoduzu.anb";
    static constexpr const char* kParryBundle = "battle/parryVFXDoroDoduzu.anb";
    /// The objects array that holds the bomb rat in play.
    static constexpr int32 kRatGroup = 12;
    static constexpr f32 kBashSpeed = 25.0f;
    static constexpr f32 kBashCruise = 12.0f;
    static constexpr f32 kBashHoldTime = 0.21666667f;
    static constexpr f32 kBashEaseTime = 0.1f;
    static constexpr f32 kAirGravity = -70.0f;
    static constexpr f32 kBounceRise = 30.0f;
    static constexpr f32 kRecoilBack = 8.0f, kRecoilRise = 16.0f;
    static constexpr f32 kRatThrowSpeedX = 8.0f, kRatThrowSpeedY = 35.0f;
    static constexpr f32 kRatFuse = 4.0f;
    static constexpr int32 kCrownPalette = 414;
    static constexpr int32 kDefaultRatPalette = 1001;
    static constexpr int32 kAttackRowCount = 6;
    static const BattleAIAttackEntry s_attackParameters[kAttackRowCount];
    /// What the battle AI's threat tracker keeps of a king's bomb rat, in its order.
    static constexpr f32 kRatThreat[3] = {9.43f, 40.0f, 1.5f};
    /// The bomb rat as a threat: how fast it runs, how hard it falls and how long it threatens.
    static f32 GetRatThreatSpeed() { return kRatThreat[0]; }
    static f32 GetRatThreatGravity() { return kRatThreat[1]; }
    static f32 GetRatThreatTime() { return kRatThreat[2]; }
    static constexpr uint32 kDebugColor = 0xff00b8fcu;
    /// The dash the AI pictures for a bash: where it starts ahead and above, its half size, its
    /// direction and length.
    static constexpr f32 kDashAhead = 0.9f, kDashRaise = 0.05f, kDashHalfWidth = 0.9f, kDashHalfHeight = 1.25f,
                         kDashLength = 8.3f;
    static constexpr uint32 kDashRayMask = 0x82c7;
    /// The largest size of a value the king's own test lets through.
    static constexpr f32 kHeroTestLimit = 0.3f;
    /// How far above or below him a hurt opponent may stand for the AI to answer it with the bash only.
    static constexpr f32 kPunishHeight = 1.5f;

    btDoroDoduzu(tbEnv* env, const FighterDef& def);
    ~btDoroDoduzu() override;

    /// Whether a one-way fixture whose body has these collision flags lets a contact with normal
    /// `n` (from it toward the king) through as a floor, ceiling or wall.
    static bool AcceptsOneWayContact(uint32 flags, const tbVector3& n);
    /// His body's contact filter: mid-bash he passes sideways through breakable blocks and sand.
    static bool KeepsContact(tbPhysicsComponentBox2D* self, tbPhysicsComponentBox2D* other, const tbVector3& direction);
    /// The bomb rat's palette for a king's palette; 1001 for one without a rat of its own.
    static int32 RatPalette(int32 kingPalette);

    // Player operations.
    void UpdateControl(f32 dt) override;
    void PostUpdate(f32 dt) override;
    /// Standing again after a throw or a redirect, he no longer jumps with the air's physics.
    void UpdateMovementPhysics(f32 dt) override;
    void MoveBetweenPoints(f32 dt, bool follower, const tbVector3& from, const tbVector3& to, f32 fraction) override;
    void OnDownHeld(f32 time, bool up) override;
    void OnDownReleased() override;
    void Jolt(f32 speedY, f32 seconds) override;
    void ApplyImpulse(f32 x, f32 y, f32 z) override;
    bool HeroQuery85(f32 value, f32 b, f32 c) const override {
        return (void)b, (void)c, std::fabs(value) <= kHeroTestLimit;
    }
    /// The boss fights' low gravity: a lower, floatier jump and spin.
    void EnterLowGravity() override;
    void ResetAirActions() override;
    bool TryStartSamuraiSlash(int32 direction) const override;
    /// The base's scripted and intro states.
    bool IsInScriptedState() const override {
        const int32 state = m_state.GetState();
        return (state >= 35 && state <= 44) || state == 46;
    }
    /// What comes at an object from above: the spin does.
    bool IsInDownwardAttack() const override { return m_state.GetState() == kState_SpinAttack; }
    /// A side contact with lava or goo knocks the king out, whatever his health.
    bool CanCollide(const tbCollisionContact& contact) override;
    void OnAttackRegistered(CombatCore* other, uint32 flags) override;
    /// A hot block touched mid-bash strikes him at the next control update.
    void OnCollision(const tbCollisionContact& contact) override;

    // Fighter operations.
    /// Recoiling from an owl totem, the king is not hit by the piece that just turned him aside.
    uint32 ComputeHitFlags(const AttackData& attack) override;
    bool RequestAction(int32 kind) override;
    bool HasActiveEffect(int32 key) const override { return (void)key, m_bashHitFighter; }
    bool FighterQuery118() const override;
    void GetZeroVector(tbVector3* out) const override;
    void DestroyAttachedEffects() override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    bool CanBeHit(const AttackData& hit) override;
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    // The battle AI's questions.
    int32 GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity = nullptr) const override;
    void AIQuery136(int32 row, int32* kind, tbVector3* vector, f32* value) const override;
    bool AIQuery140(const BattleAIOpportunity& o) const override;
    /// Against a hurt opponent within a bash on his level, only the bash.
    bool AIQuery138(const BattleAIOpportunity& o) const override;
    /// A bash whose dash would carry him over a fall that kills is not started.
    bool IsAIRowLost(int32 row, int32 direction) const override;
    /// No bash at a hurt opponent that is free again before the dash arrives.
    bool AIQuery131(const BattleAIOpportunity& o) const override;

    // The king's own answers to the attack chooser: the redirect row apart from the others.
    virtual void GetDebugColor(uint32* out) const { *out = kDebugColor; }
    virtual bool CanReachOtherRow(const BattleAIOpportunity& o) const;
    virtual f32 ScoreOtherRow(const BattleAIOpportunity& o) const;
    virtual bool CanStartOtherRow(f32 seconds) const;
    virtual bool CanReachRedirect(const BattleAIOpportunity& o) const { return (void)o, true; }
    virtual f32 ScoreRedirect(const BattleAIOpportunity& o) const;
    virtual bool CanStartRedirect(f32 seconds) const { return (void)seconds, true; }
    bool AIQuery132(const BattleAIOpportunity& o) const override;
    f32 AIQuery133(const BattleAIOpportunity& o) const override;
    bool AIQuery134(f32 seconds) const override;
    int32 AIQuery135(const BattleAIOpportunity& o) const override;
    /// Where a bash to the left and to the right would stop at a wall; zero when no wall is in reach.
    const tbVector3& GetWallStopLeft() const { return m_aiAimFrom; }
    const tbVector3& GetWallStopRight() const { return m_aiAimTo; }
    f32 PreUpdate(f32 dt) override;

    DoroDoduzuBombRat* GetBombRat() const;
    tbActor* GetThrone() const { return m_throne.Get(); }
    tbActor* GetDroppedCrown() const { return m_droppedCrown.Get(); }
    /// The crown he wears in the crown costume; null otherwise.
    FloatingCrown* GetFloatingCrown() const { return m_floatingCrown; }
    f32 GetMomentum() const { return m_momentum; }
    void SetMomentum(f32 momentum) { m_momentum = momentum; }
    int32 GetAirBashCount() const { return m_airBashCount; }
    void SetAirBashCount(int32 count) { m_airBashCount = count; }
    int32 GetSpinKind() const { return m_spinKind; }
    f32 GetSpinLaunch() const { return m_spinLaunch; }
    f32 GetSpinLaunchSpeed() const { return m_spinLaunchSpeed; }
    f32 GetPogoHighSpeed() const { return m_pogoHighSpeed; }
    int32 GetSpinFreshFrames() const { return m_spinFreshFrames; }
    f32 GetSpinClock() const { return m_spinClock; }
    bool IsSweating() const;

    /// Meets a foe rushing in along his level with the bash, timed so that the dash is under way
    /// as they meet (btDoroDoduzuAI.cpp).
    bool UpdateAICustomAttack(f32 dt) override;
    /// Mid-dash only a king's bash threatens him; a king's roll rebounding threatens nothing.
    f32 GetAIThreatImpact(const tbActor* object, f32 impact) const override;
    bool IsAIOwnMoveHeld() const override {
        return m_aiMeet.hold > 0.0f || (m_aiMeet.go && AIMeetsRush(nullptr)) || AIParriesWindUp() || AIAwaitsRush();
    }

    /// At level 9, with the nearest foe at the foot of ground higher than its own and wide enough
    /// to fight on, a place on that ground near it: he waits there, above it, for it to come up.
    /// With the foe on such ground above his own, a place on his own a rush's reach away from it.
    bool GetAIWaitPoint(tbVector3* point) const override;
    /// Whether a live blast of his own rat (it strikes him as it does anyone) burns above him
    /// within his jump's rise: the computer's jump is let go of under it.
    bool AIOwnBlastOverhead() const;
    /// Knocked off with no air jump left: his air attack holds him up while he drifts back; his recovery move carries him across but does not rise.
    int32 GetAIOffStagePress(const tbVector3& toLedge) const override { return (void)toLedge, kAIOffStage_AttackOnly; }

private:
    /// The wait above a foe at the foot of a tier (`GetAIWaitPoint`).
    bool AIHighGroundWait(tbVector3* point) const;
    /// The wait a rush's reach away from a foe on a tier above his ground (`GetAIWaitPoint`).
    bool AIWaitOffTierAbove(tbVector3* point) const;
    /// Seconds `foe` stays hurt or stunned from now; 0 when it is neither.
    static f32 AIHurtLeft(const btPlayer* foe);
    /// The speed across a level-9 king reads for `foe`, `seen` from frame to frame: a king's roll
    /// off ground above him by the speed it carries, which its body takes two frames to show.
    f32 AIRollCarry(const btPlayer* foe, f32 seen) const;
    /// Whether a foe's move now rushing at him along his level meets his dash if he bashes now:
    /// it arrives after his wind-up and within the dash's reach. The foe in `foe`.
    bool AIMeetsRush(const btPlayer** foe) const;
    /// Whether the nearest opponent rushes at him along his level within a dash's reach (with
    /// `otherGround`, from a step above or below him as well): the foe in `foe`, and in
    /// `arrival` the seconds until it meets him.
    bool IsAIRushedBy(const btPlayer** foe, f32* arrival, bool otherGround = false) const;
    /// Whether a rush from `foe` is met with the bash: along his level always; from other ground
    /// when it is a roll, or when his parry is not to be trusted with a dash.
    bool AIMeetsRushFromOtherGround(const btPlayer* foe) const;
    /// Whether a wall ends his dash toward `foe`, on a step or top above or below him, almost
    /// where it starts: the rush from there is not met with it.
    bool AIDashGoesNowhere(const btPlayer* foe) const;
    /// The arena's navigation graph for his body, or null.
    const BattleNavGraph* AIArenaGraph() const;
    /// Where a rush toward him along `way` leaves its ground: the end of the ground it runs on,
    /// or where it is if it is in the air.
    static f32 AIRushTakeOff(const BattleNavGraph& graph, const btPlayer* rusher, f32 way);
    /// Whether his dash would meet `rusher`, rushing at him off higher ground, over ground higher
    /// than his own that holds it above the dash: from level 5 it is not met there.
    bool AIRushMetOverHigherGround(const btPlayer* rusher) const;
    /// Whether a foe's roll from a step above him arrives before his wind-up is over: from level
    /// 5 he parries it, once a roll.
    bool AIParriesLateRoll() const;
    /// Whether `roller`'s roll, in the air above him, comes down to his height only once it has
    /// passed him: it lands beyond him rather than on him.
    bool AIRollPassesOver(const btPlayer* roller) const;
    /// Whether, at level 9, a king spins close enough above, beside or below him to strike the
    /// rat's throw or redirect pose.
    bool AISpinNearPose() const;
    /// Whether, at level 9, `foe` is still coming back into the arena onto the respawn point: no
    /// rat is thrown at it.
    bool AIFoeComingBack(const btPlayer* foe) const;
    /// Whether a king winds up his bash toward him within its reach, not yet parried.
    bool AIParriesWindUp() const;
    /// Lets go of the computer's moves while he is still guarded as he comes back into the arena.
    void KeepAIGuard();
    /// Whether a live blast of his own rat overlaps the box from `low` to `high`.
    bool AIOwnBlastIn(const tbVector3& low, const tbVector3& high) const;
    /// Whether `foe` stands inside a live blast of his own rat.
    bool AIFoeInOwnBlast(const btPlayer* foe) const;
    /// Lets go of the computer's jump under a live blast of his own rat.
    void KeepAIOutOfOwnBlast();
    /// The side (-1 left, +1 right) he steps to out from under a king spinning down on him; 0
    /// when none is, or the step would take him off a deadly end.
    int32 AIClearsSpin() const;
    /// A king spinning down on him from above and close across, when he is free on the ground
    /// to step or dash from under it; null otherwise.
    const btDoroDoduzu* AISpinOverHead() const;
    /// Whether he rolls along the ground under a king spinning down on him.
    bool AIRollsUnderSpin() const;
    /// The way (-1 left, +1 right) he dashes out from under a king spinning down on him where a
    /// deadly end or a wall closes the step away: on past it, if the dash runs clear of walls and
    /// deadly falls; 0 for none.
    int32 AIDashesFromSpin() const;
    /// Seconds until a king spinning down above him strikes him, were he to stay where he is.
    f32 AISpinArrival(const btDoroDoduzu* foe) const;
    /// Whether his dash `way` (-1 left, 1 right) runs far enough clear of walls over no deadly fall.
    bool AIDashRunsClear(int32 way) const;
    /// Presses the bash toward the left or right, turning first where he faces the other way.
    void PressAIBash(bool left);
    /// Whether his level knows which of his moves a free foe close by strikes first.
    bool AIKnowsOpenings() const;
    /// Whether the nearest foe stands close enough, and is free soon enough, to strike him in a
    /// rat throw begun now.
    bool AIThrowOpen() const;
    /// Seconds from pressing the bash until its dash sets off.
    f32 AIWindUpTime() const;
    /// Whether a bash pressed now, inside the recovery window, sets off too late for the nearest
    /// foe close by, which is free before the dash gets there.
    bool AIBashLate() const;
    /// How far above or below him a king's bash is taken to come at him: along his level, or at
    /// level 9 as high as the dash's box reaches his body (a step of the plains' hill lies within).
    f32 AIBashComingHeight() const;
    /// Whether a king winds up his bash or dashes at him along his level within a dash's reach.
    bool AIBashComing() const;
    /// Whether, from level 5, a rat thrown or redirected now is struck in its pose: a rush comes
    /// at him, a king winds up his bash at him, or (at level 9) a king spins close by.
    bool AIRatPoseStruck() const;
    /// Whether a king winds up or dashes at him along his level: his roll would meet the dash.
    bool AIRollsIntoBash() const;
    /// Whether this king reads another king's moves as level 9 does (btDoroDoduzuAI.cpp).
    bool AIReadsKeenly() const;
    /// `impact`, the brain's reading of when `king`'s move strikes him, as a level-9 king reads it.
    f32 AIKingThreatImpact(const btDoroDoduzu* king, f32 impact) const;
    /// Whether `king`'s dash or roll carries him away from this king, already past him.
    bool AIPassedBy(const btDoroDoduzu* king) const;
    /// When `king`'s spin, whose blow the notes foretold in `impact`, comes down onto him; below 0 when it will not.
    f32 AISpinImpact(const btDoroDoduzu* king, f32 impact) const;
    /// Counts his parry's counters in a row while nobody is hurt.
    void WatchAICounters(const btPlayer* foe, f32 dt);
    /// Whether `foe`, a king never seen parrying and reeling from the last of a run of his
    /// counters, can only begin his own wind-up before the bash arrives.
    bool AIBreaksCounterLoop(const btPlayer* foe) const;
    /// Whether the nearest foe, a king, has started nothing for a while and no rat of his is out:
    /// the bash gives way to the rat.
    bool AIStandsOff() const;
    /// Seconds from pressing the bash until its dash reaches `foe` across.
    f32 AIDashReach(const btPlayer* foe) const;
    /// Whether the dash of a king winding up or dashing toward him meets him within his parry.
    bool AIParryDue(const btDoroDoduzu* foe) const;
    /// Whether a king winds up or dashes toward him from beyond the parry's reach, within the
    /// roll that follows: he waits for the rush to meet it.
    bool AIAwaitsRush() const;
    /// Whether the computer's dash on the ground runs its course whatever the pad holds: no
    /// deadly end lies within its reach ahead.
    bool AIKeepsDash() const;
    /// Where a dash begun now toward `way` (-1 left, 1 right) would end: its length ahead, or
    /// short of the first wall on the way.
    f32 AIDashEndToward(f32 way) const;
    /// Whether a dash (a roll when `rolling`) toward `way` passes over, or ends over, a fall that kills.
    bool AIDashCrossesDeadlyFall(f32 way, bool rolling = false) const;
    /// Whether the rat thrown now in the air, which holds his drift, leaves him over a fall that
    /// is lost or short of a route's landing across the void (`IsAIRowLost`).
    bool IsAIRatThrowLost() const;
    /// The way (-1 left, 1 right) a roll out of the bash pressed now would run.
    f32 AIRollWay() const;
    /// Keeps the nearest opponent's speed across from frame to frame, and draws whether its move
    /// is answered as it begins.
    void WatchAIRush(f32 dt);
    /// The first stop of `rays` side-by-side rays of a bash toward `direction`; false when none hits.
    bool CastDash(f32 direction, f32 halfWidth, int32 rays, tbVector3* stop) const;
    /// Whether one of the dash rays toward `direction` meets the target's box with nothing before it.
    bool DashMeets(f32 direction, const tbActor* target) const;
    /// Whether the spin reaches the target from the nearer point where a bash would stop at a
    /// wall; that point's side (-1 left, +1 right) in `direction`.
    bool ReachesFromWallStop(const BattleAIOpportunity& o, int32* direction) const;
    /// 1 when the bomb rat lies between the king and the target and a bash would send it onto
    /// him, else 0.
    f32 ScoreRatBash(const BattleAIOpportunity& o) const;
    f32 GetAISkill() const;
    bool KeepsMomentum(int32 state) const;
    void EntryPrologue(int32 state);
    void ClearMomentumChannel();
    void ClearSpinChannel();
    void RunMomentum(f32 dt, bool stopAtWalls, bool handOver);
    void RunSpin(f32 dt);
    bool BashStarted() const { return !m_bashTween.IsDone() || m_momentum != 0.0f || m_spinClock >= 0.0f; }
    /// Ground whose kind the king may jump from.
    bool CanJump() const;
    /// Ends a move: a fall in the air, else idle or a run toward the held direction.
    void SettleAfterMove();
    bool HoldingAgainstFacing() const;
    bool HoldingLeft() const { return IsFighterInputHeld2(); }
    bool HoldingRight() const { return IsFighterInputHeld3(); }
    void ApplyAirGravity();
    void SetSweating(bool on);
    void ThrowRat();
    void DropCrown(bool poppedUp);
    void EnterBashStart();
    void EnterBashStop();
    void UpdateBashStop(f32 t);
    void EnterRollIntro();
    void UpdateRollIntro(f32 dt, f32 t);
    /// Both rebounds, off a hit or off a wall (`state` says which).
    void EnterRollRebound();
    void UpdateRollRebound(int32 state, f32 dt, f32 t);
    void EnterRatThrow(int32 previous);
    /// The stagger is where a thrown bomb rat is redirected.
    void EnterStagger();
    void EnterBash();
    void UpdateBash(f32 dt, f32 t);
    void EnterBashImpact(int32 state);
    void UpdateBounce(f32 t);
    void UpdateRecoil(f32 dt, f32 t);
    void EnterSpin(int32 previous);
    void UpdateSpin(f32 dt, f32 t);
    void UpdateThrow(f32 dt, f32 t);
    void UpdateRedirect(f32 t);
    /// Trumpets in front and a glow behind him as his parry counter strikes.
    void PlayFanfare();
    /// The farthest place ahead (within a step of his width) where his body would touch a
    /// wall, and whether that wall bounces him; false when there is none. The wall found hears
    /// of the contact, and a boat found is shoved off.
    bool ProbeWall(f32* touch, bool* bounce);
    /// Builds his attack boxes as if he stood at `x` and holds them there.
    void StrikeAt(f32 x);
    /// The held attack boxes stay held only while a hit stop freezes him.
    void FreezeStrikeWithHitStop();
    /// A third of the way on toward the wall the probe found.
    void StepSweep(f32 dt);
    /// Keeps the categories of a wall met on either side for the bash's wall test.
    void TrackWall(const tbCollisionContact& contact);
    /// The target's current attack cannot hurt him for `seconds`.
    void IgnoreAttackOf(CombatCore* target, f32 seconds);

    /// The computer's answers to a foe's moves: the seconds the bash pressed keeps the pad and
    /// whether it still waits for his turn toward the foe; the nearest opponent, where it stood
    /// at the last frame, its speed across and its state; whether its move now under way is
    /// answered (drawn as it begins, at the level's rate spread evenly by `share`) and whether
    /// its wind-up was parried.
    struct AIMeet {
        f32 hold = 0.0f;
        bool turning = false;
        tbActorRef foe;
        f32 foeX = 0.0f, foeSpeed = 0.0f;
        /// Seconds the nearest foe has stood, walked or jumped without a move of its own.
        f32 foeQuiet = 0.0f;
        /// His parry's counters in a row with nobody hurt, whether he is in one, the seconds
        /// since he was, and both fighters' health at the last frame.
        int32 counters = 0;
        bool countering = false;
        f32 sinceCounter = 1.0e6f, health = -1.0f;
        int32 foeState = -1;
        f32 share = 0.0f;
        bool go = false;
        bool parried = false;
    };
    AIMeet m_aiMeet;
    tbVector3 m_aiAimFrom, m_aiAimTo;
    tbVector3 m_probeOrigin;
    f32 m_sweepRemaining = 0.0f, m_sweepDistance = 0.0f;
    bool m_sweepBounce = false, m_sweepActive = false;
    f32 m_momentum = 0.0f;
    f32 m_momentumTarget = 0.0f;
    int32 m_airBashCount = 0;
    tbTween m_bashTween;
    f32 m_momentumClock = 0.0f;
    /// Counts down to the roll's next puff of dust.
    f32 m_dustTimer = 0.0f;
    f32 m_entryMomentum = 0.0f;
    f32 m_spinLaunchSpeed = 29.5f;
    f32 m_pogoHighSpeed = 29.5f, m_pogoMidSpeed = 18.0f, m_pogoLowSpeed = 10.0f;
    int32 m_spinKind = kSpin_FromBash;
    f32 m_spinAirSpeed = 0.0f;
    f32 m_spinSteer = 0.0f;
    f32 m_spinDirection = 1.0f;
    f32 m_spinClock = -1.0f;
    f32 m_spinLaunch = 0.0f;
    f32 m_spinHoverClock = 0.0f;
    bool m_spinSteered = false;
    f32 m_spinLandHitClock = 0.0f;
    int32 m_ratsThrown = 0;
    f32 m_bashRecoilKnock = 0.0f;
    f32 m_spinSteerDelay = 0.0f;
    bool m_throwHandedMomentum = false;
    bool m_redirectDone = false;
    bool m_detonateArmed = false;
    int32 m_spinFreshFrames = 0;
    bool m_skidStop = false;
    bool m_bashHitFighter = false;
    bool m_rollByte = false;
    bool m_lowGravity = false;
    bool m_fanfareShown = false;
    /// Categories of the walls met this frame that overlap him in height, and of those met only
    /// at a corner; whether a one-way or pass-through wall was met on that side.
    uint32 m_wallLeft = 0, m_wallRight = 0, m_cornerLeft = 0, m_cornerRight = 0;
    bool m_oneWayLeft = false, m_oneWayRight = false;
    /// Bit 2: the bash struck a rowboat.
    int32 m_bashHitBits = 0;
    tbActorRef m_droppedCrown;
    FloatingCrown* m_floatingCrown = nullptr;
    tbActorRef m_throne;
    tbActorRef m_bashVictim;
    tbParticleEffectComponent* m_sweat[2] = {};
    tbTween m_rollTween;
};
