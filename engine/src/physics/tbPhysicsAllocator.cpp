#include "physics/tbPhysicsAllocator.h"

#include <atomic>
#include <cstdlib>

#include <box2d/b2_settings.h>

#include "core/tbMemory.h"

namespace {
std::atomic<bool> s_routed{false};
std::atomic<int> s_live{0};

// Every block starts with a word that says who allocated it, so blocks taken from the C heap
// before the routing began are still freed correctly after it.
constexpr size_t kAllocationHeader = 16;
constexpr unsigned kFromEngine = 0x7462u;
constexpr unsigned kFromHeap = 0x6d61u;
}  // namespace

void tbPhysicsRouteAllocations() { s_routed = true; }
bool tbPhysicsAllocationsRouted() { return s_routed; }
int tbPhysicsLiveAllocations() { return s_live; }

// The physics library calls these through its import table, so the definitions here replace
// its own for the whole process.
void* b2Alloc_Default(int32 size) {
    const bool engine = s_routed;
    unsigned char* block =
        static_cast<unsigned char*>(engine ? tbMemory::Alloc(static_cast<size_t>(size) + kAllocationHeader)
                                           : std::malloc(static_cast<size_t>(size) + kAllocationHeader));
    if (!block) return nullptr;
    *reinterpret_cast<unsigned*>(block) = engine ? kFromEngine : kFromHeap;
    if (engine) ++s_live;
    return block + kAllocationHeader;
}

void b2Free_Default(void* mem) {
    if (!mem) return;
    unsigned char* block = static_cast<unsigned char*>(mem) - kAllocationHeader;
    if (*reinterpret_cast<unsigned*>(block) == kFromEngine) {
        --s_live;
        tbMemory::Free(block);
    } else {
        std::free(block);
    }
}
