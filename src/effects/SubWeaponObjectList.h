#pragma once

#include "effects/ProjectileTracker.h"

/// The three objects a hero's sub-weapon keeps in play (the king's jousters): a tracker of
/// three slots.
class SubWeaponObjectList : public ProjectileTracker {
public:
    static constexpr int32 kSlots = 3;

    SubWeaponObjectList() : ProjectileTracker(kSlots) {}
};
