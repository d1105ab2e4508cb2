#include "data/tbStringTableFormat.h"

#include <cstdio>
#include <cstring>

#include "core/tbAssert.h"
#include "core/tbBytes.h"
#include "core/tbHash.h"
#include "core/tbMemory.h"
#include "core/tbReferenceHash.h"
#include "core/tbString.h"
#include "data/tbFileFault.h"
#include "data/tbPakFile.h"

namespace {

// Master header fields.
constexpr uint32 kRowCount = 8;
constexpr uint32 kColumnCount = 12;
constexpr uint32 kCellValues = 16;
constexpr uint32 kCellTexts = 24;
constexpr uint32 kRowBucketCount = 36;
constexpr uint32 kRowBuckets = 40;
constexpr uint32 kColumnBucketCount = 52;
constexpr uint32 kColumnBuckets = 56;
// Segment header fields.
constexpr uint32 kSegmentTexts = 16;
constexpr uint32 kBucketSize = 16;

const char kErr1[] = "ERR1: No string";
const char kErr2[] = "ERR2: No string";
const char kErr3[] = "ERR3: No string";

struct Language {
    const char* name;
    const char* suffix;
};
constexpr Language kTableLanguages[tbStringTableFormat::kLanguageCount] = {
    {"English", "_eng"},
    {"French", "_fra"},
    {"Italian", "_ita"},
    {"German", "_deu"},
    {"Spanish", "_spa"},
    {"Japanese - Kanji", "_jpn"},
    {"Japanese - Kana", "_jpn"},
    {"Russian", "_rus"},
    {"Brazilian Portuguese", "_por"},
    {"Korean", "_kor"},
    {"Chinese - Simplified", "_zhs"},
    {"Chinese - Traditional", "_zht"},
};

bool SameSegment(int32 a, int32 b) { return a == b || (a >= 5 && a <= 6 && b >= 5 && b <= 6); }

// Every cell text must end inside the table.
bool TextsValid(const uint8* data, uint32 size, uint64 texts, uint64 cells) {
    if (cells == 0) return true;
    if (texts == 0 || !tbBytes::InRange(texts, cells * 8, size)) return false;
    for (uint64 i = 0; i < cells; ++i) {
        const uint64 text = tbBytes::ReadU64(data + texts + 8 * i);
        if (text == 0) continue;
        if (text >= size || !std::memchr(data + text, '\0', size_t(size - text))) return false;
    }
    return true;
}

bool BucketsValid(const uint8* data, uint32 size, uint32 countField, uint32 tableField, uint32 indexLimit) {
    const uint32 count = tbBytes::ReadU32(data + countField);
    const uint64 table = tbBytes::ReadU64(data + tableField);
    if (count == 0 || !tbBytes::InRange(table, uint64(count) * 8, size)) return false;
    for (uint32 b = 0; b < count; ++b) {
        const uint64 bucket = tbBytes::ReadU64(data + table + 8 * uint64(b));
        if (!tbBytes::InRange(bucket, kBucketSize, size)) return false;
        const uint32 entries = tbBytes::ReadU32(data + bucket + 4);
        if (entries == 0) continue;
        const uint64 relative = tbBytes::ReadU64(data + bucket + 8);
        if (relative > size) return false;  // keeps the sum below from wrapping
        const uint64 first = bucket + relative;
        if (!tbBytes::InRange(first, uint64(entries) * 8, size)) return false;
        for (uint32 e = 0; e < entries; ++e) {
            if (tbBytes::ReadU32(data + first + 8 * uint64(e)) >= indexLimit) return false;
        }
    }
    return true;
}

}  // namespace

