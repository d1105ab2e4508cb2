#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

class tbActor;
class tbEnv;

/// What the blocks need from the areas above the level objects: the shadow kids a devedid dirt
/// block releases (installed by the towns area), the alchemist boss that places devove blocks
/// and the hero's fishing line. Each area installs its part; without it no boss hears of a
/// block, and no line is reeled in (the first time a line asks, the log says so).
struct BlockHooks {
    /// A shadow kid at the position running toward `direction` (-1 or 1) at speed factor 1.0,
    /// added to the screen; null when none was made.
    tbActor* (*releaseShadowKid)(tbEnv* env, const tbVector3& position, f32 direction) = nullptr;
    /// The alchemist boss is on the screen.
    bool (*isAlchemistBossPresent)() = nullptr;
    /// The boss fights in its reaper-or-king variant.
    bool (*isAlchemistBossReaperOrKing)() = nullptr;
    /// One of the boss's blocks burst; the boss is told 1.
    void (*notifyAlchemistBossBlockBurst)(int32 value) = nullptr;
    /// A fishing line that caught a devove block is asked to enter its state 4.
    void (*reelInFishingLine)(tbActor* line) = nullptr;

    static BlockHooks& Get();

    // The calls the blocks make; each answers no (and does nothing) while its part is missing.
    static tbActor* ReleaseShadowKid(tbEnv* env, const tbVector3& position, f32 direction);
    static bool IsAlchemistBossPresent();
    static bool IsAlchemistBossReaperOrKing();
    static void NotifyAlchemistBossBlockBurst();
    static void ReelInFishingLine(tbActor* line);
};
