#pragma once

#include "anim/tbTween.h"
#include "combat/CombatCore.h"
#include "combat/CombatListener.h"
#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "effects/BossDeathFlash.h"
#include "effects/LightningFlashComponent.h"
#include "bosses/BossEntity.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"
#include "world/tbCameraShakeRandom.h"

class AnimTrailComponent;
class DoderUvedirTurtle;
class gkWorld;
class KnockbackComponent;
class tbGameCamera;
class tbSoundComponent;

/// The rival knight. One class serves his plains, map and tower fights and, in the reaper's
/// and the king's campaigns, the fights in which he rides his turtle; a variant chosen at
/// construction picks the tuning and the ending. On foot he runs and chooses among dig
/// slashes, jump series with down thrusts, dodges, teleports, dark waves, the dirt dig slash,
/// laughs and (in the tower) a wing flight with meteors; mounted he rides, pounces, summons
/// and throws dirt clods and fires diagonal waves. Scripted scenes lead into each fight (his
/// intros, the alchemist's companions, the map encounter, the tower's thunder, the hub's
/// burst out of the mirror, the plains floor break) and out of it (the final door, his leap
/// off the tower).
class DoderUvedirBoss final : public BossEntity {
public:
    static constexpr int32 kTypeKey = 150;
    static constexpr int32 kBundleRecord = 20;
    static constexpr const char* kBundle = "enemies/doderUvedir.anb";
    static constexpr const char* kHubBundle = "enemies/doderUvedirSPActor.anb";
    static constexpr uint16 kPalette = 60, kFlashPaletteA = 61, kFlashPaletteB = 62;
    static constexpr f32 kGravity = -96.0f;
    static constexpr f32 kMaxRunSpeed = 11.0f;
    static constexpr f32 kRunAccel = kMaxRunSpeed / 30.0f * 60.0f;
    static constexpr f32 kRunDecel = kMaxRunSpeed / 21.0f * 60.0f;
    static constexpr int32 kTimerCount = 12;
    static constexpr int32 kVariantCount = 5;
    static constexpr int32 kGroundCount = 5;
    static constexpr int32 kMeteorTypeKey = 155, kGroundTypeKey = 255, kGroundSparkTypeKey = 187;

    static const AttackDef kBodyAttack;
    static const AttackDef kDigSlashAttack;
    static const AttackDef kDownThrustAttack;
    static const AttackDef kDarkWaveAttack;
    static const AttackDef kFeatherAttack;

    enum State : int32 {
        kState_Idle = 1,
        kState_Wait = 16,
        kState_Intro = 17,
        kState_IntroLaugh = 18,
        kState_HubBurstIn = 19,
        kState_HubBurst = 20,
        kState_HubEnter = 21,
        kState_HubThunder = 22,
        kState_HubHesmalin = 23,
        kState_HubHesmalinLeaves = 24,
        kState_HubTruth = 25,
        kState_HubLeave = 26,
        kState_HubAcolyte = 27,
        kState_HubAcolyteTalk = 28,
        kState_HubRestore = 29,
        kState_FalkesWalkIn = 30,
        kState_FalkesTalk = 31,
        kState_FalkesLeave = 34,
        kState_MapHesmalin = 35,
        kState_MapEncounter = 36,
        kState_MapThunder = 37,
        kState_MapCompanion = 38,
        kState_MapCompanionTalk = 39,
        kState_MapCompanionWalk = 40,
        kState_MapCompanionLast = 41,
        kState_TowerThunder = 43,
        kState_TowerTalk = 44,
        kState_Scene45 = 45,
        kState_TowerStruck = 46,
        kState_TowerRise = 47,
        kState_TowerJumpIn = 48,
        kState_IntroEnd = 49,
        kState_FightStart = 50,
        kState_Defeated = 51,
        kState_Leave = 52,
        kState_RunAway = 53,
        kState_EndingInjured = 54,
        kState_EndingTower = 55,
        kState_FinalDoor = 56,
        kState_LevelEnd = 57,
        kState_WalkOff = 58,
        kState_TowerLeap = 60,
        kState_PlainsFloorBreak = 80,
        kState_CallTurtle = 81,
        kState_LaunchToTurtle = 82,
        kState_Run = 61,
        kState_Hurt = 62,
        kState_DigSlash = 63,
        kState_Jump = 64,
        kState_Fall = 65,
        kState_DownThrust = 66,
        kState_ThrustStuck = 67,
        kState_Dodge = 68,
        kState_Teleport = 69,
        kState_WaveCharge = 70,
        kState_WaveFire = 71,
        kState_AirWave = 72,
        kState_TeleportWave = 73,
        kState_DirtDigSlash = 74,
        kState_Laugh = 75,
        kState_WingsOpen = 76,
        kState_Flight = 77,
        kState_MeteorSummon = 78,
        kState_WingsClose = 79,
        kState_Ride = 83,
        kState_MountLaugh = 84,
        kState_Pounce = 85,
        kState_Mount = 86,
        kState_TurtleStrike = 87,
        kState_ThrustJump = 88,
        kState_WaveJump45 = 89,
        kState_MountedChoice = 90,
        kState_MountedRun = 91,
        kState_ThrustFromMount = 92,
        kState_MountedSummon = 93,
        kState_MountedStomp = 94,
        kState_MountedWave = 95,
    };

