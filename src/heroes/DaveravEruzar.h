#pragma once

#include <vector>

#include "anim/tbTween.h"
#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "heroes/FighterData.h"
#include "math/tbVector3.h"
#include "player/Player.h"
#include "player/PlayerMovement.h"
#include "scene/tbActorRef.h"
#include "world/tbCameraShakeRandom.h"

class AnimTrailComponent;
class AttackData;
class CombatCore;
class CombatEnv;
class DefenseShape;
class LanternFlameManager;
class PaletteFlashComponent;
class ShadowRuzezeComponent;
class Projectile;
struct ProjectileParams;
class tbAnimComponent;
class tbEnv;
class tbSpawnPoint;
class tbTexture;

/// The reaper: a hero on the player base who swings a scythe (standing, in the air, on a ladder,
/// and charged with the charging armour), pays his twelve curios (sub-weapons 13 to 24) with
/// darkness, his form of the magic meter, and carries the speed of a rail jump, wall kick, spin
/// or dash slash into the jump or fall that follows. In a save whose campaign was completed his
/// darkness and health are one: curios cost health and darkness heals. The player base runs his
/// body, input and shared states; he adds to some of them and owns states 90 to 153; a state
/// number in that range without a move tells the log once and gives him back to the shared states.
class DaveravEruzar : public Player {
public:
    enum State : int32 {
        kState_Slash = 90,
        kState_AirSlash = 91,
        kState_LadderSlash = 92,
        kState_ChargedLadderSlash = 93,
        kState_ChargedSlash = 94,
        kState_DashSlash = 95,
        kState_ChargedDashSlash = 96,
        kState_DashSpin = 97,
        kState_DashLanding = 98,
        kState_HookPull = 99,
        kState_WallClimb = 100,
        kState_WallClimbEnd = 101,
        kState_BlinkSlash = 110,
        kState_FirstCurio = 102,
        kState_SkeletonDismiss = 113,
        kState_LastCurio = 114,
        kState_RailGrind = 115,
        kState_GroundGrind = 116,
        kState_HurtTeleport = 117,
        kState_TeleportIn = 118,
        kState_PowerUp = 119,
        kState_LedgeLeap = 120,
        kState_LocketRest = 121,
        kState_LocketStory = 122,
        kState_LocketLast = 123,
        kState_DeathLying = 124,
        kState_DeathGetUp = 125,
        kState_DeathLifted = 126,
        kState_DeathHeld = 127,
        kState_DeathFallDown = 128,
        kState_FloatOut = 129,
        kState_FloatBack = 130,
        kState_FloatStand = 131,
        kState_ScriptedJump = 132,
        kState_BlownUp = 133,
        kState_Vanish = 134,
        kState_HurtLoop = 135,
        kState_Stunned = 136,
        kState_Angry = 137,
        kState_Surprised = 138,
        kState_BlinkToPartner = 139,
        kState_Defiant = 140,
        kState_SummonLocket = 141,
        kState_Redemption = 142,
        kState_RedemptionOutro = 143,
        kState_LiftPartner = 144,
        kState_HoldPartner = 145,
        kState_PickUpPartner = 146,
        kState_FlyOff = 147,
        kState_CoinToss = 148,
        kState_Kissed = 149,
        kState_KissRecover = 150,
        kState_Knockback = 151,
        kState_ArmsCrossed = 152,
        kState_SpinSlam = 153,
        kState_Last = 153,
    };
    static constexpr int32 kHeroType = 2;
    static constexpr const char* kStandHintKey = "reaper_hint_stand";
    /// How far above his feet the stand hint floats.
    static constexpr f32 kStandHintRise = 2.5f;
    /// The hint starts over him and runs to his right: he sits by a level's left wall.
    static constexpr f32 kStandHintAhead = 2.6f;
    /// How long he sits before the hint shows: a player who knows the keys never sees it.
    static constexpr f32 kStandHintDelay = 1.4f;
    const gkEnvBanner* GetStandHint() const { return m_standHint; }
    static constexpr int32 kBasePalette = 391;
    static constexpr int32 kTrailPalette = 441;
    static constexpr int32 kFancyTrailPalette = 525;
    static constexpr int32 kEmotionSourcePalette = 450;
    static constexpr int32 kEmotionCount = 7;
    static constexpr int32 kPaletteFlashValue = 5;
    /// Entry 60 of the body-swap table: the hero's bundle and its variants.
    static constexpr int32 kBodySwapRecord = 60;
    static constexpr int32 kBodySwapCharacter = 6;
    static constexpr const char* kBundle = "playerDevedid/daveravEruzar.anb";
    static constexpr const char* kDanceBundle = "playerDevedid/specialDanceJS.anb";
    static constexpr const char* kSlashProjectileBundle = "playerDevedid/slashProjectile.anb";
    static constexpr const char* kGlowBundle = "effects/dashSlashableGlow.anb";
    static constexpr const char* kFlipSparkBundle = "effects/flipSpak.anb";
    static constexpr const char* kDownThrustBundle = "effects/downThrustSpak.anb";
    /// Armours with rules of their own.
    static constexpr int32 kArmour_Charge = 2;
    static constexpr int32 kArmour_Grind = 3;
    static constexpr int32 kArmour_Regen = 4;
    static constexpr int32 kArmour_Rescue = 5;
    static constexpr int32 kArmour_Fancy = 6;
    static constexpr int32 kArmour_Costume = 7;
    /// His armour bits: the arms-crossed look, the regenerating armour, darkness regeneration.
    static constexpr uint32 kArmourBit_ArmsCrossed = 0x1;
    static constexpr uint32 kArmourBit_RegenArmour = 0x2;
    static constexpr uint32 kArmourBit_Regenerate = 0x4;
    /// The charge times: a charged move from 19 frames, full charge from 80.
    static constexpr f32 kChargeTime = 0.31666666f;
    static constexpr f32 kFullChargeTime = 1.3333334f;
    static constexpr f32 kDownPoseTime = 0.6f;
    /// The slashes' attacks and the wall kick's (the landing spark's too).
    static const AttackDef kSlashAttack;
    static const AttackDef kHeavySlashAttack;
    static const AttackDef kWallKickAttack;
    /// The dash slash's attacks: plain, charged, after a blink slash, and the two probes the
    /// target searches strike with.
    static const AttackDef kDashSlashAttack;
    static const AttackDef kChargedDashSlashAttack;
    static const AttackDef kBlinkDashAttack;
    static const AttackDef kTargetProbeAttack;
    static const AttackDef kBlinkProbeAttack;
    /// The entity type of the hooks a dash slash pulls him onto.
    static constexpr int32 kHookType = 287;
    /// The dash slash's reach ahead of the probe centre and half height of its search box.
    static constexpr f32 kDashReach = 7.2f;
    static constexpr f32 kDashSearchHalfHeight = 5.6f;
    /// A target whose top is this far below him or more is a down target.
    static constexpr f32 kDashDownDrop = 0.6f;
    /// A marked target that the search loses stays marked this long.
    static constexpr f32 kDashGraceTime = 1.0f / 30.0f;
    /// A target at least this half width is marked by one glow; narrower ones by the split pair.
    static constexpr f32 kSingleMarkerHalfWidth = 2.24f;
    /// The chained dash slashes of a save that unlock the chain achievement.
    static constexpr uint32 kChainAchievementCount = 500;
    static constexpr int32 kChainAchievement = 78;
    /// The rail grind's poses by the rail's slope (flat, up, down) and the keys (none, toward the
    /// travel direction, against it); flat with nothing but down held presses down.
    static const char* GrindAnimName(int32 slopeRow, int32 column, bool downHeld);
    /// The entity type of the one-sided walls he may climb from one side only.
    static constexpr int32 kOneSidedWallType = 297;
    /// Body collision flags of a one-sided wall: not climbable facing right, facing left.
    static constexpr uint32 kWallFlag_NoRightClimb = 0x400000u;
    static constexpr uint32 kWallFlag_NoLeftClimb = 0x800000u;
    /// The wall climb's attack and its push away from the wall.
    static const AttackDef kClimbAttack;
    static constexpr f32 kWallKickSpeed = -15.0f;
    /// Whether a one-sided wall with collision flags `flags` holds a hero facing that way.
    static bool IsClimbableWall(uint64 flags, bool facingRight);
    /// The hurt teleport's four ticks: each costs this much health and darkness.
    static constexpr f32 kHurtTickHealth = 2.0f;
    static constexpr int32 kHurtTickDarkness = 10;
    static constexpr f32 kHeavyTeleportCarry = 26.0f;
    /// The actor that lifts him in the death-rise scene, and his scene bundle there.
    static constexpr int32 kLifterType = 293;
    static constexpr const char* kSceneActorBundle = "playerDevedid/daveravEruzarJSActor.anb";
    static constexpr f32 kDeathRiseHeight = 8.0f;
    static constexpr f32 kDeathRiseTime = 3.3f;
    /// The stand-up from a story sit counts down these emotions, one per step.
    static constexpr int32 kEmotionCountdown = 6;
    static constexpr f32 kEmotionStep = 0.4f;
    /// A stand-up before a due flashback leaves for it this long after it began.
    static constexpr f32 kFlashbackLeaveAfter = 0.5f;
    /// In the tower hub with a flashback the cleared stages made due and the slot has not seen.
    static bool IsFlashbackDue();
    /// The coin toss: how many coins, one every this many seconds.
    static constexpr int32 kTossedCoins = 12;
    static constexpr f32 kCoinInterval = 0.01f;
    static constexpr f32 kRedemptionTime = 13.5f;
    /// One step of the rail boost: `held` +1 right, -1 left, 0 neither.
    static f32 StepGrindBoost(f32 boost, f32 dt, int32 held, bool heavy);
    /// Up targets win over down targets; among equals the nearest wins. `haveBest` false takes
    /// any candidate.
    static bool PrefersDashTarget(bool haveBest, bool bestUp, f32 bestDistance, bool up, f32 distance);
    /// A target on the down diagonal: its top at most his y - 0.6, unless he rises at 10 or more.
    static bool IsDownDashTarget(f32 boxTop, f32 heroY, f32 riseSpeed);

