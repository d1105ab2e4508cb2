#pragma once

#include <vector>

#include "anim/tbTween.h"
#include "bosses/BossEntity.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "core/tbTypes.h"
#include "effects/BossDeathFlash.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"
#include "scene/tbTransformComponent.h"
#include "world/tbCameraShakeRandom.h"

class DialogueManager;
class KnockbackComponent;
class tbTexture;
class ZidizoDovazuTrundleCog;
class tbAnimComponent;
class tbParticleEffectComponent;
class tbPhysicsComponentBox2D;

/// The pumbis knight of the gearwork spire. On foot he runs, throws wrenches that come back to
/// him, jumps, trips now and then and, after two trips, freaks out and lobs wrenches all around.
/// Beaten on foot, the floor of his room collapses, he falls to the room below and climbs into
/// his walking machine: it sways, carries players on the belt of its back, fires platform
/// missiles, gear balls and gear missiles in three rounds, charges across the room between
/// them and, beaten, is wrecked. In the boss-rush arena the machine drops in instead, and the
/// knight ends as a talking guest at the table.
class ZidizoDovazuBoss final : public BossEntity {
public:
    static constexpr int32 kTypeKey = 122;
    static constexpr const char* kBundle = "enemies/zidizoDovazu.anb";
    static constexpr const char* kEatingBundle = "enemies/zidizoDovazuEating.anb";
    static constexpr const char* kMachineBundle = "enemies/pumbisBot.anb";
    /// The wreck's bodies in the reaper's campaign, each on a texture of its own to crumble.
    static constexpr const char* kMachineTopFrames = "enemies/pumbisBotTopFrame.anb";
    static constexpr const char* kMachineBottomFrames = "enemies/pumbisBotBottomFrame.anb";
    static constexpr const char* kIntroKey = "PBK_BossIntro_01";
    static constexpr f32 kHealth = 20.0f, kCoopHealth = 30.0f;
    static constexpr f32 kGravity = -64.0f;
    static constexpr f32 kRunSpeed = 8.0f, kFastRunSpeed = 12.5f, kThrowSpeed = 24.0f;
    static constexpr uint16 kMachinePalette = 63, kRevealPalette = 65;
    static constexpr int32 kBreakBlockType = 165, kMaxBrokenBlocks = 30;

    static const AttackDef kTouchAttack;    // A: on foot
    static const AttackDef kMachineAttack;  // B: the machine's bodies
    static const AttackDef kRiderAttack;    // C: riding the gear

    enum State : int32 {
        kState_Idle = 1,
        kState_Death = 4,
        kState_RoundStart = 6,
        kState_Leave = 7,
        kState_RoundFall = 8,
        kState_Guest = 9,
        kState_Tinkering = 16,
        kState_Arrive = 17,
        kState_Surprise = 18,
        kState_Surprised = 19,
        kState_Reveal = 20,
        kState_LightUp = 21,
        kState_Ready = 22,
        kState_HopIn = 23,
        kState_HopFall = 24,
        kState_FightStart = 25,
        kState_Walk = 26,
        kState_WindUp = 27,
        kState_BackOff = 28,
        kState_Barrage = 29,
        kState_Charge = 30,
        kState_Return = 31,
        kState_Run = 32,
        kState_Jump = 33,
        kState_Trip = 34,
        kState_TripLand = 35,
        kState_GetUp = 36,
        kState_FreakOut = 37,
        // The reaper's and king's fight on foot, riding the gear.
        kState_GearToss = 38,
        kState_GearMount = 39,
        kState_GearIdle = 40,
        kState_GearDrive = 41,
        kState_GearJump = 44,
        kState_RatchetUp = 45,
        kState_RatchetRoll = 46,
        kState_RatchetCharge = 47,
        kState_RatchetCrash = 48,
        // The reaper's and king's chase: the machine assembles and chases the players right.
        kState_ToGear = 49,
        kState_JumpOnGear = 50,
        kState_MachineCloses = 51,
        kState_Chase = 53,
        kState_Down = 54,
        kState_ChaseStart = 55,
        kState_Collapse = 56,
        kState_DropIn = 57,
        kState_Landing = 58,
        kState_JumpIn = 59,
        kState_Aboard = 60,
        kState_End = 61,
        kState_Flung = 62,
        kState_FlungFall = 63,
    };

