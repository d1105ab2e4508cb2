#pragma once

#include "core/tbTypes.h"

/// One requirement of a card house: a card battle to win (kind 0) or a set of progress flags
/// (any other kind), open once the records its prerequisite bits name are met and every bit of
/// its progress mask is set.
struct CardRequirement {
    static constexpr uint32 kKind_Battle = 0;
    /// A battle word that asks for the battle to be looked up by its name.
    static constexpr uint64 kByName = 100000;

    uint32 kind;
    const char* name;
    /// Kind 0: the battle's record index; another kind: a progress-flag mask.
    uint64 battle;
    /// Bit i: record i of the same list must be met first.
    uint64 prerequisites;
    uint64 progressMask;
};
