#pragma once

#include "core/tbTypes.h"

/// One level of the king campaign: which save-slot bits its clear sets and where play goes
/// after its first clear.
struct ZovaLevelRecord {
    enum Kind : uint8 {
        /// The low word of the mask is a mask of the slot's uMapEncounterFlags.
        kKind_Encounter = 0,
        /// The mask is a mask of the slot's uProgressFlags.
        kKind_Progress = 1,
    };
    int32 state;
    uint8 kind;
    uint64 mask;
    int32 next;
    /// The balloon scene plays after the first clear.
    uint8 sceneAfterFirstClear;
};

/// The progress bits of the levels: the fixed masks of the first three campaigns and the king
/// campaign's level table.
namespace LevelProgressTable {
constexpr int32 kZovaLevelCount = 57;

/// The uProgressFlags mask of a state outside the king campaign; 0 for a state without one.
uint64 GetFixedMask(int32 state);
/// The king table's record of a state, null when it has none.
const ZovaLevelRecord* FindZovaRecord(int32 state);
/// Records 0 to 56 in table order; null past the end.
const ZovaLevelRecord* GetZovaRecord(int32 index);
}  // namespace LevelProgressTable

/// The king campaign's level table.
extern const ZovaLevelRecord kZovaLevelTable[LevelProgressTable::kZovaLevelCount];
