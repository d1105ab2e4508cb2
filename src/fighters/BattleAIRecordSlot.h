#pragma once

#include "core/tbTypes.h"

/// The slot of a fixed table of records that a new record takes: the next free one while the
/// table fills, then the oldest in turn, passing over the (up to two) records still being
/// watched, so that what a parry or counter under way reports lands on its own record.
/// `count` is how many slots are in use and `oldest` where the turn stands; both move on.
inline int32 TakeRecordSlot(int32 capacity, int32* count, int32* oldest, int32 keepA = -1, int32 keepB = -1) {
    if (capacity <= 0) return -1;
    if (*count < capacity) return (*count)++;
    for (int32 tries = 0; tries < capacity; ++tries) {
        const int32 slot = *oldest;
        *oldest = (*oldest + 1) % capacity;
        if (slot != keepA && slot != keepB) return slot;
    }
    return *oldest;
}
