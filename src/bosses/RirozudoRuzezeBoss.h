#pragma once

#include "core/tbTypes.h"
#include "scene/tbActor.h"

/// The rirozudo boss, as far as the level objects need it yet: an actor of its type in the
/// screen, whose place ends the anchor lift's haul. Its fight is not built. Entity type 109.
class RirozudoRuzezeBoss : public tbActor {
public:
    static constexpr int32 kTypeKey = 109;

    RirozudoRuzezeBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);

    /// The boss of that screen, or null.
    static RirozudoRuzezeBoss* Find(tbEnv* env);
};
