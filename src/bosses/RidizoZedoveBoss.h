#pragma once

#include "anim/tbTween.h"
#include "bosses/BossEntity.h"
#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "effects/BossDeathFlash.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class BGPalLitFlash;
class DevoveBlockManager;
class DialogueManager;
class gkEnvPlayer;
class tbPhysicsComponentBox2D;
class tbAnimComponent;
class tbParticleEffectComponent;
class tbShapeDraw;
class tbEnv;
class tbSpawnPoint;

/// The alchemist fought as a boss (entity type 123). He hops about his room in series, throws
/// bombs (a triple throw once his health runs low), leaps to throw a fan of bombs from the
/// air, calls up devove blocks on his grid and teleports onto its columns. Beaten, he is flung
/// with his cane and the level ends; at the boss round table he stays on as a talking guest.
/// The same class is the tower opponent the hesmalin brings in (variant 1), which stands
/// hidden in her scenes with his stained-glass stage until she asks for his finale.
class RidizoZedoveBoss final : public BossEntity {
public:
    static constexpr int32 kTypeKey = 123;
    static constexpr int32 kBundleEntry = 24, kEatingEntry = 25;
    static constexpr const char* kBundle = "enemies/ridizoZedove.anb";
    static constexpr const char* kEatingBundle = "enemies/ridizoZedoveEating.anb";
    static constexpr const char* kEffectsBundle = "effects/ridizoZedoveEffects.anb";
    /// The bomb carrier wears the scientist's figure and holds his bomb.
    static constexpr const char* kCarrierBundle = "enemies/zidevBoss.anb";
    static constexpr const char* kCarrierBombBundle = "enemies/zidevBossBomb.anb";
    static constexpr uint16 kCarrierPalette = 615;
    static constexpr f32 kCarrierFuse = 8.0f;
    static constexpr const char* kIntroKey = "DVK_BossIntro_01";
    static constexpr const char* kGuestKey = "RoundTableNPC_DVK";
    static constexpr uint16 kPalette = 56, kClonePalette = 472;
    static constexpr f32 kHealth = 20.0f, kCoopHealth = 30.0f, kCloneHealth = 2.0f, kCarrierHealth = 5.0f;
    static constexpr f32 kGravityStand = -68.8f, kGravityHop = -103.2f, kGravityAirThrow = -41.28f;
    static constexpr int32 kMusic = 39;
    /// The companions' slot he fills.
    static constexpr int32 kFairySlot = 3;

    enum Variant : int32 {
        kVariant_Level = 0,
        kVariant_Hesmalin = 1,
        kVariant_Clone = 2,
        kVariant_BombCarrier = 3,
    };

    enum State : int32 {
        kState_Decide = 1,
        kState_Defeat = 4,
        kState_TableStart = 6,
        kState_TableReturn = 7,
        kState_TableFling = 8,
        kState_TableGuest = 9,
        kState_Waiting = 16,
        kState_PartnerIntro = 17,
        kState_PartnerThrow = 18,
        kState_PartnerBeaten = 19,
        kState_PartnerTeleportIn = 20,
        kState_KingRetry = 21,
        kState_Intro = 22,
        kState_TeleportIn = 23,
        kState_MeterFill = 24,
        kState_WalkIn = 25,
        kState_FightStart = 28,
        kState_PartnerFight = 29,
        kState_Throw = 30,
        kState_HighJump = 31,
        kState_AirThrow = 32,
        kState_JumpFall = 33,
        kState_HopPause = 34,
        kState_CloneWait = 35,
        kState_HopUp = 36,
        kState_HopDown = 37,
        kState_Run = 38,
        kState_Gather = 39,
        kState_Vanish = 40,
        kState_Arrive = 41,
        kState_Drink = 42,
        kState_Summon = 43,
        kState_CarrierFall = 44,
        kState_CloneDefeat = 45,
        kState_CloneExit = 46,
        kState_TowerSecret = 47,
        kState_DefeatLanding = 48,
        kState_LevelEnd = 49,
        kState_TowerReveal = 50,
        kState_TowerHandOver = 51,
        kState_TableFlung = 52,
        kState_TableFall = 53,
    };
    /// The state the hesmalin's request starts his finale in.
    static constexpr int32 kState_FinalPhase = kState_Intro;
    bool IsPartnerPending() const { return m_partnerPending; }
    static constexpr int32 kNoState = -1;

