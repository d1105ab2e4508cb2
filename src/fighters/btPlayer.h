#pragma once

#include <memory>
#include <string>

#include "core/tbTypes.h"
#include "fighters/BattleAIAttacks.h"
#include "fighters/BattleAICommandInput.h"
#include "fighters/BattleAIOpportunity.h"
#include "heroes/FighterData.h"
#include "anim/tbTween.h"
#include "math/tbShape.h"
#include "player/Player.h"
#include "player/WindSource.h"
#include "scene/tbActorRef.h"
#include "fighters/GigaMirrorBoss.h"

class AnimTrailComponent;
class AttackShape;
class BattleAIBrain;
class BattleManager;
class FighterTrailComponent;
class HealthHUD;
class PaletteFlashComponent;
class tbAnimInstanced;
class tbPhysicsComponentBox2D;
class tbTextComponent;
class tbTexture;
class WinningCrownAnim;
struct AttackDef;
struct BattleAIAttackEntry;
struct FighterDef;

/// The base of every versus fighter: a hero with a battle slot, a computer brain for computer
/// slots, the input helpers that read either the controller or the brain's virtual pad, the
/// fighter's own input step and the questions the battle AI asks about its moves.
class btPlayer : public Player {
public:
    /// The states every fighter shares: the hero's (0 to 89) as the base uses or redefines
    /// them, and the base's own; each fighter numbers its own from kStateFirstOwn.
    enum FighterState : int32 {
        kStateIdle = 0,
        kStateRun = 1,
        kStateSkid = 2,
        kStateAir = 4,
        kStateJump = 6,
        kStateJumpRise = 7,
        kStateHurt = 8,
        kStateHurtHeavy = 9,
        kStateFairyHurt = 15,
        kStateStunned = 16,
        kStateKOLaunch = 19,
        kStateKOGround = 20,
        kStateKOBlastOff = 21,
        kStateKOAir = 22,
        kStateKOPinched = 23,
        kStateKOShatter = 24,
        kStateKOSwallowed = 25,
        kStateKOCarried = 26,
        kStateDeathCount = 27,
        kStateKODown = 28,
        kStateRespawnWait = 29,
        kStateLaunchedUp = 34,
        kStateSettle = 35,
        kStateLineUp = 37,
        kStateRespawn = 46,
        kStateCelebrate = 47,
        kStateFairyTransformIn = 83,
        kStateFairyFly = 84,
        kStateFairyDash = 85,
        kStateFairyRecover = 86,
        kStateBubbleTrapped = 87,
        kStateFairyTransformOut = 88,
        kStateDropIn = 89,
        kStateRecoverBurst = 90,
        kStateParry = 91,
        kStateParryMiss = 92,
        kStateParryCounter = 93,
        kStateStagger = 94,
        kStateLineUpTaunt = 95,
        kStateJumpIn = 96,
        kStateTransform = 97,
        kStateMirrorHeld = 98,
        kStateMirrorAbsorbed = 99,
        kStateVanish = 100,
        kStateZapped = 101,
        kStateFirstOwn = 102,
    };
    static constexpr int32 kStateParryAttack = kStateParryMiss;
    // The permission words the shared states write on entry.
    static constexpr uint32 kIdlePermissions = 0x2400CDD;
    static constexpr uint32 kRunPermissions = 0x408CDE;
    static constexpr uint32 kSettlePermissions = 0x1000;
    static constexpr uint32 kLaunchedUpPermissions = 0x4104D0;
    static constexpr uint32 kStaggerGroundPermissions = 0x2480888;
    static constexpr uint32 kStaggerAirPermissions = 0x490880;
    static constexpr uint32 kParryGroundPermissions = 0x400000;
    static constexpr uint32 kParryAirPermissions = 0x490000;
    static constexpr f32 kParryGravity = -64.0f;
    /// How far below the room, beside it and above it the blast bounds lie: deeper than any floor
    /// of a room's bottom row, and wider than a screen-wrap streak carries a fighter past the edge.
    /// Above, a fighter whose moves lift it again and again in the air (an air swing that hops)
    /// would otherwise climb out of sight for good and a match on stock would never end; the
    /// margin is far above any jump or recovery move, so only a climb or a blow sends one there.
    static constexpr f32 kBlastMarginBelow = 2.0f;
    static constexpr f32 kBlastMarginSide = 16.0f;
    static constexpr f32 kBlastMarginAbove = 16.0f;
    /// An arena with no rooms (no level at all) starts its fighters at the world's origin: its
    /// blast bounds lie this far below it, a room's height and more.
    static constexpr f32 kBlastDepthWithoutRooms = 32.0f;
    static constexpr f32 kParryHop = 6.0f;
    static constexpr f32 kParryMissTime = 0.38333f;
    static constexpr f32 kParryMissDrop = -8.0f;
    static constexpr f32 kParryRecoverShowTime = 0.23333f;
    static constexpr f32 kParryMissEndTime = 0.31667f;
    static constexpr f32 kParryCooldown = 0.63333f;

    /// The action codes of the input step.
    enum Action : int32 {
        kAction_Jump = 0,
        kAction_Attack = 1,
        kAction_Special = 2,
        kAction_Down = 3,
        kAction_Parry = 4,
        kAction_ChargeRelease = 5,
        kAction_FullChargeRelease = 6,
    };

    /// The permission word each state writes on entry.
    enum Permission : uint32 {
        kAllow_Run = 0x1,
        kAllow_Skid = 0x2,
        kAllow_Jump = 0x8,
        kAllow_Attack = 0x10,
        kAllow_Down = 0x20,
        kAllow_Climb = 0x40,
        kAllow_Special = 0x400,
        kRunControl = 0x8000,
        kRunBySpeedRule = 0x10000,
        kJumpPhysics = 0x20000,
        kHoldWhileDown = 0x40000,
        kNoTurning = 0x80000,
        kNoClimbDown = 0x200000,
        kTurningRun = 0x2000000,
        kSlowAirDrift = 0x8000000,
    };

    static constexpr int32 kBufferFrames = 5;
    static constexpr f32 kDefaultChargeTime = 0.8f;
    static constexpr f32 kRespawnDelay = 3.3f;
    static constexpr f32 kQuickRespawnDelay = 0.1f;
    /// The computer level a practice opponent plays at while it is built.
    static constexpr int32 kPracticeComputerLevel = 8;
    static constexpr int32 kMaxMovementChoices = 12;
    static constexpr f32 kSlowAirDriftSpeed = 3.0f;
    /// The jump with a propeller pack: a longer rise (at most kPropellerRiseMax s), faster.
    static constexpr f32 kPropellerRiseFactor = 2.2f;
    static constexpr f32 kPropellerRiseMax = 0.39f;
    static constexpr f32 kPropellerSpeedFactor = 1.2f;
    static constexpr f32 kPropellerSpeedMax = 36.0f;
    /// Session flag 157's higher jump: rise and hover x kHighJumpFactor, speed + kHighJumpBoost.
    static constexpr f32 kHighJumpFactor = 1.33f;
    static constexpr f32 kHighJumpBoost = 9.0f;
    /// The hovering characters' speed while falling with jump held, and the others' float once
    /// their jump has lasted the hover time.
    static constexpr f32 kHoverSpeed = 0.8f;
    static constexpr f32 kHoldFloatSpeed = 1.0f;
    /// A turn against a run at least this fast skids first.
    static constexpr f32 kSkidSpeed = 2.0f;
    static constexpr f32 kMomentumFade = 50.0f;

    static constexpr const char* kCrownBundle = "objects/btWinningCrown.anb";
    static constexpr const char* kHudBundle = "HUD/HUD_battle.anb";
    static constexpr const char* kHudFont = "fonts/pressStart_8.fnt";
    static constexpr const char* kMagnetBundle = "battle/pickupRepellingMagnet.anb";
    static constexpr const char* kMirrorBundle = "battle/pickupTeleportMirror.anb";
    static constexpr const char* kSwallowBundle = "enemies/gigaMirror.anb";
    static constexpr int32 kHudSpriteCount = 20;
    static constexpr int32 kHudPalette = 336;
    static constexpr f32 kOverheadDepth = -19.0f;
    static constexpr int32 kHistoryLength = 110;
    static constexpr int32 kFollowerCount = 10;
    /// History points between two followers.
    static constexpr int32 kFollowerSpacing = 10;
    static constexpr f32 kWindStrength = 2000.0f;
    static constexpr f32 kWindRange = 30.0f;
    /// The sensor body: this narrower than the fighter's body and this much shorter at each end.
    static constexpr f32 kSensorHalfWidth = 0.78f;
    static constexpr f32 kSensorInset = 0.5f;
    static constexpr uint32 kSensorMask = 0x20;
    /// The palettes the flash palettes are remapped through.
    static constexpr int32 kFlashReferencePalette = 450;
    /// The palette every fighter bundle's frames are indexed against, whatever palette the
    /// fighter is drawn in: the frames are shared by every slot that plays the bundle, so their
    /// entries must not depend on which fighter loaded it first. A fighter's own palettes hold
    /// its colours at the places of this one.
    static constexpr int32 kSpriteIndexPalette = 450;
    static constexpr int32 kFlashPalettes[2] = {968, 969};
    static constexpr f32 kClashRecoilSpeed = 28.0f;
    static constexpr f32 kNoKnockOutYet = 1000.0f;
    /// The seconds the health bubbles stay up after the fighter is hurt.
    static constexpr f32 kHealthShowTime = 2.0f;
    /// The stagger: its shake step and size, and how long it holds the fighter.
    static constexpr f32 kStaggerShakeStep = 0.05f;
    static constexpr f32 kStaggerShake = 0.1f;
    static constexpr f32 kStaggerTime = 0.2333333f;
    static constexpr f32 kSettleGravity = -96.0f;
    /// A launch turns into a fall once it drops this fast.
    static constexpr f32 kLaunchedUpFallSpeed = -10.0f;
    /// A fighter lifted by its propeller pack falls no faster than this.
    static constexpr f32 kPropellerFallSpeed = -2.0f;
    /// The wall nudge's step and reach.
    static constexpr f32 kNudgeStep = 0.1f;
    static constexpr int32 kNudgeSteps = 30;
    static constexpr uint32 kNudgeMask = 0x82C7;
    /// A depth nudge's clamp and how long it lasts.
    static constexpr f32 kDepthNudgeMax = 0.5f;
    static constexpr f32 kDepthNudgeTime = 7.0f;
    /// The normal form: what the body and sprite are outside the fairy form.
    struct NormalForm {
        tbVector3 bodyHalfExtents;
        tbVector3 spriteOffset;
        f32 knockbackScale = 1.0f;
        f32 overheadHeight = 0.0f;
        /// The extra half width and half height of the body shape and of the sensor shape.
        f32 shapeMargins[4] = {};
        bool koInPlace = false;
        bool stored = false;
    };
    /// The fairy form's body and displays.
    static constexpr f32 kFairyHalfSize = 0.8f;
    static constexpr f32 kFairyProbeHalfHeight = 0.56f;
    static constexpr f32 kFairyOverheadRaise = 2.8f;
    static constexpr f32 kFairyDefenceHalf = 0.8f;
    static constexpr f32 kFairyAttackHalf = 0.9f;
    /// What the body's reported half extents carry over the box it was given (its rounding
    /// radius and the broad phase's margin): leaving a form takes it off, so the body comes
    /// back the size it had rather than growing with every fairy form.
    static constexpr f32 kFormBodyShrink = 0.102f;
    /// The palette index that keeps the sprite's palette when a flash is asked for.
    static constexpr int32 kFixedPalette = 1421;
    /// The states in which the charge flash never shows.
    static constexpr int32 kTransformHealth = 4;

