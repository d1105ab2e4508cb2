#pragma once

#include "core/tbTypes.h"

/// Where a binary format keeps its mark: a magic word, the format's version and a hash over
/// the bytes from `checkedFrom` to the end, in header words its loader does not otherwise
/// read. A file zeroed, cut, flipped, of another kind or of another version then fails the
/// mark before any of it is trusted.
struct tbFileMark {
    uint32 magicOffset;
    uint32 versionOffset;
    uint32 checkOffset;
    uint32 checkedFrom;  ///< the first byte the check covers (past the header and the mark)
    uint32 magic;
    uint32 version;

    /// Writes the mark into a built file of at least checkedFrom bytes (tools).
    void Sign(uint8* data, uint32 size) const;
    /// Null when the data carry this mark and their check matches, else what is wrong, to
    /// follow a colon ("empty", "damaged: ...").
    const char* Check(const uint8* data, uint32 size) const;
    /// The same without the check of the bytes: for an image whose loader already changed it
    /// in place (a second open of a fixed-up copy in a loaded archive).
    const char* CheckMarkOnly(const uint8* data, uint32 size) const;
    /// The hash over the bytes from the records on (over nothing for an image shorter than that).
    uint32 ComputeCheck(const uint8* data, uint32 size) const;
};
