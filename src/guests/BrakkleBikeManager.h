#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "effects/BikeCourseScroll.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class BrakkleBikeFloor;
class BrakkleBikeObject;
class gkEnv;
class tbAnimComponent;
class tbEnv;
class HudHint;
class tbSoundComponent;
class tbSpawnPoint;

/// One entry of the course script: what to place (or do), in which lane, after how many floor
/// pieces, with the object's two values and a shift of its x.
struct BikeCourseEntry {
    int32 kind;
    f32 lane;
    f32 delay;
    f32 paramA;
    f32 paramB;
    f32 xOffset;
};

/// The speeder-bike course. The players' bikes stay about in place while the world scrolls
/// left past them: the manager moves the course pieces and the background layers at one scroll
/// speed, lays an endless floor with gaps, and feeds obstacles from its script queue, section
/// by section. A goal post ends a section; the reached section is kept in the level's spawn
/// point (user value A) so a restart resumes there. One course at a time, reachable through
/// its instance.
class BrakkleBikeManager : public tbActor, public tbStateListener, public BikeCourseScroll {
public:
    enum State : int32 {
        kState_Idle = 0,
        kState_Riding = 1,
        kState_Starting = 2,
        kState_Cleared = 3,
        kState_PlayersOut = 4,
        kState_GuestBeaten = 5,
        kState_Done = 6,
    };
    enum EntryKind : int32 {
        kEntry_Gap = 0,
        kEntry_FinalGoal = 1,
        kEntry_Hold = 2,
        kEntry_ChasmGoal = 3,
        kEntry_Pause = 4,
        /// 5 to 13: a course object of kind (entry kind - 5).
        kEntry_FirstObject = 5,
        kEntry_Rat = 12,
        kEntry_Bouncer = 13,
    };
    static constexpr int32 kQueueCapacity = 64;
    static constexpr int32 kMarkCount = 8;
    static constexpr int32 kFirstPieces = 40;
    static constexpr int32 kChasmPieces = 12;
    static constexpr f32 kPieceLength = 3.2f;
    static constexpr f32 kBaseSpeed = -55.0f;
    static constexpr int32 kGuestState_Dying = 4;
    static constexpr int32 kGuestState_Beaten = 23;
    static constexpr int32 kGuestState_RideIn = 30;
    static constexpr int32 kGuestState_Duel = 31;
    static constexpr int32 kGameState_GroundLevel = 143;
    static constexpr int32 kGameState_LastSectionChallenge = 214;

    /// The course of the level whose spawn point (or null) keeps the section values; it looks
    /// up the "bike" point and lays the first floor. Without the "bike" point it logs and stays
    /// inert in state 0.
    BrakkleBikeManager(tbEnv* env, tbSpawnPoint* spawnPoint);
    /// A course whose level places its own pieces: nothing is laid, the state stays 0.
    explicit BrakkleBikeManager(tbEnv* env);
    ~BrakkleBikeManager() override;
    BrakkleBikeManager(const BrakkleBikeManager&) = delete;
    BrakkleBikeManager& operator=(const BrakkleBikeManager&) = delete;

    /// The running course's manager, or null.
    static BrakkleBikeManager* GetInstance() { return s_instance; }
    /// The menu text that tells the bikes' moves, shown as the section begins.
    static constexpr const char* kHintKey = "guest_hint_bike";
    const HudHint* GetHint() const { return m_hint; }

    /// Lays the course out: a floor piece for every spawn point of the floor type and an
    /// obstacle for every one of the obstacle type, added to the screen. The number placed.
    static int32 PlaceCourse(gkEnv* screen);
    /// Spawn points of each type looked at.
    static constexpr uint8 kMaxPieces = 200;

    /// Called when the course is cleared outside challenges (the guest level's controller
    /// takes over from there); none by default.
    using ClearedHook = void (*)(BrakkleBikeManager* course);
    static void SetClearedHook(ClearedHook hook) { s_clearedHook = hook; }

    void Update(float dt) override;

    int32 GetState() const { return m_state.GetState(); }
    tbStateComponent& GetStateComponent() { return m_state; }
    bool IsInert() const { return m_inert != 0; }

    f32 GetScrollSpeed() const override { return m_scrollSpeed; }
    /// Stores the speed and hands it to every layer scroller below the bike start.
    void SetScrollSpeed(f32 speed);
    /// The speed a ramp leap is timed by while the scroll stands still.
    f32 GetIdleSpeed() const { return m_idleSpeed; }
    void SetIdleSpeed(f32 speed) { m_idleSpeed = speed; }
    /// The scroll speed, or the idle speed while the scroll is 0.
    f32 GetEffectiveSpeed() const { return m_scrollSpeed != 0.0f ? m_scrollSpeed : m_idleSpeed; }
    tbActor* GetTrackedObject() const { return m_lastRamp.Get(); }
    void SetTrackedObject(tbActor* obstacle) { m_lastRamp.Set(obstacle); }
    tbActor* GetLastFloatingRamp() const { return m_lastFloatingRamp.Get(); }
    tbActor* GetLastGroundObstacle() const { return m_lastGround.Get(); }
    /// Lays a course object of `kind` at `at` and tracks it as the last ramp or ground obstacle.
    BrakkleBikeObject* PlaceObject(int32 kind, const tbVector3& at, f32 paramA, f32 paramB);
    /// The guest rider has dealt with the last ramp and ground obstacle: both are let go.
    void ForgetObstacles() {
        m_lastFloatingRamp.Set(nullptr);
        m_lastGround.Set(nullptr);
    }
    /// The course pieces move only while it is set.
    bool IsScrolling() const { return m_scrolling != 0; }
    void SetScrolling(bool on) { m_scrolling = on ? 1 : 0; }
    /// A floor piece was laid this frame.
    bool WasPieceSpawned() const { return m_pieceSpawned != 0; }
    void SetPieceSpawned(bool on) { m_pieceSpawned = on ? 1 : 0; }
    /// Floor pieces of the next gap still to lay.
    f32 GetGapCount() const { return m_gapCount; }
    void SetGapCount(f32 pieces) { m_gapCount = pieces; }
    /// The last take-off edge laid, or null once a later piece was not one.
    BrakkleBikeFloor* GetLastTakeOffPiece() const;
    void SetLastTakeOffPiece(BrakkleBikeFloor* piece);
    BrakkleBikeFloor* GetLastPiece() const;
    int32 GetLastFloorKind() const { return m_lastFloorKind; }

