#include "data/tbPakFile.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "core/tbAssert.h"
#include "core/tbBytes.h"
#include "core/tbHash.h"
#include "core/tbList.h"
#include "core/tbMemory.h"
#include "core/tbReferenceHash.h"
#include "data/tbFileFault.h"
#include "data/tbFileReader.h"

struct tbPakFile::Record {
    // Why an entry is not served, in the order they are checked.
    enum Check : uint8 { kCheck_Whole, kCheck_Header, kCheck_Flags, kCheck_Bytes, kCheck_Count };
    // What each check that fails says, in the archive's line and in the read that misses the file.
    static constexpr const char* kWhy[kCheck_Count] = {
        "",
        "whose name hash or flags do not match their check",
        "with flags this reader does not know",
        "whose bytes do not match their check",
    };
    uint32 hash = 0;
    const uint8* entry = nullptr;
    const tbPakFile* owner = nullptr;
    uint8 check = kCheck_Whole;
    tbListNode node;
};

namespace {
constexpr uint32 kRegistryBuckets = 32;

tbList* Registry() {
    static tbList s_buckets[kRegistryBuckets];
    return s_buckets;
}
}  // namespace

tbPakFile::tbPakFile(const char* path)
    : tbReferenceCounted(path), m_name(), m_block(nullptr), m_size(0), m_records(nullptr), m_recordCount(0) {
    std::snprintf(m_name, sizeof(m_name), "%s", path ? path : "");
    Load(path);
}

tbPakFile::tbPakFile(const char* name, void* block, uint32 size)
    : tbReferenceCounted(name), m_name(), m_block(nullptr), m_size(0), m_records(nullptr), m_recordCount(0) {
    std::snprintf(m_name, sizeof(m_name), "%s", name ? name : "");
    Adopt(name, block, size);
}

tbPakFile::~tbPakFile() { Unload(); }

bool tbPakFile::Load(const char* path) {
    Unload();
    tbFileReader reader;
    // Archives are data like any other: one that is not there leaves its files missing.
    if (!reader.Open(path, tbFileReader::kMode_ReadData, false)) {
        tbFileFault::Report(path, "is missing: none of the files of the archive can be read");
        return false;
    }
    const uint32 size = reader.GetSize();
    if (size == 0) {
        reader.Close();
        tbFileFault::Report(path, "is not a usable archive: empty; none of its files are read");
        return false;
    }
    void* block = tbFileReader::AllocBuffer(size);
    if (!block) {
        tbLog("tbPakFile: not enough memory to load %s (%u bytes)\n", path, size);
        reader.Close();
        return false;
    }
    if (!reader.Read(block, int32(size))) {
        tbFileFault::Report(path, "could not be read; none of the files of the archive are read");
        reader.Close();
        tbFileReader::FreeBuffer(block);
        return false;
    }
    reader.Close();
    return Adopt(path, block, size);
}

bool tbPakFile::Adopt(const char* name, void* block, uint32 size) {
    m_block = static_cast<uint8*>(block);
    m_size = size;
    const char* why = CheckSignature(m_block, m_size);
    if (!why && !FixUp()) why = "damaged: its tables lie outside the file";
    if (!why && !Register()) why = "no memory to register its files";
    if (why) {
        tbFileFault::Report(name, "is not a usable archive: %s; none of its files are read", why);
        Unload();
        return false;
    }
    return true;
}

bool tbPakFile::FixUp() {
    if (!m_block || m_size < kSignedHeaderSize) return false;
    // Marked first: a table that overlaps the flag must be checked as it will be read.
    tbBytes::WriteU32(m_block, 1);
    const uint32 count = tbBytes::ReadU32(m_block + 4);
    const uint64 table = tbBytes::ReadU64(m_block + 8);
    if (count > 0 && (table < kSignedHeaderSize || !tbBytes::InRange(table, uint64(count) * 8, m_size))) return false;
    for (uint32 i = 0; i < count; ++i) {
        const uint64 entry = tbBytes::ReadU64(m_block + table + 8 * uint64(i));
        if (entry < kSignedHeaderSize || !tbBytes::InRange(entry, kEntryHeaderSize, m_size)) return false;
        const uint32 entrySize = tbBytes::ReadU32(m_block + entry);
        if (!tbBytes::InRange(entry + kEntryHeaderSize, entrySize, m_size)) return false;
    }
    return true;
}

bool tbPakFile::Register() {
    const uint32 count = tbBytes::ReadU32(m_block + 4);
    if (count == 0) return true;
    const uint64 table = tbBytes::ReadU64(m_block + 8);
    m_records = new (std::nothrow) Record[count];
    if (!m_records) return false;
    m_recordCount = count;
    tbList* registry = Registry();
    uint32 damaged[Record::kCheck_Count] = {};
    for (uint32 i = 0; i < count; ++i) {
        const uint8* entry = m_block + tbBytes::ReadU64(m_block + table + 8 * uint64(i));
        Record& record = m_records[i];
        record.hash = tbBytes::ReadU32(entry + kEntryHashOffset);
        record.entry = entry;
        record.owner = this;
        // Checked here, while the block is fresh from the disk, so that damage to an entry no
        // run happens to read is still told with the archive's name.
        record.check = CheckEntry(entry);
        ++damaged[record.check];
        record.node.SetPayload(&record);
        registry[record.hash & (kRegistryBuckets - 1)].PushBack(&record.node);
    }
    if (damaged[Record::kCheck_Whole] < count) {
        // One line for the archive, however many of its entries are damaged and how.
        char why[160] = "";
        size_t used = 0;
        for (uint8 check = Record::kCheck_Header; check < Record::kCheck_Count; ++check) {
            if (damaged[check] == 0 || used >= sizeof(why)) continue;
            const int written = std::snprintf(why + used, sizeof(why) - used, "%s%u %s", used ? ", " : "",
                                              damaged[check], Record::kWhy[check]);
            if (written > 0) used += size_t(written);
        }
        tbFileFault::Report(m_name, "is damaged: %u of its %u files are not read: %s",
                            count - damaged[Record::kCheck_Whole], count, why);
    }
    return true;
}

