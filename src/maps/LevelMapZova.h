#pragma once

#include "core/tbTypes.h"

/// The king's level map. What other screens ask of its stage table is here; the map screen
/// itself is not built yet.
class LevelMapZova {
public:
    /// The title key of the stage whose progress bit is exactly the mask; null when none.
    static const char* GetStageNameKey(uint32 maskLow, uint32 maskHigh);
    /// Whether a game state's stage has a boss: its row names a portrait.
    static bool HasStageBoss(int32 gameState);
};
