#pragma once

#include "core/tbTypes.h"

class tbActor;
class tbComponent;
class tbPhysicsComponentBox2D;
struct tbCollisionContact;

/// What pickups take from the fishing game above them: the link that holds a pickup's body on
/// a fishing hook. The game installs it; without it nothing hangs on a hook (a hung pickup
/// simply falls again).
struct PickupHooks {
    /// A hook link on `body`, added to `owner` as an owned component; while `collisionOff` is
    /// set the linked body collides with nothing. Null when none could be made.
    tbComponent* (*makeHookLink)(tbActor* owner, tbPhysicsComponentBox2D* body, bool collisionOff) = nullptr;
    /// Links to `hook` (a fishing hook's body) on the side `facing` gives.
    void (*attachToHook)(tbComponent* link, tbPhysicsComponentBox2D* hook, f32 facing) = nullptr;
    /// A contact of the pickup's body: a hook it touches catches it.
    void (*onContact)(tbComponent* link, const tbCollisionContact& contact) = nullptr;
    bool (*isLinked)(const tbComponent* link) = nullptr;
    /// 1 when the linked pickup hangs on the left side of the hook.
    uint8 (*getSide)(const tbComponent* link) = nullptr;

    static PickupHooks& Get();
};
