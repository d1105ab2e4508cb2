#pragma once

#include "core/tbTypes.h"
#include "framework/SaveData.h"
#include "npc/MuseumWall.h"
#include "npc/NPCBehavior.h"
#include "scene/tbComponent.h"

/// The guard of the alchemist's Hall of Laurels ("museumGuardDevove"), who runs its timed run.
/// He keeps a copy of the slot from when he was made (or a retry was accepted), holds the wall
/// up while the run is armed, walks the hero in and drops the wall behind her. A retry runs the
/// challenge clock on the HUD for up to 210 s and kills the hero at the limit. When the level
/// comes back after a run he greets the hero with the result: the tip, the best time in whole
/// seconds, the achievement and the song scroll for a run within the limit. A failed retry puts
/// the slot back as it was when the retry began, the play time apart.
class MuseumGuardDevove : public NPCBehavior {
    TB_COMPONENT_TYPE(MuseumGuardDevove)

public:
    /// The museum's stages as the session keeps them.
    enum Stage : int32 {
        kStage_NotStarted = 0,
        kStage_FirstRun = 1,
        kStage_FirstCleared = 2,
        kStage_Greeted = 3,
        kStage_RetryAccepted = 4,
        kStage_RetryRunning = 5,
        kStage_RetryCleared = 7,
        kStage_RetryFailed = 8,
    };
    static constexpr f32 kTimeLimit = 210.0f;
    static constexpr uint32 kDialogue_Haunted = 0x800u;
    static constexpr uint64 kProgress_Cleared = 0x400000u;
    static constexpr f32 kWalkInDistance = 8.0f;
    static constexpr f32 kTrapDistance = 12.8f;
    static constexpr f32 kShakeMagnitude = 3.0f, kShakeTime = 2.0f;
    static constexpr f32 kGreetX = -4.8f, kGreetY = 1.40075f;
    static constexpr f32 kCheckpointX = 12.8f, kCheckpointY = 0.3f;
    static constexpr uint16 kFirstClearTip = 500, kClearTip = 750;
    static constexpr int32 kBestTimeStat = 6;
    static constexpr int32 kAchievement = 49;
    static constexpr int32 kSongScrollItem = 31;
    static constexpr int32 kSongScrollTypeKey = 135;
    static constexpr f32 kSongX = -1.6f, kSongY = 6.4f;
    static constexpr int32 kSound_WallRise = 193, kSound_WallDrop = 195, kSound_WallLanded = 196;
    static constexpr int32 kMusic_Hall = 60, kMusic_FirstRun = 533, kMusic_Retry = 541;
    static constexpr int32 kHallPalette = 115;
    /// The developer scene numbers that force a result: 20 the first clear, 21 a failed retry,
    /// 22 a cleared retry, 23 the cleared hall.
    static constexpr int32 kScene_FirstCleared = 20, kScene_RetryFailed = 21, kScene_RetryCleared = 22;
    static constexpr int32 kScene_HallCleared = 23;
    static constexpr const char* kKey_Idle = "HallOfLaurels_05_02";
    static constexpr const char* kKey_FirstCleared = "HallOfLaurels_04";
    static constexpr const char* kKey_RetryFailed = "HallOfLaurels_11";
    static constexpr const char* kKey_Cleared = "HallOfLaurels_10";
    static constexpr const char* kKey_Retry = "HallOfLaurels_13";

    explicit MuseumGuardDevove(const Context& context);
    ~MuseumGuardDevove() override;

    void Update(float dt) override;

    bool IsArmed() const { return m_armed != 0; }
    bool IsClosed() const { return m_closed != 0; }
    bool IsClockRunning() const { return m_clockRunning != 0; }
    bool IsGreetPending() const { return m_greetPending != 0; }
    bool WillGiveSong() const { return m_giveSong != 0; }
    const SaveData& GetSlotSnapshot() const { return m_slotSnapshot; }
    const MuseumWall& GetWall() const { return m_wall; }

private:
    void Greet(int32 stage, tbVector3 npcPosition);
    void RecordResult();
    void ArmRetry();
    void WatchEntry();
    void RunClock(f32 dt);
    void FinishDrop();
    void FinishGreeting();
    void StartClock() const;

    uint8 m_closed = 0;
    uint8 m_clockRunning = 0;
    SaveData m_slotSnapshot;
    uint8 m_greetPending = 0;
    uint8 m_armed = 0;
    MuseumWall m_wall;
    uint8 m_giveSong = 0;
};