    /// One curio: its sub-weapon type, item, raw cost, the state its use requests, how many of
    /// its objects may live at once (0 for no limit), the session flag that lifts that limit and
    /// the fighter-record group that tracks them.
    struct CurioRow {
        int32 type;
        int32 item;
        int32 cost;
        int32 state;
        int32 liveLimit;
        int32 liftFlag;
        int32 group;
    };
    static constexpr int32 kFirstCurio = 13;
    static constexpr int32 kLastCurio = 24;
    /// The row of a curio type; null outside 13 to 24.
    static const CurioRow* FindCurio(int32 type);
    /// The curio a curio state belongs to (the skeleton's dismissal is curio 23's); 0 for none.
    static int32 CurioOfState(int32 state);
    /// The largest darkness for a darkness-upgrade count: 40 + 20 x min(upgrades, 3).
    static int32 ComputeMaxDarkness(uint32 upgrades);
    /// What `AddMagic` heals in the second cycle: 12 for 12, 60 for 30, 30 for 60, else 1.5 x n.
    static int32 SecondCycleHealFor(int32 amount);
    /// The ladder climb speed with session flags 163 (x2) and 164 (x4).
    static f32 ScaleLadderSpeed(f32 speed);
    /// The dash-slash speed factor: 2.0 with session flag 168, else 1.5 with flag 167, else 1.0.
    static f32 ComputeSpeedFactor();
    /// The hero's movement block with the run-speed flags 161 (x1.5) and 162 (x3) applied.
    static PlayerMovement ScaledMovement();
    /// His animation bundle: the body-swap variant the player wears, else the plain one.
    static const char* GetBundlePath(int32 playerIndex);

