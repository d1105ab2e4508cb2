#pragma once

#include "core/tbTypes.h"

struct CardRequirement;

/// Whether the requirements of a card house's list are met and open, read from the current
/// save slot.
class CardProgress {
public:
    /// A won battle (bit of rCardBattleWon) or all its progress flags set. A battle name the
    /// card data does not have counts as not won.
    static bool IsRequirementMet(const CardRequirement& record);
    /// Record `index` is open: its prerequisite records are met and its progress mask is set.
    /// The record itself is not tested; an index outside the list is never open.
    static bool AreAllRequirementsMet(const CardRequirement* list, int32 count, int32 index);
};
