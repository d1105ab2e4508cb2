#pragma once

#include "core/tbTypes.h"

/// How one fighter moves, as far as its routes care: its run, its jump (the rise held at the
/// jump speed for the hold time, then capped, then gravity), its fall and its body. Units per
/// second and seconds, y up; the defaults are the first hero's block and the fighters' body.
struct BattleNavMover {
    f32 walkSpeed = 9.75f;
    f32 jumpSpeed = 29.0f;
    /// The rise is cut to this once the jump button is let go (or the hold runs out).
    f32 riseCap = 19.0f;
    f32 minHold = 0.033333f;
    f32 maxHold = 0.166667f;
    /// Negative: the body's acceleration.
    f32 gravity = -96.0f;
    /// Negative: the fastest fall.
    f32 maxFall = -34.0f;
    f32 halfWidth = 0.7f;
    f32 halfHeight = 1.4f;
    /// How far the half width reaches past the box the body stands and collides with (a
    /// reported body's broad-phase margin); routes keep it as room to spare.
    f32 margin = 0.0f;
    /// Jumps allowed in the air, and their speed.
    int32 airJumps = 0;
    f32 airJumpSpeed = 29.0f;

    /// Half the feet's width: a surface under any of it holds the body up.
    f32 FeetHalfWidth() const { return halfWidth - margin; }
    /// The highest a held jump lifts the feet.
    f32 MaxJumpHeight() const { return RiseFor(maxHold, jumpSpeed); }
    /// The same with one air jump, pressed for a frame, at the top of it.
    f32 MaxReach() const { return MaxJumpHeight() + (airJumps > 0 ? RiseFor(minHold, airJumpSpeed) : 0.0f); }
    /// Seconds from take-off to the top of a jump held for `hold`.
    f32 ApexTime(f32 hold) const {
        const f32 g = gravity < 0.0f ? -gravity : 1.0f;
        const f32 held = hold < minHold ? minHold : hold;
        return held + (jumpSpeed > riseCap ? riseCap : jumpSpeed) / g;
    }
    /// The height a jump of `speed` held for `hold` seconds reaches.
    f32 RiseFor(f32 hold, f32 speed) const {
        const f32 g = gravity < 0.0f ? -gravity : 1.0f;
        const f32 held = hold < minHold ? minHold : hold;
        const f32 after = speed > riseCap ? riseCap : speed;
        return speed * held + after * after / (2.0f * g);
    }
    bool operator==(const BattleNavMover& o) const {
        return walkSpeed == o.walkSpeed && jumpSpeed == o.jumpSpeed && riseCap == o.riseCap && minHold == o.minHold &&
               maxHold == o.maxHold && gravity == o.gravity && maxFall == o.maxFall && halfWidth == o.halfWidth &&
               halfHeight == o.halfHeight && margin == o.margin && airJumps == o.airJumps &&
               airJumpSpeed == o.airJumpSpeed;
    }
    bool operator!=(const BattleNavMover& o) const { return !(*this == o); }
};