    /// One row per variant: its intro dialogue and its health alone and in co-op.
    struct VariantRow {
        const char* introKey;
        f32 health, coopHealth;
    };
    static const VariantRow kVariants[kVariantCount];

    /// The cooldowns a fight starts with, by variant (a negative value leaves the timer alone).
    struct FightStartRow {
        f32 timers[kTimerCount];
    };
    static const FightStartRow kFightStart[kVariantCount];

    /// One of the seven feathers of the wing flight.
    struct FeatherRow {
        f32 offsetX, offsetY, velocityX, velocityY;
        int32 frame;
        bool faceLeft, flipVertical, rotate;
    };
    static const FeatherRow kFeathers[7];

    /// One meteor of the summon: its x from the arena centre, its drift, its speed and the wait
    /// before the next one.
    struct MeteorRow {
        f32 offsetX, direction;
        bool fast;
        f32 next;
    };
    static const MeteorRow kMeteors[6];

    /// The variant a spawn value becomes for a campaign (hero type); bad values count as 0.
    static int32 RemapVariant(int32 heroType, int32 bossType);
    /// The launch of clod `i` of the dirt dig slash from the draws a, b, c (0 to 3): the spawn
    /// offset (facing right) and velocity.
    static void DirtClodLaunch(int32 i, int32 a, int32 b, tbVector3* offset, tbVector3* velocity);
    /// Where the mounted summon makes a clod: on the ellipse round `centre` at `progress` (0 to
    /// 1 over 3.8 s), the side chosen by the clods still to come.
    static tbVector3 SummonClodPoint(const tbVector3& centre, f32 progress, int32 clodsLeft);
    /// Clod `i` (0, 1) of the stomp's row `k` (0 to 3) on the left or right of `box`.
    static tbVector3 StompClodPoint(const tbShape& box, int32 k, int32 i, bool left);

    DoderUvedirBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~DoderUvedirBoss() override;

    /// The mirror's burst-in of the tower hub: a boss at `position` (the level marker
    /// "fnk_bust_in" for the zero vector) taking over the scene.
    static DoderUvedirBoss* SpawnBustIn(const tbVector3& position);

