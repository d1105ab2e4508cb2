#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

/// A box shape for tbPhysicsComponentBox2D::AddBoxShape: its size, then only what differs from
/// the defaults, each named at the call:
/// `body->AddBoxShape(tbPhysicsBoxDef(half).Friction(0.3f).Density(1.0f).Filter(kCategory, 0))`.
/// Only x and y of the vectors are used.
struct tbPhysicsBoxDef {
    explicit tbPhysicsBoxDef(const tbVector3& half) : halfExtents(half) {}

    /// Where the box sits in body coordinates.
    tbPhysicsBoxDef& Centre(const tbVector3& value) {
        centre = value;
        return *this;
    }
    tbPhysicsBoxDef& Friction(f32 value) {
        friction = value;
        return *this;
    }
    tbPhysicsBoxDef& Density(f32 value) {
        density = value;
        return *this;
    }
    /// The category and mask words the world's collision rules read for this shape.
    tbPhysicsBoxDef& Filter(uint32 categoryBits, uint32 maskBits) {
        category = categoryBits;
        mask = maskBits;
        return *this;
    }
    /// A sensor reports its contacts but pushes nothing.
    tbPhysicsBoxDef& Sensor(bool on) {
        sensor = on;
        return *this;
    }

    tbVector3 halfExtents;  ///< world units
    tbVector3 centre;       ///< the body's origin unless set
    f32 friction = 0.0f;
    f32 density = 0.0f;
    uint32 category = 0;
    uint32 mask = 0;
    bool sensor = false;
};
