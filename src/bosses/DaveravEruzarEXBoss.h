#pragma once

#include "anim/tbTween.h"
#include "bosses/BossEntity.h"
#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "effects/BossDeathFlash.h"
#include "effects/LightningFlashComponent.h"
#include "heroes/FighterData.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "player/FlagsComponent.h"
#include "scene/tbActorRef.h"

class AnimTrailComponent;
class AttackData;
class CombatCore;
class CombatEnv;
class DefenseShape;
class DaveravEruzarBoss;
class tbGameCamera;
class DialogueManager;
class gkWorld;
class HesmalinNPC;
class KnockbackComponent;
class ShadowRuzezeComponent;
class tbAnimComponent;

/// The reaper's mirror in the king's campaign: a boss that fights with the reaper hero's own
/// moves (runs, jumps, wall climbs, slashes, dash and blink slashes, and his curios) under a
/// small decision layer instead of a pad. "bossType" 0 is a duel that ends with a coin thrown to
/// the hero; "bossType" 1 is a staged encounter whose mirror transforms at 40 % health and hands
/// the fight to a hidden reaper boss, coming back for the defeat. Entity type 124 in the king's
/// campaign; a cutscene may also place one without a spawn point and drive its states 53 to 55.
class DaveravEruzarEXBoss final : public BossEntity {
public:
    /// The actor type key; the factory builds it from entity type 124.
    static constexpr int32 kTypeKey = 329;
    static constexpr int32 kEntityType = 124;
    static constexpr int32 kCoinItem = 187;
    /// The spawn point's "bossType": the duel, or the staged encounter.
    enum BossType : int32 { kBossType_Duel = 0, kBossType_Staged = 1 };
    static constexpr int32 kMusic = 48;
    static constexpr f32 kTransformFraction = 0.4f, kLowHealthFraction = 0.3f;
    static constexpr int32 kScriptSteps = 14, kRandomChoices = 5;
    static constexpr const char* kBundle = "enemies/daveravEruzarPlayerBoss.anb";
    static constexpr const char* kCardBundle = "objects/card.anb";
    static constexpr const char* kGlowBundle = "effects/dashSlashableGlow.anb";
    static constexpr const char* kHiddenLayer = "PF_HIDDEN";
    static constexpr const char* kSceneKey = "DDVK_Map_EncIntro_01";
    static constexpr const char* kStagedFightKey = "DDVK_Map_FightIntro_01";
    static constexpr const char* kDuelKey = "DdvK_BossIntro_01";
    static constexpr const char* kDuelOutroKey = "DdvK_BossOutro_01";
    static constexpr const char* kStagedOutroKey = "DdvK_Map_BossOutro_01";
    static constexpr const char* kCoinOutroKey = "DdvK_BossOutro_04";
    /// The body's collision flags while it climbs a wall, as the hero's own climb sets them.
    static constexpr uint32 kClimbBodyFlags = 0x80000u | 0x20000u;
    /// The progress bits: the staged fight was reached, and (second word) the staged boss beaten.
    static constexpr uint32 kReachedBit = 0x40000000u, kBeatenBit = 0x80u;

    enum State : int32 {
        kState_Idle = 1,
        kState_Death = 4,
        kState_Wait = 16,
        kState_Scene = 17,
        kState_SceneDialogue = 18,
        kState_Darkness = 19,
        kState_Intro = 20,
        kState_AfterScene = 21,
        kState_Music = 22,
        kState_FightStart = 23,
        kState_Jump = 24,
        kState_Rise = 25,
        kState_Fall = 26,
        kState_Run = 27,
        kState_Skid = 28,
        kState_WallClimb = 29,
        kState_WallSpin = 30,
        kState_Slash = 31,
        kState_AirSlash = 32,
        kState_DashSlash = 33,
        kState_BounceSpin = 34,
        kState_DashLand = 35,
        kState_Sickle = 36,
        kState_Wheel = 37,
        kState_DeathTouch = 38,
        kState_Stone = 39,
        kState_Shadow = 40,
        kState_Summon = 41,
        kState_Dismiss = 42,
        kState_Blink = 43,
        kState_TransformIntro = 44,
        kState_Transform = 45,
        kState_Handover = 46,
        kState_GetHit = 47,
        kState_Defeated = 48,
        kState_Outro = 49,
        kState_Still = 50,
        kState_Teleport = 51,
        kState_LevelEnd = 52,
        kState_LocketSit = 53,
        kState_LocketStand = 54,
        kState_Ladder = 55,
    };
    /// The state a scene's dash request names.
    static constexpr int32 kState_Dash = kState_Jump;

