#pragma once

#include <vector>

#include "anim/tbTween.h"
#include "bosses/BossEntity.h"
#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "effects/BossDeathFlash.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"
#include "world/tbCameraShakeRandom.h"

class EndlessSpawner;
class KnockbackComponent;
class SunfelRuzezeGooFloor;
class SunfelRuzezeLavaStream;
class tbAnimComponent;
class tbTexture;

/// The digging boss of the cave stage (entity type 79). It jumps into a closed arena, slides
/// along the floor throwing sparks, bores through the arena in fast passes (vertical wall runs
/// in goo mode), drops and punches dirt blocks (a pyramid of them once its health is low),
/// dives under the floor and hides among decoy dig piles, and spits lava while drips fall from
/// the ceiling. The reaper's and king's campaigns play a harder fight with goo floors, the
/// king's opens with a bathing scene, and at the boss round table a beaten boss stays on as a
/// talking guest. Beaten elsewhere, a pack of troll moles carries it off.
class SunfelRuzezeBoss final : public BossEntity {
public:
    static constexpr int32 kTypeKey = 79;
    static constexpr int32 kBundleRecord = 76, kEatingRecord = 77;
    static constexpr const char* kBundle = "enemies/sunfelRuzeze.anb";
    static constexpr const char* kSwapBundle = "enemies/sunfelRuzezeBSwap.anb";
    static constexpr const char* kEatingBundle = "enemies/sunfelRuzezeEating.anb";
    static constexpr const char* kEatingSwapBundle = "enemies/sunfelRuzezeEatingBSwap.anb";
    static constexpr const char* kZovaBundle = "enemies/sunfelRuzezeZova.anb";
    static constexpr const char* kSparkBundle = "enemies/sunfelRuzezeSlideSpark.anb";
    static constexpr const char* kDirtBundle = "effects/dirtExplosion.anb";
    static constexpr const char* kRubbleBundle = "effects/diveRubble.anb";
    static constexpr const char* kMoleBundle = "enemies/trollMole.anb";
    static constexpr const char* kBathMoleBundle = "NPCs/molerDevedid.anb";
    static constexpr const char* kIntroKey = "SFK_BossIntro_01";
    static constexpr const char* kGuestKey = "RoundTableNPC_SFK";
    static constexpr uint16 kPalette = 42, kGooPalette = 461;
    static constexpr f32 kGravity = -64.0f;
    static constexpr f32 kHealth = 20.0f, kCoopHealth = 40.0f;
    static constexpr int32 kSpawnerCount = 4, kGooFloorCount = 8;
    static constexpr int32 kDripType = 65, kGooDripType = 264;
    static constexpr int32 kBathMoles = 2, kCarryMoles = 10, kCarryMole = 4;
    static constexpr f32 kHiddenLayerDrop = -6.4f;

    static const AttackDef kBodyAttack;
    static const AttackDef kHeavyAttack;

    enum State : int32 {
        kState_Idle = 1,
        kState_Killed = 4,
        kState_TableStart = 6,
        kState_TableReturn = 7,
        kState_TableFling = 8,
        kState_TableGuest = 9,
        kState_Waiting = 16,
        kState_Bath = 17,
        kState_BathDrain = 18,
        kState_BathLeap = 19,
        kState_BathLand = 20,
        kState_Intro = 21,
        kState_JumpIn = 22,
        kState_Land = 23,
        kState_ArenaCloses = 24,
        kState_FightStart = 25,
        kState_Slide = 26,
        kState_Pass = 27,
        kState_PassHold = 28,
        kState_DiveRise = 29,
        kState_DiveFall = 30,
        kState_DiveLand = 31,
        kState_DiveWiggle = 32,
        kState_Buried = 33,
        kState_DigPiles = 34,
        kState_Reveal = 35,
        kState_RevealLand = 36,
        kState_LavaIntro = 37,
        kState_Lava = 38,
        kState_BlockJump = 39,
        kState_BlockDrop = 40,
        kState_BlockPunch = 41,
        kState_BlockRest = 42,
        kState_PassIn = 43,
        kState_Defeat = 44,
        kState_LevelEnd = 45,
        kState_Flung = 46,
        kState_FlungFall = 47,
    };

