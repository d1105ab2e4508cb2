#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

class tbAnimComponent;

/// A body whose box is a rectangle node of an animation's current frame, each value named at
/// the call: where it stands (the bottom centre of the box), the animation and the node's name;
/// the rest has defaults: no gravity, priority 0 and the box's half extents kept to itself, and
/// for a plain rigid body filter category and mask 0, dynamic.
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
    /// A rigid body's collision category bits and the categories it collides with (a character
    /// takes its filter from the character manager instead).
    tbAnimShapeBodyDef& Filter(uint32 categoryBits, uint32 maskBits) {
        category = categoryBits;
        mask = maskBits;
        return *this;
    }
    /// A static rigid body never moves; a dynamic one does.
    tbAnimShapeBodyDef& Static(bool on = true) {
        isStatic = on;
        return *this;
    }

    tbVector3 position;
    tbAnimComponent* anim;
    const char* shapeName;
    f32 gravityFactor = 0.0f;
    uint32 priority = 0;  ///< characters only
    tbVector3* outHalfExtents = nullptr;
    uint32 category = 0;    ///< rigid bodies only
    uint32 mask = 0;        ///< rigid bodies only
    bool isStatic = false;  ///< rigid bodies only
};
