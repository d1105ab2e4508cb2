#pragma once

#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "framework/gkEnvChallenge.h"
#include "scene/tbComponentContainer.h"
#include "sound/tbSoundComponent.h"
#include "ui/tbMenuImplementor.h"

class TiledRectAnim;
class tbMenuManager;
struct tbProperty;

/// The table row of the challenge last cleared for the first time, carried from the run to
/// the challenge screen; -1 for none.
extern int32 g_newChallengeClear;

/// One challenge attempt: the rules read from the level, the clock, the clear and failure
/// banners, the clear recorded in the save data, the retry menu after a failure and the way
/// back to the challenge screen. Outside challenges it also keeps the timed play's clock.
class ChallengeManager : public gkEnvChallenge, public tbComponentContainer, public tbMenuImplementor {
    TB_COMPONENT_TYPE(ChallengeManager)

public:
    enum Goal : int32 {
        kGoal_CollectRirozudo = 0,
        kGoal_DefeatEnemies = 1,
        kGoal_DefeatBoss = 2,
        kGoal_ReachGoal = 3,
        kGoal_TimedPlay = 4,
        kGoal_Survive = 5,
    };
    enum StartKind : int32 { kStart_FlyIn = 0, kStart_Standing = 1, kStart_Level = 2 };
    enum RunState : int32 { kRun_Running = 0, kRun_Cleared = 1, kRun_Failed = 2 };
    enum RuleKind : int32 { kRule_Stage = 0, kRule_TimedRun = 4 };
    /// Bits of the moves the rules take from the players.
    enum DisabledMove : uint32 {
        kDisable_Attack = 0x1,
        kDisable_DownThrust = 0x2,
        kDisable_Pacifism = 0x4,
        kDisable_Charge = 0x8,
        kDisable_Jump = 0x10,
    };
    static constexpr f32 kTimedPlayLimit = 180.0f;
    static constexpr f32 kRetryDelay = 1.75f;
    static constexpr f32 kRetryDelayGiant = 2.75f;
    static constexpr uint32 kRetryItem = 3;
    static constexpr uint32 kBackItem = 4;
    /// The line under the retry menu that names its keys.
    static constexpr uint32 kKeysItem = 5;
    static constexpr const char* kStrings = "loctext/menus.stb";
    static constexpr const char* kRetryLayout = "menus/retry.mnb";

    /// Kind 4 is the timed play of a session flag; any other a challenge of the current state.
    ChallengeManager(int32 ruleKind, f32 time);
    ~ChallengeManager() override;

    void Update(float dt) override;

    // The screen's calls.
    void LoadRules(tbSpawnManager* spawnManager, tbLevel* level) override;
    /// The goal, the hero, the start, the limits and the moves taken away, from one property list;
    /// public for the rule tables.
    void ReadRules(const tbProperty* entries, uint32 count);
    void ApplyToPlayer(gkEnvPlayer* player) override;
    void OnPlayerRemoved(gkEnvPlayer* player) override;
    void SetHUD(gkEnvHud* hud) override { m_pHUD = hud; }
    const char* GetIntroText() override;
    void ShowClear(bool celebrate = true) override;
    void ShowFailure() override;
    /// Every active player still alive dies, unless the level is finished.
    void KillSurvivors();
    int32 GetAttemptCount() const override { return 0; }
    int32 GetSecondStart() const override { return m_secondPlayerStartInSession; }
    void UpdateHeld(f32) override {}
    void SetTimedPlayMode();

    // What the level's objects tell it and ask of it.
    f32 GetBossValue() const override { return m_bossValue; }
    void SetBossValue(f32 value) { m_bossValue = value; }
    int32 GetStartKind() const override { return m_startKind; }
    bool HasTimeLimit() const override { return m_timeLimit > 0.0f; }
    f32 GetTimeRemaining() const override;
    void AddTime(f32 seconds) override { m_elapsed -= seconds; }
    void AddKills(int32 count) override { m_kills += count; }
    bool CanEnemiesDrop() const override { return m_enemyCantDrop != 1; }
    void StopClock() override { m_clockStopped = 1; }

    // The retry menu.
    void OnSelectAction(uint32 id) override;
    void OnSecondaryAction(uint32 id) override;

