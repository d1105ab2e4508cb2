#include "framework/SessionRecords.h"

#include <cstring>

void PlayerStageRecord::Clear() {
    m_unknown0 = 0;
    m_unknown1 = 4;
    m_enemiesDefeated = 0;
    m_unknown2 = 0;
    const bool keptC2 = m_conditions[2];
    std::memset(m_conditions, 0, sizeof(m_conditions));
    m_conditions[2] = keptC2;
    m_heroState = 0;
    m_time = 0.0f;
    m_money = 0;
    m_deaths = 0;
    m_moveCount = 0;
    m_counterA = 0;
    m_battleWord = 0;
    m_counterB = 0;
    m_counterC = 0;
    m_unknown3 = 0;
    m_heroWord = 0;
    m_heals = 0;
}

void JoinRecord::Clear() {
    m_relic = 0;
    m_relicSlot = 0;
    m_word2 = 0;
    m_word3 = 0;
    m_word4 = -1;
    m_word5 = 0;
    m_word6 = 0;
    m_word7 = -1;
    m_moneyMultiplier = 0;
}

void CardMultiplayerSettings::Reset() {
    // Player 2 starts on the second own deck, both on the first board.
    deckChoice[0] = 0;
    deckChoice[1] = 1;
    speakerKey[0] = speakerKey[1] = 0;
    palette[0] = palette[1] = -1;
    board = 1;
    theme = 0;
    sessionDeckValid = 0;
    std::memset(sessionDeck, 0, sizeof(sessionDeck));
}
