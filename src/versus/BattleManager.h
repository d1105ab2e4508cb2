#pragma once

#include "core/tbTypes.h"
#include "framework/gkEnvBattle.h"

/// The versus match manager of an arena. It keeps the players the screen reports, the arena it
/// was set up with and the match's no-hazards setting; no match is run yet.
class BattleManager : public gkEnvBattle {
    TB_COMPONENT_TYPE(BattleManager)

public:
    static constexpr int32 kPlayerMax = 8;

    BattleManager();

    void Update(float) override {}
    void OnPlayerAdded(gkEnvPlayer* player) override;
    void OnPlayerRemoved(gkEnvPlayer* player) override;
    void SetupArena(gkEnv* env, tbSpawnManager* spawnManager, tbLevel* level) override;
    bool IsNoHazards() const override { return m_noHazards; }
    void UpdateMatch(f32 dt) override;

    void SetNoHazards(bool on) { m_noHazards = on; }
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
};