void tbPakFile::Unload() {
    // Each archive unlinks its own records: when two loaded archives share a hash, removing
    // "the first record of that hash" could take the other archive's and leave ours pointing
    // into the freed block.
    delete[] m_records;  // a record's node unlinks itself
    m_records = nullptr;
    m_recordCount = 0;
    tbFileReader::FreeBuffer(m_block);
    m_block = nullptr;
    m_size = 0;
}

tbReferenceHash<tbPakFile>& tbPakFile::GetCache() {
    static tbReferenceHash<tbPakFile> s_cache;
    return s_cache;
}

tbPakFile* tbPakFile::Acquire(const char* path, tbHeap* heap) { return GetCache().Acquire(path, heap); }

void tbPakFile::Release(tbPakFile* pak) { GetCache().Release(pak); }

namespace {

void ReadEntry(const uint8* entry, tbPakFile::Entry* out) {
    if (!out) return;
    out->size = tbBytes::ReadU32(entry);
    out->flags = tbBytes::ReadU32(entry + tbPakFile::kEntryFlagsOffset);
    out->data = entry + tbPakFile::kEntryHeaderSize;
}

}  // namespace

const char* tbPakFile::CheckSignature(const uint8* block, uint32 size) {
    if (!block || size == 0) return "empty";
    if (size < kSignedHeaderSize) return "shorter than its header";
    if (tbBytes::ReadU32(block + kMagicOffset) != kMagic) return "not marked as a file of its format";
    if (tbBytes::ReadU32(block + kVersionOffset) != kVersion) return "of another version of its format";
    return nullptr;
}

uint32 tbPakFile::EntryCheck(const uint8* data, uint32 size) { return tbHash::hashlittle(data, size, kNameHashSeed); }

uint32 tbPakFile::EntryHeaderCheck(const uint8* header) {
    uint8 words[kEntryHeaderSize];
    std::memcpy(words, header, sizeof(words));
    tbBytes::WriteU32(words + kEntryHeaderCheckOffset, 0);
    return tbHash::hashlittle(words, sizeof(words), kNameHashSeed);
}

uint8 tbPakFile::CheckEntry(const uint8* entry) {
    // The header first: a damaged size or flag word makes the rest meaningless.
    if (tbBytes::ReadU32(entry + kEntryHeaderCheckOffset) != EntryHeaderCheck(entry)) return Record::kCheck_Header;
    if ((tbBytes::ReadU32(entry + kEntryFlagsOffset) & ~kEntryFlags_Known) != 0) return Record::kCheck_Flags;
    const uint32 size = tbBytes::ReadU32(entry);
    if (tbBytes::ReadU32(entry + kEntryCheckOffset) != EntryCheck(entry + kEntryHeaderSize, size))
        return Record::kCheck_Bytes;
    return Record::kCheck_Whole;
}

bool tbPakFile::IsWhole(const Record& record, const char* path) {
    if (record.check == Record::kCheck_Whole) return true;
    // The archive told its damage when it loaded; the read that misses the file names it.
    tbFileFault::Report(path, "is damaged in the archive \"%s\": an entry %s", record.owner ? record.owner->m_name : "",
                        Record::kWhy[record.check]);
    return false;
}

bool tbPakFile::FindOwnEntry(const char* path, Entry* out) const {
    const uint32 hash = tbReferenceCounted::HashPath(path);
    for (uint32 i = 0; i < m_recordCount; ++i) {
        if (m_records[i].hash != hash) continue;
        if (!IsWhole(m_records[i], path)) return false;
        ReadEntry(m_records[i].entry, out);
        return true;
    }
    return false;
}

bool tbPakFile::FindEntry(const char* path, Entry* out) {
    return FindEntry(tbReferenceCounted::HashPath(path), path, out);
}

bool tbPakFile::FindEntryByHash(uint32 hash, Entry* out) {
    char name[24];
    std::snprintf(name, sizeof(name), "entry %08X", hash);
    return FindEntry(hash, name, out);
}

bool tbPakFile::FindEntry(uint32 hash, const char* path, Entry* out) {
    for (tbListNode* node = Registry()[hash & (kRegistryBuckets - 1)].GetHead(); node; node = node->GetNext()) {
        Record* record = node->Get<Record>();
        if (record->hash != hash || !IsWhole(*record, path)) continue;
        ReadEntry(record->entry, out);
        return true;
    }
    return false;
}
