#pragma once

#include <cstddef>

#include "core/tbTypes.h"

/// Random choices kept as rows of rising `lastRoll` thresholds: a roll picks the first row whose
/// threshold it does not pass. Any row type with an integer `lastRoll` member will do.
class MoveTable {
public:
    /// The row of `roll`, or null past the last row (and for an empty table). The roll is taken
    /// wide so that signed and unsigned rolls compare by value.
    template <typename Row>
    static const Row* Pick(const Row* rows, size_t count, int64 roll) {
        for (size_t i = 0; i < count; ++i) {
            if (roll <= int64(rows[i].lastRoll)) return &rows[i];
        }
        return nullptr;
    }

    template <typename Row, size_t N>
    static const Row* Pick(const Row (&rows)[N], int64 roll) {
        return Pick(&rows[0], N, roll);
    }
};