tbStringTableFormat::tbStringTableFormat(const char* path, const BufferDesc* descriptor, int32 language)
    : tbReferenceCounted(path), m_master(nullptr), m_sub(nullptr), m_desc{}, m_language(-1), m_showMissing(false),
      m_ownsBuffers(descriptor == nullptr) {
    if (descriptor) {
        m_desc = *descriptor;
        if (!m_desc.masterBuffer ||
            (m_desc.localizedBufferSize && (!m_desc.localizedBuffer || !m_desc.englishBuffer))) {
            tbLog("tbStringTableFormat: no buffers for %s\n", path);
            return;
        }
    } else {
        // A table of its own reads into 4 MB buffers, each taken as its part is found (see
        // ReadPart): a table whose files are missing holds no memory.
        m_desc.masterBufferSize = kOwnBufferSize;
        if (tbString::Contains(path, "loctext")) m_desc.localizedBufferSize = kOwnBufferSize;
    }

    if (m_desc.localizedBufferSize != 0) {
        char name[kMaxSegmentName];
        GetLocalizedSegmentName(name, path, sizeof(name), language);
        if (!ReadPart(name, &m_desc.localizedBuffer, m_desc.localizedBufferSize, true, &m_subTable)) return;
        m_language = language;
        GetLocalizedSegmentName(name, path, sizeof(name), 0);
        if (!ReadPart(name, &m_desc.englishBuffer, m_desc.localizedBufferSize, true, &m_englishTable)) return;
        char master[kMaxSegmentName];
        std::snprintf(master, sizeof(master), "%s", path);
        const size_t length = std::strlen(master);
        if (length) master[length - 1] = 'm';
        if (!ReadPart(master, &m_desc.masterBuffer, m_desc.masterBufferSize, false, &m_masterTable)) return;
        m_sub = m_subTable.data;
    } else if (!ReadPart(path, &m_desc.masterBuffer, m_desc.masterBufferSize, false, &m_masterTable)) {
        return;
    }
    m_master = m_masterTable.data;
}

tbStringTableFormat::~tbStringTableFormat() {
    if (!m_ownsBuffers) return;
    tbFileReader::FreeBuffer(m_desc.masterBuffer);
    tbFileReader::FreeBuffer(m_desc.localizedBuffer);
    tbFileReader::FreeBuffer(m_desc.englishBuffer);
}

bool tbStringTableFormat::ReadPart(const char* path, void** buffer, uint32 bufferSize, bool segment, Table* out) {
    // Tables are outside data: a missing, oversized or damaged one is logged and left out, and
    // the texts that would come from it read as missing.
    const uint32 fileSize = m_reader.GetFileSizeByPath(path);
    if (fileSize > bufferSize) {
        tbLog("tbStringTableFormat: %s holds %u bytes, more than its buffer of %u\n", path, fileSize, bufferSize);
        return false;
    }
    if (!*buffer && m_ownsBuffers) {
        tbPakFile::Entry entry;
        if (fileSize == 0 && !tbPakFile::FindEntry(path, &entry) && !tbFileReader::Exists(path)) {
            tbLog("tbStringTableFormat: could not read %s\n", path);
            return false;
        }
        *buffer = tbFileReader::AllocBuffer(bufferSize);
        if (!*buffer) {
            tbLog("tbStringTableFormat: no buffers for %s\n", path);
            return false;
        }
    }
    if (!m_reader.ReadAllToExistingBuf(path, __FILE__, __LINE__, false, *buffer, bufferSize)) {
        tbLog("tbStringTableFormat: could not read %s\n", path);
        return false;
    }
    uint8* data = static_cast<uint8*>(*buffer);
    const uint32 size = m_reader.GetFileSize();
    const char* why = (segment ? kSegmentMark : kMasterMark).Check(data, size);
    if (!why && !(segment ? ValidateSegment(data, size) : ValidateMaster(data, size))) {
        why = "its tables do not lie inside it";
    }
    if (why) {
        tbFileFault::Report(path, "is not a valid string table: %s", why);
        return false;
    }
    out->data = data;
    out->size = size;
    return true;
}

bool tbStringTableFormat::ValidateMaster(uint8* data, uint32 size) {
    if (!data || size < kMasterHeaderSize) return false;
    // Marked first: offsets that overlap the flag must be checked as they will be read.
    tbBytes::WriteU32(data, 1);
    const uint64 rows = tbBytes::ReadU32(data + kRowCount);
    const uint64 columns = tbBytes::ReadU32(data + kColumnCount);
    const uint64 cells = rows * columns;
    if (cells > size) return false;
    const uint64 values = tbBytes::ReadU64(data + kCellValues);
    if (values != 0 && !tbBytes::InRange(values, cells * 4, size)) return false;
    if (!TextsValid(data, size, tbBytes::ReadU64(data + kCellTexts), cells)) return false;
    if (!BucketsValid(data, size, kRowBucketCount, kRowBuckets, uint32(rows))) return false;
    return BucketsValid(data, size, kColumnBucketCount, kColumnBuckets, uint32(columns));
}

