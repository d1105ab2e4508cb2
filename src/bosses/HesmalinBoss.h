#pragma once

#include "anim/tbTween.h"
#include "combat/AttackDef.h"
#include "core/tbTypes.h"
#include "effects/BossDeathFlash.h"
#include "effects/LightningFlashComponent.h"
#include "enemies/EnemyEntity.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"
#include "world/tbCameraShakeRandom.h"

class BlockObject;
class tbAnimComponent;
class tbPhysicsComponentBox2D;

/// The sorceress who ends every campaign. Her first fight: she sits in her tower's window,
/// blows out the candles, floats down and fights above a floor of breakable blocks that she
/// owns and rebuilds, firing volleys of energy balls, dashing across the arena and casting
/// columns of blocks up through the floor. The main campaigns (first hero, alchemist) have
/// three phases, the reaper and king campaigns five.
class HesmalinBoss final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 167;
    static constexpr int32 kBodySwapEntry = 92;
    static constexpr const char* kBundle = "enemies/hesmalin.anb";
    static constexpr const char* kExBundle = "enemies/hesmalinEX.anb";
    static constexpr const char* kZovaBundle = "enemies/hesmalinZova.anb";
    static constexpr const char* kActorBundle = "NPCs/hesmalinActorSP.anb";
    static constexpr int32 kCandleTypeKey = 46;
    static constexpr int32 kCandleCount = 2;
    static constexpr int32 kBreakBlockTypeKey = 165;
    static constexpr int32 kColumns = 25, kRows = 4, kCells = kColumns * kRows;
    static constexpr f32 kCell = 1.6f;
    static constexpr f32 kHealth = 20.0f, kCoopHealth = 30.0f;
    static constexpr f32 kRaiseDepth = 8.0f;
    static constexpr f32 kPeekHeight = 2.4f;
    static constexpr f32 kRiseLimit = 5.5f * 1.6f, kLowRiseLimit = 4.5f * 1.6f;
    static constexpr int32 kNoColumn = -1;

    enum State : int32 {
        kState_Choose = 1,
        kState_BaseRaise = 6,
        kState_WindowSitting = 16,
        kState_WalkInAlt = 17,
        kState_WalkIn = 18,
        kState_CameraToWindow = 19,
        kState_FirstWords = 20,
        kState_Blow = 21,
        kState_Descend = 22,
        kState_SecondWords = 23,
        kState_Courtiers = 24,
        kState_ToArena = 25,
        kState_FightStart = 26,
        kState_Glide = 27,
        kState_ChargeIntro = 28,
        kState_Charge = 29,
        kState_Shoot = 30,
        kState_CastIntro = 31,
        kState_CastCharge = 32,
        kState_Cast = 33,
        kState_DashWindUp = 34,
        kState_Dash = 35,
        kState_DashEnd = 36,
    };
    /// What a raised cell does.
    enum CellState : int32 {
        kCell_Waiting = 0,
        kCell_Delayed = 1,
        kCell_Tracking = 2,
        kCell_Rumbling = 3,
        kCell_Peeking = 4,
        kCell_Rising = 5,
    };
    enum HeightKind : int32 { kHeight_High = 0, kHeight_Bob = 1, kHeight_Straight = 2 };

    /// One cell of the floor or of the raised blocks under it.
    struct FloorCell {
        /// Raised: the base column while tracking, the height risen while rising.
        f32 height = 0.0f;
        BlockObject* block = nullptr;
        tbVector3 baseOffset;
        int32 state = kCell_Waiting;
        int32 lowRise = 0;
        f32 timer = 0.0f;
        f32 rumbleTime = 0.0f;
        f32 peekWait = 0.0f;
    };
    /// One RaiseBlocks call of a block cast.
    struct RaiseCall {
        int32 column;
        int32 rows;
        f32 peekWait;
        f32 rumbleExtra;
        int32 lowRise;
    };

    HesmalinBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~HesmalinBoss() override;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    // The alchemist's, king's and reaper's endings (states 38, 39 and 52-80) live in
    // HesmalinBossEndings.cpp; the state switches hand those states to these.
    static bool IsEndingState(int32 state);
    void OnEnterEnding(int32 state);
    void UpdateEnding(int32 state, f32 dt, f32 t);
    void OnExitEnding(int32 left, int32 now);

    /// While a defeat places its drops: low in the arena they appear 1.6 higher.
    bool AdjustDropPosition(tbVector3* position) const;

    // The floor.
    int32 GetTargetColumn();
    /// For each column the feet row and the head row of the first player standing in it (-1 none).
    void FindPlayerRows(int32* outFeetRow, int32* outHeadRow);
    void RebuildFloor(f32 chance);
    void RaiseBlocks(int32 column, int32 width, int32 rows, f32 peekWait, f32 rumbleExtra, int32 lowRise);
    int32 CountBlocks() const;
    void LaunchRaisedBlocks();
    void UpdateFloorCells(f32 dt);
    /// Places the raise pattern of a block cast choice.
    void PlaceRaisePattern(int32 choice);

    // Shared moves.
    void SetBodyBundle(bool useAlt, bool forceZova, bool force);
    bool UseLanternShot(bool downAngle) const;
    void StartGlideX();
    void SetVerticalGoal(bool first);
    void UpdateFlight(f32 dt);
    void UpdateIdleFacing();
    void ChooseAttack();
    void ChooseAttackAlt();

    // The rules as data, for the choosers and tests.
    /// The first column a group of `width` starting at relative column 0 takes under a target
    /// column, shifted so that the whole group stays within the grid.
    static int32 GroupBase(int32 targetColumn, int32 width);
    /// The height at which a rising top block breaks floor row `row`.
    static f32 FloorBreakHeight(int32 row);
    static int32 MainChoice(int32 phase, int32 count);
    static int32 AltChoice(int32 phase, int32 count);
    /// Planned shots of a volley of `kind` for a draw; `previous` for kinds that keep it.
    static int32 PlannedShots(int32 kind, bool altCampaign, uint32 draw, int32 previous);
    static f32 DashDuration(const tbVector3& from, const tbVector3& goal);
    /// The campaign's two health thresholds of phases 1 and 2.
    static void PhaseThresholds(uint32 campaign, f32* first, f32* second);
    /// The RaiseBlocks calls of a cast choice (null for none); `width` is the tracking width.
    static const RaiseCall* RaisePattern(int32 choice, bool altCampaign, int32 phase, f32 health, int32* count,
                                         int32* width);

    // What tests read.
    int32 GetState() const { return m_state.GetState(); }
    int32 GetPhase() const { return m_phase; }
    int32 GetAttackCount() const { return m_attackCount; }
    int32 GetAttackChoice() const { return m_attackChoice; }
    int32 GetAttackKind() const { return m_attackKind; }
    int32 GetShotsLeft() const { return m_shotsLeft; }
    int32 GetShotsTotal() const { return m_shotsTotal; }
    int32 GetShotDirection() const { return m_shotDirection; }
    int32 GetDashCount() const { return m_dashCount; }
    int32 GetBlockType() const { return m_blockType; }
    int32 GetRaiseWidth() const { return m_raiseWidth; }
    f32 GetWaitTime() const { return m_waitTime; }
    f32 GetZovaHeight() const { return m_zovaHeight; }
    bool SkipsIntro() const { return m_skipIntro; }
    bool StartsLate() const { return m_startLate; }
    bool IsAltCampaign() const { return m_altCampaign; }
    bool HasFightStarted() const { return m_fightStarted; }
    bool IsUntouchable() const { return m_untouchable; }
    void SetUntouchable(bool on) { m_untouchable = on; }
    f32 GetBelowFloorTime() const { return m_belowFloorTime; }
    const tbShape& GetArena() const { return m_arena; }
    const tbVector3& GetGridOrigin() const { return m_gridOrigin; }
    const tbVector3& GetGoal() const { return m_goal; }
    const tbVector3& GetFrom() const { return m_from; }
    const FloorCell& GetFloorCell(int32 index) const { return m_floor[index]; }
    const FloorCell& GetRaisedCell(int32 index) const { return m_raised[index]; }
    tbActor* GetCandle(int32 i) const { return m_candles[i].Get(); }
    tbAnimComponent* GetMainAnim() const { return m_pAnim; }
    const AttackDef& GetContactAttack() const { return m_contactAttack; }
    tbVector3 CellPosition(int32 row, int32 column) const;
    bool IsAboveCentre() const;

