#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbPhysicsShape.h"

class tbPhysicsComponentBox2D;

/// One contact as a component's listener sees it.
struct tbCollisionContact {
    tbPhysicsComponentBox2D* other = nullptr;
    tbPhysicsComponentBox2D* self = nullptr;
    tbPhysicsShape otherShape;
    tbPhysicsShape ownShape;
    /// Points from the other object toward this one; zero for begin and end events.
    tbVector3 normal;
    /// 1 when the contact comes from a pusher's push, else 0.
    uint8 pushed = 0;
};