    /// The cannon's platform missile by the shot count modulo 3: its descent time and the wait
    /// before the next shot.
    struct CannonMissileRow {
        f32 descent, next;
    };
    static const CannonMissileRow kCannonMissiles[3];
    /// A gear missile of the tubes: the tube node, the velocity and the wait before the next.
    struct TubeRow {
        const char* node;
        f32 vx, vy, next;
    };
    static const TubeRow kVolley[3];
    static const char* const kBurstTubes[4];
    /// One step of the gear's drive: its acceleration (toward the facing side, or against the
    /// motion when braking) and the speed that ends it.
    struct DriveStep {
        f32 acceleration;
        bool braking;
        /// 0: at least `speed` either way; 1: at least `speed` toward the facing side; 2: below
        /// `speed`; 3: at least `speed` against the facing side.
        int32 test;
        f32 speed;
    };
    static constexpr int32 kDriveSteps = 6;
    static const DriveStep kDrive[kDriveSteps];
    /// The wrench sequences thrown from the gear: the targets by throw (modulo 3) and the
    /// vertical base.
    static const f32 kSequenceTargets[3];
    static constexpr f32 kSequenceBaseY = 23.0f;
    /// The three wrench sequences: from the driving gear, standing on the raised bar, and from
    /// the chase machine's top.
    enum ThrowKind : int32 { kThrow_FromGear = 0, kThrow_StandingOnGear = 1, kThrow_FromMachine = 2 };
    struct ThrowRow {
        const char* sequence;
        f32 targets[3];
        f32 baseY;
        /// Whether the wrench leaves ahead of him (else behind).
        bool ahead;
    };
    static const ThrowRow kThrows[3];
    /// The world shift the chase asks for after this much travel, and its length.
    static constexpr f32 kShiftEvery = 1000.0f, kShiftBy = -900.0f;
    /// The "PF_DOOR" layer of the later campaigns' room slides down to shut it before the ride.
    static constexpr f32 kDoorDrop = -9.6f, kDoorSpeed = 20.0f;
    /// The scroll speed at or below which the chase machine fires (the king's is slower).
    static f32 ChaseFireSpeed(bool king) { return king ? -4.5f : -5.0f; }

    /// The chase's stage by the knight's health fraction: 0 from 0.9 up, then 1 to 4 below 0.9,
    /// 0.7, 0.5 and 0.3.
    static int32 ChaseStageFor(f32 health);
    /// The scroll speed the chase cruises at in a stage (negative: the arena moves right).
    static f32 ChaseCruiseSpeed(int32 stage, bool king);
    /// One leg of the scroll speed's easing: its target, length in seconds and tween curve.
    struct ScrollLeg {
        f32 target, seconds;
        int32 curve;
    };
    /// Whether a new leg follows the leg that reached `reached` in `stage`, and which: after a
    /// slowed leg (above -3.0) the sprint to -10.0, else the stage's cruise.
    static bool NextScrollLeg(int32 stage, f32 reached, bool king, ScrollLeg* out);
    /// A block of the chase's ground: its rows, columns and the gap after it in tiles.
    struct ChaseBlock {
        int32 rows, columns, gap;
    };
    /// The size of the `count`-th block (counted from 0) in a stage, drawn from tbRandom; the
    /// very first block is two rows high.
    static ChaseBlock DrawChaseBlock(int32 stage, bool king, int32 count);

    /// One of the chase arena's static bodies: its box and collision category.
    struct ArenaBody {
        f32 left, bottom, right, top;
        uint32 category;
    };
    /// The view's bounds the arena's bodies stand around.
    struct ArenaView {
        f32 left, right, bottom, top;
    };
    /// Which arena body to stand and how: `side` (4 left wall, 8 right wall, 1 floor), moved by
    /// `xOffset` tiles, reaching `reach` beyond the view and `thickness` + 1.6 thick.
    struct ArenaBodyDef {
        int32 side = 0;
        f32 xOffset = 0.0f;
        f32 reach = 0.0f;
        f32 thickness = 0.0f;
    };
    /// The body `def` asks for around `view`; false for a side other than the three.
    static bool ArenaBodyFor(const ArenaBodyDef& def, const ArenaView& view, bool king, ArenaBody* out);

