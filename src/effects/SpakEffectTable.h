#pragma once

#include "core/tbTypes.h"

/// One row of the spark table.
struct SpakEffectRow {
    const char* bundle;
    const char* sequence;
};

/// The hit sparks by kind.
namespace SpakEffectTable {

constexpr int32 kRowCount = 23;

enum Kind : int32 {
    /// Turned a quarter turn by the direction instead of mirrored.
    kKind_TurnedThrust = 7,
    kKind_FirstBattle = 9,
    kKind_LastBattle = 13,
    /// Drawn deeper than the others.
    kKind_LargeRed = 12,
    /// Plays faster than the others.
    kKind_RailTop = 14,
};

/// The row of a kind, null outside the table.
const SpakEffectRow* GetRow(int32 kind);

}  // namespace SpakEffectTable
