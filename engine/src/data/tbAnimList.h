#pragma once

#include <vector>

#include "core/tbTypes.h"

class tbPakFile;

/// The animation list an archive carries: the bundles to keep resident while the archive's
/// screens run, each with the palette mode it is prepared in. It is packed in the archive as
/// the file kPath:
///   "ANML", version 1, entry count (u32 each),
///   per entry: palette mode (i32), name offset and name length (u32, from the list's start),
///   then the names, each ending in a 0 byte.
class tbAnimList {
public:
    static constexpr const char* kPath = "animList.bin";
    static constexpr uint32 kMagic = 0x4C4D4E41u;  // "ANML"
    static constexpr uint32 kVersion = 1;
    static constexpr uint32 kHeaderSize = 12;
    static constexpr uint32 kEntrySize = 12;

    struct Entry {
        /// Points into the list's bytes: valid while the archive is held.
        const char* name;
        int32 paletteMode;
    };

    /// The list packed in the archive. False for an archive without one, and (logged) for a
    /// damaged one, which then reads as empty.
    bool Read(const tbPakFile& pak, const char* pakName);
    /// False (logged with `source`) when the bytes are not a whole list; the list is then empty.
    bool Parse(const uint8* data, uint32 size, const char* source);

    uint32 GetCount() const { return uint32(m_entries.size()); }
    /// The entry at index (unchecked: below GetCount).
    const Entry& GetEntry(uint32 index) const { return m_entries[index]; }
    const std::vector<Entry>& GetEntries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};
