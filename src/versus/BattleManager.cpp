#include "versus/BattleManager.h"

#include <cstdio>
#include <cstring>

#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "framework/EntityFactory.h"
#include "framework/GameStateTable.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkPauseHooks.h"
#include "scene/tbActor.h"
#include "scene/tbPropertyList.h"
#include "scene/tbSpawnMarker.h"
#include "core/tbHash.h"
#include "world/tbSpawnManager.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "render/tbRenderDevice.h"
#include "world/tbGameCamera.h"
#include "framework/gkEnvAutoScroll.h"
#include "versus/BattleBGManager.h"
#include "versus/BattleHudPlate.h"
#include "versus/BattlePlatterLoot.h"
#include "versus/BattleResults.h"
#include "versus/BattleSettings.h"
#include "versus/BattleStageTable.h"
#include "versus/BattleStoryRecord.h"
#include "versus/BattleTargetManager.h"

BattleManager::FighterFactory BattleManager::s_fighterFactory = nullptr;
BattleManager::PlateFactory BattleManager::s_plateFactory = nullptr;
BattleManager::BrainSetter BattleManager::s_brainSetter = nullptr;
BattleManager::ScoreHudFactory BattleManager::s_scoreHudFactory = nullptr;
BattleManager::ScoreHudFactory BattleManager::s_matchClockFactory = nullptr;

namespace {

// Name colours by team + 1: no team, then the three teams.
constexpr uint32 kBattleTeamColors[] = {0xFFFFFFFFu, 0xFFFC7800u, 0xFF0010ACu, 0xFF00B800u};

}  // namespace

uint32 BattleManager::GetTeamColor(int32 team) {
    constexpr int32 last = int32(sizeof(kBattleTeamColors) / sizeof(kBattleTeamColors[0])) - 1;
    const int32 row = team + 1 < 0 ? 0 : (team + 1 > last ? last : team + 1);
    return kBattleTeamColors[row];
}

bool BattleManager::IsFinalCountdown() const {
    return HasTimeLimit() && !m_hasResult && m_state < kState_Result && GetTimeLeft() > 0.0f &&
           GetTimeLeft() <= kFinalCountdown;
}

BattleManager::BattleManager() = default;

bool BattleManager::AreLivesLimited(int32 slot) const {
    const BattleResults::Record* record = BattleResults::Get(slot);
    return record && record->livesLimited;
}

int32 BattleManager::GetLifeCount(int32 slot) const {
    const BattleResults::Record* record = BattleResults::Get(slot);
    return record ? record->lives : 0;
}

void BattleManager::DealLives(int32 slot, int32 stock) {
    if (BattleResults::Record* record = BattleResults::Get(slot)) {
        record->lives = stock;
        record->livesLimited = stock > 0;
    }
}

void BattleManager::SetLifeCount(int32 slot, int32 count) {
    if (BattleResults::Record* record = BattleResults::Get(slot)) {
        record->lives = count;
        record->livesLimited = true;
    }
}

bool BattleManager::IsOutOfLives(int32 slot, int32 deaths) const {
    return AreLivesLimited(slot) && GetLifeCount(slot) <= deaths;
}

int32 BattleManager::GetLivesLeft(int32 slot) const {
    if (!AreLivesLimited(slot)) return 0;
    const gkEnvPlayer* fighter = nullptr;
    for (const gkEnvPlayer* player : m_players) {
        if (player && player->GetPlayerIndex() == slot) fighter = player;
    }
    return GetLifeCount(slot) - (fighter ? fighter->GetDeathCount() : 0);
}

int32 BattleManager::FindStealTarget(int32 slot, bool keepsOne) const {
    const int32 kind = BattleSettings::GetMode();
    if (!IsSlot(slot) || !BattleSettings::AreTeamsOn() || !AreLivesLimited(slot)) return -1;
    if (kind == BattleSettings::kKind_Targets || kind == BattleSettings::kKind_Story) return -1;
    const int32 team = BattleSettings::GetTeamOrSlot(slot);
    const int32 spare = keepsOne ? 2 : 1;
    for (int32 other = 0; other < kPlayerMax; ++other) {
        if (other == slot || !BattleSettings::IsPlayerActive(other) || !AreLivesLimited(other)) continue;
        if (BattleSettings::GetTeamOrSlot(other) != team) continue;
        if (GetLivesLeft(other) >= spare) return other;
    }
    return -1;
}

bool BattleManager::TakeLife(int32 slot, int32 from) {
    BattleResults::Record* taker = BattleResults::Get(slot);
    BattleResults::Record* giver = BattleResults::Get(from);
    if (!taker || !giver || slot == from || giver->lives <= 0) return false;
    --giver->lives;
    ++taker->lives;
    return true;
}

BattleManager::BossHooks BattleManager::s_bossHooks;
bool BattleManager::s_mirrorPhaseWon = false;

