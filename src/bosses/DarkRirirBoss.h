#pragma once

#include "anim/tbTween.h"
#include "bosses/BossEntity.h"
#include "bosses/RirirBossPlan.h"
#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "effects/BossDeathFlash.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"
#include "world/tbCameraShakeRandom.h"

class AnimTrailComponent;
class KnockbackComponent;
class LightningFlashComponent;
class tbParticleEffectComponent;
class tbAnimComponent;
class tbShapeDraw;

/// The dark acolyte (entity type 270): a boomerang-throwing, teleporting swordsman who fights on
/// foot. One class serves four appearances, chosen by the mode he is made with: the map
/// encounter (0: he drops in the first time, teleports in after), the mirror hub's
/// transformation scene that turns an acolyte into him (1), bursting out of the hub's mirror (2,
/// kept as 1 once made) and a cameo in the hesmalin's fight, where he is set on fire and
/// collapses (3). His fight runs, slashes, jumps in a cycle of four kinds (a throw, a dive kick,
/// a teleport, a fall back from a wall) and breaks off every ten seconds to teleport beside the
/// hero; beaten, the hesmalin takes him away through the mirror.
class DarkRirirBoss final : public BossEntity {
public:
    static constexpr int32 kTypeKey = 270;
    static constexpr const RirirBossPlan::Row& kPlan = RirirBossPlan::kDarkAcolyte;
    static constexpr const char* kBundle = "enemies/darkRirir.anb";
    static constexpr const char* kTransformBundle = "NPCs/ririrTransform.anb";
    static constexpr const char* kAcolyteBundle = "NPCs/darkAcolyte.anb";
    static constexpr const char* kExclamationBundle = "objects/fishingRod.anb";
    static constexpr const char* kBustInMarker = "ririr_bust_in";
    static constexpr const char* kHesmalinMarker = "hesmalin_ririr";
    static constexpr const char* kWallLayer = "PF_BOSS_WALL";
    static constexpr uint16 kPalette = 464, kFadePaletteA = 61, kFadePaletteB = 62;
    static constexpr uint16 kFirePalette = 94, kFireFadePaletteA = 465, kFireFadePaletteB = 466;
    static constexpr uint16 kTeleportPaletteFirst = 467;
    static constexpr f32 kAttackTime = 10.0f;
    /// A hit lowers the attack timer only while it is at least this.
    static constexpr f32 kHitTimerFloor = 2.2f, kHitTimerCut = 2.0f, kSlashTimerCut = 1.0f;
    static constexpr f32 kJumpDelay = 1.25f, kLowHealthJumpDelay = 0.9f, kThrowJumpDelay = 5.0f;
    static constexpr f32 kLowHealth = 0.4f;
    static constexpr f32 kCatchReach = 0.4f;
    /// A ground throw's boomerang that never comes back ends the throw after this.
    static constexpr f32 kThrowGiveUp = 6.5f;
    /// A kind 2 teleport waits at most this for a hero on the ground.
    static constexpr f32 kGroundWait = 3.0f;
    /// The fixed checkpoint of the mirror hub's fight.
    static constexpr f32 kHubCheckpointX = 221.0f, kHubCheckpointY = -142.4f;
    /// The one attack type that can strike him while he teleports.
    static constexpr int32 kTeleportHitType = 28;
    static constexpr const char* kIntroDialogue = "DRirir_BossIntro_01";
    static constexpr const char* kArrivalDialogue = "DRirir_BossE_01";
    static constexpr const char* kExcitedDialogue = "DRirir_BossExcited_01";
    static constexpr const char* kFightIntroDialogue = "DRirir_BossFightIntro_01";
    static constexpr const char* kOutroDialogue = "DRirir_BossOutro_01";
    static const AttackDef kSlashAttack;
    static const AttackDef kDashAttack;