    /// The move-flag bits: what the current state allows the decision layer.
    enum Move : uint32 {
        kMove_Run = 0x1,
        kMove_Skid = 0x2,
        kMove_FallOnDrop = 0x4,
        kMove_Jump = 0x8,
        kMove_AirAttack = 0x10,
        kMove_Blink = 0x40,
        kMove_Cancel = 0x400,
        kMove_Drift = 0x8000,
        kMove_AirTurn = 0x10000,
        kMove_HoldJump = 0x20000,
        kMove_KeepFacing = 0x80000,
        kMove_NoMarker = 0x100000,
        kMove_Grounded = 0x2000000,
        kMove_NoFallCap = 0x4000000,
        kMove_Climb = 0x80000000u,
    };
    /// The move families `ChooseMove` favours (bits of `m_moveMask`).
    enum Family : uint32 {
        kFamily_Slash = 0x1,
        kFamily_Chase = 0x2,
        kFamily_DeathTouch = 0x4,
        kFamily_Stone = 0x8,
        kFamily_Shadow = 0x10,
        kFamily_Summon = 0x20,
        kFamily_Blink = 0x40,
        kFamily_Sickle = 0x80,
        kFamily_Wheel = 0x100,
        kFamily_LedgeJump = 0x200,
        kFamily_CeilingJump = 0x400,
        kFamily_WallJump = 0x800,
        kFamily_ClimbToTarget = 0x1000,
        kFamily_DashUp = 0x2000,
    };

    /// One move choice: the family mask, the seconds it lasts and whether it clears the attack
    /// cooldown.
    struct MoveChoice {
        uint32 mask;
        f32 seconds;
        bool resetCooldown;
    };
    /// The bossType 1 cycle's step (taken modulo its length).
    static MoveChoice ScriptStep(int32 step);
    /// The bossType 0 choice 0-4 (4 is the summon family of low health); a choice out of range
    /// reads as 0.
    static MoveChoice RandomChoice(int32 choice);
    /// The word a state sets on entering; `air`, `fromJump` and `wallSpeed` pick the item-use
    /// variants. States without a word of their own answer 0.
    static uint32 MoveWordFor(int32 state, bool air = false, bool fromJump = false, bool wallSpeed = false);
    /// The jump hold a threat of actor type `type` asks (0.5, 0.1, or 0 for none).
    static f32 ThreatHoldTime(int32 type);
    /// The reach of a threat of `type` (in `mode` for type 195).
    static f32 ThreatReach(int32 type, int32 mode);
    /// The bounds `ControlJump` keeps the vertical speed in after `holdTime` seconds of a held
    /// jump: at least `*minVy` (or no floor when it is -inf), at most `*maxVy`.
    static void JumpSpeedBounds(f32 holdTime, bool holdJump, f32* minVy, f32* maxVy);

    static const AttackDef kTouchAttack;
    static const AttackDef kSlashAttack;
    static const AttackDef kDashSlashAttack;
    static const AttackDef kDashTargetAttack;
    static const AttackDef kWallAttack;
    static const AttackDef kDeathTouchAttack;

    DaveravEruzarEXBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~DaveravEruzarEXBoss() override;

    /// The living mirror, or null.
    static DaveravEruzarEXBoss* GetInstance();

