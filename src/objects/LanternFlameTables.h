#pragma once

#include "core/tbTypes.h"

/// The king's cast of his lit lantern flames as data: where each flame flies by the charge and
/// its order, and the cape projectiles a cast flame bursts into by its size.
namespace LanternFlameTables {

struct CastTarget {
    uint32 charge;
    int32 order;
    /// Offset from the hero; x is mirrored by the hero's facing.
    f32 x, y;
};

/// The target of the flame of that order in a cast of that charge; false for a pair the cast
/// never makes.
bool FindCastTarget(uint32 charge, int32 order, f32* x, f32* y);

/// One cape projectile (or one pair) that a cast flame spawns.
struct Projectile {
    /// The projectile kind of the cape projectile.
    int32 kind;
    /// Offset from the flame; x runs in the facing direction.
    f32 x, y;
    f32 speed;
    /// Turning speed, mirrored by the facing; 0 for none.
    f32 spin;
    /// A pair: two projectiles at phases 0 and pi.
    bool pair;
};

/// The projectiles of a cast flame of that size and slot, with session modifier flag 181 on
/// or off; returns how many rows it wrote (at most `capacity`). A size-2 flame spawns only in
/// slot 0.
int32 CastSpread(uint32 size, int32 slot, bool tripled, Projectile* out, int32 capacity);

/// The sound event a cast flame of that size plays as it bursts.
int32 CastSound(uint32 size);

}  // namespace LanternFlameTables