BattleManager::~BattleManager() {
    s_mirrorPhaseWon = false;
    m_roulette.End(nullptr);
    // The captive's slot was the stage's own: the next match must not build it a fighter.
    if (BattleSettings::Slot* slot = IsSlot(m_captiveSlot) ? BattleSettings::GetSlot(m_captiveSlot) : nullptr) {
        slot->character = BattleSettings::kNoCharacter;
        slot->computerLevel = 0;
        slot->temporary = 0;
    }
    if (BattleSettings::Slot* slot = IsSlot(m_opponentSlot) ? BattleSettings::GetSlot(m_opponentSlot) : nullptr) {
        slot->character = BattleSettings::kNoCharacter;
        slot->computerLevel = 0;
        slot->temporary = 0;
    }
    if (m_allyCount > 0) {
        for (int32 i = 0; i < m_allyCount; ++i) {
            BattleSettings::Slot* slot = BattleSettings::GetSlot(m_allySlots[i]);
            slot->character = BattleSettings::kNoCharacter;
            slot->computerLevel = 0;
            slot->temporary = 0;
        }
        for (int32 slot = 0; slot < kPlayerMax; ++slot) BattleSettings::GetSlot(slot)->team = m_keptTeams[slot];
        BattleSettings::SetTeamsOn(m_keptTeamsOn);
    }
    for (BattleHudPlate*& hud : m_huds) {
        delete hud;
        hud = nullptr;
    }
    delete m_scoreHud;
    delete m_matchClock;
    delete m_pauseMenu;
    delete m_targetManager;
    BattleCharacterTable::Release();
}

bool BattleManager::LoadCharacterAttributes(int32 characterIndex, BattleCharacterAttributes* out) {
    return BattleCharacterTable::LoadAttributes(characterIndex, out);
}

int32 BattleManager::ResolveCharacterIndex(int32 slot) {
    const BattleSettings::Slot* setup = BattleSettings::GetSlot(slot);
    const int32 index = setup ? setup->character + 1 : kFirstCharacterIndex;
    if (index >= kFirstCharacterIndex && index <= kLastCharacterIndex) return index;
    tbLog("BattleManager: slot %d has character index %d; it plays the default fighter with row %d\n", slot, index,
          kFirstCharacterIndex);
    return kFirstCharacterIndex;
}

const char* BattleManager::GetFairyBundle(int32 slot) {
    return BattleCharacterTable::GetFairyBundle(ResolveCharacterIndex(slot));
}

tbActor* BattleManager::SpawnFighter(int32 slot, const tbVector3& position, f32 facing) {
    if (!m_env || !s_fighterFactory || !BattleSettings::IsPlayerActive(slot)) return nullptr;
    FighterSpawn spawn;
    spawn.characterIndex = ResolveCharacterIndex(slot);
    spawn.playerIndex = slot;
    spawn.position = position;
    spawn.facing = facing;
    // A fighter shows its own colours, except in team play, where the team's colour tells the
    // sides apart; a fighter without palettes of its own keeps its slot's.
    const int32 own = BattleSettings::GetMatchPaletteIndex(slot);
    spawn.palette = own >= 0 && !BattleSettings::AreTeamsActive() ? own : BattleSettings::GetTeamPalette(slot);
    spawn.basePalette = BattleSettings::GetCharacterPalette(spawn.characterIndex - 1);
    spawn.bundle = BattleCharacterTable::GetAnimBundle(spawn.characterIndex);
    spawn.hasAttributes = LoadCharacterAttributes(spawn.characterIndex, &spawn.attributes);
    return s_fighterFactory(m_env, spawn);
}

namespace {

bool BattleManagerMarkerHas(const tbSpawnMarker& marker, const char* key) {
    const uint32 hash = tbHash::HashString(key);
    for (uint32 i = 0; i < marker.m_propertyCount; ++i) {
        if (marker.m_properties[i].m_nameHash == hash) return true;
    }
    return false;
}

}  // namespace

bool BattleManager::PickRespawnPoint(int32 slot, tbVector3* point, f32* facing, bool nearest) {
    if (m_respawnerCount == 0 || slot < 0 || slot >= kPlayerMax) return false;
    ReleaseRespawner(slot);
    int32 pick = -1;
    if (nearest && point) {
        f32 best = 0.0f;
        for (int32 i = 0; i < m_respawnerCount; ++i) {
            if (m_respawnerHolder[i] >= 0) continue;
            const tbVector3 d = m_respawners[i] - *point;
            const f32 distance = d.x * d.x + d.y * d.y;
            if (pick < 0 || distance < best) {
                pick = i;
                best = distance;
            }
        }
    }
    for (int32 i = 0; i < m_respawnerCount && pick < 0; ++i) {
        if (m_respawnerNumber[i] == slot && m_respawnerHolder[i] < 0) pick = i;
    }
    for (int32 i = 0; i < m_respawnerCount && pick < 0; ++i) {
        if (m_respawnerHolder[i] < 0) pick = i;
    }
    // Every respawner is held: the slot's own (or its share of them) all the same.
    if (pick < 0) pick = slot % m_respawnerCount;
    m_respawnerHolder[pick] = slot;
    if (point) *point = m_respawners[pick];
    if (facing) *facing = m_respawnerFacing[pick];
    return true;
}

int32 BattleManager::GetRespawnerHolderOf(int32 slot) const {
    for (int32 i = 0; i < m_respawnerCount; ++i) {
        if (m_respawnerHolder[i] == slot) return i;
    }
    return -1;
}