    /// The pyramid's offsets from its centre for one variant (each a pair placed +, then -,
    /// with facing; a 0 offset is one block).
    struct PyramidRows {
        std::vector<f32> row1, row2, row3Raised, row3;
    };
    static const PyramidRows& Pyramid(bool alt);

    /// One drawn mole of a scene: its sprite, its tween (0 to 1) and the two points it runs between.
    struct SceneMole {
        tbAnimComponent* anim = nullptr;
        tbTween tween;
        tbVector3 from, to;
    };

    // --- Rules, as tests read them -------------------------------------------------------------
    /// Health fraction below which the boss is enraged.
    static bool IsEnragedAt(f32 healthFraction, bool hard);
    /// The block mode after `mode` for the next block drop of the pattern.
    static int32 NextBlockMode(int32 mode, bool alt, bool pyramidDone);
    /// The state the attack choice goes to for pattern entry `entry`; `mode` is updated.
    static int32 ChooseAttack(int32 entry, f32 healthFraction, bool alt, bool pyramidDone, int32* mode);
    /// The wait of state 1 before the choice.
    static f32 IdleWait(bool revealed, uint32 campaign);
    /// The slide's x speed.
    static f32 SlideSpeed(bool enraged, bool hard, bool alt, uint32 campaign);
    /// The duration factor of a pass (for a width's fraction of 1).
    static f32 PassFactor(bool enraged, bool hard, bool alt, uint32 campaign, bool wallRun);

    SunfelRuzezeBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~SunfelRuzezeBoss() override;

    /// The live boss, null when none exists.
    static SunfelRuzezeBoss* GetInstance() { return s_instance; }

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnAttackLanded(CombatCore* target, uint32 flags) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    bool IsDigRevealed() const { return m_digRevealed; }
    /// The real dig pile broke: the boss bursts out (`push` the breaking hit's x in the king campaign).
    void RevealDig(f32 push);
    const tbTexture* GetPalette() const;
    int32 GetPaletteId() const { return m_paletteId; }
    void SetGooMode(bool on);
    bool IsGooMode() const { return m_gooMode; }
    void OnLavaDropSplash(f32 x);
    bool IsOverActiveGooFloor() const;
    /// A dirt block of the boss at the point (none outside the arena less 1.6); null when none.
    tbActor* SpawnBlockAt(f32 x, f32 y, f32 z, bool raised);
    void UpdateWallDirt(bool reverse, bool anticipate);

    // What tests and the pieces read.
    bool IsHardVariant() const { return m_hardVariant; }
    bool IsEnraged() const { return m_enraged; }
    bool IsDying() const { return m_dying; }
    bool SkipsIntro() const { return m_skipIntro; }
    int32 GetPatternIndex() const { return m_patternIndex; }
    int32 GetBlockMode() const { return m_blockMode; }
    void SetBlockMode(int32 mode) { m_blockMode = mode; }
    bool IsPyramidDone() const { return m_pyramidDone; }
    int32 GetHitsDuringBlocks() const { return m_hitsDuringBlocks; }
    int32 GetWaveCount() const { return m_blockWaveCount; }
    int32 GetWaveLimit() const { return m_waveLimit; }
    f32 GetWaveTimer() const { return m_blockWaveTimer; }
    int32 GetPassCount() const { return m_passCount; }
    int32 GetPassTotal() const { return m_passTotal; }
    int32 GetPassSetCount() const { return m_passSetCount; }
    bool IsWallRunSet() const { return m_wallRunSet; }
    /// The body's turn in radians: a quarter round on a wall run.
    f32 GetBodyRotation() const;
    const tbVector3& GetArenaCentre() const { return m_arenaCentre; }
    const tbVector3& GetHomePosition() const { return m_homePosition; }
    const tbVector3& GetHiddenLayerOffset() const { return m_hiddenLayerOffset; }
    f32 GetSpawnerTimer() const { return m_spawnerTimer; }
    EndlessSpawner* GetSpawner(int32 i) const;
    SunfelRuzezeGooFloor* GetGooFloor(int32 i) const;
    SunfelRuzezeLavaStream* GetLavaStream() const;
    int32 GetGooSet() const { return m_gooSet; }
    int32 GetLavaShots() const { return m_lavaShots; }
    bool IsCarried() const { return m_carried; }
    int32 GetSceneMoleCount() const { return int32(m_spaMoles.size()); }
    const SceneMole* GetSceneMole(int32 i) const;
    tbAnimComponent* GetDirtAnim() const { return m_dirtAnim; }
    tbAnimComponent* GetSparkAnim() const { return m_sparkAnim; }
    tbAnimComponent* GetEatingAnim() const { return m_eatingAnim; }
    bool IsSlidePlaced() const { return m_slidePlaced; }
    const tbVector3& GetRevealPosition() const { return m_revealPosition; }
    /// The arena box (the arena centre plus or minus half the view).
    tbShape ViewBox() const;

private:
    static SunfelRuzezeBoss* s_instance;

