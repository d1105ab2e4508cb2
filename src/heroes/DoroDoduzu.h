#pragma once

#include "anim/tbTween.h"
#include "combat/AttackDef.h"
#include "effects/SubWeaponObjectList.h"
#include "core/tbTypes.h"
#include "heroes/DoroDoduzuBlockTrail.h"
#include "heroes/FighterData.h"
#include "math/tbVector3.h"
#include "objects/CorkPotionStriker.h"
#include "objects/FloorMirrorVisitor.h"
#include "player/Player.h"
#include "player/PlayerMovement.h"
#include "scene/tbActorRef.h"

class BonusWarp;
class AnimTrailComponent;
class DizadiOverlay;
class FloatingCrown;
class HealingTearsManager;
class LanternFlameManager;
class PaletteFlashComponent;
class PickupMagnetComponent;
class RatRopeBalloon;
class tbAnimComponent;
class tbEnv;
class tbSpawnPoint;
class TornadoWarp;

/// The king: a hero on the player base whose attack is a shoulder bash that carries him on with
/// momentum and bounces him off what he strikes, who glides and slides out of his bash, pays his
/// sub-weapons (types 25 to 36) with magic, or with gold once his campaign has been completed,
/// and who cries healing tears when he owns the cry. The player base runs his body, input and
/// shared states; he adds to some of them and owns states 90 to 165.
class DoroDoduzu : public Player, public FloorMirrorVisitor, public CorkPotionStriker {
public:
    enum State : int32 {
        kState_EnterDrop = 38,
        kState_EnterBalloon = 39,
        kState_EnterRun = 40,
        kState_EnterBash = 41,
        kState_EnterHanging = 42,
        kState_WakeLeft = 43,
        kState_WakeRight = 44,
        kState_Bash = 90,
        kState_BashUp = 91,
        kState_BashDown = 92,
        kState_BashSkid = 93,
        kState_BashStart = 94,
        kState_ChargedBash = 95,
        kState_ChargedBashDown = 96,
        kState_BashRebound = 97,
        kState_BashKnockBounce = 98,
        kState_Roll = 99,
        kState_RollHit = 100,
        kState_RollWall = 101,
        kState_SpinBounce = 102,
        kState_SpecialBounce = 103,
        kState_Drill = 104,
        kState_LauncherDrill = 105,
        kState_Launch = 106,
        kState_BossDrill = 107,
        kState_ThrownOut = 108,
        kState_PedestalSpin = 109,
        kState_TornadoArrive = 110,
        kState_SinkingSpin = 111,
        kState_SpinOut = 112,
        kState_SpinLand = 113,
        kState_FairyCatch = 114,
        kState_CannonballCharge = 115,
        kState_DuelChallenge = 116,
        kState_BombRatThrow = 117,
        kState_Proclamation = 118,
        kState_SamuraiSlash = 119,
        kState_SpinSlash = 120,
        kState_SuperSpin = 121,
        kState_CapeCounter = 122,
        kState_JousterThrow = 123,
        kState_Bubble = 124,
        kState_HeartHammer = 125,
        kState_FirstDecree = 126,
        kState_SecondDecree = 127,
        kState_BirdRide = 128,
        kState_RatSave = 129,
        kState_RatCarry = 130,
        kState_Skate = 131,
        kState_SkateCrash = 132,
        kState_BalloonFind = 133,
        kState_BalloonRun = 134,
        kState_BalloonLeap = 135,
        kState_BalloonSpinLeap = 136,
        kState_BalloonGrab = 137,
        kState_BalloonCaught = 138,
        kState_BalloonHangHands = 139,
        kState_BalloonHangFeet = 140,
        kState_WarpJumpOff = 141,
        kState_WarpLeap = 142,
        kState_WarpHang = 143,
        kState_SkiffWait = 144,
        kState_SkiffRide = 145,
        kState_ShoveReady = 146,
        kState_Shoved = 147,
        kState_RescueBubble = 148,
        kState_ThrownRoll = 149,
        kState_Flipped = 150,
        kState_Thrown = 151,
        kState_Unstable = 152,
        kState_SpikeReel = 153,
        kState_ScriptedDrop = 154,
        kState_PresentItem = 155,
        kState_ScriptedWalk = 156,
        kState_SitDown = 157,
        kState_Seated = 158,
        kState_StandUp = 159,
        kState_TeleportOut = 160,
        kState_TeleportHover = 161,
        kState_TeleportFlyOff = 162,
        kState_TeleportInBelow = 163,
        kState_TeleportInAbove = 164,
        kState_ScriptIdle = 165,
        kState_Last = 165,
    };
    static constexpr int32 kHeroType = 3;
    static constexpr int32 kPalette = 414;
    static constexpr int32 kTrailPalette = 415;
    static constexpr int32 kGoldPalette = 540;
    static constexpr int32 kGoldBlinkPalette = 541;
    static constexpr int32 kParryPalette = 209;
    static constexpr uint32 kHeroColor = 0xFF00B8FCu;
    static constexpr const char* kBundle = "playerZova/doroDoduzu.anb";
    static constexpr const char* kVariantBundle = "playerZova/doroDoduzuFArm.anb";
    static constexpr const char* kEffectBundle = "playerZova/duelChallengeVFX.anb";
    /// The largest bash speed a state of the bash family carries in.
    static constexpr f32 kBashCap = 25.0f;
    static constexpr f32 kChargeTime = 0.8f;
    static constexpr f32 kQuickChargeTime = 0.4f;
    /// Upgrade bits (king ability n is bit n - 213).
    static constexpr uint32 kUpgrade_Cry = 0x1;
    static constexpr uint32 kUpgrade_BashMagnet = 0x2;
    static constexpr uint32 kUpgrade_Pose = 0x4;
    static constexpr uint32 kUpgrade_SlideSpark = 0x8;
    static constexpr uint32 kUpgrade_Throne = 0x10;
    /// Armour kinds with rules of their own.
    static constexpr int32 kArmour_Ramp = 2;
    static constexpr int32 kArmour_CheapRelics = 3;
    static constexpr int32 kArmour_Charge = 4;
    static constexpr int32 kArmour_RatSave = 5;
    static constexpr int32 kArmour_Fancy = 6;
    /// The bash's attacks and its two speeds (normal, charged).
    static const AttackDef kShoulderBashAttack;
    static const AttackDef kChargedBashAttack;
    static const f32 kBashSpeed[2];
    static bool IsBashStateId(int32 state);
    static const AttackDef kRollAttack;
    /// The roll's speed after a chain of `chain` cannonball steps (at most five count).
    static f32 CannonballRollSpeed(int32 chain);
    static const AttackDef kSpinAttack;
    /// The duel challenge's lunge (and the fairy catch's swipe).
    static const AttackDef kSubWeaponAttack;
    static const AttackDef kHeartHammerAttack;
    /// The blade sub-weapons' attacks: the samurai dash, the spin slash's spin and its shocks,
    /// the super spin's top.
    static const AttackDef kSamuraiSlashAttack;
    static const AttackDef kSpinSlashAttack;
    static const AttackDef kSpinShockAttack;
    static const AttackDef kSuperSpinAttack;
    /// The landed-hit answer of the spin and its landings: the state a blow against an entity of
    /// type `type` sends him to from state `state` (hit flags `flags`, the body rising at `rise`,
    /// the target's defence mask `defense`, its health `health`, whether it carries a rider);
    /// 0 when the blow starts none of them.
    struct LandingQuery {
        int32 state = 0;
        int32 type = 0;
        uint32 flags = 0;
        f32 rise = 0.0f;
        bool falling = false;
        uint32 defense = 0;
        f32 health = 0.0f;
        bool rider = false;
        f32 heightAboveTop = 0.0f;
    };
    static int32 LandingStateFor(const LandingQuery& query);
    /// The dirt his drills throw: the towns install their falling drop; without it the pieces
    /// are plain debris.
    using DirtMaker = void (*)(tbEnv* env, const tbVector3& at, const tbVector3& velocity, f32 value);
    static void InstallDirtMaker(DirtMaker maker);
    /// The vertical speed of a launcher's launch by the launch counter (0, 1, 2 ...).
    static f32 LaunchSpeedForCount(int32 count) { return count == 0 ? 40.0f : (count == 2 ? 38.0f : 34.7f); }
    /// How long the warp keeps him hidden at a partner that holds the camera: longer (and
    /// ending in the heavy throw) when he arrives from its left.
    static f32 WarpHiddenTime(bool partnerHoldsCamera, bool fromLeft, bool* heavyThrow);
    /// Whether pressing the sub-weapon in the super spin renews it: the spin timer, whether
    /// "superSpin" plays at speed 1.0, whether "superSpinDizzy" plays, session flag 184.
    static bool CanRenewSuperSpin(f32 spinTimer, bool spinAtNormalSpeed, bool dizzy, bool freeFlag);
    /// The super spin's whirl palette for the time left, and its cycle rate per step.
    static int32 SuperSpinPalette(f32 spinTimer, f32* rate);
    /// The flash preset, sound and palette of the `count`th blow the cape counter turns.
    struct ParryLook {
        int32 flashPreset;
        bool thirdSound;
        bool parryPalette;
    };
    static ParryLook ParryLookFor(int32 count);
    /// The duel step a press starts: the next of three while the combo window runs after a
    /// step of the duel itself, else the first.
    static int32 NextDuelStep(bool fromDuel, int32 step) { return fromDuel && step >= 1 && step <= 2 ? step + 1 : 1; }
    /// What sent him into the spin's bounce, which picks its launch and its steering.
    enum BounceKind : int32 {
        kBounceKind_Recoil = 0,     ///< an unaimed bash thrown back off what it hit
        kBounceKind_ReboundUp = 1,  ///< an aimed upward bash rebounding off a hit
        kBounceKind_Rebound = 2,    ///< an aimed bash rebounding off a hit
        kBounceKind_Jolt = 3,       ///< a jolt or a warp's exit
        kBounceKind_Impulse = 4,    ///< an upward impulse from outside
        kBounceKind_SpinOff = 6,    ///< off a body or the ground out of the spin itself
    };
    static constexpr f32 kBounceLaunch_Recoil = 24.0f;
    /// The spin's launch speed for a bounce kind; kinds without a launch of their own keep `current`.
    static f32 SpinLaunchForKind(int32 kind, f32 current);
    /// The session's hop upgrades, which raise every bounce's launch.
    static constexpr int32 kSessionFlag_HighHop = 157;
    static constexpr int32 kSessionFlag_HigherHop = 158;
    /// A spin that lands bounces off the ground again.
    static constexpr int32 kSessionFlag_SpinRebound = 171;
    /// Out of a cannonball charge the bash and the roll skid to a stop on their own decelerations.
    static constexpr int32 kSessionFlag_CannonballSkid = 259;
    static constexpr f32 kHighHopLaunchScale = 1.33f;
    static constexpr f32 kHigherHopLaunchScale = 2.0f;
    /// `launch` raised by whichever hop upgrades the session holds.
    static f32 ScaleLaunchForHopUpgrades(f32 launch);
    /// What picks his fall-in entrance, and what it picks: kinds 0 float, 1 splat, 2 the splat
    /// of game state 40, 3 the balloon, 4 and 5 the glass drops; the timer before he drops.
    struct IntroQuery {
        int32 gameState = 0;
        bool glass = false;
        bool fallIn = false;
        bool challenge = false;
        bool demo = false;
        bool dialogueBit = false;
        uint32 random = 2;
        int32 override = -1;
    };
    struct IntroChoice {
        int32 kind = 0;
        f32 timer = 0.0f;
    };
    static IntroChoice ChooseIntroKind(const IntroQuery& query);
    /// The seconds the fall-in drop of an intro kind takes.
    static f32 DropTimeForKind(int32 kind) { return kind == 1 || kind == 2 ? 0.8f : 0.6f; }
    /// The rope balloon of the balloon entrance hangs this high over the intro point, but no
    /// higher than 8 below the view's top.
    static f32 EntranceBalloonHeight(f32 introY, f32 viewTop);
    /// Where an aimed launch from `from` under gravity `gravity` lands at `to` when it leaves
    /// with vertical speed `rise`: the horizontal and vertical speeds.
    static tbVector3 LaunchVelocityTo(const tbVector3& from, const tbVector3& to, f32 rise, f32 gravity);

