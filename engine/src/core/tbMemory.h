#pragma once

#include "core/tbTypes.h"

class tbMutex;

/// A heap record: a budget that loaders name when they allocate. The memory itself always
/// comes from the C heap; the record carries the out-of-memory callback and a mutex.
struct tbHeap {
    /// Called when an allocation fails; returns true when it freed something worth a retry.
    typedef bool (*OutOfMemoryCallback)(tbHeap* heap, size_t requested);

    int32 m_allocationCount = 0;
    OutOfMemoryCallback m_outOfMemory = nullptr;
    tbMutex* m_mutex = nullptr;
};

namespace tbMemory {

/// Once per process; sets up the heap records.
void Init();
/// Frees the heap records' mutexes; Init may run again afterwards.
void Shutdown();

/// The two budgets: general engine objects and loaded resources. Never null, even before Init.
tbHeap* GetMiscHeap();
tbHeap* GetResourceHeap();

/// malloc / free through a heap record; a failed allocation asks the record's out-of-memory
/// callback once and retries. Null on failure.
void* Alloc(size_t size, tbHeap* heap = nullptr);
void Free(void* block, tbHeap* heap = nullptr);

/// Blocks aligned to `alignment` (a power of two, at least 8). The raw C-heap pointer is kept
/// just before the aligned block so FreeAligned can find it.
void* AllocAligned(size_t size, size_t alignment, tbHeap* heap = nullptr);
void FreeAligned(void* block, tbHeap* heap = nullptr);

}  // namespace tbMemory
