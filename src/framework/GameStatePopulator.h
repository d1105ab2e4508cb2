#pragma once

#include "core/tbTypes.h"

class tbWorld;

/// Builds the world that runs a game state, from the state's row of the game-state table.
class GameStatePopulator {
public:
    /// Builds the world of one world type for a level path and screen mode.
    using WorldBuilder = tbWorld* (*)(const char* levelPath, int32 screenMode);

    /// The gameplay world and the developer-menu world register their builders here; the
    /// menu world is built directly.
    static void SetWorldBuilder(int32 worldType, WorldBuilder builder);
    static WorldBuilder GetWorldBuilder(int32 worldType);

    /// Null for world types that run no world, or whose builder is not registered.
    static tbWorld* CreateWorld(int32 worldType, const char* levelPath, int32 screenMode);

    /// The game flow's world factory: versus assets for the new state, then the state's world,
    /// added to the game flow. The previous state is not used. A state without a world is a
    /// broken invariant.
    static tbWorld* CreateWorldForState(int32 previousState, int32 newState);
};
