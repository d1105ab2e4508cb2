#include "data/tbSceneFormat.h"

#include <cstring>
#include <vector>

#include "core/tbAssert.h"
#include "core/tbBytes.h"

namespace {

NodeDesc s_descs[tbSceneFormat::kNodeTypeCount];

void AddSwap4(NodeDesc& desc, uint32 offset) {
    TB_ASSERT(desc.num4Swaps < NodeDesc::kMaxSwaps4);
    desc.swaps4[desc.num4Swaps++] = offset;
}
void AddPtrOffset(NodeDesc& desc, uint32 offset) {
    TB_ASSERT(desc.numPtrOffsets < NodeDesc::kMaxPtrOffsets);
    desc.ptrOffsets[desc.numPtrOffsets++] = offset;
}
void AddPtrOffsetArray(NodeDesc& desc, uint32 offset) {
    TB_ASSERT(desc.numPtrOffsetArrays < NodeDesc::kMaxPtrOffsetArrays);
    desc.ptrOffsetArrays[desc.numPtrOffsetArrays++] = offset;
}

// The registered layouts: type-specific 4-byte scalars and offset fields after the common
// 16-byte node header.
struct Layout {
    uint32 swaps[8];
    uint32 swapCount;
    uint32 pointer;  // 0: none
};
constexpr Layout kLayouts[tbSceneFormat::kNodeTypeCount] = {
    {{}, 0, 0},
    {{16, 20, 24}, 3, 32},
    {{16, 20}, 2, 24},
    {{}, 0, 0},
    {{16}, 1, 0},
    {{16, 20, 24}, 3, 0},
    {{16, 20, 24, 28}, 4, 0},
    {{16, 20, 24, 28, 32, 36, 40}, 7, 0},
    {{16}, 1, 24},
    {{}, 0, 16},
    {{16, 20, 28, 24}, 4, 0},
    {{16, 20}, 2, 0},
    {{16, 20}, 2, 0},
    {{20, 16, 24, 28}, 4, 32},
};

struct Registrar {
    Registrar() { tbSceneFormat::RegisterNodeTypes(); }
} s_registrar;

// The end of the last registered field of a node type.
uint32 NodeExtent(const NodeDesc& desc) {
    uint32 end = tbSceneFormat::kNodeHeaderSize;
    for (uint32 i = 0; i < desc.num4Swaps; ++i) end = desc.swaps4[i] + 4 > end ? desc.swaps4[i] + 4 : end;
    for (uint32 i = 0; i < desc.numPtrOffsets; ++i) end = desc.ptrOffsets[i] + 8 > end ? desc.ptrOffsets[i] + 8 : end;
    for (uint32 i = 0; i < desc.numPtrOffsetArrays; ++i) {
        end = desc.ptrOffsetArrays[i] + 8 > end ? desc.ptrOffsetArrays[i] + 8 : end;
    }
    return end;
}

}  // namespace

void tbSceneFormat::RegisterNodeTypes() {
    std::memset(s_descs, 0, sizeof(s_descs));
    for (uint32 type = 0; type < kNodeTypeCount; ++type) {
        NodeDesc& desc = s_descs[type];
        AddSwap4(desc, 0);
        AddSwap4(desc, 4);
        AddPtrOffsetArray(desc, kChildrenField);
        const Layout& layout = kLayouts[type];
        for (uint32 i = 0; i < layout.swapCount; ++i) AddSwap4(desc, layout.swaps[i]);
        if (layout.pointer) AddPtrOffset(desc, layout.pointer);
    }
}

const NodeDesc& tbSceneFormat::GetDesc(uint32 type) {
    TB_ASSERT(type < kNodeTypeCount);
    return s_descs[type < kNodeTypeCount ? type : 0];
}

bool tbSceneFormat::Validate(const uint8* blob, uint32 size, uint32 root) {
    if (!blob) return false;
    // An explicit stack: a hostile file must not be able to exhaust the call stack, and the
    // visited marks stop cycles and shared nodes (a tree reaches each node once).
    std::vector<bool> visited(size, false);
    std::vector<uint32> pending(1, root);
    while (!pending.empty()) {
        const uint32 node = pending.back();
        pending.pop_back();
        if (!tbBytes::InRange(node, kNodeHeaderSize, size) || visited[node]) return false;
        visited[node] = true;
        const uint32 type = tbBytes::ReadU32(blob + node);
        if (type >= kNodeTypeCount) return false;
        const NodeDesc& desc = s_descs[type];
        if (!tbBytes::InRange(node, NodeExtent(desc), size)) return false;
        for (uint32 a = 0; a < desc.numPtrOffsetArrays; ++a) {
            const uint32 field = desc.ptrOffsetArrays[a];
            const uint64 array = tbBytes::ReadU64(blob + node + field);
            if (array == 0) continue;  // no array, whatever count precedes it
            const uint32 count = tbBytes::ReadU32(blob + node + field - 4);
            if (!tbBytes::InRange(array, uint64(count) * 8, size)) return false;
            if (field != kChildrenField) continue;
            for (uint32 i = 0; i < count; ++i) {
                const uint64 child = tbBytes::ReadU64(blob + array + 8 * uint64(i));
                if (child == 0) continue;
                if (child >= size) return false;
                pending.push_back(uint32(child));
            }
        }
    }
    return true;
}

bool tbSceneFormat::FixUp(uint8* blob, uint32 size, uint32 node) {
    if (!blob || size < kFixedUpOffset + 4) return false;
    // Marked first: a field that overlaps the flag must be checked as it will be read.
    const uint32 previous = tbBytes::ReadU32(blob + kFixedUpOffset);
    if (previous == 0) tbBytes::WriteU32(blob + kFixedUpOffset, 1);
    if (Validate(blob, size, node)) return true;
    tbBytes::WriteU32(blob + kFixedUpOffset, previous);
    return false;
}

void tbSceneFormat::UnfixUp(uint8* blob, uint32 size, uint32 node) {
    (void)node;
    if (blob && size >= kFixedUpOffset + 4) tbBytes::WriteU32(blob + kFixedUpOffset, 0);
}

bool tbSceneFormat::IsFixedUp(const uint8* blob, uint32 size) {
    return blob && size >= kFixedUpOffset + 4 && tbBytes::ReadU32(blob + kFixedUpOffset) != 0;
}

const char* tbSceneFormat::CheckSignature(const uint8* blob, uint32 size) {
    if (blob && size > 0 && size < kRootOffset + kNodeHeaderSize) return "too short for a scene blob";
    return kMark.Check(blob, size);
}
