#pragma once

#include <cstddef>

#include "core/tbTypes.h"

class CreditsEnv;
struct SaveData;
struct SaveRecord;
struct tbVector3;

/// The statistics block of the credits roll at its "stats" row: the campaign's stages and
/// totals from the working slot, or the versus arcade run just won; and the arcade's rewards.
class CreditsStats {
public:
    static constexpr int32 kCampaignStages = 13;
    static constexpr int32 kZovaStages = 45;
    static constexpr int32 kMaxStages = kZovaStages;
    static constexpr int32 kNoStage = -1;
    /// A list position at which a king's map header stands (0 to 3), or -1.
    static int32 GetMapHeader(int32 position);
    static constexpr uint32 kFairyFirst = 4;
    static constexpr uint32 kFairyLast = 38;
    static constexpr uint32 kWhite = 0xFFFFFFFFu;
    static constexpr uint32 kHeaderColor = 0xFF48A0FCu;
    static constexpr uint32 kAlternateColor = 0xFF84D8FCu;
    static constexpr int32 kArcadeRewardCount = 20;
    static constexpr int32 kUnlock_NoAttemptLost = 5;
    static constexpr int32 kUnlock_Hard = 47;

    static void BuildCampaignStats(CreditsEnv& env, tbVector3* cursor);
    static void BuildBattleStats(CreditsEnv& env, tbVector3* cursor);

    /// Hours, minutes and seconds ("%i:%02i:%02i", hours capped at 999); a negative or
    /// non-finite time shows 0:00:00.
    static void FormatStageTime(f64 seconds, char* out, size_t size);
    /// Minutes, seconds and hundredths in the same shape (minutes capped at 999).
    static void FormatArcadeTime(f64 seconds, char* out, size_t size);
    /// The stage of each list position of the hero's table (kNoStage past its end or for a
    /// stage the king never lists); answers the number of positions.
    static int32 GetStageOrder(uint32 heroType, int32* order);
    /// Whether the list shows stage `stage` of the king's campaign for the slot.
    static bool IsZovaStageListed(const SaveData& slot, int32 stage);
    /// The king's stages below 44 the list leaves out as not cleared.
    static uint32 CountZovaUncleared(const SaveData& slot);
    /// The reaper's most used curio's slot (counters 14 to 26, the first of equals), or -1.
    static int32 GetFavoriteCurio(const SaveData& slot);
    /// The speaker key of a favourite fairy 4 to 38; null for any other value.
    static const char* GetFairySpeakerKey(uint32 fairy);
    /// The unlock a fighter's arcade win gives; -1 outside 0 to 19.
    static int32 GetArcadeReward(int32 character);
    /// Marks the fighter cleared at the difficulty, keeps the best total time and unlocks the
    /// fighter's reward (and the rewards of a run without a lost life and of the hard
    /// difficulty) in the game's save; false (and nothing written) for a fighter outside 0 to 19
    /// or a difficulty outside 0 to 2.
    static bool GiveArcadeRewards(SaveRecord& record, int32 character, int32 difficulty, f32 totalSeconds,
                                  bool attemptLost);

private:
    static void AddCampaignHeading(CreditsEnv& env, tbVector3& c, uint32 t, bool king);
    static void AddStageRows(CreditsEnv& env, tbVector3& c, uint32 t, bool king);
    static void AddFavoriteCurio(CreditsEnv& env, tbVector3& c);
    static void AddCardsAndFairy(CreditsEnv& env, tbVector3& c);
    static void AddCampaignTotals(CreditsEnv& env, tbVector3& c, bool king);
    static void AddKingCompletion(CreditsEnv& env, tbVector3& c, f32 item);
};
