#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

class tbActor;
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

/// What fishing needs from the areas above it: the catches themselves (fish, items, gems and
/// the lava fish are pickups and enemies) and the lava pools a hook or bomb sinks into. The
/// game installs them; without them a catch is nothing and no pool is lava.
struct FishingHooks {
    /// Makes the catch of `kind` (0 to 15) and adds it to the screen: hanging on `hook` when
    /// given (facing `facing`), else tossed as `toss` says. Null when nothing was made.
    tbActor* (*makeCatch)(tbEnv* env, tbSpawnPoint* spot, int32 kind, const FishCatchToss& toss, f32 facing,
                          tbPhysicsComponentBox2D* hook, int32 owner) = nullptr;
    /// The actor (of the pools' type) is a lava pool rather than a goo pool.
    bool (*isLavaPool)(const tbActor* pool) = nullptr;

    static FishingHooks& Get();
};
