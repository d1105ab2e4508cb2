#include "minigames/PassByRoundOver.h"

#include <algorithm>

#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/gkEnvBanner.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkLevelHooks.h"
#include "system/tbPlatform.h"

namespace {

constexpr f32 kRoundOverLineWait = 1.0f;
constexpr f32 kRoundOverBottomWait = 1.2f;
constexpr int32 kRoundOverTallLanguage = 5;

}  // namespace

int32 PassByRoundOver::DecideWinner(bool playerDown, bool rivalDown, int32 playerTreasure, int32 rivalTreasure) {
    if (playerDown) return rivalDown ? kWinner_Player : kWinner_Rival;
    if (rivalDown) return kWinner_Player;
    const int32 mine = std::clamp(playerTreasure, 0, kTreasureCap);
    const int32 theirs = std::clamp(rivalTreasure, 0, kTreasureCap);
    if (mine == theirs) return kWinner_None;
    return mine > theirs ? kWinner_Player : kWinner_Rival;
}

void PassByRoundOver::PickKeys(int32 kind, int32 round, int32 winner, int32 playerWins, int32 rivalWins,
                               const char* keys[kLines]) {
    keys[0] = keys[1] = keys[2] = nullptr;
    const bool early = round == 0 || round == 1;
    if (kind == kKind_Record) {
        keys[1] = "challenge_intro_goodluck";
        if (early) keys[0] = "challenge_intro_timeup";
        if (round == kLastRound) keys[0] = "challenge_intro_recorddone";
    } else if (kind == kKind_View) {
        if (early) keys[0] = "challenge_intro_timeup";
        if (round == kLastRound) keys[0] = "challenge_intro_viewdone";
    } else if (kind == kKind_Match) {
        keys[0] = "challenge_intro_timeup";
        keys[1] = keys[2] = "challenge_intro_draw";
        if (winner == kWinner_Player) keys[1] = "challenge_intro_youwin";
        if (winner == kWinner_Rival) keys[1] = "challenge_intro_rivalwin";
        if (round >= kLastRound) {
            keys[0] = "challenge_intro_over";
            if (playerWins == rivalWins)
                keys[2] = "challenge_intro_stalemate";
            else
                keys[2] = playerWins > rivalWins ? "challenge_intro_youwinmatch" : "challenge_intro_rivalwinmatch";
        }
    }
}

PassByRoundOver::PassByRoundOver() : m_state(this) {
    AddComponent(&m_state, false);
    m_kind = g_sessionManager.GetPassByMode();
    const int32 round = g_sessionManager.GetRoundNumber();
    if (m_kind == kKind_Match) {
        bool down[2] = {false, false};
        int32 treasure[2] = {0, 0};
        for (int32 i = 0; i < 2; ++i) {
            const gkEnvPlayer* player = i < PlayerUtil::GetPlayerCount() ? PlayerUtil::GetPlayer(i) : nullptr;
            down[i] = player && player->GetCombatHealth() <= 0.0f;
            treasure[i] = g_sessionManager.GetPlayerRecord(i).m_battleWord;
        }
        m_winner = DecideWinner(down[0], down[1], treasure[0], treasure[1]);
        g_sessionManager.AddRoundResult(m_winner);
        m_matchOver = round >= kLastRound ? 1 : 0;
    }
    PickKeys(m_kind, round, m_winner, g_sessionManager.GetPassByWins(), g_sessionManager.GetPassByLosses(), m_keys);
    const gkLevelHooks& hooks = gkLevelHooks::Get();
    for (int32 i = 0; i < kLines; ++i) {
        if (m_keys[i] && hooks.createTitleBanner) {
            m_banners[i] = hooks.createTitleBanner(m_keys[i]);
        } else if (hooks.createTextBanner) {
            m_banners[i] = hooks.createTextBanner("");
        }
        if (!m_banners[i]) continue;
        m_banners[i]->SetBlink(false);
        m_banners[i]->SetDuration(1.0e6f);
        if (i > 0) m_banners[i]->SetVisible(false);
        AddComponent(m_banners[i], true);
    }
    PlaceLines();
    m_state.SetState(0, true);
}

PassByRoundOver::~PassByRoundOver() {
    if (m_kind == kKind_Record && g_sessionManager.GetRoundNumber() >= 3) g_sessionManager.SaveRecording();
    RemoveComponent(&m_state);
}

void PassByRoundOver::PlaceLines() {
    const bool tall = tbPlatform::GetInstance().GetLanguage() == kRoundOverTallLanguage;
    for (int32 i = 1; i < kLines; ++i) {
        if (m_banners[i]) m_banners[i]->SetOffset(0.0f, -f32(i) * (tall ? 1.2f : 1.0f), 0.0f);
    }
}

void PassByRoundOver::Update(float dt) {
    PlaceLines();
    UpdateComponents(dt);
}

void PassByRoundOver::Change(int32 gameState, int32 next) {
    tbGameFlow::ChangeState(gameState, kTransition_BoxOpen, kTransition_BoxClose);
    g_sessionManager.NextRound();
    m_state.SetState(next);
}

void PassByRoundOver::OnEnterState() {
    const int32 state = m_state.GetState();
    if (state == 1 && m_banners[1]) m_banners[1]->SetVisible(true);
    if (state == 2 && m_banners[2]) m_banners[2]->SetVisible(true);
}

void PassByRoundOver::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    const int32 round = g_sessionManager.GetRoundNumber();
    switch (m_state.GetState()) {
        case 0:
            if (!(t > kRoundOverLineWait)) break;
            if (m_kind == kKind_Match) {
                g_sessionManager.NextRound();
                m_state.SetState(1);
            } else if (round < kLastRound) {
                Change(GAMESTATE_SP_BATTLEGROUND, 3);
            } else if (m_kind == kKind_View) {
                Change(GAMESTATE_SP_ARENA, 3);
            } else {
                g_sessionManager.NextRound();
                m_state.SetState(1);
            }
            break;
        case 1:
            if (!(t > kRoundOverLineWait)) break;
            if (m_kind == kKind_Match && !m_matchOver) {
                Change(GAMESTATE_SP_BATTLEGROUND, 3);
            } else if (m_kind == kKind_Match) {
                g_sessionManager.NextRound();
                m_state.SetState(2);
            } else {
                Change(GAMESTATE_SP_ARENA, 3);
            }
            break;
        case 2:
            if (t > kRoundOverBottomWait) Change(GAMESTATE_SP_ARENA, 3);
            break;
        default: break;
    }
}
