#pragma once

#include "anim/tbTween.h"
#include "bosses/BossEntity.h"
#include "bosses/RailLane.h"
#include "effects/BossDeathFlash.h"
#include "scene/tbActorRef.h"
#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "world/tbCameraShakeRandom.h"

class AttackData;
class DialogueManager;
class GrindRail;
class RedemptionFlame;
class tbShapeDraw;
class tbAnimComponent;
class tbPhysicsComponentBox2D;
class tbEnv;
class tbGameCamera;
class tbSpawnPoint;

/// The giant acolyte, the last form of the reaper's final battle: an endless rail chase. The
/// view travels right while he lays two lanes of rail ahead of the players, hovers at the
/// right side of the view and attacks in a fixed cycle per phase (lobbed lanterns, chest
/// bullet volleys, finger flames that run along the rails, a charge across the view). His
/// health falls through five phases; each change switches the cycle and the course pattern.
/// One lives at a time. Once in his state 36 he plays his part in the hesmalin's locket scene.
class GigaRirirBoss final : public BossEntity {
public:
    static constexpr int32 kTypeKey = 306;
    static constexpr int32 kBundleRecord = 110;
    static constexpr uint16 kPalette = 489;
    static constexpr f32 kHealth = 20.0f, kCoopHealth = 40.0f;
    /// How far below his own room the course lies when he comes from the hand-over.
    static constexpr f32 kCourseDrop = 107.2f;
    static constexpr f32 kLocketGlowWait = 1.0f;
    static constexpr int32 kPhaseCount = 5;
    /// Steps of the longest attack cycle.
    static constexpr int32 kCycleSteps = 7;

    enum State : int32 {
        kState_Decide = 1,
        kState_Death = 4,
        kState_LongIntro = 16,
        kState_Intro = 17,
        kState_FightStart = 18,
        kState_ChargeWindUp = 19,
        kState_Charge = 20,
        kState_OffScreen = 21,
        kState_Return = 22,
        kState_LanternIntro = 23,
        kState_LanternShots = 24,
        kState_LanternOutro = 25,
        kState_ChestAntic = 26,
        kState_ChestVolleys = 27,
        kState_ChestRecover = 28,
        kState_FingerPoint = 29,
        kState_FingerBurst = 30,
        kState_FingerPause = 31,
        kState_FingerRecover = 32,
        kState_PhaseChange = 33,
        kState_Collapse = 34,
        kState_Landing = 35,
        kState_Ready = 36,
        kState_OutroWords = 37,
        kState_LocketWait = 38,
        kState_SecondWords = 39,
        kState_GiveUp = 40,
        kState_Redemption = 41,
        kState_Fall = 42,
        kState_Waking = 43,
        kState_Farewell = 44,
        kState_Restart = 45,
    };
    /// His defeat (4) and the outro that follows it (34 to 45).
    static constexpr bool IsOutroState(int32 state) {
        return state == kState_Death || (state >= kState_Collapse && state <= kState_Restart);
    }
    static constexpr int32 kFlameCount = 8;
    static constexpr int32 kBlinkFlips = 8;
    static constexpr f32 kBlinkStart = 0.025f;
    enum Motion : int32 { kMotion_Hover = 0, kMotion_Scripted = 2 };

    /// One step of an attack cycle: the state it asks for (kStep_Restart asks for the decide
    /// state again with its time restarted, kStep_None for nothing), the decision delay that
    /// follows, whether the cycle starts over, the pattern bounds it sets (-1 none), whether
    /// it prepares a new pattern and whether the charge waits long off screen.
    struct Step {
        int32 state;
        f32 delay;
        bool restartCycle;
        int32 bounds;
        bool prepare;
        bool longWait;
    };
    static constexpr int32 kStep_Restart = 1, kStep_None = -1, kStep_Missing = -2;
    /// The step of `phase`'s cycle at `index`; a step beyond the table is kStep_Missing.
    static const Step& CycleStep(int32 phase, int32 index);
    /// The phase for a health fraction, given the phase now (kept at 0.9 and above).
    static int32 PhaseFor(f32 fraction, int32 phase);
    /// How hard he trembles as he falls: 3 growing by 2.25 a second of `clock` at a
    /// slow-motion `factor` of 1, within 1 to 12.
    static f32 DeathShakeMagnitude(f32 factor, f32 clock);
    /// The pattern bounds a phase starts with.
    static int32 PhasePatternBounds(int32 phase);
    /// The outro's flame angles: 0 to 7 shuffled by 16 swaps of two random indices.
    static void ShuffleFlameOrder(int32 (&order)[kFlameCount]);

    GigaRirirBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, bool skipIntro);
    ~GigaRirirBoss() override;

    /// Made on the world's gameplay screen (CreateOn: on `env`) at `position` lowered by 3.2,
    /// with his anchor at `anchor` (the position itself, not lowered, for the zero vector);
    /// null when a giant acolyte lives already (logged) or there is no screen.
    static GigaRirirBoss* Create(tbSpawnPoint* spawnRecord, const tbVector3& position, const tbVector3& anchor,
                                 bool skipIntro);
    static GigaRirirBoss* CreateOn(tbEnv* env, tbSpawnPoint* spawnRecord, const tbVector3& position,
                                   const tbVector3& anchor, bool skipIntro);
    /// The one that lives, or null.
    static GigaRirirBoss* GetInstance() { return s_instance; }
    static GigaRirirBoss* s_instance;

    void OffsetStoredPositions(const tbVector3& offset) override;
    bool ApplySizeCheat() override { return false; }

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    /// Called by a course piece with a path as it comes into view: two sparks form it.
    void OnRailPieceShown(GrindRail* piece, bool hasPath);

    /// The per-frame routines of the defeat and outro.
    void DeathShake(f32 dt);
    void DefeatFlicker(f32 dt);
    void PullPlayers(f32 dt);

    void RequestState(int32 state) { m_state.SetState(state); }
    int32 GetState() const { return m_state.GetState(); }
    bool IsFromCheckpoint() const { return m_skipIntro; }
    /// The bounds of the course as the fight began.
    const tbShape& GetInitialBounds() const { return m_initialBounds; }
    const tbShape& GetCourseBounds() const { return m_courseBounds; }
    const tbVector3& GetHome() const { return m_home; }
    const tbVector3& GetAnchor() const { return m_anchor; }
    int32 GetPhase() const { return m_phase; }
    int32 GetStepIndex() const { return m_stepIndex; }
    int32 GetShotsRemaining() const { return m_shotsRemaining; }
    int32 GetMotionMode() const { return m_motionMode; }
    int32 GetTargetLane() const { return m_targetLane; }
    f32 GetCourseSpeed() const { return m_courseSpeed; }
    f32 GetStartSpeed() const { return m_startSpeed; }
    f32 GetTargetSpeed() const { return m_targetSpeed; }
    f32 GetDecisionDelay() const { return m_decisionDelay; }
    bool IsFightStarted() const { return m_fightStarted != 0; }
    bool IsHurrying() const { return m_hurry != 0; }
    bool IsDead() const { return m_dead != 0; }
    int32 GetFrameCounter() const { return m_frameCounter; }
    f32 GetFrameTimer() const { return m_frameTimer; }
    /// Set by the reaper while he carries the small acolyte.
    void SetHeld(bool held) { m_held = held ? 1 : 0; }
    bool IsHeld() const { return m_held != 0; }
    const tbTween& GetMoveTweenX() const { return m_tweenX; }
    const tbVector3& GetMoveTarget() const { return m_moveTarget; }
    int32 GetPatternMin() const { return m_patternMin; }
    int32 GetPatternMax() const { return m_patternMax; }
    int32 GetPatternIndex() const { return m_patternIndex; }
    tbAnimComponent* GetChestAntic() const { return m_chestAntic; }
    /// The small acolyte's figures of the outro: passed out, and in the redemption's flames.
    tbAnimComponent* GetPassedOutFigure() const { return m_passedOut; }
    tbAnimComponent* GetRedemptionFigure() const { return m_redemption; }
    tbAnimComponent* GetLanternEffect() const { return m_lanternEffect; }
    RailLane& GetLane(int32 index) { return m_lanes[index == 0 ? 0 : 1]; }
    bool IsCourseStopped() const { return m_courseStopped != 0; }
    bool IsFrameVisible() const { return m_frameVisible != 0; }
    int32 GetBlinkCount() const { return m_blinkCount; }
    /// Frames in which the view frame was drawn.
    int32 GetFrameDrawCount() const { return m_frameDrawCount; }
    RedemptionFlame* GetFlame(int32 k) const;
    const tbVector3& GetPullStart() const { return m_pullStart; }
    BossDeathFlash& GetDeathFlash() { return m_deathFlash; }

    // The course (lanes, spawn list, scroll).
    static constexpr int32 kMaxSpawns = 128;
    struct SpawnEntry {
        int32 kind, lane;
        f32 delay, gapCount, lanternY, lanternX, offset, band;
    };
    enum SpawnKind : int32 {
        kSpawn_Gaps = 0,
        kSpawn_Lantern = 1,
        kSpawn_Settings = 2,
        kSpawn_Jump = 3,
        kSpawn_Stop = 4
    };
    static constexpr f32 kKeepLane = -1000.0f;
    static constexpr f32 kWorldShiftAfter = 1000.0f, kWorldShift = 900.0f;
    /// Appends an entry; one beyond kMaxSpawns is logged and dropped. False when dropped.
    bool PushSpawn(int32 kind, int32 lane, f32 delay, f32 gapCount, f32 lanternY, f32 lanternX, f32 offset, f32 band);
    void BuildPattern(int32 index);
    void PreparePattern(int32 index);
    void RunSpawns();
    void UpdateCourse(f32 dt);
    void Scroll(f32 speed, f32 dt);
    /// The course walls of `sides` (4 left, 8 right, 1 floor) about the camera's bounds,
    /// `shift` x 1.6 to the right, reaching `margin` beyond them, `extraThickness` thicker;
    /// about `about` instead when given.
    void BuildWalls(uint32 sides, f32 shift, f32 margin, f32 extraThickness, const tbShape* about = nullptr);
    enum Wall : int32 { kWall_Left = 0, kWall_Right = 1, kWall_Floor = 2, kWallCount = 4 };
    tbPhysicsComponentBox2D* GetWall(int32 wall) const {
        return (wall >= 0 && wall < kWallCount) ? m_walls[wall] : nullptr;
    }
    int32 GetSpawnCount() const { return m_spawnCount; }
    int32 GetSpawnCursor() const { return m_spawnCursor; }
    const SpawnEntry& GetSpawn(int32 i) const { return m_spawns[i]; }
    bool WasPieceLaid() const { return m_pieceLaid != 0; }
    void SetPieceLaid() { m_pieceLaid = 1; }
    f32 GetScrollDistance() const { return m_scrollDistance; }
    void SetScrollDistance(f32 distance) { m_scrollDistance = distance; }