    // EnemyEntity.
    /// No heart is given once the transformation has started.
    bool CanSpawnHeart(f32* direction, tbVector3* position, int32 reason) override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    // What a cutscene drives.
    /// Requests `state` and records it as the last request.
    void RequestState(int32 state);
    int32 GetRequestedState() const { return m_requestedState; }
    int32 GetRequestCount() const { return m_requestCount; }
    void SetDashCountdown(f32 seconds) { m_dashCountdown = seconds; }
    f32 GetDashCountdown() const { return m_dashCountdown; }
    void SetEXLook(bool on) { m_exLook = on; }
    bool HasEXLook() const { return m_exLook; }
    /// Scripted: the cutscene moves it; moves still return to idle after a defeat.
    void SetCinematic(bool on) { m_scripted = on; }
    bool IsCinematic() const { return m_scripted; }
    void SetAnimHidden(bool hidden);
    bool IsAnimHidden() const { return m_animHidden; }
    /// The cutscene's goal; the zero vector means none.
    void SetTargetPoint(const tbVector3& point) { m_scriptPoint = point; }
    const tbVector3& GetTargetPoint() const { return m_scriptPoint; }
    void SetScriptSlash(bool on) { m_scriptSlash = on; }
    void SetVelocityX(f32 vx);
    f32 GetVelocityX() const;

    // The decision layer.
    void UpdateDecision();
    void ChooseMove();
    void SelectAction();
    void Navigate();
    void CheckRunSkidClimb();
    /// The first threat within reach, with its type in `*type`; null for none.
    tbActor* FindJumpThreat(int32* type);
    void ControlJump();
    /// No solid in a box of 0.9 x the body's half width, 4.8 high, centred 3.4 above `point`.
    bool HasHeadroom(const tbVector3& point) const;

    // The move set.
    void FindDashSlashTargets();
    struct DashSearch;
    void SearchDashSlashTargets(CombatEnv& registry, int32 state);
    void ConsiderDashSlashTarget(DashSearch& search, AttackData& probe, DefenseShape& shape, CombatCore* core,
                                 int32 slot);
    /// Where the up or down sight line stops against the level.
    const tbVector3& DashSightEnd(DashSearch& search, bool up) const;
    bool DashSlashReaches(const DashSearch& search, const tbShape& box, bool up) const;
    static bool IsOutOfDashView(const tbGameCamera* camera, const tbVector3& lo, const tbVector3& hi, bool up);
    /// Whether a floor lies just below the boss; asked of the world once per search (`cached` starts at -1).
    bool IsFloorUnderFeet(const tbVector3& at, const tbVector3& half, int32& cached);
    void ReturnToIdleOrFall();
    void Land();
    void FaceTargetClamped();
    /// Removes the shadow copy (if any) and forgets it.
    void DismissShadow();