    btPlayer(tbEnv* env, const FighterDef& def);
    ~btPlayer() override;

    // --- Player operations the fighter replaces ------------------------------------------------
    bool IsComputerControlled() const override { return m_computer; }
    /// Everything of the fighter's frame that is not input or state: lights, timers, the final
    /// blow's slow motion, the practice dummy, the brain, the timed lists, the overhead display
    /// and the leader's trail. The step for the rest of the frame.
    f32 PreUpdate(f32 dt) override;
    void UpdateControl(f32 dt) override;
    void PostUpdate(f32 dt) override;
    void OffsetStoredPositions(const tbVector3& offset) override;
    /// The landing and air step, with the propeller's lift, the knock-back momentum and the
    /// landing cancel of the fighters' own states.
    void UpdateMovementPhysics(f32 dt) override;
    bool IsDownHeld() const override;
    bool IsUpHeld() const override;
    bool IsHoldingLeft() const override;
    bool IsHoldingRight() const override;
    bool WantsToEnter() const override { return false; }
    void ProcessInput(f32 dt) override;
    /// The shared states: the entry prologue, the base's states, and the hero's for the rest.
    void OnEnterState() override;
    /// The base's states or the hero's, then the celebrate check.
    void UpdateState() override;
    void OnExitState() override;
    void SetCelebrateRequested(bool on) { m_celebrateRequested = on; }
    /// A won match's winner celebrates once it stands on the ground.
    void StartCelebrate(bool fancy, f32 delay, bool flag) override;
    bool IsStunVariant() const { return m_stunVariant; }
    void SetStunVariant(bool on) { m_stunVariant = on; }
    int32 GetParryCount() const { return m_parryCount; }

    // --- The screen's fighter hooks --------------------------------------------------------------
    /// The step the fighter queued on the screen: the mirror item's shuffle.
    void RunDeferredFighterStep() override { RunMirrorShuffle(); }
    /// Every frame of the match: the attack rows' times and the controller flash.
    void UpdateFighter(f32 dt) override;
    /// The brain's (or the practice dummy's) presses for the frame, before any fighter moves.
    void ThinkBeforeActors(f32 dt) override;
    /// The entry of the largest value in the fighter's list of collected money (its serial).
    bool GetLeadingEntryId(int32* id) const override;
    /// Written by the battle manager's ranking.
    void SetMatchStanding(int32 place, bool matchPoint) override;
    /// The money's source joins the collected-money list for kCollectedMoneyTime.
    void OnMoneyPickup(tbActor* source) override;
    static constexpr f32 kCollectedMoneyTime = 4.0f;
    /// The mirror item's finale: every active fighter lands on another's foot point.
    void RunMirrorShuffle();
    /// The battle items' frame, run by the pre-update.
    void UpdateBattleItems(f32 dt);
    /// A live propeller pack spins while jumping or lifting, its sound at the start of a spin.
    void UpdatePropellerSpin();
    /// The broken mirror blinks until its crack has played, then goes.
    void UpdateMirrorCrack();
    /// Out of the rod's states the small form ends; a knock-out or the battle's end clears the
    /// carried items once.
    void EndItemsOutOfPlay();
    void UpdateDamageBoost(f32 dt);
    void UpdateMagnet(f32 dt);
    void UpdatePotion(f32 dt);
    void UpdateFairyTime(f32 dt);
    /// The potion's and the fairy's colour cycles, by their time left.
    void UpdateItemPaletteCycle(f32 dt);
    /// The mirror's circling in to the view's centre, then the shuffle queued.
    void UpdateMirrorTime(f32 dt);
    /// The queued items follow their source and apply, in queue order, when their wait is over.
    void UpdatePendingItems(f32 dt);
    void UpdateStarFieldTime(f32 dt);
    void UpdateTimeSlow(f32 dt);
    void UpdateLightning(f32 dt);

    // --- Battle items -----------------------------------------------------------------------------
    /// A pickup's item waits kItemQueueDelay and follows its source; `immediate` applies it now.
    void ApplyBattleItem(tbActor* source, int32 id, bool immediate, const tbVector3& position) override;
    void ApplyFairyRod();
    /// The name of the item that has just acted on the fighter stands over its head a moment:
    /// the taker's own item, or the one that another fighter turned on it.
    void ShowItemCallout(int32 id);
    void UpdateItemCallout(f32 dt);
    const tbTextComponent* GetItemCallout() const { return m_itemCallout; }
    void ApplyTimeSlow(const tbVector3& position);
    void ApplyMirror(const tbVector3& position);
    void ApplyBombBasket();
    void ApplyCard(const tbVector3& position);
    void ApplyGriffin(int32 id, const tbVector3& position);
    void ApplyHawfel(const tbVector3& position);
    /// The bonus bubble bursts: a revived fighter flies on as a fairy, any other goes down.
    void ReleaseFromBubble(bool revived);
    /// Held in a bonus bubble, or knocked out where a free one catches it next.
    bool IsAwaitingRevival() const override;
    /// The sensor body back on the fighter, at rest (after a teleport).
    void ResetSecondBody();
    static constexpr f32 kItemQueueDelay = 0.8f;
    static constexpr f32 kPotionTime = 10.0f, kMagnetTime = 20.0f, kDamageBoostTime = 15.0f;
    static constexpr f32 kLightningTime = 1.5f, kLightningStrikeAt = 1.4f, kLightningStep = 1.0f / 15.0f;
    static constexpr f32 kFairyRodTime = 10.0f, kFairyStarsTime = 1.25f;
    static constexpr f32 kTimeSlowTime = 10.0f, kMirrorTime = 3.0f, kMagnetPulseTime = 1.2f;
    static constexpr f32 kDimFade = 1.0f / 15.0f;
    static constexpr int32 kBasketBaseBombs = 5;
    static constexpr int32 kStarFieldSize = 144;
    static constexpr uint32 kBoostHitFlag = 0x80000000u;
    /// The magnet's push level by the time left: full, medium, low.
    enum MagnetLevel : int32 { kMagnetLow = 0, kMagnetMedium = 1, kMagnetFull = 2 };
    static MagnetLevel GetMagnetLevel(f32 timeLeft);
    /// The fighters a card may fly to: the opponents in the best place of 10 or less.
    void CollectCardTargets(btPlayer* out[], int32* count) const;
    /// An opponent that a field item (rod, lightning) may reach.
    bool IsItemTarget(const btPlayer* other) const;
    int32 GetPendingItemCount() const { return m_pendingItemCount; }
    int32 GetItemsUsed() const { return m_itemsUsed; }
    f32 GetPotionTime() const { return m_invulnerableBlinkTime; }
    f32 GetMagnetTime() const { return m_magnetTime; }
    f32 GetTimeSlowTime() const { return m_timeSlowTime; }
    f32 GetMirrorTime() const { return m_mirrorTime; }
    f32 GetLightningTime() const { return m_lightningTime; }
    f32 GetFairyStarsTime() const { return m_fairyStarsTime; }
    f32 GetFairyTime() const { return m_fairyTime; }
    /// How fast the main sprite's palette cycles (its phase per second; 0 holds it at rest).
    f32 GetPaletteCycleSpeed() const { return m_paletteCycleSpeed; }
    /// A cycle that stops puts the phase back at rest.
    void SetPaletteCycleSpeed(f32 speed);
    bool IsItemDimOn() const { return m_itemDimOn; }
    int32 GetStarCount() const { return m_starCount; }
    tbActor* GetFollower(int32 k) const { return m_followers[k % kFollowerCount].Get(); }
    int32 GetFollowerCount() const;
    int32 GetLastItemSound() const { return m_lastItemSound; }
    /// The practice menu's reset: every item object the fighter made goes.
    void ResetItems();
    tbActor* GetCompanion() const { return m_companionRef.Get(); }
    tbActor* GetLaser() const { return m_laserRef.Get(); }
    tbActor* GetPropeller() const { return m_propellerRef.Get(); }
    tbActor* GetHawfel() const { return m_hawfelRef.Get(); }
    tbActor* GetCard() const { return m_cardRef.Get(); }
    /// The hawfel's palette by team 0 to 7; another team takes its player index's entry.
    static int32 GetHawfelPalette(int32 team, int32 playerIndex);
    /// Puts the owner's arrow and short name over a hawfel it released.
    void LabelHawfel(tbActor* hawfel) const;
    /// A fairy that has just dashed may not dash again at once.
    bool IsFairyDashLocked() const;
    /// While above 0 a dash does not bounce off the view's edges (a hit it bounced off sets it).
    void SetFairyDashHold(f32 seconds) { m_fairyDashHold = seconds; }
    /// The dash's direction (unit length) and whether its after-images run.
    const tbVector3& GetFairyDashDirectionVector() const { return m_fairyDashEnd; }
    bool HasDashTrail() const { return m_dashTrail != nullptr; }
    void SetFollower(int32 k, tbActor* actor) { m_followers[k % kFollowerCount].Set(actor); }
    const tbVector3& GetPendingItemPosition(int32 i) const { return m_pendingItems[i % kPendingItemMax].position; }
    f32 GetWalkTime() const { return m_walkTime; }
    f32 GetMirrorRadius() const { return m_mirrorRadius; }
    tbAnimComponent* GetMirrorAnim() const { return m_mirrorAnim; }

