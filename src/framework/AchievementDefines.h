#pragma once

#include "core/tbTypes.h"
#include "system/tbAchievements.h"

/// One achievement: its store key, its icon and the campaign (or versus mode) it belongs to.
struct AchievementDef {
    uint32 index;
    const char* storeName;
    const char* iconBundle;
    const char* iconSequence;
    uint32 iconFrame;
    /// 0 to 3 the campaigns by hero type, 6 the versus battle mode.
    uint32 kind;
};

/// The game's achievement table and the callbacks the engine's achievement service calls.
namespace AchievementDefines {
constexpr int32 kAchievementCount = 138;
constexpr uint32 kKindBattle = 6;
/// Game state of the versus battle setup, where versus achievements count too.
constexpr int32 kStateBattleSetup = 341;
constexpr int32 kStreakAchievement = 22;

extern const AchievementDef kAchievementTable[kAchievementCount];

/// Hands the table and the callbacks to the engine's service (boot, right after the session).
void Install();

bool IsUnlocked(int32 index);
bool IsForCurrentGame(int32 index);
bool Save();
bool AllUnlockedForKey(uint32 kind);
void Unlock(int32 index, const tbAchievements::Record* record, float delay);
/// Asks the engine's service to unlock an achievement, when the service runs; for the areas
/// that do not reach the service themselves.
void Award(int32 index);

/// "achievement_name_%i" of the menu strings (numbered from 1); "" when the text is missing.
const char* GetName(int32 index);
}  // namespace AchievementDefines
