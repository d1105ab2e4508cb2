#include "cards/CardInitiation.h"

#include <cmath>
#include <cstring>

#include "app/tbGameFlow.h"
#include "app/tbGameFlowTransitionFade.h"
#include "cards/CardDataManager.h"
#include "cards/CardGameManager.h"
#include "cards/CardMatchLevel.h"
#include "cards/CardMatchParams.h"
#include "core/tbHash.h"
#include "framework/CardDataHooks.h"
#include "framework/MenuSound.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "math/tbMathUtil.h"
#include "system/tbAchievements.h"

namespace {

constexpr f32 kCardInitiationFadeTime = 0.9f;
constexpr f32 kCardInitiationFadeDelay = 0.1f;
constexpr int32 kCardInitiationFadeOut = kTransition_ClockClose;
constexpr int32 kCardInitiationFadeIntoMatch = kTransition_MirroredClockOpen;
constexpr int32 kCardInitiationFadeIntoLevel = kTransition_ClockOpen;
constexpr f32 kCardInitiationPlayerTime = 8.0f;
constexpr f32 kCardInitiationSeatedTime = 0.2f;
constexpr f32 kCardInitiationNoSeat = 10000.0f;
constexpr f32 kCardInitiationSeatStep = 4.0f;
constexpr int32 kCardInitiationKingSeated = 158;
constexpr int32 kCardInitiationKingSeatFirst = 156;
constexpr int32 kCardInitiationKingSeatLast = 159;
constexpr int32 kCardInitiationMaxMarkers = 32;
constexpr int32 kCardInitiationLightPriority = 5;
constexpr uint32 kCardInitiationBlack = 0xFF000000u;
constexpr int32 kCardInitiationDemoFlag = 233;
constexpr int32 kCardInitiationDemoEndState = 292;
constexpr int32 kCardInitiationCoinItem = 184;
constexpr f32 kCardInitiationCoinLaunch = 0.8f;
constexpr int32 kCardInitiationNoBit = 255;
constexpr int32 kCardInitiationStageCount = 45;
constexpr int32 kCardInitiationSoundMoneyIn = 287;
constexpr int32 kCardInitiationSoundMoneyOut = 383;
constexpr int32 kCardInitiationAchievementHouses = 95;
constexpr int32 kCardInitiationAchievementBattles = 96;
constexpr const char* kCardInitiationFinalBattle = "cardia2";

constexpr const char* kCardInitiationBossBattles[] = {"fenmok", "vudi", "dogs", "zavodo", "cardia2"};
constexpr const char* kCardInitiationPuzzles[] = {
    "lumbenPuzzle1", "lumbenPuzzle2",   "lumbenPuzzle3",   "hontatPuzzle1",   "hontatPuzzle2",
    "hontatPuzzle3", "togetherPuzzle1", "togetherPuzzle2", "togetherPuzzle3",
};

bool CardInitiationNameIn(uint32 hash, const char* const* names, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (tbHash::HashString(names[i]) == hash) return true;
    return false;
}

const char* CardInitiationBattleName(int32 battle) {
    if (!g_cardData.IsLoaded() || battle < 0 || battle >= g_cardData.GetBattleCount()) return nullptr;
    return g_cardData.GetBattle(battle).GetName();
}

}  // namespace

CardInitiation::CardInitiation(int32 battleIndex, const char* battleName) : m_state(this), m_battle(battleIndex) {
    (void)battleName;
    AddComponent(&m_state, false);
    AddComponent(&m_sound, false);
    m_state.ForceState(kState_Idle);
}

CardInitiation::~CardInitiation() {
    g_cardData.ReleaseBackgroundPak();
    for (tbGameFlowTransitionFade*& fade : m_fades) {
        delete fade;
        fade = nullptr;
    }
    if (m_paused) SetPaused(false);
    RemoveComponent(&m_state);
    RemoveComponent(&m_sound);
    m_manager = nullptr;
}

DialogueCardMatch* CardInitiation::Create(int32 battleIndex, const char* battleName) {
    return new CardInitiation(battleIndex, battleName);
}

void CardInitiation::Start() {
    if (m_state.GetState() != kState_Idle || m_state.IsStatePending()) return;
    m_started = true;
    m_state.SetState(kState_Match);
}

