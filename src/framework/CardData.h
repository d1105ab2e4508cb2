#pragma once

#include "core/tbTypes.h"

struct SaveData;

/// What the menus ask of the card collection kept in a save slot.
class CardData {
public:
    /// The cards of which the record holds any, counted as the slot counts them.
    static uint32 CountCollected(const SaveData& record);
};
