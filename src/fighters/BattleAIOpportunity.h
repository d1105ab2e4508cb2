#pragma once

#include "core/tbTypes.h"

class tbActor;

/// The battle AI's description of a possible attack: its target and the row of the fighter's
/// attack table, with a flag byte.
struct BattleAIOpportunity {
    tbActor* target = nullptr;
    int32 row = -1;
    uint8 flags = 0;
};