    DoroDoduzu(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 facing, int32 playerIndex);
    ~DoroDoduzu() override;

    /// The creator the entity factory calls for the king's hero type.
    static gkEnvPlayer* Create(tbEnv* env, tbSpawnPoint* point, const tbVector3& position, const tbVector3& extents,
                               int32 playerIndex);
    /// The king's run speed with session flags 161 (x1.5) and 162 (x3).
    static f32 ScaleRunSpeed(f32 speed);
    /// The ladder climb speed with session flags 163 (x2) and 164 (x4).
    static f32 ScaleLadderSpeed(f32 speed);
    /// The bash clock's factor: 2.0 with session flag 168, else 1.5 with flag 167, else 1.0.
    static f32 ComputeSpeedFactor();
    /// The state a sub-weapon type starts (25 to 36); 0 for any other type.
    static int32 GetSubWeaponState(int32 type);
    /// True in a save slot whose campaign was completed once.
    static bool IsCompletedSlot();

    // The player base's operations.
    void OnWrapped(const tbVector3& offset) override;
    void UpdateControl(f32 dt) override;
    void PostUpdate(f32 dt) override;
    void MoveBetweenPoints(f32 dt, bool follower, const tbVector3& from, const tbVector3& to, f32 fraction) override;
    uint32 ComputeHitFlags(const AttackData& attack) override;
    bool CanLookUp() const override { return (m_upgradeFlags & kUpgrade_Throne) != 0; }
    bool UsesPlainDownPose() const override { return false; }
    /// Whether a down pose of the kind (false the cry, true the throne) may start after `time`.
    bool StartHeroIdlePose(f32 time, bool up) override;
    void OnDownHeld(f32 time, bool up) override;
    void OnDownReleased() override;
    void OnMoneyChanged() override;
    int32 AddMagic(int32 amount) override;
    bool SpendMagicForRelic(int32 relic) override;
    bool SpendMagic(int32 amount) override;
    bool IsInScriptedState() const override;
    bool WantsToEnter() const override;
    void StartAttack() override;
    bool TryChargedAttack(f32 heldTime) override;
    void UseSubWeapon(int32 kind) override {
        (void)kind;
        OnRelicPressed(0);
    }
    void ClearContactFlags() override;
    bool TrySurvivePit() override;
    tbVector3 GetThrowVelocity(bool strong) const override;
    void Jolt(f32 speedY, f32 seconds) override;
    void SetVisible(bool visible) override;
    void ApplyImpulse(f32 x, f32 y, f32 z) override;
    bool IsGrabbable() const override;
    void HitBySpikes(int32 direction) override;
    void OnLand() override;
    void ApplyEquipment() override { OnEquipmentChanged(); }
    /// He leaps to the bonus warp above him and rides it (142, then 143).
    bool GrabBonusWarp(tbActor* warp) override;