int32 BattleManager::BringOnStoryOpponent() {
    BattleSettings::OpponentGroup* group = BattleSettings::GetCurrentOpponentGroup();
    if (!group || group->count <= 0 || IsSlot(m_opponentSlot)) return m_opponentSlot;
    int32 entry = group->current < 0 ? 0 : group->current;
    while (entry < group->count && entry < BattleSettings::kLineUpGroupMax &&
           (group->entries[entry].beaten || group->entries[entry].skipped || group->entries[entry].ally))
        ++entry;
    if (entry >= group->count || entry >= BattleSettings::kLineUpGroupMax) return -1;
    int32 slot = -1;
    for (int32 i = 1; i < kPlayerMax && slot < 0; ++i) {
        if (!BattleSettings::IsPlayerActive(i)) slot = i;
    }
    if (slot < 0) {
        tbLog("BattleManager: no free slot for the story's opponent\n");
        return -1;
    }
    const int32 difficulty = BattleStoryRecord::s_difficulty;
    BattleSettings::Slot* setup = BattleSettings::GetSlot(slot);
    setup->character = group->entries[entry].character;
    setup->computerLevel = kStoryOpponentLevels[difficulty < 0 ? 0 : (difficulty > 2 ? 2 : difficulty)];
    setup->temporary = BattleSettings::kSlotAttribute_Filled;
    // The index names the next opponent to come: the one brought on now is in the arena, and
    // its knock-out brings on whoever follows it (itself again only when the next entry is
    // its own character).
    group->current = entry + 1;
    m_opponentSlot = slot;
    return slot;
}

int32 BattleManager::BringOnStoryAllies() {
    BattleSettings::OpponentGroup* group = BattleSettings::GetCurrentOpponentGroup();
    if (!group || m_allyCount > 0) return m_allyCount;
    const int32 difficulty = BattleStoryRecord::s_difficulty;
    for (int32 entry = 0; entry < group->count && entry < BattleSettings::kLineUpGroupMax; ++entry) {
        if (!group->entries[entry].ally) continue;
        int32 slot = -1;
        for (int32 i = 1; i < kPlayerMax && slot < 0; ++i) {
            if (!BattleSettings::IsPlayerActive(i)) slot = i;
        }
        if (slot < 0) {
            tbLog("BattleManager: no free slot for the story's ally\n");
            break;
        }
        BattleSettings::Slot* setup = BattleSettings::GetSlot(slot);
        setup->character = group->entries[entry].character;
        setup->computerLevel = kStoryOpponentLevels[difficulty < 0 ? 0 : (difficulty > 2 ? 2 : difficulty)];
        setup->temporary = BattleSettings::kSlotAttribute_Filled;
        m_allySlots[m_allyCount++] = slot;
    }
    if (m_allyCount == 0) return 0;
    m_keptTeamsOn = BattleSettings::AreTeamsOn();
    for (int32 slot = 0; slot < kPlayerMax; ++slot) {
        BattleSettings::Slot* setup = BattleSettings::GetSlot(slot);
        m_keptTeams[slot] = setup->team;
        const bool players =
            IsStoryAlly(slot) || (slot < BattleStoryRecord::kHumanMax && BattleSettings::IsSlotPlaying(slot, false));
        setup->team = players ? kStoryPlayersTeam : kStoryOpponentsTeam;
    }
    BattleSettings::SetTeamsOn(true);
    return m_allyCount;
}

bool BattleManager::IsStoryAlly(int32 slot) const {
    for (int32 i = 0; i < m_allyCount; ++i) {
        if (m_allySlots[i] == slot) return true;
    }
    return false;
}

bool BattleManager::CreateOpponent(int32 slot, int32 character) {
    if (character < 0 || character >= BattleSettings::kCharacterCount || !ReplaceFighter(slot, character, false)) {
        tbLog("BattleManager: no opponent of character %d can come on in slot %d; the slot keeps its fighter\n",
              character, slot);
        return false;
    }
    return true;
}

tbActor* BattleManager::ReplaceFighter(int32 slot, int32 character, bool inPlace) {
    BattleSettings::Slot* setup = BattleSettings::GetSlot(slot);
    gkEnvPlayer* old = IsSlot(slot) ? GetPlayer(slot) : nullptr;
    tbActor* oldActor = old ? old->GetActor() : nullptr;
    if (!s_fighterFactory || !m_env || !setup || !oldActor) return nullptr;
    tbVector3 at = oldActor->GetPosition();
    f32 facing = oldActor->IsFacingLeft() ? -1.0f : 1.0f;
    if (!inPlace) PickRespawnPoint(slot, &at, &facing, false);
    const int32 kept = setup->character;
    setup->character = character;
    // A slot holds one fighter: the old one leaves the screen's tables before the new one joins.
    m_env->RemovePlayer(old);
    m_env->SetPlayerActive(old, false, true);
    tbActor* fighter = SpawnFighter(slot, at, facing);
    if (!fighter) {
        setup->character = kept;
        m_env->AddPlayer(old);
        return nullptr;
    }
    oldActor->Destroy();
    setup->activeCharacter = character;
    return fighter;
}

void BattleManager::ReleaseRespawner(int32 slot) {
    for (int32& holder : m_respawnerHolder) {
        if (holder == slot) holder = -1;
    }
}

gkEnvPlayer* BattleManager::GetPlayer(int32 slot) const {
    TB_ASSERT(slot >= 0 && slot < kPlayerMax, "uPlayerIndex < BattleDefines::kPlayerMax");
    for (gkEnvPlayer* player : m_players) {
        if (player && player->GetPlayerIndex() == slot) return player;
    }
    return nullptr;
}

bool BattleManager::RespawnPlayer(int32 slot, int32 character) {
    if (ReplaceFighter(slot, character, true)) return true;
    static bool s_told = false;
    tbLogOnce(s_told,
              "BattleManager: a fighter cannot be replaced here (no factory or no fighter); the slot keeps its own\n");
    return false;
}