bool CardInitiation::IsIdle() const { return m_state.GetState() == kState_Idle && !m_state.IsStatePending(); }

bool CardInitiation::IsDone() const { return m_started && IsIdle(); }

void CardInitiation::Update(f32 dt) {
    m_dt = dt;
    UpdateComponents(dt);
}

void CardInitiation::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Match: EnterMatch(); break;
        case kState_Return: EnterReturn(); break;
        default: break;
    }
}

void CardInitiation::UpdateState() {
    switch (m_state.GetState()) {
        case kState_Match: UpdateMatch(m_dt); break;
        case kState_Return: UpdateReturn(m_dt); break;
        default: break;
    }
}

int32 CardInitiation::OpeningSound(const char* battleName) {
    const uint32 hash = battleName ? tbHash::HashString(battleName) : 0u;
    if (CardInitiationNameIn(hash, kCardInitiationBossBattles, std::size(kCardInitiationBossBattles))) return 716;
    if (CardInitiationNameIn(hash, kCardInitiationPuzzles, std::size(kCardInitiationPuzzles))) return 717;
    return 715;
}

const char* CardInitiation::AfterMatchDialogue(int32 battle, int32 result, bool firstWin) {
    const char* name = CardInitiationBattleName(battle);
    if (!name || result < kResult_Won || result > kResult_Draw) return nullptr;
    if (result == kResult_Won && !firstWin && !std::strstr(name, "fireMospom")) return nullptr;
    const uint32 word = g_cardData.GetBattle(battle).afterMatchDialogues[result];
    return word != 0 ? g_cardData.GetString(word) : nullptr;
}

bool CardInitiation::IsBattleWon() const { return g_saveSlot.HasCardBattleWon(m_battle); }

bool CardInitiation::IsChampionBeaten() const {
    const CardMatchLevel* level = CardMatchLevel::Get();
    bool beaten = false;
    return level && level->GetChampionBeaten(&beaten) && beaten;
}

bool CardInitiation::IsKingSeated() const {
    const CardMatchLevel* level = CardMatchLevel::Get();
    return level && level->GetKingState() == kCardInitiationKingSeated &&
           level->GetKingTimeInState() > kCardInitiationSeatedTime;
}

void CardInitiation::MakeFades(int32 inKind) {
    for (tbGameFlowTransitionFade*& fade : m_fades) delete fade;
    m_fades[0] =
        new tbGameFlowTransitionFade(kCardInitiationFadeOut, kCardInitiationFadeTime, kCardInitiationFadeDelay);
    m_fades[0]->Build();
    m_fades[1] = new tbGameFlowTransitionFade(inKind, kCardInitiationFadeTime, 0.0f);
    m_fades[1]->Build();
    m_fadeIndex = 0;
}

void CardInitiation::DeleteFade(int32 index) {
    delete m_fades[index];
    m_fades[index] = nullptr;
}

// ---- state 7: to the table ------------------------------------------------------------------------

void CardInitiation::EnterMatch() {
    CardMatchLevel* level = CardMatchLevel::Get();
    m_walkPending = true;
    m_walkStarted = m_musicStarted = false;
    if (level) level->StopMusic();
    MakeFades(kCardInitiationFadeIntoMatch);
    m_savedLightColor = level ? level->GetLightColor() : kCardInitiationBlack;
    m_lastRequirementMetBefore = IsChampionBeaten();
    m_wonBefore = IsBattleWon();
}

void CardInitiation::SeekSeat() {
    CardMatchLevel* level = CardMatchLevel::Get();
    if (!level) return;
    const int32 king = level->GetKingState();
    if (king >= kCardInitiationKingSeatFirst && king <= kCardInitiationKingSeatLast) return;
    const char* seatName = g_cardSeatMarkerName ? g_cardSeatMarkerName : "chair";
    CardMatchLevel::Marker markers[kCardInitiationMaxMarkers];
    const int32 count = level->FindMarkers(tbHash::HashString(seatName), markers, kCardInitiationMaxMarkers);
    const tbVector3 player = level->GetPlayerPosition();
    f32 best = kCardInitiationNoSeat;
    const CardMatchLevel::Marker* seat = nullptr;
    for (int32 i = 0; i < count; ++i) {
        const f32 dx = std::fabs(markers[i].position.x - player.x);
        const f32 dy = std::fabs(markers[i].position.y - player.y);
        if (dx < best && dy < kSeatHeight) {
            best = dx;
            seat = &markers[i];
        }
    }
    if (!seat || best >= kSeatReach) return;
    m_walkStarted = true;
    const tbVector3& at = seat->position;
    level->MoveKingTo(at, tbVector3(at.x + kCardInitiationSeatStep * seat->value, at.y, at.z));
}

