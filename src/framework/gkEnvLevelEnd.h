#pragma once

#include "core/tbTypes.h"
#include "framework/gkLevelExit.h"

class gkEnv;
struct SaveData;
struct StageResultRecord;

/// How a level of the gameplay screen ends: a stage cleared, a king-campaign level completed,
/// an exit into another level, a restart or the death of the last player. It owns the table
/// lookups that tie levels to the slot's progress bits, picks the next game state with its
/// fades, and keeps what a restart keeps of the level. The screen owns one and forwards its
/// level-end calls to it.
class gkEnvLevelEnd {
public:
    explicit gkEnvLevelEnd(gkEnv& env) : m_env(env) {}
    gkEnvLevelEnd(const gkEnvLevelEnd&) = delete;
    gkEnvLevelEnd& operator=(const gkEnvLevelEnd&) = delete;

    static uint64 GetLevelProgressMask(int32 state);
    static uint64 GetCurrentLevelProgressMask();
    static bool IsCurrentLevelCompleted();
    static bool IsLevelCompleted(int32 state);
    static bool IsStageCleared(int32 stage);
    static void MarkLevelProgress(SaveData* slotRecord, int32 state);

    void CompleteStage();
    void CompleteLevel(bool markProgress, bool secret, bool wipe);
    void ExitLevel(int32 state, bool carry, bool instant, bool slow);
    bool ExitLevelTo(const gkLevelExit& exit);
    void OnLevelExit();
    void RestartLevel(bool quick);
    /// Asks for a restart of the level on the screen's next update.
    void RequestRestart();
    /// True from the request until the screen is gone.
    bool IsRestartRequested() const { return m_restartRequest != kRestart_None; }
    /// The screen's update: a pending request restarts the level. When the game is already
    /// changing state, the caller chose where the restart leads: the level is then only marked
    /// as restarted and its state kept, so the change under way stays the only one.
    void UpdateRestartRequest();
    void OnLastPlayerDied(bool quick);
    void StoreLevelState();
    void SetBossReward(int32 value, bool onlyFirst);
    void ExitWithWhiteWipe();
    /// Leaves a sepia scene for the session's next state: out through a pale blue fade over
    /// 2 s, in over 3 s, with no hold between.
    void LeaveWithSepiaFade();
    void ExitToZovaScene(bool toGlade);
    bool AreAllCheckpointsBroken() const;
    static bool AreAllCheckpointsBrokenNow();
    void SetGuestCheckpointCount(int32 count);
    void SetCompletionLock(bool on) { m_completionLock = on ? 1 : 0; }
    void SetKingBonus(bool on) { m_kingBonus = on ? 1 : 0; }
    void SetRespawnKind(bool on) { m_respawnKind = on ? 1 : 0; }
    bool IsStageClearDone() const { return m_stageClearDone != 0; }
    bool IsLevelExitDone() const { return m_levelExitDone != 0; }

private:
    enum RestartRequest : uint8 { kRestart_None = 0, kRestart_Pending = 1, kRestart_Done = 2 };

    void StoreMoneyBags();
    /// How a cleared stage is left: the plain way on to the next stage, or the ending.
    struct StageClearWay {
        bool normal = true;
        bool ending = false;
    };
    /// A stage's clear in the save's progress, and what it says about the way out.
    void RecordStageProgress(int32 state, uint32 hero, StageClearWay* way, StageResultRecord& result);
    void LeaveClearedStage(int32 state, uint32 hero, const StageClearWay& way);
    /// The house levels' own say over a first clear and its scene, and the card houses' result
    /// flags.
    void ApplyHouseClear(int32 state, bool* firstClear, bool* scene, StageResultRecord& result) const;

    gkEnv& m_env;
    uint8 m_stageClearDone = 0;
    uint8 m_levelExitDone = 0;
    uint8 m_completionLock = 0;
    uint8 m_kingBonus = 0;
    uint8 m_respawnKind = 1;
    uint8 m_restartRequest = kRestart_None;
};
