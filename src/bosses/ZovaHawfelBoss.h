#pragma once

#include "anim/tbTween.h"
#include "bosses/BossEntity.h"
#include "world/tbCameraShakeRandom.h"
#include "core/tbTypes.h"
#include "effects/BossDeathFlash.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class AnimTrailComponent;
class HesmalinNPC;
class LightningFlashComponent;
class ZovaHawfelBlock;
class gkWorld;
class tbActorComponent;
class tbEnv;
class tbLayerManager;
class tbPhysicsCharacterBox2D;
class tbPhysicsComponentBox2D;
class tbSpawnPoint;

/// The bird king: he waits cloaked on his throne until the hero comes into his room, rises and
/// throws off his cloak while two onlookers watch, then fights in a walled arena whose side walls
/// close in stage by stage as his health falls, hovering and bouncing round the room between his
/// attacks (lasers, bombs, teleports, wall dashes and crusher-block moves), in a cycle that
/// changes with his phase. Beaten, he is only a small bird: a villain comes and goes in a flash
/// of lightning, and the bird carries the first hero off the right of the screen.
class ZovaHawfelBoss final : public BossEntity {
public:
    static constexpr int32 kTypeKey = 378;
    static constexpr const char* kBundle = "enemies/zovaHawfel.anb";
    static constexpr f32 kHealth = 20.0f, kCoopHealth = 40.0f;
    static constexpr int32 kPalette = 576;
    enum State : int32 {
        kState_Idle = 1,
        kState_Death = 4,
        kState_Dormant = 16,
        kState_IntroTalk = 17,
        kState_Rise = 18,
        kState_Reveal = 19,
        kState_CloakThrow = 20,
        kState_FightStart = 21,
        kState_BlockMoveIntro = 22,
        kState_BlockMoveIdle = 23,
        kState_BlockMoveOutro = 24,
        kState_TeleportOut = 25,
        kState_Teleport = 26,
        kState_TeleportIn = 27,
        kState_DashIntro = 28,
        kState_Dash = 29,
        kState_DashOutro = 30,
        kState_LaserShotIntro = 31,
        kState_LaserShotHold = 32,
        kState_LaserRecover = 33,
        kState_BombDrop = 35,
        kState_BombDropEnd = 36,
        kState_BombRecover = 37,
        kState_Defeated = 38,
        kState_OutroTalk = 39,
        kState_OutroPause = 40,
        kState_Lightning = 41,
        kState_VillainTalk = 42,
        kState_Transform = 43,
        kState_VillainTalk2 = 44,
        kState_VillainLeaves = 45,
        kState_BirdTalk = 46,
        kState_WaitForRider = 47,
        kState_FlyDown = 48,
        kState_FlyAway = 49,
        kState_LevelEnd = 50,
    };
    /// What the onlookers do (UpdateAudience).
    enum AudienceMode : int32 {
        kAudience_Idle = 0,
        kAudience_FreakOut = 1,
        kAudience_Cheer = 2,
        kAudience_Panic = 3,
        kAudience_Hide = 4,
    };
    static constexpr int32 kAudienceCount = 2;
    static constexpr const char* kAudienceBundles[kAudienceCount] = {"NPCs/vevavuzuGuyZova.anb", "NPCs/zovaZVK.anb"};
    /// The progress bit of a beaten bird king: a later visit skips the outro.
    static constexpr uint64 kBeatenFlag = uint64(1) << 35;
    /// A first hero who has not landed on the bird this long after it came down is seated as a
    /// landing would seat him.
    static constexpr f32 kRiderWait = 6.0f;
    /// The player state of a hero riding the bird off.
    static constexpr int32 kRiderPlayerState = 73;
    enum Attack : int32 {
        kAttack_Laser = 0,
        kAttack_Bombs = 1,
        kAttack_Teleport = 2,
        kAttack_BlockMove = 4,
        kAttack_Dash = 5
    };
    /// At most this many angle bouncers stand in the arena; a teleport leaves one more below it.
    static constexpr uint32 kMaxBouncers = 3;
    /// The wall shift of each wall stage, and the heal a new stage brings.
    static constexpr f32 kWallShift[4] = {0.0f, 3.2f, 6.4f, 8.0f};
    static constexpr f32 kStageHeal = 4.0f;
    static constexpr f32 kBlockSpeed = 10.0f, kLaserSpeed = 24.0f;

    static ZovaHawfelBoss* s_instance;

    ZovaHawfelBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~ZovaHawfelBoss() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    /// Picks the next attack of the phase's cycle and requests its first state.
    void ChooseNextAttack();

