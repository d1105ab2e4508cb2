#pragma once

#include "core/tbTypes.h"

/// The travel constants a computer brain plans its fighter's movement with: 34 words, all 0
/// until filled from the fighter class's row of a table kept as data, by character index.
struct BattleAIMovementProfile {
    static constexpr int32 kWordCount = 34;
    /// The value many fighters give word 4.
    static constexpr f32 kSharedStep = 2.88f;

    f32 words[kWordCount] = {};

    /// Clears the profile and copies in the row of `characterIndex` (the character number
    /// minus 1); an index without a row leaves every word 0.
    void Fill(int32 characterIndex);
};