    // Read by the tests and the screens.
    int32 GetChallengeIndex() const { return m_challengeIndex; }
    int32 GetGoal() const { return m_goal; }
    uint8 GetHealthStart() const { return m_healthStart; }
    uint8 GetHealthMax() const { return m_healthMax; }
    uint8 GetMagicStart() const { return m_magicStart; }
    uint8 GetMagicMax() const { return m_magicMax; }
    uint32 GetDisabledMoves() const { return m_disabledMoves; }
    f32 GetTimeLimit() const { return m_timeLimit; }
    uint16 GetGoldGoal() const { return m_goldGoal; }
    int32 GetEnemyCount() const { return m_enemyCount; }
    int32 GetSubWeapon(int32 player) const { return player == 0 || player == 1 ? m_subWeapon[player] : 0; }
    f32 GetElapsed() const { return m_elapsed; }
    int32 GetKills() const { return m_kills; }
    int32 GetRunState() const { return m_runState; }
    bool IsCleared() const { return m_runState == kRun_Cleared; }
    bool HasFailed() const { return m_runState == kRun_Failed; }
    f32 GetRunStateTime() const { return m_runStateTime; }
    f32 GetCompleteTimer() const { return m_completeTimer; }
    bool IsMultiplayer() const { return m_multiplayer; }
    tbMenuManager* GetRetryMenu() const { return m_pRetryMenu; }
    bool IsRetryFrameOpening() const { return m_pRetryFrame != nullptr; }
    /// The controller-light colour of the pulse after a clear at pulse time `pulse`.
    static uint32 PulseColour(f32 pulse, f32 direction);

private:
    void PlaceChallengePoints(tbSpawnManager* spawnManager, const tbProperty** entries, uint32* count);
    // The rules in steps: the goal, health and enemy count; the cheats; the hero; the magic,
    // time, gold, barred moves and the start.
    void ReadGoalHealthAndEnemies(const tbProperty* entries, uint32 count);
    void ApplyCheats(const tbProperty* entries, uint32 count);
    void ReadHero(const tbProperty* entries, uint32 count);
    void ReadMovesAndStart(const tbProperty* entries, uint32 count);
    void ReadLoadout(const tbProperty* entries, uint32 count);
    void UpdateTimedPlay(f32 dt);
    /// False when the update ends with the run state.
    bool UpdateRunState(f32 dt);
    void UpdateClock(f32 dt);
    void UpdateFirstPlayer(f32 dt);
    void CheckGoals();
    void PulseLight(f32 dt);
    bool IsClearFinished();
    void FinishAttempt();
    void BuildRetryMenu();
    void PlaySound(int32 event);
    void RefreshLanguage();
    const char* Localize(const char* key) const;

    int32 m_secondPlayerStartInSession = 0;
    TiledRectAnim* m_pRetryFrame = nullptr;
    uint32 m_frameCount = 0;
    f32 m_clockDelay = 0.0f;
    tbMenuManager* m_pRetryMenu = nullptr;
    /// The retry menu reads input only once the buttons held from play are up.
    bool m_retryArmed = false;
    int32 m_challengeIndex = -1;
    int32 m_goal = kGoal_ReachGoal;
    uint8 m_healthStart = 10;
    uint8 m_healthMax = 10;
    uint8 m_magicStart = 50;
    uint8 m_magicMax = 50;
    uint32 m_disabledMoves = 0;
    f32 m_timeLimit = 0.0f;
    uint16 m_goldGoal = 0;
    int32 m_startKind = kStart_Level;
    int32 m_enemyCount = 0;
    f32 m_bossValue = 0.0f;
    int32 m_subWeapon[2] = {0, 0};
    int32 m_enemyCantDrop = 0;
    char m_introText[128] = {};
    tbStringTable m_strings;
    f32 m_elapsed = 0.0f;
    f32 m_standingStartTime = 0.0f;
    gkEnvPlayer* m_pPlayer = nullptr;
    tbSpawnManager* m_pSpawnManager = nullptr;
    gkEnvHud* m_pHUD = nullptr;
    int32 m_kills = 0;
    int32 m_runState = kRun_Running;
    f32 m_runStateTime = 0.0f;
    f32 m_completeTimer = 0.0f;
    f32 m_lightPulse = 0.0f;
    f32 m_lightDirection = 1.0f;
    tbSoundComponent m_sound;
    uint8 m_clockStopped = 0;
    bool m_multiplayer = false;
};