    // Helpers.
    void Play(const char* name, int32 loops, f32 speed = 1.0f, bool restart = false);
    bool Playing(const char* name) const;
    void Sound(int32 event);
    void Music(int32 event);
    void StopSounds();
    void Shake(f32 magnitude, f32 seconds);
    void SetBodyAttack(f32 damage);
    void SetHeavyAttack();
    void SetFilter(uint32 category, uint32 mask);
    void SetAttackFlags(uint32 flags);
    void SetDefenseFlags(uint32 flags);
    void SetBodyRotation(f32 radians);
    f32 HalfWidth() const;
    f32 HealthFraction() const;
    bool InRoundTable() const { return SuppressesDrops(); }
    bool IsKing() const;
    bool IsReaper() const;
    void GetCameraBounds(tbShape* out) const;
    f32 ViewHalfWidth() const;
    f32 ViewHalfHeight() const;
    void SetHiddenLayerOffset();
    void PlaceAt(const tbVector3& p);
    void FaceTowardX(f32 x);
    void BreakChildBlocks(bool onlyFromIdle);
    tbAnimComponent* MakeHiddenSprite(const char* bundle, const tbVector3& offset);
    void MakeSprites();
    void MakeLavaStream(tbEnv* env);
    /// The round table's figure of the boss in its seat, at the view's floor.
    void MakeSeatFigure(const tbVector3& position);
    /// The drips' spawners, and the other campaign's goo floors.
    void MakeSpawners(tbEnv* env, const tbVector3& position);

    // States by group.
    void EnterFightStart();
    void EnterDefeat();
    void UpdateDefeat();
    void UpdateIntro();
    void UpdateWaveAndSpawnerTimers(f32 dt);
    void UpdateWaiting(gkEnv* screen);
    /// In the king's fight he is seen at once and the heroes stand at the level's start.
    void ShowForKingsFight(gkEnv* screen);
    void UpdateArenaCloses(f32 t, f32 dt);
    void ChooseAttack();
    void EnterAttack(int32 state);
    void EnterDive(int32 state);
    void EnterLava();
    void UpdateAttack(int32 state);
    /// The states the scene code drives each frame (the round-table entries only start there).
    static bool IsSceneState(int32 state);
    void EnterScene(int32 state);
    void UpdateScene(int32 state);
    void UpdateBath(f32 dt, tbEnv* env);
    void UpdateBathDrain(f32 t, f32 dt, tbEnv* env, gkEnv* screen);

    // Attacks.
    void EnterSlide();
    void UpdateSlide();
    void ThrowSpark(f32 dx, f32 vx, f32 vy);
    void EnterPass();
    /// The view's sides a pass starts and ends beyond (outer) and a wall run keeps between (inner).
    struct PassBounds {
        f32 outerL, outerR, innerL, innerR, outerB, outerT;
    };
    void StartPassSet();
    /// A pass's flying height, drawn from the stream.
    f32 PassHeight();
    void SetUpWallRunPass(const PassBounds& bounds, f32 cx);
    void UpdatePass();
    void UpdatePassHold();
    void UpdatePassIn();
    void StartPassTween(f32 seconds, uint32 curve);
    /// The dive's rise, fall and wiggle and the reveal follow the pass tween to their next state;
    /// the king's blow pushes the revealed boss aside only a little.
    void UpdatePassTween(const int32 state, const f32 t, const f32 dt);
    /// Buried, it can neither hit nor be hit; once the rubble has played it passes in or digs.
    void UpdateBuried(const f32 t, const bool modeDive);
    void UpdateDigPiles(const f32 t);
    /// The lava rain: a dripping column more at each volley, up to the campaign's count.
    void UpdateLava(const f32 t, const f32 dt);
    tbVector3 PassPoint() const;
    void EnterBlockDrop();
    tbActor* MakeBlock(f32 x, f32 y, int32 kind, int32 variant);
    void DropBlockPair(f32 x, f32 top);
    void DropBlockColumn(f32 x, f32 from, int32 count, int32 kind, int32 variant, bool twins);
    void DropPyramid(f32 top);
    void DropColumns(f32 top);
    void DropWave();
    void UpdateBlockRest();
    void LaunchBlocks();
    void SpawnDigPiles();
    void FireLavaVolley();