bool tbStringTableFormat::ValidateSegment(uint8* data, uint32 size) {
    if (!data || size < kSignedSegmentHeaderSize) return false;
    tbBytes::WriteU32(data, 1);
    const uint64 cells = uint64(tbBytes::ReadU32(data + kRowCount)) * tbBytes::ReadU32(data + kColumnCount);
    if (cells > size) return false;
    return TextsValid(data, size, tbBytes::ReadU64(data + kSegmentTexts), cells);
}

tbReferenceHash<tbStringTableFormat>& tbStringTableFormat::GetCache() {
    static tbReferenceHash<tbStringTableFormat> s_cache;
    return s_cache;
}

tbStringTableFormat* tbStringTableFormat::Acquire(const char* path, const BufferDesc* descriptor, tbHeap* heap,
                                                  int32 language) {
    return GetCache().Acquire(path, heap, descriptor, language);
}

void tbStringTableFormat::Release(tbStringTableFormat* table) { GetCache().Release(table); }

int32 tbStringTableFormat::LookupIndex(uint32 hash, uint32 bucketsField, uint32 countField) const {
    if (!m_master || hash == 0) return kInvalidIndex;
    const uint32 count = tbBytes::ReadU32(m_master + countField);
    const uint8* table = m_master + tbBytes::ReadU64(m_master + bucketsField);
    const uint8* bucket = m_master + tbBytes::ReadU64(table + 8 * uint64(hash % count));
    const uint32 entries = tbBytes::ReadU32(bucket + 4);
    const uint8* first = bucket + tbBytes::ReadU64(bucket + 8);
    for (uint32 e = 0; e < entries; ++e) {
        if (tbBytes::ReadU32(first + 8 * e + 4) == hash) return int32(tbBytes::ReadU32(first + 8 * e));
    }
    return kInvalidIndex;
}

int32 tbStringTableFormat::FindRow(const char* name) const {
    return name ? LookupIndex(tbHash::hashlittle(name, std::strlen(name), kNameHashSeed), kRowBuckets, kRowBucketCount)
                : kInvalidIndex;
}

int32 tbStringTableFormat::FindColumn(const char* name) const {
    return name ? LookupIndex(tbHash::hashlittle(name, std::strlen(name), kNameHashSeed), kColumnBuckets,
                              kColumnBucketCount)
                : kInvalidIndex;
}

int32 tbStringTableFormat::FindRowByHash(uint32 hash) const { return LookupIndex(hash, kRowBuckets, kRowBucketCount); }

uint32 tbStringTableFormat::GetRowCount() const { return m_master ? tbBytes::ReadU32(m_master + kRowCount) : 0; }
uint32 tbStringTableFormat::GetColumnCount() const { return m_master ? tbBytes::ReadU32(m_master + kColumnCount) : 0; }

const char* tbStringTableFormat::CellText(const Table& table, uint32 textsField, uint32 row, uint32 column) const {
    const uint32 rows = tbBytes::ReadU32(table.data + kRowCount);
    const uint32 columns = tbBytes::ReadU32(table.data + kColumnCount);
    if (row >= rows) return kErr1;
    if (column >= columns) return kErr2;
    const uint8* texts = table.data + tbBytes::ReadU64(table.data + textsField);
    const uint64 text = tbBytes::ReadU64(texts + 8 * (uint64(row) * columns + column));
    if (text == 0) return m_showMissing ? kErr3 : nullptr;
    return reinterpret_cast<const char*>(table.data + text);
}

const char* tbStringTableFormat::GetString(int32 row, int32 column) const {
    if (!m_master || row < 0) return kErr1;
    if (column < 0) return uint32(row) >= GetRowCount() ? kErr1 : kErr2;
    return CellText(m_masterTable, kCellTexts, uint32(row), uint32(column));
}

