#pragma once

#include "core/tbTypes.h"

class gkEnvPlayer;
struct tbVector3;

/// What the player utilities learn from the game's areas, which sit above the framework. The
/// game installs them at start; an entry left null answers false.
struct PlayerUtilHooks {
    /// The crossover bike's own test that a point lies on its track, for the player riding it.
    bool (*isOnBikeTrack)(const gkEnvPlayer* rider, const tbVector3& point) = nullptr;
    /// Shows the notice of a card the hero gained or lost outside a match; none while unset.
    void (*showCardNotice)(int32 card, bool gained) = nullptr;
    /// Where a boss fight with no ground to stand on puts back a hero rescued from a fall:
    /// answers false while no such fight is on.
    bool (*findBossRespawnPoint)(tbVector3* out) = nullptr;

    static PlayerUtilHooks& Get();
};