    // What tests read.
    int32 GetBossType() const { return m_bossType; }
    uint32 GetMoveFlags() const { return m_moveFlags.GetFlagWord(); }
    uint32 GetMoveMask() const { return m_moveMask; }
    f32 GetMoveTimer() const { return m_moveTimer; }
    int32 GetScriptStep() const { return m_scriptStep; }
    int32 GetLastChoice() const { return m_lastChoice; }
    f32 GetActionCooldown() const { return m_actionCooldown; }
    void SetActionCooldown(f32 seconds) { m_actionCooldown = seconds; }
    f32 GetModeTimer() const { return m_modeTimer; }
    void SetNavMode(int32 mode, f32 seconds) {
        m_navMode = mode;
        m_modeTimer = seconds;
    }
    int32 GetNavMode() const { return m_navMode; }
    bool HoldsJump() const { return m_holdJump; }
    void SetHoldJump(bool on) { m_holdJump = on; }
    f32 GetJumpHoldTime() const { return m_jumpHoldTime; }
    void SetJumpHoldTime(f32 seconds) { m_jumpHoldTime = seconds; }
    f32 GetThreatHold() const { return m_holdJumpTime; }
    bool IsAIEnabled() const { return m_aiEnabled; }
    void SetAIEnabled(bool on) { m_aiEnabled = on; }
    bool IsDefeated() const { return m_defeated; }
    bool IsTransforming() const { return m_transforming; }
    bool HasSummoned() const { return m_summoned; }
    bool IsStagedIntro() const { return m_stagedIntro; }
    bool SkipsIntroDialogue() const { return m_skipIntroDialogue; }
    bool CanDashSlash() const { return m_canDashSlash; }
    bool IsDashAimUp() const { return m_dashAimUp; }
    const tbVector3& GetDashTarget() const { return m_dashTarget; }
    const tbVector3& GetDashDir() const { return m_dashDir; }
    f32 GetRecoverTimer() const { return m_recoverTimer; }
    bool IsCoinThrown() const { return m_coinThrown; }
    bool HasPlayedCampaignSound() const { return m_campaignSoundPlayed; }
    ShadowRuzezeComponent* GetShadow() const { return m_shadow; }
    DaveravEruzarBoss* GetReaperBoss() const;
    HesmalinNPC* GetCinemaActor(int32 which) const;
    const tbShape& GetRoomBounds() const { return m_roomBounds; }
    const tbVector3& GetHiddenLayerOffset() const { return m_hiddenLayerOffset; }
    FighterData& GetFighter() { return m_fighter; }
    const tbVector3& GetMoveTarget() const { return m_moveTarget; }
    bool HasArrived() const { return m_arrived; }

private:
    // The constructor's steps, in the order it runs them.
    tbAnimComponent* MakeSprites();
    void MakeBody(tbAnimComponent* anim, const tbVector3& position);
    void SetupCombat(tbAnimComponent* anim);
    void PlaceInRoom(const tbVector3& position);
    void MakeEffects(tbAnimComponent* anim);
    void StartIntro(tbSpawnPoint* spawnPoint, const tbVector3& position);
    /// Starts the first attack the move families allow while the air moves are on; true when one started.
    bool TryAirAction(bool ground, bool facing, bool ready, const tbVector3& at);
    /// The slash in reach: on the ground, as a dash or in the air. True when one started.
    bool TrySlash(bool ground, bool facing, bool ready);
    /// Jumps or holds the jump towards a target high above; true when it turned into a dash slash.
    bool TryClimbToTarget(bool canJump, bool air, bool ready, bool facing, const tbVector3& at);
    /// The jumps and upward dashes that carry the boss to its target, over ledges and under ceilings.
    void SelectJump(bool canJump, bool air, bool ready, bool facing, const tbVector3& at);

    void Play(const char* sequence, int32 loops, f32 speed = 1.0f, bool restart = false);
    bool IsPlaying(const char* sequence) const;
    bool HasFinished(const char* sequence) const;
    /// The frame reached by stepping back by the frame time carries the bool node.
    bool FrameCarries(const char* node) const;
    bool CurrentFrameShows(const char* node) const;
    void Sound(int32 event);
    void StopSound(int32 event);
    f32 HealthFraction() const;
    f32 FacingSign() const { return IsFacingLeft() ? -1.0f : 1.0f; }
    f32 HalfViewWidth() const;
    tbVector3 BodyHalf() const;
    bool TouchingWall(bool left) const;
    bool TouchingCeiling() const;
    bool HasGroundBelow() const;
    bool QueryBox(const tbVector3& centre, const tbVector3& half, uint32 categories) const;
    void SetLayersPaletteSwap(int32 swap);
    void OffsetHiddenLayer();
    void SetLightningAreaFlash(bool lit);
    void ClearWallValues();
    void AirControl(f32 dt);
    void StartItemUse(bool fromJump);
    void UpdateItemEnding(f32 dt);
    bool StartDialogue(const char* key);
    void SpawnCurio(int32 state, const tbVector3& at);
    void ShowMarkers(bool changed);
    void HideMarkers();
    void ServeShadowEnd(f32 dt);
    void EnterDeath();
    void UpdateDying();
    void UpdateCoin(f32 dt);