bool BattleManager::SetComputerBrain(int32 slot, int32 level, int32 character) const {
    gkEnvPlayer* player = IsSlot(slot) ? GetPlayer(slot) : nullptr;
    return player && s_brainSetter && s_brainSetter(player, level, character);
}

int32 BattleManager::SpawnFighters() {
    if (!m_env) return 0;
    int32 built = 0;
    for (int32 slot = 0; slot < kPlayerMax; ++slot) {
        if (!BattleSettings::IsPlayerActive(slot)) continue;
        tbVector3 at;
        f32 facing = 1.0f;
        if (!PickRespawnPoint(slot, &at, &facing)) {
            static bool s_told = false;
            tbLogOnce(s_told, "BattleManager: the arena has no respawners; the fighters start at its origin\n");
        }
        if (SpawnFighter(slot, at, facing)) ++built;
    }
    RankPlayers();
    return built;
}

int32 BattleManager::GetItemIndex(int32 itemId) {
    return (itemId >= kFirstItemId && itemId <= kLastItemId) ? itemId - kFirstItemId : -1;
}

int32 BattleManager::ChoosePlatterLoot(const tbVector3&) const {
    const bool targets = m_targetManager != nullptr || BattleTargetManager::IsTargetMatch();
    return BattlePlatterLoot::Choose(tbRandom::UnitF(), targets);
}

bool BattleManager::AreItemsDropping() const {
    const int32 kind = BattleSettings::GetMode();
    return m_playerCount > 0 && m_spawnAllowed && !IsLineUpRunning() && !m_hasResult && m_state < kState_Result &&
           (kind == BattleSettings::kKind_Versus || kind == BattleSettings::kKind_Story);
}

int32 BattleManager::GetTreasureGoal() const {
    return BattleSettings::GetBattleMode() == BattleSettings::kGameMode_Treasure ? m_targetScore : 0;
}

int32 BattleManager::GetMatchRule() const { return BattleSettings::GetBattleMode(); }

int32 BattleManager::GetBattleKind() const { return BattleSettings::GetMode(); }

tbVector3 BattleManager::GetStageScrollVelocity() const {
    return g_autoScroll ? g_autoScroll->GetScrollVelocity() : tbVector3();
}

void BattleManager::ResetSettings() { BattleSettings::Reset(); }

bool BattleManager::IsMatchRunning() const {
    // The story's ending plays on an arena whose gems stay in play.
    if (tbGameFlow::GetState() == GAMESTATE_BATTLE_STORY_OUTRO) return true;
    return !m_hasResult && m_state < kState_Result && BattleSettings::GetBattleMode() == 0;
}

int32 BattleManager::GetScore(int32 teamOrSlot) const {
    return (teamOrSlot >= 0 && teamOrSlot < kPlayerMax) ? m_scores[teamOrSlot] : 0;
}

void BattleManager::SetScore(int32 teamOrSlot, int32 score) {
    if (teamOrSlot < 0 || teamOrSlot >= kPlayerMax) return;
    const int32 before = m_scores[teamOrSlot];
    m_scores[teamOrSlot] = score < 0 ? 0 : score;
    if (m_scores[teamOrSlot] == before) return;
    RankPlayers();
    if (BattleSettings::GetBattleMode() != BattleSettings::kGameMode_Treasure) return;
    for (int32 slot = 0; slot < kPlayerMax; ++slot) {
        if (m_huds[slot] && BattleSettings::GetTeamOrSlot(slot) == teamOrSlot)
            m_huds[slot]->FlashGems(m_scores[teamOrSlot] > before);
    }
}

void BattleManager::TakeTeamGem(int32 teamOrSlot) { SetScore(teamOrSlot, GetScore(teamOrSlot) - 1); }

void BattleManager::OnGemCollected(int32 slot) {
    // A gem picked up after the final blow no longer changes the result.
    if (!IsSlot(slot) || !IsMatchRunning()) return;
    const int32 team = BattleSettings::GetTeamOrSlot(slot);
    SetScore(team, GetScore(team) + 1);
}

bool BattleManager::HasStoryBoss() const {
    return BattleSettings::GetMode() == BattleSettings::kKind_Story && s_bossHooks.present && s_bossHooks.present();
}

int32 BattleManager::GetLeadMargin() {
    const int32 mode = BattleSettings::GetBattleMode();
    return (mode == 0 || mode == 4) ? 3 : 2;
}

