#pragma once

#include "core/tbTypes.h"
#include "scene/tbActorRef.h"

class tbActor;

/// Watched references an owner keeps on the objects it has in play, at most four: a new one
/// goes into the first free slot and is not entered when every slot is in use; a slot frees
/// itself when its object is gone. The chain explosions use all four, a hero's sub-weapon
/// objects fewer (SubWeaponObjectList).
class ProjectileTracker {
public:
    static constexpr int32 kSlotCount = 4;

    /// `slots` is clamped to 1..kSlotCount.
    explicit ProjectileTracker(int32 slots = kSlotCount)
        : m_count(slots < 1 ? 1 : (slots > kSlotCount ? kSlotCount : slots)) {}

    /// False when every slot holds a live object.
    bool Add(tbActor* projectile);
    int32 CountLive() const;
    bool IsFull() const { return CountLive() >= m_count; }
    int32 GetSlotCount() const { return m_count; }
    tbActor* Get(int32 slot) const { return slot >= 0 && slot < m_count ? m_slots[slot].Get() : nullptr; }
    /// Forgets every object (they live on).
    void Clear();

private:
    int32 m_count;
    tbActorRef m_slots[kSlotCount];
};
