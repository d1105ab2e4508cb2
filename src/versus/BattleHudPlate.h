#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"

/// A fighter's plate at the top of a versus match, as the battle manager and the fighters poke
/// it. The manager makes one per joining fighter through the factory the game installs, updates
/// it with the match and deletes it when the fighter leaves; the drawing lives with the fighters.
class BattleHudPlate : public tbComponent {
public:
    /// The fighter took a hit: the plate shakes.
    virtual void OnHit() = 0;
    /// The fighter's team score changed (`gained` for a rise): the gem icon flashes.
    virtual void FlashGems(bool gained) = 0;
    /// Shows another portrait frame set, unless it already does.
    virtual void SetPortrait(const char* path) = 0;
};