void BattleManager::RankPlayers() {
    const auto score = [this](int32 slot) { return GetScore(BattleSettings::GetTeamOrSlot(slot)); };
    int32 last = 0;
    for (int32 i = 0; i < kPlayerMax; ++i) {
        int32 place = 0;
        for (int32 j = 0; j < kPlayerMax; ++j) {
            if (j != i && BattleSettings::IsPlayerActive(j) && score(j) > score(i)) ++place;
        }
        m_place[i] = place;
        if (BattleSettings::IsPlayerActive(i) && place > last) last = place;
    }
    const bool over = m_hasResult || m_state >= kState_Won;
    const int32 margin = GetLeadMargin();
    for (int32 i = 0; i < kPlayerMax; ++i) {
        m_leading[i] = m_trailing[i] = m_matchPoint[i] = false;
        if (over || !BattleSettings::IsPlayerActive(i)) continue;
        int32 best = score(i), nextBest = -1;
        for (int32 j = 0; j < kPlayerMax; ++j) {
            if (j == i || !BattleSettings::IsPlayerActive(j)) continue;
            if (BattleSettings::GetTeamOrSlot(j) == BattleSettings::GetTeamOrSlot(i)) continue;
            if (score(j) > best) best = score(j);
            if (score(j) > nextBest) nextBest = score(j);
        }
        m_leading[i] = m_place[i] == 0 && nextBest >= 0 && score(i) - nextBest >= margin;
        m_trailing[i] = m_place[i] == last && m_place[i] != 0 && best - score(i) >= margin;
        m_matchPoint[i] = IsLeader(i) && m_targetScore > 1 && score(i) + 1 >= m_targetScore && IsMatchRunning();
    }
    m_leaderDisplay = false;
    for (bool point : m_matchPoint) m_leaderDisplay = m_leaderDisplay || point;
    for (gkEnvPlayer* player : m_players) {
        const int32 slot = player ? player->GetPlayerIndex() : -1;
        if (slot >= 0 && slot < kPlayerMax) player->SetMatchStanding(m_place[slot], m_matchPoint[slot]);
    }
}

bool BattleManager::IsLeader(int32 slot) const {
    if (slot < 0 || slot >= kPlayerMax || m_place[slot] != 0) return false;
    const int32 own = BattleSettings::GetTeamOrSlot(slot);
    for (int32 j = 0; j < kPlayerMax; ++j) {
        if (j == slot || !BattleSettings::IsPlayerActive(j) || BattleSettings::GetTeamOrSlot(j) == own) continue;
        if (GetScore(BattleSettings::GetTeamOrSlot(j)) == GetScore(own)) return false;
    }
    return true;
}

bool BattleManager::IsSlotLeading(int32 slot) const { return slot >= 0 && slot < kPlayerMax && m_leading[slot]; }

bool BattleManager::IsSlotTrailing(int32 slot) const { return slot >= 0 && slot < kPlayerMax && m_trailing[slot]; }

void BattleManager::OnPlayerAdded(gkEnvPlayer* player) {
    for (gkEnvPlayer*& slot : m_players) {
        if (slot == player) return;
    }
    for (gkEnvPlayer*& slot : m_players) {
        if (slot) continue;
        slot = player;
        ++m_playerCount;
        const int32 index = player ? player->GetPlayerIndex() : -1;
        // A fighter that joins while the plates are held back (a boss's clone) gets none.
        if (IsSlot(index) && !m_huds[index] && s_plateFactory && m_hudVisible) {
            const int32 team = BattleSettings::AreTeamsOn() ? BattleSettings::GetSlot(index)->team : -1;
            m_huds[index] = s_plateFactory(player, index, GetTeamColor(team));
        }
        if (!m_scoreHud && s_scoreHudFactory && BattleTargetManager::IsTargetMatch()) m_scoreHud = s_scoreHudFactory();
        if (!m_matchClock && s_matchClockFactory) m_matchClock = s_matchClockFactory();
        return;
    }
}

gkEnvPlayer* BattleManager::GetCaptiveFighter() const { return dynamic_cast<gkEnvPlayer*>(m_captive.Get()); }

void BattleManager::SetCaptiveFighter(gkEnvPlayer* fighter) { m_captive.Set(fighter ? fighter->GetActor() : nullptr); }

gkEnvPlayer* BattleManager::CreateCaptive() {
    int32 slot = -1;
    for (int32 i = kCaptiveFirstSlot; i <= kCaptiveLastSlot && slot < 0; ++i) {
        if (!BattleSettings::IsPlayerActive(i)) slot = i;
    }
    if (slot < 0 || !s_bossHooks.holdCaptive) {
        tbLog("BattleManager: no captive for the boss stage (%s)\n", slot < 0 ? "no free slot" : "nothing holds one");
        return nullptr;
    }
    int32 character = BattleStoryRecord::IsRunning() ? BattleStoryRecord::s_boss : -1;
    if (character < 0) character = BattleSettings::GetSlot(0)->character;
    if (character < 0) character = 0;
    BattleSettings::Slot* setup = BattleSettings::GetSlot(slot);
    setup->computerLevel = kCaptiveComputerLevel;
    const bool plates = m_hudVisible;
    m_hudVisible = false;
    auto* fighter = dynamic_cast<gkEnvPlayer*>(CreateFighter(m_env, 0, character + kFirstCharacterIndex, slot));
    m_hudVisible = plates;
    if (!fighter) {
        tbLog("BattleManager: no captive fighter of character %d for slot %d\n", character, slot);
        setup->character = BattleSettings::kNoCharacter;
        setup->computerLevel = 0;
        ReleaseRespawner(slot);
        return nullptr;
    }
    // It holds no respawner: the fighters that play take them.
    ReleaseRespawner(slot);
    s_bossHooks.holdCaptive(fighter);
    SetCaptiveFighter(fighter);
    m_captiveSlot = slot;
    return fighter;
}

void BattleManager::OnPlayerRemoved(gkEnvPlayer* player) {
    if (player && player == GetCaptiveFighter()) m_captive.Set(nullptr);
    for (gkEnvPlayer*& slot : m_players) {
        if (slot != player || !player) continue;
        slot = nullptr;
        --m_playerCount;
        const int32 index = player->GetPlayerIndex();
        if (IsSlot(index)) {
            delete m_huds[index];
            m_huds[index] = nullptr;
        }
    }
}

