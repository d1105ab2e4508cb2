#include "fighters/BattleAICounterRun.h"

void BattleAICounterRun::Note(f32 mine, f32 theirs) {
    m_count = mine == m_mine && theirs == m_theirs ? m_count + 1 : 1;
    m_mine = mine;
    m_theirs = theirs;
}

bool BattleAICounterRun::IsLong(f32 mine, f32 theirs) const {
    return m_count >= kLong && mine == m_mine && theirs == m_theirs;
}
