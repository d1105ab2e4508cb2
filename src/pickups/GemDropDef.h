#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

/// A sum of money dropped as gems, each value named at the call: where and how much; the side
/// they are thrown to (`xScale`, its sign and size; 0, the default, either side at random), the
/// spawn flag bits, a velocity that takes the place of the gems' own rise (zero: none) and the
/// fighter who drops them (-1: nobody's).
struct GemDropDef {
    GemDropDef(const tbVector3& at, uint32 sum) : position(at), amount(sum) {}

    GemDropDef& Side(f32 scale) {
        xScale = scale;
        return *this;
    }
    GemDropDef& Flags(uint32 bits) {
        flags = bits;
        return *this;
    }
    GemDropDef& Velocity(const tbVector3& speed) {
        velocity = speed;
        return *this;
    }
    GemDropDef& Player(int32 index) {
        playerIndex = index;
        return *this;
    }

    tbVector3 position;
    uint32 amount;
    f32 xScale = 0.0f;
    uint32 flags = 0;
    tbVector3 velocity;
    int32 playerIndex = -1;
};
