#include "core/tbMemory.h"

#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "core/tbAssert.h"
#include "core/tbMutex.h"

namespace {
alignas(8) tbHeap s_miscHeap;
alignas(8) tbHeap s_resourceHeap;
bool s_initialised = false;

void* AllocWithRetry(size_t size, tbHeap* heap) {
    void* block = std::malloc(size ? size : 1);
    if (!block && heap && heap->m_outOfMemory && heap->m_outOfMemory(heap, size)) {
        block = std::malloc(size ? size : 1);
    }
    if (block && heap) {
        if (heap->m_mutex) heap->m_mutex->Lock();
        ++heap->m_allocationCount;
        if (heap->m_mutex) heap->m_mutex->Unlock();
    }
    return block;
}

void CountFree(tbHeap* heap) {
    if (!heap) return;
    if (heap->m_mutex) heap->m_mutex->Lock();
    --heap->m_allocationCount;
    if (heap->m_mutex) heap->m_mutex->Unlock();
}
}  // namespace

namespace tbMemory {

void Init() {
    if (s_initialised) return;
    s_initialised = true;
    tbLog("tbMemory::Init()\n");
    if (reinterpret_cast<uintptr_t>(&s_miscHeap) % 8 != 0) {
        tbAssert("( (uintptr_t)s_miscHeap ) % 8 == 0", "src/tbHeapDefines", 218, "");
    }
    for (tbHeap* heap : {&s_miscHeap, &s_resourceHeap}) {
        heap->m_allocationCount = 0;
        if (!heap->m_mutex) heap->m_mutex = new tbMutex();
    }
}

void Shutdown() {
    for (tbHeap* heap : {&s_miscHeap, &s_resourceHeap}) {
        delete heap->m_mutex;
        heap->m_mutex = nullptr;
    }
    s_initialised = false;
}

tbHeap* GetMiscHeap() { return &s_miscHeap; }
tbHeap* GetResourceHeap() { return &s_resourceHeap; }

void* Alloc(size_t size, tbHeap* heap) { return AllocWithRetry(size, heap); }

void Free(void* block, tbHeap* heap) {
    if (!block) return;
    std::free(block);
    CountFree(heap);
}

void* AllocAligned(size_t size, size_t alignment, tbHeap* heap) {
    if (alignment < sizeof(void*)) alignment = sizeof(void*);
    TB_ASSERT((alignment & (alignment - 1)) == 0, "alignment %zu is not a power of two", alignment);
    if (size > SIZE_MAX - alignment - sizeof(void*)) return nullptr;
    void* raw = AllocWithRetry(size + alignment + sizeof(void*), heap);
    if (!raw) return nullptr;
    uintptr_t start = reinterpret_cast<uintptr_t>(raw) + sizeof(void*);
    uintptr_t aligned = (start + alignment - 1) & ~(uintptr_t)(alignment - 1);
    reinterpret_cast<void**>(aligned)[-1] = raw;
    return reinterpret_cast<void*>(aligned);
}

void FreeAligned(void* block, tbHeap* heap) {
    if (!block) return;
    std::free(reinterpret_cast<void**>(block)[-1]);
    CountFree(heap);
}

}  // namespace tbMemory