    // --- Movement states and helpers ------------------------------------------------------------
    /// The end of a move: run or stand by the held direction on the ground, fall in the air.
    void EndMove();
    /// A down thrust's bounce off what it struck, by the hit flags: the rise (0 for none) and a
    /// sideways push to fade out (0 for none). Strong hits rise highest, and a strong hit that
    /// also pushes sideways rises a little less.
    static f32 GetDownThrustBounce(uint32 hitFlags, f32* push);
    /// Whether a box of the body's size, `ahead` along the facing and `up` higher, touches
    /// nothing of `mask`: a ledge in the way can be stepped onto. False without a body or world.
    bool HasRoomAhead(f32 ahead, f32 up, uint32 mask) const;
    /// The solid categories a ledge step must find free.
    static constexpr uint32 kLedgeStepMask = 0x8287;
    static constexpr f32 kLedgeStepRise = 25.0f;
    static constexpr f32 kThrustBounceStrong = 37.0f, kThrustBounceMedium = 24.0f, kThrustBounceSmall = 12.0f;
    static constexpr f32 kThrustBouncePushScale = 0.9f;
    f32 VelocityY() const { return GetBodyVelocity().y; }
    /// Enters the stagger of state 94 (also the fighters' own staggers).
    void EnterStagger();
    /// The stagger's frame: the shaking sprite, then stand on the ground or fall in the air.
    void UpdateStagger(f32 dt);
    void RestoreSpriteOffset();
    /// Moves the fighter to the first place near it, `kNudgeStep` apart up to 3.0, where a box of
    /// the half extents overlaps no level and no wall lies between; along y when `vertical`, else
    /// x. False when there was none (the fighter stays).
    bool NudgeOutOfWalls(f32 hx, f32 hy, f32 hz, bool vertical);
    /// Frees a body stuck in the level, by thin probes first and by the whole box after.
    void ResolveOverlap();
    /// Whether a box of these half extents at the point overlaps the level.
    bool OverlapsLevel(const tbVector3& at, f32 hx, f32 hy, f32 hz) const;
    /// Whether the line between two points meets a body of the categories in `mask`.
    bool IsLineBlocked(const tbVector3& from, const tbVector3& to, uint32 mask) const;
    /// Swaps the playing ground and air sequences for where the fighter is, keeping their time.
    void MatchAnimToGround(const char* groundName, const char* airName);
    void NudgeDepth(f32 d);
    f32 GetViewTopLimit() const;
    /// The camera's height and render height in pixels give the view's top for a fighter.
    static f32 ViewTopLimit(f32 cameraY, int32 renderHeight, f32 screenOffsetY);
    void GetFairyDashDirection(tbVector3* out) const;
    f32 GetChargeProgress() const;
    bool IsMoving() const;
    /// The base's block reason for the row, with `otherwise` in place of an allowed 0.
    int32 GetBlockReasonOr(int32 row, const BattleAIOpportunity* opportunity, int32 otherwise) const;
    void SetAITravelTarget(tbActor* object, const tbVector3& point);
    bool IsComputerSlot() const;
    /// The fighter's battle slot wears the costume (a row of the versus costume table).
    bool WearsCostume(int32 costume) const;
    void CacheTeamOrSlot();
    int32 GetCachedTeamOrSlot() const { return m_cachedTeamOrSlot; }
    /// The attack tables' measuring aid: the largest reach from the start point while it is on.
    static void StartMeasure(const tbVector3& start, const tbVector3& target);
    static bool IsMeasuring() { return s_measure.on; }
    void UpdateMeasure();
    static void ReportMeasure();
    static void GetMeasure(f32* maxX, f32* maxY, f32* endX, f32* endY);
    /// Not decided, not practice, in first place and (battle mode 1) not tied with every opponent.
    bool IsInLead() const;
    bool IsPracticeDummy() const;
    void SetRunBoostTime(f32 seconds) { m_runBoostTime = seconds; }
    f32 GetRunBoostTime() const { return m_runBoostTime; }
    void SetInchOutAllowed(bool on) { m_inchOutAllowed = on; }
    void SetFallingByte(bool on) { m_fallingByte = on; }
    bool IsPropellerLifting() const { return m_propellerLifting; }
    void SetTrailWanted(bool on) { m_trailWanted = on; }
    f32 GetStaggerShakeTime() const { return m_staggerShakeTime; }
    const tbVector3& GetSavedSpriteOffset() const { return m_savedSpriteOffset; }
    void SetFairyDashPoints(const tbVector3& start, const tbVector3& end) {
        m_fairyDashStart = start;
        m_fairyDashEnd = end;
    }
    /// The horizontal speed the hurt states keep for an airborne hand-over.
    f32 GetHurtCarrySpeed() const { return m_hurtCarrySpeedX; }
    void SetHurtCarrySpeed(f32 speed) { m_hurtCarrySpeedX = speed; }
    f32 GetDepthBase() const { return m_depthBase; }
    void SetDepthBase(f32 depth) { m_depthBase = depth; }
    f32 GetDepthNudgeTime() const { return m_depthNudgeTime; }

    // --- Hit rules and knock-out credit ---------------------------------------------------------
    /// The versus filter of a hit: 0 means it does not count.
    uint32 GetHitFlags(const AttackData& hit) override;
    /// The versus damage rule, then the hero's.
    void PrepareHit(AttackData& hit) override;
    bool CanBeHit(const AttackData& hit) override;
    void OnInvulnerableStart() override;
    void OnInvulnerableEnd() override;
    uint32 ComputeHitFlags(const AttackData& hit) override;
    void RespawnAboveCamera() override;
    /// Stops the knock-back momentum, a fading push and the knock-back component.
    void StopKnockback() override;
    void DropOnDeath(bool moveUp = false) override;
    /// The knock-out credit, run on the attacker when its victim is knocked out; `hit` may be null.
    virtual void RecordDamageDealt(btPlayer* victim, const AttackData* hit);
    virtual bool IsEffectRecordActive(const btPlayer* victim, const AttackData* hit) const {
        return (void)victim, (void)hit, false;
    }
    virtual bool HasActiveEffect(int32 key) const;
    void AddLinkedRecord(int32 key) { AddEffectRecord(key, 1, false, HasActiveEffect(key)); }
    void AddLinkedRecordPair(int32 key) { AddEffectRecord(key, 1, true, HasActiveEffect(key)); }
    /// With kind1 a linked record (kind2 one of a pair), else a knock-out record, active and
    /// made about `seconds` ago (within half a second).
    bool WasRecordedAbout(bool kind1, bool kind2, f32 seconds) const;
    /// The serial of the collected-money entry whose source is `source`; 0 when none.
    int32 GetEffectValue(const tbActor* source) const;
    void UpdateLatestCollected();
    int32 GetLatestCollected() const { return m_latestCollected; }
    /// A hit by the player of `index` (or none): the credit for a knock-out in the next 6 s.
    void SetLastAttacker(int32 index, const AttackData* hit);
    /// The victim's hit told to its attacker.
    virtual void OnVictimHit(btPlayer* victim, const AttackData* hit) { (void)victim, (void)hit; }
    /// A hit nothing filters that knocks the fighter out at once.
    void KillOutright();
    bool IsProtected() const;
    bool IsSameTeamHit(const AttackData& hit) const;
    bool IsNullifiedBySession(const AttackData& hit) const;
    int32 GetTeamGems() const;
    int32 GetGemDropCount() const;
    /// The gems a knock-out with `gems` in the team's score drops (all of them with `all`).
    static int32 GemDropCountFor(int32 gems, bool all);
    void DropHeldBomb();
    void Respawn();
    f32 GetRespawnTimeLeft() const;
    /// The wait before a knocked-out fighter comes back: its own delay, half a second for an
    /// inactive slot or in practice, none when the match respawns quickly.
    f32 GetRespawnWaitDelay() const;
    f32 GetDeadTime() const { return m_deadTime; }
    /// The arena wrapped the fighter: the sensor, the history and the followers move along; a
    /// fall out at the bottom shows the wrap streaks, holds the fighter a moment and counts.
    void OnWrapped(const tbVector3& offset) override;
    /// Down held long enough taunts; up held plays the character's up-taunt.
    void OnDownHeld(f32 time, bool up) override;
    void OnDownReleased() override;
    /// The idle's pose hook: a taunt whose intro has ended goes on looping, then the hero's
    /// idle poses. Fighters with taunts of their own extend it and call it.
    void UpdateIdlePose() override;
    bool CanLookUp() const override { return true; }
    static constexpr int32 kUpTauntCharacters = 20;
    /// The up-taunt sequence of a character and whether it loops; null for one without.
    static const char* GetUpTaunt(int32 character, bool* loops);
    bool IsTaunting() const { return m_tauntByte; }
    int32 GetTauntCount() const { return m_tauntCount; }
    void SetTauntSound(int32 sound) { m_tauntSound = sound; }
    /// A gem the fighter drops: the team loses it, the fighter remembers it for a while (and
    /// cannot pick it up at once).
    void OnDeathDrop(tbActor* bag) override;
    bool ForgetDroppedMoney(const tbActor* pickup);
    void ClearDroppedMoney();
    bool RemembersDropped(const tbActor* pickup) const;
    int32 GetDroppedMoneyCount() const { return m_droppedCount; }
    bool HasDroppedMoney() const { return m_hasDropped; }
    void SetRememberDropped(bool on) { m_rememberDropped = on; }
    /// The fighter's place in the line-up (the playing slots before its own) and when it taunts.
    int32 GetLineUpPlace() const;
    f32 GetLineUpTauntTime() const;
    /// The x the celebration faces (0: right).
    void SetCelebrateFaceX(f32 x) { m_celebrateFaceX = x; }
    bool IsOutOfPlay() const { return m_outOfPlay; }
    const tbVector3& GetMoveTarget() const { return m_moveTarget; }
    const tbVector3& GetIntroPosition() const { return m_introPosition; }
    bool IsKoFrozen() const { return m_koFrozen; }
    bool IsSplat() const { return m_splat; }
    /// The body's contact flags at the knock-out (ceiling, left wall, right wall).
    void SetKoContactFlags(uint32 flags) { m_koContactFlags = flags; }
    /// The kind of squeeze that pinched the fighter (1: two solids closing in).
    void SetSqueezeKind(int32 kind) { m_squeezeKind = kind; }
    /// Replaced by the next opponent of the adventure line-up.
    bool IsOutOfMatch() const { return m_outOfMatch; }
    tbActor* GetRespawnPlatform() const { return m_respawnPlatform.Get(); }
    bool IsUnhurt() const;
    /// How long down must be held in the idle state before it counts.
    f32 GetHoldThreshold() const;
    bool StartHeroIdlePose(f32 time, bool up) override { return (void)up, time > GetHoldThreshold(); }
    /// The gems a knock-out drops.
    int32 GetDeathDropCount() const override { return GetGemDropCount(); }
    bool IsGiantMode() const;
    void SetGiant(bool on) { m_giant = on; }
    void SetForceHit(bool on) { m_forceHit = on; }
    void SetStunImmune(int32 i, bool on) { m_stunImmune[i & 1] = on; }
    void SetStunAirTime(f32 seconds) { m_stunAirTime = seconds; }
    void SetDamageBoostTime(f32 seconds) { m_damageBoostTime = seconds; }
    f32 GetDamageBoostTime() const override { return m_damageBoostTime; }
    void SetInvulnerableBlinkTime(f32 seconds) { m_invulnerableBlinkTime = seconds; }
    void SetKoCreditByte(bool on) { m_koCreditByte = on; }
    f32 GetKoCreditTime() const { return m_koCreditTime; }
    f32 GetDamageDealt() const { return m_damageDealt; }
    int32 GetKoCount() const { return m_koCount; }
    /// A knock-out this fighter was credited with is taken back (its victim was revived).
    void TakeBackKnockOut() {
        if (m_koCount > 0) --m_koCount;
    }
    int32 GetHitsTaken() const { return m_hitsTaken; }
    f32 GetDamageTaken() const { return m_damageTaken; }
    int32 GetFoodEaten() const { return m_foodEaten; }
    void OnBattleFoodEaten() override { ++m_foodEaten; }
    MatchCounters GetMatchCounters() const override;
    int32 GetKillerSerial() const { return m_killerSerial; }
    int32 GetKiller() const { return m_killer; }
    void SetHeldBomb(tbActor* bomb) { m_heldBomb.Set(bomb); }
    tbActor* GetHeldBomb() const { return m_heldBomb.Get(); }
    /// The fighter of a battle slot on this fighter's screen; null for a slot outside 0 to 7.
    btPlayer* FindFighter(int32 index) const;
    /// One record of the knock-outs the fighter scored and of those linked to them.
    struct EffectEntry {
        f32 timeLeft = kEffectRecordTime;
        int32 key = 0;
        uint8 kind = 0;
        bool secondKind = false;
        bool active = false;
    };
    static constexpr f32 kEffectRecordTime = 10.0f;
    static constexpr int32 kEffectEntryMax = 32;
    int32 GetEffectEntryCount() const { return m_effectCount; }
    const EffectEntry& GetEffectEntry(int32 i) const { return m_effectEntries[i]; }
    /// The global serial of the knock-out records, from 1.
    static int32 NextEffectSerial() { return ++s_effectSerial; }
    static void ResetEffectSerial() { s_effectSerial = 0; }

