#include "versus/BattleMatchFlow.h"

#include "app/tbGameFlow.h"
#include "core/tbLogOnce.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkEnvTargetPractice.h"
#include "framework/gkLevelHooks.h"
#include "math/tbRandom.h"
#include "scene/tbActor.h"
#include "versus/BattleManager.h"
#include "versus/BattleResults.h"
#include "versus/BattleRouletteEffects.h"
#include "versus/BattleSettings.h"
#include "versus/BattleStageTable.h"
#include "versus/BattleTargetManager.h"

namespace {

static_assert(BattleMatchFlow::kKeyMax == BattleManager::kPlayerMax, "a key and an outing per battle slot");

int32 BattleMatchFlowSizeRow(int32 sizeClass) { return sizeClass < 0 ? 0 : (sizeClass > 2 ? 2 : sizeClass); }

bool BattleMatchFlowHas(const int32* keys, int32 count, int32 key) {
    for (int32 i = 0; i < count; ++i) {
        if (keys[i] == key) return true;
    }
    return false;
}

}  // namespace

int32 BattleMatchFlow::ResolveGemGoal(int32 gemSetting, int32 sizeClass) {
    const int32 base = kDefaultGemGoal[BattleMatchFlowSizeRow(sizeClass)];
    if (gemSetting >= kGemFactorFirst && gemSetting <= kGemFactorLast) {
        const int32 goal = int32(f32(base) * kGemFactors[gemSetting - kGemFactorFirst] + 0.5f);
        return goal < 1 ? 1 : goal;
    }
    return gemSetting > 0 ? gemSetting : base;
}

f32 BattleMatchFlow::ResolveMinutes(f32 setting, int32 sizeClass) {
    if (setting < 0.0f) return 0.0f;
    return setting > 0.0f ? setting : kDefaultMinutes[BattleMatchFlowSizeRow(sizeClass)];
}

void BattleMatchFlow::Begin(BattleManager& manager, int32 gameState) {
    m_stateTime = 0.0f;
    m_gemTimer = 0.0f;
    m_winnerCount = 0;
    m_wonByStanding = false;
    m_tiedCount = 0;
    m_frame = 0;
    for (int32& frame : m_outFrame) frame = -1;
    m_left = false;
    manager.SetSuddenDeath(false);
    const int32 kind = BattleSettings::GetMode();
    const int32 mode = BattleSettings::GetBattleMode();
    const BattleSettings::Options& options = BattleSettings::GetOptions();
    const bool story = kind == BattleSettings::kKind_Story;
    if (BattleManager::IsGymState(gameState) || BattleManager::IsSceneState(gameState) ||
        kind == BattleSettings::kKind_Practice || mode == BattleSettings::kBattleMode_Practice ||
        manager.HasStoryBoss()) {
        m_rule = kRule_None;
    } else if (kind == BattleSettings::kKind_Targets || mode == BattleSettings::kGameMode_Targets) {
        m_rule = kRule_Targets;
    } else {
        // A roulette rule changed the set-up before the match; it also says whether its match
        // is fought for gems or for stocks.
        const int32 deciding =
            BattleSettings::IsRouletteActive() ? BattleRouletteEffects::GetDecidingMode(options.rouletteRule) : mode;
        m_rule = deciding == BattleSettings::kGameMode_Survival ? kRule_Survival : kRule_Treasure;
    }
    if (m_rule == kRule_None) return;
    // A roulette match plays on its rule's stock and time, else on no stock and the stage's
    // time: the stock and time the set-up holds besides are the player's own, kept for the
    // modes that use them.
    int32 stock = options.stock;
    f32 setting = options.timeLimit;
    if (BattleSettings::IsRouletteActive()) {
        const BattleRouletteEffects::SetupChange& change = BattleRouletteEffects::GetSetupChange(options.rouletteRule);
        stock = change.stock >= 0 ? change.stock : 0;
        setting = change.timeLimit;
    }
    const int32 size = BattleStageTable::GetSizeClass(gameState);
    f32 minutes = ResolveMinutes(setting, size);
    if (m_rule == kRule_Targets && setting == 0.0f) minutes = kTargetMinutes;
    manager.SetTimeLimit(minutes);
    manager.SetTargetScore(m_rule == kRule_Treasure ? ResolveGemGoal(options.gems, size) : 0);
    // The story run keeps its own lives; a versus match deals every playing slot the set-up's
    // stock, and a target run none.
    if (!story && m_rule != kRule_Targets) {
        for (int32 slot = 0; slot < BattleManager::kPlayerMax; ++slot) {
            if (BattleSettings::IsPlayerActive(slot)) manager.DealLives(slot, stock);
        }
    }
    for (int32 slot = 0; slot < BattleManager::kPlayerMax; ++slot) {
        BattleSettings::GetSlot(slot)->won = false;
        BattleResults::SetWinner(slot, false);
    }
}

