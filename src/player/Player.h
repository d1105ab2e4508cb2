#pragma once

#include <string>

#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "core/tbList.h"
#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "effects/LightningFlashComponent.h"
#include "framework/gkEnvPlayer.h"
#include "input/tbControllerActRecorder.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "physics/tbPhysicsCategories.h"
#include "player/DepenetrationResolver.h"
#include "player/FlagsComponent.h"
#include "player/KnockbackComponent.h"
#include "player/PlayerCameraTarget.h"
#include "player/PlayerHeroRow.h"
#include "player/PlayerResources.h"
#include "player/PlayerMovement.h"
#include "player/ProximityDisplacerListener.h"
#include "player/RailListener.h"
#include "player/VelocityFadeComponent.h"
#include "player/CameraEdgeBlockComponent.h"
#include "player/ViewEdgeKeeper.h"
#include "player/WindReceiver.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class CrushDetector;
class OffscreenIcon;
class OxygenBubbleComponent;
class gkEnv;
class gkEnvBanner;
class FairyRopeRide;
class PlayerCompanion;
class tbAnimComponent;
class tbController;
class tbPhysicsCharacterBox2D;
class tbPhysicsComponentBox2D;
class tbShape;
class tbTextComponent;
class tbGameCamera;
struct AttackDef;

