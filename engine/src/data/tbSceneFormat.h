#pragma once

#include "core/tbTypes.h"
#include "data/tbFileMark.h"

/// Where a node type keeps its fields: offset fields (8-byte offsets from the blob start),
/// pointer arrays (an offset of an array of offsets, counted by the u32 just before the
/// field) and 4-byte scalars.
struct NodeDesc {
    static constexpr uint32 kMaxPtrOffsets = 16;
    static constexpr uint32 kMaxPtrOffsetArrays = 4;
    static constexpr uint32 kMaxSwaps4 = 16;

    uint32 numPtrOffsets;
    uint32 ptrOffsets[kMaxPtrOffsets];
    uint32 numPtrOffsetArrays;
    uint32 ptrOffsetArrays[kMaxPtrOffsetArrays];
    uint32 num4Swaps;
    uint32 swaps4[kMaxSwaps4];
};

/// The binary node-tree container: a 24-byte header, then nodes that refer to each other by
/// byte offsets from the blob start. Blobs are used in place. Offsets stay offsets and are
/// resolved on access (tbSceneNode): a 32-bit slot cannot hold an address here. "Fixing up"
/// a blob checks its whole tree against the blob's size once and marks the header.
class tbSceneFormat {
public:
    static constexpr uint32 kNodeTypeCount = 14;
    static constexpr uint32 kFixedUpOffset = 4;
    static constexpr uint32 kToolDataOffset = 16;
    static constexpr uint32 kRootOffset = 24;
    static constexpr uint32 kNodeHeaderSize = 16;
    static constexpr uint32 kChildrenField = 8;
    /// The blob's mark in the header words the fix-up does not read: "TBSC", the format
    /// version, and a hash over everything after the header, so that a cut, flipped or
    /// zeroed file is refused before any of it is trusted.
    static constexpr uint32 kMagicOffset = 0;
    static constexpr uint32 kVersionOffset = 8;
    static constexpr uint32 kCheckOffset = 12;
    static constexpr uint32 kMagic = 0x43534254u;  // "TBSC"
    static constexpr uint32 kVersion = 1;
    static constexpr tbFileMark kMark = {kMagicOffset, kVersionOffset, kCheckOffset, kRootOffset, kMagic, kVersion};

    /// Fills the descriptor table; runs during static initialisation.
    static void RegisterNodeTypes();
    /// The descriptor of a node type; asserts and gives type 0's for an unknown type.
    static const NodeDesc& GetDesc(uint32 type);

    /// True when every node below `node` has a known type, lies inside the blob with all of
    /// its registered fields, and every children array fits; each node is reached once.
    static bool Validate(const uint8* blob, uint32 size, uint32 node);
    /// Validates and marks the blob fixed up; a blob marked before is not changed.
    static bool FixUp(uint8* blob, uint32 size, uint32 node);
    /// Clears the mark; the stored offsets are untouched by fix-up, so nothing else changes.
    static void UnfixUp(uint8* blob, uint32 size, uint32 node);
    /// Whether FixUp marked the blob.
    static bool IsFixedUp(const uint8* blob, uint32 size);

    /// Writes the mark into a built blob of at least kRootOffset bytes (tools, and fuzz
    /// targets that want their inputs past it).
    static void Sign(uint8* blob, uint32 size) { kMark.Sign(blob, size); }
    /// Null when the blob carries the mark of this version and its check matches, else what
    /// is wrong.
    static const char* CheckSignature(const uint8* blob, uint32 size);
};