    enum Mode : int32 { kMode_Encounter = 0, kMode_Transformation = 1, kMode_BurstIn = 2, kMode_Cameo = 3 };
    enum DarkRirirState : int32 {
        kState_Idle = 1,
        kState_Death = 4,
        kState_SceneStart = 16,
        kState_SceneEnter = 17,
        kState_Stumble = 18,
        kState_Embarrassed = 19,
        kState_HesmalinArrives = 20,
        kState_ArrivalTalk = 21,
        kState_Transformation = 22,
        kState_Burning = 23,
        kState_BackToForm = 24,
        kState_DropIn = 25,
        kState_Wait = 26,
        kState_Arrive = 27,
        kState_Ready = 28,
        kState_FightStart = 29,
        kState_Defeated = 30,
        kState_HesmalinReturns = 31,
        kState_OutroTalk = 32,
        kState_Leave = 33,
        kState_Jump = 34,
        kState_Fall = 35,
        kState_Run = 36,
        kState_Slash = 37,
        kState_Throw = 38,
        kState_DiveKick = 39,
        kState_KickRebound = 40,
        kState_WallGrab = 41,
        kState_Teleport = 42,
        kState_SlashDash = 43,
        kState_CameoIgnite = 44,
        kState_CameoBurning = 45,
        kState_CameoHover = 46,
        kState_Collapse = 47,
        kState_Collapsed = 48,
    };
    enum JumpKind : uint8 { kJump_Throw = 0, kJump_Dive = 1, kJump_Teleport = 2, kJump_FallBack = 3 };

    /// The boss while one exists (the heroes' fairy companion reads it).
    static DarkRirirBoss* s_instance;

    DarkRirirBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 mode);
    ~DarkRirirBoss() override;

    /// The mirror brings him into the running level: the zero vector stands for the level
    /// marker "ririr_bust_in" and the transformation scene (mode 1), any other position for
    /// the burst out of the glass there (mode 2). Null without a level.
    static DarkRirirBoss* SpawnBustIn(const tbVector3& position);
    /// Makes him at `position` in `mode` on `env` (the hesmalin's cameo passes mode 3) and hands
    /// him to the screen; null without one.
    static DarkRirirBoss* SpawnAt(tbEnv* env, const tbVector3& position, int32 mode);

    // Pure rules, shared with the tests.
    /// The kind the jump cycle gives (it starts at 3: 1, 0, 2, 0, 1, ...).
    static uint8 JumpKindFor(uint8 cycle) {
        return cycle == 1 ? kJump_Teleport : (cycle == 3 ? kJump_Dive : kJump_Throw);
    }
    /// The wait before the next jump of `kind`.
    static f32 JumpDelayFor(uint8 kind, int32 throwMode, f32 healthFraction);
    /// The attack timer after a hit.
    static f32 TimerAfterHit(f32 timer) { return timer >= kHitTimerFloor ? timer - kHitTimerCut : timer; }
    /// Whether the intro is skipped: seen before, in a challenge, or not a mode that has one.
    static bool SkipsIntro(int32 mode, uint32 progressFlags, bool challenge);
    /// The state each mode enters first.
    static int32 FirstStateFor(int32 mode);
    /// The palette of a teleport's arrival by its time in state.
    static uint16 TeleportPaletteAt(f32 seconds);

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    /// Sends his boomerangs out to their vanish state.
    void RemoveBoomerangs();
    /// Catches the first boomerang within reach; true when one was caught.
    bool CatchBoomerang();
    /// State 39 when he is high enough and not rising fast; true when it started.
    bool TryDiveKick();
    /// Picks the next jump kind and wait from the cycle and moves the cycle on.
    void ChooseNextJump();
    uint8 GetNextJumpKind() const { return JumpKindFor(m_jumpCycle); }

    /// Scenes drive him by asking for states (the hesmalin's fight asks for his collapse).
    void RequestState(int32 state) { m_state.SetState(state); }

    // What tests and scenes read.
    int32 GetMode() const { return m_mode; }
    bool IsIntroSkipped() const { return m_introSkipped; }
    f32 GetAttackTimer() const { return m_attackTimer; }
    void SetAttackTimer(f32 seconds) { m_attackTimer = seconds; }
    f32 GetJumpDelay() const { return m_jumpDelay; }
    void SetJumpDelay(f32 seconds) { m_jumpDelay = seconds; }
    uint8 GetJumpKind() const { return m_jumpKind; }
    uint8 GetJumpCycle() const { return m_jumpCycle; }
    void SetJumpCycle(uint8 cycle) { m_jumpCycle = cycle & 3; }
    int32 GetThrowMode() const { return m_throwMode; }
    void SetThrowMode(int32 mode) { m_throwMode = mode; }
    bool IsFireForm() const { return m_fireForm; }
    bool IsStartPressed() const { return m_startPressed; }
    const tbVector3& GetSpawnPosition() const { return m_spawnPosition; }
    tbAnimComponent* GetTransformAnim() const { return m_transformAnim; }
    tbActor* GetHesmalin() const { return m_hesmalin.Get(); }
    tbActor* GetAcolyte() const { return m_acolyte.Get(); }
    const tbVector3& GetWallLayerOffset() const { return m_wallLayerOffset; }
    bool IsScreenFlashOn() const { return m_screenFlashActive && m_screenFlashOn; }

