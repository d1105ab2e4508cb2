#pragma once

#include "core/tbTypes.h"

/// A versus costume: its name, the fighter that wears it (a slot's character, -1 for a row no
/// fighter wears), the alternate palette value a slot wearing it carries (0 none) and the text key
/// of its name.
struct BattleCostume {
    const char* name;
    int32 character;
    int32 altPalette;
    const char* textKey;
};

/// The versus costumes. A slot wears at most one; the fighters and the result screens tell a
/// costume by comparing the slot's alternate palette value with the row's.
namespace BattleCostumeTable {
constexpr int32 kCostumeCount = 9;
/// Row 0 is the fighter's usual look.
constexpr int32 kNoCostume = 0;
/// The reaper's second art set.
constexpr int32 kCostume_ReaperJ = 4;
/// The king's crown, worn floating over his head.
constexpr int32 kCostume_KingCrown = 7;
/// The anchor knight's dragon armour.
constexpr int32 kCostume_Dragon = 8;

/// Row 0 for an index outside the table.
const BattleCostume& Get(int32 costume);
/// A row that a fighter wears (not row 0, not an unused row).
bool IsWearable(int32 costume);
/// Whether `character` (0 to 19) may wear the costume.
bool Fits(int32 costume, int32 character);
}  // namespace BattleCostumeTable
