#pragma once

#include "core/tbTypes.h"

class CombatCore;
class tbActor;
class tbEnv;
struct tbVector3;

/// What the versus fighters make of the bosses' classes, which lie above them: the diver's
/// diamond bubble (the rirozudo boss's float projectile) and the whip fighter's whip. The game
/// installs them at start; a fighter finds them null only in a program without the bosses, and
/// then fires no bubble and swings no visible whip.
struct btFighterHooks {
    /// A fighter-owned diamond at `at` floating along `direction` (+1 right), added to nothing;
    /// it calls `release(owner, bubble)` when it drops out of its bubble.
    tbActor* (*createBubble)(tbEnv* env, const tbVector3& at, f32 direction, f32 floatTime,
                             void (*release)(void* owner, tbActor* bubble), void* owner) = nullptr;
    /// The actor's combat core when it is such a diamond of a fighter's; null otherwise.
    CombatCore* (*getFighterBubbleCore)(tbActor* actor) = nullptr;
    /// A hidden whip from `owner`'s position plus `originOffset` (facing applied), added to nothing:
    /// the fighter runs its update and deletes it.
    tbActor* (*createWhip)(tbEnv* env, tbActor* owner, const tbVector3& originOffset) = nullptr;
    /// Stretches the whip to `target`, or hides it.
    void (*setWhipTarget)(tbActor* whip, bool on, const tbVector3& target) = nullptr;
    void (*setWhipOrigin)(tbActor* whip, const tbVector3& originOffset) = nullptr;
    bool (*isWhipHidden)(const tbActor* whip) = nullptr;

    static btFighterHooks& Get();
};