    // Combat listener.
    f32 GetDamageTimeout(uint32 flags, const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;
    void OnInvulnerableEnd() override;
    /// The cape counter's parry: each blow it turns counts, the third turns him to the parry palette.
    void OnInvulnerabilityHit(const AttackData& attack) override;

    // Collision listener.
    void OnCollision(const tbCollisionContact& contact) override;
    bool CanCollide(const tbCollisionContact& contact) override;

    // State listener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    // What the level objects ask of him.
    void SetInMirrorArea(bool inside) override { m_inMirrorArea = inside; }
    void WalkToMirrorSeat(const tbVector3& seat) override { MoveToPoint(seat.x, seat.y, seat.z, 0, 0, 0); }
    void SetMirrorVisited() override { m_mirrorVisited = true; }
    bool AcceptsCorkContact(const tbVector3& normal) const override { return IsChargingInto(normal.x, normal.y); }
    /// The cork potion's name for the bash test.
    bool IsChargingInto(f32 x, f32 y) const { return IsBashingToward(x, y); }

    // Operations other areas call on the king.
    using Player::MoveToPoint;
    void MoveToPoint(f32 x, f32 y, f32 z, f32 a, f32 b, f32 c);
    bool IsSeatedSettled() const;
    bool IsBashingToward(f32 x, f32 y) const;
    bool IsProclaiming() const;
    bool IsInBashBounce() const;
    bool IsInState111() const { return m_state.GetState() == kState_SinkingSpin; }
    /// The proclamation held for more than a second counts as a performance for the musicians.
    bool IsPerforming() const override { return IsProclaiming(); }
    void SetMirrorPoseFlag(bool on) { m_mirrorPose = on; }
    void MoveByKeepingPoints(const tbVector3& velocity);
    void ClearComboValues() { m_bounceCount = m_pendingBounce = 0; }
    bool IsOnSpecialGround() const;
    void GetHeroColor(uint32* out) const { *out = kHeroColor; }
    /// The three ability switches the king hero shares with his versus fighter.
    static constexpr int32 kAbilitySwitchCount = 3;
    static bool GetAbilitySwitch(int32 index);
    static void SetAbilitySwitches(bool first, bool second, bool third);
    bool HasThroneAbility() const { return (m_upgradeFlags & kUpgrade_Throne) != 0; }
    bool HasAbility215Pose() const { return (m_upgradeFlags & kUpgrade_Pose) != 0; }
    bool HasFancyArmor() const { return m_armor == kArmour_Fancy; }
    bool IsChargeReady() const;
    /// The sub-weapon dispatch; codes '#', '$' and '!' come from scripted callers, 0 from the button.
    void OnRelicPressed(int32 code);
    void ReequipSubWeapon();
    void OnEquipmentChanged();
    void RefreshPalette();
    void ReleaseCompanions();

    // What the king campaign's set pieces and NPCs ask of him. His balloon states, companion
    // and samurai slash hand these over as they come; until then scenes and tests set them.
    /// The rope balloon he is reaching for or riding; null without one.
    RatRopeBalloon* GetRopeBalloon() const;
    void SetRopeBalloon(tbActor* balloon) { m_balloonHold.Set(balloon); }
    /// The companion he carries along: a follower he lifted, while it lives and is not parked.
    bool HasActiveCompanion() const;
    void SetCompanion(tbActor* companion);
    /// Parks the companion for a scene: it stays his, but no longer follows him.
    void ParkCompanion();
    bool IsCompanionParked() const { return m_companionParked; }
    /// He holds the wisp's flame that a card player handed him.
    bool HoldsFlame() const { return m_flameFlag; }
    void SetHoldsFlame(bool on) { m_flameFlag = on; }
    /// The glade's question which fairy he brings: raised while he answers it.
    bool IsChoosingFairy() const { return m_fairyChoice; }
    void SetChoosingFairy(bool on) { m_fairyChoice = on; }
    /// In the fairy glade his attack catches fairies; the glade's show ends that.
    bool CatchesFairies() const { return m_fairyCatch; }
    void SetCatchesFairies(bool on) { m_fairyCatch = on; }
    /// Whether his samurai slash could start toward `direction` (+1 right, -1 left) now: on the
    /// ground in his idle or run. The slash itself is not started here.
    bool TryStartSamuraiSlash(int32 direction) const override;
    void SpawnFlyingRat();
    void SpawnSpinProjectiles();
    void SpawnBlockBreakBurst();

    // The movement helpers his states share.
    void FinishMove(bool keepSpeed);
    void UpdateHorizontalMomentum(f32 dt, bool keep, bool wallStop);
    void UpdateGlide(f32 dt);
    void UpdateAirControl(f32 dt, f32 acceleration, f32 cap);
    void UpdateSlide(f32 dt);
    void StartSlide(f32 speed, int32 kind);
    void ResetMoveTimers();
    void ApplyPushDecay(f32 divisor);
    void LandFromBash(f32 dt, bool go, bool sub);
    bool TryStandUp();
    void BeginSubWeaponMove();
    void OnLanded();
    /// Ends a move that carried the sprite apart from the body: the sprite back on the body (in front
    /// of the scenery when `toFront`), the body's own collision, landed and under gravity again.
    void ReturnToBody(bool toFront);
    void UpdateWallGrab(f32 dt);
    /// While he stands on a space block he leaves sparkles behind; off the blocks the last goes.
    void UpdateBlockTrail(f32 dt);
    void UpdateAppearance();
    void UpdateSpeedRamp(f32 dt);
    void EmitSpinSparkles();
    const char* PickSpinAttackAnim();
    bool HasBashMomentum() const;
    void ResetBashMomentum();
    void ResetGlideTimer() {
        m_glideTimer = -1.0f;
        m_glideSpeed = 0.0f;
    }
    void ResetSpinValues();
    bool IsGlideTimerRunning() const { return m_glideTimer >= 0.0f; }
    bool IsInSpinWindow() const { return m_bashClock >= 0.16666667f && m_bashClock <= 0.31666666f; }
    bool IsSlidingFast() const;
    bool IsSpinAttackPlaying() const;
    /// Starts a bash momentum: the speed and the target both `speed`, the ease running.
    void StartBashMomentum(f32 speed);
    /// Starts a glide with its launch speed and steer delay.
    void StartGlide(f32 launchSpeed, f32 steerDelay);

    // What tests and the move states read back.
    f32 GetBashSpeed() const { return m_bashSpeed; }
    f32 GetBashTarget() const { return m_bashTarget; }
    f32 GetBashClock() const { return m_bashClock; }
    f32 GetSpeedFactor() const { return m_speedFactor; }
    f32 GetBaseRunSpeed() const { return m_baseRunSpeed; }
    f32 GetLadderSpeed() const { return m_ladderSpeed; }
    f32 GetGlideTimer() const { return m_glideTimer; }
    f32 GetGlideSpeed() const { return m_glideSpeed; }
    f32 GetGlideHoverTime() const { return m_glideHover; }
    f32 GetSlideSpeed() const { return m_slideSpeed; }
    int32 GetSlideKind() const { return m_slideKind; }
    f32 GetCrownTimer() const { return m_crownTimer; }
    f32 GetGoldBlinkTimer() const { return m_goldBlinkTimer; }
    f32 GetFreeUseTimer() const { return m_freeUseTimer; }
    void SetFreeUseTimer(f32 seconds) { m_freeUseTimer = seconds; }
    void SetFreeRelic(bool on) { m_freeRelic = on; }
    bool IsFreeRelic() const { return m_freeRelic; }
    bool IsChargeByteSet() const { return m_chargeByte; }
    void SetChargeByte(bool on) { m_chargeByte = on; }
    void SetAirBash(f32 value) { m_airBash = value; }
    void SetNoNumbers(bool on) { m_noNumbers = on; }
    bool IsInMirrorArea() const { return m_inMirrorArea; }
    bool WasMirrorVisited() const { return m_mirrorVisited; }
    bool IsDownPoseRunning() const { return m_downPose; }
    const tbVector3& GetWalkTarget() const { return m_targets[0]; }
    const tbVector3& GetSecondTarget() const { return m_targets[1]; }
    HealingTearsManager* GetTears() const { return m_tears; }
    LanternFlameManager* GetLanternFlames() const { return m_lanternFlames; }
    PaletteFlashComponent* GetPaletteFlash() const { return m_paletteFlash; }
    PickupMagnetComponent* GetPickupMagnet() const { return m_pickupMagnet; }
    FighterData& GetFighterData() { return m_fighter; }
    /// The bomb rat out and the jousters thrown (their moves watch them here).
    void SetBombRat(tbActor* rat) { m_bombRat.Set(rat); }
    tbActor* GetBombRat() const { return m_bombRat.Get(); }
    bool AddJouster(tbActor* jouster) { return m_jousters.Add(jouster); }
    int32 CountJousters() const { return m_jousters.CountLive(); }
    const SubWeaponObjectList& GetJousters() const { return m_jousters; }
    /// The courtier a decree summoned and the bird a fly decree called.
    tbActor* GetFollower() const { return m_liftedFollower.Get(); }
    tbActor* GetBirdMount() const { return m_birdMount.Get(); }
    tbActor* GetThrone() const { return m_throne.Get(); }
    /// The proclamation's trumpets, six at most.
    tbActor* GetTrumpet(int32 index) const { return index >= 0 && index < 6 ? m_trumpets[index].Get() : nullptr; }
    /// The sub-weapon moves' step: the duel's combo step (1 to 3), the throws' and the hammer's
    /// phase; and the duel's combo window.
    int32 GetRelicStep() const { return m_relicStep; }
    f32 GetComboTimer() const { return m_comboTimer; }
    /// The decree read by the last decree state (0 empty, 1 attack, 2 heal, 3 fly) and its palette.
    int32 GetDecreeKind() const { return m_decreeKind; }
    int32 GetDecreePalette() const { return m_decreePalette; }
    /// The bubble's lock against a new bubble after it popped, and its drift.
    f32 GetBubbleCooldown() const { return m_bubbleCooldown; }
    void SetBubbleCooldown(f32 seconds) { m_bubbleCooldown = seconds; }
    f32 GetDriftDirection() const { return m_driftDirection; }
    bool IsWindCaught() const { return m_windCaught; }
    /// Where a scripted rescue's bubble (state 148) carries him.
    void SetRescueTarget(const tbVector3& target) { m_riseTarget = target; }
    tbAnimComponent* GetEffectAnim() const { return m_effectAnim; }
    bool IsEffectVisible() const { return m_effectVisible; }
    const tbVector3& GetFullBodySize() const { return m_fullBodySize; }
    bool HasStoodUp() const { return m_stoodUp; }
    int32 GetParryCount() const { return m_parryCount; }
    /// Two updates after a roll dug into dirt; the NPC who teaches the roll reads it.
    int32 GetRollHitMarker() const { return m_rollHitMarker; }
    const DoroDoduzuBlockTrail& GetBlockTrail() const { return m_blockTrail; }
    /// A roll dug into dirt: the roll's landing calls it, scenes and tests may too.
    void MarkRollHitDirt() { m_rollHitMarker = 2; }
    int32 GetChainCount() const { return m_chainCount; }
    int32 GetPuffCount() const { return m_puffCount; }
    FloatingCrown* GetFloatingCrown() const { return m_floatingCrown; }
    /// The crowns he has thrown and the rats that flew off him, counted for the tests and the log.
    int32 GetCrownsDropped() const { return m_crownsDropped; }
    int32 GetRatsFlown() const { return m_ratsFlown; }
    tbActor* GetCrown() const { return m_crown.Get(); }
    void SetSpikeSide(const tbVector3& side) { m_spikeSide = side; }
    int32 GetIntroKind() const { return m_introKind; }
    f32 GetIntroTimer() const { return m_introTimer; }
    const tbVector3& GetIntroPoint() const { return m_introPoint; }
    bool IsFallInIntro() const { return m_fallIn; }
    bool IsGlassIntro() const { return m_glassIntro; }
    tbActor* GetEntranceBalloon() const { return m_balloonHold.Get(); }
    AnimTrailComponent* GetTrail() const { return m_trail; }
    tbAnimComponent* GetSecondEffect() const { return m_secondEffect; }
    /// The king's obstacle probe of the bash: a body ahead within this step's travel. Its
    /// distance (signed by the facing), whether it is a solid impact, and whether it bounces.
    bool ProbeWallAhead(f32* outX, bool* outSolid, bool* outBounce) const;
    bool IsPushing() const { return m_pushing; }
    f32 GetPushRemaining() const { return m_pushRemaining; }
    f32 GetKnockbackTimer() const { return m_knockbackTimer; }
    void SetRatKnockback(f32 value) { m_ratKnockback = value; }
    tbActor* GetSinkTarget() const { return m_watchedTarget.Get(); }
    /// Wakes him from the bed of the wake-up entrance (scripts use it like a jump press).
    void WakeUp() { m_scriptedWake = true; }
    /// A scene's choice of the next fall-in entrance, used once.
    void SetIntroOverride(int32 kind) { m_introOverride = kind; }
    /// Wears the baron's floating crown whatever the body-swap setting says (scenes and tests).
    void SetBaronCrown(bool on) {
        m_baronCrown = on;
        UpdateFloatingCrown();
    }
    f32 GetLaunchSpeed() const { return m_launchSpeed; }
    void SetLaunchSpeed(f32 speed) { m_launchSpeed = speed; }
    int32 GetBounceKind() const { return m_bounceKind; }
    void SetBounceKind(int32 kind) { m_bounceKind = kind; }
    int32 GetBounceFresh() const { return m_bounceFresh; }
    void SetChainCount(int32 count) { m_chainCount = count; }
    // What the blade moves and the landings keep, for the tests.
    f32 GetChargeTimer() const { return m_chargeTimer; }
    f32 GetSlashTime() const { return m_slashTime; }
    bool IsSlashHitPending() const { return m_hitPending; }
    bool IsWaterStanding() const { return m_waterStand; }
    int32 GetSlashCount() const { return m_slashCount; }
    int32 GetShockCount() const { return m_shockCount; }
    const tbVector3& GetSlamOrigin() const { return m_slamOrigin; }
    bool IsDiveBounce() const { return m_diveBounce; }
    f32 GetSpinSlashCooldown() const { return m_spinSlashCooldown; }
    f32 GetSuperSpinTimer() const { return m_superSpinTimer; }
    f32 GetGlideLaunch() const { return m_glideLaunch; }
    void SetSuperSpinTimer(f32 seconds) { m_superSpinTimer = seconds; }
    f32 GetCounterTime() const { return m_counterTime; }
    DizadiOverlay* GetShieldOverlay() const { return m_shieldOverlay; }
    int32 GetUnfurlCount() const { return m_unfurlCount; }
    bool IsCapeUp() const { return m_capeFlags; }
    bool IsFairyRelease() const { return m_fairyRelease; }
    f32 GetHiddenTimer() const { return m_hiddenTimer; }
    bool IsWarped() const { return m_warped; }
    bool IsHeavyThrow() const { return m_heavyThrow; }
    bool IsCameraReleased() const { return m_cameraRelease; }
    bool IsLandingLocked() const { return m_landingLock; }
    /// The object a spin landing rides (103 to 110); tests and launchers set it.
    void SetLandingTarget(tbActor* target) { m_watchedTarget.Set(target); }
    tbActor* GetLandingTarget() const { return m_watchedTarget.Get(); }
    /// Whether the bird he called may take him on its back: he has control, is not dead or dying
    /// and is in none of the states that hold him (89, 133 to 143, 156 to 166).
    bool CanMountHawfel() const;
    /// `bird` takes him on its back and is his mount from now on: the ride (128) starts, his body
    /// at rest.
    void MountHawfel(tbActor* bird);
    /// Whether he rides, or is about to ride, the bird.
    bool IsRidingHawfel() const;
    /// The balloon calls him: he leaps spinning to its rope (136).
    void StartFollowerHold(tbActor* balloon);
    /// Whether he takes a rope he stands under: only out of his idle, run, skid, jump or fall,
    /// and never the one his entrance came down by.
    bool TakesRope(const tbActor* rope) const;
    /// How long he hangs on the exit balloon before the level is left, by the game state.
    static f32 BalloonLeaveTime(int32 gameState, uint32 slotFlags);
    /// Whether he runs on toward the balloon (else he leaps) at `distance` from its feet point.
    static bool BalloonRunsTo(f32 distance, bool onGround);
    bool IsExitMarked() const { return m_exitMarked; }
    /// The bonus warp he leaps to or rides; null once it is gone.
    BonusWarp* GetWarpRide() const;
    /// Boards the flying skiff his bounce landed on: he stands on it at once when his feet are
    /// near its deck, else he waits for it to rise to him.
    void BoardSkiff(tbActor* skiff);
    tbActor* GetSkiff() const { return m_skiffRef.Get(); }
    /// Selects the stronger throw for the next thrown state.
    void SetHeavyThrow(bool heavy) { m_heavyThrow = heavy; }
    /// How much harder a shove throws him: 1 right of the point a quarter view left of the camera
    /// centre, from 1.4 there up to 2 at the view's left edge.
    static f32 ShoveFactor(f32 x, f32 cameraX, f32 viewWidth);
    /// The card game lets the seated king stand up.
    void RequestStandUp() { m_standUpRequest = true; }
    /// Whether the pit rescue is refused: it needs the rat-saver armour, more health than it
    /// costs (8, or 4 in a slot whose campaign was completed) and no rescue already running.
    static bool RatSaveRefused(int32 armour, f32 health, bool completedSlot, int32 state);
    const tbVector3& GetFlightVelocity() const { return m_flightVelocity; }
    f32 GetSteerCooldown() const { return m_steerCooldown; }
    int32 GetRescueCount() const { return m_rescueCount; }
    bool IsRailAttached() const { return m_railAttached; }
    /// On the ground on ice, where his steps turn into a skate.
    bool IsOnSkatingSurface() const;
    /// A state number none of his moves answers was requested (it told the log once).
    bool HasToldUnknownState() const { return m_toldUnknownState; }

private:
    f32 Facing() const { return IsFacingRight() ? 1.0f : -1.0f; }
    /// Moves the sprite off its rest on the body by (x, y), and deeper into the scene by z.
    void ShiftSprite(const tbVector3& shift);
    bool IsOnGroundNow() const;
    bool InBashCarryState(int32 state) const;
    void SetPalette(int32 index);
    int32 GetMainPalette() const;
    void RunUnknownState(int32 state);
    void SlashThrough(CombatCore* target, int32 ownerType, uint32 flags);
    bool LandOnStruck(int32 s, CombatCore* target, tbActor* owner, int32 ownerType, uint32 flags);
    void GlideTopOff(uint32 flags);
    void BounceSpinOff(int32 s, uint32 flags);
    void ReboundFromBash(CombatCore* target, uint32 flags);
    void CarryIntoState(int32 s);
    bool EnterSharedState(int32 s);
    bool EnterOwnState(int32 s);
    void CountDownTimers(f32 dt);
    bool UpdateSharedState(int32 s, f32 dt);
    bool UpdateOwnState(int32 s, f32 dt);
    // The shoulder bash family, states 90 to 98.
    void EnterBashFamily(int32 s, int32 prev);
    void EnterBashStart(int32 prev, bool charged);
    void EnterBashRun(bool charged);
    void EnterAimedBash(int32 s, bool charged);
    void EnterBashSkid();
    void EnterBashRebound(int32 s, int32 prev);
    void UpdateBashFamily(int32 s, f32 dt);
    void ExitBashFamily(int32 left, int32 next);
    void UpdateBash(f32 dt, f32 t);
    void UpdateAimedBash(int32 s, f32 t);
    void UpdateBashStop(f32 t);
    void UpdateBashRebound(f32 dt, f32 t);
    void UpdateKnockBounce(f32 dt, f32 t);
    void ZeroBodyMotion(bool horizontal);
    bool HitsWallAhead(bool* solid) const;
    bool IsBashGrounded() const;
    // The roll, states 99 to 101.
    void EnterRollFamily(int32 s);
    void UpdateRollFamily(int32 s, f32 dt);
    void ExitRollFamily(int32 left);
    void OnRollLanded(CombatCore* target, uint32 flags);
    bool IsCannonballRoll() const;
    // The spin bounce (102, 111 to 113) and the cannonball charge (115).
    void EnterSpinFamily(int32 s, int32 prev);
    void EnterSpinBounce(int32 prev);
    /// Faces him for a spin bounce by its kind and what is held; returns the glide's steer.
    f32 SteerSpinBounce(int32 prev);
    void EnterCannonballCharge();
    void UpdateSpinFamily(int32 s, f32 dt);
    void ExitSpinFamily(int32 left, int32 next);
    void UpdateSpinBounce(f32 dt, f32 t);
    void UpdateCannonballCharge(f32 t);
    void SpawnChargePuff();
    void EnterSink(int32 prev);
    void UpdateSink(f32 dt, f32 t);
    void FinishSink();
    /// The soft targets a falling spin sinks into (dig piles, the big blob, platters, chests).
    bool TrySinkInto(CombatCore* target);
    // The bash's look: its specks, trail, slide spark and dust.
    void SpawnBashSpecks(f32 xMin, f32 xMax, f32 yMin, f32 yMax);
    void SpawnBashDust(f32 ahead);
    void PlaySecondEffect(const char* bundle, const char* sequence, f32 rate, bool visible);
    void UpdateBashPush(f32 dt, f32 t);
    // The level entrances, states 37 to 44.
    void EnterEntrance(int32 s, int32 prev);
    void UpdateEntrance(int32 s, f32 dt, f32 t);
    void ExitEntrance(int32 left, int32 next);
    void UpdateFallInWait();
    void UpdateDrop(f32 t);
    void UpdateBalloonEntrance(int32 s, f32 t);
    void UpdateRunIn(int32 s, f32 dt, f32 t);
    void UpdateWakeUp(int32 s, f32 t);
    void HangOnEntranceBalloon();
    void LeaveEntranceBalloon(const tbVector3& velocity);
    tbVector3 EntranceDropTop() const;
    void UpdateIdleTimeOuts();
    void UpdateRunSprint();
    // What he adds to the shared states.
    void UpdateFloatingCrown();
    void DropCrown(const tbVector3& at, const tbVector3& velocity, bool keep);
    void EnterCrownDrop();
    void UpdateCrownDropInPit();
    void UpdateReadyStance();
    void EnterRatSave();
    void UpdateRatSave();
    void ExitRatSave(int32 left, int32 next);
    void UpdateCelebrate();
    void EnterFallIn();
    bool IsAtFullRun() const;
    void StartAirSpinAttack(bool refill);
    static uint32 AirSpinMask(int32 state);
    void EnterKingAir(int32 s);
    void UpdateKingAir(int32 s);
    static bool IsSpinStateId(int32 s) {
        return s == kState_SpinBounce || (s >= kState_SinkingSpin && s <= kState_SpinLand) ||
               s == kState_CannonballCharge;
    }
    void EnterCry();
    void StopCry();
    void DropGold();
    // The first effect anim: loaded, played and shown or hidden by the moves.
    void PlayEffect(const char* bundle, const char* sequence, int32 loops, f32 rate, bool restart);
    void ShowEffect(bool visible);
    // The blade sub-weapons: samurai slash (119), spin slash (120), super spin (121), cape
    // counter (122), and the fairy catch (114).
    static bool IsBladeStateId(int32 s) {
        return s == kState_FairyCatch || (s >= kState_SamuraiSlash && s <= kState_CapeCounter);
    }
    void EnterBladeState(int32 s, int32 prev);
    void UpdateBladeState(int32 s, f32 dt);
    void ExitBladeState(int32 left, int32 next);
    f32 SamuraiStep(f32 dt) const;
    void EnterSamuraiSlash();
    void UpdateSamuraiSlash(f32 dt);
    void UpdateSamuraiDash(f32 s);
    void HoldOnWater(f32 s);
    bool RayHitsWater() const;
    void EnterSpinSlash(int32 prev);
    void UpdateSpinSlash(f32 dt);
    void SpawnSpinShock();
    void EnterSuperSpin(int32 prev);
    void StartSuperSpinWhirl();
    void UpdateSuperSpin(f32 dt);
    void UpdateSuperSpinTop(f32 s);
    bool UpdateSuperSpinWalls(f32 s);
    void SteerSuperSpin(f32 s, f32 turnReset, f32 top, f32 accel);
    bool UpdateSuperSpinHops(f32 s);
    void SuperSpinJump();
    void RunDownSuperSpin(f32 s, bool grounded);
    void RaiseSuperSpinDust(bool grounded);
    void RenewSuperSpin();
    void EnterCapeCounter();
    void UpdateCapeCounter(f32 dt);
    void RemoveShieldOverlay();
    void ParryHit(const AttackData& attack);
    void EnterFairyCatch();
    void UpdateFairyCatch(f32 dt);
    // The spin landings on special targets, states 103 to 110.
    static bool IsLandingStateId(int32 s) { return s >= kState_SpecialBounce && s <= kState_TornadoArrive; }
    void EnterLanding(int32 s, int32 prev);
    void UpdateLanding(int32 s, f32 dt);
    void ExitLanding(int32 left, int32 next);
    void EnterLandingCommon(int32 s);
    void UpdatePlatter(f32 dt, f32 t);
    void UpdateDrill(int32 s, f32 dt, f32 t);
    void EndDrill(int32 s);
    void UpdateLauncherDrill(f32 dt, f32 t);
    void UpdateLaunch(f32 dt, f32 t);
    void UpdatePedestal(f32 dt, f32 t);
    void EnterWarp();
    void UpdateWarp(f32 dt, f32 t);
    /// Drawn toward the whirl; within its reach he is held above it.
    void PullIntoWhirl(TornadoWarp* whirl, const bool holds, const f32 dt);
    /// Sent on to the whirl's partner, hidden for the trip when it holds the camera; returns it.
    TornadoWarp* WarpToPartner(TornadoWarp* whirl);
    /// The camera's travel from the first whirl to its partner.
    void FollowWarpCamera(tbGameCamera* camera, TornadoWarp* whirl, const bool holds, const f32 t);
    /// Out of the partner whirl in a spin bounce.
    void LeaveWarp(TornadoWarp* whirl, tbGameCamera* camera, const bool holds);
    /// The hidden trip's end: thrown out heavy, or out of the whirl as usual.
    void UpdateWarpHidden(tbGameCamera* camera, const f32 dt);
    void FollowWarpPartner(f32 partnerX);
    void ThrowDirt(const tbVector3& at, f32 height, f32 speedX);
    void PullToward(f32 x, f32 dt, f32 gain, f32 rate);
    void PlaceKing(const tbVector3& at);
    void LockForLanding();
    void ReleaseLandingLock();
    // The sub-weapon moves: duel (116), rat throw (117), proclamation (118), jouster (123),
    // heart hammer (125), decrees (126, 127); the frog bubble (124) and the rescue bubble (148).
    static bool IsRelicStateId(int32 s) {
        return (s >= kState_DuelChallenge && s <= kState_Proclamation) || s == kState_JousterThrow ||
               (s >= kState_Bubble && s <= kState_SecondDecree) || s == kState_RescueBubble;
    }
    void EnterRelicState(int32 s, int32 prev);
    void UpdateRelicState(int32 s, f32 dt);
    void ExitRelicState(int32 left, int32 next);
    void EnterDuel(int32 prev);
    void UpdateDuel(f32 dt, f32 t);
    void EnterRatThrow();
    void UpdateRatThrow(f32 dt, f32 t);
    void EnterProclamation(int32 prev);
    void UpdateProclamation(f32 dt, f32 t);
    void SummonTrumpets();
    void UpdateJousterThrow(f32 dt);
    void EnterHeartHammer();
    void UpdateHeartHammer(f32 dt);
    void EnterDecree(int32 s);
    void UpdateDecree(int32 s, f32 dt, f32 t);
    void SummonCourtier();
    void EnterBubble();
    void UpdateBubble(f32 dt, f32 t);
    void UpdateBubbleIntro(f32 dt);
    void UpdateBubbleFloat(f32 dt, f32 t);
    void StartBubbleDrift();
    void ExitBubble(int32 next);
    void EnterRescueBubble();
    void UpdateRescueBubble(f32 dt);
    void PopBubble();
    void SetDriftSpeed(f32 limit);

    // The rides: the bird (128), the rat saver (129, 130), the skate (131) and its crash (132).
    static bool IsRideStateId(int32 s);
    void EnterRide(int32 s, int32 prev);
    void UpdateRide(int32 s, f32 dt);
    void ExitRide(int32 left, int32 next);
    void EnterBirdRide();
    void UpdateBirdRide(f32 dt);
    void EnterRatRescue(int32 prev);
    void UpdateRatRescue(f32 dt);
    void ReleaseRatGrip();
    void UpdateRatLift(f32 dt, bool holdWhenDone);
    void EnterRatHover();
    void UpdateRatHover(f32 dt);
    f32 RailDirection() const;
    void EnterSkate(int32 prev);
    void StartSkateTurn();
    void UpdateSkate(f32 dt);
    /// Off a rail that gave out or ran out: skating or running on where he lands, else falling
    /// with a rise by the rail's slope.
    void LeaveSkateRail(const f32 dt);
    /// The skate turn's end: he faces the rail's way (or round) and glides on; returns his way.
    f32 EndSkateTurn();
    /// Held back against his skate: a full turn along a rail (its way returned), else a turn.
    f32 TurnSkateBack(f32 direction);
    /// Skating on the ground: the bash's momentum carried, a wall crashes him, spray behind.
    void SkateOnGround(const f32 dt);
    void ExitSkate(int32 next);
    void EnterSkateCrash();
    void UpdateSkateCrash();

    // The balloon exit and balloon rides, states 133 to 140.
    static bool IsBalloonRideStateId(int32 s);
    void EnterBalloonRide(int32 s, int32 prev);
    void EnterBalloonRun();
    void EnterBalloonLeap();
    void EnterBalloonSpinLeap();
    void EnterBalloonGrab(int32 prev);
    void EnterBalloonCaught();
    void UpdateBalloonRide(int32 s);
    void ExitBalloonRide(int32 left, int32 next);
    void HangOnBalloon();
    /// The rope balloon on the screen nearest him across; null when there is none.
    tbActor* NearestRopeBalloon() const;
    /// The balloon held; null (and the ride ended, logged) once it is gone.
    RatRopeBalloon* BalloonOrEnd();
    void LaunchToward(const tbVector3& target, f32 gravity, f32 rise);
    /// The gems in view and the money bags near him are his when he grabs the exit balloon.
    void SweepTreasure();
    /// Three pieces of confetti from each hand, as the spinning leap opens.
    void ThrowLeapConfetti();
    /// A jingle exit: the level music stops for the victory jingle, and no tune starts again.
    void StartExitJingle();
    /// He leaves by the balloon he hangs on: its level exit, or the balloon's scene of state 116.
    void LeaveByBalloon(RatRopeBalloon* balloon);
    // The bonus warp's ride: jump off (141), leap (142), hang on (143).
    static bool IsWarpRideStateId(int32 s);
    void EnterWarpRide(int32 s);
    void UpdateWarpRide(int32 s);
    void ExitWarpRide(int32 left, int32 next);
    /// The point he hangs from on the warp; false (and the ride ended) once it is gone.
    bool WarpPoint(tbVector3* out);
    void CollectMoneyBagsWithin(f32 reach);
    // The skiff ride (144, 145) and the knocks others give him (146, 147, 149 to 153).
    static bool IsKnockStateId(int32 s);
    void EnterKnock(int32 s);
    void UpdateKnock(int32 s, f32 dt);
    void ExitKnock(int32 left, int32 next);
    /// The point on the skiff he stands at; false (and the ride ended, logged) once it is gone.
    bool SkiffPoint(tbVector3* out);
    void UpdateSkiffRide(f32 dt, f32 t);
    void UpdateThrown(f32 dt, bool landed);
    void Shove();
    // The card table's seat (156 to 159) and the scene's idle pose (165).
    static bool IsSeatStateId(int32 s);
    void EnterSeat(int32 s);
    void UpdateSeat(int32 s);
    void ExitSeat(int32 left, int32 next);
    // The scripted drop (154) and the teleports out (160 to 162) and in (163, 164).
    static bool IsTeleportStateId(int32 s);
    void EnterTeleport(int32 s);
    void UpdateTeleport(int32 s, f32 dt);
    void ExitTeleport(int32 left, int32 next);
    void StartTeleportPath(const tbVector3& from, const tbVector3& to, f32 xTime, f32 yTime);

    HealingTearsManager* m_tears = nullptr;
    LanternFlameManager* m_lanternFlames = nullptr;
    bool m_flameFlag = false;
    PickupMagnetComponent* m_pickupMagnet = nullptr;
    PaletteFlashComponent* m_paletteFlash = nullptr;
    tbAnimComponent* m_effectAnim = nullptr;
    tbAnimComponent* m_secondEffect = nullptr;
    AnimTrailComponent* m_trail = nullptr;
    FighterData m_fighter;

    // Bash momentum.
    f32 m_bashSpeed = 0.0f;
    f32 m_bashTarget = 0.0f;
    f32 m_bashClock = 0.0f;
    tbTween m_bashEase;
    bool m_bashSteer = false;
    f32 m_speedFactor = 1.0f;
    f32 m_baseRunSpeed = 0.0f;
    f32 m_ladderSpeed = 8.3f;
    // Glide.
    f32 m_glideTimer = -1.0f;
    f32 m_glideLaunch = 0.0f;
    f32 m_glideHover = 0.0f;
    f32 m_glideSteer = 0.0f;
    f32 m_glideDirection = 1.0f;
    f32 m_glideSpeed = 0.0f;
    f32 m_glideSteerDelay = 0.0f;
    bool m_glideLock = false;
    // Bounce and spin bookkeeping.
    int32 m_bounceFresh = 2;
    f32 m_spinTimer = 0.0f;
    f32 m_bounceCooldown = 0.0f;
    int32 m_bounceCount = 0;
    int32 m_pendingBounce = 0;
    int32 m_bounceKind = 0;
    /// The big, medium and small bounces' launch speeds.
    f32 m_bounceHeights[3] = {24.0f, 18.0f, 10.0f};
    f32 m_launchSpeed = 0.0f;
    int32 m_slashCount = 0;
    bool m_hitByte = false;
    int32 m_lastSpinAnim = -1;
    // Slide and push.
    f32 m_slideStart = 0.0f;
    f32 m_slideSpeed = 0.0f;
    f32 m_slideElapsed = 0.0f;
    int32 m_slideKind = 0;
    f32 m_pushRemaining = 0.0f;
    f32 m_pushAmount = 0.0f;
    f32 m_speedRamp = 0.0f;
    bool m_pushing = false;
    bool m_probeBounce = false;
    bool m_turnAfterStop = false;
    bool m_spinShotsFired = false;
    f32 m_dustTimer = 0.0f;
    f32 m_ratKnockback = 0.0f;
    f32 m_knockbackTimer = 0.0f;
    f32 m_speckTimer = 0.0f;
    // The sink into a soft target (state 111).
    int32 m_sinkType = -1;
    f32 m_sinkSparkTimer = 0.0f;
    f32 m_sinkSoundTimer = 0.0f;
    f32 m_sinkStartY = 0.0f;
    f32 m_sinkTargetStartY = 0.0f;
    bool m_sinkPopped = false;
    int32 m_reboundFrom = 0;
    int32 m_shakeFrames = 0;
    int32 m_chainCount = 0;
    int32 m_puffCount = 0;
    bool m_chargePressSeen = false;
    FloatingCrown* m_floatingCrown = nullptr;
    tbTween m_riseEase;
    tbVector3 m_spikeSide = tbVector3(0.0f, 1.0f, 0.0f);
    int32 m_crownsDropped = 0;
    int32 m_ratsFlown = 0;
    bool m_baronCrown = false;
    f32 m_introTimer = 0.0f;
    tbVector3 m_introPoint;
    tbVector3 m_spriteShift;
    f32 m_spriteRestDepth = 0.0f;
    f32 m_wakeShake = 0.0f;
    f32 m_dropLanded = -1.0f;
    bool m_glassIntro = false;
    bool m_entranceLeft = false;
    bool m_dialogueStarted = false;
    bool m_scriptedWake = false;
    int32 m_introOverride = -1;
    int32 m_lastFancyJump = -1;
    f32 m_spinDirection = 1.0f;
    int32 m_rollHitMarker = 0;
    DoroDoduzuBlockTrail m_blockTrail;
    bool m_railHop = false;
    tbTween m_recoilEase;
    // Timers.
    f32 m_crownTimer = 0.0f;
    f32 m_freeUseTimer = 0.0f;
    f32 m_goldBlinkTimer = 0.0f;
    f32 m_airBash = 0.0f;
    f32 m_sweepTimer = 0.0f;
    uint32 m_sweepWord = 0;
    int32 m_sweepCounter = 0;
    int32 m_landingCounter = 0;
    f32 m_spinSlashCooldown = 0.0f;
    f32 m_proclaimCooldown = 0.0f;
    f32 m_sparkleTimer = 0.0f;
    // Watched references.
    tbActorRef m_liftedFollower;
    tbActorRef m_birdMount;
    tbActorRef m_crown;
    tbActorRef m_balloonHold;
    tbActorRef m_throne;
    tbActorRef m_watchedTarget;
    tbActorRef m_bombRat;
    SubWeaponObjectList m_jousters;
    tbActorRef m_trumpets[6];
    // The sub-weapon moves.
    int32 m_relicStep = 0;
    f32 m_comboTimer = 0.0f;
    bool m_ratCommand = false;
    bool m_momentumKept = false;
    int32 m_decreeKind = 0;
    int32 m_decreePalette = 145;
    int32 m_lastHammerFrame = -1;
    // The frog bubble and the rescue bubble.
    f32 m_bubbleCooldown = 0.0f;
    f32 m_driftDirection = 1.0f;
    f32 m_wobbleTimer = 0.0f;
    bool m_windCaught = false;
    tbVector3 m_riseStart;
    tbVector3 m_riseTarget;
    tbTween m_riseX;
    tbTween m_riseY;
    // Body and pose.
    tbVector3 m_fullBodySize;
    bool m_stoodUp = false;
    int32 m_introKind = 0;
    bool m_fallIn = false;
    bool m_fairyCatch = false;
    bool m_effectVisible = false;
    bool m_skate = false;
    bool m_mirrorPose = false;
    bool m_downPose = false;
    bool m_downPoseStarted = false;
    bool m_cry = false;
    bool m_freeRelic = false;
    bool m_chargeByte = false;
    bool m_noNumbers = false;
    bool m_inMirrorArea = false;
    bool m_mirrorVisited = false;
    bool m_wallRight = false;
    bool m_wallLeft = false;
    int32 m_parryCount = 0;
    bool m_companionParked = false;
    bool m_fairyChoice = false;
    int32 m_shownPalette = 0;
    tbVector3 m_targets[2];
    // Samurai slash.
    f32 m_chargeTimer = 0.0f;
    f32 m_slashTime = 0.0f;
    bool m_hitPending = false;
    bool m_wrapped = false;
    bool m_waterStand = false;
    bool m_splashTrail = false;
    bool m_dashMarker = false;
    bool m_hopFlagSet = false;
    // Spin slash.
    tbTween m_riseTween;
    bool m_spinCarry = false;
    f32 m_spinCarrySpeed = 0.0f;
    tbVector3 m_slamOrigin;
    int32 m_shockCount = 0;
    bool m_diveBounce = false;
    // Super spin.
    f32 m_superSpinTimer = 0.0f;
    f32 m_travelSign = 1.0f;
    f32 m_turnLock = 0.0f;
    f32 m_steerLock = 0.0f;
    f32 m_wallCooldown = 0.0f;
    f32 m_hopTimer = 0.0f;
    f32 m_reboundSpeed = 0.0f;
    bool m_spinGrounded = false;
    bool m_spinRenewed = false;
    int32 m_spinPalette = 0;
    tbTween m_moveTween;
    // Cape counter.
    f32 m_counterTime = 0.0f;
    f32 m_capeShake = 0.0f;
    f32 m_storedFacing = 1.0f;
    int32 m_unfurlCount = 0;
    DizadiOverlay* m_shieldOverlay = nullptr;
    bool m_capeFlags = false;
    // Fairy catch.
    bool m_fairyRelease = false;
    int32 m_fairyReleaseCount = 0;
    bool m_fairyCaught = false;
    // The spin landings.
    tbVector3 m_pathFrom;
    tbVector3 m_pathTo;
    tbTween m_pathEase;
    f32 m_debrisTimer = 0.0f;
    int32 m_landingCounter2 = 0;
    int32 m_landingFrames = 0;
    bool m_landingLock = false;
    bool m_platterByte = false;
    bool m_fromLaunch = false;
    bool m_cameraRelease = false;
    bool m_heavyThrow = false;
    bool m_warped = false;
    f32 m_hiddenTimer = 0.0f;
    f32 m_partnerX = 0.0f;
    // The rides.
    tbVector3 m_flightVelocity;
    f32 m_steerCooldown = 0.0f;
    f32 m_rideBounceCooldown = 0.0f;
    f32 m_featherTimer = 0.0f;
    f32 m_rideShake = 0.0f;
    f32 m_bobPhase = 0.0f;
    int32 m_rescueCount = 0;
    bool m_ratGrip = false;
    f32 m_skateSpeed = 0.0f;
    tbTween m_skateTurn;
    f32 m_sprayTimer = 0.0f;
    f32 m_skateHold = 0.0f;
    bool m_railAttached = false;
    // The warp is kept as a plain pointer, read only while its reference says it lives.
    bool m_exitMarked = false;
    /// The spinning leap to a balloon has thrown its confetti.
    bool m_leapConfettiThrown = false;
    tbActorRef m_entranceRope;
    BonusWarp* m_warpRide = nullptr;
    tbActorRef m_warpRef;
    // The skiff, like the warp, is read only while its reference says it lives.
    tbActorRef m_skiffRef;
    f32 m_turnTimer = 0.0f;
    f32 m_skiffShake = 0.0f;
    bool m_knockAirborne = false;
    bool m_knockShoved = false;
    f32 m_hopHeight = 0.0f;
    bool m_standUpRequest = false;
    bool m_standUpStepped = false;
    tbVector3 m_teleportOrigin;
    tbTween m_teleportX;
    tbTween m_teleportY;
    bool m_teleportOutro = false;
    bool m_toldUnknownState = false;
};
