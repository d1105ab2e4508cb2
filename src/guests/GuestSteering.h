#pragma once

#include "core/tbTypes.h"

class AttackData;
class tbActor;
class tbEnv;

/// The motion and hit rules the guest heroes share on the course and on the rope: a speed
/// eased toward a target at a rate, a brake, the side a hit throws them to, the hit answer
/// that turns a plain hit into a light one, and the players' health display bound to them.
class GuestSteering {
public:
    /// `speed` eased toward `target`: the gap closes by `rate` per second of it.
    static f32 Approach(f32 speed, f32 target, f32 rate, f32 dt);
    /// `speed` braked toward 0 by `deceleration` per second, never past it.
    static f32 Brake(f32 speed, f32 deceleration, f32 dt);
    /// -1 when the hit throws `x` to the left: a hit with hit flag 0x2 from its right, or
    /// without the flag one whose knock-back points left; else 1.
    static f32 ThrowSide(const AttackData& attack, f32 x);
    /// An enemy's hit answer with 8 (a strong reaction) replaced by 4.
    static uint32 LightenHitFlags(uint32 flags);
    /// Points the first player's health display at `target` (null releases it) at `rate`
    /// (below 0 keeps the rate).
    static void FollowHealth(tbEnv* env, tbActor* target, f32 rate);
    /// Sets only the display's rate.
    static void SetHealthRate(tbEnv* env, f32 rate);
};
