#include "data/tbPakFile.h"

#include <new>

#include "core/tbAssert.h"
#include "core/tbBytes.h"
#include "core/tbHash.h"
#include "core/tbList.h"
#include "core/tbMemory.h"
#include "core/tbReferenceHash.h"
#include "data/tbFileReader.h"

struct tbPakFile::Record {
    uint32 hash = 0;
    const uint8* entry = nullptr;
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
    : tbReferenceCounted(path), m_block(nullptr), m_size(0), m_records(nullptr), m_recordCount(0) {
    Load(path);
}

tbPakFile::tbPakFile(const char* name, void* block, uint32 size)
    : tbReferenceCounted(name), m_block(nullptr), m_size(0), m_records(nullptr), m_recordCount(0) {
    Adopt(name, block, size);
}

tbPakFile::~tbPakFile() { Unload(); }

bool tbPakFile::Load(const char* path) {
    Unload();
    tbFileReader reader;
    reader.Open(path, tbFileReader::kMode_ReadData, true);
    if (!reader.IsValid()) return false;
    const uint32 size = reader.GetSize();
    void* block = tbFileReader::AllocBuffer(size);
    if (!block) {
        tbLog("tbPakFile: not enough memory to load %s (%u bytes)\n", path, size);
        reader.Close();
        return false;
    }
    if (!reader.Read(block, int32(size))) {
        tbLog("tbPakFile: could not read %s\n", path);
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
    if (!FixUp() || !Register()) {
        tbLog("tbPakFile: %s is not a valid archive\n", name);
        Unload();
        return false;
    }
    return true;
}

bool tbPakFile::FixUp() {
    if (!m_block || m_size < kHeaderSize) return false;
    // Marked first: a table that overlaps the flag must be checked as it will be read.
    tbBytes::WriteU32(m_block, 1);
    const uint32 count = tbBytes::ReadU32(m_block + 4);
    const uint64 table = tbBytes::ReadU64(m_block + 8);
    if (count > 0 && !tbBytes::InRange(table, uint64(count) * 8, m_size)) return false;
    for (uint32 i = 0; i < count; ++i) {
        const uint64 entry = tbBytes::ReadU64(m_block + table + 8 * uint64(i));
        if (!tbBytes::InRange(entry, kEntryHeaderSize, m_size)) return false;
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
    for (uint32 i = 0; i < count; ++i) {
        const uint8* entry = m_block + tbBytes::ReadU64(m_block + table + 8 * uint64(i));
        Record& record = m_records[i];
        record.hash = tbBytes::ReadU32(entry + 16);
        record.entry = entry;
        record.node.SetPayload(&record);
        registry[record.hash & (kRegistryBuckets - 1)].PushBack(&record.node);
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
    out->flags = tbBytes::ReadU32(entry + 20);
    out->data = entry + tbPakFile::kEntryHeaderSize;
}

}  // namespace

bool tbPakFile::FindOwnEntry(const char* path, Entry* out) const {
    const uint32 hash = tbReferenceCounted::HashPath(path);
    for (uint32 i = 0; i < m_recordCount; ++i) {
        if (m_records[i].hash != hash) continue;
        ReadEntry(m_records[i].entry, out);
        return true;
    }
    return false;
}

bool tbPakFile::FindEntry(const char* path, Entry* out) {
    return FindEntryByHash(tbReferenceCounted::HashPath(path), out);
}

bool tbPakFile::FindEntryByHash(uint32 hash, Entry* out) {
    for (tbListNode* node = Registry()[hash & (kRegistryBuckets - 1)].GetHead(); node; node = node->GetNext()) {
        const Record* record = node->Get<Record>();
        if (record->hash != hash) continue;
        ReadEntry(record->entry, out);
        return true;
    }
    return false;
}