void BattleMatchFlow::SetState(BattleManager& manager, int32 state) {
    manager.SetBattleState(state);
    m_stateTime = 0.0f;
}

bool BattleMatchFlow::IsSlotOut(const BattleManager& manager, int32 slot) const {
    const gkEnvPlayer* player = manager.GetPlayer(slot);
    if (!player) return true;
    // A knocked-out fighter a bubble holds may yet be revived with its knock-out taken back.
    return manager.IsOutOfLives(slot, player->GetDeathCount()) && !player->IsAwaitingRevival();
}

int32 BattleMatchFlow::GetStanding(const BattleManager& manager, int32 key) const {
    int32 standing = 0;
    if (m_rule == kRule_Treasure) return manager.GetScore(key);
    for (int32 slot = 0; slot < BattleManager::kPlayerMax; ++slot) {
        if (!BattleSettings::IsPlayerActive(slot) || BattleSettings::GetTeamOrSlot(slot) != key) continue;
        if (m_rule == kRule_Targets) {
            standing += g_targetPracticeManager ? g_targetPracticeManager->GetScore(slot) : 0;
        } else {
            const gkEnvPlayer* player = manager.GetPlayer(slot);
            const int32 deaths = player ? player->GetDeathCount() : 0;
            // Without a stock the fewest knock-outs suffered stand best.
            standing += manager.AreLivesLimited(slot) ? manager.GetLifeCount(slot) - deaths : -deaths;
        }
    }
    return standing;
}

void BattleMatchFlow::NoteOuts(const BattleManager& manager) {
    ++m_frame;
    for (int32 slot = 0; slot < BattleManager::kPlayerMax; ++slot) {
        const bool out = BattleSettings::IsPlayerActive(slot) && manager.GetPlayer(slot) && IsSlotOut(manager, slot);
        if (!out)
            m_outFrame[slot] = -1;
        else if (m_outFrame[slot] < 0)
            m_outFrame[slot] = m_frame;
    }
}

int32 BattleMatchFlow::GetKeyOutFrame(const BattleManager& manager, int32 key) const {
    int32 last = -1;
    for (int32 slot = 0; slot < BattleManager::kPlayerMax; ++slot) {
        if (!BattleSettings::IsPlayerActive(slot) || BattleSettings::GetTeamOrSlot(slot) != key) continue;
        if (!manager.GetPlayer(slot) || m_outFrame[slot] < 0) return kStillIn;
        if (m_outFrame[slot] > last) last = m_outFrame[slot];
    }
    return last < 0 ? kStillIn : last;
}

bool BattleMatchFlow::PlacesAhead(const int32* standing, const int32* outFrame, int32 a, int32 b) const {
    if (standing[a] != standing[b]) return standing[a] > standing[b];
    return outFrame[a] > outFrame[b];
}