    // Scenes.
    void ClearSceneMoles();
    tbAnimComponent* MakeSceneMole(const char* bundle, const char* sequence, const tbVector3& at);
    void StartCarry();
    void UpdateCarry();

    tbAnimComponent* m_eatingAnim = nullptr;
    tbAnimComponent* m_sparkAnim = nullptr;
    tbAnimComponent* m_dirtAnim = nullptr;
    tbAnimComponent* m_rubbleAnim = nullptr;
    KnockbackComponent* m_knockback = nullptr;
    BossDeathFlash m_deathFlash;
    LightningFlashComponent m_lightning;
    tbCameraShakeRandom m_jitter;
    tbActorRef m_lavaStream;
    tbActorRef m_spawners[kSpawnerCount];
    tbActorRef m_gooFloors[kGooFloorCount];

    bool m_hardVariant = false;
    bool m_enraged = false;
    bool m_dying = false;
    bool m_gooMode = false;
    int32 m_paletteId = kPalette;
    int32 m_gooSet = 0;
    tbVector3 m_homePosition;
    tbVector3 m_arenaCentre;
    tbShape m_arena;

    int32 m_patternIndex = 0;
    int32 m_pattern[4] = {0, 1, 2, 3};

    int32 m_blockMode = 0;
    f32 m_blockWaveTimer = 0.0f;
    int32 m_blockWaveCount = 0;
    int32 m_punchCount = 0;
    int32 m_hitsDuringBlocks = 0;
    int32 m_waveLimit = 0;
    bool m_pyramidDone = false;
    f32 m_blockX = 0.0f, m_blockTop = 0.0f;

    int32 m_passCount = 0;
    int32 m_passTotal = 4;
    bool m_passRaise = false;
    f32 m_passDelay = 0.0f;
    tbVector3 m_passStart, m_passEnd;
    tbTween m_passTween;
    int32 m_passSetCount = 0;
    int32 m_passSetsSinceLava = 0;
    bool m_passArmed = false;
    bool m_wallRunSet = false;
    bool m_passFacingLeft = false;
    bool m_startFacingLeft = false;
    f32 m_targetLastX = 0.0f, m_targetStepX = 0.0f;

    f32 m_sparkTimer = 0.0f;
    f32 m_hopTimer = 0.0f;
    f32 m_stopTimer = 0.0f;
    bool m_wallBounced = false;
    bool m_waitLanding = false;
    bool m_slidePlaced = false;
    bool m_wasTouchingWall = false;
    int32 m_wallTouches = 0;
    bool m_slideSolid = false;
    f32 m_slideSpeed = 0.0f;
    bool m_blocksLaunched = false;

    bool m_digRevealed = false;
    f32 m_digPush = 0.0f;
    tbVector3 m_revealPosition;

    f32 m_lavaTimer = 0.0f;
    int32 m_lavaColumn = 0;
    int32 m_lavaShots = 0;
    f32 m_spawnerTimer = 0.0f;

    bool m_skipIntro = false;
    int32 m_afterIntroState = kState_JumpIn;
    bool m_introTalkStarted = false;
    bool m_shakeDone = false;
    tbVector3 m_hiddenLayerOffset;
    tbVector3 m_waterLayerOffset;
    f32 m_spaClock = 0.0f;
    std::vector<SceneMole> m_spaMoles;
    bool m_molesTurned = false;
    tbVector3 m_savedAnimOffset;
    f32 m_swing = 12.8f;
    f32 m_swingTime = 0.8f;

    bool m_defeatStarted = false;
    bool m_deathStopped = false;
    f32 m_carryTimer = 0.0f;
    bool m_carried = false;
};