    int32 GetPhase() const { return m_phase; }
    int32 GetWallStage() const { return m_wallStage; }
    bool IsWallStagePending() const { return m_wallStagePending; }
    /// The wall shift the current wall tween moves to.
    f32 GetWallTarget() const { return m_wallTo.x; }
    /// The inner edges of the arena's two walls where they stand now (they close in by wall
    /// stage); false when the level has no wall bodies.
    bool GetWallInnerEdges(f32* left, f32* right) const;
    int32 GetAttackKind() const { return m_attackKind; }
    uint32 GetAttackCounter() const { return m_attackCounter; }
    bool IsBelowNinety() const { return m_belowNinety; }
    f32 GetIdleTime() const { return m_idleTime; }
    f32 GetDashTime() const { return m_dashTime; }
    f32 GetHoverSpeedX() const { return m_hoverSpeedX; }
    f32 GetFlipCooldown() const { return m_flipCooldown; }
    ZovaHawfelBlock* GetBlock(int32 i) const;
    /// The offset an arena layer was moved by in the last update (0 the left wall with the door,
    /// 1 the right wall, 2 to 4 the throne).
    const tbVector3& GetLayerOffset(int32 i) const { return m_layers[i].prevOffset; }
    bool SkipsIntro() const { return m_skipIntro; }
    const tbVector3& GetSeatPos() const { return m_seatPos; }
    const tbVector3& GetSpawnPos() const { return m_spawnPos; }
    f32 GetDoorDrop() const { return m_doorOffset.y; }
    /// The onlooker `i` (0 or 1), or null while it is not there.
    tbActor* GetAudience(int32 i) const;
    HesmalinNPC* GetVillain() const;
    bool IsRiderLanded() const { return m_riderLanded; }
    AnimTrailComponent* GetTrail() const { return m_trail; }

    /// Places the two onlookers left of the room and sends them walking in (`again` sends the
    /// second one further, for the outro).
    void SpawnAudience(bool again);
    /// Drives the onlookers in `mode`; true when both have arrived where they were sent.
    bool UpdateAudience(int32 mode);
    /// Every active player walks to the room's centre; true (all facing left) once all stand there.
    bool WalkPlayersToArenaCentre();
    /// The wall bodies take their own collision back and the door is shown.
    void RestoreArenaWalls();

private:
    static constexpr int32 kArenaLayers = 5, kWallLayers = 2;
    /// A level layer the fight moves; the two walls move their collision bodies with them.
    struct ArenaLayer {
        int32 layer = -1;
        int32 bodyLayer = -1;
        uint32 category = 0, mask = 0;
        tbVector3 offset, prevOffset;
        /// Where the wall's bodies meet the arena before the fight moves them.
        f32 restEdge = 0.0f;
        bool hasEdge = false;
    };
    static const BossEntity::DefTable kDefs;
    void InitArenaLayers();
    void UpdateArenaLayers(f32 dt);
    void ForEachWallBody(int32 record, void (*fn)(tbPhysicsCharacterBox2D*, void*), void* context) const;
    /// The boss's contact test: he passes through a crusher block while standing still or just
    /// after turning on a wall.
    static bool CanCollideWith(tbPhysicsComponentBox2D* own, tbPhysicsComponentBox2D* other, const tbVector3& normal);
    void SetBodyAttack();
    void ReachWallStage(int32 stage, f32 hoverSpeedX);
    void StartWallStage();
    void SetHoverSpeed(f32 x, f32 y);
    void RequestAttack(int32 attack);
    void Play(const char* name, int32 loops, f32 speed = 1.0f);
    /// The frame the anim entered this update, or -1 when it stayed on its frame.
    int32 EnteredFrame();
    tbPhysicsCharacterBox2D* Body() const;
    void SetBodyVelocity(const tbVector3& v);
    void UpdateHover();
    void UpdateMoveAnim();
    void PickHoverDirectionX();
    void PickHoverDirectionY();
    void BounceInRoom();
    void UpdateBlocks();
    void FireLaser();
    void DropBomb();
    void FinishRepeat(int32 again);
    void AimTeleport();
    void LeaveBouncer();
    void StartDash();
    void UpdateDash();
    void BounceInHoverBox();
    // The scenes: the throne intro, the death and the ride-off.
    static bool IsSceneState(int32 state);
    void UpdateFightState(int32 state, f32 t, f32 dt);
    // Each attack's states, from its intro to the outro that repeats or ends it.
    void UpdateBlockMove(int32 state, f32 t);
    void UpdateLaserShot(int32 state, f32 t);
    void UpdateBombDrop(int32 state, f32 t);
    void UpdateTeleport(int32 state, f32 t, f32 dt);
    void UpdateDashAttack(int32 state, f32 t, f32 dt);
    void EnterScene(int32 state);
    void EnterDormant(tbLayerManager* layers);
    void EnterIntroTalk(gkWorld* world);
    void EnterCloakThrow();
    void EnterFightStart(tbEnv* env, gkEnv* screen, tbLayerManager* layers);
    void EnterDeath(gkEnv* screen);
    void UpdateScene(int32 state, f32 t, f32 dt);
    void UpdateDormant(tbEnv* env);
    void UpdateIntroTalk(f32 t, tbEnv* env);
    void UpdateRise(f32 dt);
    void UpdateReveal(f32 dt);
    void UpdateCloakThrow(f32 t, f32 dt, tbEnv* env);
    void UpdateDeath(f32 t, f32 dt, tbEnv* env);
    void UpdateDefeated(gkEnv* screen);
    void UpdateLightning(f32 t, tbEnv* env);
    void UpdateVillainTalk(int32 state, f32 t);
    void StartTweenMove(f32 timeX, int32 curveX, f32 timeY, int32 curveY, const tbVector3& to);
    void StepTweenMove(f32 dt);
    void DropDoor(f32 dt);
    void SetAnimDepth(f32 localZ, f32 drawDepth);
    void SetWallBodiesOpen(bool open);
    void UpdateOutroLightning(f32 t);
    void StartFlyDown();
    void UpdateFlyDown(f32 dt);
    void UpdateRider();
    void SeatRider(const tbVector3& offset);
    void UpdateTakeOff(f32 dt);
    void ShowDialogue(const char* key);
    bool IsTrigger(const char* name) const;
    void ClearShots();
    void ShakeCamera(f32 magnitude, f32 seconds);
    void ExclaimAt(const tbVector3& at);
    tbActorComponent* AudienceMover(int32 i) const;
    void UpdatePanicRun(int32 i, tbActorComponent* mover, f32 dt);
    void UpdateCycling(f32 dt);