    // --- Hit reaction -----------------------------------------------------------------------------
    /// The knock-back of a hit: the hit-stun time and the body's velocity.
    void ApplyKnockback(const AttackData& hit, bool fatal);
    void OnDamaged(const AttackData& hit) override;
    void OnKilled(const AttackData& hit) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnInvulnerabilityHit(const AttackData& hit) override;
    /// The fighter's attack met another attack.
    void OnAttackRegistered(CombatCore* other, uint32 flags) override { OnAttackClash(other, flags); }
    void OnAttackClash(CombatCore* other, uint32 flags);
    f32 GetHitStunTime() const { return m_hitStunTime; }
    f32 GetRecoveryWindow() const { return m_recoveryWindow; }
    /// Whether a blow's own state has the fighter now (hurt, stunned or launched up), the window
    /// it leaves aside.
    bool IsInBlowState() const {
        const int32 state = m_state.GetState();
        return state == kStateHurt || state == kStateHurtHeavy || state == kStateFairyHurt || state == kStateStunned ||
               state == kStateLaunchedUp;
    }
    /// Whether a blow has the fighter now (hurt or stunned), not only the window it leaves.
    bool IsReeling() const {
        const int32 state = m_state.GetState();
        return state == kStateHurt || state == kStateHurtHeavy || state == kStateStunned;
    }
    /// A press in the recovery window bursts first: the burst holds this long, the stick steering
    /// the fighter, before the pressed move starts.
    static constexpr f32 kRecoveryBurstHold = 1.0f / 15.0f;
    int32 GetHitFlashPalette() const { return m_hitFlashPalette; }
    bool IsLaunched() const { return m_launchFlag; }
    bool IsBlinking() const { return m_blinkOn; }
    void SetStunGuard(int32 count) { m_stunGuard = count; }

    // --- Hurt, stun and zap, parry and recovery burst ------------------------------------------
    void SetPendingKnockback(const tbVector3& v, f32 scale) {
        m_pendingKnockback = v;
        m_pendingKnockbackScale = scale;
    }
    f32 GetStunTime() const { return m_stunTime; }
    bool IsStunStarted() const { return m_stunStarted; }
    int32 GetComboHits() const { return m_comboHits; }
    f32 GetSavedMaxFallSpeed() const { return m_savedMaxFallSpeed; }
    int32 GetCounterCount() const { return m_counterCount; }
    bool IsParryStruck() const { return (m_parryResult & 1) != 0; }
    f32 GetParryCooldown() const { return m_parryCooldown; }
    tbActor* GetZapEffect(int32 i) const { return m_zapEffects[i % kZapEffectCount].Get(); }
    static constexpr int32 kZapEffectCount = 3;
    static const AttackDef& GetCounterAttack();
    /// The hit-stop modes a fighter gives the combat core: landed hits use the weak kind and
    /// hurts lengthen the frame.
    static constexpr int32 kHitStopMode_KnockOut = 3;
    static constexpr int32 kHitStopMode_Clash = 5;
    static constexpr int32 kHitStopMode_Parry = 6;
    static constexpr f32 kParryFreeze = 0.2f;
    static constexpr f32 kClashFreeze = 0.23333f;
    /// The flash colour of the sprite: none, and the white of a burst and a parry.
    static constexpr uint32 kFlashNone = 0xFF000000u;
    static constexpr uint32 kFlashWhite = 0xFFFFFFFFu;

    // --- Forms and frame hooks --------------------------------------------------------------
    /// The small flying fairy of the fairy rod; `probeRoom` first nudges it out of walls.
    virtual void EnterFairyForm(bool probeRoom);
    /// Back to the stored normal form; nothing (logged) without one or outside the fairy form.
    void LeaveFairyForm();
    /// Turned into the slot's battle character by the giant mirror.
    virtual void StartTransform();
    /// The palette the fighter wears as itself in this match: its slot's choice when the slot
    /// plays this fighter, else the fighter's first; -1 for a fighter without palettes.
    int32 GetOwnPalette() const;
    bool IsTransforming() const { return m_transforming; }
    /// The palette flash and the charge flash.
    virtual void UpdateFlash(f32 dt);
    virtual void ResetForRespawn();
    void RefreshFlash();
    /// The screen wrap's offset also moves the carried objects, and the fighter is placed again.
    virtual void OffsetStoredPositionsWithCarried(const tbVector3& offset);
    /// Removes the carried objects and every effect that follows the fighter.
    virtual void DestroyAttachedEffects();
    void SetCarried(int32 i, tbActor* actor) { m_carried[i & 1].Set(actor); }
    tbActor* GetCarried(int32 i) const { return m_carried[i & 1].Get(); }
    /// `palette` for `seconds` (1/3 s for 0 or less); 9 for a negative palette.
    void ShowPaletteFor(f32 seconds, int32 palette);
    f32 GetPaletteShowTime() const { return m_paletteShowTime; }
    void EndLineUp();
    void UpdateAIAttackTimes(f32 dt);
    void UpdateStarField(f32 dt) { (void)dt; }
    void DestroyStarField();
    /// The controller lights' blink after a flash request; the screen calls it each frame.
    void UpdateControllerFlash();
    /// A white blink of the controller lights: three steps, or held while `forced`.
    void StartControllerFlash(bool forced);
    uint32 GetControllerFlashColor() const { return m_controllerFlashColor; }
    int32 GetControllerFlashBlinks() const { return m_controllerFlashBlinks; }
    void SetTimeSlow(bool on, f32 value);
    int32 GetSlowedCount() const { return m_slowedCount; }
    int32 GetOwnTimeSlows() const { return m_ownTimeSlows; }
    bool IsReplacePending() const { return m_replacePending; }
    bool IsKoInPlace() const { return m_koInPlace; }
    void SetShapeMargin(int32 i, f32 margin) { m_shapeMargins[i & 3] = margin; }
    f32 GetKnockbackScale() const { return m_knockbackScale; }
    void SetKnockbackScale(f32 scale) { m_knockbackScale = scale; }
    const tbShape* GetFairyDefenceBox() const { return m_fairyDefenceBox; }
    const tbShape* GetFairyAttackBox() const { return m_fairyAttackBox; }
    /// The charge flash's preset on the fighter's palette flash, unless the fighter names its own.
    static constexpr int32 kChargeFlashPreset = 4;
    void SetChargeFlashPreset(int32 preset) { m_chargeFlashPreset = preset; }
    int32 GetChargeFlashPreset() const { return m_chargeFlashPreset; }
    /// How far the fairy form's overhead displays sit above the usual fairy height.
    void SetOverheadBase(f32 height) { m_overheadBase = height; }
    f32 GetOverheadBase() const { return m_overheadBase; }
    static const AttackDef& GetFairyAttack();

    // --- Overhead display ---------------------------------------------------------------------
    void SetOverheadTime(f32 seconds) { m_overheadTime = seconds; }
    f32 GetOverheadTime() const { return m_overheadTime; }
    void ShowScore(f32 seconds) { m_scoreShowTime = seconds; }
    void ShowLives(f32 seconds) { m_livesShowTime = seconds; }
    void StartLowHealthFlash(f32 seconds) { m_lowHealthFlashTime = seconds; }
    void SetHudHidden(bool on) { m_hudHidden = on; }
    void SetHudOff(bool on) { m_hudOff = on; }
    /// The slow motion of the final blow: armed on entering the blast-off state.
    void ArmSlowMotion() {
        m_slowMotionArmed = true;
        m_slowMotionFrames = 2;
    }
    int32 GetSlowMotion() const { return m_slowMotion; }
    void SetControllerBlue(f32 seconds) { m_controllerBlueTime = seconds; }
    void SetControllerRed(f32 seconds) { m_controllerRedTime = seconds; }
    void SetFairySparkle(f32 seconds) { m_fairySparkleTime = seconds; }
    /// What the overhead display showed last frame.
    struct OverheadFlags {
        bool leaderMark = false, panel = false, score = false, lives = false, health = false, crown = false,
             victory = false;
        f32 height = 0.0f;
    };
    const OverheadFlags& GetOverheadFlags() const { return m_overhead; }
    WinningCrownAnim* GetCrown() const { return m_crownAnim; }
    AnimTrailComponent* GetCrownTrail() const { return m_crownTrail; }
    PaletteFlashComponent* GetCrownFlash() const { return m_crownFlash; }
    /// The lives count the display shows and whether it blinks now.
    int32 GetLivesShown(bool* blink) const;
    /// The crown flash runs while the leader mark holds.
    static constexpr int32 kCrownFlashPreset = 22;