    /// One frame of the food platter's slide in from the left: it moves by `*vx` and slows by
    /// 42 per second; true once it stops, at `stopX` or where its speed runs out (it never
    /// slides back).
    static bool SlidePlatter(f32* x, f32* vx, f32 stopX, f32 dt);

    ZidizoDovazuBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~ZidizoDovazuBoss() override;

    /// The live pumbis boss, null while there is none.
    static ZidizoDovazuBoss* Get();

    /// The damage of a hit on foot outside the variant: doubled except for types 3, 4 and 5;
    /// type 11 deals 40 and type 17 four times its damage.
    static f32 FootDamage(int32 type, f32 damage);
    /// The belt's velocity in a machine state.
    static tbVector3 BeltVelocityFor(int32 state);
    /// The platform's answer to a body touching it: true when the contact holds.
    static bool PlatformHolds(f32 platformBottom, f32 bodyBottom, f32 bodyVelocityY, bool normalZero);

    // tbActor.
    void Update(float dt) override;
    void OffsetStoredPositions(const tbVector3& offset) override;

    // EnemyEntity.
    bool ApplySizeCheat() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    /// The machine's pre-solve answer for the back platform: true lets the contact hold.
    static bool OnPlatformPreSolve(tbPhysicsComponentBox2D* platform, tbPhysicsComponentBox2D* other,
                                   const tbVector3& normal);

    // What the projectiles, the tests and the seat read.
    /// The reaper's and king's ride and chase run.
    bool IsChaseVariant() const { return m_chaseVariant; }
    /// The reaper's and king's fight on foot: he rides his gear.
    bool IsRideVariant() const { return m_rideVariant; }
    bool IsRiding() const { return m_riding; }
    tbActor* GetGear() const { return m_gear.Get(); }
    int32 GetDriveStep() const { return m_driveStep; }
    int32 GetSequenceCount() const { return m_sequenceCount; }
    const tbVector3& GetHopOffset() const { return m_hopOffset; }
    bool IsMachinePhase() const { return m_machinePhase; }
    bool IsSecondLife() const { return m_secondLife; }
    bool IsMachineDestroyed() const { return m_machineDestroyed; }
    bool IsFightRunning() const { return m_fightRunning; }
    bool SkipsIntro() const { return m_skipIntro; }
    bool IsInArena() const { return SuppressesDrops(); }
    uint32 GetIdleCount() const { return m_idleCount; }
    uint32 GetTripCount() const { return m_tripCount; }
    f32 GetTripTimer() const { return m_tripTimer; }
    f32 GetRunTime() const { return m_runTime; }
    f32 GetSpeedUpTimer() const { return m_speedUpTimer; }
    tbActor* GetWrench() const { return m_wrench.Get(); }
    uint32 GetRound() const { return m_round; }
    uint32 GetCannonCount() const { return m_cannonCount; }
    uint32 GetMissileCount() const { return m_missileCount; }
    uint8 GetCannonMode() const { return m_cannonMode; }
    f32 GetCannonTimer() const { return m_cannonTimer; }
    f32 GetMissileTimer() const { return m_missileTimer; }
    const tbVector3& GetBeltVelocity() const { return m_beltVelocity; }
    const tbVector3& GetBeltMove() const { return m_beltMove; }
    const tbVector3& GetArenaCenter() const { return m_arenaCenter; }
    const tbVector3& GetSpawnTimePosition() const { return m_spawnTimePosition; }
    tbAnimComponent* GetUpperBody() const { return m_upper; }
    tbAnimComponent* GetLowerBody() const { return m_lower; }
    tbAnimComponent* GetMuzzle() const { return m_muzzle; }
    tbPhysicsComponentBox2D* GetHull() const { return m_hull; }
    tbPhysicsComponentBox2D* GetPlatform() const { return m_platform; }
    CombatCore& GetLowerCore() { return m_lowerCore; }
    CombatCore& GetUpperCore() { return m_upperCore; }
    f32 GetSwayOffset() const { return m_swayOffset; }