void BattleManager::SetupArena(gkEnv* env, tbSpawnManager* spawnManager, tbLevel* level) {
    m_env = env;
    (void)level;
    // The match starts here: a random hazards option picks its side now.
    BattleSettings::ResolveHazards();
    m_state = BattleMatchFlow::kState_Setup;
    m_hasResult = false;
    m_fightOn = false;
    m_finalPhase = false;
    for (int32 slot = 0; slot < kPlayerMax; ++slot) {
        m_slotResults[slot] = 0;
        m_scores[slot] = 0;
    }
    // A gym entered with nobody set up (straight from the developer menu's list) fights its
    // own pair: a person against a computer.
    if (spawnManager && IsGymState(tbGameFlow::GetState()) && BattleSettings::CountPlayingSlots(true) == 0) {
        BattleSettings::SetSlotCharacter(0, kGymCharacters[0]);
        BattleSettings::SetSlotCharacter(1, kGymCharacters[1]);
        BattleSettings::SetSlotComputerLevel(1, kGymComputerLevel);
        tbLog("BattleManager: the gym has nobody set up; a person and a computer fight in it\n");
    }
    if (spawnManager && BattleSettings::GetMode() == BattleSettings::kKind_Story) {
        BringOnStoryOpponent();
        // Allies come to fights only, not to the scenes around them.
        if (!IsSceneState(tbGameFlow::GetState())) BringOnStoryAllies();
    }
    // A new match counts from nothing (the last one's results were the tally's); its rules then
    // deal the lives.
    BattleSettings::ClearMatchStats();
    m_flow.Begin(*this, tbGameFlow::GetState());
    if (!m_pauseMenu && env && gkPauseHooks::Get().createPauseMenu && !IsSceneState(tbGameFlow::GetState())) {
        const bool practice = BattleSettings::GetMode() == BattleSettings::kKind_Practice;
        m_pauseMenu =
            gkPauseHooks::Get().createPauseMenu(practice ? kPauseContext_Practice : kPauseContext_Match, false);
    }
    m_elapsed = 0.0f;
    if (!m_targetManager && BattleTargetManager::IsTargetMatch()) m_targetManager = new BattleTargetManager();
    m_respawnerCount = 0;
    for (int32& holder : m_respawnerHolder) holder = -1;
    for (int32 number = 0; spawnManager && number < kRespawnerMax; ++number) {
        char name[16];
        std::snprintf(name, sizeof(name), kRespawnerName, number + 1);
        const tbSpawnMarker* marker = spawnManager->FindMarker(name);
        if (!marker) continue;
        const int32 i = m_respawnerCount++;
        const bool raised = BattleManagerMarkerHas(*marker, kRespawnerRaisedKey);
        m_respawners[i] = marker->m_position + tbVector3(0.0f, raised ? kRespawnerRaise : -kRespawnerDrop, 0.0f);
        const f32 turn = marker->m_parameters.x;
        m_respawnerFacing[i] =
            turn != 0.0f ? (turn < 0.0f ? -1.0f : 1.0f) : (marker->m_position.x > 0.0f ? -1.0f : 1.0f);
        m_respawnerNumber[i] = number;
    }
    m_itemSpawner.Setup(spawnManager, m_respawners, m_respawnerCount);
    // The roulette's rule takes hold before anybody joins: a hidden display is never built.
    m_roulette.Start(env, BattleSettings::IsRouletteActive() ? BattleSettings::GetOptions().rouletteRule : 0);
    if (m_roulette.HidesDisplays()) m_hudVisible = false;
    // The story's intro, ending and game over only stage their fighters: no fight, no plates.
    if (IsSceneState(tbGameFlow::GetState())) m_hudVisible = false;
    if (BattleRouletteEffects::GetMatchChange(m_roulette.GetRule()).quickRespawn) m_quickRespawn = true;
    if (env && g_sessionManager.IsFlagSet(BattleRouletteEffects::kFlag_Wind)) {
        if (tbActor* wind = EntityFactory::Create(env, nullptr, kWindRoomType, tbVector3(), tbVector3(), 0.0f, 0, 1))
            env->AddActor(wind);
    }
    ShowWholeArena(env);
    // The computer fighters plan their travel over this arena's own collision.
    m_nav.Build(env);
    SetBattleNavigationData(&m_nav);
    const int32 built = (env && spawnManager) ? SpawnFighters() : 0;
    if (built > 0) {
        StartLineUp();
        m_state = BattleMatchFlow::kState_LineUp;
    }
    // The mirror's captive stands out of the line-up.
    if (env && spawnManager && tbGameFlow::GetState() == GAMESTATE_BATTLE_GIGA_MIRROR &&
        BattleSettings::GetMode() == BattleSettings::kKind_Story)
        CreateCaptive();
    // A gym's round is on once its fighters stand; a match's once its line-up is over.
    m_fightOn = built > 0 && IsGymState(tbGameFlow::GetState());
}

bool BattleManager::IsSceneState(int32 state) {
    return state >= GAMESTATE_BATTLE_STORY_INTRO && state <= GAMESTATE_BATTLE_GAMEOVER;
}

bool BattleManager::IsGymState(int32 state) {
    return state >= 0 && state < kGameStateCount && std::strcmp(g_gameStates[state].category, "Battle/Gyms") == 0;
}

