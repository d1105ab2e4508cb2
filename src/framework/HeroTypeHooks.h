#pragma once

#include "core/tbTypes.h"

/// What the hero table asks of the heroes' own tables, which sit above the framework: the
/// king's abilities. The heroes install it when they land; left null it answers no (nothing
/// owned).
struct HeroTypeHooks {
    /// Whether the king ability of that item type (213 to 223) is owned in the current slot.
    bool (*isKingAbilityOwned)(int32 itemType) = nullptr;

    static HeroTypeHooks& Get();
};
