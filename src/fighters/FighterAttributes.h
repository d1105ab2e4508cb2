#pragma once

#include "core/tbTypes.h"
#include "player/PlayerMovement.h"

/// A character's attribute row as the battle manager's loader fills it: the movement block and
/// the base health.
struct FighterAttributes {
    PlayerMovement movement = kFirstHeroMovement;
    uint8 health = 8;
};
