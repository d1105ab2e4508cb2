#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

/// What a character body is made of, each value named at the call; besides its place (the
/// bottom centre of the box) and half extents everything has a default: no gravity, priority 0,
/// and, with no owner to place, the body left where it was made.
struct tbCharacterBodyDef {
    tbCharacterBodyDef(const tbVector3& at, const tbVector3& half) : position(at), halfExtents(half) {}

    /// The share of the standard gravity the character falls with.
    tbCharacterBodyDef& Gravity(f32 factor) {
        gravityFactor = factor;
        return *this;
    }
    /// The character manager moves characters in priority order, 0 first (below kMaxPriority).
    tbCharacterBodyDef& Priority(uint32 value) {
        priority = value;
        return *this;
    }
    /// With no owner, the body itself moves to the box's centre.
    tbCharacterBodyDef& PlaceBody(bool on = true) {
        placeBody = on;
        return *this;
    }

    tbVector3 position;
    tbVector3 halfExtents;
    f32 gravityFactor = 0.0f;
    uint32 priority = 0;
    bool placeBody = false;
};