    // --- The fighter's own operations ----------------------------------------------------------
    /// Remembers the body, the sprite offset and the knock-back multiplier as the normal form;
    /// the battle manager's placement calls it.
    virtual void StoreNormalForm();
    const NormalForm& GetNormalForm() const { return m_normalForm; }
    /// Starts the move of an action code; the base parries on kind 4 and ignores the others.
    /// True when a state was requested.
    virtual bool RequestAction(int32 kind);
    virtual bool IsCooldownOver() const { return m_parryCooldown <= 0.0f; }
    virtual bool FighterQuery117() const { return false; }
    virtual bool FighterQuery118() const { return false; }
    virtual int32 FighterQuery119() const { return 0; }
    virtual void GetZeroVector(tbVector3* out) const { *out = tbVector3(); }
    virtual void FighterHook121() {}
    /// Why the battle AI may not start a row now: 0 allowed, 2 to 4 allowed, 1 allowed only for
    /// a brain of low skill, 5 blocked.
    virtual int32 GetMoveBlockReason(int32 row, const BattleAIOpportunity* opportunity = nullptr) const;
    /// The reason used in fairy form.
    virtual int32 GetActionBlockReason(int32 row, const BattleAIOpportunity* opportunity = nullptr) const;
    virtual void GetAIMoveDefaults(int32* a, int32* b, int32* c) const {
        *a = 0;
        *b = 0;
        *c = 8;
    }
    /// 0 with attack and jump allowed, 4 attack only, 16 jump only, 20 neither.
    virtual int32 GetAIGroundKind() const;
    virtual void OnAIAttackEnd(int32 row) { (void)row; }
    /// The brain has just pressed the buttons of `row`'s class; a fighter may press more of its
    /// computer input (GetAIInput) for the move.
    virtual void BeginAIAttack(int32 row) { (void)row; }
    virtual bool IsAIAttackUnderWay(int32 row) const { return (void)row, false; }
    virtual bool IsAIAttackStateActive(int32 row) const { return (void)row, true; }
    /// True lets the row's time grow up to `*seconds` (2 s unless changed).
    virtual bool GetAIAttackHoldTime(int32 row, f32* seconds) const { return (void)row, (void)seconds, true; }
    /// Whether the move pressed for `row` is already over while the brain would still hold its
    /// buttons (a charged row whose air form goes off at once): the brain then lets go, as when
    /// the row's time is over.
    virtual bool IsAIRowPressSpent(int32 row) const { return (void)row, false; }
    /// A move of the fighter's own that it steers itself once started (a travel under the
    /// ground, say): one step of it each brain update; true while it runs, and the brain then
    /// neither thinks nor travels (a row being pressed is still seen through).
    virtual bool UpdateAICustomAttack(f32 dt) { return (void)dt, false; }
    /// True while a move the fighter steers itself must not give way to the brain's parry or
    /// openings, whose presses would let go of the buttons that keep it going.
    virtual bool IsAIOwnMoveHeld() const { return false; }
    /// Something of the fighter's own that knocks out others at a touch but not it (a tank it
    /// rides or is summoning): its fall is not steered off it.
    virtual const tbActor* GetAIOwnKillBody() const { return nullptr; }
    /// Whether the computer, at its level, strikes as soon as the row its last think chose
    /// first reaches the target, instead of waiting for its next think: a fighter whose close
    /// blows trade with a foe who walks in swinging, where the one who swings first wins.
    virtual bool IsAIArrivalStriker(int32 level) const { return (void)level, false; }
    /// Whether the brain's stuck guard counts time spent in a parry or its counter as time
    /// standing still: a fighter whose parries and counters trade in one place, where the jump
    /// the guard sends it off with rises into the foe's next shot, answers false.
    virtual bool IsAIParryStillStuck() const { return true; }
    /// Whether the brain's parry turns the fighter to the foe whose blow it parries: a fighter
    /// whose counter strikes only ahead of it answers true (with its back to the foe the counter
    /// strikes nothing and is struck).
    virtual bool IsAIParryTurnedToFoe() const { return false; }
    virtual bool AIQuery131(const BattleAIOpportunity& o) const { return (void)o, true; }
    virtual bool AIQuery132(const BattleAIOpportunity& o) const { return (void)o, false; }
    virtual f32 AIQuery133(const BattleAIOpportunity& o) const { return (void)o, 0.0f; }
    virtual bool AIQuery134(f32 seconds) const { return (void)seconds, true; }
    virtual int32 AIQuery135(const BattleAIOpportunity& o) const { return (void)o, 0; }
    /// How the brain lines up for a row. `kAIAim_Target` (and the base's `kAIAim_None`): it
    /// stands off the target as far as the row's reach says. `kAIAim_Along`: the move carries
    /// the fighter along `vector` (its x turned toward the target), so the brain starts it from
    /// the line through the target along the vector, at most `value` away. `kAIAim_StandOff`
    /// (a kind of the brain's own): a shot that lands from afar, started `value` across from the
    /// target whatever the row's reach says. A fighter leaves the out values alone for a row it
    /// has nothing to say about.
    enum AIAimKind : int32 { kAIAim_None = 0, kAIAim_Along = 3, kAIAim_Target = 4, kAIAim_StandOff = 5 };
    virtual void AIQuery136(int32 row, int32* kind, tbVector3* vector, f32* value) const {
        (void)row, (void)vector, (void)value, *kind = kAIAim_None;
    }
    virtual bool AIQuery137(int32 a, int32 b) const { return (void)a, (void)b, true; }
    virtual bool AIQuery138(const BattleAIOpportunity& o) const { return (void)o, true; }
    virtual bool FighterQuery139(int32 a, int32 b, int32 c) const { return (void)a, (void)b, (void)c, false; }
    virtual bool AIQuery140(const BattleAIOpportunity& o) const { return (void)o, true; }
    /// Where the shot of record `index` of `row` really starts and flies from where the fighter
    /// is now, for a fighter whose shots leave from another place than the record says (one
    /// state shooting several ways, or from another point in the air than on the ground); false
    /// leaves the record as it stands. The brain reckons such a row by this record alone.
    virtual bool GetAIShotRecord(int32 row, int32 index, BattleAIAttackParameters* record) const {
        return (void)row, (void)index, (void)record, false;
    }
    /// The collision categories that stop the fighter's shots: the brain fires no shot whose
    /// line to the target meets one (0: it does not look).
    virtual uint32 GetAIShotBlockMask() const { return 0; }
    /// When an opponent's live object strikes the fighter as the fighter knows it, given the
    /// time the threat reading foresees from its flight (below 0: never): a bomb that bursts
    /// only at its fuse's end passes through whoever it meets and strikes around its burst.
    virtual f32 GetAIThreatImpact(const tbActor* object, f32 impact) const { return (void)object, impact; }
    /// Where a fighter that can hang in the air (a held hover) keeps above a grounded target:
    /// the height band above its middle (`low` to `high`) from which the fighter's air shots
    /// strike it and its shots along the ground pass below, the row it fires from there and
    /// the row whose move lifts the fighter back up (-1 for none). False: the fighter has no
    /// perch.
    struct AIPerch {
        f32 low = 0.0f, high = 0.0f;
        int32 shotRow = -1, liftRow = -1;
    };
    virtual bool GetAIPerch(AIPerch* perch) const { return (void)perch, false; }
    /// Where the fighter waits, instead of at its stand by the target, while it has such a place
    /// of its own (a body's middle): true and the point if so.
    virtual bool GetAIWaitPoint(tbVector3* point) const { return (void)point, false; }
    /// Whether the fighter means to stand at its wait point however long it waits there: the
    /// brain then takes it for stuck at no time.
    virtual bool IsAIWaitHeld() const { return false; }
    /// Whether the computer stays on its respawn point for now, once ready to leave it: below it
    /// lies what it would come down into. The respawn's own end still comes when it comes.
    virtual bool KeepAIRespawn() const { return false; }
    /// Whether the move the fighter is in (or, free, the quick move it would begin) can still
    /// throw something of its own: a thrower whose handles are all taken throws empty-handed,
    /// and a brain that reads the empty throw as a shot to come parries thin air.
    virtual bool CanAIThrow() const { return true; }
    /// The movement codes the brain may try from `from` to `to`: always eight.
    virtual void GetAIMovementChoices(int32* codes, int32* count, const tbVector3& from, const tbVector3& to);
    /// The base's walk test of the movement choices: near, at running speed, or a skill roll.
    bool IsAIWalkChoice(const tbVector3& from, const tbVector3& to) const;
    /// What the brain presses first when the fighter is knocked off the arena with no air jump
    /// left: nothing of its own (the brain drifts in and then presses the recovery move), the
    /// recovery move at once (one that stops the fall where the fighter is), or the air attack
    /// (plain, or with down held) and then no recovery move at all (the attack holds the fighter
    /// up while it drifts back; its recovery move carries it across under the ledge without
    /// rising). `toLedge` runs from the fighter's feet to the point inside the nearest ledge it
    /// aims for, at the ledge's top.
    enum AIOffStagePress : int32 {
        kAIOffStage_None = 0,
        kAIOffStage_Recovery = 1,
        kAIOffStage_AttackOnly = 2,
        kAIOffStage_DownAttackOnly = 3,
        /// The recovery move at once even out of a blow's recovery window, where the other
        /// answers wait as long as the window's recovery burst would hold them.
        kAIOffStage_RecoveryNow = 4,
        /// Nothing at all: the fighter drifts back alone (a recovery move that drops it straight
        /// down is lost over any pit).
        kAIOffStage_DriftOnly = 5,
    };
    virtual int32 GetAIOffStagePress(const tbVector3& toLedge) const { return (void)toLedge, kAIOffStage_None; }
    /// Out of a blow's recovery window the first press off the arena waits out this many frames
    /// in the air, about as long as the window's recovery burst would hold it, so that its move
    /// starts near the same point of the flight either way.
    static constexpr int32 kAIOffStageFirstPressWait = 4;
    virtual int32 GetAIOffStageFirstPressWait() const { return kAIOffStageFirstPressWait; }
    /// Whether the recovery move would go off now: one that needs what the fighter has thrown
    /// and not yet got back only staggers it, and off the arena the drift alone does better.
    virtual bool CanAIRecover() const { return true; }
    /// Whether jump held slows the fighter's fall, so that off the arena with no air jump left the
    /// computer holds it as it sinks (the slow fall carries it much farther in than a drop does).
    virtual bool IsAIHoverFall() const { return IsHoverCharacter(); }
    /// Whether `row` started now toward `direction` would carry the fighter to its death by the
    /// fighter's own reckoning of the move (one that flies on far past what the brain's notes of
    /// it have seen, say); the brain's own look at the edges comes on top of this.
    virtual bool IsAIRowLost(int32 row, int32 direction) const { return (void)row, (void)direction, false; }
    /// Whether the move `row` starts, turned by a stick held against `way` (+1 right, -1 left)
    /// as it goes off, is lost; no fighter's move turns so unless it says.
    virtual bool IsAIRowTurnLost(int32 row, f32 way) const { return (void)row, (void)way, false; }
    /// While the brain presses a row, lets go of a stick held against the way the row was chosen
    /// where `IsAIRowTurnLost` says so; the row is still played.
    void KeepAIRowToItsWay();
    /// Whether `row` started now toward `direction` would fly wide of the brain's target by the
    /// fighter's own reckoning of its path (the brain's notes place a move's blows from where it
    /// began, not along a path that first goes the other way).
    virtual bool IsAIRowWide(int32 row, int32 direction) const { return (void)row, (void)direction, false; }
    /// The same for `row` pressed as a climb back toward a ledge that way, apart from the row test:
    /// a reckoning strict enough for a row started over ground can be too strict here, where a
    /// climb that may yet catch the ledge beats the drift (the floating sorceress's dashes).
    virtual bool IsAIClimbLost(int32 row, int32 direction) const { return (void)row, (void)direction, false; }
    /// Whether the brain's answers into a foe's stream of moves count their misses as its own
    /// rows do (misses in a row from one place send it elsewhere to strike from). Most fighters'
    /// answers are their best way in and are left to miss; one whose answer meets the same answer
    /// of its own kind in the middle, neither striking, would trade them for ever.
    virtual bool IsAIStreamMissCounted() const { return false; }
    virtual bool CanLandCancel() const { return true; }

    // --- Operations the battle AI calls directly -----------------------------------------------
    bool CanAct() const;
    void SaveRunSpeed() { m_savedSpeedX = m_speedX; }
    void RestoreRunSpeed() { m_speedX = m_savedSpeedX; }
    void SetAIAttackHold(bool on) {
        if (m_brain) m_attacks.SetHold(on);
    }
    /// The horizontal speed of this frame from the held directions.
    f32 ComputeRunSpeed(f32 dt, bool leftHeld, bool rightHeld, bool keepFacing);
    /// A point where an attack appears, carried through the arena's screen wrap the way the
    /// fighter's front already is.
    tbVector3 WrapAttackPoint(const tbVector3& point) const;
    /// The spark a fighter's landing or hop throws off the ground at `at`: a short-lived
    /// projectile whose hit only pops what it touches; it runs at the fighter's time scale.
    tbActor* SpawnGroundSpark(const tbVector3& at, f32 lifetime, uint32 attackMask);
    /// A parry counter's flare: `bundle`'s `sequence` at the fighter's animation offset, facing as
    /// the fighter faces, following it at that offset and at `depth`, added in front; null when
    /// there is no screen or animation.
    tbActor* SpawnParryFlare(const char* bundle, f32 depth, const char* sequence = "Default");
    /// The parry counter's update: once a counter (`shown` cleared on entering it), when its
    /// attack plays, the flare of `bundle` (when the data has it), kept in `flare`.
    void ShowParryFlareOnce(bool* shown, tbActorRef* flare, const char* bundle, f32 depth,
                            const char* sequence = "Default");
    bool IsFrontInWrapArea() const;
    /// The reason with the base rules skipped (an override adds only its own).
    int32 GetOwnMoveBlockReason(int32 row) const;