void CardInitiation::StartMatch() {
    CardMatchParams params;
    params.battleIndex = m_battle;
    params.sideController[1] = 1;
    params.ownerLeaves = true;
    m_manager = new CardGameManager(params);
    AddComponent(m_manager, true);
}

void CardInitiation::UpdateMatch(f32 dt) {
    CardMatchLevel* level = CardMatchLevel::Get();
    const bool seated = IsKingSeated();
    if (m_state.GetTimeInState() < kCardInitiationPlayerTime && !m_fades[m_fadeIndex] && level) {
        if (!m_walkStarted && !seated) level->FacePlayersToTalker();
        level->UpdatePlayers(dt);
    }
    if (m_walkPending) {
        m_walkPending = false;
        m_walkStarted = false;
        SeekSeat();
    }
    tbGameFlowTransitionFade* fade = m_fades[m_fadeIndex];
    if (fade && (!m_walkStarted || seated)) {
        if (m_fadeIndex == 0 && level)
            level->SetLightColor(LerpColor(m_savedLightColor, kCardInitiationBlack, fade->GetProgress()));
        if (!m_musicStarted) {
            m_musicStarted = true;
            SetPaused(true);
            MenuSound::Play(m_sound, OpeningSound(CardInitiationBattleName(m_battle)), MenuSound::kScene_Game);
        }
        if (fade->IsDone()) {
            DeleteFade(m_fadeIndex);
            if (m_fadeIndex == 0) {
                m_fadeIndex = 1;
                if (m_fades[1]) m_fades[1]->Update(dt);
                if (level) level->EndDarkMode();
                StartMatch();
            }
        } else {
            fade->Update(dt);
        }
    }
    if (m_manager && m_manager->GetState() == CardGameManager::kMatchStateLeave) m_state.SetState(kState_Return);
}

// ---- state 8: back to the level -------------------------------------------------------------------

void CardInitiation::EnterReturn() {
    CardMatchLevel* level = CardMatchLevel::Get();
    if (m_manager) m_result = m_manager->m_matchResult;
    MakeFades(kCardInitiationFadeIntoLevel);
    m_afterDialogue = nullptr;
    const bool beatenNow = IsChampionBeaten();
    if (!m_wonBefore && IsBattleWon() && level) level->RefreshCardHouseProgress();
    if (beatenNow && !m_lastRequirementMetBefore && level && level->HasLevel()) {
        if (g_sessionManager.IsFlagSet(kCardInitiationDemoFlag)) {
            tbGameFlow::ChangeState(kCardInitiationDemoEndState, kTransition_BoxOpen, kTransition_BoxClose);
            return;
        }
        m_afterDialogue = level->GetDefeatedDialogue();
        g_sessionManager.SetCardHouseBits(SessionManager::kCardHouse_ChampionBeaten);
        level->ReturnToChampionMarker(this);
        return;
    }
    m_afterDialogue = AfterMatchDialogue(m_battle, m_result, !m_wonBefore);
}

void CardInitiation::CopyOutcome() {
    m_result = m_manager->m_matchResult;
    m_coins = m_manager->GetPromptCoins();
    m_coinBit = m_manager->GetPromptCoinBit();
    m_money = m_manager->GetMatchMoney();
    m_retryChoice = m_manager->GetPromptChoice();
}