    // The machine's shots, run from its states (public for the tests).
    void FireCannonMissile(f32 dt);
    void FireCannonBall(f32 dt);
    void FireMissileVolley(f32 dt);
    void FireMissileBurst(f32 dt);
    void FireMissileRain(f32 dt);
    /// The second round's cannon: three platform missiles and three gear balls in turn.
    void FireAlternatingCannon(f32 dt);
    /// A new round of fire: the round's delay, the cannon's first wait, the counts cleared and
    /// the tubes' first wait `missileTimer`.
    void StartFireRound(f32 missileTimer);
    void RemoveMachineParts();

    /// A body of the reaper's wreck crumbling away, row by row of its texture.
    struct Crumble {
        std::vector<int32> widths;
        std::vector<f32> starts;
        f32 elapsed = 0.0f;
        f32 step = 0.0f;
        bool switched = false;
    };
    /// The rows' widths (the texture's width) and start times: the later a row in the pixel
    /// data, the sooner it starts; every fifth row, from the first, at half its time.
    static void StartCrumble(int32 width, int32 rows, Crumble* crumble);
    /// One 0.02 s step: every started row narrows (by 48, 24 or 12 pixels, the later rows the
    /// more, never below 0) and its pixels from its width on are cleared; `bpp` bytes a pixel,
    /// rows `pitch` bytes apart.
    static void CrumbleStep(uint8* pixels, int32 pitch, int32 bpp, Crumble* crumble);
    void UpdateDisintegration(f32 dt);
    const Crumble& GetCrumble(int32 part) const { return m_crumble[part]; }
    /// The wreck's flashing palette in the first hero's and king's campaigns: entries 1 to 14 in
    /// the flash colour but two drawn at random (0 to 14), which keep the machine's own colours
    /// of `base` (null: none), entry 8 the flash inverted; entry 0 and 15 on are clear.
    static constexpr int32 kWreckPaletteSize = 32;
    static void BuildWreckPalette(uint32 flash, const uint32* base, int32 baseCount, uint32 out[kWreckPaletteSize]);
    const tbTexture* GetWreckPalette() const { return m_wreckPalette; }

    // The chase (public for the tests).
    /// One of the chase arena's bodies (4 left wall, 8 right wall, 1 floor), made from the
    /// camera's bounds override, static and moving with the scroll.
    void AddArenaBodies(int32 side, f32 xOffset, f32 reach, f32 thickness);
    /// The arena scrolls at `speed` this frame (negative: to the right) and the ground ahead is
    /// laid; every 1000 units of travel the world is shifted back by 900.
    void UpdateChaseScroll(f32 speed, f32 dt);
    void UpdateChaseMachine(f32 dt);
    void StartChaseBob();
    void UpdateChaseRig(f32 dt);
    void ThrowFromGear(f32 dt) { ThrowSequence(dt, kThrow_FromGear); }
    void ThrowStandingOnGear(f32 dt) { ThrowSequence(dt, kThrow_StandingOnGear); }
    void ThrowFromMachine(f32 dt) { ThrowSequence(dt, kThrow_FromMachine); }

    f32 GetScrollSpeed() const { return m_scrollSpeed; }
    f32 GetMachineSpeed() const { return m_machineSpeed; }
    f32 GetDoorOffset() const { return m_doorOffset; }
    f32 GetScrollTarget() const { return m_scrollTarget; }
    f32 GetTravelled() const { return m_travelled; }
    int32 GetChaseStage() const { return m_stage; }
    int32 GetBlockCount() const { return m_blockCount; }
    f32 GetNextBlockX() const { return m_nextBlockX; }
    bool IsArmoured() const { return m_armour; }
    bool IsAdvancing() const { return m_advance; }
    const tbVector3& GetMachinePosition() const { return m_machinePos; }
    const tbVector3& GetMachineBase() const { return m_machineBase; }
    const tbVector3& GetRigTarget() const { return m_rigTarget; }
    const tbVector3& GetRestLeft() const { return m_restLeft; }
    const tbVector3& GetRestRight() const { return m_restRight; }
    const tbShape& GetArenaBounds() const { return m_bounds; }
    tbPhysicsComponentBox2D* GetArenaBody(int32 index) const { return m_arenaBodies[index]; }
    tbActor* GetPlatter() const { return m_platter.Get(); }
    const tbTransformComponent& GetMachineTransform() const { return m_wreck; }

private:
    // Construction.
    void MakeMachine();
    tbPhysicsComponentBox2D* MakeMachineBox(const char* node, tbVector3* offset, tbVector3* half);

