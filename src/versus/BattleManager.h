#pragma once

#include "core/tbTypes.h"
#include "framework/gkEnvBattle.h"

/// The versus match manager of an arena. It keeps the players the screen reports, the arena it
/// was set up with, the hazards in force, its state word and its sudden-death flag; no match
/// is run yet.
class BattleManager : public gkEnvBattle {
    TB_COMPONENT_TYPE(BattleManager)

public:
    static constexpr int32 kPlayerMax = 8;

    BattleManager();

    void Update(float) override {}
    void OnPlayerAdded(gkEnvPlayer* player) override;
    void OnPlayerRemoved(gkEnvPlayer* player) override;
    void SetupArena(gkEnv* env, tbSpawnManager* spawnManager, tbLevel* level) override;
    /// This manager's own switch, or the hazards in force switched off.
    bool IsNoHazards() const override;
    void UpdateMatch(f32 dt) override;
    bool IsSlotInactive(int32 slot) const override;
    int32 GetBattleState() const override { return m_state; }
    /// The flag of the stage's background manager on the arena's screen.
    bool IsBackgroundFlagSet() const override;

    void SetNoHazards(bool on) { m_noHazards = on; }
    void SetBattleState(int32 state) { m_state = state; }
    bool HasResult() const override { return m_hasResult; }
    /// A decided round's result: the flag and one entry per slot, kept as they are set (the
    /// rounds that decide them are not run yet).
    void SetResult(bool decided) { m_hasResult = decided; }
    void SetSlotResult(int32 slot, int32 result) {
        if (slot >= 0 && slot < kPlayerMax) m_slotResults[slot] = result;
    }
    int32 GetSlotResult(int32 slot) const override {
        return (slot >= 0 && slot < kPlayerMax) ? m_slotResults[slot] : 0;
    }
    /// Set when a round's time runs out on a tie with sudden death switched on.
    void SetSuddenDeath(bool on) { m_suddenDeath = on; }
    bool IsSuddenDeath() const { return m_suddenDeath; }
    int32 GetPlayerCount() const { return m_playerCount; }
    gkEnv* GetArenaEnv() const { return m_env; }
    tbLevel* GetArenaLevel() const { return m_level; }

private:
    gkEnvPlayer* m_players[kPlayerMax] = {};
    int32 m_playerCount = 0;
    gkEnv* m_env = nullptr;
    tbSpawnManager* m_spawnManager = nullptr;
    tbLevel* m_level = nullptr;
    bool m_noHazards = false;
    int32 m_state = 0;
    bool m_hasResult = false;
    int32 m_slotResults[kPlayerMax] = {};
    bool m_suddenDeath = false;
};