bool BattleMatchFlow::FindDecided(const BattleManager& manager, int32* winners, int32* count,
                                  bool* lastStanding) const {
    *count = 0;
    *lastStanding = false;
    int32 teams[kKeyMax];
    int32 teamCount = 0;
    int32 standing = 0;
    for (int32 slot = 0; slot < BattleManager::kPlayerMax; ++slot) {
        if (!BattleSettings::IsPlayerActive(slot) || !manager.GetPlayer(slot)) continue;
        const int32 key = BattleSettings::GetTeamOrSlot(slot);
        if (!BattleMatchFlowHas(teams, teamCount, key)) teams[teamCount++] = key;
        if (!IsSlotOut(manager, slot) && !BattleMatchFlowHas(winners, standing, key)) winners[standing++] = key;
    }
    // A match of one side alone is only ended by its time.
    if (teamCount < 2) return false;
    if (standing <= 1) {
        *count = standing;
        *lastStanding = true;
        return true;
    }
    if (m_rule == kRule_Treasure && manager.GetTargetScore() > 0) {
        for (int32 i = 0; i < teamCount; ++i) {
            if (manager.GetScore(teams[i]) < manager.GetTargetScore()) continue;
            winners[0] = teams[i];
            *count = 1;
            return true;
        }
    }
    return false;
}

int32 BattleMatchFlow::FindLeaders(const BattleManager& manager, int32* leaders) const {
    int32 count = 0;
    int32 best = 0;
    for (int32 slot = 0; slot < BattleManager::kPlayerMax; ++slot) {
        if (!BattleSettings::IsPlayerActive(slot) || !manager.GetPlayer(slot) || IsSlotOut(manager, slot)) continue;
        const int32 key = BattleSettings::GetTeamOrSlot(slot);
        if (BattleMatchFlowHas(leaders, count, key)) continue;
        const int32 standing = GetStanding(manager, key);
        if (count == 0 || standing > best) {
            best = standing;
            count = 0;
        } else if (standing < best) {
            continue;
        }
        leaders[count++] = key;
    }
    return count;
}

void BattleMatchFlow::Update(BattleManager& manager, f32 dt) {
    m_stateTime += dt;
    if (manager.HasStoryBoss()) return;
    const int32 state = manager.GetBattleState();
    if (state < kState_Fighting) {
        if (manager.GetPlayerCount() > 0 && !manager.IsLineUpRunning()) {
            manager.SetFightOn(true);
            SetState(manager, kState_Fighting);
        }
        return;
    }
    if (m_rule == kRule_None) return;
    if (state <= gkEnvBattle::kState_Result) NoteOuts(manager);
    if (state == kState_Fighting || state == kState_SuddenDeath) {
        manager.SetFinalPhase(manager.IsFinalCountdown());
        if (m_rule == kRule_Treasure && state == kState_Fighting) {
            m_gemTimer += dt;
            if (m_gemTimer >= kGemDropInterval) {
                m_gemTimer = 0.0f;
                DropGem(manager);
            }
        }
        int32 keys[kKeyMax];
        int32 count = 0;
        bool lastStanding = false;
        if (FindDecided(manager, keys, &count, &lastStanding)) {
            EnterFinalBlow(manager, keys, count);
            m_wonByStanding = lastStanding;
        } else if (manager.HasTimeLimit() && manager.GetTimeLeft() <= 0.0f && state == kState_SuddenDeath) {
            // Sudden death's own clock ran out: the tied keys still standing share a draw.
            for (int32 i = 0; i < m_tiedCount; ++i) {
                for (int32 slot = 0; slot < BattleManager::kPlayerMax; ++slot) {
                    if (!BattleSettings::IsPlayerActive(slot) || BattleSettings::GetTeamOrSlot(slot) != m_tied[i] ||
                        IsSlotOut(manager, slot)) {
                        continue;
                    }
                    keys[count++] = m_tied[i];
                    break;
                }
            }
            EnterFinalBlow(manager, keys, count);
        } else if (manager.HasTimeLimit() && manager.GetTimeLeft() <= 0.0f) {
            count = FindLeaders(manager, keys);
            // A target run is scored, not fought: its tie is shared.
            if (count > 1 && BattleSettings::GetOptions().suddenDeath != 0 && m_rule != kRule_Targets) {
                EnterSuddenDeath(manager, keys, count);
            } else {
                // Without sudden death a tie is a draw that every leader shares.
                EnterFinalBlow(manager, keys, count);
            }
        }
        return;
    }
    if (state == gkEnvBattle::kState_Result && m_stateTime >= kFinalBlowTime) {
        EnterWon(manager);
    } else if (state == gkEnvBattle::kState_Won && m_stateTime >= kWonHoldTime && !m_left) {
        Leave(manager);
    }
}

