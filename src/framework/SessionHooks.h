#pragma once

#include "core/tbTypes.h"

/// What the session needs of the gameplay screen and the state table. The game
/// installs them at boot; each one left null gives the answer of a game without that part.
struct SessionHooks {
    /// A current gameplay screen exists and runs in battle mode.
    bool (*isBattleScreen)() = nullptr;
    /// Every checkpoint of the current level was broken.
    bool (*areAllCheckpointsBroken)() = nullptr;
    /// The screen mode of a game state's table row (2: encounter), -1 when unknown.
    int32 (*getStateMode)(int32 state) = nullptr;

    static SessionHooks& Get();
};
