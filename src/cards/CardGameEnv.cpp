#include "cards/CardGameEnv.h"

#include <string>

#include "app/tbGameFlow.h"
#include "cards/CardDataManager.h"
#include "cards/CardDeckManager.h"
#include "cards/CardCollectionRules.h"
#include "cards/CardGameManager.h"
#include "cards/CardMatchParams.h"
#include "cards/CardMatchRunner.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"

namespace {

bool IsChallengeState(int32 state) { return state >= GAMESTATE_CHALLENGE_46 && state <= GAMESTATE_CHALLENGE_50; }

bool IsCardState(int32 state) {
    return IsChallengeState(state) || (state >= GAMESTATE_CARDURR_DECK && state <= GAMESTATE_CARDURR_64);
}

}  // namespace

CardMatchParams CardGameEnv::ParamsForState(int32 stateId) {
    CardMatchParams params;
    params.sideController[0] = 0;
    params.sideController[1] = 1;
    params.battleIndex = CardMatchParams::kBattleNone;
    if (IsChallengeState(stateId)) {
        const std::string name = "challenge" + std::to_string(stateId - GAMESTATE_CHALLENGE_46 + 1);
        params.battleIndex = g_cardData.IsLoaded() ? g_cardData.FindBattleIndex(name.c_str()) : -1;
        if (params.battleIndex < 0)
            tbLog("CardGameEnv: no battle is named \"%s\"; a plain match is played\n", name.c_str());
        params.challenge = true;
    } else if (stateId >= kFirstNumberedMatch && stateId <= kLastNumberedMatch) {
        params.battleIndex = stateId - (kFirstNumberedMatch - 1);
    }
    return params;
}

tbEnv* CardGameEnv::CreateForState(int32 stateId) {
    if (!IsCardState(stateId)) return nullptr;
    return new CardGameEnv(stateId);
}

CardGameEnv::CardGameEnv(int32 stateId) : m_state(this) {
    g_cardData.LoadCardData();
    if (stateId == GAMESTATE_CARDURR_DECK || stateId == GAMESTATE_CARDURR_DECKUTIL) {
        m_deckEditor = new CardDeckManager(true, nullptr, -1, true, false);
        AddComponent(m_deckEditor, true);
        return;
    }
    if (stateId == GAMESTATE_CARDURR_SETUP) {
        m_runner = new CardMatchRunner(this);
        AddComponent(m_runner, true);
        return;
    }
    const CardMatchParams params = ParamsForState(stateId);
    if (stateId >= kFirstNumberedMatch && stateId <= kLastNumberedMatch) {
        m_mode = kModeNumberedMatch;
        SaveData& slot = SaveManager::GetSaveSlot();
        if (slot.CountCollectedCards() == 0) CardCollectionRules::GrantStarterDeck(slot);
    }
    m_manager = new CardGameManager(params);
    AddComponent(m_manager, true);
}

CardGameEnv::~CardGameEnv() {
    if (m_runner) {
        RemoveComponent(m_runner);
        delete m_runner;
        m_runner = nullptr;
    }
    if (m_deckEditor) {
        RemoveComponent(m_deckEditor);
        delete m_deckEditor;
        m_deckEditor = nullptr;
    }
    if (m_manager) {
        RemoveComponent(m_manager);
        delete m_manager;
        m_manager = nullptr;
    }
    delete m_pendingDelete;
    m_pendingDelete = nullptr;
    DialogueManager& dialogue = DialogueManager::GetInstance();
    dialogue.Stop();
    dialogue.ResetBoxValues();
}

void CardGameEnv::Update(float dt) {
    tbEnv::Update(dt);
    if (m_deckEditor && m_deckEditor->m_done) {
        // The editor writes the deck back as it goes; the screen then hands the flow back to
        // where it came from.
        RemoveComponent(m_deckEditor);
        delete m_deckEditor;
        m_deckEditor = nullptr;
        const int32 previous = tbGameFlow::GetPreviousState();
        if (previous >= 0 && previous != tbGameFlow::kGameStateNone && !tbGameFlow::IsChangingState())
            tbGameFlow::ChangeState(previous, kTransition_BoxClose, kTransition_BoxOpen);
    }
    if (m_pendingDelete) {
        // The old match gives the screen back as it goes; the new one takes it again.
        delete m_pendingDelete;
        m_pendingDelete = nullptr;
        if (m_manager) m_manager->TakeScreen();
    }
}

void CardGameEnv::ReplaceManager(tbComponent* old, const CardMatchParams& params) {
    if (old) {
        delete m_pendingDelete;
        m_pendingDelete = old;
        RemoveComponent(old);
        if (m_manager == old) m_manager = nullptr;
        if (m_runner == old) m_runner = nullptr;
    }
    m_manager = new CardGameManager(params);
    m_manager->m_fastThinking = params.fastThinking;
    AddComponent(m_manager, true);
}