void BattleMatchFlow::EnterFinalBlow(BattleManager& manager, const int32* winners, int32 count) {
    m_winnerCount = count;
    for (int32 i = 0; i < count && i < kKeyMax; ++i) m_winners[i] = winners[i];
    manager.SetResult(true);
    manager.SetFinalPhase(false);
    for (int32 slot = 0; slot < BattleManager::kPlayerMax; ++slot) {
        const bool won = BattleSettings::IsPlayerActive(slot) &&
                         BattleMatchFlowHas(m_winners, m_winnerCount, BattleSettings::GetTeamOrSlot(slot));
        manager.SetSlotResult(slot, won ? 1 : 0);
    }
    if (gkEnv* env = manager.GetArenaEnv()) {
        env->SetTimeScale(kFinalBlowSpeed);
        env->SetSlowMotionTimer(kFinalBlowTime);
    }
    SetState(manager, gkEnvBattle::kState_Result);
}

void BattleMatchFlow::EnterSuddenDeath(BattleManager& manager, const int32* leaders, int32 count) {
    // The leaders play on with one life each on a clock of their own; everybody else leaves the
    // stage. The clock is the match's, set to end kSuddenDeathTime from now, so the match time
    // keeps counting.
    m_tiedCount = 0;
    for (int32 i = 0; i < count && i < kKeyMax; ++i) m_tied[m_tiedCount++] = leaders[i];
    manager.SetSuddenDeath(true);
    manager.SetTimeLimit((manager.GetMatchTime() + kSuddenDeathTime) / 60.0f);
    for (int32 slot = 0; slot < BattleManager::kPlayerMax; ++slot) {
        gkEnvPlayer* player = manager.GetPlayer(slot);
        if (!player || !BattleSettings::IsPlayerActive(slot)) continue;
        const bool leads = BattleMatchFlowHas(leaders, count, BattleSettings::GetTeamOrSlot(slot));
        const int32 deaths = player->GetDeathCount();
        manager.SetLifeCount(slot, leads ? deaths + 1 : deaths);
        if (leads) continue;
        player->SetVisible(false);
        if (gkEnv* env = manager.GetArenaEnv()) env->SetPlayerActive(player, false, true);
    }
    SetState(manager, kState_SuddenDeath);
}

