#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

class FishingLine;
class FishingLineParts;
class tbActor;
class tbAnimComponent;
class tbComponent;
class tbEnv;
class tbPhysicsComponentBox2D;
class tbSpawnPoint;

/// How a catch leaves the water when no hook holds it: its speeds, the height it rises to,
/// the hang time handed to the toss, and where it is made.
struct FishCatchToss {
    f32 speedX = 0.0f;
    f32 speedY = 0.0f;
    f32 targetHeight = 0.0f;
    f32 hang = 0.0f;
    tbVector3 position;
};

/// Where a catch goes: hanging on `hook` when there is one (facing `facing`), else tossed as
/// `toss` says.
struct FishCatchLanding {
    FishCatchToss toss;
    f32 facing = 1.0f;
    tbPhysicsComponentBox2D* hook = nullptr;
};

/// One item of the pond king's shower: its item type, the song a scroll names (else 0), and
/// where it goes (it is made at the toss's position; the toss's hang is not used).
struct FishShowerItem {
    int32 itemId = 0;
    int32 song = 0;
    FishCatchLanding landing;
};

/// What fishing needs from the areas above it: the catches themselves (fish, items, gems and
/// the lava fish are pickups and enemies) and the lava pools a hook or bomb sinks into. The
/// game installs them; without them a catch is nothing and no pool is lava.
struct FishingHooks {
    /// Makes the catch of `kind` (0 to 15) at the toss's position and adds it to the screen,
    /// landing as `landing` says. Null when nothing was made.
    tbActor* (*makeCatch)(tbEnv* env, tbSpawnPoint* spot, int32 kind, const FishCatchLanding& landing,
                          int32 owner) = nullptr;
    /// The actor (of the pools' type) is a lava pool rather than a goo pool.
    bool (*isLavaPool)(const tbActor* pool) = nullptr;
    /// A fishing spot's sparkle, owned by `owner` at its position (count 5 over 1.28 x 1.28, at
    /// depth -3.0, one every 0.25 s); null without one.
    tbComponent* (*makeSparkle)(tbActor* owner) = nullptr;
    /// Starts a burst of `count` sparkles; 0 stops them.
    void (*burstSparkle)(tbComponent* sparkle, uint8 count) = nullptr;
    /// The rod, line pieces, exclamation and hook attack of a new line, owned by the line: the
    /// hero's sprite, his attack mask and player index. Null without them.
    FishingLineParts* (*makeLineParts)(FishingLine* line, tbAnimComponent* heroSprite, uint32 attackMask,
                                       int32 player) = nullptr;
    /// A fishing bomb (of the bombs' type) passed a stocked spot; nothing for other actors. True
    /// when the bomb did not hold that spot yet: its first touch of the spot.
    bool (*setBombSpot)(tbActor* bomb, tbSpawnPoint* spot) = nullptr;

    // The pond king's catch shower: while his event runs and he waits for a catch, a catch is a
    // shower of hearts (and the song-10 scroll once) instead.
    /// The pond king is there and his event has started.
    bool (*pondEventStarted)() = nullptr;
    /// He waits for a catch: no dialogue runs, his partner is ready.
    bool (*pondAwaitingCatch)() = nullptr;
    /// He reacts to one piece of the shower.
    void (*pondCatchReaction)() = nullptr;
    /// One item of the shower, hanging on its hook when it has one, else tossed with the toss's
    /// speeds up to its target height. Null when none was made.
    tbActor* (*makeShowerItem)(tbEnv* env, tbSpawnPoint* spot, const FishShowerItem& item) = nullptr;

    static FishingHooks& Get();
};