    DaveravEruzar(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 facing, int32 playerIndex);
    ~DaveravEruzar() override;

    /// The creator the entity factory calls for the reaper's hero type.
    static gkEnvPlayer* Create(tbEnv* env, tbSpawnPoint* point, const tbVector3& position, const tbVector3& extents,
                               int32 playerIndex);

    // The player base's operations.
    void OffsetStoredPositions(const tbVector3& offset) override;
    void UpdateControl(f32 dt) override;
    void MoveBetweenPoints(f32 dt, bool follower, const tbVector3& from, const tbVector3& to, f32 fraction) override;
    uint32 ComputeHitFlags(const AttackData& attack) override;
    bool UsesPlainDownPose() const override { return false; }
    /// Every down-held frame goes to OnDownHeld, which picks the crouch or a pose itself.
    bool StartHeroIdlePose(f32 time, bool up) override { return (void)time, !up; }
    void OnDownHeld(f32 time, bool up) override;
    void OnDownReleased() override;
    int32 AddMagic(int32 amount) override;
    bool SpendMagicForRelic(int32 relic) override;
    bool SpendMagic(int32 amount) override;
    bool CanGainHealth() const override { return (m_armourBits & kArmourBit_Regenerate) == 0; }
    bool IsMagicTooLow() const override { return LacksDarknessForCurio(); }
    bool IsInScriptedState() const override;
    bool IsInDashSlash() const override { return IsDashSlashing(); }
    void StartAttack() override;
    /// The attack release with `heldTime` seconds of charge.
    bool TryChargedAttack(f32 heldTime) override { return ReleaseCharge(heldTime); }
    void UseSubWeapon(int32 kind) override { UseRelic(kind); }
    void ClearContactFlags() override;
    bool TrySurvivePit() override { return TryPitRescue(); }
    void StartKnockback() override { m_state.SetState(kState_Knockback, true); }
    tbVector3 GetThrowVelocity(bool strong) const override;
    void SetVisible(bool visible) override;
    void UpdateHeroResources(f32 dt) override { UpdateRelicUpkeep(dt); }
    void RefreshHeroGear() override { ResetPalette(); }
    void ApplyImpulse(f32 x, f32 y, f32 z) override;
    bool IsGrabbable() const override;
    void UpdateMovementPhysics(f32 dt) override;
    void OnLand() override;
    void ResetAirActions() override;
    void ApplyEquipment() override { ApplyArmour(); }

    // Combat listener.
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // Collision listener.
    void OnCollision(const tbCollisionContact& contact) override;
    bool CanCollide(const tbCollisionContact& contact) override;

