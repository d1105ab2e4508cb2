#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/GhostMover.h"

class NPCEntity;
class tbAnimComponent;
class tbEnv;
class tbTransformComponent;

/// The big ghost of the king's hall: it looms over the small ones and glides where a scene
/// sends it.
class NPCBigGhostBehavior : public GhostMover {
    TB_COMPONENT_TYPE(NPCBigGhostBehavior)

public:
    NPCBigGhostBehavior(NPCEntity* npc, tbTransformComponent* transform, tbAnimComponent* anim, tbEnv* env);

    /// From where the ghost is to `point` over `seconds`, eased in and out or at an even pace.
    void GlideTo(const tbVector3& point, f32 seconds, bool eased) { MoveTo(point, seconds, eased); }
};
