#pragma once

#include "math/tbVector3.h"

/// What the floor mirror asks of the king hero: the notice that he stands in front of it, the
/// walk to the chair when the card menu opens, and the visit flag set when he leaves it.
class FloorMirrorVisitor {
public:
    virtual ~FloorMirrorVisitor() = default;
    virtual void SetInMirrorArea(bool inside) = 0;
    virtual void WalkToMirrorSeat(const tbVector3& seat) = 0;
    virtual void SetMirrorVisited() = 0;
};
