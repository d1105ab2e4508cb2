#include "versus/BattleManager.h"

#include "core/tbAssert.h"
#include "scene/tbActor.h"
#include "core/tbLogOnce.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "versus/BattleBGManager.h"
#include "versus/BattleSettings.h"

BattleManager::FighterFactory BattleManager::s_fighterFactory = nullptr;

BattleManager::BattleManager() {
    static bool s_told = false;
    tbLogOnce(s_told, "BattleManager: a match's end and its item spawning are not run yet\n");
}

int32 BattleManager::ResolveCharacterIndex(int32 slot) {
    const BattleSettings::Slot* setup = BattleSettings::GetSlot(slot);
    const int32 index = setup ? setup->character + 1 : kFirstCharacterIndex;
    if (index >= kFirstCharacterIndex && index <= kLastCharacterIndex) return index;
    tbLog("BattleManager: slot %d has character index %d; it plays the default fighter with row %d\n", slot, index,
          kFirstCharacterIndex);
    return kFirstCharacterIndex;
}

tbActor* BattleManager::SpawnFighter(int32 slot, const tbVector3& position, f32 facing) {
    if (!m_env || !s_fighterFactory || !BattleSettings::IsPlayerActive(slot)) return nullptr;
    FighterSpawn spawn;
    spawn.characterIndex = ResolveCharacterIndex(slot);
    spawn.playerIndex = slot;
    spawn.position = position;
    spawn.facing = facing;
    spawn.palette = BattleSettings::GetTeamPalette(slot);
    spawn.basePalette = BattleSettings::GetCharacterPalette(spawn.characterIndex - 1);
    return s_fighterFactory(m_env, spawn);
}

int32 BattleManager::GetItemIndex(int32 itemId) {
    return (itemId >= kFirstItemId && itemId <= kLastItemId) ? itemId - kFirstItemId : -1;
}

void BattleManager::ResetSettings() { BattleSettings::Reset(); }

bool BattleManager::IsMatchRunning() const {
    return !m_hasResult && m_state < kState_Result && BattleSettings::GetBattleMode() == 0;
}

int32 BattleManager::GetScore(int32 teamOrSlot) const {
    return (teamOrSlot >= 0 && teamOrSlot < kPlayerMax) ? m_scores[teamOrSlot] : 0;
}

void BattleManager::SetScore(int32 teamOrSlot, int32 score) {
    if (teamOrSlot >= 0 && teamOrSlot < kPlayerMax) m_scores[teamOrSlot] = score < 0 ? 0 : score;
}

void BattleManager::TakeTeamGem(int32 teamOrSlot) { SetScore(teamOrSlot, GetScore(teamOrSlot) - 1); }

void BattleManager::RankPlayers() {
    for (int32 i = 0; i < kPlayerMax; ++i) {
        int32 place = 0;
        for (int32 j = 0; j < kPlayerMax; ++j) {
            if (j != i && BattleSettings::IsPlayerActive(j) && m_scores[j] > m_scores[i]) ++place;
        }
        m_place[i] = place;
    }
}

bool BattleManager::IsLeader(int32 slot) const {
    if (slot < 0 || slot >= kPlayerMax || m_place[slot] != 0) return false;
    for (int32 j = 0; j < kPlayerMax; ++j) {
        if (j != slot && BattleSettings::IsPlayerActive(j) && m_scores[j] == m_scores[slot]) return false;
    }
    return true;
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

void BattleManager::SetStageEvents(int32 mode) {
    m_stageEvents = mode;
    m_stageEventsOn = mode == kStageEvents_Random ? (tbRandom::Next() & 1u) != 0 : mode != kStageEvents_Off;
}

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

void BattleManager::UpdateMatch(f32 dt) {
    for (btPlayerHUD& hud : m_huds) hud.Update(dt);
}