const char* tbStringTableFormat::GetStringByColumnName(int32 row, const char* columnName) const {
    return GetString(row, FindColumn(columnName));
}

const char* tbStringTableFormat::GetStringByRowHash(uint32 hash, int32 column) const {
    return GetString(FindRowByHash(hash), column);
}

bool tbStringTableFormat::HasCell(int32 row, int32 column) const {
    if (!m_master || row < 0 || column < 0 || uint32(row) >= GetRowCount() || uint32(column) >= GetColumnCount()) {
        return false;
    }
    const char* text = CellText(m_masterTable, kCellTexts, uint32(row), uint32(column));
    return !m_showMissing || (text && IsErrorString(text) != 3);
}

const char* tbStringTableFormat::GetSubTableString(int32 row, int32 column) const {
    if (!m_sub) {
        TB_ASSERT_TEXT("m_pSubTable");
        return kErr1;
    }
    if (row < 0) return kErr1;
    if (column < 0) return kErr2;
    return CellText(m_subTable, kSegmentTexts, uint32(row), uint32(column));
}

const char* tbStringTableFormat::GetEnglishString(int32 row) const {
    if (!m_englishTable.data) {
        TB_ASSERT_TEXT("m_pEnglishSubTable");
        return kErr1;
    }
    if (row < 0) return kErr1;
    return CellText(m_englishTable, kSegmentTexts, uint32(row), 0);
}

uint32 tbStringTableFormat::GetCellValue(int32 row, int32 column) const {
    if (!m_master || row < 0 || column < 0 || uint32(row) >= GetRowCount() || uint32(column) >= GetColumnCount()) {
        return 0;
    }
    const uint64 values = tbBytes::ReadU64(m_master + kCellValues);
    if (values == 0) return 0;
    return tbBytes::ReadU32(m_master + values + 4 * (uint64(row) * GetColumnCount() + uint32(column)));
}

void tbStringTableFormat::LoadLanguage(const char* path, int32 language) {
    if (!m_sub || SameSegment(m_language, language)) return;
    char name[kMaxSegmentName];
    GetLocalizedSegmentName(name, path, sizeof(name), language);
    m_sub = nullptr;
    if (ReadPart(name, &m_desc.localizedBuffer, m_desc.localizedBufferSize, true, &m_subTable)) {
        m_sub = m_subTable.data;
        m_language = language;
        return;
    }
    // The localized buffer no longer holds the old segment: English stands in.
    m_subTable = m_englishTable;
    m_sub = m_subTable.data;
    m_language = 0;
}

int32 tbStringTableFormat::IsErrorString(const char* text) {
    if (!text) return 0;
    if (std::strcmp(text, kErr1) == 0) return 1;
    if (std::strcmp(text, kErr2) == 0) return 2;
    if (std::strcmp(text, kErr3) == 0) return 3;
    return 0;
}

const char* tbStringTableFormat::GetLanguageName(int32 language) {
    if (language < 0 || language >= kLanguageCount) {
        TB_ASSERT_TEXT("language < kLanguage_Count");
        return kTableLanguages[0].name;
    }
    return kTableLanguages[language].name;
}

const char* tbStringTableFormat::GetLanguageSuffix(int32 language) {
    if (language < 0 || language >= kLanguageCount) {
        TB_ASSERT_TEXT("language < kLanguage_Count");
        return kTableLanguages[0].suffix;
    }
    return kTableLanguages[language].suffix;
}

void tbStringTableFormat::GetLocalizedSegmentName(char* out, const char* path, uint32 outSize, int32 language) {
    const char* suffix = GetLanguageSuffix(language);
    const size_t length = std::strlen(path);
    const int stem = int(length >= 4 ? length - 4 : 0);
    std::snprintf(out, outSize, "%.*s%s.stl", stem, path, suffix);
}

tbPakFile* tbStringTableFormat::LoadLanguagePak(int32 language) {
    char name[32];
    std::snprintf(name, sizeof(name), "loctext%s.pak", GetLanguageSuffix(language));
    return tbPakFile::Acquire(name);
}
