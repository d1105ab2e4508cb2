#pragma once

#include "core/tbTypes.h"

struct SaveData;

/// What the hero table asks of the heroes' own tables, which sit above the framework: the
/// king's abilities and the alchemist's item table. The heroes install them when they land; a
/// question left null answers no (nothing owned) and a request left null does nothing.
struct HeroTypeHooks {
    /// Whether the king ability of that item type (213 to 223) is owned in the current slot.
    bool (*isKingAbilityOwned)(int32 itemType) = nullptr;
    /// Whether the current slot owns the alchemy item.
    bool (*isAlchemyItemOwned)(int32 item) = nullptr;
    /// Sets an alchemy item's ownership bit in that slot record.
    void (*setAlchemyItemOwned)(SaveData* slot, int32 item) = nullptr;
    /// Marks owned in the current slot every row of the alchemy item table whose unlock stage
    /// is at most `stage`.
    void (*markAlchemyItemsUpTo)(int32 stage) = nullptr;

    static HeroTypeHooks& Get();
};