    // State listener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    // --- The reaper's own operations -----------------------------------------------------------
    /// The dash slash: the per-frame target search, its launch, the marker pair and the blink
    /// slash's landing search (false when no target gives a free landing place).
    void UpdateDashSlashTarget(f32 dt);
    void WarnNotAxisAligned(const void* shape);
    void StartDashSlash(bool charged);
    void PlaceTargetMarker(bool changed, bool up, const tbVector3& point, f32 aim, const tbVector3& halfExtents);
    void PlayTargetMarkerOutro(bool up);
    bool FindBlinkSlashDestination(tbVector3* out);
    bool CanStartDownPose(f32 time) const;
    bool IsDashSlashing() const;
    bool ReleaseCharge(f32 time);
    void UseRelic(int32 type);
    bool TryPitRescue();
    void SelectSavedCurio();
    bool HasFancyArmor() const { return m_armor == kArmour_Fancy; }
    void ApplyBossMovement();
    void UpdateRelicUpkeep(f32 dt);
    void ResetPalette();
    void RefreshPalette();
    void ApplyArmour();
    void DropCompanion();
    void OnTouchGround();
    void SetAirMomentum(f32 speed, int32 kind);
    void ClearAirMomentum();
    bool IsSecondCycle() const { return m_secondCycle; }
    void SetHeavyThrowMode(bool on);
    bool IsHeavyThrowMode() const { return m_heavyThrow; }
    void SetAllowFlame(bool on) { m_allowFlame = on; }
    bool IsFlameAllowed() const { return m_allowFlame; }
    void ThrowLanternFlame();
    bool IsHoldingFlame() const;
    /// The raw sub-weapon cost of a curio, without modifiers.
    static int32 GetCurioCost(int32 type);
    /// A curio's cost as its use asks it: the session's modifiers, 0 with the free-relic byte.
    int32 GetCurioUseCost(int32 type) const;
    int32 GetCurioPalette14() const;
    int32 GetCurioPalette15() const;
    int32 GetCurioPalette16() const;
    int32 GetCurioPalette17() const;
    void UpdateTrailPalette();
    /// The darkness meter: the timer that regenerates or drains it, the refill of an upgrade and
    /// the HUD's question whether the selected curio can be paid.
    void UpdateDarknessTimer(f32 dt);
    void RefillDarkness(bool full);
    bool LacksDarknessForCurio() const;
    /// The slashes: the charge glow of the charging armour and the scythe wave.
    void UpdateChargeGlow(f32 dt);
    void SpawnSlashProjectile(bool fromRail);
    /// Carried air momentum, the air poses and the motion of curio and pose states.
    void UpdateAirMomentum(f32 dt);
    void PlayAirAnim(int32 kind);
    void SetFreeMoveFlags();
    void UpdateItemUseMotion(f32 dt, bool finished);
    /// The small sparks of his jumps and landings.
    void SpawnImpactSpark();
    void SpawnLandingSpark(const tbVector3& offset, const tbVector3& scale);
    /// The fancy armour's run and idle looks, the emotion palettes of the locket scenes and the
    /// shake of scripted poses.
    void ApplyFancyLook();
    void PrepareEmotionPalettes();
    void SetEmotion(int32 index);
    void UpdateJitter(f32 dt, f32 amplitude, f32 minPause, f32 maxPause);
    void UpdatePoseTint();
    /// The thrown and placed curios' poses: the sickle, the wheel, the stone and the caltrops.
    static constexpr int32 kCurioState_Sickle = 102, kCurioState_Wheel = 103, kCurioState_Stone = 108,
                           kCurioState_Caltrops = 114;
    static bool IsThrownCurioState(int32 state);
    void EnterThrownCurio(int32 state);
    void UpdateThrownCurio(int32 state, f32 dt);
    /// The held poses: the death touch, the healing skull and the soul lantern.
    static constexpr int32 kCurioState_DeathTouch = 104, kCurioState_Skull = 105, kCurioState_Lantern = 106;
    static bool IsHeldCurioState(int32 state);
    static const AttackDef kDeathTouchAttack;
    /// The death touch's charge: shorter with its session flag.
    static f32 DeathTouchChargeTime();
    /// What the skull heals with the save's upgrade and the session's bonus flag.
    static int32 SkullHealAmount();
    /// The shadow copy, the hover, the time slow and the skeleton's summoning (the blink slash
    /// and the dismissal are kState_BlinkSlash and kState_SkeletonDismiss).
    static constexpr int32 kCurioState_Shadow = 107, kCurioState_Hover = 109, kCurioState_TimeSlow = 111,
                           kCurioState_Summon = 112;
    static bool IsMagicCurioState(int32 state);
    /// Where a summoned skeleton rises: ahead of him, or at his feet when that place is in a wall.
    static tbVector3 SummonSpawnPoint(tbEnv* env, const tbVector3& position, f32 facing);
    bool IsInOrdinaryState() const { return m_ordinaryState; }
    bool IsSkullHealed() const { return m_skullHealed; }
    bool IsLungeBlocked() const { return m_lungeBlock; }
    void SetLungeBlocked(bool on) { m_lungeBlock = on; }
    f32 GetLanternAngle() const { return m_lanternAngle; }
    const tbVector3& GetBlinkTarget() const { return m_blinkTarget; }
    /// A save slot's upgrade level of a curio, where any level above the first counts as one.
    static int32 CurioUpgrade(int32 type);
    bool IsCurioReleased() const { return m_curioReleased; }
    /// The boss-fight flag some bosses set on him as their fight starts.
    void SetReaperBossFightFlag(bool on) { m_reaperBossFight = on; }
    bool IsReaperBossFight() const { return m_reaperBossFight; }