    // Helpers.
    void Play(const char* name, int32 loops = -1, f32 speed = 1.0f, bool restart = true);
    void Sound(int32 event) { PlaySound(event); }
    void SetAttackDef(const AttackDef& def);
    void SetSpritePalette(tbAnimComponent* anim, int32 palette);
    void SetSpriteOffset(tbAnimComponent* anim, const tbVector3& offset);
    f32 FacingSign() const { return IsFacingLeft() ? -1.0f : 1.0f; }
    void TurnRound();
    /// Placed (with the body) at `at`, facing the arena's centre.
    void StandFacingArenaCentre(const tbVector3& at);
    void FaceArenaCentre();
    void SetSweat(bool on);
    void PlayMusic(int32 event);
    void StopMusic();
    void ThrowWrench(const tbVector3& at, const tbVector3& velocity, int32 mode);
    f32 HalfBodyHeight() const;
    tbShape CameraBoundsHere() const;

    // The fight on foot.
    void EnterFootState(int32 state);
    void UpdateFootState(int32 state, f32 dt, f32 t);
    /// Waits at his machine until his spawn point comes into the spawn area.
    void UpdateTinkering();
    /// The players walk to the view's edge; then the chase start, the ready or the surprise.
    void UpdateArrive(f32 t);
    /// The surprised hop, then the intro talk (unless skipped) before the ready.
    void UpdateSurprise(DialogueManager& dialogue, int32 s, f32 dt, f32 t);
    /// His palettes step through the reveal, the players falling in.
    void UpdateReveal(f32 t);
    /// The machine's halves light up, palette by palette.
    void UpdateLightUp(f32 t);
    void EnterFightStart();
    void EnterReady();
    void EnterArrive();
    void EnterIdle();
    void EnterRun();
    void EnterJump();
    void EnterDown();
    void EnterReveal();
    void EnterLightUp();
    void EnterHopIn();
    void EnterFlung();
    void EnterDefeat();
    void UpdateDefeat(f32 dt);
    void UpdateDown(f32 t);
    void EnterCollapse();
    /// Every shape of the named level layer loses its filter; a missing layer is logged.
    void ClearLevelLayer(const char* name);
    void SetDoorOffset(f32 y);
    void SlideDoor(f32 dt);
    void UpdateCollapse(f32 dt, f32 t);
    void UpdateFallingPlayers(bool steer);
    void UpdateRun(f32 dt, f32 t);
    void UpdateFreakOut(f32 dt, f32 t);
    void ThrowStraightWrench(f32 dt);
    /// The freak-out's wrenches lobbed all around, one every 0.2 to 0.3 s.
    void LobWrenches(f32 dt);

    // The ride on the gear.
    static bool IsRideState(int32 state) { return state >= kState_GearToss && state <= kState_RatchetCrash; }
    void EnterRideState(int32 state);
    void EnterGearToss();
    void EnterGearMount(const ZidizoDovazuTrundleCog* gear);
    void EnterRatchetUp(ZidizoDovazuTrundleCog* gear, tbPhysicsCharacterBox2D* gearBody);
    void EnterRatchetCrash(tbPhysicsCharacterBox2D* gearBody);
    void UpdateRideState(int32 state, f32 dt, f32 t);
    void UpdateGearMount(ZidizoDovazuTrundleCog* gear);
    void UpdateGearDrive(f32 dt, f32 t, tbPhysicsCharacterBox2D* gearBody);
    void UpdateRatchetCharge(int32 s, f32 dt, f32 t, ZidizoDovazuTrundleCog* gear, tbPhysicsCharacterBox2D* gearBody);
    void UpdateRatchetCrash(f32 dt, f32 t, ZidizoDovazuTrundleCog* gear, tbPhysicsCharacterBox2D* gearBody);
    void UpdateRider(f32 dt);
    void UpdateDrive();
    void ThrowSequence(f32 dt, ThrowKind kind);
    void StartSequence(f32 throwTimer, int32 count, f32 cooldown);
    void CheckRideThresholds();
    void PlayRiding(const char* withWrench, const char* without);