    /// The touch attack of the fight.
    static const AttackDef kTouchAttack;

    /// The living main boss (variants 0 and 1), null otherwise.
    static RidizoZedoveBoss* s_devoveBoss;
    /// Steps 0, 1, 0, 1 with every single throw of any boss.
    static int32 s_devoveBombToggle;

    // --- Rules, as tests read them -------------------------------------------------------------
    /// Health by variant, alone or in co-op, before the difficulty.
    static f32 HealthFor(int32 variant, bool coop);
    /// A hit of 10 or less is rounded: with the fixed-damage flag by attack type (31: 2, 39: 3,
    /// 18: 1), else anything above 1.5 deals 2. Others pass unchanged.
    static f32 RoundDamage(f32 damage, int32 attackType, bool fixedDamage);
    /// The most summoned blocks the grid may hold before a summon is skipped.
    static int32 BlockLimit(f32 healthFraction, int32 variant, bool king);
    /// The bosses the fight allows at a health fraction (0 keeps the current count).
    static int32 MaxBossesAt(f32 healthFraction, bool king);
    /// State 1's choice for a main boss alone: -1 draws a hop series. Every input but the
    /// counts is a yes or no; `blocks` are the summoned blocks standing.
    struct Choice {
        f32 healthFraction = 1.0f;
        bool lowSummonDone = false;
        bool teleportRequest = false;
        uint32 landings = 0;
        int32 hitCount = 0;
        bool playerNear = false;
        uint32 actionCount = 0;
        int32 blocks = 0;
        int32 blockLimit = 2;
        bool alt = false;
        f32 soloTime = 0.0f;
    };
    static int32 ChooseAction(const Choice& choice);

    RidizoZedoveBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 variant);
    ~RidizoZedoveBoss() override;

    /// The factory's builder for entity type 123: in the alchemist's own campaign his
    /// laboratory and its challenge get the first hero's double instead.
    static tbActor* Create(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    /// A block of his grid broke: the background flashes (not at the round table).
    void FlashBackground(bool flag);
    bool IsClone() const { return m_variant == kVariant_Clone || m_variant == kVariant_BombCarrier; }
    bool IsHesmalinVariant() const { return m_variant == kVariant_Hesmalin; }
    int32 GetVariant() const { return m_variant; }

    /// True: the stained-glass stage (palettes 110 on "PF_BG2" and 111 on "stainedGlass", its
    /// window and sky layers shown). False: palette 109 back and "PF" hidden.
    void ShowStage(bool show);
    /// The hesmalin asks for his finale (from her checkpoint when `bossValueAtLeast2`).
    void StartFinalPhase(bool bossValueAtLeast2);

    /// The spawn point of the scene that made the tower opponent (null for the level boss).
    tbSpawnPoint* GetSceneSpawnPoint() const { return m_spawnPointOfScene; }
    tbAnimComponent* GetMainAnim() const { return m_pAnim; }
    DevoveBlockManager* GetBlockManager() const { return m_blockGrid; }
    /// -1 before any call, else whether the last call showed the stage.
    int32 GetStageShown() const { return m_stageShown; }
    int32 GetRequestedState() const { return m_requestedState; }
    bool GetFinalFromCheckpoint() const { return m_finalFromCheckpoint; }
    int32 GetFlag() const { return m_variant; }
    bool IsDefeated() const { return m_defeated; }
    bool IsSilhouette() const { return m_silhouette; }
    bool IsFightActive() const { return m_fightActive; }
    bool IsStartedByHesmalin() const { return m_startedByHesmalin; }
    const tbVector3& GetGlideTarget() const { return m_glideTo; }
    int32 GetFrameBlinks() const { return m_frameBlinks; }
    bool IsFrameShown() const { return m_frameOn; }
    tbActor* GetRingEssence(int32 index) const {
        return index >= 0 && index < kEssenceRingCount ? m_essences[index].Get() : nullptr;
    }
    bool IsWaitingForSecret() const { return m_waitSecret; }
    /// The smoke that veils his giant form coming through: 12 rows of 8 pieces over the glide's
    /// end, stored column + 8 x row.
    static constexpr int32 kSmokeColumns = 8, kSmokeRows = 12, kSmokeCount = kSmokeColumns * kSmokeRows;
    static constexpr const char* kRevealSmokeBundle = "effects/gigaDevoveRevealSmoke.anb";
    /// When the white reveal starts the smoke piece at (column, row): a row at a time from the
    /// bottom, each row sweeping in from the side he faces.
    static f32 RevealSmokeTime(int32 column, int32 row, bool facingLeft);
    tbAnimComponent* GetRevealSmoke(int32 index) const {
        return index >= 0 && index < kSmokeCount ? m_revealSmoke[index] : nullptr;
    }
    int32 GetMaxBosses() const { return m_maxBosses; }
    uint32 GetActionCount() const { return m_actionCount; }
    uint32 GetLandings() const { return m_landings; }
    int32 GetTripleCountdown() const { return m_tripleCountdown; }
    bool IsTeleportRequested() const { return m_teleportRequest; }
    bool IsBackgroundFlashing() const { return m_bgFlashActive; }
    /// The controllers' light during the background flash: magenta at `t` 0, easing to the
    /// default colour (red in the lowest byte) at 1.
    static uint32 FlashLightColour(f32 t, uint32 defaultColour);
    bool WantsTwoClones() const { return m_twoClones; }
    /// 1 or 2 for a clone, by the order it came in; 0 for a main boss.
    int32 GetCloneIndex() const { return m_cloneIndex; }
    f32 GetCloneTimer() const { return m_cloneTimer; }
    /// The bomb carrier's fuse: what is left and what it started with (0 once it is spent).
    /// The arena's bodies: its left and right walls and the wide floor far below the view.
    enum ArenaSide : int32 { kArena_Floor = 1, kArena_Left = 4, kArena_Right = 8 };
    tbPhysicsComponentBox2D* GetArenaBody(int32 index) const { return m_arenaWalls[index]; }
    tbPhysicsComponentBox2D* GetLevelLid() const { return m_levelLid; }
    /// How fast the shaft sinks (units a second): with his health early in the fight, then by
    /// the blocks still in view (fewer blocks, faster), `blockDivisor` 70 in the king's shaft.
    static f32 SinkSpeed(f32 fightTime, f32 healthFraction, int32 visibleBlocks, f32 blockDivisor);
    f32 GetSinkDelay() const { return m_sinkDelay; }
    f32 GetFuse() const { return m_fuse; }
    tbVector3 GetAnimRest() const { return m_animRest; }
    f32 GetFuseStart() const { return m_fuseStart; }
    /// Shortens the carrier's fuse to `left` (its start stays).
    void SetFuse(f32 left) { m_fuse = left; }
    bool HasBlownUp() const { return m_blewUp; }
    tbAnimComponent* GetHeldBomb() const { return m_heldBomb; }
    bool IsSweating() const;
    /// The held bomb's animation speed: it blinks faster once the fuse is under three tenths.
    static f32 CarrierFuseSpeed(f32 left, f32 start);
    /// The variant of the next clone: every second one in the king campaign carries a bomb,
    /// while no other carrier is about.
    static int32 NextCloneVariant(int32 cloneCounter, bool carrierExists, bool king);
    const tbShape& GetRoom() const { return m_room; }
    f32 HealthFraction() const;

    // What the fight's helpers do, public for the scenes and the tests.
    void FaceTargetInRoom(bool refresh);
    int32 CountBosses();

private:
    // The constructor's steps, in the order it runs them.
    void MakeSprites(const tbVector3& position);
    void MakeBody(const tbVector3& position);
    void SeatAtTable(const tbVector3& position);
    void SetupCombat();
    void MeasureRoom(const tbVector3& position);
    void SetupBlockGrid();
    /// The stage's flash layers light up with his lightning.
    void SetupBackgroundFlash();
    void Play(const char* name, int32 loops, f32 speed = 1.0f, bool restart = false);
    void Sound(int32 event);
    void SetMasks(uint32 attack, uint32 defense);
    void SetTouchAttackDef();
    bool IsKing() const;
    bool InRoundTable() const;
    bool FrameChangedTo(int32 frame) const;
    tbVector3 ThrowPoint() const;
    tbVector3 PhysicsHalf() const;
    void ShowVanish(tbAnimComponent* fx, const tbVector3& at);
    void DrawHops();
    void ThrowBombs();
    void ThrowAirBomb();
    void ChooseNextAction();
    void UpdateLanding();
    void EnterArrive();
    void PlaceTeleportIn(f32 distance);
    /// He reappears in a puff behind the first hero, `distance` from him, facing him.
    void TeleportInBehindHero(f32 distance);
    void SetLayerShown(const char* name, bool shown);
    /// The tower opponent shows as a black figure until he is beaten.
    void PaintSilhouette(bool on);
    /// The session's one-heart modifier leaves every player 2 health in the king campaign, 1
    /// elsewhere; without it `refill` fills their health up.
    void ApplyPlayerHealth(bool refill);
    void SetLayerPalette(const char* name, int32 palette);

    // Fight states.
    /// The states the fight's and the scenes' handlers own.
    static bool IsFightState(int32 state);
    static bool IsSceneState(int32 state);
    void EnterFight(int32 state);
    void EnterThrow();
    void EnterHighJump();
    void EnterHopUp();
    void EnterVanish();
    void UpdateFight(int32 state);
    /// The bomb throw on its frame; low on health it throws again, three in a row.
    void UpdateThrow(f32 t);
    /// The puff away, and where he comes back after it.
    void UpdateVanish(f32 t);

    // Scene states.
    void EnterScene(int32 state);
    void UpdateScene(int32 state);
    void UpdateWaiting();
    void UpdateIntro(const f32 t, DialogueManager& dialogue);
    void UpdateTeleportIn(const f32 t, DialogueManager& dialogue);
    void EnterFightStart();
    // The king campaign's staging with the scientist as his partner (RidizoZedoveBossPartner.cpp).
    void EnterPartnerScene(int32 state);
    void UpdatePartnerScene(int32 state);
    /// The fight handed to the scientist: true when he took it.
    bool HandFightToPartner();
    void EnterDefeat();
    void UpdateDefeat();
    void UpdateDefeatLanding();

    // The clones of the reaper and king campaigns (RidizoZedoveBossClones.cpp).
    static bool IsCloneState(int32 state);
    void AltCampaignTick(f32 dt);
    void ScheduleCloneTimer(f32 x);
    void SpawnClones();
    /// His defeat takes every clone still fighting down with him.
    void DefeatClones();
    /// Builds one clone at his position, arriving with him; null when none could be built.
    RidizoZedoveBoss* SpawnClone(int32 index);
    /// A clone takes its series and counts from the main boss as it arrives or hops.
    void FollowMainBoss(bool counts);
    void UpdateGather();
    void EnterCloneState(int32 state);
    void UpdateCloneState(int32 state);
    void FlingAwayFromCamera(f32 speed);
    bool IsFarBelowView() const;
    /// A stunned shake: the main anim steps a little off its rest offset, a random way each frame.
    void StunJitter();
    // The arena bodies, the lid over the room and the sinking shafts (RidizoZedoveBossShaft.cpp).
    void CreateArenaBodies(int32 sides, f32 xOffset, f32 halfHeight, f32 depth);
    void AddLevelLid();
    /// Every body of the level layer "no_bounce" stops colliding.
    void SilenceNoBounceLayer();
    void UpdateSinkingCamera(f32 dt);
    // The hesmalin's tower (RidizoZedoveBossTower.cpp).
    void EnterTowerFightStart();
    /// Players who never move for 35 s of his fight in the tower end it through its secret.
    void UpdateSecretWait(f32 dt);
    void EnterTowerState(int32 state);
    void UpdateTowerState(int32 state);
    void EnterTowerDefeat();
    /// The tower's beaten figure comes down on a piece of the giant's ground: true once he
    /// stands on one.
    bool LandOnTowerGround();
    /// The tower's beaten figure starts its glide to 6.4 inside the room's edge on its side,
    /// at the camera's height, and lays the hidden smoke out over its end (once).
    void StartRevealSmoke();
    /// The piece's index, or -1 past the array (told once).
    static int32 RevealSmokeIndex(int32 column, int32 row);
    void UpdateRevealSmoke(f32 t);
    /// Smoke pieces that never showed or whose outro has ended are deleted.
    void DropSpentRevealSmoke();
    void EnterTowerReveal();
    void UpdateTowerReveal();
    /// The tower's defeat walks the first hero to the camera's centre, where he faces the
    /// boss: true while he is still walking.
    bool WalkFirstHeroToCentre();
    /// Players standing on the ground stay idle, but for the first one while he is walked.
    void HoldGroundedPlayersIdle(bool firstWalking);
    /// The glide, 1.0 s into the landing; true once it has arrived.
    bool UpdateTowerGlide(f32 dt);
    /// The nine knights' essences come out of him and circle him (once).
    void SpawnEssenceRing();
    void RemoveEssenceRing();
    /// The tower's screen frame: a blink run starts it flickering; drawn, it outlines the view.
    void StartFrameBlinks();
    void StepFrameBlinks(f32 dt);
    void DrawScreenFrame(uint32 colour);
    void MoveShaft(f32 dy);
    // The bomb carrier (RidizoZedoveBossClones.cpp).
    bool IsCarrier() const { return m_variant == kVariant_BombCarrier; }
    void MakeCarrierParts();
    void PoseHoldBomb();
    void PoseJumpRiseBomb();
    void PoseJumpFallBomb();
    void PoseBomb(const char* name);
    /// "idle", or the carrier's hold on his bomb.
    void PlayStanding();
    void SetSweat(bool on);
    void UpdateHeldBomb(f32 dt);
    void BlowUpCarrier();

    int32 m_variant = kVariant_Level;
    int32 m_bossCount = 1;
    tbSpawnPoint* m_spawnPointOfScene = nullptr;
    BGPalLitFlash* m_bgFlash = nullptr;
    DevoveBlockManager* m_blockGrid = nullptr;
    bool m_ownsGrid = false;
    tbAnimComponent* m_vanishFx = nullptr;
    tbAnimComponent* m_arriveFx = nullptr;
    tbTween m_bgFlashTween;
    bool m_bgFlashActive = false;
    BossDeathFlash m_deathFlash;
    LightningFlashComponent m_lightning;
    tbVector3 m_homePos;
    tbShape m_room;
    tbVector3 m_roomCenter;

    int32 m_tripleCountdown = 3;
    bool m_skipIntro = false;
    f32 m_throwAngle = 0.0f;
    bool m_thrown = false;
    int32 m_hitCount = 0;
    tbActorRef m_lastAttacker;
    uint32 m_landings = 0;
    uint32 m_actionCount = 0;
    uint32 m_jumpCount = 0;
    uint32 m_hopsLeft = 0;
    int32 m_hopsPlanned = 0;
    bool m_hopPending = false;
    bool m_teleportRequest = false;
    bool m_fightActive = false;
    bool m_defeated = false;
    bool m_dialogueStarted = false;
    /// In the king campaign the scientist fights first; cleared once he is beaten.
    bool m_partnerPending = true;
    bool m_throwVanished = false;
    bool m_lowHealthSummonDone = false;
    bool m_landed = false;
    bool m_silhouette = false;
    int32 m_maxBosses = 1;
    bool m_cloneStage1 = false, m_cloneStage2 = false, m_twoClones = false;
    f32 m_cloneTimer = 0.0f;
    f32 m_cloneTimerStart = 0.0f;
    int32 m_cloneIndex = 0;
    int32 m_cloneCounter = 0;
    bool m_blewUp = false;
    tbAnimComponent* m_heldBomb = nullptr;
    bool m_bombSwap = true;
    f32 m_fuse = kCarrierFuse;
    f32 m_fuseStart = kCarrierFuse;
    tbParticleEffectComponent* m_sweat[2] = {};
    f32 m_reflectWindow = 0.0f;
    f32 m_soloTime = 10.0f;
    f32 m_fightTime = 0.0f;
    f32 m_floorY = 0.0f;
    tbVector3 m_animRest;
    f32 m_jitterClock = 0.0f;
    tbPhysicsComponentBox2D* m_arenaWalls[3] = {};
    tbPhysicsComponentBox2D* m_levelLid = nullptr;
    f32 m_sinkDelay = 3.0f;
    tbTween m_sinkTween;
    f32 m_lifeTime = 0.0f;
    bool m_startedByHesmalin = false;
    bool m_revealSmokeDone = false;
    tbAnimComponent* m_revealSmoke[kSmokeCount] = {};
    f32 m_revealTime = 0.0f;
    tbTween m_glideTween;
    tbVector3 m_glideFrom, m_glideTo;
    static constexpr int32 kEssenceRingCount = 9;
    tbActorRef m_essences[kEssenceRingCount];
    bool m_essenceRingDone = false;
    tbShapeDraw* m_frameDraw = nullptr;
    f32 m_frameInterval = 0.0f;
    f32 m_frameTimer = 0.0f;
    int32 m_frameBlinks = 0;
    bool m_frameOn = false;
    bool m_waitSecret = false;
    f32 m_secretTime = 0.0f;

    int32 m_stageShown = -1;
    int32 m_requestedState = kNoState;
    bool m_finalFromCheckpoint = false;
};