    f32 m_flipCooldown = 0.0f;
    bool m_introStarted = false;
    bool m_lightningDone = false;
    tbActorRef m_hesmalin;
    bool m_riderLanded = false, m_riderPassed = false, m_flyingDown = false;
    bool m_audienceActive = false, m_audiencePanicked = false;
    tbActorRef m_audience[kAudienceCount];
    tbVector3 m_audienceVelocity[kAudienceCount];
    f32 m_audienceTimer[kAudienceCount] = {0.0f, 0.0f};
    tbTween m_flyTween;
    f32 m_bandCentreX = 0.0f;
    AnimTrailComponent* m_trail = nullptr;
    LightningFlashComponent* m_lightningFlash = nullptr;
    tbActorRef m_blocks[2];
    bool m_blocksStarted = false;
    int32 m_blockMoveHits = 0;
    int32 m_lastFrame = -1;
    int32 m_hoverModeLast = 0;
    bool m_hoverReset = true;
    ArenaLayer m_layers[kArenaLayers];
    tbVector3 m_doorOffset;
    tbVector3 m_throneFrom, m_throneTo;
    tbTween m_tweenX, m_tweenY;
    tbVector3 m_flyFrom, m_flyTo;
    tbCameraShakeRandom m_animShake;
    tbVector3 m_dashDir;
    f32 m_dashSpeed = 30.0f;
    bool m_dashBounced = false;
    bool m_skipIntro = false;
    int32 m_attackRepeats = 0;
    bool m_dead = false;
    BossDeathFlash m_deathFlash;
    tbVector3 m_spawnPos, m_seatPos;
    tbVector3 m_arenaCentre;
    tbShape m_arenaBounds;
    tbVector3 m_baseAnimOffset;
    f32 m_dashTime = 3.5f;
    int32 m_wallStage = 0;
    tbTween m_wallTween;
    bool m_wallStagePending = false;
    tbVector3 m_wallFrom, m_wallTo;
    int32 m_hoverMode = 3;
    f32 m_speedFactor = 1.0f;
    f32 m_bandAbove = 0.0f, m_bandBelow = 0.0f, m_bandCentreY = 0.0f;
    f32 m_hoverSpeedX = 14.0f, m_hoverSpeedY = 9.0f;
    int32 m_phase = 0;
    uint32 m_attackCounter = 0;
    int32 m_attackKind = 0;
    bool m_phaseChanged = false;
    f32 m_idleTime = 2.0f;
    bool m_belowNinety = false;
    bool m_wasHit = false;
    bool m_fast = false;
};
