#pragma once

#include "core/tbTypes.h"
#include "framework/gkEnvChallenge.h"

struct ChallengeEntry;

/// The manager of a challenge run: the row of its state, the rule kind and time it was made
/// with, the level, players and HUD it was handed, and whether the run failed. It plays no
/// challenge rules yet.
class ChallengeManager : public gkEnvChallenge {
    TB_COMPONENT_TYPE(ChallengeManager)

public:
    static constexpr int32 kPlayerMax = 8;
    enum RuleKind : int32 { kRule_Stage = 0, kRule_TimedRun = 4 };

    ChallengeManager(int32 ruleKind, f32 time);

    void Update(float) override {}
    void SetupLevel(tbSpawnManager* spawnManager, tbLevel* level) override;
    void AddPlayer(gkEnvPlayer* player) override;
    void SetHUD(gkEnvHud* hud) override { m_hud = hud; }
    /// The name key of the state's challenge, empty when the state has none.
    const char* GetTitleText() const override;
    /// Logged once a run; the clear's banner and tally are not shown yet.
    void ShowClear() override;
    /// Logged once a run.
    void Fail() override;
    int32 GetAttemptCount() const override { return m_attempts; }
    int32 GetSecondStart() const override { return m_secondStart; }
    void UpdateHeld(f32 dt) override;
    f32 GetBossValue() const override { return m_bossValue; }
    void SetBossValue(f32 value) { m_bossValue = value; }

    int32 GetRuleKind() const { return m_ruleKind; }
    f32 GetTime() const { return m_time; }
    const ChallengeEntry* GetEntry() const { return m_entry; }
    bool HasFailed() const { return m_failed; }
    bool IsCleared() const { return m_cleared; }
    gkEnvHud* GetHUD() const { return m_hud; }
    int32 GetPlayerCount() const { return m_playerCount; }
    tbLevel* GetLevel() const { return m_level; }

private:
    int32 m_ruleKind;
    f32 m_time;
    const ChallengeEntry* m_entry;
    tbSpawnManager* m_spawnManager = nullptr;
    tbLevel* m_level = nullptr;
    gkEnvPlayer* m_players[kPlayerMax] = {};
    int32 m_playerCount = 0;
    gkEnvHud* m_hud = nullptr;
    int32 m_attempts = 0;
    int32 m_secondStart = 0;
    bool m_failed = false;
    bool m_cleared = false;
    f32 m_bossValue = 0.0f;
};