    // What tests, scenes and the move states read back and set.
    uint32 GetArmourBits() const { return m_armourBits; }
    void SetArmourBits(uint32 bits) { m_armourBits = bits; }
    f32 GetDarknessTimer() const { return m_darknessTimer; }
    void SetDarknessTimer(f32 seconds) { m_darknessTimer = seconds; }
    f32 GetCarriedSpeed() const { return m_carriedSpeed; }
    f32 GetMomentumTimer() const { return m_momentumTimer; }
    int32 GetLaunchKind() const { return m_launchKind; }
    void SetFreeRelic(bool on) { m_freeMagic = on; }
    /// While set, holding the attack button reaches no charge level.
    void SetChargeDisabled(bool on) { m_chargeDisabled = on; }
    f32 GetLadderClimbSpeed() const { return m_ladderSpeed; }
    f32 GetSpeedFactor() const { return m_speedFactor; }
    const tbVector3& GetKnockbackVector() const { return m_hurtKnockVelocity; }
    bool IsDamageScaled() const { return m_hardMode; }
    f32 GetDamageFactor() const { return m_damageTakenFactor; }
    bool HasLandingSpark() const { return m_landingSpark; }
    int32 GetLandingSparks() const { return m_landingSparks; }
    bool IsPoseRunning() const { return m_poseByte; }
    f32 GetDanceTimer() const { return m_danceTimer; }
    bool IsDanceLook() const { return m_danceLook; }
    uint32 GetTrickBits() const { return m_trickBits; }
    void SetTrickBits(uint32 bits) { m_trickBits = bits; }
    bool IsAttackState() const { return m_attackState; }
    bool HasThrownSlashWave() const { return m_slashProjectile; }
    int32 GetSlashWaves() const { return m_slashWaves; }
    f32 GetRegrabLockout() const { return m_regrabLockout; }
    void SetRegrabLockout(f32 value) { m_regrabLockout = value; }
    bool IsRescueFound() const { return m_rescueFound; }
    const tbVector3& GetRescuePoint() const { return m_rescuePoint; }
    void SetClimbJump(bool on) { m_climbJump = on; }
    void SetSpinJumpRequest(bool on) { m_spinJumpRequest = on; }
    void SetAirCurioByte(bool on) { m_airCurio = on; }
    void SetMusicRestart(bool on) { m_musicRestart = on; }
    bool HasDashTarget() const { return m_dashTarget; }
    bool IsDashTargetUp() const { return m_targetUp; }
    bool IsDashTargetKeptByGrace() const { return m_targetGraceUsed; }
    f32 GetDashAim() const { return m_targetAim; }
    const tbVector3& GetDashTargetPoint() const { return m_targetPoint; }
    CombatCore* GetDashTargetCore() const { return m_targetCore; }
    const tbVector3& GetDashDirection() const { return m_dashDirection; }
    f32 GetDashHitPause() const { return m_hitPause; }
    bool IsHooked() const { return m_hooked; }
    const tbVector3& GetBlinkDestination() const { return m_blinkDestination; }
    /// A push speed an object stores on him for the first half second of the spin-off.
    void SetSpinPushSpeed(f32 speed) { m_spinPushSpeed = speed; }
    int32 GetChainedCount() const { return m_chainedCount; }
    void SetChainedCount(int32 count) { m_chainedCount = count; }
    int32 GetEmotion() const { return m_emotion; }
    const tbTexture* GetEmotionPalette(int32 index) const;
    /// The shadow copy of curio 18 while it lives (an owned component of his).
    ShadowRuzezeComponent* GetCompanion() const { return m_companion; }
    int32 GetCompanionWarning() const { return m_companionWarning; }
    tbAnimComponent* GetMarker(int32 i) const { return (i == 0 || i == 1) ? m_markers[i] : nullptr; }
    tbAnimComponent* GetPoseCopy() const { return m_poseCopy; }
    tbAnimComponent* GetCurioAnim() const { return m_curioAnim; }
    AnimTrailComponent* GetBlinkTrail() const { return m_blinkTrail; }
    PaletteFlashComponent* GetPaletteFlash() const { return m_paletteFlash; }
    LanternFlameManager* GetLanternFlames() const { return m_lanternFlames; }
    FighterData& GetFighterData() { return m_fighter; }
    f32 GetJitterOffset() const { return m_jitterOffset; }
    int32 GetClimbCount() const { return m_climbCount; }
    /// Set by the boss fights whose arena moves with the camera: the teleport keeps to the view.
    void SetCameraAnchored(bool on) { m_cameraAnchored = on; }
    const tbVector3& GetTeleportTarget() const { return m_teleportTarget; }
    /// His safe ground, which the next hurt teleport starts from.
    void SetSafeGround(const tbVector3& at) { m_lastSafeGroundPos = at; }
    tbActor* GetTeleportPlatform() const { return m_platform.Get(); }
    bool IsSitting() const { return m_sitting; }
    /// The locket sit leads into a flashback.
    bool IsStoryMomentSit() const { return m_specialSit; }
    int32 GetEmotionCountdown() const { return m_emotionCountdown; }
    tbActor* GetLifter() const { return m_lifter.Get(); }
    /// The actors a scene gives his poses: the one he flies to and carries, and the boss who watches.
    void SetScenePartner(tbActor* partner) { m_scenePartner.Set(partner); }
    void SetSceneBoss(tbActor* boss) { m_sceneBoss.Set(boss); }
    /// Told while he carries a figure (true in every frame of his carrying states) and when he
    /// puts it down (false as he leaves them); the boss whose figure he carries sets it.
    using CarryHook = void (*)(bool carrying);
    static void SetCarryHook(CarryHook hook) { s_carryHook = hook; }
    /// A byte a boss's scene writes for him (the pumbis's machine sets it as it assembles).
    void SetSceneByte(bool on) { m_sceneByte = on ? 1 : 0; }
    bool GetSceneByte() const { return m_sceneByte != 0; }
    int32 GetRedemptionStage() const { return m_redemptionStage; }
    /// A state number none of his moves answers was requested (it told the log once).
    bool HasToldUnknownState() const { return m_toldUnknownState; }

private:
    f32 Facing() const { return IsFacingRight() ? 1.0f : -1.0f; }
    bool IsOnGroundNow() const;
    bool HasTarget() const { return m_dashTarget; }
    bool IsHoldingBack() const;
    bool IsHoldingAlong(f32 direction) const;
    void RunUnknownState(int32 state);
    void EnterUnknownState(int32 state);
    void SetAnimPalette(const tbTexture* palette);
    /// One of his own projectiles (a wave or a spark) at `at`, of `scale` when given: his
    /// player's, facing his way and on the screen; null without a screen.
    Projectile* SpawnOwnProjectile(const ProjectileParams& params, const tbVector3& at, const tbVector3& velocity,
                                   const tbVector3* scale = nullptr);
    // The slash states 90 to 94.
    void EnterSlashState(int32 s, int32 prev);
    void UpdateSlashState(int32 s, f32 dt);
    void BeginSlash(int32 s);
    void ChargeSustainedCurio();
    void UpdateSlashOnGround(int32 s, f32 dt);
    void RestartSlashAsJump();
    // Jump and fall (4 and 6) and the shared-state overrides.
    void EnterAir(int32 s);
    void UpdateAir(int32 s, f32 dt);
    void ExitAir(int32 left, int32 next);
    void UpdateRailTricks(f32 dt);
    void SpawnWallKick();
    bool EnterShared(int32 s);
    /// A spawn in the hub rests him in its locket, or plays his arrival there.
    void RestInHubLocket(int32 game);
    void EnterBlinkStance();
    bool UpdateShared(int32 s, f32 dt);
    bool ExitShared(int32 left, int32 next);
    void UpdateDeathFall();
    void UpdateIntro(f32 dt);
    void EndIntro(const char* anim);
    /// The hint over the seated reaper naming the keys that stand him up.
    void ShowStandHint();
    void HideStandHint();
    void UpdateCelebrate();
    // The dash slash states 95 to 99.
    bool DashSlashSearchSkipped() const;
    /// The target as it stood before this frame's search, kept for the grace and the marker's change.
    struct SavedDashTarget {
        bool has = false;
        tbVector3 point;
        f32 top = 0.0f;
        f32 aim = 0.0f;
        const CombatCore* core = nullptr;
        bool up = false;
    };
    struct DashSearch;
    void SearchDashTargets(DashSearch& search, CombatEnv& registry);
    void ConsiderDashTarget(DashSearch& search, AttackData& probe, DefenseShape& shape, CombatCore* core, int32 slot);
    /// Where the up or down path stops against the level.
    const tbVector3& DashPathEnd(DashSearch& search, bool up) const;
    bool IsOnDashPath(const DashSearch& search, const tbShape& box, bool up) const;
    static bool IsOutOfDashView(const tbGameCamera* camera, const tbVector3& lo, const tbVector3& hi, bool up);
    void ShowDashTarget(const SavedDashTarget& saved);
    void KeepLostDashTarget(const SavedDashTarget& saved, f32 dt);
    bool IsMarkerShowing() const;
    void HideTargetMarker(bool up);
    void EnterDashState(int32 s, int32 prev);
    void EnterDashSlash(int32 s, int32 prev, f32 f);
    void CountDash();
    void EnterDashSpin(int32 prev, f32 f);
    void UpdateDashState(int32 s, f32 dt);
    void ExitDashState(int32 left, int32 next);
    void UpdateDashFlight(int32 s, f32 dt);
    void UpdateDashSpin(f32 dt);
    void EndDashFlight(bool ceiling);
    // The rail and ground grind, states 115 and 116.
    void UpdateRailPickup();
    void EnterGrindState(int32 s, int32 prev);
    void UpdateRailGrind(f32 dt);
    void UpdateGroundGrind(f32 dt);
    void ExitGrindState(int32 left);
    bool IsGrindSlashing() const;
    void UpdateGrindSlashFrames();
    bool TryGrindSlash(bool allowCharged);
    void SpawnGrindSpark(f32 yOffset, f32 depth);
    void ThrowOffGrind(f32 vx, f32 vy);
    // The wall climb, states 100 and 101.
    void UpdateWallGrab();
    f32 ClimbRate() const;
    void EnterClimbState(int32 s, int32 prev);
    void UpdateWallClimb(f32 dt);
    /// The climb's rise while on the wall: the push off it once the animation leaves it, else the
    /// climb up while its climb node is on.
    f32 ClimbingRise(f32 dt, bool climbNode, f32 rate);
    /// The frames that end the climb's update: a ceiling or drop frame jump, or the climb's end
    /// animation done; true when the update stops there.
    bool EndClimbFrame(bool climbing, bool slide);
    /// Climbing on: the top of the wall hops or pulls up; an overhang holds the ceiling frame.
    void ClimbAtWallTop(bool found);
    /// Sliding down: off the wall's end, or let go of long enough, the fall starts.
    void UpdateClimbSlide(f32 dt, bool found);
    void UpdateClimbHop(f32 dt);
    void ExitClimbState(int32 left, int32 next);
    bool ProbeClimbWall(bool* spikeWall);
    void SpawnSlideDust();
    // The hurt teleport, power-up pose and ledge leap, states 117 to 120.
    void FindHurtTeleportTarget(bool fromPit);
    void EnterShowState(int32 s);
    void UpdateHurtTeleport(f32 dt);
    void UpdateTeleportIn(f32 dt);
    void UpdatePowerUp(f32 dt);
    void UpdateLedgeLeap(f32 dt);
    void ExitShowState(int32 left, int32 next);
    // The locket rest and the death-rise scene states, 121 to 131.
    void EnterSceneState(int32 s, int32 prev);
    void UpdateSceneState(int32 s, f32 dt);
    void ExitSceneState(int32 left);
    void EnterLocketSit();
    void EnterLocketRest();
    void EnterLocketStory();
    void EnterLocketLast(int32 prev);
    void EnterDeathLifted();
    void EnterFloatBack();
    /// The tab menus' view of him (a `LevelState` portrait mode).
    static void SetMenuPortrait(int32 mode);
    void UpdateStandUp(f32 dt);
    void FollowSceneTween(f32 dt);
    // The scripted poses and reactions, 132 to 153.
    void EnterPoseState(int32 s, int32 prev);
    // The pose entries by scene; each is false for a pose that is not its own.
    /// The scripted jump, blasts, vanishing, hurts and the reactions of surprise and anger.
    bool EnterReactionPose(int32 s);
    /// The redemption: the blink to the partner, the locket, and the lift, pickup and flight with her.
    bool EnterPartnerPose(int32 s);
    /// The coin toss, the kiss, the knockback, the crossed arms and the spin slam.
    bool EnterBoutPose(int32 s);
    void HoldSceneStill();
    void StopBlinkTrail();
    void EnterBlownUp();
    void EnterStunned();
    void EnterBlinkToPartner();
    void EnterRedemption();
    void EnterRedemptionOutro();
    void EnterKissed();
    void EnterKissRecover();
    void UpdatePoseState(int32 s, f32 dt);
    void UpdateRedemptionPose(int32 s, f32 t, f32 dt, bool ended);
    bool ExitPoseState(int32 left, int32 next);
    void StartScenePath(const tbVector3& end, uint32 xCurve, f32 xTime, uint32 yCurve, f32 yTime);
    void FollowScenePath(f32 dt);
    void TossCoins();
    void UpdateSpinSlam(f32 dt);
    // The curio poses of their own, 104 to 113.
    void ShowPoseCopy(const char* bundle, int32 palette, const char* sequence, int32 loops);
    void EnterHeldCurio(int32 state);
    void UpdateHeldCurio(int32 state, f32 dt);
    void ExitHeldCurio(int32 left);
    void UpdateDeathTouch(f32 dt);
    void UpdateHealingSkull();
    void UpdateSoulLantern();
    void EnterMagicCurio(int32 state);
    void UpdateMagicCurio(int32 state, f32 dt);
    void ExitMagicCurio(int32 left, int32 next);
    void EnterShadowCopy();
    void UpdateHover(f32 dt);
    void UpdateBlinkSlash(f32 dt);
    void EndBlinkWithoutTarget();
    void UpdateTimeSlow();
    void UpdateSummonPose(int32 state, f32 dt);
    // Idle poses.
    void UpdateIdlePoses(f32 dt);
    void StartDance();
    void EndDance();