private:
    void BuildFloor();
    void ClearCells();
    void HandToScreen(FloorCell& cell);
    void BreakTopColumnBlocks(int32 column, f32 before, f32 after);
    void ShiftRow(int32 row, int32 by);
    void SetFloorDefense(uint32 mask);
    void AttachCandles();
    void BlowOutCandles(bool mirror);
    void SetLayerShown(const char* name, bool shown);
    void SetLayerPalette(const char* name, int32 palette);
    void SetContactAttackOn();
    bool SkipPressed() const;
    bool AnimDone() const;
    void Play(const char* name, int32 loops, f32 speed = 1.0f, bool restart = true);
    void SetCameraPath(const tbVector3& from, const tbVector3& to, f32 t);
    void StartFirstFloat();
    void SetUpCourtiers();
    void ShowDialogue(const char* key);
    bool DialogueDone() const;
    bool DialogueTrigger(const char* word) const;
    void UpdateIntro(f32 dt, f32 t);
    void UpdateShoot(f32 dt, f32 t);
    void UpdateCharge(f32 dt, f32 t);
    void UpdateChooseMain(f32 t);
    void UpdateChooseAlt(f32 t);
    void EnterFightStart();
    void AddArenaWalls();
    void EnterToArena();
    void EnterDashWindUp();
    void EnterDefeat();
    void FireShot();
    void NextShot();
    void SetPhase(int32 phase);

    LightningFlashComponent m_lightningFlash;
    tbVector3 m_spawnPos;
    tbActorRef m_candles[kCandleCount];
    tbVector3 m_frameStartPos;
    tbAnimComponent* m_animExtraSP = nullptr;
    tbAnimComponent* m_animEX = nullptr;
    tbAnimComponent* m_animZova = nullptr;
    int32 m_flickerFrame = 0;
    f32 m_flickerTime = 0.0f;
    f32 m_belowFloorTime = 0.0f;
    tbPhysicsComponentBox2D* m_bossFloor = nullptr;
    bool m_skipIntro = false;
    bool m_startLate = false;
    int32 m_phase = 0;
    bool m_phaseChanged = false;
    bool m_hitThisFrame = false;
    bool m_trackTargetX = false;
    int32 m_attackCount = 0;
    int32 m_attackChoice = 0;
    bool m_newMove = true;
    int32 m_attackKind = 0;
    int32 m_shotsLeft = 0, m_shotsTotal = 0;
    int32 m_shotDirection = 0;
    int32 m_downAngleShots = 0;
    f32 m_aimTime = 0.0f;
    f32 m_waitTime = 0.0f;
    bool m_aimedShotFired = false;
    int32 m_heightKind = kHeight_High, m_prevHeightKind = kHeight_High;
    bool m_bobUp = false;
    bool m_introFloatDone = false;
    f32 m_depthValue = 0.0f;
    tbVector3 m_gridOrigin;
    int32 m_dashCount = 0, m_dashTotal = 0;
    tbVector3 m_animBaseOffset;
    tbCameraShakeRandom m_tremble;
    int32 m_columns = kColumns, m_rows = kRows;
    FloorCell m_floor[kCells];
    FloorCell m_raised[kCells];
    tbTween m_moveTween, m_tweenX, m_tweenY;
    tbVector3 m_from, m_goal, m_camFrom, m_camTo;
    bool m_untouchable = false;
    BossDeathFlash m_deathFlash;
    tbShape m_arena;
    tbVector3 m_arenaCentre;
    int32 m_raiseWidth = 0;
    int32 m_blockType = 11;
    f32 m_zovaHeight = 8.25f;
    bool m_usingAltBundle = false;
    bool m_fightStarted = false;
    bool m_hitByHeavy = false;
    bool m_altCampaign = false;
    uint32 m_campaign = 0;
    tbVector3 m_windowPos;
    AttackDef m_contactAttack;
    bool m_dialogueOpen = false;
    int32 m_lastHitType = 0;
};

/// The fighting hesmalin, from her construction to her destruction.
extern HesmalinBoss* s_hesmalinBoss;