    void EnterEncounterState(int32 state);
    /// Hidden and harmless at his spawn point, the music stopped.
    void EnterWait(gkWorld* world);
    void EnterIntro();
    void EnterAfterScene(gkEnv* screen, gkWorld* world);
    void EnterMusic(gkEnv* screen, gkWorld* world);
    void EnterOutro(gkWorld* world);
    void EnterTeleport();
    void EnterLocketSit();
    void EnterSceneCast(const tbVector3& centre);
    void EnterFightStart(gkEnv* screen, gkWorld* world);
    void EnterTransformIntro();
    void EnterHandover();
    void EnterDefeated();
    void UpdateEncounterState(int32 state, f32 dt);
    void UpdateWait(gkEnv* screen, tbGameCamera* camera);
    void UpdateSceneDialogue(DialogueManager& dialogue);
    void UpdateDarkness(const f32 t, tbGameCamera* camera);
    void UpdateIntro(f32 dt, const f32 t, gkEnv* screen, DialogueManager& dialogue);
    void UpdateAfterScene(const f32 t, DialogueManager& dialogue);
    void UpdateMusic(f32 dt, const f32 t, tbGameCamera* camera);
    void UpdateTransformIntro(int32 state, f32 dt, const f32 t, tbGameCamera* camera);
    void UpdateHandover();
    void UpdateDeath(int32 state, const f32 t, gkEnv* screen);
    void UpdateOutro(f32 dt, const f32 t, DialogueManager& dialogue);
    void EnterMoveState(int32 state);
    void EnterJump(int32 state, const int32 from);
    void EnterWallClimb(tbPhysicsCharacterBox2D* body);
    void EnterWallSpin(const int32 from, tbPhysicsCharacterBox2D* body);
    void EnterSlash(int32 state, const int32 from);
    void EnterDashSlash(const int32 from);
    void EnterBounceSpin(tbPhysicsCharacterBox2D* body);
    void EnterWheel(const bool air);
    void EnterDeathTouch(const bool air);
    void EnterShadow(const int32 from);
    void EnterBlink();
    void UpdateMoveState(int32 state, f32 dt);
    void UpdateFall(f32 dt, const bool ground);
    void UpdateWallSpin(f32 dt, const f32 t, const bool ground);
    void UpdateSlash(int32 state, f32 dt, const f32 t, const bool ground);
    void UpdateBounceSpin(f32 dt, const f32 t, const bool ground);
    void UpdateWheel(int32 state, const bool ground);
    void UpdateDeathTouch(f32 dt, const f32 t, const bool ground);
    void UpdateShadow(f32 dt, const f32 t, const bool ground);
    void UpdateSummon(int32 state, f32 dt, const bool ground);
    void UpdateGetHit(const f32 t, const bool ground);
    void UpdateWallClimb(f32 dt);
    void UpdateDashSlash(f32 dt);
    void UpdateBlink(f32 dt);

    FighterData m_fighter;
    FlagsComponent m_moveFlags;
    BossDeathFlash m_deathFlash;
    tbVector3 m_spawnPosition;
    KnockbackComponent* m_knockback = nullptr;
    tbShape m_roomBounds;
    LightningFlashComponent m_lightningFlash;
    tbAnimComponent* m_cardAnim = nullptr;
    tbAnimComponent* m_glowAnimA = nullptr;
    tbAnimComponent* m_glowAnimB = nullptr;
    tbAnimComponent* m_effectAnimA = nullptr;
    tbAnimComponent* m_effectAnimB = nullptr;
    AnimTrailComponent* m_trail = nullptr;
    /// The hidden reaper boss of bossType 1: watched, so a mirror whose partner is gone skips
    /// the handover instead of reading it.
    tbActorRef m_reaperBoss;
    tbActorRef m_cinemaActorA;
    tbActorRef m_cinemaActorB;
    int32 m_bossType = 0;
    bool m_aiEnabled = false;
    bool m_defeated = false;
    bool m_scripted = false;
    bool m_skipIntroDialogue = false;
    bool m_stagedIntro = false;
    bool m_transforming = false;
    bool m_dialogueStarted = false;
    bool m_outroDialogueShown = false;
    bool m_coinThrown = false;
    bool m_revealDone = false;
    bool m_coinLanded = false;
    bool m_deathLanded = false;
    bool m_cloakSpawned = false;
    bool m_seated = false;
    bool m_campaignSoundPlayed = false;
    f32 m_introTime = 0.0f;
    tbVector3 m_coinOrigin, m_coinTarget, m_coinVelocity;
    f32 m_outroTimer = 0.0f;
    tbVector3 m_hiddenLayerOffset;
    tbVector3 m_glideStart, m_glideGoal;
    tbTween m_glideX, m_glideY;
    tbVector3 m_savedSpriteOffset;