void BattleMatchFlow::EnterWon(BattleManager& manager) {
    // The last side standing that went out too while the final blow played (both sides knocked
    // out in one exchange) won nothing: the match is a draw.
    if (m_wonByStanding) {
        int32 kept = 0;
        for (int32 i = 0; i < m_winnerCount; ++i) {
            if (GetKeyOutFrame(manager, m_winners[i]) == kStillIn) m_winners[kept++] = m_winners[i];
        }
        m_winnerCount = kept;
        for (int32 slot = 0; slot < BattleManager::kPlayerMax; ++slot) {
            const bool won = BattleSettings::IsPlayerActive(slot) &&
                             BattleMatchFlowHas(m_winners, m_winnerCount, BattleSettings::GetTeamOrSlot(slot));
            manager.SetSlotResult(slot, won ? 1 : 0);
        }
    }
    // Places by side: the winners first, the others by their standing and, between equal
    // standings, by how long they stayed in the match; sides that stand level share a place.
    int32 standing[kKeyMax] = {};
    int32 outFrame[kKeyMax] = {};
    bool present[kKeyMax] = {};
    for (int32 slot = 0; slot < BattleManager::kPlayerMax; ++slot) {
        const int32 key = BattleSettings::GetTeamOrSlot(slot);
        const bool active = BattleSettings::IsPlayerActive(slot);
        const bool won = active && BattleMatchFlowHas(m_winners, m_winnerCount, key);
        BattleResults::SetWinner(slot, won);
        if (!active || key < 0 || key >= kKeyMax || present[key]) continue;
        present[key] = true;
        standing[key] = GetStanding(manager, key);
        outFrame[key] = GetKeyOutFrame(manager, key);
    }
    for (int32 slot = 0; slot < BattleManager::kPlayerMax; ++slot) {
        BattleSettings::Slot* setup = BattleSettings::GetSlot(slot);
        const int32 key = BattleSettings::GetTeamOrSlot(slot);
        if (!BattleSettings::IsPlayerActive(slot) || key < 0 || key >= kKeyMax) {
            setup->lastPlacement = -1;
            continue;
        }
        int32 place = 0;
        if (!setup->won) {
            place = m_winnerCount > 0 ? 1 : 0;
            for (int32 other = 0; other < kKeyMax; ++other) {
                if (!present[other] || other == key || BattleMatchFlowHas(m_winners, m_winnerCount, other)) continue;
                place += PlacesAhead(standing, outFrame, other, key) ? 1 : 0;
            }
        }
        setup->lastPlacement = place;
    }
    manager.SetFightOn(false);
    if (gkEnv* env = manager.GetArenaEnv()) env->SetTimeScale(1.0f);
    // The winners still standing celebrate while the result holds, before the tally.
    for (int32 slot = 0; slot < BattleManager::kPlayerMax; ++slot) {
        gkEnvPlayer* player = BattleSettings::GetSlot(slot)->won ? manager.GetPlayer(slot) : nullptr;
        if (player && player->IsActiveAndAlive()) player->StartCelebrate(false, 0.0f, false);
    }
    SetState(manager, gkEnvBattle::kState_Won);
}

void BattleMatchFlow::Leave(BattleManager& manager) {
    m_left = true;
    if (BattleSettings::GetMode() == BattleSettings::kKind_Story) {
        manager.FinishStoryStage();
        return;
    }
    tbGameFlow::ChangeState(GAMESTATE_BATTLE_TALLY, kTransition_BoxOpen, kTransition_BoxClose, -1.0f, -1.0f);
}

void BattleMatchFlow::DropGem(BattleManager& manager) {
    const gkLevelHooks& hooks = gkLevelHooks::Get();
    const int32 respawners = manager.GetRespawnerCount();
    if (manager.GetArenaEnv() && manager.GetArenaEnv()->FindActorByType(kGemSpawnerTypeKey)) return;
    if (!hooks.dropMoney || respawners <= 0 || !manager.GetArenaEnv()) {
        static bool s_told = false;
        tbLogOnce(s_told, "BattleMatchFlow: the arena drops no treasure gems (no respawners or no money drop)\n");
        return;
    }
    // The respawner farthest from every fighter, so that a gem is run for and not stood on;
    // a random one where no fighter stands yet.
    int32 pick = int32(tbRandom::Next() % uint32(respawners));
    f32 best = -1.0f;
    for (int32 i = 0; i < respawners; ++i) {
        const tbVector3 at = manager.GetRespawnerPosition(i);
        f32 nearest = -1.0f;
        for (int32 slot = 0; slot < BattleManager::kPlayerMax; ++slot) {
            gkEnvPlayer* player = manager.GetPlayer(slot);
            const tbActor* actor = player ? player->GetActor() : nullptr;
            if (!actor) continue;
            const tbVector3 d = actor->GetPosition() - at;
            const f32 distance = d.x * d.x + d.y * d.y;
            if (nearest < 0.0f || distance < nearest) nearest = distance;
        }
        if (nearest > best) {
            best = nearest;
            pick = i;
        }
    }
    hooks.dropMoney(manager.GetArenaEnv(), manager.GetRespawnerPosition(pick) + tbVector3(0.0f, kGemDropRaise, 0.0f),
                    1);
}