    // --- Input helpers: the virtual pad for a computer fighter, else the controller ------------
    bool IsFighterInputHeld0() const;
    bool IsFighterInputHeld1() const;
    bool IsFighterInputHeld2() const;
    bool IsFighterInputHeld3() const;
    bool IsFighterUpPressed() const;
    bool IsFighterDownPressed() const;
    bool IsFighterLeftPressed() const;
    bool IsFighterRightPressed() const;
    bool IsFighterJumpPressed() const;
    bool IsFighterJumpHeld() const;
    bool IsFighterAttackPressed() const;
    bool IsFighterAttackHeld(bool ignoreLock = false) const;
    bool IsFighterItemPressed() const;
    bool IsFighterItemHeld() const;
    bool IsFighterParryPressed() const;
    bool IsFighterJumpPressedBuffered() const;
    bool IsFighterAttackPressedBuffered() const;
    bool IsFighterItemPressedBuffered() const;

    // --- Fields ---------------------------------------------------------------------------------
    BattleAIBrain* GetBrain() const { return m_brain.get(); }
    /// The fighter in player `slot` of this fighter's screen; null for none.
    const btPlayer* GetFighterInSlot(int32 slot) const;
    BattleAICommandInput& GetAIInput() { return m_aiInput; }
    const BattleAICommandInput& GetAIInput() const { return m_aiInput; }
    BattleAIAttacks& GetAttacks() { return m_attacks; }
    const BattleAIAttacks& GetAttacks() const { return m_attacks; }
    /// The particle trail shown while the fighter leads.
    FighterTrailComponent* GetLeaderTrail() const { return m_leaderTrail; }
    /// The fighter's live objects, which the battle AI reads as threats.
    FighterData& GetObjectRefs() { return m_objectRefs; }
    const FighterData& GetObjectRefs() const { return m_objectRefs; }
    int32 GetBasePalette() const { return m_basePalette; }
    f32 GetRespawnDelay() const { return m_respawnDelay; }
    int32 GetPlace() const { return m_place; }
    void SetPlace(int32 place) { m_place = place; }
    /// Match point reached plays the match-point sounds once.
    void SetMatchPoint(bool on);
    bool IsMatchPoint() const { return m_matchPoint; }
    // What construction builds for the displays and items.
    tbPhysicsComponentBox2D* GetSensorBody() const { return m_sensorBody; }
    HealthHUD* GetHealthHud() const { return m_healthHud; }
    tbAnimComponent* GetCrownAnim() const;
    tbAnimComponent* GetStockIcon() const { return m_stockIcon; }
    tbAnimComponent* GetLivesIcon() const { return m_livesIcon; }
    tbTextComponent* GetStockText() const { return m_stockText; }
    tbTextComponent* GetLivesText() const { return m_livesText; }
    tbAnimComponent* GetSwallowAnim() const { return m_swallowAnim; }
    PaletteFlashComponent* GetPaletteFlash() const { return m_paletteFlash; }
    const WindSource& GetWindSource(int32 i) const { return m_windSources[i & 1]; }
    const tbShape& GetParryBox() const { return m_parryBox; }
    const tbVector3& GetHistoryPoint(int32 i) const { return m_positionHistory[i]; }
    const tbTexture* GetFlashPalette(int32 i) const { return m_flashPalettes[i & 1]; }
    int32 GetLastAttacker() const { return m_lastAttacker; }
    int32 GetKoCreditPlayer() const { return m_koCreditPlayer; }
    f32 GetTimeSinceKo() const { return m_timeSinceKo; }
    f32 GetGroundTime() const { return m_groundTime; }
    f32 GetAirTime() const { return m_airTime; }
    void ShowHealth(f32 seconds) { m_healthHudTime = seconds; }
    /// The per-slot bytes of the adventure battle: double damage and a strong knock-back.
    bool DealsDoubleDamage() const { return m_doubleDamage; }
    bool HasStrongKnockback() const { return m_strongKnockback; }
    void SetPadOverride(bool on) { m_padOverride = on; }
    void SetBlockChecks(bool on) const { m_blockChecks = on; }
    void SetActionAllowed(bool on) { m_actionAllowed = on; }
    void SetDownGate(bool on) { m_downGate = on; }
    /// Whether rising ends at a ceiling (a character body only; on by default).
    void SetCeilingStop(bool on);
    bool GetCeilingStop() const;
    void SetHasChargeAttack(bool on) { m_hasChargeAttack = on; }
    /// Whether a fighter standing idle with a full charge shows his charge pose.
    void SetChargePose(bool on) { m_chargePose = on; }
    bool HasChargePose() const { return m_chargePose; }
    void SetHasPropeller(bool on) { m_hasPropeller = on; }
    bool HasPropeller() const { return m_hasPropeller; }
    /// Characters 3, 8, 15 and 19 hover while falling with jump held.
    bool IsHoverCharacter() const;
    void SetChargeTime(f32 seconds) { m_chargeTime = seconds; }
    f32 GetChargeTime() const { return m_chargeTime; }
    f32 GetCharge() const { return m_charge; }
    f32 GetReleasedCharge() const { return m_releasedCharge; }
    bool IsChargeComplete() const { return m_chargeTime <= m_releasedCharge; }
    void SetAcceleratedRun(bool on) { m_acceleratedRun = on; }
    void SetSpeedFactor(f32 factor) { m_speedFactor = factor; }
    void SetKnockbackMomentum(f32 x) { m_knockbackMomentum = x; }
    f32 GetKnockbackMomentum() const { return m_knockbackMomentum; }
    void SetParryCooldown(f32 seconds) { m_parryCooldown = seconds; }
    void SetRecoveryWindow(f32 seconds) { m_recoveryWindow = seconds; }
    int32 GetStateAfterRecover() const { return m_stateAfterRecover; }
    void SetFairyForm(bool on) {
        m_fairyForm = on;
        m_attacks.SetFairyForm(on);
    }
    bool IsFairyForm() const { return m_fairyForm; }
    int32 GetAttackRowCount() const { return m_attackRowCount; }
    const BattleAIAttackEntry* GetAttackRows() const { return m_attackRows; }
    /// Registers the fighter's attack table with its chooser.
    void SetAttacks(int32 count, const BattleAIAttackEntry* rows);

    /// The statistics of the input step.
    struct InputStats {
        int32 jumps = 0;
        int32 attacks = 0;
        int32 itemUses = 0;
        int32 chargeReleases = 0;
        int32 downActions = 0;
        int32 actions = 0;
        int32 recoveryBursts = 0;
        int32 recoveryParries = 0;
    };
    const InputStats& GetInputStats() const { return m_inputStats; }

    /// The shared fairy-dash table of every fighter.
    static const BattleAIAttackEntry* GetFairyDashRows(int32* count);

protected:
    /// The virtual pad decides: a computer fighter with a brain and no override.
    bool ReadsVirtualPad() const { return m_computer && m_brain && !m_padOverride && !m_aiInputLock; }
    /// Faces the way the stick is held, read from the computer's pad when it plays the fighter.
    void TurnToHeldWay();
    /// In a move that drifts with the stick in the air, or runs the way it is held once landed,
    /// and slides on under its friction: lets go of the stick the way a slide of `slide` would
    /// pass an end whose fall is lost (a computer's pad only).
    void ReleaseAIStickOverLostSlide(f32 slide);
    /// Lets go of the computer's parry in the air where its hang would stop a flight of its own
    /// over a drop that is lost (`BattleAIBrain::IsOverOwnLostFall`).
    void ReleaseAIParryOverOwnLostFall();
    /// Whether a body beside the computer's fighter (within `near` of its box, level with it or
    /// within `headroom` over its head) would push its parry and its miss, which stand it where
    /// it is, on over a fall that is lost on its other side within `reach` (looked at every
    /// `step` as a drift, a wall stopping it).
    bool IsAIParryPushLost(f32 near, f32 headroom, f32 reach, f32 step) const;
    /// Lets go of the parry the brain presses where `IsAIParryPushLost` says so, before it starts.
    void ReleaseAIParryPushLost(f32 near, f32 headroom, f32 reach, f32 step);
    /// Whether a move that holds the fighter still in the air, pressed now, breaks a route's jump
    /// or drop across the void: the steer on toward its landing from where the move lets go
    /// comes down over it (a computer's route only).
    bool IsAIRouteFlightLost() const;
    /// Whether a fall straight down from anywhere between the fighter and `landX`, in the air,
    /// is lost (looked at finely, as a route's flight over the void is).
    bool IsAIWayToLandingLost(f32 landX) const;
    // The frame's steps.
    void UpdateControllerLights(f32 dt);
    void UpdateFairySparkle(f32 dt);
    /// The step of the final blow's slow motion.
    f32 UpdateSlowMotion(f32 dt);
    void UpdateHeavyHitBurst(f32 dt);
    /// The practice dummy's frame; true when its brain ran.
    bool UpdatePracticeDummy();
    /// The brain's or the practice dummy's presses for the frame.
    void Think(f32 dt);
    void UpdateTimedLists(f32 step);
    void UpdateKoCredit();
    void UpdateOverheadDisplay(f32 step);
    void PlaceOverheadDisplays(f32 step);
    void UpdateCrown(f32 step);
    void UpdateLeaderTrail();
    /// The giant mirror boss's part in the displays: whether it exists and is beaten.
    static bool IsGiantMirrorPresent() { return GigaMirrorBoss::GetInstance() != nullptr; }
    static bool IsGiantMirrorDefeated() { return GigaMirrorBoss::IsDefeatedState(); }
    BattleManager* GetBattle() const;
    /// The fighter's animation has `name` as its sequence (whether or not its loops ran out).
    bool IsAnimPlaying(const char* name) const;
    /// The parry counter plays its attack (on the ground or in the air): the moment its flare shows.
    bool IsPlayingParryAttack() const;
    /// The body's vertical velocity.
    f32 GetBodyVY() const { return GetBodyVelocity().y; }
    /// The body and sensor of a form: half extents and the sensor's height.
    void SetFormBody(const tbVector3& half, f32 sensorHalfHeight);
    void ApplyFormBundle(const char* bundle, const tbVector3& offset);
    void RemoveFairyBoxes();
    /// The movement states' parts; false for a state they do not handle.
    bool EnterMovementState(int32 state);
    bool UpdateMovementState(int32 state);
    bool ExitMovementState(int32 left);
    bool IsItemPressedOnController() const;
    bool IsItemHeldOnController() const;
    /// Hands a requested state over to the recovery burst while the post-hit window runs.
    void DivertToRecoveryBurst();
    /// Counts the press buffers down (a fresh press fills its own), charges while attack is held
    /// and keeps a let-go charge for a moment; true while attack is held.
    bool UpdateInputBuffers(f32 dt);
    /// The special, attack, down action or charge release the buffered presses ask for, under
    /// the permissions `f` of the state.
    void RequestPressedAction(uint32 f, bool attackHeld);
    void UpdateRunPhysics(f32 dt);
    void UpdateJumpPhysics(f32 dt);
    // Construction's parts.
    void BuildBodyParts(const tbVector3& position);
    void BuildDisplays(int32 playerIndex);
    void BuildItemEffects(int32 playerIndex, const char* animResource);
    /// A hidden anim of `bundle` that follows the fighter at the overhead depth (no resource when
    /// the bundle is missing).
    tbAnimComponent* MakeAttachedAnim(const char* bundle, const char* sequence, const tbTexture* palette);
    void AttachOverheadAnim(tbAnimComponent* anim, const char* bundle, const char* sequence, const tbTexture* palette);
    tbTextComponent* MakeOverheadText();
    /// The parry counter's box, from the "attack_collision" node of "parryAttack".
    void MeasureParryBox();

