#pragma once

#include "core/tbTypes.h"
#include "scene/tbActorRef.h"

class tbActor;

/// Four watched references an owner keeps on the projectiles it has in play: a new one goes
/// into the first free slot and is not entered when all four are in use; a slot frees itself
/// when its projectile is gone.
class ProjectileTracker {
public:
    static constexpr int32 kSlotCount = 4;

    /// False when every slot holds a live projectile.
    bool Add(tbActor* projectile);
    int32 CountLive() const;
    tbActor* Get(int32 slot) const { return slot >= 0 && slot < kSlotCount ? m_slots[slot].Get() : nullptr; }

private:
    tbActorRef m_slots[kSlotCount];
};
