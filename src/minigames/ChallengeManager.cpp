#include "minigames/ChallengeManager.h"

#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "minigames/ChallengeTable.h"

ChallengeManager::ChallengeManager(int32 ruleKind, f32 time)
    : m_ruleKind(ruleKind), m_time(time), m_entry(ChallengeTable::FindByState(tbGameFlow::GetState())) {
    static bool s_told = false;
    tbLogOnce(s_told, "ChallengeManager: challenge rules are not played yet\n");
}

void ChallengeManager::SetupLevel(tbSpawnManager* spawnManager, tbLevel* level) {
    m_spawnManager = spawnManager;
    m_level = level;
}

void ChallengeManager::AddPlayer(gkEnvPlayer* player) {
    TB_ASSERT(player, "pPlayer");
    if (!player || m_playerCount >= kPlayerMax) return;
    m_players[m_playerCount++] = player;
}

const char* ChallengeManager::GetTitleText() const { return m_entry ? m_entry->nameKey : ""; }

void ChallengeManager::UpdateHeld(f32) {}

void ChallengeManager::ShowClear() {
    if (m_cleared) return;
    m_cleared = true;
    tbLog("ChallengeManager: the challenge of state %d is cleared\n", tbGameFlow::GetState());
}

void ChallengeManager::Fail() {
    if (m_failed) return;
    m_failed = true;
    tbLog("ChallengeManager: the challenge of state %d failed\n", tbGameFlow::GetState());
}