    std::unique_ptr<BattleAIBrain> m_brain;
    BattleAICommandInput m_aiInput;
    BattleAIAttacks m_attacks;
    FighterData m_objectRefs;
    FighterTrailComponent* m_leaderTrail = nullptr;
    int32 m_basePalette;
    int32 m_attackRowCount = 0;
    const BattleAIAttackEntry* m_attackRows = nullptr;
    f32 m_respawnDelay = kRespawnDelay;
    /// The slot's second handicap.
    int32 m_secondAdjustment = 0;
    /// Set while the combat core's invulnerability runs.
    bool m_invulnerableFlag = false;
    int32 m_place = 0;
    bool m_matchPoint = false;

    // Input and gates.
    bool m_actionGate = true;
    bool m_itemGate = true;
    bool m_thirdGate = true;
    bool m_actionAllowed = true;
    bool m_downGate = true;
    mutable bool m_blockChecks = true;
    bool m_padOverride = false;
    bool m_aiInputLock = false;
    bool m_hasChargeAttack = false;
    bool m_chargePose = false;
    bool m_hasPropeller = false;
    bool m_fairyForm = false;
    bool m_computer = false;
    /// The frame's presses were made before the actor walk (`ThinkBeforeActors`).
    bool m_thoughtAhead = false;
    int32 m_jumpBuf = 0;
    int32 m_attackBuf = 0;
    int32 m_itemBuf = 0;
    int32 m_parryBuffer = 0;
    int32 m_releaseBuffer = 0;
    f32 m_charge = 0.0f;
    f32 m_releasedCharge = 0.0f;
    f32 m_chargeRate = 1.0f;
    f32 m_chargeTime = kDefaultChargeTime;
    f32 m_parryCooldown = 0.0f;
    f32 m_recoveryWindow = 0.0f;
    int32 m_stateAfterRecover = 0;
    f32 m_hoverUsed = 0.0f;
    InputStats m_inputStats;

    // The state machine's working values.
    f32 m_parrySlideFactor = 1.0f;
    bool m_entryBytes[2] = {};
    bool m_stunVariant = false;
    bool m_celebrateRequested = false;
    bool m_parryInAir = false;
    bool m_parryRecoverShown = false;
    uint8 m_parryResult = 0;
    int32 m_parryCount = 0;

    // Running.
    bool m_acceleratedRun = false;
    f32 m_speedFactor = 0.0f;
    f32 m_unacceleratedRun = 1.0f;
    f32 m_knockbackMomentum = 0.0f;
    f32 m_savedSpeedX = 0.0f;
    /// The speed the fighter had when it last turned around in a run.
    f32 m_turnedFromSpeedX = 0.0f;

    // What construction builds: the sensor body, the displays and the item effects.
    tbShape m_parryBox;
    tbPhysicsComponentBox2D* m_sensorBody = nullptr;
    PaletteFlashComponent* m_paletteFlash = nullptr;
    tbAnimInstanced* m_hudSprites = nullptr;
    HealthHUD* m_healthHud = nullptr;
    f32 m_healthHudTime = 0.0f;
    tbAnimComponent* m_swallowAnim = nullptr;
    WinningCrownAnim* m_crownAnim = nullptr;
    AnimTrailComponent* m_crownTrail = nullptr;
    PaletteFlashComponent* m_crownFlash = nullptr;
    tbAnimComponent* m_stockIcon = nullptr;
    tbTextComponent* m_stockText = nullptr;
    tbAnimComponent* m_livesIcon = nullptr;
    tbTextComponent* m_livesText = nullptr;
    tbAnimComponent* m_magnetAnims[2] = {};
    tbAnimComponent* m_mirrorAnim = nullptr;
    AnimTrailComponent* m_mirrorTrail = nullptr;
    AnimTrailComponent* m_animTrail = nullptr;
    WindSource m_windSources[2];
    tbTexture* m_flashPalettes[2] = {};
    tbShape m_bodyHitBox;
    AttackShape* m_bodyAttackShape = nullptr;
    f32 m_knockbackScale = 1.0f;
    /// 2.0 under the session's strong-parry modifier.
    f32 m_parryStrength = 1.0f;
    f32 m_clashRecoilSpeed = kClashRecoilSpeed;
    NormalForm m_normalForm;
    f32 m_shapeMargins[4] = {};
    bool m_koInPlace = false;
    /// Raises a fighter's overhead displays above the usual height.
    f32 m_overheadBase = 0.0f;
    int32 m_chargeFlashPreset = kChargeFlashPreset;
    bool m_transforming = false;
    bool m_replacePending = false;
    tbShape* m_fairyDefenceBox = nullptr;
    tbShape* m_fairyAttackBox = nullptr;
    f32 m_fairyTime = 0.0f;
    f32 m_paletteCycleSpeed = 0.0f;
    f32 m_paletteShowTime = 0.0f;
    tbActorRef m_carried[2];
    int32 m_cachedTeamOrSlot = 0;

    // Movement.
    f32 m_runBoostTime = 0.0f;
    bool m_inchOutAllowed = true;
    bool m_fallingByte = false;
    /// Jump is held in the air with a propeller pack on: the pack lifts.
    bool m_propellerLifting = false;
    /// The fighter shows its trail once the line-up ends.
    bool m_trailWanted = false;
    f32 m_staggerShakeTime = 0.0f;
    tbVector3 m_savedSpriteOffset;
    f32 m_hurtCarrySpeedX = 0.0f;
    tbVector3 m_fairyDashStart;
    tbVector3 m_fairyDashEnd;
    f32 m_depthBase = 0.0f;
    f32 m_depthNudgeTime = 0.0f;
    struct Measure {
        bool on = false;
        tbVector3 start;
        tbVector3 target;
        f32 maxX = 0.0f, maxY = 0.0f, endX = 0.0f, endY = 0.0f;
    };
    static Measure s_measure;