    // tbActor.
    void Update(float dt) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnInvulnerabilityHit(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    bool IsRiding() const;
    void GetRidePosition(tbVector3* out) const;
    void SnapToMount();
    void RaiseCooldowns(f32 seconds);
    bool IsTimerDone(int32 index) const { return m_timers[index] <= 0.0f; }
    void DecayRunSpeed(f32 rate);
    void CreateTurtle(int32 mode);
    bool LandOnTurtle();
    bool LandOnTurtleTop();
    void SpawnDarkWave(bool fast, bool diagonal, f32 height);

    // What tests and the scenes read.
    int32 GetBossType() const { return m_bossType; }
    bool IsAltCampaignBoss() const { return IsAltCampaign(); }
    f32 GetTimer(int32 index) const { return m_timers[index]; }
    void SetTimer(int32 index, f32 seconds) { m_timers[index] = seconds; }
    f32 GetRunSpeed() const { return m_runSpeed; }
    void SetRunSpeed(f32 speed) { m_runSpeed = speed; }
    DoderUvedirTurtle* GetTurtle() const;
    int32 GetGroundPieceCount() const { return m_groundPieceCount; }
    f32 GetTurtleCallTimer() const { return m_turtleCallTimer; }
    void SetTurtleCallTimer(f32 seconds) { m_turtleCallTimer = seconds; }
    int32 GetMountCount() const { return m_mountCount; }
    int32 GetMountedAttack() const { return m_mountedAttack; }
    f32 GetHitRecoverTime() const { return m_hitRecoverTime; }
    int32 GetJumpSeries() const { return m_jumpSeries; }
    int32 GetJumpKind() const { return m_jumpKind; }
    int32 GetDigSlashCount() const { return m_digSlashCount; }
    int32 GetWavesLeft() const { return m_wavesLeft; }
    bool AreWingsOut() const { return m_wingsOut; }
    int32 GetFlightLegs() const { return m_flightLegs; }
    int32 GetAnimPalette() const { return m_animPalette; }
    void StartPaletteFlash(f32 phase);
    f32 GetFlashStepTimer() const { return m_flashStepTimer; }
    bool SkipsIntro() const { return m_skipIntro; }
    bool IsKilledBySpecialHit() const { return m_killedBySpecialHit; }
    bool IsGroundSparkKill() const { return m_groundSparkKill; }
    const tbVector3& GetArenaCenter() const { return m_arenaCenter; }
    bool IsRestartRequested() const { return m_restartRequested; }
    BossDeathFlash& GetDeathFlash() { return m_deathFlash; }
    int32 GetDodgeHitCount() const { return m_dodgeHitCount; }
    tbActor* GetCompanion() const { return m_companion.Get(); }
    tbActor* GetFalkes() const { return m_falkes.Get(); }
    tbActor* GetHesmalin() const { return m_hesmalin.Get(); }
    tbActor* GetAcolyte() const { return m_acolyte.Get(); }
    bool IsCompanionWalking() const { return m_companionWalks; }
    int32 GetPlayerReaction() const { return m_playerReaction; }
    const tbVector3& GetDoorOffset() const { return m_doorOffset; }
    bool IsStainedGlassLit() const { return m_stainedGlassLit; }
    int32 GetStainedGlassSwap() const { return m_stainedGlassSwap; }
    f32 GetStainedGlassTimer() const { return m_stainedGlassTimer; }
    bool IsPlayerPlaced(int32 index) const { return index >= 0 && index < 8 && m_playerPlaced[index]; }
    f32 GetPlayerFadeTime(int32 index) const { return (index >= 0 && index < 8) ? m_playerFadeTime[index] : 0.0f; }
    bool IsIntroLocked() const { return m_introLock; }

private:
    // Shared helpers.
    void Play(const char* name, int32 loops, f32 speed = 1.0f, bool restart = true);
    bool Playing(const char* name) const;
    bool OnNodeFrame(const char* node) const;
    void Sound(int32 event);
    void SetAttack(const AttackDef& def, uint64 extraFlags = 0);
    void SetAnimPalette(int32 palette);
    void StopPaletteFlash();
    void SetAnimDepth(f32 z);
    void MoveByRunSpeed();
    f32 Facing() const { return ApplyFacing(1.0f); }
    f32 TargetDX();
    f32 TargetDistanceX();
    bool HasTurtle() const { return GetTurtle() != nullptr; }
    void TurtleCommand(int32 command);
    void SetRiding(bool riding);
    void RequestRestart();
    void UpdateTimers(f32 dt);
    void UpdateFlash(f32 dt);
    void EnterIdle();

    // The scenes (states 16 to 49, 54 to 60 and 80 to 82).
    bool IsSceneState(int32 s) const;
    void EnterScene(int32 s, int32 previous);
    void EnterMapEncounter(int32 s);
    void EnterTowerIntro(int32 s);
    void EnterHubScene(int32 s, gkWorld* world);
    void EnterIntro(int32 previous, gkWorld* world);
    void EnterIntroLaugh();
    void EnterFalkesWalkIn(gkWorld* world, tbGameCamera* camera);
    void EnterMapCompanion();
    void EnterEndingInjured();
    void EnterFinalDoor();
    void EnterTowerLeap(tbGameCamera* camera);
    void EnterHubBurst();
    void EnterHubAcolyte();
    void UpdateScene(int32 s, f32 dt, f32 t);
    void ExitScene(int32 s);
    void UpdateWait();
    void UpdateFalkesWalkIn(f32 dt, f32 t);
    void UpdateFalkesTalk(f32 dt);
    void UpdateFalkesLeave(f32 dt);
    void UpdateMapThunder(f32 t);
    void UpdateMapCompanionWalk(f32 t);
    void UpdateIntro(f32 dt, f32 t);
    void UpdateHub(int32 s, f32 dt, f32 t);
    void UpdateHubBurst(f32 t);
    void UpdateHubHesmalin();
    void UpdateHubLeave(f32 t);
    void UpdateHubAcolyte();
    void UpdateHubAcolyteTalk();
    void UpdateTower(int32 s, f32 dt, f32 t);
    void UpdateEnding(int32 s, f32 dt, f32 t);
    void UpdateFloorBreak(f32 t);
    void ShowDialogue(const char* key);
    bool DialogueFinished() const;
    bool IsCue(const char* word) const;
    void LightningBeat(f32 t);
    void SwitchLightningOff();
    void ShakeCamera(f32 magnitude, f32 seconds);
    void StartSpriteJitter();
    void JitterSprite(f32 dt);
    void SpawnHesmalin(const tbVector3& offset);
    void HesmalinState(int32 state);
    void DestroyHesmalin();
    void UpdatePlayerReactions();
    void UpdateDoorSlide(f32 dt);
    void UpdateStainedGlass(f32 dt);
    void UpdateFinalDoor(f32 dt, f32 t);
    /// Walks every active player right; those past `hideX` are hidden. True when all are.
    bool WalkPlayersOff(f32 hideX, bool fade, bool leftOfTurtle, f32 dt);
    void EndCompanion();
    bool WalkPlayersToScreenEdge(bool right, f32 distance);
    bool WalkPlayersLeftTo(f32 x);
    void SceneLayerOffset(const char* layer, const tbVector3& offset);
    void SetLayerPaletteSwap(const char* layer, uint32 swap);
    void LogMissingOnce(const char* what);
    void PlaySceneSound(int32 event, f32 volume = -1.0f);

    // Death (state 4 and 51 to 53).
    void EnterDeath();
    void UpdateDeath();
    void EnterDefeated();
    void UpdateDefeated();

    // The fight on foot.
    void EnterFightStart();
    void EnterFight(int32 state, int32 previous);
    bool UpdateFight(int32 state, f32 dt, f32 t);
    bool UpdateRun(f32 dt, f32 t);
    bool UpdateHurt(f32 t);
    bool UpdateDigSlash();
    bool UpdateJump(f32 dt, f32 t);
    bool UpdateFall(f32 dt);
    bool UpdateDownThrust();
    bool UpdateThrustStuck(f32 dt, f32 t);
    bool UpdateDodge(f32 t);
    bool UpdateWaveCharge();
    bool UpdateWaveFire(f32 t);
    bool UpdateAirWave(f32 t);
    bool UpdateTeleportWave(f32 dt, f32 t);
    bool UpdateDirtDigSlash();
    bool UpdateLaugh();
    bool UpdateWingsOpen(f32 t);
    bool UpdateFlight(f32 dt);
    bool UpdateMeteorSummon(f32 dt, f32 t);
    void ExitFight(int32 state, int32 next);
    bool ChooseMove();
    bool ChooseProjectileAnswer();
    bool ChooseJumpSeries();
    bool ChooseWaveOrDodge();
    bool ChooseDodge();
    bool ChooseDigSlash();
    bool ChooseDirtDigSlash();
    bool ChooseTargetThrust();
    bool ChooseMeteorThrust();
    void TurnAwayFromTarget(f32 centreDistance);
    void EnterJump(int32 previous);
    void EnterDownThrust(int32 previous);
    void EnterDodge();
    void EnterTeleport();
    void EnterTeleportWave();
    void EnterLaugh();
    void EnterWingsOpen();
    void SpawnFeathers();
    void SpawnDirtClods();
    void UpdateLanding();
    void StartFlightLeg(bool first, int32 previous);

    // The mounted fight.
    void EnterMounted(int32 state, int32 previous);
    void EnterMount();
    void EnterThrustJump();
    void EnterWaveJump();
    void EnterMountedChoice(DoderUvedirTurtle* turtle);
    void EnterThrustFromMount();
    void EnterMountedWave(DoderUvedirTurtle* turtle);
    bool UpdateMounted(int32 state, f32 dt, f32 t);
    bool UpdateRide(f32 t, DoderUvedirTurtle* turtle);
    bool UpdatePounce(f32 t, DoderUvedirTurtle* turtle);
    bool UpdateMount(int32 s, f32 t, DoderUvedirTurtle* turtle);
    bool UpdateTurtleStrike(DoderUvedirTurtle* turtle);
    bool UpdateThrustJump(f32 t);
    bool UpdateWaveJump45(f32 dt);
    bool UpdateMountedChoice(DoderUvedirTurtle* turtle);
    bool UpdateThrustFromMount(f32 t);
    bool UpdateMountedSummon(f32 dt, f32 t, DoderUvedirTurtle* turtle);
    bool UpdateMountedStomp(f32 dt, f32 t, DoderUvedirTurtle* turtle);
    bool UpdateMountedWave(DoderUvedirTurtle* turtle);
    bool ChooseMount();
    bool ChooseTurtleJump();
    void EnterLaunch(f32 gravity, f32 minRise);
    void ThrowClods();
    void DropStompRow();

    tbTween m_moveTweens[3];
    BossDeathFlash m_deathFlash;
    tbVector3 m_homePosition;
    KnockbackComponent* m_knockback = nullptr;
    tbVector3 m_arenaCenter;
    LightningFlashComponent m_lightning;
    int32 m_bossType = 0;
    uint8 m_jumpSeries = 0;
    int32 m_jumpKind = 3;
    f32 m_timers[kTimerCount] = {};
    f32 m_runSpeed = 0.0f;
    f32 m_flashStepTimer = 0.0f, m_flashPhaseTimer = 0.0f;
    bool m_flashPaused = false;
    f32 m_bounceSpeed = 42.0f;
    f32 m_turtleCallTimer = 60.0f;
    int32 m_mountCount = 0;
    f32 m_hitRecoverTime = 8.0f / 15.0f;
    uint8 m_dodgeHitCount = 0;
    AnimTrailComponent* m_trail = nullptr;
    tbActorRef m_turtle;
    tbActorRef m_groundPieces[kGroundCount];
    int32 m_groundPieceCount = 0;
    tbVector3 m_animRestOffset;
    tbCameraShakeRandom m_shake;
    bool m_introLock = false;
    bool m_skipIntro = false;
    bool m_dialogueStarted = false;
    bool m_killedBySpecialHit = false;
    /// The killing blow came from a hero's ground spark.
    bool m_groundSparkKill = false;
    bool m_restartRequested = false;
    int32 m_animPalette = kPalette;

    // The fight on foot.
    bool m_fired = false;
    uint8 m_wavesLeft = 0;
    bool m_jumpHit = false;
    uint8 m_digSlashCount = 0;
    bool m_digSlashLanded = false;
    bool m_digSlashReactive = false;
    f32 m_riseTime = 0.0f;
    tbVector3 m_moveStart, m_moveTarget;
    uint8 m_teleportCount = 0;
    bool m_wingsOut = false;
    uint8 m_flightLegs = 0;
    uint8 m_meteorsLeft = 0;
    f32 m_meteorTimer = 0.0f;
    f32 m_bob = 0.0f, m_bobTarget = 0.0f;
    f32 m_flightTime = 0.0f;
    f32 m_sinceTurn = 0.0f;
    tbVector3 m_savedPosition;
    bool m_thrustLanded = false;

    // The scenes.
    bool m_playerPlaced[8] = {};
    f32 m_playerFadeTime[8] = {};
    tbActorRef m_companion;
    bool m_companionWalks = false;
    f32 m_companionWalkTime = 0.0f;
    tbActorRef m_falkes;
    tbActorRef m_hesmalin;
    tbActorRef m_acolyte;
    bool m_acolyteFast = false;
    bool m_acolyteWalking = false;
    tbVector3 m_hubCamera;
    int32 m_stainedGlassLayer = -1;
    bool m_stainedGlassLit = false;
    f32 m_stainedGlassTimer = 0.0f, m_stainedGlassFlickerTimer = 0.0f;
    int32 m_stainedGlassSwap = 0;
    int32 m_playerReaction = 0;
    tbVector3 m_doorOffset;
    bool m_hitInScene = false;
    bool m_doorSlid = false;
    bool m_sceneOnce = false;
    bool m_cameraBack = false;
    bool m_towerLanded = false;
    bool m_playersInPlace = false;
    bool m_doorStopped = false;

    // The mounted fight.
    uint8 m_mountedAttack = 0;
    bool m_laughedOnMount = false;
    uint8 m_clodsLeft = 0;
    f32 m_clodTimer = 0.0f;
    bool m_struckTurtle = false;
    bool m_strikeLanded = false;
};

/// min + a draw modulo (max - min + 1); a range with max below min answers min.
int32 RandomRangeInt(int32 min, int32 max);