    // Decisions.
    tbVector3 m_moveTarget;
    bool m_arrived = false;
    tbVector3 m_scriptPoint;
    bool m_scriptSlash = false;
    f32 m_spacingX = 0.0f, m_spacingTimer = 0.0f, m_retargetTimer = 0.0f;
    bool m_spacing = false;
    uint32 m_moveMask = 0;
    f32 m_moveTimer = 0.0f;
    int32 m_lastChoice = -1;
    int32 m_itemCount = 0;
    f32 m_actionCooldown = 0.0f;
    int32 m_scriptStep = 0;
    bool m_lowHealthChoiceDone = false;
    int32 m_navMode = 1, m_lastNavMode = 1;
    f32 m_modeTimer = 0.0f;
    tbVector3 m_navPoint;
    tbVector3 m_targetSample;
    f32 m_sampleTimer = 0.0f;
    bool m_holdJump = false;
    f32 m_holdJumpTime = 0.0f;
    f32 m_jumpHoldTime = 0.0f;
    f32 m_turnTimer = 0.0f;

    // Moves.
    bool m_canDashSlash = false;
    bool m_dashAimUp = false;
    f32 m_dashTargetTime = 0.0f;
    f32 m_wallSpeed = 0.0f, m_wallSpeedTime = 0.0f, m_wallLock = 0.0f;
    int32 m_climbCount = 0;
    f32 m_climbTime = 0.0f;
    f32 m_sinceClimb = 1.0f;
    f32 m_spinCarry = 0.0f;
    tbTween m_motionTween;
    tbTween m_heightTween;
    tbVector3 m_dashDir;
    f32 m_dashSide = 1.0f;
    tbVector3 m_dashTarget;
    CombatCore* m_dashTargetCore = nullptr;
    f32 m_dashTargetTop = 0.0f;
    tbVector3 m_dashGlowSize;
    bool m_dashSnap = false;
    tbVector3 m_dashSnapPoint;
    f32 m_dashGraceTime = 0.0f;
    f32 m_dashFreeze = 0.0f;
    bool m_dashBounce = false;
    bool m_dashFromBlink = false;
    bool m_markersShown = false;
    f32 m_recoverTimer = 0.0f;
    ShadowRuzezeComponent* m_shadow = nullptr;
    f32 m_shadowEndTimer = 0.0f;
    bool m_projectileSpawned = false;
    bool m_summoned = false;
    bool m_airShadowUsed = false;
    bool m_chargeDone = false;
    tbVector3 m_blinkStart, m_blinkEnd;
    bool m_blinkMoving = false;
    bool m_cornered = false;
    bool m_slashJumped = false;

    // What a cutscene recorded.
    int32 m_requestedState = -1;
    int32 m_requestCount = 0;
    f32 m_dashCountdown = 0.0f;
    bool m_exLook = true;
    bool m_animHidden = false;
};

/// The living mirror boss (null otherwise); the fairy companion reads it.
extern DaveravEruzarEXBoss* g_devedidEXBoss;