    LanternFlameManager* m_lanternFlames = nullptr;
    PaletteFlashComponent* m_paletteFlash = nullptr;
    AnimTrailComponent* m_blinkTrail = nullptr;
    tbAnimComponent* m_markers[2] = {};
    tbAnimComponent* m_poseCopy = nullptr;
    tbAnimComponent* m_curioAnim = nullptr;
    tbTexture* m_emotionPalettes[kEmotionCount - 1] = {};
    FighterData m_fighter;
    ShadowRuzezeComponent* m_companion = nullptr;

    // Darkness, armour and mode.
    f32 m_darknessTimer = 0.0f;
    bool m_secondCycle = false;
    uint32 m_armourBits = 0;
    bool m_airCurio = false;
    int32 m_companionWarning = 0;
    bool m_allowFlame = true;
    bool m_heavyThrow = false;
    /// Set when the curio pose lets go of its object, so one pose releases once.
    bool m_curioReleased = false;
    /// Cleared while a curio pose holds him outside his ordinary states.
    bool m_ordinaryState = true;
    bool m_lungeBlock = false;
    bool m_skullHealed = false;
    f32 m_lanternAngle = 0.0f;
    f32 m_lanternSide = 1.0f;
    /// The push-off of the hover, the blink slash's gathering and the death touch's lunge.
    tbTween m_pushTween;
    tbVector3 m_blinkStart;
    tbVector3 m_blinkTarget;
    tbTween m_blinkTween;
    tbTween m_blinkArcTween;
    bool m_blinkTrailOn = false;
    bool m_reaperBossFight = false;
    bool m_musicRestart = false;
    f32 m_speedFactor = 1.0f;

