#include "versus/BattleManager.h"

#include "core/tbAssert.h"

BattleManager::BattleManager() {
    static bool s_told = false;
    if (!s_told) {
        s_told = true;
        tbLog("BattleManager: versus matches are not run yet\n");
    }
}

void BattleManager::OnPlayerAdded(gkEnvPlayer* player) {
    for (gkEnvPlayer*& slot : m_players) {
        if (slot == player) return;
    }
    for (gkEnvPlayer*& slot : m_players) {
        if (slot) continue;
        slot = player;
        ++m_playerCount;
        return;
    }
}

void BattleManager::OnPlayerRemoved(gkEnvPlayer* player) {
    for (gkEnvPlayer*& slot : m_players) {
        if (slot != player || !player) continue;
        slot = nullptr;
        --m_playerCount;
    }
}

void BattleManager::SetupArena(gkEnv* env, tbSpawnManager* spawnManager, tbLevel* level) {
    m_env = env;
    m_spawnManager = spawnManager;
    m_level = level;
}

void BattleManager::UpdateMatch(f32) {}
