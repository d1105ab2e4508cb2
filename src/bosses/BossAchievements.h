#pragma once

#include "core/tbTypes.h"

/// The store achievements the bosses unlock, and the rule several of them share: the first
/// player's stage record carries the flag that a boss's death turns into an achievement.
namespace BossAchievements {

enum : int32 {
    kAchievement_RoundTableFlag = 34,
    kAchievement_SparkKill = 37,
    kAchievement_BossRecordFlag = 73,
};

/// Unlocks `achievement` (nothing without the achievements object).
void Unlock(int32 achievement);

/// Unlocks `achievement` when the first player's stage record has its achievement flag set.
void UnlockIfFirstRecordFlagged(int32 achievement);

}  // namespace BossAchievements