    // The frame's clocks and displays.
    f32 m_controllerBlueTime = 0.0f;
    f32 m_controllerRedTime = 0.0f;
    f32 m_gemTimers[2] = {};
    f32 m_fairySparkleTime = 0.0f;
    f32 m_fairySparkleStep = 0.0f;
    int32 m_slowMotion = 0;
    int32 m_slowMotionFrames = 0;
    bool m_slowMotionArmed = false;
    bool m_scriptedDummy = false;
    bool m_trailReenable = false;
    f32 m_overheadTime = 0.0f;
    f32 m_scoreShowTime = 0.0f;
    f32 m_livesShowTime = 0.0f;
    f32 m_crownHoldTime = 0.0f;
    f32 m_lowHealthFlashTime = 0.0f;
    bool m_hudHidden = false;
    bool m_hudOff = false;
    bool m_shownOnce = false;
    OverheadFlags m_overhead;
    tbVector3 m_savedBodyVelocity;
    bool m_hasSavedBodyVelocity = false;
    // The controller flash.
    f32 m_controllerFlashTime = 0.0f;
    bool m_controllerFlashForced = false;
    int32 m_controllerFlashBlinks = 0;
    bool m_lightClaimed = false;
    uint32 m_controllerFlashColor = 0;
    // The time slow.
    int32 m_slowedCount = 0;
    int32 m_ownTimeSlows = 0;
    f32 m_historyStepTime = 0.0f;
    tbVector3 m_positionHistory[kHistoryLength];
    /// The bundle the fighter was built with, which the fairy form gives back.
    std::string m_normalBundle;
    tbActorRef m_followers[kFollowerCount];
    // The battle items.
    struct PendingItem {
        f32 delay = 0.0f;
        int32 id = 0;
        tbVector3 position;
        tbActorRef source;
    };
    static constexpr int32 kPendingItemMax = 16;
    PendingItem m_pendingItems[kPendingItemMax];
    int32 m_pendingItemCount = 0;
    int32 m_itemsUsed = 0;
    tbTextComponent* m_itemCallout = nullptr;
    f32 m_itemCalloutTime = 0.0f;
    f32 m_magnetTime = 0.0f, m_magnetPulseTime = 0.0f;
    f32 m_damageSparkTime = 0.0f;
    f32 m_timeSlowTime = 0.0f;
    f32 m_mirrorTime = 0.0f, m_mirrorSparkTime = 0.0f;
    f32 m_fairyStarsTime = 0.0f;
    f32 m_lightningTime = 0.0f, m_lightningStepTime = 0.0f;
    bool m_lightningFlip = false;
    bool m_itemDimOn = false;
    f32 m_itemDimFadeTime = 0.0f;
    tbAnimComponent* m_stars[kStarFieldSize] = {};
    int32 m_starCount = 0;
    int32 m_lastItemSound = 0;
    bool m_itemsReset = false;
    // The mirror circles in from where it was picked up: its angle and distance around the
    // view's centre, and the tween that draws it in.
    f32 m_mirrorAngle = 0.0f, m_mirrorRadius = 0.0f;
    tbTween m_itemMirrorTween;
    /// How long the fighter has walked on the ground without stopping; the followers bob by it.
    f32 m_walkTime = 0.0f;
    f32 m_lastFootX = 0.0f;
    f32 m_followerPhase[kFollowerCount] = {};
    void UpdateFollowers(f32 dt);
    void UpdateItemMirror(f32 dt);
    void UpdateLightningBolts();
    tbActorRef m_companionRef, m_laserRef, m_propellerRef, m_hawfelRef, m_cardRef, m_orbRef;
    /// Sends the item objects their end states and takes the others off the stage.
    void EndItemObjects(bool removeAll);
    void ItemSound(int32 event, f32 volume = 1.0f);
    void SetItemDim(bool on);
    bool AnyFieldItem() const;
    void ResetBattleItems(bool battleOn, bool dead);
    void BuildStarField();
    int32 m_lastAttacker = -1;
    int32 m_koCreditPlayer = -1;
    f32 m_koCreditTime = 0.0f;
    f32 m_timeSinceKo = kNoKnockOutYet;
    f32 m_groundTime = 0.0f;
    f32 m_airTime = 0.0f;
    bool m_doubleDamage = false;
    bool m_strongKnockback = false;
    // Hit rules and knock-out credit.
    bool m_forceHit = false;
    bool m_giant = false;
    bool m_stunImmune[2] = {};
    f32 m_stunAirTime = 0.0f;
    f32 m_damageBoostTime = 0.0f;
    /// The invincibility potion's time.
    f32 m_invulnerableBlinkTime = 0.0f;
    bool m_gemsDropped = false;
    bool m_koCreditByte = true;
    f32 m_damageDealt = 0.0f;
    int32 m_koCount = 0;
    int32 m_hitsTaken = 0;
    f32 m_damageTaken = 0.0f;
    int32 m_foodEaten = 0;
    int32 m_killerSerial = 0;
    int32 m_killer = -1;
    int32 m_latestCollected = 0;
    tbActorRef m_heldBomb;
    EffectEntry m_effectEntries[kEffectEntryMax];
    int32 m_effectCount = 0;
    static int32 s_effectSerial;
    void AddEffectRecord(int32 key, uint8 kind, bool secondKind, bool active);
    void UpdateEffectRecords(f32 step);
    void ThrowGem(const tbVector3& from, const tbVector3& velocity);
    // Hit reaction.
    f32 m_hitStunTime = -1.0f;
    int32 m_hitFlashPalette = 0;
    f32 m_hitFlashTime = 0.0f;
    bool m_plainHurt = false;
    bool m_launchFlag = false;
    int32 m_stunGuard = 0;
    bool m_debrisFlag = false;
    f32 m_bounceTimer = 0.0f;
    /// The heavy hurt sound for the next knock-back.
    bool m_heavyHitSound = false;
    f32 m_wildKnockTime = 0.0f;
    int32 m_heavyLanded = 0;
    void StartHitFreeze(const AttackData& hit, int32 mode);
    void SetSpritePalette(int32 index);
    void SetFlashColour(uint32 colour);
    // Hurt, stun and zap.
    f32 m_savedMaxFallSpeed = kMaxFallSpeed;
    f32 m_blinkPhaseTime = 0.0f;
    bool m_blinkOn = false;
    int32 m_comboHits = 0;
    f32 m_paletteBlend = 0.0f;
    f32 m_stunTime = 0.0f;
    bool m_stunStarted = false;
    f32 m_stunMashTime = 0.0f;
    bool m_frozen = false;
    bool m_wasOnGround = true;
    bool m_wasOnCeiling = false;
    int32 m_zapUpdates = 0;
    /// The push handling of the body, off while a zap holds the fighter.
    bool m_pushHandling = true;
    tbVector3 m_pendingKnockback;
    f32 m_pendingKnockbackScale = 1.0f;
    tbActorRef m_zapEffects[kZapEffectCount];
    // Parry and recovery burst.
    bool m_counterIntroPending = false;
    f32 m_effectTimer = 0.0f;
    int32 m_counterCount = 0;
    f32 m_fallStore = 0.0f;
    int32 m_recoverBursts = 0;
    // The screen wrap, the taunts and the money memory.
    void ShowBottomWrap();
    void ShiftHistoryAndFollowers(const tbVector3& offset);
    void ForgetDroppedAt(int32 index);
    void UpdateDroppedMoney(f32 step);
    void ForgetCollectedSource(tbActor* source);
    struct DroppedMoney {
        f32 timeLeft = 0.0f;
        int32 player = -1;
        tbActorRef pickup;
    };
    static constexpr int32 kDroppedMoneyMax = 16;
    DroppedMoney m_droppedMoney[kDroppedMoneyMax];
    int32 m_droppedCount = 0;
    bool m_rememberDropped = true;
    bool m_hasDropped = false;
    bool m_tauntByte = false;
    int32 m_downHeldCount = 0;
    int32 m_tauntCount = 0;
    int32 m_tauntSound = 0;
    // The match's own states: the line-up, the jump in, the celebration, the giant mirror.
    bool EnterMatchState(int32 state);
    // The small form's states: transform in and out, fly, dash, burst, knock-back and the bubble.
    bool EnterFairyState(int32 state);
    /// Aims the small form's dash by the held stick and arms its strike.
    void EnterFairyDash();
    /// Shuts a knocked-out fighter into the bubble that floats it off.
    void EnterBubbleTrapped();
    bool UpdateFairyState(int32 state);
    bool ExitFairyState(int32 left);
    void StartFairyTransform(uint32 permissions);
    void UpdateFairyFlight(f32 dt);
    /// The shake, the sparkles and the colour of the two transformations; `in` the way in.
    void UpdateFairyTransform(bool in, f32 t, f32 dt);
    /// The poofs the small form appears and leaves in.
    void ThrowFairyPoofGrid();
    /// Up for the small form: the pad's, the keys' or a script's.
    bool IsFairyUpHeld() const;
    bool IsFairyAtTop() const;
    bool IsFairyAtBottom() const;
    tbVector3 m_fairyVelocity;
    f32 m_fairyDashHold = 0.0f;
    int32 m_fairyShakeTick = 0;
    /// The after-images of a dash, made when it starts and gone when it ends.
    AnimTrailComponent* m_dashTrail = nullptr;
    bool UpdateMatchState(int32 state);
    void UpdateLineUpShow(f32 t);
    /// Drops a fighter in at the match's start and holds him once he has stood a moment.
    void UpdateJumpIn(f32 t, f32 dt);
    /// The mirror boss's copy of a fighter: ripples, then it leaves upward.
    void UpdateMirrorTransform(f32 t, f32 dt);
    bool ExitMatchState(int32 left);
    void EnterMirrorHeld();
    void EnterMirrorAbsorbed();
    void UpdateMirrorHeld(f32 t, f32 dt);
    void UpdateMirrorAbsorbed(f32 t, f32 dt);
    void DropMirrorTrail();
    /// Starts the held wobble's next swing on one axis, across its base the other way.
    void RestartWobble(bool vertical);
    void StepLineUpTaunt();
    void ThrowAppearBurst();
    void FaceCamera();
    void SetMatchFilter();
    tbVector3 m_introPosition;
    tbVector3 m_moveOrigin;
    tbVector3 m_moveTarget;
    tbVector3 m_wobbleBase;
    tbVector3 m_mirrorPull;
    bool m_wobbleFlipX = false;
    bool m_wobbleFlipY = false;
    bool m_tauntWanted = false;
    bool m_outOfPlay = false;
    f32 m_celebrateFaceX = 0.0f;
    f32 m_moveSpeedX = 0.0f;
    f32 m_jumpInIdleTime = 0.0f;
    tbTween m_mirrorTween;
    tbTween m_pullTween;
    AnimTrailComponent* m_mirrorHeldTrail = nullptr;
    // Knock-out, respawn and elimination.
    bool EnterKnockOutState(int32 state);
    bool UpdateKnockOutState(int32 state);
    bool ExitKnockOutState(int32 left);
    void EnterKOLaunch();
    void EnterKOBlastOff();
    void EnterKOPinched();
    /// Shattered, swallowed or carried off: the body is taken out of play (`state` says how).
    void EnterKOTaken(int32 state);
    void UpdateKOLaunch(f32 dt, f32 t);
    void UpdateKOGround(f32 t);
    void UpdateKOShatter(f32 t);
    void UpdateKOCarried(f32 dt, f32 t);
    void UpdateKODown(f32 t);
    void EnterRespawn();
    /// The walls and ceiling the body touches at a knock-out, for the splat's debris and pop.
    void RecordKoContacts();
    static constexpr uint32 kKoContact_Ceiling = 0x1000, kKoContact_WallLeft = 0x2000, kKoContact_WallRight = 0x4000;
    void UpdateRespawn(f32 t, f32 dt);
    void UpdateRespawnWait();
    void UpdateSwallowed(f32 t, f32 dt);
    void UpdateSplatLike(f32 t, bool pinched);
    void LeaveWhenBelowView(f32 t);
    void EnterKnockOutHold(bool pinched);
    void FreezeForKnockOut();
    void ReleaseKnockOutFreeze();
    void RestoreBattlePalette();
    /// Deletes the boxes of the attack shape (the fairy's attack box among them).
    void DeleteAttackBoxes();
    void SwitchAttackOff();
    void HoldBody();
    bool FallsThroughAntechamber() const;
    void ApplyAntechamberFall();
    void ApplyKnockOutGroundRules(f32 t);
    void ThrowPoof(const tbVector3& at, int32 kind, f32 delay, bool tinted);
    void HideWithFloatPoofs();
    void ThrowSmokePuff();
    /// Player's knock-out tick and the fighter's own time dead.
    void AdvanceKnockOutClock();
    bool IsInAdventureLineUp() const;
    void WalkAdventureLineUp(BattleManager* battle);
    struct SwallowFlash {
        f32 period = 0.0f;
        f32 timeToNext = 0.0f;
        int32 count = 0;
        bool on = false;
    };
    bool m_koFrozen = false;
    bool m_splat = false;
    uint32 m_koContactFlags = 0;
    f32 m_deadTime = 0.0f;
    f32 m_respawnBlinkTime = 0.0f;
    f32 m_aiRespawnIdle = 0.0f;
    bool m_aiRespawnReady = false;
    bool m_outOfMatch = false;
    int32 m_squeezeKind = 0;
    f32 m_pinchPulses[2] = {};
    SwallowFlash m_swallowFlash;
    tbTween m_koTween;
    tbVector3 m_carryFrom;
    tbActorRef m_respawnPlatform;
    bool EnterCombatState(int32 state);
    bool UpdateCombatState(int32 state);
    bool ExitCombatState(int32 left);
    void EnterHurtState(int32 state, int32 from);
    void EnterStunned(int32 from);
    void EnterZapped(int32 from);
    void EnterRecoverBurst();
    void EnterParry(int32 from);
    void EnterParryCounter();
    void UpdateRecoverBurst(f32 dt, f32 t);
    void UpdateParry(f32 dt, f32 t);
    void UpdateParryMiss(f32 t);
    void UpdateParryCounter();
    void UpdateHurt(bool light);
    void UpdateStun();
    void UpdateZap();
    void EndKnockbackChain(int32 next);
    /// The post-hit blink: the sprite toggles every kRecoveryBlinkStep while the window runs.
    void UpdateRecoveryBlink(f32 dt);
    /// A fighter beyond the arena's blast bounds (below the room, or far off its sides) is
    /// knocked out as if it had fallen into a pit: an arena whose floor ends in the open, or
    /// one without a death zone under it, would otherwise let it fall for good.
    void KnockOutBeyondBlastBounds();
    /// Whether `at` lies beyond the blast bounds round the room `room` (a room of no size has
    /// none).
    static bool IsBeyondBlastBounds(const tbShape& room, const tbVector3& at);
    /// Whether `at` lies below the blast bounds of an arena with no rooms.
    static bool IsBelowRoomlessArena(const tbVector3& at) { return at.y < -kBlastDepthWithoutRooms; }
    static constexpr f32 kRecoveryBlinkStep = 1.0f / 30.0f;
    /// The money the fighter collected lately, newest last.
    struct CollectedMoney {
        f32 timeLeft;
        tbActorRef source;
        int32 serial;
        f32 clock;
    };
    static constexpr int32 kCollectedMoneyMax = 16;
    CollectedMoney m_collectedMoney[kCollectedMoneyMax];
    int32 m_collectedCount = 0;
};
