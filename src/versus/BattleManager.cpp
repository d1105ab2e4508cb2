#include "versus/BattleManager.h"

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "versus/BattleBGManager.h"
#include "versus/BattleSettings.h"

BattleManager::BattleManager() {
    static bool s_told = false;
    tbLogOnce(s_told, "BattleManager: versus matches are not run yet\n");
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
    // The match starts here: a random hazards option picks its side now.
    BattleSettings::ResolveHazards();
}

bool BattleManager::IsNoHazards() const { return m_noHazards || !BattleSettings::AreHazardsOn(); }

bool BattleManager::IsSlotInactive(int32 slot) const {
    if (slot < 0) return m_suddenDeath;
    if (!m_suddenDeath) return false;
    for (const gkEnvPlayer* player : m_players) {
        if (player && player->GetPlayerIndex() == slot) return false;
    }
    return true;
}

bool BattleManager::IsBackgroundFlagSet() const {
    if (!m_env) return false;
    const auto* background = static_cast<const BattleBGManager*>(m_env->FindActorByType(BattleBGManager::kTypeKey));
    return background && background->IsBackgroundFlagSet();
}

void BattleManager::UpdateMatch(f32) {}