void CardInitiation::UpdateReturn(f32 dt) {
    tbGameFlowTransitionFade* fade = m_fades[m_fadeIndex];
    if (!fade) return;
    if (!fade->IsDone()) {
        fade->Update(dt);
        return;
    }
    CardMatchLevel* level = CardMatchLevel::Get();
    if (m_manager) CopyOutcome();
    if (g_enemyCardDuel && m_retryChoice == kGiveUpChoice) {
        if (level) level->DefeatPlayer();
        Payout(false);
        m_state.SetState(kState_Idle);
        return;
    }
    DeleteFade(m_fadeIndex);
    if (m_fadeIndex == 1) {
        SetPaused(false);
        if (level) level->SetAllActiveFlag();
        m_state.SetState(kState_Idle);
        Payout(true);
        return;
    }
    m_fadeIndex = 1;
    if (m_fades[1]) m_fades[1]->Update(dt);
    if (m_manager) {
        RemoveComponent(m_manager);
        delete m_manager;
        m_manager = nullptr;
    }
    if (level) level->PlayLevelMusic();
}

void CardInitiation::SetPaused(bool on) {
    m_paused = on;
    if (CardMatchLevel* level = CardMatchLevel::Get()) level->SetFrozen(on, this);
}

// ---- payout ---------------------------------------------------------------------------------------

void CardInitiation::DropCoins(CardMatchLevel& level) {
    const int32 n = m_coins;
    const int32 stage = SaveData::GetStageIndex(level.GetStageMask());
    const tbVector3 player = level.GetPlayerPosition();
    const f32 launch = m_money > 0 ? kCardInitiationCoinLaunch : 0.0f;
    // A battle without a coin bit drops its coins without marking any as collected.
    int32 bit = m_coinBit;
    for (int32 i = 0; i < n; ++i) {
        const f32 x = f32(i) * kCoinSpacing - f32(n - 1) * kCoinSpacing * 0.5f;
        level.DropCrownCoin(tbVector3(player.x + x, player.y + kCoinHeight, player.z), launch);
        if (stage < 0 || bit < 0 || bit >= kCardInitiationNoBit) continue;
        if (stage < kCardInitiationStageCount && bit < 32) g_saveSlot.rStageCollectables[stage] |= 1u << bit;
        ++bit;
    }
    g_saveSlot.uCoinCollectables += uint32(n);
    level.OnCoinsCredited();
}

void CardInitiation::UnlockAchievements() const {
    CardMatchLevel* level = CardMatchLevel::Get();
    tbAchievements* achievements = tbAchievements::Exists() ? tbAchievements::GetInstance() : nullptr;
    if (!achievements) return;
    if (g_saveSlot.uWiltopPurchases == 0 && level && level->AreAllHousesCleared())
        achievements->Unlock(kCardInitiationAchievementHouses, 0.0f, false);
    // Without the final battle there is no range of battles to have won.
    const int32 last = g_cardData.IsLoaded() ? g_cardData.FindBattleIndex(kCardInitiationFinalBattle) : -1;
    if (last < 0) return;
    for (int32 i = 1; i <= last; ++i) {
        const char* name = CardInitiationBattleName(i);
        if (!name || std::strstr(name, "teacher") || std::strstr(name, "fireMospom") || std::strstr(name, "challenge"))
            continue;
        if (!g_saveSlot.HasCardBattleWon(i)) return;
    }
    achievements->Unlock(kCardInitiationAchievementBattles, 0.0f, false);
}

void CardInitiation::Payout(bool sounds) {
    CardMatchLevel* level = CardMatchLevel::Get();
    if (!level || !level->HasLevel()) return;
    if (m_coins > 0) DropCoins(*level);
    if (m_money > 0) {
        level->AddMoney(m_money);
        if (sounds) level->PlaySound(kCardInitiationSoundMoneyIn);
    } else if (m_money < 0) {
        level->SpendMoney(-m_money);
        if (sounds) level->PlaySound(kCardInitiationSoundMoneyOut);
    }
    if (m_result == kResult_Won && !g_sessionManager.IsFlagSet(kCardInitiationDemoFlag)) {
        UnlockAchievements();
        const char* name = CardInitiationBattleName(m_battle);
        const bool finalBattle = name && std::strcmp(name, kCardInitiationFinalBattle) == 0;
        if (!finalBattle && SaveManager::Exists()) SaveManager::GetInstance()->Save(true);
    }
    const char* name = CardInitiationBattleName(m_battle);
    if (name && g_cardData.GetBattle(m_battle).locationKind < 0) level->UpdateCardCountPrompt();
}
