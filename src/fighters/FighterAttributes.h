#pragma once

#include "core/tbTypes.h"
#include "player/PlayerMovement.h"

struct BattleCharacterAttributes;

/// A character's attribute row as a fighter is built with it: the movement block, the base
/// health and the hit type.
struct FighterAttributes {
    PlayerMovement movement = kFirstHeroMovement;
    uint8 health = 8;
    int32 hitType = 0;

    /// The row read by the battle manager's attribute loader: the movement block zeroed and
    /// refilled by key, the health clamped to a byte.
    static FighterAttributes FromRow(const BattleCharacterAttributes& row);
};