void BattleManager::RegisterCrushingLayer(tbActor* layer) {
    if (!layer) return;
    for (tbActorRef& ref : m_crushingLayers) {
        if (ref.Get() == layer) return;
    }
    for (tbActorRef& ref : m_crushingLayers) {
        if (ref) continue;
        ref.Set(layer);
        return;
    }
    tbLog("BattleManager: more than %d crushing layers in the arena; the last is left out\n", kCrushingLayerMax);
}

int32 BattleManager::GetCrushingLayerCount() const {
    int32 count = 0;
    for (const tbActorRef& ref : m_crushingLayers) count += ref ? 1 : 0;
    return count;
}

bool BattleManager::IsNoHazards() const { return m_noHazards || !BattleSettings::AreHazardsOn(); }

bool BattleManager::IsSlotInactive(int32 slot) const {
    if (slot < 0) return m_suddenDeath;
    // Once the match is decided only the slots its result rewards play on.
    return m_hasResult && GetSlotResult(slot) == 0;
}

bool BattleManager::IsBackgroundFlagSet() const {
    if (!m_env) return false;
    const auto* background = static_cast<const BattleBGManager*>(m_env->FindActorByType(BattleBGManager::kTypeKey));
    return background && background->IsBackgroundFlagSet();
}

void BattleManager::UpdateMatch(f32 dt) {
    if (m_playerCount > 0 && !IsLineUpRunning() && !m_hasResult && m_state < kState_Result) m_elapsed += dt;
    UpdateBossRound(dt);
    m_itemSpawner.Update(m_env, dt, AreItemsDropping());
    if (m_hasResult || m_state >= kState_Result)
        m_roulette.End(m_env);
    else
        m_roulette.Update(m_env);
    m_nav.Update(dt);
    RecordResults();
    for (BattleHudPlate* hud : m_huds) {
        if (hud) hud->Update(dt);
    }
    if (m_scoreHud) m_scoreHud->Update(dt);
    if (m_matchClock) m_matchClock->Update(dt);
    // The menu listens for its key while closed; once open the world updates it in the match's
    // place. A decided match is no longer paused.
    if (m_pauseMenu && m_state < kState_Result) m_pauseMenu->Update(dt);
    if (m_lineUpTime > 0.0f) {
        m_lineUpTime -= dt;
        if (m_lineUpTime <= 0.0f) EndLineUp();
    }
    // A story boss's stage hands its rounds on itself, and a story scene fights none.
    if (m_bossPhase == 0 && !IsSceneState(tbGameFlow::GetState())) m_flow.Update(*this, dt);
}

int32 BattleManager::GetRecordedGems(int32 slot) const {
    const int32 team = BattleSettings::GetTeamOrSlot(slot);
    for (int32 lower = 0; lower < slot; ++lower) {
        if (BattleSettings::IsPlayerActive(lower) && BattleSettings::GetTeamOrSlot(lower) == team) return 0;
    }
    return GetScore(team);
}

void BattleManager::RecordResults() {
    const bool story = BattleSettings::GetMode() == BattleSettings::kKind_Story;
    for (const gkEnvPlayer* player : m_players) {
        const int32 slot = player ? player->GetPlayerIndex() : -1;
        BattleResults::Record* record = BattleResults::Get(slot, false);
        if (!record) continue;
        const gkEnvPlayer::MatchCounters counters = player->GetMatchCounters();
        record->kos = counters.knockOuts;
        record->deaths = player->GetDeathCount();
        // Half points, as the tally halves them again.
        record->damage = BattleResults::HalfPoints(counters.damageTaken);
        record->food = counters.foodEaten;
        record->powerups = counters.itemsTaken;
        record->runTime = m_elapsed;
        if (m_targetManager) {
            record->gems = m_targetManager->GetScore(slot);
            record->targetsHit = m_targetManager->GetTargetsHit(slot);
        } else {
            record->gems = GetRecordedGems(slot);
        }
        if (!story) continue;
        // Only a hit of this fight names the kind: the game over's own arena starts unhurt.
        if (slot < BattleStoryRecord::kHumanMax && counters.lastDamageKind >= 0)
            BattleStoryRecord::s_humans[slot].lastDamageKind = counters.lastDamageKind;
        BattleResults::Record* kept = BattleResults::Get(slot, true);
        kept->kos = record->kos;
        kept->deaths = record->deaths;
        kept->damage = record->damage;
        kept->gems = record->gems;
        kept->food = record->food;
        kept->powerups = record->powerups;
        kept->runTime = record->runTime;
    }
}

void BattleManager::StartLineUp() {
    int32 lined = 0;
    for (gkEnvPlayer* player : m_players) {
        if (!player) continue;
        player->RequestPlayerState(kPlayerState_LineUp);
        ++lined;
    }
    m_lineUpTime = lined > 0 ? kLineUpFirstTurn + kLineUpTurn * f32(lined - 1) + kLineUpTauntTime : 0.0f;
}

void BattleManager::EndLineUp() {
    m_lineUpTime = 0.0f;
    for (gkEnvPlayer* player : m_players) {
        if (!player) continue;
        const int32 state = player->GetPlayerState();
        if (state == kPlayerState_LineUp || state == kPlayerState_LineUpTaunt) player->RequestPlayerState(0);
    }
}

// --- The story boss's rounds -------------------------------------------------------------------

