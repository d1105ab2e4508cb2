#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

/// A spread of dirt pieces, each value named at the call: `count` pieces from `position`,
/// thrown toward `direction` (-1 or 1; 0, the default, a fan both ways) with a speed y from
/// 2 x minY up to minY + maxY, each living `life` seconds when that is positive (else its
/// animation's own time).
struct DebrisSpreadDef {
    DebrisSpreadDef(const tbVector3& at, uint8 pieces) : position(at), count(pieces) {}

    DebrisSpreadDef& Toward(f32 side) {
        direction = side;
        return *this;
    }
    DebrisSpreadDef& Rise(f32 lowest, f32 highest) {
        minY = lowest;
        maxY = highest;
        return *this;
    }
    DebrisSpreadDef& Life(f32 seconds) {
        life = seconds;
        return *this;
    }

    tbVector3 position;
    uint8 count;
    f32 direction = 0.0f;
    f32 minY = 0.0f, maxY = 0.0f;
    f32 life = 0.0f;
};
