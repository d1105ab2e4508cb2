#pragma once

#include "core/tbTypes.h"

/// The versus arcade run just played: its player's fighter and difficulty, and per stage the
/// opponent (negative for a target stage), deaths, KOs and seconds. The arcade that fills it
/// is not built, so the record keeps what is written and starts empty.
class BattleArcadeRecord {
public:
    static constexpr int32 kStageCount = 10;
    static constexpr int32 kDifficultyCount = 3;

    struct Stage {
        int32 opponent = -1;
        uint32 deaths = 0;
        uint32 kos = 0;
        f32 seconds = 0.0f;
    };

    /// Null for a stage outside 0 to 9.
    static Stage* GetStage(int32 index);
    static f32 GetTotalSeconds();
    /// The fighter the run was won with, 0 to 19; any other value is no fighter.
    static int32 s_character;
    /// 0 easy, 1 medium, 2 hard.
    static int32 s_difficulty;
    /// The story screen took one of the run's attempts.
    static bool s_attemptLost;
    /// The speaker key of a fighter's name; none until the fighters' data exists.
    static const char* GetSpeakerKey(int32 fighter);
    /// Back to the empty record.
    static void Reset();

private:
    static Stage s_stages[kStageCount];
};
