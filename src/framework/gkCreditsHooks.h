#pragma once

#include "core/tbTypes.h"

class tbActor;
class tbEnv;
struct tbVector3;

/// What the credits ask of the heroes' area: the favourite fairy that flies along the roll.
/// The game installs them at start; while they are null the credits show no fairy.
struct gkCreditsHooks {
    /// Makes the fairy of `kind` for the credits flight and adds it to `env`; null when the
    /// kind builds none.
    tbActor* (*createFairy)(tbEnv* env, int32 kind) = nullptr;
    /// The first call shows the fairy at offset + anchor; later calls carry it along as the
    /// anchor moves.
    void (*followScroll)(tbActor* fairy, const tbVector3& offset, const tbVector3& anchor) = nullptr;

    static gkCreditsHooks& Get();
};
