#include "tbStringTableWriter.h"

#include <cstring>

#include "core/tbBytes.h"
#include "core/tbHash.h"
#include "data/tbStringTableFormat.h"
#include "tbByteWriter.h"

namespace {

uint32 Hash(const std::string& name) { return tbHash::hashlittle(name.data(), name.size(), kNameHashSeed); }

class Blob {
public:
    explicit Blob(size_t headerSize) : m_bytes(headerSize, 0) {}
    size_t Reserve(size_t bytes) {
        const size_t at = tbByteWriter::AlignUp(m_bytes.size(), 8);
        m_bytes.resize(at + bytes, 0);
        return at;
    }
    size_t AddText(const std::string& text) {
        const size_t at = m_bytes.size();
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        m_bytes.push_back(0);
        return at;
    }
    void U32(size_t at, uint32 v) { tbBytes::WriteU32(&m_bytes[at], v); }
    void U64(size_t at, uint64 v) { tbBytes::WriteU64(&m_bytes[at], v); }
    std::vector<uint8> Take() { return std::move(m_bytes); }

private:
    std::vector<uint8> m_bytes;
};

// Buckets of {index, hash} by hash mod count; the entry offset counts from the bucket.
void WriteBuckets(Blob& blob, size_t countField, size_t tableField, const std::vector<uint32>& hashes) {
    const uint32 count = hashes.empty() ? 1u : uint32(hashes.size());
    std::vector<std::vector<uint32>> members(count);
    for (uint32 i = 0; i < hashes.size(); ++i) members[hashes[i] % count].push_back(i);
    const size_t table = blob.Reserve(8 * count);
    blob.U32(countField, count);
    blob.U64(tableField, table);
    for (uint32 b = 0; b < count; ++b) {
        const size_t bucket = blob.Reserve(16);
        blob.U64(table + 8 * b, bucket);
        blob.U32(bucket + 4, uint32(members[b].size()));
        if (members[b].empty()) continue;
        const size_t entries = blob.Reserve(8 * members[b].size());
        blob.U64(bucket + 8, entries - bucket);
        for (size_t e = 0; e < members[b].size(); ++e) {
            blob.U32(entries + 8 * e, members[b][e]);
            blob.U32(entries + 8 * e + 4, hashes[members[b][e]]);
        }
    }
}

void WriteTexts(Blob& blob, size_t tableField, const std::vector<std::vector<std::string>>& cells, size_t columns) {
    const size_t table = blob.Reserve(8 * cells.size() * columns);
    blob.U64(tableField, cells.empty() || columns == 0 ? 0 : table);
    for (size_t r = 0; r < cells.size(); ++r) {
        for (size_t c = 0; c < columns; ++c) {
            const std::string text = c < cells[r].size() ? cells[r][c] : std::string();
            if (!text.empty()) blob.U64(table + 8 * (r * columns + c), blob.AddText(text));
        }
    }
}

}  // namespace

tbStringTableWriter::tbStringTableWriter(const std::vector<std::string>& columns) : m_columns(columns) {}

bool tbStringTableWriter::AddRow(const std::string& key, const std::vector<std::string>& cells, std::string* error,
                                 const std::vector<uint32>& values) {
    const uint32 hash = Hash(key);
    for (size_t i = 0; i < m_keys.size(); ++i) {
        if (m_keyHashes[i] == hash) {
            if (error) *error = "key \"" + key + "\" has the name hash of \"" + m_keys[i] + "\"";
            return false;
        }
    }
    if (hash == 0) {
        if (error) *error = "key \"" + key + "\" hashes to 0 and could never be found";
        return false;
    }
    m_keys.push_back(key);
    m_keyHashes.push_back(hash);
    m_cells.push_back(cells);
    m_values.push_back(values);
    return true;
}

std::vector<uint8> tbStringTableWriter::BuildTable() const {
    Blob blob(64);
    const size_t rows = m_keys.size(), columns = m_columns.size();
    blob.U32(8, uint32(rows));
    blob.U32(12, uint32(columns));
    const size_t values = blob.Reserve(4 * rows * columns);
    blob.U64(16, values);
    for (size_t r = 0; r < rows; ++r) {
        for (size_t c = 0; c < columns && c < m_values[r].size(); ++c)
            blob.U32(values + 4 * (r * columns + c), m_values[r][c]);
    }
    std::vector<uint32> columnHashes;
    for (const std::string& name : m_columns) columnHashes.push_back(Hash(name));
    WriteBuckets(blob, 36, 40, m_keyHashes);
    WriteBuckets(blob, 52, 56, columnHashes);
    WriteTexts(blob, 24, m_cells, columns);
    std::vector<uint8> table = blob.Take();
    tbStringTableFormat::kMasterMark.Sign(table.data(), uint32(table.size()));
    return table;
}

std::vector<uint8> tbStringTableWriter::BuildSegment() const {
    Blob blob(tbStringTableFormat::kSignedSegmentHeaderSize);
    blob.U32(8, uint32(m_keys.size()));
    blob.U32(12, uint32(m_columns.size()));
    WriteTexts(blob, 16, m_cells, m_columns.size());
    std::vector<uint8> segment = blob.Take();
    tbStringTableFormat::kSegmentMark.Sign(segment.data(), uint32(segment.size()));
    return segment;
}
