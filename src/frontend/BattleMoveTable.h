#pragma once

#include "core/tbTypes.h"

/// The move lists of the versus fighters, by fighter id: each move is a name, its buttons and a
/// description, all keys of "loctext/menus.stb" (an empty key shows an empty text).
namespace BattleMoveTable {

constexpr int32 kMoveMax = 15;
constexpr int32 kRecordCount = 20;

struct Move {
    const char* name;
    const char* buttons;
    const char* description;
};
/// A record's list ends at its first move without a name.
struct Record {
    int32 fighter;
    Move moves[kMoveMax];
};

extern const Record kMoveTable[kRecordCount];

/// The record of a fighter id, null when it has none.
const Record* Find(int32 fighter);
/// The number of moves a fighter lists (0 without a record).
int32 CountMoves(int32 fighter);

}  // namespace BattleMoveTable
