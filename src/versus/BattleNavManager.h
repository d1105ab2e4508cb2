#pragma once

#include "core/tbTypes.h"

/// The fighters' navigation data of a versus match, as far as the level's switches need it:
/// eight slots of switch numbers flipped and not yet taken into the routes (below 0 when
/// empty).
class BattleNavManager {
public:
    static constexpr int32 kPendingSwitchCount = 8;

    BattleNavManager();

    /// Fills every empty slot with the number.
    void ReportSwitch(int32 number);
    int32 GetPendingSwitch(int32 slot) const;
    void ClearPendingSwitches();

private:
    int32 m_pendingSwitches[kPendingSwitchCount];
};
