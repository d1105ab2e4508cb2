#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/GhostMover.h"

class NPCEntity;
class tbAnimComponent;
class tbTransformComponent;

/// A ghost of the king's hall: it haunts where it stands and glides where a scene sends it.
class NPCGhostBehavior : public GhostMover {
    TB_COMPONENT_TYPE(NPCGhostBehavior)

public:
    NPCGhostBehavior(NPCEntity* npc, tbTransformComponent* transform, tbAnimComponent* anim);

    /// From where the ghost is to `point` over `seconds`, eased in and out or at an even pace.
    void GlideTo(const tbVector3& point, f32 seconds, bool eased) { MoveTo(point, seconds, eased); }
};
