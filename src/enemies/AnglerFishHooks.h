#pragma once

#include "core/tbTypes.h"

class tbActor;
class tbEnv;
class tbSpawnPoint;
struct tbVector3;

/// What the angler fish takes from the level objects above it: its auto-scroll, the lure chest
/// and the chest it drops, the breakable blocks it shatters and the rope balloon it hangs from.
/// The level objects install them at start; a hook left null is skipped (the fish says so once
/// in the log) and a query without its hook answers the neutral value.
struct AnglerFishHooks {
    /// An auto-scroll built from the spawn point at the position, added to the screen, stopped
    /// (inactive, not moving), never culled and keeping its safe side; null when none is made.
    tbActor* (*makeScroll)(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position) = nullptr;
    /// The velocity the scroll is configured to run at (its markers change it).
    tbVector3 (*getScrollVelocity)(tbActor* scroll) = nullptr;
    /// The velocity the scroll moves the view at this frame.
    void (*setScrollCurrent)(tbActor* scroll, const tbVector3& velocity) = nullptr;
    /// Starts the scroll at the velocity and runs its update once with no time.
    void (*startScroll)(tbActor* scroll, const tbVector3& velocity) = nullptr;
    /// The scroll stops moving the view (raised at the fish's death).
    void (*haltScroll)(tbActor* scroll) = nullptr;
    /// The scroll ends: it gives the camera back to the heroes and removes itself.
    void (*finishScroll)(tbActor* scroll) = nullptr;

    /// The lure chest was opened by a hero.
    bool (*isLureOpened)(tbActor* chest) = nullptr;
    /// A chest that came out of an enemy at the position, added to the screen, never culled,
    /// falling at half gravity; null when none is made.
    tbActor* (*makeChest)(tbEnv* env, const tbVector3& position, const tbVector3& extent) = nullptr;
    /// The chest's gravity (its gravity scale times the world's).
    f32 (*getChestGravity)(tbActor* chest) = nullptr;
    /// Faces the chest left, launches it with the velocity and sets it back to half gravity.
    void (*launchChest)(tbActor* chest, const tbVector3& velocity) = nullptr;

    /// A breakable block is knocked loose with a push; shattered at once.
    void (*hitBlock)(tbActor* block, const tbVector3& push) = nullptr;
    void (*shatterBlock)(tbActor* block) = nullptr;

    /// The rope balloon the fish hangs from: cut loose by a hero; lets the carried fish go;
    /// told that it carries the fish; where its hook is; sent off once the fish let go.
    bool (*isRopeCut)(tbActor* rope) = nullptr;
    bool (*ropeLetsGo)(tbActor* rope) = nullptr;
    void (*setRopeCarries)(tbActor* rope) = nullptr;
    bool (*getRopeHook)(tbActor* rope, tbVector3* out) = nullptr;
    void (*releaseRope)(tbActor* rope) = nullptr;

    static AnglerFishHooks& Get();
};
