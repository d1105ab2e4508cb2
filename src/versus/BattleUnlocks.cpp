#include "versus/BattleUnlocks.h"

#include "framework/SaveRecord.h"

namespace BattleUnlocks {
namespace {
bool s_contentUnlocked = false;
}  // namespace

bool IsUnlockMet(int32 unlock) {
    if (unlock < kFirstMessageUnlock || unlock >= kUnlockCount) return false;
    return (g_saveRecord.uBattleMessagesUnlocked & (1u << (unlock - kFirstMessageUnlock))) != 0;
}

bool IsContentUnlockedForRun() { return s_contentUnlocked; }

void SetContentUnlockedForRun(bool on) { s_contentUnlocked = on; }

bool AreAllFightersUnlocked() {
    constexpr uint64 kAll = (uint64(1) << kUnlockableFighterCount) - 1;
    return (g_saveRecord.uBattleUnlocked & kAll) == kAll;
}

}  // namespace BattleUnlocks
