#pragma once

#include "core/tbTypes.h"

/// The king's crew on the airship: one row per member, with the save bits that make the member
/// present, the member's bundle and the deck marker. Visitors (kind 3) stand in for absent
/// members.
namespace AirshipCrewTable {

enum Kind : int32 { kKind_Progress = 0, kKind_Hub = 1, kKind_Campaign = 2, kKind_Visitor = 3 };

struct Row {
    int32 kind;
    uint64 mask;
    const char* bundle;
    int32 palette;  ///< -1 for none
    const char* marker;
};

constexpr int32 kRowCount = 18;
constexpr int32 kRow_Bard = 0;
constexpr int32 kRow_Rooster = 2;
constexpr int32 kRow_Mom = 3;
constexpr int32 kRow_Vuvavaruv = 4;
constexpr int32 kRow_Acolyte = 5;
constexpr int32 kRow_Hawfel = 6;
constexpr int32 kRow_HatKnight = 7;
constexpr int32 kRow_Advisor = 8;
constexpr int32 kFirstVisitor = 15;

/// Null outside the table.
const Row* GetRow(int32 n);
/// True for a row without mask or a visitor; else by its kind's save bits.
bool IsPresent(int32 n);

}  // namespace AirshipCrewTable