/// The base of every controllable character: the four campaign heroes, the guest riders and the
/// versus fighters. It owns the character's body and feet sensor, its combat core, its sprite,
/// its state machine and condition word, its input (a controller and the scripted buttons), its
/// camera target and the physics listeners that push, carry and squeeze it, and it runs the
/// per-frame update in a fixed order. Heroes derive from it and give the states their moves.
class Player : public tbActor,
               public CombatListener,
               public tbStateListener,
               public tbCollisionListener,
               public gkEnvPlayer {
public:
    /// The shared states; heroes number their own from 90.
    enum PlayerState : int32 {
        kPlayerState_Idle = 0,
        kPlayerState_Run = 1,
        kPlayerState_Skid = 2,
        kPlayerState_PitRescue = 3,
        kPlayerState_Fall = 4,
        kPlayerState_Jump = 6,
        kPlayerState_Launch = 7,
        kPlayerState_Hurt = 8,
        kPlayerState_Stagger = 9,
        kPlayerState_HurtJolt = 10,
        kPlayerState_HurtLaunched = 11,
        kPlayerState_HurtSlam = 12,
        kPlayerState_SpikeHit = 13,
        kPlayerState_Revived = 14,
        kPlayerState_Stunned = 16,
        kPlayerState_Buried = 17,
        kPlayerState_FloatUp = 18,
        kPlayerState_DeathFall = 19,
        kPlayerState_DeathDown = 20,
        kPlayerState_DeathPit = 21,
        kPlayerState_DeathLaunched = 22,
        kPlayerState_DeathCrush = 23,
        kPlayerState_Dead = 27,
        kPlayerState_DeadWait = 28,
        kPlayerState_Ghost = 29,
        kPlayerState_ExitStage = 30,
        kPlayerState_ExitStageQuiet = 31,
        kPlayerState_HiddenRespawn = 32,
        kPlayerState_Ladder = 33,
        kPlayerState_SpringJump = 34,
        kPlayerState_Spawn = 35,
        kPlayerState_PassByIntro = 36,
        kPlayerState_EnterOffscreen = 37,
        kPlayerState_EnterJumpIn = 38,
        kPlayerState_Respawn = 45,
        kPlayerState_BattleDrop = 46,
        kPlayerState_Celebrate = 47,
        kPlayerState_HoldingReriruVovade = 48,
        kPlayerState_ChestRummage = 49,
        kPlayerState_ChestPresent = 50,
        kPlayerState_ThrownBack = 51,
        kPlayerState_PresentDrop = 52,
        kPlayerState_TakePresented = 53,
        kPlayerState_PresentItem = 54,
        kPlayerState_UseItemHeld = 55,
        kPlayerState_Grabbed = 56,
        kPlayerState_DoorWait = 57,
        kPlayerState_DoorHidden = 58,
        kPlayerState_DoorFlop = 59,
        kPlayerState_DoorFollow = 60,
        kPlayerState_HeldInPlace = 61,
        kPlayerState_FlungToPoint = 62,
        kPlayerState_Squeezed = 63,
        kPlayerState_CatapultFlight = 64,
        kPlayerState_CatapultFling = 65,
        kPlayerState_CatapultFlingHigh = 65,
        kPlayerState_CatapultLanding = 66,
        kPlayerState_CatapultDrop = 66,
        kPlayerState_CatapultLand = 67,
        kPlayerState_AlchemistCatapultFling = 68,
        kPlayerState_CatapultFlingFar = 68,
        kPlayerState_AlchemistCatapultLanding = 69,
        kPlayerState_CatapultDropFar = 69,
        kPlayerState_CatapultLandFar = 70,
        kPlayerState_CampfireRest = 71,
        kPlayerState_CampfireSit = 71,
        kPlayerState_CampfireSleep = 72,
        kPlayerState_ScriptHold = 73,
        kPlayerState_HurtLoop = 74,
        kPlayerState_Lunge = 75,
        kPlayerState_PoseIntro = 76,
        kPlayerState_Tossed = 77,
        kPlayerState_FallThrough = 78,
        kPlayerState_Carried = 79,
        kPlayerState_Shaken = 80,
        kPlayerState_WaitHidden = 81,
        kPlayerState_MoveToPoint = 82,
        kPlayerState_Relocate = 82,
        kPlayerState_Suspended = 89,
        kPlayerState_FirstOwn = 90,
    };
    /// The number of shared states, each with its capability word.
    static constexpr int32 kSharedStateCount = 90;
    /// Bits of the condition word that the base itself sets or reads.
    enum Condition : uint32 {
        kCondition_CatapultClear = 0x4,
        kCondition_JumpAllowed = 0x8,
        kCondition_ClimbUp = 0x100,
        kCondition_Bounce = 0x200,
        kCondition_Contacts = 0x380,
        kCondition_ControlReturned = 1104,
        kCondition_Chest = 0x800,
        kCondition_Presenting = 4096,
        kCondition_Unsafe = 8192,
        kCondition_CanCollect = 0x400000,
        kCondition_ForcedStateMask = 0x80000C7F,
    };
    /// Bits of m_moveFlags.
    enum MoveFlag : uint8 {
        kMove_InWater = 1,
        kMove_WaterJump = 2,
        kMove_OnIce = 8,
        kMove_DeepGround = 16,
    };
    /// Scripted buttons the base gives a meaning.
    enum ScriptedButton : int32 {
        kScripted_JumpPressed = 6,
        kScripted_LeftHeld = 44,
        kScripted_RightHeld = 47,
        kScripted_AttackHeld = 53,
        kScripted_AttackPressed = 54,
        kScripted_DownHeld = 62,
        kScripted_UpHeld = 66,
        kScripted_JumpOnce = 67,
    };
    /// What a replayed recording tells the player besides its buttons.
    enum RecordedAct : int32 {
        kAct_SubWeapon = 5,
        kAct_Magic = 6,
        kAct_Armor = 7,
        kAct_Weapon = 8,
        kAct_Upgrades = 9,
        kAct_RelicBinding = 10,
    };
    static constexpr int32 kPlayerMax = 8;
    static constexpr f32 kDeadSettleTime = 1.0f;
    static constexpr f32 kQuickDeadSettleTime = 0.1f;
    static constexpr int32 kScriptedButtonCount = 139;
    /// Frames a press stays buffered.
    static constexpr int32 kPressBufferFrames = 5;
    /// The character number of a player that no hero or fighter has set.
    static constexpr int32 kDefaultCharacterType = 22;
    static constexpr int32 kNoSubWeapon = 38;
    /// The palette index that is never restored after a palette flash.
    static constexpr int32 kNoPaletteIndex = 1421;
    static constexpr f32 kGravity = -96.0f;
    static constexpr f32 kMaxFallSpeed = -34.0f;
    static constexpr int32 kMoneyCap = PlayerResources::kMoneyCap;
    static constexpr f32 kCoopArrowHeight = 3.15f;
    static constexpr f32 kCameraLagSpeedX = 15.0f;
    static constexpr f32 kCameraLagSpeedY = 35.0f;
    static constexpr f32 kTagDepth = -19.0f;
    static constexpr uint32 kBodyCategory = kPhysCategory_Player;
    static constexpr uint32 kBodyMask = kPhysMask_Player;
    /// The feet sensor reports ladders and water only.
    static constexpr uint32 kFeetSensorMask = kPhysCategory_Ladder | kPhysCategory_Water;
    /// A ghost passes through everything solid but still finds ladders and water.
    static constexpr uint32 kGhostMask = kPhysCategory_Ladder | kPhysCategory_Water;
    static constexpr const char* kCollisionShape = "world_collision";
    static constexpr const char* kMenuStringsPath = "loctext/menus.stb";
    static constexpr const char* kNameTagFont = "fonts/pressStart_8.fnt";
    static constexpr const char* kCoopArrowBundle = "HUD/HUD.anb";
    static constexpr const char* kCoopArrowSequence = "coopArrow";

    /// `env` the gameplay screen (a player on any other screen has no body, physics listeners or
    /// place in a screen's player table); `spawnPoint` the spawn record or null; `facing` negative for
    /// facing left; `animResource` the hero's animation bundle; `paletteIndex` its palette (1421
    /// for none); `movement` copied; `playerIndex` 0 to 7 (a spawn point's "PLAYERNUM" wins).
    Player(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 facing, const char* animResource,
           int32 paletteIndex, const PlayerMovement& movement, int32 playerIndex);
    /// A player of no hero: the first hero's movement, facing right, without a sprite bundle and
    /// so without a body until one is given (SetBody). For code that drives the player base
    /// itself rather than a hero.
    Player(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 playerIndex)
        : Player(env, spawnPoint, position, 1.0f, nullptr, 0, kFirstHeroMovement, playerIndex) {}
    ~Player() override;

    /// The per-frame update: PreUpdate, then (with a hit stop, at a step of 0) UpdateControl,
    /// the components and children, and PostUpdate.
    void Update(float dt) override;
    void OffsetStoredPositions(const tbVector3& offset) override;
    /// A screen wrap that carried the player up from the bottom of the view shows its streaks,
    /// holds the player a moment and stops the body; versus fighters wrap as they are.
    void OnWrapped(const tbVector3& offset) override;
    using tbActor::SetPosition;

    // --- The player's own operations, in table order ------------------------------------------
    /// The step used for the frame.
    virtual f32 PreUpdate(f32 dt) { return dt; }
    virtual void UpdateControl(f32 dt);
    virtual void PostUpdate(f32 dt);
    virtual void UpdateRoomTransition(f32 step) { (void)step; }
    virtual uint32 ComputeHitFlags(const AttackData& attack);
    virtual bool UsesPlainDownPose() const { return m_downPoseFlag; }
    virtual bool CanLookUp() const { return false; }
    /// A hero's own idle pose for the held direction; false when the hero has none.
    virtual bool StartHeroIdlePose(f32 time, bool up);
    virtual void OnDownHeld(f32 time, bool up);
    /// A screen scroll left the player behind (below its pit line, or above its ceiling;
    /// `onLadder` as the scroller tells it): the player falls to its death unless it is already
    /// dying, dead, celebrating or scripted. True when the fall was asked for.
    virtual bool OnLeftScrollView(bool onLadder);
    virtual void OnDownReleased();
    /// Money with its limits, the save write-through and the co-op forwarding; `source` the
    /// pickup it came from (or null).
    virtual void AddMoney(int32 amount, bool showNumber = false, bool refund = false, bool countSound = false,
                          bool noStatistic = false, const tbVector3& offset = tbVector3(), tbActor* source = nullptr);
    virtual void SpendMoney(int32 amount, bool showNumber = false, f32 height = 0.0f);
    /// Shut inside a vortex chest: the move and control flags it holds are cleared and the hero
    /// is held grabbed until the chest lets it out.
    void TrapInChest();
    static constexpr uint32 kChestTrapClearedFlags = 0x80000C7Fu;
    /// Only raises the money when `onlyIfHigher`; capped, written to the save outside versus.
    void SetMoney(int32 value, bool onlyIfHigher);
    /// The money a co-op partner other than player 0 shares with player 0.
    int32 GetSharedMoney() const;
    /// At the end of a level or challenge: the session's carried money of this player is
    /// added, and the save and the session's final score take the money and play time.
    void BankLevelMoney();
    virtual void OnMoneyCollected(int32 amount, int32 value) { (void)amount, (void)value; }
    virtual void OnMoneySpent(int32 amount, int32 source) { (void)amount, (void)source; }
    virtual void OnMoneyPickup(tbActor* source) { (void)source; }
    /// A battle item handed to this player by `source` (a pickup, or null); only fighters take them.
    virtual void ApplyBattleItem(tbActor* source, int32 id, bool immediate, const tbVector3& position);
    /// The player ate a piece of food in a battle; only fighters count it.
    virtual void OnBattleFoodEaten() {}
    /// Seconds left of a damage boost; only fighters keep one.
    virtual f32 GetDamageBoostTime() const { return 0.0f; }
    /// A versus result shown on the player (`kind`, sound `event`, `flag`, at `offset`), as the
    /// versus stage's pond king's spit asks of the fighter it lands on; only fighters show one.
    virtual void PlayResults(int32 kind, int32 event, int32 flag, const tbVector3& offset) {
        (void)kind, (void)event, (void)flag, (void)offset;
    }
    virtual void OnDeathDrop(tbActor* bag) { (void)bag; }
    virtual void OnMoneyChanged() {}
    /// Returns the sum before the cap.
    virtual int32 AddMagic(int32 amount);
    virtual bool SpendMagicForRelic(int32 relic);
    virtual bool SpendMagic(int32 amount);
    void AddMaxMagic(int32 amount);
    /// The relic's magic cost for this player with the session's cost modifiers; 0 with free magic.
    int32 GetRelicCostOf(int32 relic) const;
    int32 GetRelicCost() const { return GetRelicCostOf(m_subWeaponType); }
    void Heal(int32 amount) override;
    virtual void AddMaxHealth(int32 amount, bool refill, bool notify);
    virtual void SetMaxHealthBonus(int32 amount);
    void AddHealthUpgrade(int32 amount);
    bool IsAtFullHealth() const { return m_combat.GetMaxHealth() <= m_combat.GetHealth(); }
    int32 GetHealthBonus() const { return m_resources.GetHealthBonus(); }
    void CollectSubWeapon(int32 relic, bool save);
    /// The shoulder-button relic cycling and the direct relic inputs.
    void UpdateRelicSelection(f32 dt);
    void SetArmorOnly(int32 armor);
    void SetWeapon(int32 weapon);
    void AddUpgradeFlags(uint32 flags, bool save);
    void OrUpgradeFlags(uint32 flags) { m_upgradeFlags |= flags; }
    void SetPlayerFlags(int32 word) { m_playerFlags = word; }
    bool HasPlayerFlag(int32 mask) const { return (m_playerFlags & mask) != 0; }
    void SetPlayerFlagByte(bool on);
    /// False (logged, nothing written) for a card outside the collection.
    bool AdjustCardCount(int32 card, bool notify, bool remove);
    virtual bool RefillsOnHealthUpgrade() const { return true; }
    /// Health upgrades raise and refill the hero's health only while it is true.
    virtual bool CanGainHealth() const { return true; }
    /// True while the hero's magic is below the cost of what it would spend it on next; the
    /// HUD then shows its magic meter in danger.
    virtual bool IsMagicTooLow() const { return false; }
    virtual int32 GetSubWeapon(bool fromSave) const;
    void SetSubWeapon(int32 type, bool check, bool clear, bool notify) override;
    virtual bool HasAnySubWeapon(bool fromSave) const;
    virtual bool HasSubWeapon(int32 type) const;
    bool IsInScriptedState() const override;
    bool IsDeadSettled() const override;
    bool IsInDeathState() const override { return IsDeathStateId(m_state.GetState()); }
    virtual bool IsDying() const;
    virtual bool IsInDeathRest() const { return m_state.GetState() == kPlayerState_DeadWait; }
    virtual bool IsDeathStateId(int32 id) const { return id >= 19 && id <= 29; }
    virtual bool IsFatalHazardStateId(int32 id) const { return id == 20 || id == 21 || (id >= 23 && id <= 26); }
    bool IsInHurtState() const override { return IsHurtStateId(m_state.GetState()); }
    virtual bool IsHurtStateId(int32 id) const { return id >= 19 && id <= 27; }
    virtual bool IsPlayingDead() const;
    virtual bool IsStunStateId(int32 id) const { return id == 8 || id == 9 || id == 13 || (id >= 19 && id <= 23); }
    /// Crown and hub decorations stay idle while it is true.
    virtual bool IsOccupied() const { return false; }
    virtual bool IsSpecialStateId(int32 id) const { return id == 15 || (id >= 83 && id <= 88); }
    virtual void AdjustBodyShape() {}
    virtual bool CanCollectPickup(const tbActor* pickup) const;
    virtual bool IsDownHeld() const;
    virtual bool IsUpHeld() const;
    virtual bool IsOnLadder() const { return m_state.GetState() == kPlayerState_Ladder; }
    virtual bool IsRidingRail() const { return m_rail.IsRiding(); }
    virtual bool WantsToEnter() const;
    /// The entrance byte: while it is clear, up enters nothing and starts no talk.
    bool CanEnter() const { return m_enterFlag; }
    /// Plays one of the player's sound events (event 253 is its refusal).
    void PlaySound(int32 event, f32 volume = 1.0f);
    /// Whether an event PlaySound started still plays: it plays in the hero's sound scene, so
    /// the hero's own sound component never holds it.
    bool IsSoundPlaying(int32 event) const;
    /// Stops an event PlaySound started.
    void StopSound(int32 event, bool fadeOut);
    /// A one-shot event in another sound scene (2 holds the music and the jingles).
    void PlayInScene(int32 event, int32 scene);
    /// Stops the event in that scene, fading it out.
    void StopInScene(int32 event, int32 scene);
    virtual bool IsPlayingMusic() const { return false; }
    virtual bool IsWhistling() const;
    /// In the hero's own performance pose; the musicians answer once it is over.
    virtual bool IsPerforming() const { return false; }
    virtual bool IsDownThrusting() const { return false; }
    virtual bool IsInHeroSpecialState() const { return false; }
    virtual void StartAttack() {}
    virtual bool TryChargedAttack(f32 heldTime) { return (void)heldTime, false; }
    virtual bool StartDownThrust() { return false; }
    virtual void UseSubWeapon(int32 kind) { (void)kind; }
    void ClearContactFlags() override;
    /// Stops the player where it stands: contact flags cleared, idle requested, no velocity.
    virtual void Halt();
    virtual void ResetToIdle();
    virtual void CancelHeroAction() {}
    /// False: a fall out of the level is fatal.
    virtual bool TrySurvivePit() { return false; }
    virtual void RespawnAboveCamera();
    void StartKnockback() override { m_state.SetState(kPlayerState_ThrownBack, true); }
    virtual bool IsAttackStarting() const { return false; }
    bool IsComputerControlled() const override { return false; }
    void PlayAnim(const char* name, int32 loops, f32 rate, uint32 restart) override;
    void RefreshSubWeapon() override {}
    virtual bool IsArmorFiveWorn() const { return false; }
    virtual tbVector3 GetThrowVelocity(bool strong) const;
    virtual void Jolt(f32 speedY, f32 seconds);
    /// A boss that blows the hero about gives him a lighter fall, and takes it back.
    virtual void EnterLowGravity() {}
    virtual void ExitLowGravity() {}
    bool IsActiveAndAlive() const override { return IsActive() && !IsInDeathState(); }
    /// Joins the screen's active list: the displacer on, the camera follows again.
    virtual void Activate();
    /// Leaves the screen's active list: the displacer off, the camera no longer follows.
    virtual void Deactivate();
    bool IsDeactivated() const { return m_deactivated; }
    bool IsActive() const override { return m_isActive; }
    void SetVisible(bool visible) override;
    virtual void UpdateHeroResources(f32 dt) { (void)dt; }
    /// A hero's own reading of the frame's input, after the base has turned it into requests
    /// (a hero that sprints watches its double taps here).
    virtual void UpdateHeroInput(f32 dt) { (void)dt; }
    /// What sets this hero's play apart in the shared code: the row of its character number,
    /// unless the hero class hands its own.
    virtual const PlayerHeroRow& GetHeroRow() const { return PlayerHeroRow::ForCharacter(m_characterId); }
    virtual void RefreshHeroGear() {}
    virtual bool ShowsNameTag() const { return !m_hideTag; }
    virtual bool AcceptsPush(f32 x, f32 y, f32 z) const { return (void)x, (void)y, (void)z, true; }
    /// A hero's own test of a value (the first argument) against a limit of its own; no hero but
    /// the ones that name one passes it.
    virtual bool HeroQuery85(f32 value, f32 b, f32 c) const { return (void)value, (void)b, (void)c, false; }
    void ApplyImpulse(f32 x, f32 y, f32 z) override;
    virtual bool IsGrabbable() const;
    virtual void UpdateIdlePose();
    virtual bool IsInHeroSpecialStateB() const { return false; }
    virtual bool HasActorFlag1() const { return HasFlag(kFlag_UnscaledTime); }
    // --- [heroes] the copy marker -------------------------------------------------------------
    /// A hero built as a copy of another keeps its defaults and skips its set-up and states. The
    /// marker is an actor flag of its own: bit 0 is the destroy-pending bit.
    static constexpr uint32 kActorFlag_Copy = 8;
    bool IsCopyActor() const { return HasFlag(kActorFlag_Copy); }
    // --- [heroes] end -------------------------------------------------------------------------
    virtual void HitBySpikes(int32 direction) { (void)direction, m_state.SetState(kPlayerState_SpikeHit); }
    virtual void ProcessInput(f32 dt);
    virtual void UpdateMovementPhysics(f32 dt);
    virtual void OnLand();
    virtual void ResetAirActions() { m_airJumpCount = 0; }
    virtual void StopKnockback();
    /// An anchor lift took hold of the hero to haul it up; the heroes answer with their own
    /// lift pose, the base does nothing.
    virtual void OnLiftGrab() {}
    /// Set while an anchor lift hauls the hero.
    void SetLiftHeld(bool held) { m_liftHeld = held ? 1 : 0; }
    bool IsLiftHeld() const { return m_liftHeld != 0; }
    virtual int32 GetDeathDropCount() const { return 1; }
    /// Computes the death loss, spends it and leaves it where the player fell.
    virtual void DropOnDeath(bool moveUp = false);
    virtual void ResetHeroAction() {}
    virtual void ApplyEquipment() {}
    virtual void OnInvulnerabilityEnd(bool early) { (void)early; }
    virtual void SetupCombatCore(const AttackDef& attackDef, bool keepId);

    // --- CombatListener ---------------------------------------------------------------------
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    /// The kind (attack type) of the last hit that was to hurt the player, -1 before any.
    int32 GetLastDamageKind() const { return m_lastDamageKind; }
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnInvulnerableStart() override;
    void OnInvulnerableEnd() override;

    // --- tbStateListener ----------------------------------------------------------------------
    void OnEnterState() override;
    void EnterIdle();
    void EnterRun(const bool skipRunStart, const int32 from);
    void EnterSkid();
    void EnterFall();
    void EnterJump(const bool groundJumpGrant, const int32 from);
    void EnterLaunch();
    void EnterPitRescue();
    void EnterHurt(const int32 state, const int32 from);
    void EnterHurtJolt();
    void EnterHurtLaunched();
    void EnterHurtSlam();
    void EnterSpikeHit(const f32 facing);
    void EnterRevived(const f32 facing);
    /// Stunned or buried (pushed down into the ground) for a mash-out time.
    void EnterStunned(const int32 state);
    void EnterFloatUp();
    void EnterTossed(const int32 state, const f32 facing);
    void EnterCarried();
    void EnterShaken();
    void UpdateState() override;
    void UpdateRun(const f32 t, const f32 dt);
    void UpdateSkid(const f32 t, const f32 dt);
    void UpdateJump();
    void UpdateHurtJolt(const f32 t, const f32 dt);
    void UpdateHurtSlam();
    void UpdateSpikeHit(const f32 t);
    void UpdateCarried(const f32 dt);
    void UpdateShaken(const f32 t, const f32 dt);
    void OnExitState() override;

    // --- tbCollisionListener ------------------------------------------------------------------
    void OnCollision(const tbCollisionContact& contact) override;
    void OnCollisionEnd(const tbCollisionContact& contact) override;

    // --- Movement --------------------------------------------------------------------------------
    void DecelerateX(f32 amount);
    void ApplyFriction(f32 amount);
    void SlowDown(f32 decelX, f32 brakeY);
    void AccelerateX(f32 accel, f32 maxSpeed, bool horizontal);
    void TryTurnAround();
    void ApplyGravity();
    void ResetGravity();
    /// The body's gravity alone; the player's own gravity comes back with the next `ApplyGravity`.
    void SetBodyGravity(f32 gravity);
    void RestoreFeetSensorFilter();
    void ResetMaxFallSpeed() { m_maxFallSpeed = kMaxFallSpeed; }
    void LandOrFall();
    void AlignSpriteToBody();
    void LeaveWater();
    bool IsAtLadderTop() const;
    bool IsBelowLadderBottom(f32 margin) const;
    void StopAtViewEdge();
    /// A box of the body's half extents just below the player overlaps something it collides with.
    bool IsGroundBelow() const;
    /// A vertical ray of `depth` (negative: upward) beside the player meets nothing solid; an
    /// `xOffset` of 0 looks one unit to the side given by `left`.
    bool IsClearAt(f32 depth, f32 xOffset, bool left) const;
    /// The point `xOffset` beside the player lies past the view's right (dir > 0) or left edge.
    bool IsBeyondViewEdge(int32 dir, f32 xOffset) const;
    /// The player lies above the view's top (dir > 0) or below its bottom (dir < 0).
    bool IsBeyondViewTopOrBottom(int32 dir) const;
    tbShape GetBodyShape() const;
    /// The body shape grown by the hero's collect padding, for pickups.
    tbShape GetCollectBox() const;
    tbShape GetFeetBox() const;
    /// Dust kicked up behind the feet, against the way the player faces.
    void SpawnDust();
    void SetCollectPadding(const tbVector3& padding) { m_collectPadding = padding; }
    /// The level's second and third hard collision layers stop blocking anything.
    void MakeLayersPassable();

    // --- Combat reactions ------------------------------------------------------------------------
    void EndInvulnerability() override;
    void PlayHurtFeedback(bool countHit, bool heavy);
    /// True when the body touched `category` on a side that counts in the last physics step.
    bool TouchesHazard(uint32 category) const;
    /// "all", or "0" to "3" for an active player by number; anything else does nothing.
    static void Kill(const char* event);
    /// Kills this player with a hit of 100000.
    void Kill();
    void KillByChallenge() override {
        m_killedByChallenge = true;
        Kill();
    }
    bool WasKilledByChallenge() const { return m_killedByChallenge; }
    /// The challenge's disabled-move bits (gkEnvPlayer::SetDisabledMoves).
    enum DisabledMove : uint32 { kDisabledMove_Attack = 0x1, kDisabledMove_Jump = 0x10 };
    void SetDisabledMoves(uint32 moves) override { m_disabledMoves = moves; }
    uint32 GetDisabledMoves() const { return m_disabledMoves; }
    void BeginDeath(bool dropNow);
    void FallOutOfLevel(bool force);
    /// The death loss of `money` by the player's equipment and the session's rules.
    int32 ComputeDeathLoss(int32 money) const;

    // --- Input ---------------------------------------------------------------------------------
    bool IsJumpPressed() const;
    bool IsJumpHeld() const;
    bool IsAttackPressed() const;
    bool IsAttackHeld(bool ignoreControl) const;
    /// Left and right held: the controller and the scripted buttons (a versus fighter steered
    /// by a computer reads its virtual pad instead).
    virtual bool IsHoldingLeft() const;
    virtual bool IsHoldingRight() const;
    bool IsHoldingDown() const;
    bool IsHoldingUp() const;
    bool IsLeftPressed() const;
    bool IsRightPressed() const;
    bool IsDownPressed() const;
    bool IsUpPressed() const;
    bool IsRelicPressed() const;
    bool IsRelicHeld() const;
    tbController* GetController() const override { return m_controller; }
    bool IsInputEnabled() const override { return m_hasControl; }
    /// Turning control on clears the scripted buttons and the run speed.
    void SetInputEnabled(bool enabled) override;
    /// Indices outside 0..138 are logged and ignored.
    void SetScriptedInput(int32 index, bool on) override;
    bool GetScriptedInput(int32 index) const;
    void ClearScriptedInput() override;
    void UpdateInputBuffers(f32 dt);
    void ClearJumpBuffer() override { m_jumpBuffer = 0; }
    void RearmJumpBuffer() { Rearm(&m_jumpBuffer); }
    void RearmAttackBuffer() { Rearm(&m_attackBuffer); }
    void RearmRelicBuffer() { Rearm(&m_relicBuffer); }
    int32 GetJumpBuffer() const { return m_jumpBuffer; }
    int32 GetAttackBuffer() const { return m_attackBuffer; }
    int32 GetRelicBuffer() const { return m_relicBuffer; }
    /// While the act recorder runs: it advances and presses are buffered (never lowered).
    void UpdateRecordedInput(f32 dt);
    /// The act recorder's callback for every replayed act that is not a button; the value stored.
    int32 ApplyRecordedAct(int32 kind, int32 value);
    /// The form the recorder calls (user data: the player).
    static void OnRecordedAct(void* player, int32 kind, int32 value);
    /// Takes the input system's controller for the player's number again, unless the player
    /// made its own or replays input (a pad connected or reassigned during play takes effect).
    void RefetchController();
    tbControllerActRecorder& GetActRecorder() { return m_actRecorder; }
    gkEnvBanner* GetIntroBanner() const { return m_introBanner; }
    gkEnvBanner* GetIntroRoundBanner() const { return m_introRoundBanner; }
    bool IsInputMirrored() const { return m_mirrorInput; }
    void SetRecordInput(bool on) { m_recordInput = on; }
    bool OwnsController() const { return m_ownsController; }

    // --- Small queries and setters other subsystems call -------------------------------------
    int32 GetPlayerIndex() const override { return m_playerIndex; }
    int32 GetTeam() const { return m_team; }
    bool IsSameTeam(const Player& other) const { return m_team == other.m_team; }
    /// A co-op partner other than player 0 answers with player 0's money.
    int32 GetMoney() const { return GetSharedMoney(); }
    int32 GetMoneyTotal() const override { return GetMoney(); }
    void GiveMoney(int32 amount) override { AddMoney(amount); }
    int32 GetMaxMagic() const override { return m_maxMagic; }
    int32 GetMagic() const { return m_magic; }
    int32 GetMaxHealth() const override { return int32(m_combat.GetMaxHealth()); }
    const tbVector3& GetCollisionOffset() const { return m_collisionOffset; }
    /// Where the player comes back: the last ground it stood on.
    const tbVector3& GetRespawnPoint() const override { return m_lastGroundPos; }
    bool IsDead() const;
    bool IsExitingStage() const override { return m_state.GetState() == kPlayerState_ExitStage; }
    bool IsDeadOrCelebrating() const override;
    bool IsInCelebrateState() const { return m_state.GetState() == kPlayerState_Celebrate || m_celebrating; }
    bool IsDoubleSize() const;
    void AllowAirJumpIfLeft();
    bool CanAirJump() const;
    void AdvanceDeathClock();
    void SetHitImmune(bool on);
    void AddExchangeGem() { m_exchangeGems = m_exchangeGems < 5 ? m_exchangeGems + 1 : 5; }
    int32 GetExchangeGems() const { return m_exchangeGems; }
    bool IsInWater() const { return (m_moveFlags & kMove_InWater) != 0; }
    bool IsGhost() const { return m_state.GetState() == kPlayerState_Ghost; }
    /// False for an entity of type 30, 77, 78, 80, 82, 99, 138, 141 or 182.
    static bool IsSafeContactType(const tbActor* entity, int32 type);
    bool IsJumpAllowed() const { return m_flags.HasAnyFlag(kCondition_JumpAllowed); }
    bool HasClimbOrEntranceContact() const { return m_flags.HasAnyFlag(kCondition_Contacts); }
    bool HasChestFlag() const { return m_flags.HasAnyFlag(kCondition_Chest); }
    void ClearLadderTopFlag() { m_flags.ClearFlags(kCondition_ClimbUp); }
    void ClearForcedStateFlags() { m_flags.ClearFlags(kCondition_ForcedStateMask); }
    void ClearJumpAllowed() { m_flags.ClearFlags(kCondition_JumpAllowed); }
    bool HasClimbOrEntranceContactWithControl() const;
    bool HasBounceContactWithControl() const;
    void SetLadder(tbPhysicsComponentBox2D* ladder);
    tbPhysicsComponentBox2D* GetLadder() const { return m_ladder; }
    RailListener& GetRailListener() { return m_rail; }
    void KeepAttackHeldTime();
    void SetCelebrating(bool on) { m_celebrating = on; }
    bool IsJumpStarting() const;
    void ResetJumpHoldTime();
    tbVector3 GetBodyVelocity() const;
    /// Per-axis setters of the velocity the body moves by (a character body's own, which its
    /// step sweeps), keeping the other axis.
    void SetVelocityX(f32 x);
    void SetVelocityY(f32 y);
    tbVector3 GetBodyLastMove() const;
    void SetDisplacerEnabled(bool on) override { m_displacer.SetEnabled(on); }
    void SetFighterTimer(f32 seconds) { m_fighterTimer = seconds; }
    f32 GetTagDepth() const { return kTagDepth; }
    f32 GetArrowHeight() const { return m_coopArrowHeight; }
    tbList* GetScreenList() const { return m_envLink.GetList(); }
    bool ShowsDeathPosition() const;
    const tbVector3& GetDeathPosition() const { return m_deathPosition; }
    void SetDeathPosition(const tbVector3& position) { m_deathPosition = position; }
    bool CanHostRespawn(bool strict) const override;
    /// The level-clear "menu_player_short" or, for a computer fighter, "menu_ai_short" with the
    /// player number.
    void SetNameTagText();
    /// The player's short name ("P2", or the computer's word) in the menus' language.
    std::string GetShortName(bool computer) const;

    // --- Presence: masks, placement and the co-op tag ------------------------------------------
    /// The attack mask of the mode: team mates of versus, the battleground, exchange screens
    /// and challenges never strike each other.
    void ResetAttackMask();
    void ResetTeamMask();
    /// Makes another core (a thrown object, a summon, an explosion) act for this player: its
    /// attack carries the player index, strikes with the player's team bits and the enemy bit,
    /// with `withTeam` defends as the player's team, and with `dropHeroBit` no longer strikes heroes.
    void ModifyCombatCore(CombatCore* core, bool withTeam, bool dropHeroBit) const;
    uint32 GetAttackMask() const { return m_attackMask; }
    uint32 GetTeamMask() const { return m_teamMask; }
    /// Leaves the stage (not for versus fighters): off the active list and into ExitStage.
    void ExitStage();
    void SetRespawnPoint(const tbVector3& point);
    /// Placed at the level start in Spawn.
    void SpawnAt(const tbVector3& at, bool faceRight);
    /// Co-op heroes stand apart at the start point.
    void PlaceForLevelStart(const tbVector3& at, bool faceRight);
    /// Outside the battleground, in a co-op session, the name tag shows for `seconds`.
    void ShowCoopTag(f32 seconds);
    /// A warp streak from `start` to the player (or to `target` when it is not zero) takes the
    /// pose prop's place.
    void StartWarpEffect(const tbVector3& start, const tbVector3& target, int32 mode, f32 seconds);
    tbActor* GetPoseProp() const { return m_poseProp.Get(); }
    f32 GetCoopDelay() const { return m_coopDelay; }
    /// The co-op tag and arrow: shown while the co-op delay runs, blinking in its last two seconds.
    void UpdateNameTag(f32 dt);
    void SetArrowHeight(f32 height);
    /// The holder of a hidden pose lets go; HiddenRespawn then looks for a place to reappear.
    void ClearHiddenHold() { m_hiddenHold.Set(nullptr); }

    // --- State requests ---------------------------------------------------------------------------
    void LeaveStateToIdle();
    void StartFloatUp();
    void StartHurtLoop();
    void StartLunge();
    /// A stun that lands only on a player standing on ground (and that the hit test lets through).
    void StunIfOnGround(bool clearFlags);
    /// A stun that only the hit test can refuse; it forces Stunned.
    void StartStunned(bool clearFlags);
    using gkEnvPlayer::EnterFlipDoor;
    /// Into the flip door at `point`; a co-op partner of players 0 and 1 is pulled along.
    void EnterFlipDoor(const tbVector3& point);
    /// A launch barrel takes the player in: held inside it (61) with the point it will be shot to.
    void EnterBarrel(const tbVector3& target);
    /// The barrel fires: the player flies to the point it was given (62).
    void LaunchFromBarrel();
    /// Out of play (true) in the same frame, or only forgetting the chest (false).
    void Suspend(bool enter);
    const tbVector3& GetScriptTarget() const { return m_scriptTarget; }
    const tbVector3& GetScriptFrom() const { return m_scriptFrom; }
    f32 GetDeathClock() const { return m_deathClock; }
    f32 GetLadderRegrabDelay() const { return m_ladderRegrabDelay; }

    // --- Hit stop and palette flash -------------------------------------------------------------
    /// Stops the player for `seconds` (1/3 s for 0 or less): its components run with a step of
    /// 0 while the sprite shakes.
    void StartHitStop(f32 seconds);
    f32 GetHitStopTime() const { return m_hitStopTime; }
    /// The money gain shown now (null once its moment has passed).
    tbActor* GetMoneyNumber() const { return m_resources.GetMoneyNumber(); }
    void StartPaletteFlash(f32 seconds) { m_paletteFlashTime = seconds; }
    f32 GetPaletteFlashTime() const { return m_paletteFlashTime; }
    f32 GetFlashStrength() const { return m_flashStrength; }
    void SetInvulnerableBlink(f32 seconds) { m_invulnBlinkTime = seconds; }
    f32 GetInvulnerableBlink() const { return m_invulnBlinkTime; }
    f32 GetInvulnerability() const { return m_invulnTime; }
    void SetProtectTime(f32 seconds) { m_protectTime = seconds; }
    f32 GetProtectTime() const { return m_protectTime; }

    // --- What the gameplay screen asks of a player (gkEnvPlayer) ------------------------------
    tbActor* GetActor() override { return this; }
    int32 GetPlayerState() const override { return m_state.GetState(); }
    void RequestPlayerState(int32 state) override { m_state.SetState(state); }
    bool IsOnGround() const override;
    bool WantsReturnToMap() const override { return m_returnToMap; }
    void StartFalling() override;
    void EnterSkyFallMode() override { m_skyFall = true; }
    void SetFallAnchor(const tbVector3& anchor, f32 strength) override {
        m_fallAnchor = anchor;
        m_fallAnchorStrength = strength;
        m_hasFallAnchor = true;
    }
    bool IsInSkyFall() const { return m_skyFall; }
    bool HasFallAnchor() const { return m_hasFallAnchor; }
    const tbVector3& GetFallAnchor() const { return m_fallAnchor; }
    f32 GetFallAnchorStrength() const { return m_fallAnchorStrength; }
    void StartHiddenPose(tbActor* leader) override;
    void KeepBufferedInput(f32 dt) override { UpdateRecordedInput(dt); }
    bool AllowsRoomChange() const override;
    bool StateAllowsRoomChange() const override { return m_flags.HasAnyFlag(kCondition_Contacts); }
    bool AllowsInstantRoomChange() const override { return m_flags.HasAnyFlag(kCondition_Bounce); }
    bool AllowsRoomChangeUp() const override;
    void BeginRoomTransition(bool follower, int32 state, tbActor* carrier) override;
    void EndRoomTransition(bool follower) override;
    void MoveBetweenPoints(f32 dt, bool follower, const tbVector3& from, const tbVector3& to, f32 fraction) override;
    void SnapToRoom(bool force) override;
    bool ApplyConveyor(tbActor* belt, f32 speed) override;
    void SetCarrier(tbActor* platform) override { m_carrier.Set(platform); }
    tbActor* GetCarrier() const override { return m_carrier.Get(); }
    void TakeCarriedValues(const PlayerStageRecord& record) override;
    void RespawnAtCheckpoint(const CheckpointRecord& checkpoint) override;
    void PlaceAtRespawnPoint(const tbVector3& position, bool faceRight) override;
    void StartCatapultLanding() override;
    void ReturnToIdle(bool force) override { m_state.SetState(kPlayerState_Idle, force); }
    /// A scene takes the hero over: scripted inputs released, movement stopped, the scene hold.
    void HoldForScene();
    /// The point the camera eases from, placed by a scene that moved the view itself.
    void SetCameraPoint(const tbVector3& point) { m_cameraLag = point; }
    void RequestIdle() override;
    int32 GetCharacterType() const override { return m_characterId; }
    f32 GetTimeInState() const override { return m_state.GetTimeInState(); }
    tbPhysicsComponentBox2D* GetBody() const override { return m_body; }
    bool IsDeathOrCelebrationDone(f32 seconds) const override;
    bool IsInDownwardAttack() const override { return IsDownThrusting(); }
    bool IsInDashSlash() const override { return false; }
    f32 GetFrameStartX() const override { return m_frameStartX; }
    int32 GetMovementMode() const override { return m_movementMode; }
    tbActor* GetHolder() const override { return m_holder; }
    tbActor* GetChestLink() const override { return m_chestLink; }
    f32 GetGemWaitTime() const override { return m_gemWaitTime; }
    tbActor* GetGemWaitTarget() const override { return m_gemWaitTarget; }
    void SetGemWait(f32 seconds, tbActor* gem) override;
    void SetConditionFlags(uint32 mask) override { m_flags.SetFlags(mask); }
    void ClearConditionFlags(uint32 mask) override { m_flags.ClearFlags(mask); }
    bool HasAnyConditionFlag(uint32 mask) const override { return m_flags.HasAnyFlag(mask); }
    bool IsScriptLockable() const override { return m_scriptLockable != 0; }
    void OnScriptLock() override {}
    void StopAndIdle() override;
    void StartCelebrate(bool fancy, f32 delay, bool flag) override;
    void EndCelebrate() override;
    void SetCelebrateOverride(bool on) override { m_celebrateOverride = on; }
    void StartCampfireRest() override;
    /// Shows a gained item: items 141 and 142 are held up, every other one presented (items 203
    /// to 205 start the pose again when it already runs).
    void PresentItem(int32 itemId) override;
    /// The pose in which the hero holds out his chalice to be filled ("presentItem", with the
    /// presented pickup); forced, it first lets go of the pickup of an earlier pose.
    void StartPourPose(bool force);
    /// Ichor poured into the presented chalice: the presented pickup becomes that item and the
    /// hero takes it, as a pickup of it would give it (a chalice's ichor fills the first empty
    /// chalice).
    void ReceiveIchor(int32 itemType);
    /// The sound of an action the hero may not take.
    void PlayRefuseSound();
    void StartCampfireSleep(bool withBubble) override;
    void StartCatapultFling(bool flag) override;
    void MoveToPoint(const tbVector3& target, f32 seconds, bool flag) override;
    void TakeScriptedHit(bool clearFlags) override;
    void SetPosition(const tbVector3& position, bool moveTrail) override;
    void SetHorizontalSpeed(f32 speed) override { m_speedX = speed; }
    void RestoreCollisionFilter() override;
    void SetGhostCollisionFilter() override;
    /// Tints the hero's sprite and its fairy's.
    void SetTint(uint32 colour) override;
    /// The sprite's offset from the hero, its z the draw depth (as the sprite has it now).
    const tbVector3& GetSpriteOffset() const override;
    void SetSpriteOffset(const tbVector3& offset) override;
    /// The sprite's draw depth: the z of its offset.
    void SetSpriteDepth(f32 depth) override;
    void SetSoundEnabled(bool enabled) override { m_soundEnabled = enabled; }
    /// The campaign's sound in the music scene, for the first active player only.
    void PlayCampaignSound() override;
    void StopCampaignSound();
    void SetRailsEnabled(bool enabled) override { m_railsEnabled = enabled; }
    bool HasFairy() const override { return GetFairy() != nullptr; }
    /// The companion byte: whether the companion may show with the player now. Hurt, knocked-out
    /// and zapped fighters clear it; the companion reads it every frame.
    void SetCompanionShown(bool on) { m_companionShown = on; }
    bool IsCompanionShown() const { return m_companionShown; }
    /// The first byte hides the fairy while it is set; the second brings it to the hero's side at
    /// once, as after a warp that moved him.
    void SetFairyFlags(uint8 hidden, uint8 toHero) override;
    void SetFairyHold(bool) override {}
    /// The fairy's sprite offset z, which is its draw depth.
    void SetFairySpriteOffsetZ(f32 z) override;
    void SetFairySpriteDepth(f32 depth) override { SetFairySpriteOffsetZ(depth); }
    void SetHealth(uint8 health, bool refreshHud) override;
    f32 GetCombatHealth() const override { return m_combat.GetHealth(); }
    void SetCombatHealth(f32 health) override { m_combat.SetHealth(health); }
    void SetMagic(int32 magic) override;
    void SetMaxMagic(int32 magic) override;
    void SetMaxHealth(int32 health) override;
    void SetArmor(int32 armor) override;
    void ExtendInvulnerability(f32 seconds) override;
    void ResetMoneyStreak() override;
    void AddUpgrades(uint32 mask, bool save) override;
    void SetEnterFlag(bool on) override { m_enterFlag = on; }
    void SetAuxFlag(bool on) override { m_auxFlag = on; }
    void SetItemUseFlag(bool on) override { m_itemUseFlag = on; }
    void SetRelicBlocked(bool blocked) override { m_relicBlocked = blocked; }
    void SetBossFlag(bool on) override { m_bossFlag = on; }
    void SetBossFightFlag(bool on) override { m_bossFightFlag = on; }
    void SetHeroModeFlag(bool on) override { m_heroModeFlag = on; }
    void SetSceneFlag(bool on) override { m_sceneFlag = on; }
    void SetDisplaceFlag(bool on) override { m_displaceFlag = on; }
    void SetInputOverride(bool on) override { m_inputOverride = on; }
    void SetActiveMark(bool on) override { m_activeMark = on; }
    void SetScriptFlag(bool on) override;
    void SetControlMark(bool on) override { m_controlMark = on; }
    void SetNoDeathDrop(bool on) override { m_noDeathDrop = on; }
    void SetWaitingMarker(bool on) override { m_waitingMarker = on; }
    bool HasWaitingMarker() const override { return m_waitingMarker; }
    void SetQuickDeath(bool on) override { m_quickDeath = on; }
    void SetForceDown(bool on) override { m_forceDownHeld = on; }

    /// Enters or leaves the screen's active list.
    void SetActive(bool active);
    bool IsInRoomTransition() const { return m_inRoomTransition; }
    int32 GetRoomTransitionState() const { return m_roomTransitionState; }
    bool IsVisible() const { return m_visible; }
    void SetReturnToMap(bool on) { m_returnToMap = on; }
    void SetHasControl(bool on) { m_hasControl = on; }
    bool HasControl() const { return m_hasControl; }
    void SetReplayInput(bool on) { m_replayInput = on; }
    /// While set (above 0), an upward room change needs the player above it.
    void SetRoomUpHeight(f32 height) { m_roomUpHeight = height; }

    /// Replaces the character body (a hero's own body, a test's); the player owns it.
    void SetBody(tbPhysicsComponentBox2D* body);
    tbPhysicsComponentBox2D* GetFeetSensor() const { return m_feetSensor; }
    tbStateComponent& GetState() { return m_state; }
    const tbStateComponent& GetState() const { return m_state; }
    FlagsComponent& GetFlags() { return m_flags; }
    CombatCore& GetCombat() { return m_combat; }
    const CombatCore& GetCombat() const { return m_combat; }
    tbAnimComponent* GetAnim() const override { return m_anim; }
    CrushDetector* GetCrushDetector() const { return m_crushDetector; }
    DepenetrationResolver& GetDepenetration() { return m_depenetration; }
    ProximityDisplacerListener& GetDisplacer() { return m_displacer; }
    PlayerCameraTarget& GetCameraFocus() { return m_cameraFocus; }
    /// The camera's point for this player starts at `point` and eases toward the player on the
    /// axes asked at `rate` units a second (the other axis keeps to the player).
    void SetCameraPoint(const tbVector3& point, bool catchUpX, bool catchUpY, f32 rate);
    const tbVector3& GetCameraPoint() const { return m_cameraLag; }
    const PlayerResources& GetResources() const { return m_resources; }
    KnockbackComponent& GetKnockback() { return m_knockback; }
    VelocityFadeComponent& GetVelocityFade() { return m_velocityFade; }
    WindReceiver& GetWind() { return m_wind; }
    OxygenBubbleComponent* GetOxygen() const { return m_oxygen; }
    LightningFlashComponent& GetLightning() { return m_lightning; }
    ViewEdgeKeeper& GetViewKeeper(int32 index) { return m_viewKeepers[index & 1]; }
    CameraEdgeBlockComponent& GetCameraEdgeBlock() { return m_cameraEdgeBlock; }
    /// A wall on that side: the body touches one, or the camera's view edge holds the hero.
    bool IsAtWall(bool left) const;
    tbTextComponent* GetNameTag() const { return m_nameTag; }
    tbAnimComponent* GetCoopArrow() const { return m_coopArrow; }
    const tbStringTable& GetMenuStrings() const { return m_menuStrings; }
    const PlayerMovement& GetMovement() const { return m_move; }
    void SetMovement(const PlayerMovement& movement) { m_move = movement; }
    int32 GetPaletteIndex() const { return m_paletteIndex; }
    bool UsesRelicOnButtonC() const { return m_relicOnButtonC; }
    int32 GetArmor() const { return m_armor; }
    int32 GetWeapon() const { return m_weapon; }
    uint32 GetUpgradeFlags() const { return m_upgradeFlags; }
    int32 GetSubWeaponType() const { return m_subWeaponType; }
    /// While locked the player cannot cycle sub-weapons.
    void SetSubWeaponSwitchLock(bool locked) { m_relicSelectLocked = locked; }
    bool IsSubWeaponSwitchLocked() const { return m_relicSelectLocked; }
    int32 GetRelicBindingMask() const { return m_relicBindingMask; }
    f32 GetAliveTime() const { return m_aliveTime; }
    f32 GetDamageTakenFactor() const { return m_damageTakenFactor; }
    bool IsHardMode() const { return m_hardMode; }
    bool IsHitImmune() const { return m_hitImmune; }
    bool IsExchangePlayer() const { return m_exchangePlayer; }
    bool IsStreetGhost() const { return m_streetGhost; }
    bool IsCameraTracked() const { return m_cameraTracked; }
    const tbVector3& GetHurtKnockVelocity() const { return m_hurtKnockVelocity; }
    const tbVector3& GetLevelStartPosition() const { return m_levelStartPos; }
    const tbVector3& GetLastGroundPosition() const { return m_lastGroundPos; }
    const tbVector3& GetLastSafeGroundPosition() const { return m_lastSafeGroundPos; }
    const tbVector3& GetLastStandPosition() const { return m_lastStandPos; }
    const tbVector3& GetLastPosition() const { return m_lastPos; }
    const tbVector3& GetPreviousPosition() const { return m_prevPos; }
    bool IsFrameSafe() const { return m_frameSafe; }
    uint8 GetMoveFlags() const { return m_moveFlags; }
    void SetPendingMoveFlags(uint8 flags) { m_pendingMoveFlags = flags; }
    uint8 GetPendingMoveFlags() const { return m_pendingMoveFlags; }
    f32 GetGravity() const { return m_gravity; }
    f32 GetMaxFallSpeed() const { return m_maxFallSpeed; }
    int32 GetMoneyCap() const { return m_resources.GetMoneyCap(); }
    bool IsDownPoseActive() const { return m_downPoseActive; }
    bool IsSweatActive() const { return m_sweatActive; }
    bool IsLookUpActive() const { return m_lookUpActive; }
    f32 GetDownPoseTime() const { return m_downPoseTime; }
    bool HasFrameContact() const { return m_frameContact; }
    f32 GetStaggerTime() const { return m_staggerTime; }
    const tbVector3& GetHurtLaunchVelocity() const { return m_hurtLaunchVelocity; }
    int32 GetDeathCount() const override { return m_deathCount; }
    int32 GetEnteredFromState() const { return m_enteredFromState; }
    f32 GetJumpHoldTime() const { return m_jumpHoldTime; }
    uint8 GetAirJumpCount() const { return m_airJumpCount; }
    f32 GetCoyoteTime() const { return m_coyoteTime; }
    int32 GetWaterContacts() const { return m_waterContacts; }
    bool IsTouchingLadder() const { return m_touchingLadder; }
    tbActor* GetContactEntity() const { return m_contactEntity.Get(); }
    int32 GetContactType() const { return m_contactType; }
    /// The last sound event the player started (0 for none).
    int32 GetLastSound() const { return m_lastSound; }
    int32 GetMoneyLostTotal() const { return int32(m_lastDeathLoss); }
    void SetInputProcessing(bool on) { m_inputProcessing = on ? 1 : 0; }
    void SetSlideAllowed(bool on) { m_slideAllowed = on; }
    void SetKeepMomentum(bool on) { m_keepMomentum = on; }
    void SetSpikesKill(bool on) { m_spikesKill = on; }
    void SetReducedDeathLoss(bool on) { m_reducedDeathLoss = on; }
    void SetPitRescue(bool on) { m_pitRescue = on; }
    /// While clear, falling out of the level does not kill (a scripted ride carries the hero).
    void SetPitCheck(bool on) { m_pitDeathEnabled = on; }
    bool IsPitCheckOn() const { return m_pitDeathEnabled; }
    void SetUntouchable(bool on) { m_untouchable = on; }
    void SetEventFlag(bool on) override { m_eventFlag = on; }
    bool HasEventFlag() const { return m_eventFlag; }
    void SetSceneHold(bool on) override { m_sceneHold = on; }
    void SetFallOutRecovery(bool on) override { m_fallOutRecovery = on; }
    bool HasFallOutRecovery() const { return m_fallOutRecovery; }
    /// How far above the view's bottom a recovered player is put back, and the upward speed he
    /// is given to make it back onto the arena.
    static constexpr f32 kFallOutRecoveryRise = 1.6f, kFallOutRecoveryLaunch = 32.0f;
    /// Puts a fallen player back above the view's bottom, rising, with his air moves back.
    void RecoverFromFallOut();
    bool IsSceneHeld() const { return m_sceneHold; }
    void SetCutsceneFlag(bool on) override { m_cutsceneFlag = on; }
    bool HasCutsceneFlag() const { return m_cutsceneFlag; }
    void SetStrongAttack(bool on) { m_strongAttack = on; }
    void SetLaunchTarget(const tbVector3& target) { m_launchTarget = target; }
    void SetHurtLaunchVelocity(const tbVector3& v) { m_hurtLaunchVelocity = v; }

    /// What the utilities set, read back by the player's own code.
    struct ScriptBytes {
        bool enter, aux, itemUse, relicBlocked, boss, bossFight, heroMode, scene, displace, inputOverride, activeMark,
            script, controlMark, noDeathDrop, quickDeath, forceDown, celebrateOverride;
    };
    ScriptBytes GetScriptBytes() const;
    bool IsScriptedButtonHeld(int32 button) const { return GetScriptedInput(button); }
    int32 GetScriptedPressCount() const { return m_scriptedPressCount; }
    f32 GetHorizontalSpeed() const { return m_speedX; }
    bool IsCelebratePending() const { return m_celebratePending; }
    bool IsFancyCelebration() const { return m_celebrateFancy; }
    const tbVector3& GetMoveTarget() const { return m_moveTarget; }
    /// A scene's point that the player's scripted moves head for, and their speed.
    void SetScriptedMoveTarget(const tbVector3& target, f32 speed) {
        m_moveTarget = target;
        m_scriptedMoveSpeed = speed;
    }
    f32 GetScriptedMoveSpeed() const { return m_scriptedMoveSpeed; }
    /// The actor a scene puts in the player's hands, and the flag of that hold.
    void SetHeldObject(tbActor* object) { m_heldObject.Set(object); }
    tbActor* GetHeldObject() const { return m_heldObject.Get(); }
    void SetHoldFlag(bool on) { m_holdFlag = on; }
    bool IsHoldingFlaggedObject() const override { return m_holdFlag && m_heldObject.Get(); }
    uint32 GetTint() const { return m_tint; }
    f32 GetSpriteDepth() const { return m_spriteDepth; }
    bool IsSoundEnabled() const { return m_soundEnabled; }
    bool AreRailsEnabled() const { return m_railsEnabled; }
    uint32 GetUpgrades() const { return m_upgradeFlags; }
    /// The name hash of the last animation asked for; 0 before any.
    uint32 GetLastAnimHash() const { return m_lastAnimHash; }
    uint32 GetLastScriptedHitFlags() const { return m_lastScriptedHitFlags; }
    void SetCharacterType(int32 type) { m_characterId = type; }
    /// The anim trail that follows the sprite (null when the hero has none).
    tbComponent* GetAnimTrail() const { return m_trail; }
    /// The versus story character (0 to 19) a fighter plays; -1 for every other player.
    int32 GetStoryCharacter() const { return m_storyCharacter; }
    void SetStoryCharacter(int32 character) { m_storyCharacter = character; }
    void SetMovementMode(int32 mode) { m_movementMode = mode; }
    void SetHolder(tbActor* holder) { m_holder = holder; }
    void SetChestLink(tbActor* chest) { m_chestLink = chest; }
    /// The frame's safe-position byte that lets a partner re-enter beside the player.
    void SetPlaced(bool placed) { m_frameSafe = placed; }
    void SetBattleWord(int32 word) { m_battleMode = word; }
    void SetTeam(int32 team) { m_team = team; }
    int32 GetBattleWord() const { return m_battleMode; }
    /// The marker shown at the screen edge while the player is held out of play (null until then).
    OffscreenIcon* GetOffscreenIcon() const;

protected:
    friend class PlayerCameraTarget;
    friend class VehicleHandOver;

    static bool IsPlayerIndex(int32 index) { return index >= 0 && index < kPlayerMax; }
    /// A replayed PassBy player reads every left query as right and every right one as left.
    const char* LeftActionName() const { return m_mirrorInput ? "right" : "left"; }
    const char* RightActionName() const { return m_mirrorInput ? "left" : "right"; }
    gkEnv* GetScreen() const { return m_screen; }
    /// A controller query that counts when above 0; false without a controller.
    bool ActionPressed(const char* action) const;
    bool ActionHeld(const char* action) const;
    bool ActionHeldOrPressed(const char* action) const;
    static void Rearm(int32* buffer) {
        if (*buffer > 0) *buffer = kPressBufferFrames;
    }
    void ChooseController();
    void AdvancePaletteFlash(f32 dt);
    void SetFlashStrength(f32 strength);
    void AdvanceHitStopShake(f32 dt);
    void UpdateBlink(f32 dt);
    void UpdateProtectTime(f32 dt);
    void UpdateControllerLight(f32 dt);
    /// The steps of the control update that run in every state.
    void ForgetLadderEnterHeight();
    /// A player below the camera's view is brought back where falling out is recovered from.
    void RecoverBelowView();
    void UpdateHeldSideFlags();
    void UpdateConveyorStop();
    void UpdateAnimSlow(f32 dt);
    void UpdateLadderRegrab(f32 dt);
    /// An icon stays in its drop pose unless a death or an own state is about to take over.
    void KeepIconInBattleDrop();
    /// The sprite's size for the double and giant sizes.
    void ApplySizeScale();
    /// The event flag's hand-back, run by the control update.
    void HandControlBackForEvent();
    void UpdateDemoMode(f32 dt);
    void UpdateExtraBodies();
    void UpdateBattlegroundClock(f32 dt);
    void UpdateSafePosition();
    void RemoveEmbeddedComponents();

    gkEnv* m_screen;
    tbListNode m_envLink;
    tbStateComponent m_state;
    FlagsComponent m_flags;
    tbSoundComponent m_sound;
    bool m_hasControl = true;
    tbControllerActRecorder m_actRecorder;
    tbAnimComponent* m_anim = nullptr;
    tbAnimComponent* m_sleepBubble = nullptr;
    PlayerCameraTarget m_cameraFocus;
    bool m_cameraTracked = true;
    LightningFlashComponent m_lightning;
    tbPhysicsComponentBox2D* m_body = nullptr;
    tbPhysicsComponentBox2D* m_feetSensor = nullptr;
    tbPhysicsComponentBox2D* m_extraBody = nullptr;
    tbVector3 m_extraBodyOffset;
    ViewEdgeKeeper m_viewKeepers[2];
    CameraEdgeBlockComponent m_cameraEdgeBlock;
    CrushDetector* m_crushDetector = nullptr;
    CombatCore m_combat;
    f32 m_invulnBlinkTime = 0.0f;
    f32 m_blinkPhase = 0.0f;
    f32 m_invulnTime = 0.0f;
    KnockbackComponent m_knockback;
    PlayerMovement m_move;
    f32 m_speedX = 0.0f;
    f32 m_slideTime = 0.0f;
    f32 m_jumpHoldTime = 0.0f;
    VelocityFadeComponent m_velocityFade;
    uint8 m_moveFlags = 0;
    uint8 m_pendingMoveFlags = 0;
    f32 m_damageTakenFactor = 1.0f;
    bool m_hasGroundRecord = false;
    tbVector3 m_lastGroundPos;
    tbVector3 m_lastSafeGroundPos;
    tbVector3 m_respawnPoint;
    tbPhysicsComponentBox2D* m_ladder = nullptr;
    tbVector3 m_ladderLastPos;
    tbVector3 m_ladderDelta;
    tbVector3 m_ladderCarry;
    int32 m_magic = 0;
    int32 m_maxMagic = 0;
    PlayerResources m_resources;
    bool m_quickDeath = false;
    bool m_downPoseFlag = true;
    int32 m_playerIndex;
    int32 m_battleMode = 0;
    bool m_isActive = true;
    bool m_freeMagic = false;
    int32 m_subWeaponType = 0;
    int32 m_prevSubWeaponType = -1;
    int32 m_armor = 0;
    int32 m_weapon = 0;
    uint32 m_upgradeFlags = 0;
    int32 m_scriptedPressCount = 0;
    uint8 m_scriptedInput[kScriptedButtonCount] = {};
    tbController* m_controller = nullptr;
    bool m_ownsController = false;
    WindReceiver m_wind;
    RailListener m_rail;
    OxygenBubbleComponent* m_oxygen = nullptr;
    DepenetrationResolver m_depenetration;
    ProximityDisplacerListener m_displacer;
    f32 m_aliveTime = 100.0f;
    f32 m_coyoteTime = 0.0f;
    int32 m_lastGroundContact = 0;
    tbVector3 m_hurtKnockVelocity{-8.0f, 20.0f, 0.0f};
    uint8 m_airJumpCount = 0;
    f32 m_maxFallSpeed = kMaxFallSpeed;
    f32 m_gravity = kGravity;
    /// The prop a pose or warp shows in the player's place; a reference, as the screen may delete it.
    tbActorRef m_poseProp;
    tbComponent* m_trail = nullptr;
    tbVector3 m_collisionOffset;
    /// The sprite's height under the body as the body was built: the bundle's collision box
    /// lifts the body off the sprite's feet, and aligning brings the sprite back there.
    f32 m_alignedSpriteY = 0.0f;
    tbTextComponent* m_nameTag = nullptr;
    tbAnimComponent* m_coopArrow = nullptr;
    f32 m_coopArrowHeight = kCoopArrowHeight;
    tbStringTable m_menuStrings;
    f32 m_paletteFlashTime = 0.0f;
    f32 m_flashStrength = 0.0f;
    f32 m_hitStopTime = 0.0f;
    f32 m_hitStopTotal = 0.0f;
    int32 m_paletteIndex;
    bool m_relicOnButtonC = false;
    int32 m_team = 0;
    tbVector3 m_lastStandPos;
    tbVector3 m_lastPos;
    tbVector3 m_prevPos;
    bool m_canCollect = true;
    bool m_doubleSize = false;
    bool m_airJumpLocked = false;
    int32 m_exchangeGems = 0;
    bool m_celebrating = false;
    f32 m_deathClock = 0.0f;
    bool m_showDeathPosition = true;
    int32 m_characterId = kDefaultCharacterType;
    int32 m_storyCharacter = -1;
    bool m_isVehicle = false;
    tbVector3 m_cameraHoldPoint;

    // Input (the press buffers count frames).
    int32 m_jumpBuffer = 0;
    int32 m_attackBuffer = 0;
    int32 m_relicBuffer = 0;
    bool m_replayInput = false;
    bool m_recordInput = false;
    bool m_forceDownHeld = false;
    bool m_downPoseActive = false;
    f32 m_downPoseTime = 0.0f;
    bool m_sweatActive = false;
    bool m_lookUpActive = false;
    bool m_iconMode = false;
    int32 m_relicBindingMask = 0;
    f32 m_turnSpeed = 0.0f;
    f32 m_attackHeldTime = 0.0f;
    f32 m_attackHeldTimePrev = 0.0f;
    /// The player's own always-enter byte and the touched entity's type.
    bool m_alwaysEnter = false;
    int32 m_contactType = 0;
    /// What the player stands on; a reference, so an entity deleted underfoot leaves nothing.
    tbActorRef m_contactEntity;
    bool m_contactReleased = false;

    // The camera target's lag (read and written by PlayerCameraTarget and the states).
    tbVector3 m_cameraLag;
    uint8 m_cameraLagBoth = 0;
    uint8 m_cameraLagXDone = 0;
    f32 m_cameraLagSpeed[2] = {kCameraLagSpeedX, kCameraLagSpeedY};
    tbVector3 m_deathPosition;

    // Hit stop, protection, death and resources.
    bool m_hitStopShake = false;
    tbVector3 m_hitStopSpriteOffset;
    tbVector3 m_collectPadding;
    f32 m_protectTime = 0.0f;
    bool m_hardMode = false;
    bool m_hitImmune = false;
    bool m_deathMarker = false;
    f32 m_ladderEnterFlag = 0.0f;
    f32 m_ladderRegrabDelay = 0.0f;
    bool m_lightActive = false;
    uint32 m_deathLightColor = 0;
    f32 m_deathFade = 0.0f;
    bool m_hideTag = false;
    bool m_exchangePlayer = false;
    bool m_streetGhost = false;
    tbVector3 m_levelStartPos;
    bool m_frameContact = false;
    bool m_frameSafe = false;
    int32 m_conveyorFrames = 0;
    f32 m_conveyorSpeed = 0.0f;
    bool m_conveyorSound = false;
    f32 m_animSlowTime = 0.0f;
    f32 m_demoHoldTime = 0.0f;
    bool m_demoSoundPlayed = false;
    f32 m_demoIdleTime = 0.0f;
    bool m_hiddenPosePending = false;
    int32 m_forcedState = -1;
    f32 m_fighterTimer = 0.0f;

    // Set and read through the player utilities and the screen.
    bool m_visible = true;
    bool m_returnToMap = false;
    bool m_inRoomTransition = false;
    int32 m_roomTransitionState = 0;
    f32 m_roomUpHeight = 0.0f;
    tbActorRef m_carrier;
    int32 m_movementMode = 0;
    /// The sky fight's fall: the mode and the anchor the movement reads.
    bool m_skyFall = false, m_hasFallAnchor = false;
    tbVector3 m_fallAnchor;
    f32 m_fallAnchorStrength = 0.0f;
    f32 m_frameStartX = 0.0f;
    tbActor* m_holder = nullptr;
    tbActor* m_chestLink = nullptr;
    f32 m_gemWaitTime = 0.0f;
    tbActor* m_gemWaitTarget = nullptr;
    uint8 m_scriptLockable = 1;
    uint8 m_liftHeld = 0;
    bool m_celebratePending = false;
    bool m_celebrateRequested = false;
    bool m_celebrateFancy = false;
    bool m_celebrateFlag = false;
    f32 m_celebrateDelay = 0.0f;
    tbVector3 m_moveTarget;
    f32 m_moveTime = 0.0f;
    bool m_moveFlag = false;
    f32 m_scriptedMoveSpeed = 0.0f;
    tbActorRef m_heldObject;
    bool m_holdFlag = false;
    uint32 m_tint = 0xffffffffu;
    mutable tbVector3 m_spriteOffset;
    f32 m_spriteDepth = 0.0f;
    bool m_soundEnabled = true;
    bool m_railsEnabled = true;
    uint32 m_lastAnimHash = 0;
    uint32 m_lastScriptedHitFlags = 0;
    /// Pressing up may enter doors and start talks; on from construction. Scenes and triggers
    /// that must keep the player out of entrances clear it.
    bool m_enterFlag = true;
    bool m_auxFlag = false;
    bool m_itemUseFlag = false;
    bool m_relicBlocked = false;
    bool m_bossFlag = false;
    bool m_bossFightFlag = false;
    bool m_heroModeFlag = false;
    bool m_sceneFlag = false;
    bool m_displaceFlag = false;
    bool m_inputOverride = false;
    bool m_activeMark = false;
    bool m_scriptFlag = false;
    bool m_controlMark = false;
    bool m_noDeathDrop = false;
    bool m_waitingMarker = false;
    bool m_celebrateOverride = false;

    // Movement (the ground, air and contact rules).
    void UpdateGroundRecord();
    void UpdateIceSlide(f32 dt);
    void UpdateLadderCarry();
    void UpdateHazards();
    void StopBody();
    void StopBodyX();
    f32 BodyVY() const;
    /// The ladder body if its entity still lives; a ladder whose entity is gone is dropped.
    tbPhysicsComponentBox2D* LiveLadder();
    void RequestState(int32 state, bool force = false) { m_state.SetState(state, force); }
    void UpdateRiseState(bool jumpState);
    void UpdateHurtState();
    void UpdateMashOut(bool buried);
    void ProcessRequests(f32 dt);
    /// The PassBy rounds' recorders: relic and binding changes go into a recording, replays step.
    void StepPassByRecorders(f32 dt);
    /// The keys that pick a relic of the campaign's range directly.
    void SelectRelicByKey(int32 first);
    /// The splash where the feet cross the surface of `water`.
    void SpawnSplash(const tbPhysicsComponentBox2D* water);
    /// The steps of a contact's start: the hazard's sides, the water, a bounce pad, a climber pushed off.
    void NoteHazardContact(const tbCollisionContact& contact);
    void TouchWaterContact(const tbCollisionContact& contact);
    void BounceOffPad(const tbCollisionContact& contact, int32 type);
    void PushOffLadderByBody(const tbCollisionContact& contact);
    /// Sets the body's velocity (a character's own velocity too).
    void SetVelocity(const tbVector3& v);
    /// Versus only: the extra burst of a splash out of the water.
    void SpawnSplashBurst(const tbPhysicsComponentBox2D* water);
    /// On a moving ladder: spikes overlap the box above the feet.
    bool IsLadderHazardAt() const;
    void ProcessRiseControl(f32 dt);
    void ProcessHorizontal(bool requestMade, f32 dt);

    bool m_sliding = false;
    bool m_slideAllowed = false;
    int32 m_unsafeGroundMask = 0;
    bool m_crushable = true;
    int32 m_waterContacts = 0;
    bool m_touchingLadder = false;
    tbActorRef m_ladderEntity;
    bool m_ladderHasEntity = false;
    tbPhysicsComponentBox2D* m_carriedLadder = nullptr;
    int32 m_sideContactFlags = 0;
    int32 m_groundRecordMode = 0;
    bool m_keepMomentum = false;
    int32 m_landSound = 305;
    f32 m_landVolume = 1.0f;
    int32 m_lastSound = 0;
    bool m_wasOnGround = false;
    f32 m_fadeStartY = 0.0f;
    f32 m_fadeStartX = 0.0f;
    uint32 m_hazardSides = 0;

    // The state machine.
    int32 m_enteredFromState = -1;
    bool m_groundJumpGrant = false;
    bool m_skipRunStart = false;
    int32 m_animRefreshState = -1;
    bool m_jumpHeld = false;
    bool m_jumpHoldActive = false;
    f32 m_hoverTime = 0.0f;
    int32 m_jumpSoundId = 304;
    f32 m_jumpSoundVolume = 1.0f;
    f32 m_turnDustTimer = 0.0f;
    bool m_idleTimeoutEnabled = true;
    bool m_autoMove = false;
    bool m_mirrorInput = false;

    // Input processing.
    uint8 m_inputProcessing = 1;
    bool m_prevRelicOnButtonC = false;
    f32 m_doubleTapTimer = 0.0f;
    bool m_doubleTap = false;
    uint32 m_blockedActions = 0;
    bool m_attacksBlocked = false;
    bool m_relicSelectLocked = false;

    // Hurt states and combat reactions.
    tbVector3 m_hurtLaunchVelocity;
    tbVector3 m_launchTarget;
    f32 m_staggerTime = -1.0f;
    f32 m_spikeDamage = 8.0f;
    f32 m_stateTimer = 0.0f;
    int32 m_lastMashInput = -1;
    f32 m_shakeTimer = 0.0f;
    bool m_quickRecovery = false;
    bool m_railAllowed = true;
    bool m_slammed = false;
    bool m_carriedHop = false;
    bool m_killInProgress = false;
    int32 m_lastDamageKind = -1;
    bool m_untouchable = false;
    bool m_eventFlag = false;
    bool m_sceneHold = false;
    bool m_cutsceneFlag = false;
    bool m_ignoreInvulnerability = false;
    bool m_protectBlinkShort = false;
    bool m_freezeActive = false;
    uint8 m_freezeCount = 0;
    f32 m_freezeGravity = 0.0f;
    tbVector3 m_freezeVelocity;
    uint32 m_freezeFlags = 0;
    bool m_spikesKill = true;
    bool m_spikeSides = false;
    bool m_pitDeathEnabled = true;
    bool m_pitRescue = false;
    bool m_fallOutRecovery = false;
    bool m_reducedDeathLoss = false;
    bool m_strongAttack = false;
    int32 m_deathCount = 0;
    int32 m_pitDeathCount = 0;
    int64 m_lastDeathLoss = 0;
    int32 m_playerFlags = 0;
    bool m_playerFlagByte = false;

    // --- The PassBy battleground's intro (PlayerPassByIntro.cpp) -----------------------------------
    void EnterPassByIntro();
    void UpdatePassByIntro();
    void ExitPassByIntro();
    /// The recorder of the match this player replays: the first for player 0, the second for
    /// player 1 (a fight's replayed rival); null for other players or outside a run.
    tbControllerActRecorder* GetOwnPassByRecorder() const;
    gkEnvBanner* m_introBanner = nullptr;
    gkEnvBanner* m_introRoundBanner = nullptr;

    // --- Death, respawn and entry states (PlayerDeathStates.cpp) ---------------------------------
    void EnterDeathOrEntryState(int32 state);
    void EnterDeathFall(const bool versus);
    void EnterDeathDown(int32 state);
    void EnterDeathPit(const int32 from, const bool versus);
    void EnterGhost(int32 state);
    void EnterExitStage();
    void EnterHiddenRespawn();
    void EnterRespawn(const bool versus);
    void EnterBattleDrop();
    void EnterSuspended();
    /// Leaving a death pose: the pit check is armed again, a deactivated player rejoins.
    void LeaveDeathPose(int32 next);
    /// Rails and sprite rate after the scripted states' own exit actions.
    void RestoreAfterScriptedState(int32 left, int32 next);
    /// The screen lets a player taken off the active list join again when it leaves death.
    bool RejoinAllowed() const;
    void UpdateDeathOrEntryState(int32 state);
    void UpdateDeathFallState(f32 t);
    void UpdateDeathPitState(f32 t);
    void UpdateSpawnState(f32 t);
    void UpdateRespawnState();
    /// The bottom edge of the game camera's view; false without a camera.
    bool GetViewBottom(f32* bottom) const;
    void UpdateBattleDrop();
    /// Death states: `m_pitDeathEnabled` follows whether the body rests.
    void FollowRestForPitCheck();
    void UpdateDeadWait();
    void UpdateGhost();
    void UpdateHiddenRespawn();
    void UpdateEnterOffscreen();
    void UpdateEnterJumpIn();
    /// The view corner outside which a player waits before it jumps in.
    tbVector3 GetEntryCorner() const;
    /// An event level that places an "IntroPlayer" object of its own brings the heroes in from the
    /// corner (quickly) instead of standing them in place.
    bool IsEventWithIntroPlayer() const;
    /// A free spot beside an active partner; the ground's offset is added to it.
    bool FindReviveSpot(tbVector3* out) const;
    /// The first other active player's control setting.
    void TakeControlFromOtherPlayer();
    void PlayLevelMusicIfSilent();
    static void AllowPause(bool on);
    /// The revive gives truncate(0.5 x the partner's health).
    void ReviveFromPartner();

    bool m_deadVisible = true;
    /// The death came from Kill, whose flag is restored before Dead counts deaths.
    bool m_killedByScript = false;
    bool m_killedByChallenge = false;
    uint32 m_disabledMoves = 0;
    bool m_waitAfterDeath = true;
    bool m_deactivated = false;
    bool m_pitKeepsCollision = false;
    int32 m_battleLives = 0;
    f32 m_entryWait = 2.1f;
    f32 m_battleWaitTime = 0.0f;
    f32 m_reviveDenyTimer = 0.0f;
    bool m_reviveSpotFound = false;
    tbVector3 m_reviveSpot;
    /// What a hidden pose waits for; a reference, so a holder that goes lets the player back.
    tbActorRef m_hiddenHold;
    f32 m_coopDelay = 0.0f;
    /// The protection timers a versus drop sets (both 3.0 s at the drop).
    f32 m_dropTimers[2] = {};
    /// A versus drop's capability bits and "idle" are given once its fall has ended.
    bool m_dropLanded = false;
    f32 m_tagBlinkTime = 0.0f;
    uint32 m_attackMask = 0;
    uint32 m_teamMask = 1;
    tbVector3 m_scriptTarget;
    tbVector3 m_scriptFrom;
    /// The body's gravity and velocity while the screen scrolls to another room, and where it began.
    f32 m_transitionGravity = kGravity;
    tbVector3 m_transitionVelocity;
    tbVector3 m_transitionStart;

    // --- Ladder state (PlayerLadderState.cpp) ----------------------------------------------------
    void EnterLadderState();
    void UpdateLadderState();
    void ExitLadderState(int32 next);
    bool IsNearLadderTop() const;
    /// False while the ladder is a moving ladder whose top is locked.
    bool IsNotOnLockedPlatform() const { return true; }
    /// Places the player at height `y` (x unchanged).
    void PlaceAtHeight(f32 y);
    /// The climb's steps by the way it goes; each returns the climbing speed `v` it leaves
    /// (none where the climb stops). `top` is the ladder's top.
    f32 StepLadderDown(f32 v);
    f32 StepLadderUp(f32 top, f32 v);
    /// The get-up pose turned back down; the climb resumes below the top once the pose ends.
    f32 StepGetUpBack(f32 top, f32 v);
    /// True once the get-up pose has ended and the player stands above the ladder.
    bool StepGetUp(f32 top, f32* v);
    void ApplyLadderSpeed(bool up, bool down, f32 v);
    f32 m_ladderSpeed = 6.0f;
    /// The heroes' pose helpers. A pose played once whose sequence the bundle lacks ends at once
    /// (`AnimEnded`) instead of holding the hero in its state.
    void PlayOnce(const char* name, f32 rate = 1.0f);
    void PlayLoop(const char* name, f32 rate = 1.0f);
    /// The sequence has run its loops out, a pose played once had no sequence to play, or there is
    /// no sprite: the one test of an animation's end for heroes and fighters alike.
    bool AnimEnded() const;
    /// Turns to the direction held, if it is not the facing one.
    void TurnToHeld();
    bool m_onceMissing = false;

    // --- Scripted and level-object states 47 to 82 (PlayerScriptedStates.cpp) -----------------
public:
    /// What the scripted states make through the pickups, which sit above the player: the item
    /// a player presents and the item it then shows. Installed by the pickups at start.
    struct ScriptedPickupHooks {
        tbActor* (*makePresentPickup)(tbEnv* env, const tbVector3& at, int32 item) = nullptr;
        void (*setPickupItem)(tbActor* pickup, int32 item) = nullptr;
    };
    static ScriptedPickupHooks s_scriptedPickupHooks;
    /// The states of this block; the state machine's entry, update and exit hand them here.
    static bool IsScriptedStateId(int32 state);
    void EnterScriptedState(int32 state);
    void EnterChestPresent();
    void EnterDoorState(int32 state);
    void EnterCatapultFlight(int32 state, f32 facing);
    void EnterCelebrate();
    void EnterChestRummage(const f32 facing);
    void EnterPresentDrop(const f32 facing);
    void EnterFlungToPoint();
    void EnterCatapultDrop(int32 state, tbGameCamera* camera);
    void EnterCatapultLand(int32 state);
    void EnterCampfireSit(int32 state);
    void UpdateScriptedState(int32 state);
    void ExitScriptedState(int32 leaving, int32 entering);
    /// Holds the player at a point (61).
    void HoldAt(const tbVector3& point);
    /// Hides the player and moves it to a point, where it comes back after `delay` (82).
    void StartRelocate(const tbVector3& target, f32 delay, bool faceLeft);
    void SitAtCampfire();
    void SleepAtCampfire();
    void SetPresentArg(int32 item) { m_presentArg = item; }
    /// The item logic asks the hero to show what he got; a hero with a presenting pose takes
    /// the request when he next stands idle.
    void RequestPresent() { m_presentRequest = true; }
    bool HasPresentRequest() const { return m_presentRequest; }
    void ClearPresentRequest() { m_presentRequest = false; }
    /// Clear from the moment the hero hops to a seat until he is off it again.
    bool IsOffSeat() const { return m_offSeat; }
    void SetOffSeat(bool off) { m_offSeat = off; }
    tbActor* GetPresentPickup() const { return m_presentPickup.Get(); }
    void SetResumeState(int32 state) { m_resumeState = state; }
    void SetKeptTransitionGravity(f32 gravity) { m_keptTransitionGravity = gravity; }
    f32 GetKeptTransitionGravity() const { return m_keptTransitionGravity; }
    void SetCelebrateEndsLevel(bool on) { m_celebrateEndsLevel = on; }
    /// The session's catapult mode (5: the far drop lands where it started and jumps out).
    void SetCatapultMode(int32 mode) { m_catapultMode = mode; }
    f32 GetCelebrateTime() const;
    /// Where the far catapult drop lands the player.
    const tbVector3& GetCatapultLandPoint() const { return m_catapultLand; }

private:
    // The constructor's steps, in its order.
    bool ReadSpawnRecord(tbSpawnPoint* spawnPoint, bool battle, bool battleground);
    void CreateSprite(const char* animResource, int32 paletteIndex);
    void CreateBody(tbEnv* env, const tbVector3& position);
    void CreateOverlays();
    void EnterFirstState(bool battleground);
    void InitCombat(tbEnv* env, bool fighter, bool battleground);
    void AttachMovementHelpers(tbEnv* env);
    void InitResources(tbEnv* env, bool fighter, bool battle, bool battleground);
    void SetDisplacerSolid(bool solid);
    void HideSprite(bool hidden);
    void ShakeSpriteOnPresses();
    bool ScriptedAnimDone(const char* name) const;
    void UpdateChestRummage(f32 t);
    void UpdateSqueezed();
    void UpdateCatapultDrop(int32 state);
    void UpdateCatapultLand(int32 state);
    void UpdateScriptedLunge(f32 t);
    void UpdateWaitHidden();
    void UpdateRelocate(f32 t);
    void ExitDeathFall(int32 left, int32 next);
    void ExitDeadState(int32 left, int32 next);
    void ExitArrival(int32 left);
    void ExitRespawn(int32 left);
    void ExitSuspended();

    tbActorRef m_scriptChest;
    tbActorRef m_presentPickup;
    int32 m_presentArg = 0;
    bool m_presentRequest = false;
    bool m_offSeat = true;
    int32 m_resumeState = 0;
    f32 m_keptTransitionGravity = 0.0f;
    tbVector3 m_relocateTarget;
    f32 m_relocateDelay = 0.0f;
    bool m_relocateFaceLeft = false;
    int32 m_waitFrames = 0;
    bool m_celebrateEndsLevel = true;
    int32 m_catapultMode = 0;
    tbVector3 m_catapultStart;
    tbVector3 m_catapultLand;

    // --- Entity link: the enemy whose attack last landed on the player -------------------------
public:
    /// The link leaves the previous entity's list for `entity`'s (null only unlinks); it reads
    /// null once that entity is gone.
    void LinkToEntity(tbActor* entity) { m_entityLink.Set(entity); }
    tbActor* GetLinkedEntity() const { return m_entityLink.Get(); }

private:
    tbActorRef m_entityLink;

    // --- Fairy companion (PlayerFairy.cpp) -------------------------------------------------------
public:
    /// The hero companion of the session's companion campaign: the player's earlier companions
    /// leave and a new one is built at the player. Nothing without a campaign, in the
    /// battleground mode or in the fairy glade.
    void SpawnFairy(bool withEntrance);
    /// Builds the companion again when none of the hero kinds belongs to this player.
    void UpdateFairyCompanion();
    /// The player's own companion; null once it is gone.
    PlayerCompanion* GetFairy() const { return m_fairyActor.Get() ? m_fairy : nullptr; }
    /// Sends the fairy follower, when there is one, to hang on that rope.
    void SendFairyToRope(tbActor* rope, FairyRopeRide* ride);

private:
    /// Every frame each companion of this player takes its place in the line: 0, 1, 2 ...
    void NumberFairySlots();
    void ShowFairy(bool visible);
    void PlaceFairy();
    /// The fairy's sprite; null without a fairy.
    tbAnimComponent* FairySprite() const;
    PlayerCompanion* m_fairy = nullptr;
    tbActorRef m_fairyActor;
    bool m_companionShown = true;
};
