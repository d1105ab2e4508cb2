#pragma once

#include "core/tbTypes.h"

/// The king's level map. Only its stage table's boss test is here so far; the map screen and
/// its 57-row stage table come later.
class LevelMapZova {
public:
    /// Whether the king's stage table gives a game state a boss entry. Without the table no
    /// stage has one; the first question says so in the log.
    static bool HasStageBoss(int32 gameState);
};
