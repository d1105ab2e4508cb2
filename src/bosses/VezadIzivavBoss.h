#pragma once

#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "effects/BossDeathFlash.h"
#include "effects/LightningFlashComponent.h"
#include "bosses/BossEntity.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"
#include "world/tbCameraShakeRandom.h"

class tbAnimComponent;
class VezadIzivavPillar;
class VezadIzivavSpike;

/// The kelbun boss: a heavy knight on a floor of snow-covered spike cells. It kicks snowballs
/// in combos, blocks and deflects blows from above, digs the snow covers loose and flings them
/// as ice, charges with its scoop and lobs snowballs, stomps new snow down (and, reworked,
/// drops ice pillars), and leaps off the view to crash down. Its variants: the first two
/// campaigns' fight, the reworked fight of the reaper and king campaigns (faster, a wider
/// floor, pillars), the round table's seat, and the king campaign's kneeling opening among
/// three dire wolves. Entity type 129.
class VezadIzivavBoss final : public BossEntity {
public:
    static constexpr int32 kTypeKey = 129;
    static constexpr int32 kCellCount = 38;
    static constexpr int32 kPillarSlots = 6;
    static constexpr int32 kWolfCount = 3;
    static constexpr int32 kBundleEntry = 65, kEatingBundleEntry = 66;
    static constexpr const char* kBundle = "enemies/vezadIzivav.anb";
    static constexpr const char* kEatingBundle = "enemies/vezadIzivavEating.anb";
    static constexpr const char* kKneelBundle = "enemies/vezadIzivavEndingDevedid.anb";
    static constexpr f32 kCell = 1.6f;
    static constexpr uint16 kPaletteIndex = 59;
    static constexpr uint32 kBossFlags = 0xC01C;
    /// The hit answer of a blow from above that the block stops.
    static constexpr uint32 kBlockedHit = 14;
    static const AttackDef kBodyAttack, kDigSlashAttack, kStompAttack, kDeflectAttack, kDeflectReworkedAttack;

    enum State : int32 {
        kState_Idle = 1,
        kState_Leap = 6,
        kState_Fling = 8,
        kState_RoundTableNpc = 9,
        kState_Waiting = 16,
        kState_Intro = 17,
        kState_StartPause = 18,
        kState_FightStart = 19,
        kState_Walk = 20,
        kState_DigSlash = 21,
        kState_Block = 22,
        kState_Deflect = 23,
        kState_ScoopCharge = 24,
        kState_HitWall = 25,
        kState_ScoopSwing = 26,
        kState_Stomp = 27,
        kState_Kick = 28,
        kState_Tremble = 29,
        kState_Jump = 30,
        kState_DownThrust = 31,
        kState_Landing = 32,
        kState_DeadOnGround = 33,
        kState_LevelEnd = 34,
        kState_Flung = 35,
        kState_FlungFall = 36,
    };

    VezadIzivavBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~VezadIzivavBoss() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    void OnInvulnerabilityHit(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    // tbCollisionListener.
    void OnCollision(const tbCollisionContact& contact) override;

    /// The phase threshold of a campaign's fight (reworked for the reaper and king campaigns).
    static f32 PhaseThresholdFor(uint32 campaign);
    /// The cells a fresh fight's row holds.
    static int32 RowSizeFor(bool reworked, bool roundTable);

    // The spike row.
    bool IsAttackedFromAbove();
    bool BreakSpikeCovers(f32 x, int32 count, bool launch);
    int32 CountCoveredSpikesFrom(f32 x, int32 count) const;
    int32 CountCoveredSpikes() const;
    void CreateSpikeRow(int32 first, int32 count);
    /// The cell whose column x lies in (truncated from the row origin, half a cell rounding).
    int32 CellIndexAt(f32 x) const;
    VezadIzivavSpike* GetCell(int32 i) const;
    int32 GetFirstLiveCell() const { return m_firstCell; }
    int32 GetLiveCellCount() const { return m_liveCells; }
    const tbVector3& GetRowOrigin() const { return m_rowOrigin; }

    // Pillars and snowballs.
    void SpawnPillar(int32 slot, f32 x, f32 y, f32 z, int32 height, int32 column);
    VezadIzivavPillar* GetPillar(int32 slot) const;
    int32 GetPillarCount() const { return m_pillarCount; }
    /// A pillar that goes lets go of its slot.
    void ForgetPillar(const VezadIzivavPillar* pillar);
    int32 CountHeldSnowballs();
    bool HasThrownSnowball() const { return m_snowballThrown; }

    // What the pieces and tests read.
    int32 GetState() const { return m_state.GetState(); }
    bool IsReworked() const { return m_reworked; }
    bool IsRoundTable() const { return m_roundTable; }
    const tbShape& GetArena() const { return m_arena; }
    const tbVector3& GetArenaCentre() const { return m_arenaCentre; }
    f32 GetPhaseThreshold() const { return m_phaseThreshold; }
    bool SkipsIntro() const { return m_skipIntro; }
    bool IsPhaseTwo() const { return m_phaseTwo; }
    bool IsFirstHitPending() const { return m_firstHit; }
    int32 GetComboIndex() const { return m_comboIndex; }
    int32 GetKickCount() const { return m_kickCount; }
    int32 GetWalkCount() const { return m_walkCount; }
    int32 GetJumpCount() const { return m_jumpCount; }
    int32 GetStompCount() const { return m_stompCount; }
    int32 GetBlockHitCount() const { return m_blockHits; }
    f32 GetRememberedTargetX() const { return m_targetX; }
    bool IsSpikeCreationPending() const { return m_spikesPending; }
    tbActor* GetWolf(int32 i) const { return m_wolves[i].Get(); }
    tbAnimComponent* GetEatingSprite() const { return m_eating; }
    BossDeathFlash& GetDeathFlash() { return m_deathFlash; }
    void SetStompTimer(f32 t) { m_stompTimer = t; }
    void SetDigSlashTimer(f32 t) { m_digSlashTimer = t; }
    void SetDownAttackTimer(f32 t) { m_downAttackTimer = t; }
    void SetWalkCount(int32 n) { m_walkCount = n; }
    void SetWalkKick(bool on) { m_walkKick = on; }

private:
    void PlayMain(const char* name, int32 loops, f32 speed = 1.0f, bool restart = true);
    /// The "EX" form of an attack's sequence where the reworked fight has one.
    const char* AttackAnim(const char* plain, const char* ex) const;
    int32 MainFrame() const;
    bool FrameReached(int32 frame) const;
    tbVector3 Velocity() const;
    void SetVelocityVec(const tbVector3& v);
    void SetAccelerationX(f32 x);
    void SetBodyAttack(const AttackDef& def);
    void Shake(f32 magnitude, f32 seconds);
    void SetHardLayerFilter(uint32 category, uint32 mask);
    bool IsKing() const;
    bool IsAlchemist() const;
    bool IsReaper() const;
    bool IsFirstHero() const;
    f32 HealthFraction() const;
    void MakeWolves();
    void UpdateDigApproach();

    // Framing states (the core source) and fighting states (the attack source).
    void EnterFrame(int32 state);
    void EnterWaiting(gkEnv* screen);
    void EnterStartPause();
    void EnterFightStart(gkEnv* screen);
    void EnterDeath(gkEnv* screen);
    void EnterFlung();
    void EnterRoundTableNpc();
    void UpdateFrame(int32 state);
    void EnterAttack(int32 state);
    void EnterIdle();
    void EnterScoopCharge();
    void EnterHitWall(const f32 facing);
    void EnterTremble();
    void EnterDownThrust();
    void EnterLanding();
    void UpdateAttack(int32 state);
    void UpdateBlock(f32 t);
    void UpdateScoopCharge();
    void UpdateHitWall(f32 t, f32 facing);
    void UpdateScoopSwing(f32 facing);
    void UpdateStomp();
    void UpdateKick(f32 facing);
    void UpdateLanding(f32 t);
    void UpdateIdle();
    void UpdateWalk();
    void UpdateStompFrame();

    tbAnimComponent* m_copy = nullptr;
    tbAnimComponent* m_eating = nullptr;
    BossDeathFlash m_deathFlash;
    /// Lights the sprite when a level's lightning strikes.
    LightningFlashComponent m_lightningFlash;
    tbCameraShakeRandom m_tremble;
    tbShape m_arena;
    tbVector3 m_home, m_arenaCentre, m_rowOrigin, m_savedOffset;
    tbActorRef m_cellRefs[kCellCount];
    tbActorRef m_pillars[kPillarSlots];
    tbActorRef m_wolves[kWolfCount];
    int32 m_hardLayer = -1;
    int32 m_firstCell = 0, m_liveCells = 0;
    int32 m_pillarCount = 0, m_specialPillars = 0;
    int32 m_walkCount = 0, m_kickCount = 0, m_comboIndex = 0, m_jumpCount = 0, m_stompCount = 0, m_blockHits = 0;
    int32 m_stateAfterIntro = kState_StartPause;
    /// The state left before the last idle began.
    int32 m_stateBeforeIdle = 0;
    f32 m_phaseThreshold = 0.7f;
    f32 m_lowHealth = 0.3f;
    f32 m_targetX = 0.0f;
    f32 m_stompTimer = 0.0f, m_digSlashTimer = 0.0f, m_downAttackTimer = 0.0f;
    bool m_reworked = false, m_roundTable = false;
    bool m_firstHit = true, m_phaseTwo = false, m_thresholdCrossed = false, m_shortWait = true;
    bool m_pillarHit = false, m_walkKick = false, m_stompLanded = false, m_snowballThrown = false;
    bool m_dead = false, m_skipIntro = false, m_introShown = false, m_earlyStompUsed = false;
    bool m_pillarPhase = false, m_spikesPending = true;
    bool m_dialogueOpen = false;
    /// The wait the idle decision runs before its next move, chosen as the idle begins.
    f32 m_idleWait = 0.0f;
    /// The reworked stomp acts on its frame once per stomp.
    bool m_stompFrameDone = false;
};

/// The live kelbun boss, null when none exists.
extern VezadIzivavBoss* g_vezadIzivavBoss;