    // The machine.
    void EnterMachineState(int32 state);
    void UpdateMachineState(int32 state, f32 dt, f32 t);
    void UpdateMachineWalk(f32 dt);
    void UpdateMachineReturn(f32 dt, f32 t);
    void EnterMachineFightStart();
    void EnterMachineDestroyed();
    void StartMachineSway();
    void UpdateMachineSway(f32 dt);
    void ShakeMachineParts(f32 a, f32 b, f32 dt);
    void MoveMachineTo(const tbVector3& target, f32 dt);
    void FollowMachineBoxes(f32 dt);
    void UpdateDeathVisuals(f32 dt);
    void UpdateWreckPalette();
    void ReleaseWreckPalette();
    tbVector3 UpperNode(const char* node) const;
    /// A node of the upper body on the chase machine's own transform.
    tbVector3 MachineNode(const char* node) const;
    void SetPartsAttack(bool on);
    /// The machine's sprites follow the kept transform (`detached`) or the knight's own.
    void DetachMachine(bool detached);
    void CarryPlayersOnBelt();

    // The chase.
    static bool IsChaseState(int32 state) {
        return state == kState_ToGear || state == kState_JumpOnGear || state == kState_MachineCloses ||
               state == kState_Chase || state == kState_ChaseStart;
    }
    ZidizoDovazuTrundleCog* Gear() const;
    void EnterChaseState(int32 state);
    void UpdateChaseState(int32 state, f32 dt, f32 t);
    void UpdateChaseStart(f32 dt);
    void UpdateToGear(ZidizoDovazuTrundleCog* gear, f32 dt, f32 t);
    void UpdateJumpOnGear(ZidizoDovazuTrundleCog* gear, f32 dt, f32 t);
    void UpdateMachineCloses(ZidizoDovazuTrundleCog* gear, f32 dt, f32 t);
    void RideRigUp(f32 dt);
    void EnterChaseStart();
    void PlaceMachineAtChaseStart();
    /// The room's side walls and door give way to the scrolling arena's bodies.
    void OpenChaseArena(gkEnv* screen);
    void ReleaseHeroesForChase();
    void ServeChasePlatter();
    void EnterToGear();
    void EnterMachineCloses();
    void EnterChaseDestroyed();
    void StartChaseStage(int32 stage);
    void StartScrollLeg(f32 target, f32 seconds, int32 curve);
    void UpdateScrollSpeed(f32 dt);
    void LayGround();
    void UpdateChaseAttacks(f32 dt);
    void SlideChasePlatter(f32 dt);
    void PlaceGear(const tbVector3& at);
    void ShiftChasePoints(const tbVector3& by);
    bool IsChaseRetry() const;

    // Sprites and bodies.
    tbAnimComponent* m_eating = nullptr;
    tbAnimComponent* m_lower = nullptr;
    tbAnimComponent* m_upper = nullptr;
    tbAnimComponent* m_muzzle = nullptr;
    tbPhysicsComponentBox2D* m_hull = nullptr;
    tbPhysicsComponentBox2D* m_platform = nullptr;
    tbVector3 m_hullOffset, m_hullHalf, m_platformOffset, m_platformHalf;
    CombatCore m_lowerCore;
    CombatCore m_upperCore;
    KnockbackComponent* m_knockback = nullptr;
    tbParticleEffectComponent* m_sweat[2] = {};
    LightningFlashComponent m_lightning;
    BossDeathFlash m_deathFlash;
    tbCameraShakeRandom m_rumble[2];
    tbVector3 m_rumbleLast[2];
    tbTween m_surprise;
    tbTween m_sway;
    /// The transform the wreck (or the dropping machine) follows instead of the knight's.
    tbTransformComponent m_wreck;

