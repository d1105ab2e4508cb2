#pragma once

#include "anim/tbTween.h"
#include "fighters/BattleAILedgeWalkOut.h"
#include "fighters/btPlayer.h"

class BattleNavGraph;
class tbAnimComponent;

/// The tospel fighter: in his sword form he slashes (a dash slash at full run), spins
/// with a claw in the air and shoots arrows from a bow on the ground, in the air or from a
/// leap; with special he melts into a blob that creeps, clings to the ceiling or the view's
/// top (under a teleport platform) and drops, turning back into the sword form through a
/// transformation whenever an attack is asked for, which then carries the attack out.
class btTospel final : public btPlayer {
public:
    enum : int32 {
        kStateSlash = kStateFirstOwn,
        kStateClawSpin = 103,
        kStateBow = 104,
        kStateBowAir = 105,
        kStateBowLeap = 106,
        kStateSwordToBlob = 107,
        kStateBlobToSword = 108,
        kStateBlob = 109,
        kStateCling = 110,
        kStateLetGo = 111,
        kStateClawDrop = 112,
        kStateRise = 113,
        kStateDive = 114,
    };
    static constexpr int32 kCharacterId = 19;
    static constexpr const char* kBundle = "battle/btTospel.anb";
    static constexpr const char* kPlatformBundle = "battle/btTeleportPlatform.anb";
    static constexpr const char* kParryBundle = "battle/parryVFXTospel.anb";
    /// The array of the fighter's object references that holds his arrows in flight.
    static constexpr int32 kArrowGroup = FighterData::kGroup_FirstShots;
    static constexpr int32 kAttackRowCount = 7;
    static constexpr int32 kMaxClawSpins = 3;
    static constexpr f32 kSwordGravity = -96.0f, kBlobGravity = -64.0f;
    /// The blob's movement values (its walk speed x kFastBlobFactor under session flag 161).
    static constexpr f32 kBlobWalkSpeed = 8.75f, kBlobWalkAccel = 600.0f, kBlobJumpSpeed = 17.0f,
                         kBlobJumpBreak = 20.0f, kBlobJumpHoldMin = 0.13333334f, kBlobJumpHoldMax = 0.4f,
                         kBlobJumpHoldFloat = 0.033333335f;
    static constexpr f32 kFastBlobFactor = 1.5f;
    static constexpr int32 kSessionFlag_FastWalk = 161;
    static constexpr f32 kDashFactor = 2.0f, kDashAfter = 0.3f, kDashSlashSpeed = 25.0f;
    static constexpr f32 kClawSpinTime = 0.8f, kClawSpinEndlessTime = 10.0f, kClawSpinRise = 24.0f,
                         kClawHitBounce = 28.0f;
    static constexpr f32 kWallBounceTime = 0.23333333f, kWallBounceSpeed = 9.0f;
    static constexpr f32 kLeapFireAfter = 0.25f, kSecondArrowDelay = 0.26666668f;
    /// In the first this-many seconds of the launch (base state 34) a blob may not dive.
    static constexpr f32 kLaunchDiveLock = 0.23333333f;
    static constexpr f32 kRiseSpeed = 44.0f, kDiveSpeed = -44.0f;
    static constexpr f32 kClingShakeAfter = 3.25f, kClingLetGoAfter = 4.0f, kScreenTopBand = 0.16f;
    static constexpr f32 kArrowSpeed = 28.0f, kAngledArrowSpeed = 24.0f, kArrowLife = 0.9f;
    static constexpr f32 kArrowMaskDelay = 0.1f;
    static constexpr uint32 kArrowLateMask = 0x8007;
    /// Money collected in one dash at least this much counts as his dash effect.
    static constexpr uint32 kDashMoneyEffect = 3;
    /// Under an opponent's claw spin this far across and up to this far above, the brain walks out
    /// of its way rather than run in beneath it.
    static constexpr f32 kAISpinShyReach = 5.0f, kAISpinShyHeight = 12.0f;
    /// A wall this near past his body on the side away from the spin leaves no way out there
    /// (walked into a corner he parried the spin over and over, and its bounces kept it up): from
    /// this level he runs out beneath it to the open side instead (below it, the run beneath cost
    /// more exchanges than the corner did).
    static constexpr f32 kAISpinShyRoom = 1.0f;
    static constexpr int32 kAISpinUnderLevel = 7;
    /// A spin that the opponent steers after him catches his walk out from under it once it is
    /// this near across and this low above him: from this level he parries it there instead. A
    /// spin bounces off the parry and comes down again, so he parries at most this many times
    /// before its owner lands, and never with a wall at his back, where the bounces kept a spin
    /// up over him for the rest of the match. Lower levels walk out as before: a level 7 parrying
    /// too cost a level 9 above him a match in seven.
    static constexpr int32 kAISpinParryLevel = 8;
    static constexpr f32 kAISpinParryReach = 2.5f, kAISpinParryHeight = 3.0f;
    static constexpr int32 kAISpinParryLimit = 2;
    /// Rising in a jump under a foe standing on a one-way platform, within this across and this
    /// band above his middle, he spins up at it, from this level (below it, the spin freely given
    /// to the weaker side cost the lower ladder steps).
    static constexpr int32 kAISpinUpLevel = 9;
    static constexpr f32 kAISpinUpAcross = 2.0f, kAISpinUpLow = 1.5f, kAISpinUpHigh = 5.5f;
    /// How long that press holds attack (a tap).
    static constexpr f32 kAISpinUpPress = 0.05f;
    /// Nearer than this across (within the band up or down) the brain does not choose the bow.
    static constexpr f32 kAIBowMinReach = 5.0f, kAIBowLevelBand = 2.0f;
    /// The leaping bow rows: back and forward.
    static constexpr int32 kBowLeapBackRow = 3, kBowLeapForwardRow = 4;
    /// Against an opponent in the air within this far across the brain does not leap with the
    /// bow: the leap rises into the claw spin it comes down with.
    static constexpr f32 kAILeapAirReach = 8.0f;
    /// The row that leaps straight up with the bow.
    static constexpr int32 kLeapArrowRow = 5;
    /// The grounded bow's row, and how far above him a target must stand for the brain to hold up
    /// through its charge (which turns its release into the leap).
    static constexpr int32 kBowRow = 2;
    static constexpr f32 kAIBowAimHeight = 1.5f;
    /// The bow leap as the brain flies it to see where it comes down: its speed across before
    /// the arrow goes, the slow sink while the bow comes up, the step of the reckoning and how
    /// long a flight may last before it counts as lost (a leap from the citadel's top platform
    /// to its floor takes about a second).
    static constexpr f32 kAILeapSpeed = 15.0f, kAILeapSettle = -1.0f;
    static constexpr f32 kAILeapStep = 1.0f / 60.0f, kAILeapFlightLimit = 3.0f;
    /// How far the slash pressed from his dash runs him on (at the dash slash's speed for most of
    /// its frames, then easing off), with a body's margin.
    static constexpr f32 kAIDashSlashCarry = 6.0f;
    /// How far a press in a blow's recovery window carries him on the ground: its burst, then the
    /// slash out of his run, with a body's margin.
    static constexpr f32 kAIBurstSlashCarry = 2.0f;
    /// The landed tospel enemy's claw: his claw spin does not take it.
    static constexpr int32 kClawAttackType = 57;
    /// The slash's row.
    static constexpr int32 kSlashRow = 0;
    /// The attack row of the blob tactic, and how long an unused first tactic waits for its reset.
    static constexpr int32 kBlobTacticRow = 6;
    /// His slash from a standstill reaches about 2 (the table's reach is the dash slash's, which
    /// carries him on as it strikes): started farther off at a foe swinging on ground this much
    /// lower, it walks him into the foe's slash, which reaches up to him, before his own comes out.
    static constexpr f32 kAISlashStandReach = 2.6f, kAISlashFoeLower = 1.0f;
    /// The blob tactic changes into the blob and straight back before its slash comes out, a time
    /// in which he strikes nothing: a foe swinging within this far across and this far up or
    /// down (his slash reaches about 3, and he walks in meanwhile) strikes him first.
    static constexpr f32 kAIBlobShyReach = 3.5f, kAIBlobShyHeight = 2.5f;
    /// How long the change into the blob and back takes before the slash comes out.
    static constexpr f32 kAIBlobChangeTime = 0.4f;
    static constexpr f32 kTacticResetAfter = -20.0f;
    static const BattleAIAttackEntry s_attackParameters[kAttackRowCount];

