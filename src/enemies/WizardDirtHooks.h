#pragma once

#include "core/tbTypes.h"

class tbActor;
class tbEnv;
struct tbVector3;

/// What the dirt spell takes from the level objects above it: the dirt block it raises, holds,
/// lets fall and breaks. The level objects install them at start; without them the spell
/// raises no block (it says so once in the log).
struct WizardDirtHooks {
    /// A forming wizard-dirt block at the position, added to the screen; null when none is made.
    tbActor* (*makeBlock)(tbEnv* env, const tbVector3& position) = nullptr;
    /// The held block moves to the position.
    void (*moveBlock)(tbActor* block, const tbVector3& position) = nullptr;
    /// The held block is let go and falls.
    void (*releaseBlock)(tbActor* block) = nullptr;
    /// The held block breaks where it is.
    void (*breakBlock)(tbActor* block) = nullptr;

    static WizardDirtHooks& Get();
};
