#pragma once

#include "core/tbReferenceCounted.h"
#include "core/tbTypes.h"

struct tbHeap;
template <typename T>
class tbReferenceHash;

/// An archive read whole into one block; every file it holds is registered by the hash of
/// its path so that whole-file reads of that path are served from the block.
class tbPakFile : public tbReferenceCounted {
public:
    static constexpr uint32 kHeaderSize = 24;
    /// The archive's mark follows the header, before any table: "TBPK" and the format
    /// version, so that an archive zeroed or of another kind is refused.
    static constexpr uint32 kMagicOffset = 24;
    static constexpr uint32 kVersionOffset = 28;
    static constexpr uint32 kSignedHeaderSize = 32;
    static constexpr uint32 kMagic = 0x4B504254u;  // "TBPK"
    /// Version 2 added the entry header's check.
    static constexpr uint32 kVersion = 2;
    static constexpr uint32 kEntryHeaderSize = 32;
    /// Each entry keeps a hash of its bytes in a word the table walk does not read: an entry
    /// whose bytes no longer match is told when the archive loads and is not served (its path
    /// reads as missing).
    static constexpr uint32 kEntryCheckOffset = 4;
    /// The entry's name hash and flags are not covered by that check, and the entry does not
    /// keep its name to hash again: a second word holds a hash of the entry's header (with this
    /// word read as zero), so that a changed name hash or flag word is told the same way.
    static constexpr uint32 kEntryHeaderCheckOffset = 8;
    static constexpr uint32 kEntryHashOffset = 16;
    static constexpr uint32 kEntryFlagsOffset = 20;
    /// Entry flag: every whole-file read gets its own copy instead of the archive's bytes.
    static constexpr uint32 kEntryFlag_Copy = 1u;
    /// Every flag this reader knows; an entry with another set is not read, since reading it
    /// in place could be wrong for it.
    static constexpr uint32 kEntryFlags_Known = kEntryFlag_Copy;

    /// One registered file as whole-file reads see it.
    struct Entry {
        const uint8* data;
        uint32 size;
        uint32 flags;
    };

    /// Loads the archive at `path`; a missing or damaged archive is told (tbFileFault) and
    /// stays not loaded.
    explicit tbPakFile(const char* path);
    /// Adopts a whole-file buffer (tbFileReader::AllocBuffer) already holding an archive.
    tbPakFile(const char* name, void* block, uint32 size);
    /// Unloads.
    ~tbPakFile() override;

    bool IsLoaded() const override { return m_block != nullptr; }
    uint32 GetEntryCount() const { return m_recordCount; }
    /// The whole archive in memory; null when not loaded.
    const uint8* GetBlock() const { return m_block; }

    /// Replaces what the archive held with the file at path; false, told and empty, for a missing
    /// or damaged one.
    bool Load(const char* path);
    /// Checks every offset and size against the block and marks the header fixed up. Offsets
    /// stay offsets (addresses are made on access), so a block marked before loads the same.
    bool FixUp();
    /// Unregisters this archive's own entries and frees the block.
    void Unload();

    /// The shared archive of path, loaded on first use (null when it does not load); heap names the caller's
    /// budget only. Each Acquire is paired with a Release.
    static tbPakFile* Acquire(const char* path, tbHeap* heap = nullptr);
    /// Drops one reference; the last one unloads and deletes the archive. Null is ignored.
    static void Release(tbPakFile* pak);
    /// The archives loaded, by path.
    static tbReferenceHash<tbPakFile>& GetCache();

    /// An entry of this archive alone, whatever other archives register under the same path.
    bool FindOwnEntry(const char* path, Entry* out) const;

    /// The first registered entry with the path's hash whose bytes match their check (a
    /// damaged one is told by the path and skipped).
    static bool FindEntry(const char* path, Entry* out);
    /// The same by the hash alone (a damaged entry is told by its hash).
    static bool FindEntryByHash(uint32 hash, Entry* out);
    /// The hash an entry's bytes are checked against (tools write it).
    static uint32 EntryCheck(const uint8* data, uint32 size);
    /// The hash an entry's header is checked against, from its 32 bytes (tools write it).
    static uint32 EntryHeaderCheck(const uint8* header);

    /// Null when the block begins as an archive of this version, else what is wrong.
    static const char* CheckSignature(const uint8* block, uint32 size);

private:
    struct Record;
    static uint8 CheckEntry(const uint8* entry);
    static bool IsWhole(const Record& record, const char* path);
    static bool FindEntry(uint32 hash, const char* path, Entry* out);
    bool Adopt(const char* name, void* block, uint32 size);
    bool Register();

    char m_name[64];
    uint8* m_block;
    uint32 m_size;
    Record* m_records;
    uint32 m_recordCount;
};
