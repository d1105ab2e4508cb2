#include "versus/BattleNavManager.h"

BattleNavManager::BattleNavManager() { ClearPendingSwitches(); }

void BattleNavManager::ReportSwitch(int32 number) {
    for (int32& slot : m_pendingSwitches) {
        if (slot < 0) slot = number;
    }
}

int32 BattleNavManager::GetPendingSwitch(int32 slot) const {
    return (slot >= 0 && slot < kPendingSwitchCount) ? m_pendingSwitches[slot] : -1;
}

void BattleNavManager::ClearPendingSwitches() {
    for (int32& slot : m_pendingSwitches) slot = -1;
}
