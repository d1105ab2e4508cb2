#pragma once

#include "core/tbTypes.h"

/// One extra movement a fighter offers its computer brain: the movement's kind, up to three
/// values (distances or speeds), its flags, the fighter state that performs it (-1 for none),
/// a link to a follow-up record (-1 for none), the command sequence that plays it with its step
/// count, a word, and the movement manager's own trailing words as the fighter gives them.
struct BattleAIMovementConfig {
    int32 kind = 0;
    f32 values[3] = {};
    int32 flags = 0;
    int32 state = -1;
    int32 link = -1;
    uint32 sequence = 0;
    int32 steps = 0;
    uint32 word = 0;
    int32 tail[4] = {};
};