    btTospel(tbEnv* env, const FighterDef& def);
    ~btTospel() override;

    /// Switches the movement values, gravity, sounds and pass byte to the blob's or back to the
    /// sword form's (his row of the attribute table; a missing row keeps the current values).
    void SetBlobForm(bool on);
    bool IsBlobForm() const { return m_blobForm; }

    void PostUpdate(f32 dt) override;
    void OnWrapped(const tbVector3& offset) override;
    void OffsetStoredPositions(const tbVector3& offset) override;
    uint32 ComputeHitFlags(const AttackData& hit) override;
    void OnMoneyCollected(int32 amount, int32 value) override;
    void ResetAirActions() override;
    bool HasActiveEffect(int32 key) const override;
    bool RequestAction(int32 kind) override;
    bool HasNoProjectiles() const { return !m_objectRefs.IsAnySet(kArrowGroup); }
    int32 GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity = nullptr) const override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    /// The computer player's blob tactic starts over: tactic 1, a second to wait.
    void ResetAITactic();
    /// The blob tactic's row ending in the blob keeps his attack button held.
    void BeginAIAttack(int32 row) override;
    void OnAIAttackEnd(int32 row) override;
    bool IsAIAttackUnderWay(int32 row) const override;
    /// The leap rows count their time only in the leap; the blob tactic's never.
    bool GetAIAttackHoldTime(int32 row, f32* seconds) const override;
    bool UpdateAICustomAttack(f32 dt) override;
    /// Parries an opponent's claw spin coming down on him (see kAISpinParryLevel); whether it
    /// pressed the buttons.
    bool PressAISpinParry(const tbVector3& offset);
    /// Presses the claw spin while he rises in a jump under a foe standing above (see
    /// kAISpinUpAcross); whether it pressed.
    bool PressAISpinUpAtFoe();
    /// Whether `foe` stands on a one-way platform that his body is under (a jump comes up
    /// through it beside the foe).
    bool IsUnderFoesOneWayGround(const BattleAIBrain& brain, const btPlayer& foe) const;
    /// A blob rise pressed as his way back from off the arena takes him up to cling under the
    /// ceiling or the view's top; once that is over ground he lets go and drops onto it, where
    /// he used to hang on and crawl after his opponent until the cling ran out.
    bool DropAIClingOverGround();
    /// The leaping bow is not chosen against an opponent in the air near him, nor where the leap
    /// would carry him out over a fall that kills; the slash and the blob tactic not where the
    /// foe would strike first.
    bool AIQuery138(const BattleAIOpportunity& opportunity) const override;
    /// Whether the bow leap, flown from where he is toward `side` (+1 right, -1 left) until it
    /// comes down, lands nowhere (or on a hazard).
    bool IsAILeapLost(int32 side) const;
    /// Whether the leap reckoning, `t` into the leap and moving up at `vy`, may come down on
    /// something: only once the leap has risen and sinks again.
    static bool IsAILeapComingDown(f32 t, f32 vy);
    /// Whether a reckoned flight's step at `x`, its feet from `lastFeet` down to `feet`, lands on
    /// a surface of `graph` (and `hazard` whether that surface is a hazard).
    static bool IsAILeapLanding(const BattleNavGraph& graph, f32 x, f32 lastFeet, f32 feet, bool* hazard);
    /// Whether the leap's arrows, fired now in his bow leap, would bring him down nowhere (or on a
    /// hazard): the first hops him and slows him across, the second hops him and leaves a drift.
    bool IsAILeapArrowLost() const;
    /// A leaping bow row, or the grounded bow let go with up held (the brain holds up toward a
    /// target well above it), that would leap from where he stands now into a fall that kills:
    /// asked through the charge as well, since he walks on while he draws. The leap's arrows
    /// are lost where their flight comes down nowhere.
    bool IsAIRowLost(int32 row, int32 direction) const override;
    /// Whether the target stands too near on his level for the grounded bow.
    bool IsAIBowTooClose(const BattleAIOpportunity* opportunity) const;
    /// Whether his slash, started now from short of a full run, would meet `foe`'s slash first (see
    /// kAISlashStandReach).
    bool IsAISlashOutreached(const btPlayer& foe) const;
    /// Whether `foe` would strike him in the blob tactic's change (see kAIBlobShyReach): near, and
    /// not standing or walking for as long as the change takes.
    bool IsAIBlobChangeStruck(const btPlayer& foe) const;
    int32 GetAITactic() const { return m_aiTactic; }
    f32 GetAITacticTimer() const { return m_aiTacticTimer; }
    bool IsAIHoldingAttack() const { return m_aiHoldAttack; }
    void OnEnterState() override;
    void EnterKStateSlash();
    void EnterKStateClawSpin(const int32 previous);
    void EnterKStateBow(const int32 state);
    void EnterKStateBowLeap();
    void EnterKStateSwordToBlob(const int32 previous);
    void EnterKStateBlobToSword();
    void EnterKStateBlob();
    void EnterKStateCling();
    void EnterKStateRise(const int32 previous);
    void EnterKStateDive(const int32 previous);
    void UpdateState() override;
    void OnExitState() override;

    /// The seconds down must be held in a blob state before he taunts.
    static f32 TauntThreshold(bool selectScreen, bool computer);
    /// Where a worn propeller pack sits on him, by form and pose.
    static f32 PropellerOffsetY(bool blob, bool upsideDown, bool ceilingIdle);
    /// Whether a queued move after the blob-to-sword change is one of his moves.
    static bool IsQueueableMove(int32 state);

    int32 GetClawSpinCount() const { return m_clawSpinCount; }
    int32 GetCeilingRiseCount() const { return m_ceilingRiseCount; }
    int32 GetMoveAfterTransform() const { return m_moveAfterTransform; }
    void SetMoveAfterTransform(int32 state) { m_moveAfterTransform = state; }
    f32 GetClawSpinTimeLeft() const { return m_clawSpinTimeLeft; }
    int32 GetWallBounceCount() const { return m_wallBounceCount; }
    f32 GetFullSpeedTime() const { return m_fullSpeedTime; }
    f32 GetDashFactor() const { return m_speedFactor; }
    f32 GetDashStartSpeed() const { return m_dashStartSpeed; }
    uint32 GetDashMoney() const { return m_dashMoney; }
    bool IsAtScreenTop() const { return m_atScreenTop; }
    bool ShowsTeleportPlatform() const { return m_showTeleportPlatform; }
    tbAnimComponent* GetTeleportPlatform() const { return m_teleportPlatform; }
    f32 GetRunSpeedScale() const { return m_unacceleratedRun; }
    /// Raised in his blob states and on the dash slash's "pass" frames: he passes through
    /// other fighters.
    bool IsPassing() const { return m_passByte; }
    void SetPassByte(bool on) { m_passByte = on; }