    // Carried momentum and the air.
    f32 m_carriedSpeed = 0.0f;
    f32 m_momentumTimer = 0.0f;
    int32 m_launchKind = 0;
    f32 m_waterJumpTimer = -1.0f;
    uint32 m_trickBits = 0;
    f32 m_trickHold = 0.0f;
    bool m_climbJump = false;
    bool m_spinJumpRequest = false;
    bool m_afterWallClimb = false;
    f32 m_regrabLockout = 0.0f;
    f32 m_lateJumpTimer = 0.0f;
    bool m_leftGround = false;
    f32 m_grindValue = 0.0f;

    // Contacts and sparks.
    bool m_landingSpark = false;
    int32 m_landingSparks = 0;
    bool m_bounceRequest = false;
    bool m_stomp = false;
    uint32 m_groundCategories = 0;
    f32 m_groundCoyote = 0.0f;
    [[maybe_unused]] int32 m_groundType = 0;
    [[maybe_unused]] int32 m_previousGroundType = 0;
    bool m_wasOnGround = false;
    tbVector3 m_spikeKnockback;
    bool m_rescueFound = false;
    tbVector3 m_rescuePoint;

    // Attacks.
    bool m_attackState = false;
    bool m_slashProjectile = false;
    int32 m_slashWaves = 0;
    bool m_airSlashDash = false;
    bool m_dashTarget = false;
    tbVector3 m_targetSightPosition;
    tbVector3 m_blinkDestination;
    tbVector3 m_blinkOffset;
    int32 m_chainedCount = 0;
    // The dash slash's target record. The core is the one the search found this frame, null
    // when the target is kept by grace; it is compared, never followed, once the frame is over.
    tbVector3 m_targetPoint;
    tbVector3 m_targetHalfExtents = tbVector3(1.0f, 1.0f, 1.0f);
    f32 m_targetTop = 0.0f;
    CombatCore* m_targetCore = nullptr;
    bool m_targetUp = true;
    f32 m_targetAim = 1.0f;
    f32 m_targetGrace = 0.0f;
    bool m_targetGraceUsed = false;
    f32 m_targetDistance = 0.0f;
    bool m_markerShown = false;
    std::vector<const void*> m_warnedShapes;
    f32 m_sinceWallClimb = 1.0f;
    tbVector3 m_dashDirection;
    tbTween m_dashTween;
    f32 m_hitPause = 0.0f;
    bool m_spinAfterPause = false;
    bool m_flipAfterPause = false;
    bool m_strongHit = false;
    tbVector3 m_hookTarget;
    tbVector3 m_hookStart;
    bool m_hooked = false;
    f32 m_spinTime = 0.0f;
    f32 m_spinDirection = 0.0f;
    bool m_spinCeiling = false;
    f32 m_spinDuration = 0.3f;
    f32 m_spinPushSpeed = 0.0f;
    // The grind: spark period, held-against time and the get-up push.
    int32 m_grindSparkPeriod = 8;
    f32 m_grindAgainstTime = 0.0f;
    tbTween m_grindPushTween;
    // The wall climb.
    int32 m_climbCount = 0;
    f32 m_climbTimer = 0.0f;
    f32 m_climbRelease = 0.0f;
    bool m_climbOffSound = false;
    f32 m_climbRise = 0.0f;
    f32 m_hopCarry = 0.0f;
    tbTween m_climbTween;
    // The hurt teleport.
    tbVector3 m_teleportStart;
    /// Where the hurt teleport takes him: his safe ground as he was hurt, unless a level offers
    /// another point (his safe ground goes on being recorded as he is pushed back).
    tbVector3 m_teleportTarget;
    tbVector3 m_storedAnimOffset;
    f32 m_hurtBlink = 0.0f;
    bool m_cameraAnchored = false;
    tbVector3 m_cameraOffset;
    tbTween m_teleportTween;
    tbActorRef m_platform;
    // The locket rest and the death rise.
    bool m_specialSit = false;
    bool m_longOutro = false;
    bool m_sitting = false;
    int32 m_emotionCountdown = 0;
    f32 m_emotionTimer = 0.0f;
    tbVector3 m_sceneStart;
    tbVector3 m_sceneEnd;
    tbTween m_sceneTween;
    tbCameraShakeRandom m_sceneShake;
    tbActorRef m_lifter;
    // The scripted poses: the arc tween of the scene paths, the scene's partner and boss.
    tbTween m_sceneArcTween;
    tbActorRef m_scenePartner;
    tbActorRef m_sceneBoss;
    static CarryHook s_carryHook;
    int32 m_redemptionStage = 0;
    uint8 m_sceneByte = 0;
    bool m_sceneHit = false;
    bool m_slamLanded = false;
    f32 m_wiggleTimer = 0.0f;
    bool m_chargeSoundOn = false;
    bool m_chargeDisabled = false;

    // Poses, intro and celebration.
    bool m_poseByte = false;
    f32 m_danceTimer = 0.0f;
    bool m_danceLook = false;
    tbTween m_danceTween;
    bool m_poseCopyHidePending = false;
    uint32 m_poseCopyTint = 0xffffffffu;
    bool m_jitterShaking = false;
    f32 m_jitterTimer = 0.0f;
    f32 m_jitterOffset = 0.0f;
    tbVector3 m_jitterBase;
    int32 m_emotion = 0;
    tbTween m_introTween;
    bool m_introOver = false;
    /// The stand hint, an owned component made the first time he sits.
    gkEnvBanner* m_standHint = nullptr;
    bool m_toldUnknownState = false;
};