    int32 GetSection() const { return m_section; }
    void SetSection(int32 section) { m_section = section; }
    int32 GetPatternCounter() const { return m_patternCounter; }
    void SetPatternCounter(int32 counter) { m_patternCounter = counter; }
    f32 GetTargetSpeed() const { return m_targetSpeed; }
    f32 GetWarningTimer() const { return m_warningTimer; }
    f32 GetFinalTimer() const { return m_finalTimer; }
    f32 GetExitTimer() const { return m_exitTimer; }
    bool IsFinalGoal() const { return m_finalGoal != 0; }
    bool IsWaiting() const { return m_wait != 0; }
    const tbVector3& GetBikeStart() const { return m_bikeStart; }
    /// The spawn point's section values (0 without one).
    f32 GetValueA() const;
    f32 GetValueB() const;
    void SetValueA(f32 value);

    int32 GetQueueLength() const { return m_queueLength; }
    int32 GetReadIndex() const { return m_readIndex; }
    const BikeCourseEntry& GetEntry(int32 index) const { return m_queue[index]; }
    void ClearQueue();

    /// Lays the next floor piece of `kind` and returns it (null when it could not be made).
    BrakkleBikeFloor* SpawnFloorPiece(int32 kind);
    void UpdateTargetSpeed();
    /// Appends an entry; the delay (and, but for the rat and the bouncer, both values) given
    /// in seconds become whole floor pieces at the target speed. False (logged) when full.
    bool PushEntry(int32 kind, f32 lane, f32 delay, f32 paramA, f32 paramB, f32 xOffset = 0.0f);
    /// Appends pattern `n` of the course script; other numbers append nothing.
    void QueuePattern(int32 n);
    /// The next patterns of the section and course set.
    void QueueNextPatterns();
    /// The per-frame course step.
    void UpdateCourse();

    /// The lanes of the script, measured from the view: bottom+, low, middle, high, top-.
    enum Lane : int32 { kLane_Bottom, kLane_Low, kLane_Middle, kLane_High, kLane_Top, kLane_Q, kLane_R };
    f32 GetLaneBase() const;
    /// The world y of one of the five fixed lanes (bottom+ to top-).
    f32 GetLaneY(Lane lane) const;

    // tbStateListener
    void OnEnterState() override;
    void UpdateState() override;

private:
    static BrakkleBikeManager* s_instance;
    static ClearedHook s_clearedHook;

    void Init(tbEnv* env, tbSpawnPoint* spawnPoint);
    void UpdateMarks(f32 dt);
    void HandleEntry(const BikeCourseEntry& entry, f32 edge);
    void AdvanceSection();
    void RestartSpeedRamp(f32 start);
    f32 ViewEdge() const;
    bool AnyGoalCrossed() const;
    int32 GuestState() const;
    void SetGuestState(int32 state);
    void RequestRiderStates(int32 state);
    /// Room for one more entry, dropping the consumed ones first.
    bool MakeRoom();

    tbActorRef m_lastRamp;
    tbActorRef m_lastFloatingRamp;
    tbActorRef m_lastGround;
    int32 m_patternCounter = 0;
    uint8 m_onBike = 0;
    f32 m_warningTimer = 0.0f;
    tbAnimComponent* m_marks[kMarkCount] = {};
    f32 m_exitTimer = 0.0f;
    f32 m_finalTimer = 0.0f;
    uint8 m_finalGoal = 0;
    tbVector3 m_bikeStart;
    int32 m_section = 0;
    uint8 m_scrolling = 0;
    int32 m_readIndex = 0;
    int32 m_queueLength = 0;
    BikeCourseEntry m_queue[kQueueCapacity] = {};
    f32 m_gapCount = 0.0f;
    uint8 m_gapStarted = 0;
    int32 m_lastFloorKind = -1;
    tbStateComponent m_state;
    tbSoundComponent* m_sound = nullptr;
    /// Tells the players what this section wants of them when it begins.
    HudHint* m_hint = nullptr;
    uint8 m_frozenFloor = 0;
    uint8 m_wait = 0;
    uint8 m_pieceSpawned = 0;
    uint8 m_regularSpawned = 0;
    f32 m_scrollSpeed = 0.0f;
    f32 m_idleSpeed = 0.0f;
    f32 m_rampStart = 0.0f;
    f32 m_targetSpeed = kBaseSpeed;
    tbTween m_speedRamp;
    tbActorRef m_lastPiece;
    tbActorRef m_lastTakeOff;
    f32 m_sectionCooldown = 0.0f;
    tbSpawnPoint* m_spawnPoint = nullptr;
    uint8 m_inert = 1;
};