    // The fight.
    bool m_chaseVariant = false;
    bool m_rideVariant = false;
    bool m_riding = false;
    bool m_sideFlag = false;
    bool m_thresholdHigh = false;
    bool m_thresholdLow = false;
    tbActorRef m_gear;
    tbVector3 m_hopOffset;
    tbVector3 m_hopVelocity;
    tbVector3 m_hopGravity;
    f32 m_hopTimer = 0.0f;
    int32 m_driveStep = 0;
    f32 m_sequenceCooldown = 0.0f;
    int32 m_sequenceCount = -1;
    f32 m_throwTimer = 0.0f;
    bool m_machinePhase = false;
    bool m_fightRunning = false;
    bool m_secondLife = false;
    bool m_machineDestroyed = false;
    bool m_skipIntro = false;
    bool m_dialogueStarted = false;
    bool m_hitMark = false;
    bool m_restartRequested = false;
    bool m_meterBound = false;
    bool m_landed = false;
    bool m_celebrated = false;
    uint32 m_idleCount = 0;
    uint32 m_tripCount = 0;
    f32 m_runTime = 0.0f;
    f32 m_tripTimer = 1.0f;
    f32 m_turnTimer = 0.0f;
    f32 m_throwPose = 0.0f;
    f32 m_wrenchCooldown = 0.0f;
    f32 m_volleyTimer = 0.0f;
    f32 m_speedUpTimer = 0.0f;
    f32 m_fallClock = 0.0f;
    f32 m_fallLine = 0.0f;
    f32 m_downWait = 5.0f;
    tbActorRef m_wrench;
    tbVector3 m_spawnTimePosition;
    tbVector3 m_arenaCenter;
    tbShape m_bounds;
    tbVector3 m_deathFlashTransform;

    // The machine.
    tbVector3 m_machineBase;
    tbVector3 m_machineDrop;
    tbVector3 m_lastReference;
    tbVector3 m_beltVelocity;
    tbVector3 m_beltMove;
    f32 m_machineStartX = 0.0f;
    f32 m_swayAmplitude = 5.0f;
    f32 m_swayDuration = 10.0f;
    f32 m_swayOffset = 0.0f;
    bool m_swayReverse = false;
    bool m_partsDetached = false;
    uint32 m_round = 0;
    f32 m_roundDelay = 0.0f;
    f32 m_cannonTimer = 0.0f;
    uint32 m_cannonCount = 0;
    uint8 m_cannonMode = 1;
    f32 m_missileTimer = 0.0f;
    uint32 m_missileCount = 0;
    f32 m_visualTimer = 0.0f;
    f32 m_visualRow = 0.0f;

    // The chase.
    tbVector3 m_machinePos;
    tbVector3 m_lerpFrom, m_lerpTo;
    tbTween m_placement;
    bool m_advance = false;
    f32 m_advanceTimer = 0.0f;
    bool m_armour = false;
    f32 m_scrollSpeed = 0.0f;
    f32 m_scrollStart = 0.0f;
    f32 m_scrollTarget = 0.0f;
    tbTween m_scrollTween;
    f32 m_travelled = 0.0f;
    f32 m_groundSince = 12.8f;
    f32 m_groundNeeded = 3.2f;
    f32 m_nextBlockX = 0.0f;
    int32 m_blockCount = 0;
    int32 m_stage = 0;
    f32 m_stageWindow = 0.0f;
    f32 m_rigHurry = 0.0f;
    f32 m_chaseWait = 2.0f;
    bool m_chaseBob = false;
    tbVector3 m_rigStart, m_rigTarget, m_restLeft, m_restRight;
    tbTween m_rigX, m_rigY, m_bobA, m_bobB;
    bool m_bobAFlip = false, m_bobBFlip = false, m_rigDrop = false;
    f32 m_bobX = 0.0f, m_bobY = 0.0f;
    tbActorRef m_platter;
    f32 m_platterVx = 0.0f;
    tbPhysicsComponentBox2D* m_arenaBodies[3] = {};
    f32 m_machineSpeed = 0.0f;
    Crumble m_crumble[2];
    tbTexture* m_wreckPalette = nullptr;
    uint32 m_wreckFlash = 0;
    f32 m_doorOffset = 0.0f;
};
