#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

/// What a plain box body is made of, each value named at the call; besides its place (the
/// box's centre) and half extents everything has a default: no gravity, filter category and
/// mask 0, dynamic.
struct tbBoxBodyDef {
    tbBoxBodyDef(const tbVector3& at, const tbVector3& half) : position(at), halfExtents(half) {}

    /// The share of the world's gravity the body falls with.
    tbBoxBodyDef& Gravity(f32 scale) {
        gravityScale = scale;
        return *this;
    }
    /// The box's collision category bits and the categories it collides with.
    tbBoxBodyDef& Filter(uint32 categoryBits, uint32 maskBits) {
        category = categoryBits;
        mask = maskBits;
        return *this;
    }
    /// A static body never moves; a dynamic one does.
    tbBoxBodyDef& Static(bool on = true) {
        isStatic = on;
        return *this;
    }

    tbVector3 position;
    tbVector3 halfExtents;
    f32 gravityScale = 0.0f;
    uint32 category = 0;
    uint32 mask = 0;
    bool isStatic = false;
};
