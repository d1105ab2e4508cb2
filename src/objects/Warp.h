#pragma once

#include "core/tbTypes.h"
#include "framework/gkEnv.h"
#include "world/tbEnv.h"

/// The level's exit warp (entity type 2). Only its lock is built so far: a relic course keeps
/// its exit shut until the merchant's relic is bought. The lock lives with the level's screen,
/// so a level that never locks it starts open.
class Warp {
public:
    static constexpr int32 kTypeKey = 2;

    static void SetLocked(tbEnv* env, bool locked) {
        if (auto* screen = dynamic_cast<gkEnv*>(env)) screen->SetExitWarpLocked(locked);
    }
    static bool IsLocked(const tbEnv* env) {
        const auto* screen = dynamic_cast<const gkEnv*>(env);
        return screen && screen->IsExitWarpLocked();
    }
};
