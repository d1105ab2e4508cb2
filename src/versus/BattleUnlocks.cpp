#include "versus/BattleUnlocks.h"

#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "versus/BattleSettings.h"

namespace BattleUnlocks {
namespace {
bool s_contentUnlocked = false;
constexpr int32 kPracticeKind = 1;
constexpr int32 kNoRecordStateA = 348, kNoRecordStateB = 349;
constexpr int32 kNoRecordSessionFlag = 233;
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

bool MayRecord() {
    const int32 state = tbGameFlow::GetState();
    return BattleSettings::GetMode() != kPracticeKind && state != kNoRecordStateA && state != kNoRecordStateB &&
           !g_sessionManager.IsFlagSet(kNoRecordSessionFlag);
}

bool Grant(int32 entry, bool earned, int32 player) {
    (void)player;
    if (entry < 0 || entry >= kUnlockEntryCount) {
        tbLog("BattleUnlocks: there is no unlock entry %d; nothing is granted\n", entry);
        return false;
    }
    if (!MayRecord()) return false;
    const uint64 bit = uint64(1) << entry;
    if (earned) {
        g_saveRecord.uBattleUnlocked |= bit;
        g_saveRecord.uBattleRevealUnlocked |= bit;
    } else {
        g_saveRecord.uBattleUnlocked &= ~bit;
        g_saveRecord.uBattleRevealUnlocked &= ~bit;
    }
    return true;
}

}  // namespace BattleUnlocks