private:
    // Helpers.
    void Play(const char* name, int32 loops, bool restart = false, f32 speed = 1.0f);
    bool Playing(const char* name) const;
    bool TransformEnded() const;
    void SetAttack(const AttackDef& def);
    void SetAnimPalette(uint16 palette);
    f32 CameraCentreX() const;
    f32 HealthFraction() const;
    void MoveX(f32 speed);
    void Shake(f32 magnitude, f32 seconds);
    void StartWobble(f32 magnitude, f32 seconds);
    void JitterAnims(f32 scale, bool transformToo);
    void ResetAnimOffset();
    void RestAnims();
    void StartScreenFlash();
    void UpdateScreenFlash(f32 dt);
    void UpdateTeleportFade(f32 dt);
    void UpdateFlicker(f32 dt);
    void UpdateTeleportPalette();
    void QueueViewFlash(f32 margin);
    void FlashLightning(bool on);
    void ApplyWallLayer(const tbVector3& offset);
    void FollowLerp(f32 dt);
    void FollowLerps(f32 dt);
    void ShowTrail(bool on, int32 copies);
    void SpawnHesmalin();
    /// One frame of the hesmalin's coming: the lightning, her arrival at 0.2 s, all facing her.
    void UpdateHesmalinArrival(f32 t);
    /// Follows the lerp while its tween runs, as a velocity so that walls still stop him.
    void PushAlongLerp(f32 dt);
    void HesmalinState(int32 state);
    void RemoveHesmalin();
    tbActor* FindMirrorFigure() const;
    void WalkPlayersToRow();
    void UpdateAcolyte();
    void Teleport();
    void ThrowBoomerang();
    void TeleportArrive();
    void EnterBurning(bool flash);
    void UpdateBurning(f32 limit, bool flashes);
    void EnterOutroForm(f32 seconds, uint32 moveCurve, uint32 liftCurve);
    void StartSparkles();
    void StartFlames();
    void RemoveFlames();
    bool UpdateFormReturn(f32 dt);
    void CheckStartPressed(f32 after);

    // States, split by their part of the story.
    bool EnterEntrance(int32 state);
    bool UpdateEntrance(int32 state, f32 t, f32 dt);
    bool EnterScene(int32 state);
    bool EnterSceneEnter(tbEnv* env);
    bool EnterTransformation();
    bool EnterBackToForm();
    bool UpdateScene(int32 state, f32 t, f32 dt);
    void UpdateSceneEnter(f32 t, f32 dt);
    void UpdateStumble();
    void UpdateEmbarrassed(f32 t);
    void UpdateHesmalinArrives(f32 t);
    void UpdateBurning(f32 t);
    void UpdateBackToForm(f32 dt);
    void UpdateTransformation(f32 t, f32 dt);
    bool EnterFight(int32 state);
    void EnterJump(int32 from);
    void EnterThrow();
    void EnterDiveKick(int32 from);
    void EnterSlashDash();
    bool UpdateFight(int32 state, f32 t, f32 dt);
    bool UpdateIdle(f32 t, f32 dt, const f32 dx);
    bool UpdateRun(f32 t, f32 dt, const f32 dx);
    bool UpdateSlash();
    bool UpdateJump(f32 t);
    bool UpdateFall();
    bool UpdateThrow(f32 t);
    bool UpdateDiveKick(f32 dt);
    bool UpdateKickRebound(f32 dt);
    bool UpdateTeleport(f32 t);
    bool UpdateSlashDash(f32 t, f32 dt);
    bool EnterEnding(int32 state);
    /// The knock-out: the essence, the checkpoint cleared, the stage's achievement when the record
    /// has it, and a knock away from the view's centre.
    void EnterEndingDeath(gkEnv* screen);
    /// The teleport to the mirror figure, Hesmalin bursting in and the wall lowered.
    void EnterEndingLeave();
    /// Hidden in the fire of the transformation, untouchable, a wobble and a flash.
    void EnterCameoIgnite();
    void EnterEndingCollapse();
    bool UpdateEnding(int32 state, f32 t, f32 dt);
    void UpdateDeath();
    void UpdateDefeated(f32 t, f32 dt);
    void UpdateLeave(f32 t, f32 dt);
    /// The wall layer trembles, then slides back to rest; the screen walls go once it is there.
    void LowerWallLayer(f32 t, f32 dt, gkEnv* screen);
    /// Her mirror figure takes her place and the players have control again.
    void HandOverToMirror(gkEnv* screen);
    void UpdateCameoHover(f32 dt);

    tbActorRef m_hesmalin;
    int32 m_mode = kMode_Encounter;
    tbTween m_moveTween, m_liftTween;
    tbVector3 m_lerpStart, m_lerpEnd;
    BossDeathFlash m_deathFlash;
    tbVector3 m_spawnPosition;
    bool m_outroStarted = false;
    bool m_introSkipped = false;
    bool m_throwPending = false;
    f32 m_jumpDelay = 0.0f;
    f32 m_jumpTime = 0.0f;
    uint8 m_jumpKind = kJump_Throw;
    uint8 m_jumpCycle = 3;
    f32 m_teleportFade = 0.0f, m_teleportFadeTime = 0.0f;
    bool m_fireForm = false;
    tbVector3 m_animRestOffset;
    tbCameraShakeRandom m_wobble;
    f32 m_flickerToggleTime = 0.0f, m_flickerMin = 0.0f, m_flickerMax = 0.0f;
    bool m_flickerOff = false;
    f32 m_flickerStepTime = 0.0f;
    uint16 m_flickerPalette = kFireFadePaletteA;
    f32 m_attackTimer = kAttackTime;
    int32 m_throwMode = 0;
    KnockbackComponent* m_knockback = nullptr;
    LightningFlashComponent* m_lightning = nullptr;
    tbParticleEffectComponent* m_sparkle = nullptr;
    static constexpr int32 kFlameCount = 4;
    tbParticleEffectComponent* m_fireParticles[kFlameCount] = {};
    tbAnimComponent* m_transformAnim = nullptr;
    tbVector3 m_riseStart;
    AnimTrailComponent* m_trail = nullptr;
    tbVector3 m_wallLayerOffset;
    tbShapeDraw* m_shapeDraw = nullptr;
    f32 m_dashFlashTime = 0.0f;
    bool m_dashLanded = false;
    bool m_bobUp = false;
    tbActorRef m_acolyte;
    tbAnimComponent* m_exclamation = nullptr;
    f32 m_screenFlashPeriod = 0.0f;
    int32 m_screenFlashCount = 0;
    f32 m_screenFlashTime = 0.0f;
    bool m_screenFlashOn = false, m_screenFlashActive = false;
    bool m_bobStarted = false;
    bool m_startPressed = false;
    bool m_hesmalinRemoved = false, m_hesmalinLeft = false, m_transformStarted = false;
    bool m_hesmalinSpawned = false, m_intoFormStarted = false, m_wallSettled = false;
    bool m_talkStarted = false;
    /// Carried off in a map encounter, he stays behind unseen until a hero walks out of the
    /// opened room, so the encounter ends the way the player leaves it.
    bool m_awaitingExit = false;
    int32 m_throwFrame = -1;
    int32 m_pendingFrame = -1;
    tbCameraShakeRandom* m_endlessShake = nullptr;
    /// The scene slowed the screen's time; whoever ends the scene gives it back.
    bool m_slowMotion = false;
};
