#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

class tbAnimComponent;

/// A body whose box is a rectangle node of an animation's current frame, each value named at
/// the call: where it stands (the bottom centre of the box), the animation and the node's name;
/// the rest has defaults: no gravity, priority 0 and the box's half extents kept to itself.
struct tbAnimShapeBodyDef {
    tbAnimShapeBodyDef(const tbVector3& at, tbAnimComponent* from, const char* node)
        : position(at), anim(from), shapeName(node) {}

    /// The share of the standard gravity the body falls with.
    tbAnimShapeBodyDef& Gravity(f32 factor) {
        gravityFactor = factor;
        return *this;
    }
    /// The character manager moves characters in priority order, 0 first.
    tbAnimShapeBodyDef& Priority(uint32 value) {
        priority = value;
        return *this;
    }
    /// Where the half extents read from the frame are copied when the body is made.
    tbAnimShapeBodyDef& HalfExtentsOut(tbVector3* out) {
        outHalfExtents = out;
        return *this;
    }

    tbVector3 position;
    tbAnimComponent* anim;
    const char* shapeName;
    f32 gravityFactor = 0.0f;
    uint32 priority = 0;
    tbVector3* outHalfExtents = nullptr;
};