private:
    void PushSettings(int32 lane, f32 delay, f32 offset, f32 band);
    void PushGaps(int32 lane, f32 delay, f32 count);
    void PushLantern(int32 lane, f32 delay, f32 x, f32 y);
    /// A settings entry that keeps the lane as it is and only waits.
    void PushWait(int32 lane, f32 delay);
    // The patterns of the course, one per index of BuildPattern.
    void BuildGapsAndLantern();
    void BuildTwinGapsAndLanterns();
    /// Sets the two lanes apart; with gaps, a gap run follows on each.
    void BuildOffsetLanes(bool withGaps);
    void BuildLanternRow();
    void BuildAlternatingGaps();
    void BuildLanternClimbAndJump();
    void BuildUpperLaneGaps();

    /// Starts `tween` from 0 to 1 on `curve` over `seconds`.
    static void StartUnitTween(tbTween& tween, uint32 curve, f32 seconds);
    void UpdateMotion(f32 dt);
    void ChooseNextX();
    void ChooseNextY();
    void StartMoveTween(tbTween& tween);
    void UpdateJitter(f32 dt);
    void StartJitter(f32 magnitude, f32 seconds);
    void CheckPhase();
    void Decide();
    void FollowTargetHeight(f32 dt);
    void FollowChargeHeight(f32 dt);
    void FireLantern();
    void FireChestBullets();
    void FireFingerFlame();
    void UpdateTargetLane();
    void EnterOutro(int32 state);
    void EnterOutroDeath(gkEnv* screen);
    void EnterCollapse(gkEnv* screen, tbGameCamera* camera, bool challenge);
    /// The rail pieces fly apart and fall.
    void FlingRailPieces();
    /// The players lose control and fall after the course.
    void DropPlayersAfterCourse();
    /// The course's camera bounds reach down to where the fall ends.
    void StretchCourseDown(tbGameCamera* camera);
    void EnterLanding(gkEnv* screen, bool challenge);
    void EnterRedemption(tbGameCamera* camera);
    void UpdateOutro(int32 state, f32 t, f32 dt);
    void UpdateOutroCollapse(gkEnv* screen, f32 t, f32 dt);
    void UpdateOutroLanding(bool challenge, f32 t, f32 dt);
    void UpdateOutroReady(f32 t, f32 dt);
    void UpdateLocketWait(f32 t, f32 dt);
    void UpdateOutroFall(f32 t, f32 dt);
    void UpdateWaking(const DialogueManager& dialogue, f32 quiet);
    void UpdateRedemption(f32 t, f32 dt);
    void MakeFlames();
    void MakeSparkFlame();
    void StopPlayersSideways();
    void UpdateViewFrame(f32 dt);
    void RestartBlink();
    void FollowMoveTween(f32 dt);
    void UpdateHeld();
    void ShowDialogue(const char* key);
    bool DialogueFinished() const;
    void ShakeCamera(f32 magnitude, f32 seconds);
    void EnterIntroCommon();
    void UpdateLongIntro(f32 t, f32 dt);
    void UpdateChargeStates(int32 state, f32 dt);
    void UpdateLanternStates(int32 state, f32 dt);
    void UpdateChestStates(int32 state, f32 t, f32 dt);
    void UpdateFingerStates(int32 state, f32 t, f32 dt);
    void UpdateOffScreen(f32 t, f32 dt);
    void UpdateReturn(f32 dt);
    void UpdateFingerBurst(f32 t, f32 dt);
    void UpdatePhaseChange(f32 dt);
    void EnterLongIntro();
    void EnterIntro(tbGameCamera* camera);
    void EnterFightStart(tbGameCamera* camera);
    void EnterChargeWindUp();
    void EnterCharge();
    void EnterFingerPoint();
    void EnterPhaseChange();
    void KeepRidersInView();
    void TakeControl(bool take);
    void SetUpSecondCamera();
    void MakeBodyAndSprites(tbEnv* env);
    void InitCombat(tbEnv* env);
    /// The camera's room as his course; a retry starts on the course, a first try in the room above it.
    void SetUpCourseBounds(tbEnv* env, bool skipIntro);
    void FollowSecondCameraDown();
    void PlayBody(const char* name, int32 loops, f32 speed = 1.0f, bool restart = true);
    tbVector3 TargetPosition() const;
    tbVector3 BodyNode(const char* name, f32* angle = nullptr) const;
    tbVector3 LaneNextPoint(int32 lane) const;
    f32 ViewHalfWidth() const;
    f32 ViewHalfHeight() const;
    tbVector3 CameraPosition() const;

    int32 m_frameCounter = 0;
    f32 m_frameTimer = 0.0f;
    tbAnimComponent* m_passedOut = nullptr;
    tbAnimComponent* m_redemption = nullptr;
    tbAnimComponent* m_chestAntic = nullptr;
    tbAnimComponent* m_lanternEffect = nullptr;
    tbPhysicsComponentBox2D* m_walls[kWallCount] = {};
    RailLane m_lanes[2];
    uint8 m_fightStarted = 0;
    int32 m_stepIndex = 0, m_previousStepIndex = 0;
    f32 m_moveDuration = 4.0f;
    uint8 m_retarget = 1, m_bob = 0;
    tbTween m_moveTween, m_tweenX, m_tweenY;
    tbVector3 m_moveStart, m_moveTarget;
    uint8 m_dead = 0;
    tbVector3 m_home;
    int32 m_motionMode = kMotion_Hover, m_previousMotionMode = kMotion_Hover;
    tbVector3 m_bodyBaseOffset;
    tbCameraShakeRandom m_jitter;
    f32 m_deathShakeClock = 0.0f;
    f32 m_courseSpeed = 0.0f, m_startSpeed = 0.0f, m_targetSpeed = 0.0f;
    tbTween m_speedTween;
    f32 m_scrollDistance = 0.0f;
    f32 m_shotTimer = 0.0f, m_decisionDelay = 1.0f;
    tbVector3 m_hoverVelocity;
    int32 m_spawnCursor = 0, m_spawnCount = 0, m_patternIndex = 0;
    SpawnEntry m_spawns[kMaxSpawns] = {};
    uint8 m_pieceLaid = 0;
    int32 m_shotsRemaining = 0;
    int32 m_phase = 0;
    uint8 m_speedRetarget = 0;
    int32 m_patternMin = 0, m_patternMax = 0;
    uint8 m_hurry = 0;
    int32 m_targetLane = 1;
    uint8 m_firstFinger = 1, m_longWait = 0;
    tbVector3 m_anchor;
    uint8 m_courseStopped = 0, m_fixedSpeed = 0;
    uint8 m_held = 0;
    bool m_skipIntro = false;
    tbShape m_courseBounds, m_initialBounds;

    // The defeat and the outro.
    BossDeathFlash m_deathFlash;
    tbTween m_pullTween;
    tbVector3 m_pullStart;
    tbShapeDraw* m_frameDrawer = nullptr;
    f32 m_blinkInterval = kBlinkStart, m_blinkTimer = kBlinkStart;
    int32 m_blinkCount = 0, m_frameDrawCount = 0;
    uint8 m_frameVisible = 0;
    f32 m_flickerTimer = 0.0f;
    f32 m_sparkTimer = 0.0f;
    f32 m_figureFlicker = 0.0f;
    tbVector3 m_savedCamera;
    tbCameraShakeRandom* m_endlessShake = nullptr;
    tbActorRef m_flames[kFlameCount];
    uint8 m_dialogueOpen = 0;
};