private:
    void FireArrow(bool angled);
    void UpdateBlobPrelude();
    void UpdateSlash(f32 t, f32 dt);
    void UpdateClawSpin(f32 t, f32 dt);
    void UpdateBow(bool air, f32 t, f32 dt);
    void UpdateBowLeap(f32 t, f32 dt);
    void UpdateSwordToBlob();
    void UpdateBlob(f32 t, f32 dt);
    void UpdateCling(f32 t, f32 dt);
    void UpdateRise();
    void UpdateBlobToSword();
    void UpdateClawDrop();
    void UpdateDive(bool ground);
    void UpdateSwordRunDash(f32 dt);
    void UpdateTaunt(f32 dt);
    void DecelerateBlob(f32 t, f32 dt);
    void EnterBaseState(int32 state, int32 previous);
    void LeaveHanging(int32 next);
    void PlayBlobPose(int32 state);
    /// The view's top, where a rising blob stops.
    f32 ScreenTopMargin() const { return GetViewTopLimit(); }
    bool AnimEndedOn(const char* name) const { return IsAnimPlaying(name) && AnimEnded(); }
    /// The level is free at a point `up` above and `ahead` along the facing of his centre.
    bool IsLevelFreeAt(f32 up, f32 ahead) const;
    /// A ray from the top of his body ahead and up meets the level (the ceiling goes on).
    bool ProbeAhead(f32 up, f32 ahead) const;
    f32 BodyHalfHeight() const;

    bool m_arrowFired = false;
    f32 m_secondArrowDelay = 0.0f;
    bool m_blobForm = false;
    f32 m_fullSpeedTime = 0.0f;
    int32 m_moveAfterTransform = 0;
    bool m_atScreenTop = false;
    bool m_leapBackward = false;
    bool m_skidFromDash = false;
    bool m_aiSpinShy = false;
    /// His walk out from under a foe on a ledge above after a run of counters up at it.
    BattleAILedgeWalkOut m_aiWalkOut;
    /// Parries pressed at the opponent's spin since he last stood on the ground.
    int32 m_aiSpinParries = 0;
    bool m_aiRiseFromVoid = false;
    bool m_clawSpinEndless = false;
    bool m_showTeleportPlatform = false;
    f32 m_wallBounceTime = 0.0f;
    f32 m_clawSpinTimeLeft = 0.0f;
    f32 m_tauntHoldTime = 0.0f;
    int32 m_transformVertical = 0;
    int32 m_wallBounceCount = 0;
    int32 m_ceilingRiseCount = 0;
    uint32 m_dashMoney = 0;
    tbAnimComponent* m_teleportPlatform = nullptr;
    f32 m_aiTacticTimer = 0.0f;
    int32 m_clawSpinCount = 0;
    bool m_aiHoldAttack = false;
    int32 m_aiTactic = 0;
    /// The dash slash's speed at its start, which its ease slows from.
    f32 m_dashStartSpeed = 0.0f;
    tbTween m_slashTween;
    bool m_parryFlareShown = false;
    bool m_passByte = false;
    bool m_groundBefore = false;
    tbActorRef m_parryFlare;
};