void BattleManager::StartFight() {
    // Whatever walked the fighters in lets go of them.
    for (gkEnvPlayer* player : m_players) {
        if (!player || !player->IsActive() || !player->GetActor()) continue;
        player->ClearScriptedInput();
        player->SetInputEnabled(true);
        player->GetActor()->Update(0.0f);
    }
    m_state = kState_Fighting;
    m_fightOn = true;
}

void BattleManager::StartSurvivalRound() {
    BattleSettings::SetBattleMode(BattleSettings::kGameMode_Survival);
    for (int32 slot = 0; slot < kPlayerMax; ++slot) {
        gkEnvPlayer* player = m_players[slot];
        if (player && player->IsActiveAndAlive()) BattleSettings::GetSlot(slot)->won = false;
    }
    m_hasResult = false;
    m_state = kState_Fighting;
    m_fightOn = true;
}

void BattleManager::FinishStoryStage() {
    // Only a person's win carries the run on: the story's opponent comes on in the first free
    // slot, which may be one a second person could have played.
    bool won = false;
    for (int32 slot = 0; slot < BattleStoryRecord::kHumanMax; ++slot)
        won = won || (BattleSettings::IsSlotPlaying(slot, false) && BattleSettings::HasSlotWon(slot));
    m_state = kState_Won;
    m_hasResult = true;
    // The story screen that follows records the result from the slots' won flags.
    int32 next = BattleStoryRecord::GetStateAfterFight(won);
    // The mirror's stage entered without a run (from the developer menu) still ends the story.
    if (won && !BattleStoryRecord::IsRunning() && tbGameFlow::GetState() == GAMESTATE_BATTLE_GIGA_MIRROR)
        next = GAMESTATE_BATTLE_STORY_OUTRO;
    // A run's credits come between the mirror and the ending: they give the run's rewards and
    // go on to the ending themselves. Without a run there is nothing to reward.
    if (next == GAMESTATE_BATTLE_STORY_OUTRO && BattleStoryRecord::IsRunning() &&
        tbGameFlow::GetState() == GAMESTATE_BATTLE_GIGA_MIRROR)
        next = GAMESTATE_MENU_CREDITS;
    tbGameFlow::ChangeState(next, kTransition_BoxOpen, kTransition_BoxClose, -1.0f, -1.0f);
}

void BattleManager::EndBossRound(bool retry) {
    if (!s_bossHooks.request) return;
    const bool reveal = m_bossPhase == kBossState_PhaseWon;
    m_bossPhase = reveal ? kBossState_Reveal : kBossState_SecondPhase;
    m_bossPhaseTime = 0.0f;
    s_bossHooks.request(m_bossPhase, retry && !reveal);
}

void BattleManager::ShowWholeArena(gkEnv* env) {
    // A stage of the stage select is built for its size class's screen: an enlarged screen shows
    // its whole resolution at ten pixels a unit, not the small stage's view in more pixels. The
    // story's own stages keep the view their scenes and fights are laid out for.
    const BattleStage* stage = BattleStageTable::Find(tbGameFlow::GetState());
    tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (!camera || !stage || !stage->battleData || stage->sizeClass <= 0 || !tbRenderDevice::Exists()) return;
    int32 width = 0, height = 0;
    tbRenderDevice::GetInstance()->GetGameResolution(&width, &height);
    camera->SetViewSize(f32(width) * kPixelsToUnits, f32(height) * kPixelsToUnits);
}

bool BattleManager::HumansHoldTarget() const {
    if (m_targetScore <= 0) return false;
    for (int32 slot = 0; slot < kPlayerMax; ++slot) {
        if (!BattleSettings::IsSlotPlaying(slot, false)) continue;
        if (GetScore(BattleSettings::GetTeamOrSlot(slot)) >= m_targetScore) return true;
    }
    return false;
}

void BattleManager::UpdateBossRound(f32 dt) {
    if (!s_bossHooks.present || !s_bossHooks.present() || BattleSettings::GetMode() != BattleSettings::kKind_Story)
        return;
    if (s_bossHooks.defeated && s_bossHooks.defeated()) return;
    m_bossPhaseTime += dt;
    switch (m_bossPhase) {
        case 0:
            // The first phase is won by the humans who gather the treasure target first.
            if (m_fightOn && BattleSettings::GetBattleMode() == BattleSettings::kGameMode_Treasure &&
                HumansHoldTarget() && s_bossHooks.request) {
                m_bossPhase = kBossState_PhaseWon;
                m_bossPhaseTime = 0.0f;
                m_fightOn = false;
                s_bossHooks.request(kBossState_PhaseWon, false);
            }
            break;
        case kBossState_PhaseWon:
            if (m_bossPhaseTime >= kBossPhaseWonTime) EndBossRound(false);
            break;
        case kBossState_Reveal:
            if (s_mirrorPhaseWon && m_bossPhaseTime >= kBossRevealTime) EndBossRound(false);
            break;
        default: break;
    }
}

tbActor* BattleManager::CreateFighter(gkEnv* env, int32 unused, int32 character, int32 slot) {
    (void)unused;
    BattleSettings::Slot* setup = BattleSettings::GetSlot(slot);
    if (!setup || !s_fighterFactory || (!env && !m_env)) return nullptr;
    setup->character = character - 1;
    tbVector3 at;
    f32 facing = 1.0f;
    PickRespawnPoint(slot, &at, &facing, false);
    gkEnv* const kept = m_env;
    if (env) m_env = env;
    tbActor* fighter = SpawnFighter(slot, at, facing);
    m_env = kept;
    return fighter;
}
