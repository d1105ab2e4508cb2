#include "fighters/BattleAIAttacks.h"

#include "fighters/BattleAIAttackEntry.h"
#include "fighters/btPlayer.h"

void BattleAIAttacks::SetAttacks(int32 count, const BattleAIAttackEntry* rows) {
    m_rows = rows;
    m_rowCount = rows ? (count < 0 ? 0 : (count > kMaxRows ? kMaxRows : count)) : 0;
    for (f32& t : m_rowTimes) t = 0.0f;
}

void BattleAIAttacks::SetFairyTable(int32 count, const BattleAIAttackEntry* rows) {
    m_fairyRows = rows;
    m_fairyRowCount = rows ? (count < 0 ? 0 : (count > kMaxRows ? kMaxRows : count)) : 0;
}

void BattleAIAttacks::CountHold() {
    if (m_hold)
        ++m_heldUpdates;
    else
        m_heldUpdates = 0;
}

void BattleAIAttacks::UpdateRowTimes(btPlayer* fighter, f32 dt) {
    const BattleAIAttackEntry* rows = GetRows();
    const int32 count = GetRowCount();
    const int32 state = fighter ? fighter->GetState().GetState() : -1;
    for (int32 i = 0; i < kMaxRows; ++i) {
        if (i >= count || !rows[i].m_enabled || !rows[i].HasState(state)) {
            m_rowTimes[i] = 0.0f;
            continue;
        }
        f32 cap = kDefaultHoldTime;
        if (!fighter->GetAIAttackHoldTime(i, &cap)) {
            m_rowTimes[i] = 0.0f;
            continue;
        }
        m_rowTimes[i] += dt;
        if (m_rowTimes[i] > cap) m_rowTimes[i] = cap;
    }
}

bool BattleAIAttacks::IsReasonGo(int32 reason, f32 skill) {
    switch (reason) {
        case 0:
        case 2:
        case 3:
        case 4: return true;
        case 1: return skill < kLowSkill;
        default: return false;
    }
}

bool BattleAIAttacks::IsOwnRow(btPlayer* fighter, int32 row) const {
    if (!fighter || row < 0 || row >= GetRowCount()) return false;
    return fighter->GetMoveBlockReason(row) == 0;
}

bool BattleAIAttacks::IsRowSelectable(int32 row) const {
    if (row < 0 || row >= GetRowCount() || !GetRows()[row].m_enabled) return false;
    return m_forcedRow < 0 || m_forcedRow == row;
}

void BattleAIAttacks::QueueRow(int32 row, int32 direction) {
    if (row < 0 || row >= GetRowCount()) return;
    m_queuedRow = row;
    m_queuedDirection = direction < 0 ? -1 : 1;
}

void BattleAIAttacks::SetCurrentAttack(int32 row, tbActor* target) {
    m_currentRow = row;
    m_currentTarget.Set(target);
    m_currentFresh = row >= 0;
}

bool BattleAIAttacks::TakeFreshAttack() {
    const bool fresh = m_currentFresh;
    m_currentFresh = false;
    return fresh;
}
