#include "data/tbFileSettings.h"

#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "core/tbMemory.h"
#include "core/tbNumberText.h"
#include "core/tbString.h"
#include "data/tbFileFault.h"
#include "data/tbWfLZ.h"

struct tbFileSettings::Entry {
    uint32 hash;
    int32 nameLength;
    int32 valueLength;
    bool ownsValue;  ///< the value is a heap copy that replaced the one made with the entry
    char* name;
    char* value;
    Entry* next;
    Entry* nextInBucket;
};

struct tbFileSettings::Block {
    Block* next;
    size_t size;  ///< the whole block, header included
};

namespace {

// Text copies are blocks of (length + 8) rounded down to a multiple of 8: always room for
// the terminator.
char* CopyText(const char* text, int32 length) {
    char* copy = static_cast<char*>(tbMemory::Alloc(size_t((length + 8) & ~7), tbMemory::GetMiscHeap()));
    if (!copy) return nullptr;
    std::memcpy(copy, text, size_t(length));
    copy[length] = '\0';
    return copy;
}

void FreeText(char* text) { tbMemory::Free(text, tbMemory::GetMiscHeap()); }

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }
// The first line end at or after i, else n. Eight bytes at a time where eight are left: a
// byte of the word equal to '\n' or '\r' leaves a zero byte in one of the two differences.
uint32 FindLineEnd(const char* text, uint32 i, uint32 n) {
    constexpr uint64 kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    for (; i + 8 <= n; i += 8) {
        uint64 word;
        std::memcpy(&word, text + i, 8);
        const uint64 lf = word ^ (kOnes * '\n'), cr = word ^ (kOnes * '\r');
        const uint64 zero = ((lf - kOnes) & ~lf & kHighs) | ((cr - kOnes) & ~cr & kHighs);
        // The lowest flag is exact (only bytes above a zero byte can be flagged wrongly), so
        // the byte loop below starts on the line end itself.
        if (zero) {
            i += uint32(__builtin_ctzll(zero) / 8);
            break;
        }
    }
    while (i < n && !IsLineEnd(text[i])) ++i;
    return i;
}

// A character that changes nothing inside a name.
bool IsPlainNameChar(char c) { return c != '=' && !tbString::IsBlank(c) && !IsLineEnd(c); }

constexpr size_t kFirstBlockSize = 4096;
constexpr size_t kLargestBlockSize = 64 * 1024;
constexpr size_t kEntryAlignment = alignof(std::max_align_t);

// Entry blocks a settings object let go of, kept for the next one: the save thread and the
// readers of the settings files parse and build the same few hundred kilobytes again and
// again, and handing them back to the C heap each time shrinks the heap only to fault the
// same pages in on the next use. At most kSpareBlockCount blocks and kSpareBytes are kept,
// the larger ones first.
constexpr int32 kSpareBlockCount = 16;
constexpr size_t kSpareBytes = 512 * 1024;

class SpareBlocks {
public:
    SpareBlocks() = default;
    SpareBlocks(const SpareBlocks&) = delete;
    SpareBlocks& operator=(const SpareBlocks&) = delete;
    /// The smallest kept block of at least `minimum` bytes, or null; its size in `size`.
    void* Take(size_t minimum, size_t* size) {
        std::lock_guard<std::mutex> lock(m_mutex);
        int32 best = -1;
        for (int32 i = 0; i < m_count; ++i) {
            if (m_blocks[i].size >= minimum && (best < 0 || m_blocks[i].size < m_blocks[best].size)) best = i;
        }
        if (best < 0) return nullptr;
        void* block = m_blocks[best].block;
        *size = m_blocks[best].size;
        m_bytes -= *size;
        m_blocks[best] = m_blocks[--m_count];
        return block;
    }
    /// Keeps a block, making room by freeing smaller kept ones; false when it is not kept
    /// (the caller frees it).
    bool Keep(void* block, size_t size) {
        void* evicted[kSpareBlockCount];
        int32 evictedCount = 0;
        bool kept = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            while (m_count > 0 && (m_count == kSpareBlockCount || m_bytes + size > kSpareBytes)) {
                int32 smallest = 0;
                for (int32 i = 1; i < m_count; ++i) {
                    if (m_blocks[i].size < m_blocks[smallest].size) smallest = i;
                }
                if (m_blocks[smallest].size >= size) break;
                evicted[evictedCount++] = m_blocks[smallest].block;
                m_bytes -= m_blocks[smallest].size;
                m_blocks[smallest] = m_blocks[--m_count];
            }
            if (m_count < kSpareBlockCount && m_bytes + size <= kSpareBytes) {
                m_blocks[m_count++] = Kept{block, size};
                m_bytes += size;
                kept = true;
            }
        }
        // Each lock is taken alone: the heap's own lock only once this one is let go.
        for (int32 i = 0; i < evictedCount; ++i) tbMemory::Free(evicted[i], tbMemory::GetMiscHeap());
        return kept;
    }

private:
    struct Kept {
        void* block;
        size_t size;
    };
    std::mutex m_mutex;
    Kept m_blocks[kSpareBlockCount] = {};
    int32 m_count = 0;
    size_t m_bytes = 0;
};

// Never destroyed: settings objects that outlive the others at exit still hand their blocks
// back to it.
SpareBlocks& Spares() {
    static SpareBlocks* s_spares = new SpareBlocks;
    return *s_spares;
}

uint32 HashName(const char* name, int32 length) { return tbHash::hashlittle(name, size_t(length), kNameHashSeed); }

// The value forms of settings text.
bool ParseInt(const char* text, int32* out) {
    if (!*text) return false;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return false;
    *out = int32(value);
    return true;
}

bool ParseUInt(const char* text, uint32* out) {
    unsigned value;
    if (std::sscanf(text, "%u", &value) != 1) return false;
    *out = value;
    return true;
}

bool ParseU64(const char* text, uint64* out) {
    unsigned long long value;
    if (std::sscanf(text, "%llu", &value) != 1) return false;
    *out = value;
    return true;
}

bool ParseFloat(const char* text, f32* out) {
    bool ok = false;
    const f32 value = tbParseFloat(text, ok, 0.f);
    if (ok) *out = value;
    return ok;
}

bool ParseDouble(const char* text, f64* out) {
    bool ok = false;
    const f64 value = tbParseDouble(0.0, text, ok);
    if (ok) *out = value;
    return ok;
}

bool ParseBool(const char* text) { return tbIsTrue(text) || std::strcmp(text, "1") == 0; }

// Formats one value as its setter writes it (through the shared array formatter).
template <typename T>
void FormatOne(int32 kind, char* out, size_t size, T value) {
    char buffer[kFormatArrayBufferSize];
    char* text = tbFormatArray(kind, buffer, &value, 1);
    std::snprintf(out, size, "%s", text);
    tbFreeFormatArray(text, buffer);
}

void FormatFloat(char* out, size_t size, f32 v) { FormatOne(kArrayKind_Float, out, size, v); }

void FormatInt(char* out, size_t size, int32 v) { FormatOne(kArrayKind_Int, out, size, v); }
void FormatUInt(char* out, size_t size, uint32 v) { FormatOne(kArrayKind_UInt, out, size, v); }

// Arrays of any length: the formatter grows onto the heap for long texts.
class ArrayText {
public:
    ArrayText(int32 kind, const void* values, int32 count)
        : m_text(tbFormatArray(kind, m_buffer, values, uint32(count))) {}
    ~ArrayText() { tbFreeFormatArray(m_text, m_buffer); }
    ArrayText(const ArrayText&) = delete;
    ArrayText& operator=(const ArrayText&) = delete;
    const char* Get() const { return m_text; }

private:
    char m_buffer[kFormatArrayBufferSize];
    char* m_text;
};

}  // namespace

tbFileSettings::tbFileSettings()
    : m_first(nullptr), m_last(nullptr), m_entryCount(0), m_ownedValues(0), m_buckets(), m_replaceDuplicates(false),
      m_writeHeader(true), m_writeDefaults(false), m_loaded(false), m_compressed(false), m_lastFound(nullptr),
      m_blocks(nullptr), m_blockCursor(nullptr), m_blockLeft(0), m_nextBlockSize(kFirstBlockSize) {}

tbFileSettings::~tbFileSettings() { Clear(); }

void tbFileSettings::Clear() {
    for (Entry* entry = m_first; entry && m_ownedValues > 0; entry = entry->next) {
        if (entry->ownsValue) {
            FreeText(entry->value);
            --m_ownedValues;
        }
    }
    m_first = m_last = nullptr;
    m_entryCount = 0;
    m_ownedValues = 0;
    for (Bucket& bucket : m_buckets) bucket.first = bucket.last = nullptr;
    m_lastFound = nullptr;
    FreeBlocks();
}

void* tbFileSettings::AllocateEntrySpace(size_t size) {
    size = (size + kEntryAlignment - 1) & ~(kEntryAlignment - 1);
    if (size > m_blockLeft) {
        constexpr size_t kHeader = (sizeof(Block) + kEntryAlignment - 1) & ~(kEntryAlignment - 1);
        size_t blockSize = size + kHeader > m_nextBlockSize ? size + kHeader : m_nextBlockSize;
        Block* block = static_cast<Block*>(Spares().Take(blockSize, &blockSize));
        if (!block) block = static_cast<Block*>(tbMemory::Alloc(blockSize, tbMemory::GetMiscHeap()));
        if (!block) return nullptr;
        block->size = blockSize;
        block->next = m_blocks;
        m_blocks = block;
        m_blockCursor = reinterpret_cast<char*>(block) + kHeader;
        m_blockLeft = blockSize - kHeader;
        if (m_nextBlockSize < kLargestBlockSize) m_nextBlockSize *= 2;
    }
    void* space = m_blockCursor;
    m_blockCursor += size;
    m_blockLeft -= size;
    return space;
}

void tbFileSettings::AddToBucket(Entry* entry) {
    Bucket& bucket = m_buckets[entry->hash & (kBucketCount - 1)];
    entry->nextInBucket = nullptr;
    if (bucket.last) {
        bucket.last->nextInBucket = entry;
    } else {
        bucket.first = entry;
    }
    bucket.last = entry;
}

void tbFileSettings::FreeBlocks() {
    while (Block* block = m_blocks) {
        m_blocks = block->next;
        if (!Spares().Keep(block, block->size)) tbMemory::Free(block, tbMemory::GetMiscHeap());
    }
    m_blockCursor = nullptr;
    m_blockLeft = 0;
    m_nextBlockSize = kFirstBlockSize;
}

int32 tbFileSettings::Read(const char* name, int32 mode) {
    Clear();
    m_loaded = false;
    if (!m_reader.Open(name, mode, false)) return kRead_NotOpen;
    const uint32 size = m_reader.GetSize();
    char* buffer = size ? static_cast<char*>(tbFileReader::AllocBuffer(size_t(size) + 1)) : nullptr;
    if (!buffer) {
        m_reader.Close();
        return kRead_EmptyOrNoMemory;
    }
    const bool read = m_reader.Read(buffer, int32(size));
    m_reader.Close();
    const int32 result = read ? ReadBuffer(buffer, size) : int32(kRead_Failed);
    tbFileReader::FreeBuffer(buffer);
    if (result == kRead_Failed && read) tbLog("tbFileSettings: \"%s\" is not a valid compressed settings file\n", name);
    if (result == kRead_NotSettings) tbLog("tbFileSettings: \"%s\" does not begin as a settings file\n", name);
    return result;
}

int32 tbFileSettings::ReadBuffer(const void* bytes, uint32 size) {
    Clear();
    m_loaded = false;
    if (size == 0) return kRead_EmptyOrNoMemory;
    const char* text = static_cast<const char*>(bytes);
    uint32 length = size;
    char* unpackedText = nullptr;
    if (m_compressed) {
        const uint32 unpacked = tbWfLZ::GetDecompressedSize(bytes, size);
        if (unpacked != 0) {
            // The header comes from the user's folder: a size no stream of this length can
            // produce is refused before anything is allocated for it.
            const uint64 largest = uint64(size) * 65;
            if (unpacked > largest || unpacked >= 0x7FFFFFF0u) return kRead_Failed;
            unpackedText = static_cast<char*>(tbFileReader::AllocBuffer(size_t(unpacked) + 1));
            if (!unpackedText) return kRead_EmptyOrNoMemory;
            if (!tbWfLZ::Decompress(bytes, size, unpackedText, unpacked)) {
                tbFileReader::FreeBuffer(unpackedText);
                return kRead_Failed;
            }
            text = unpackedText;
            length = unpacked;
        }
    }
    Parse(text, length);
    tbFileReader::FreeBuffer(unpackedText);
    // Every settings file begins with its header: anything else (zeros, another file, a
    // first line cut short) would read as a file of no entries, and its defaults would be
    // written over it.
    const Entry* first = m_first;
    if (!first || std::strcmp(first->name, kHeaderKey) != 0 || std::strcmp(first->value, "1") != 0) {
        Clear();
        return kRead_NotSettings;
    }
    m_loaded = true;
    return kRead_Ok;
}

int32 tbFileSettings::Write(const char* name, int32 mode, bool assertIfNoFile) {
    uint32 length = 0;
    char* text = BuildText(&length);
    if (!m_reader.Open(name, mode, assertIfNoFile)) {
        tbFileReader::FreeBuffer(text);
        return kWrite_NotOpen;
    }
    if (length == 0) {
        tbFileReader::FreeBuffer(text);
        return m_reader.Close() ? kWrite_Ok : kWrite_Failed;
    }
    const void* bytes = text;
    uint32 byteCount = length;
    void* packed = nullptr;
    void* work = nullptr;
    if (m_compressed) {
        packed = tbFileReader::AllocBuffer(tbWfLZ::GetMaxCompressedSize(length));
        work = tbFileReader::AllocBuffer(tbWfLZ::kWorkAreaSize + 8);
        if (!packed || !work) {
            tbFileReader::FreeBuffer(packed);
            tbFileReader::FreeBuffer(work);
            tbFileReader::FreeBuffer(text);
            m_reader.Write(nullptr, 0);  // marks the write failed so the old file is kept
            m_reader.Close();
            return kWrite_Failed;
        }
        byteCount = tbWfLZ::Compress(text, length, packed, work);
        bytes = packed;
    }
    const bool wrote = m_reader.Write(bytes, int32(byteCount));
    const bool closed = m_reader.Close();
    tbFileReader::FreeBuffer(packed);
    tbFileReader::FreeBuffer(work);
    tbFileReader::FreeBuffer(text);
    return wrote && closed ? kWrite_Ok : kWrite_Failed;
}

void tbFileSettings::Parse(const char* text, uint32 n) {
    enum { kName, kValue } state = kName;
    int64 nameStart = -1, nameEnd = -1, valueStart = -1, valueEnd = -1;
    bool sawBlank = false, sawEquals = false;
    // Blanks and tabs around "=" and before a name are skipped by looking one character ahead.
    auto hasNext = [&](uint32 i) { return i + 1 < n && !tbString::IsBlank(text[i + 1]); };
    auto commit = [&](int64 end) {
        SetValue(text + nameStart, int32(nameEnd - nameStart), text + valueStart, int32(end - valueStart), true, false);
    };
    auto dropName = [&]() {
        nameStart = nameEnd = -1;
        sawBlank = sawEquals = false;
    };
    auto beginValue = [&](uint32 i) {
        if (!hasNext(i)) return;
        state = kValue;
        valueStart = i + 1;
        valueEnd = -1;
    };

    for (uint32 i = 0; i < n; ++i) {
        if (state == kValue) {
            if (valueEnd < 0) {
                // Nothing inside a value matters until its line ends.
                i = FindLineEnd(text, i, n);
                if (i == n) break;
                valueEnd = i;
            }
            if (hasNext(i)) {
                commit(valueEnd);
                state = kName;
                dropName();
            }
            continue;
        }
        const char c = text[i];
        if (nameStart < 0) nameStart = i;
        if (c == '=') {
            sawEquals = true;
            if (nameEnd < 0) nameEnd = i;
            beginValue(i);
        } else if (tbString::IsBlank(c)) {
            if (sawEquals) {
                beginValue(i);
            } else {
                sawBlank = true;
                if (nameEnd < 0) nameEnd = i;
            }
        } else if (IsLineEnd(c) || sawBlank) {
            dropName();
        } else {
            // So do the plain characters that follow it.
            while (i + 1 < n && IsPlainNameChar(text[i + 1])) ++i;
        }
    }
    if (state == kValue) commit(valueEnd >= 0 ? valueEnd : int64(n));
}

char* tbFileSettings::BuildText(uint32* length) {
    if (m_writeHeader) SetValue(kHeaderKey, -1, "1", -1, false, true);
    size_t total = 0;
    for (const Entry* entry = m_first; entry; entry = entry->next) {
        total += size_t(entry->nameLength) + size_t(entry->valueLength) + 2;
    }
    char* text = static_cast<char*>(tbFileReader::AllocBuffer(total));
    if (!text) {
        *length = 0;
        return nullptr;
    }
    char* out = text;
    for (const Entry* entry = m_first; entry; entry = entry->next) {
        std::memcpy(out, entry->name, size_t(entry->nameLength));
        out += entry->nameLength;
        *out++ = '=';
        std::memcpy(out, entry->value, size_t(entry->valueLength));
        out += entry->valueLength;
        *out++ = '\n';
    }
    *length = uint32(total);
    return text;
}

tbFileSettings::Entry* tbFileSettings::FindByHash(uint32 hash) {
    for (Entry* entry = m_buckets[hash & (kBucketCount - 1)].first; entry; entry = entry->nextInBucket) {
        if (entry->hash == hash) return entry;
    }
    return nullptr;
}

const tbFileSettings::Entry* tbFileSettings::Find(const char* name) {
    const uint32 hash = HashName(name, int32(std::strlen(name)));
    // Reads in file order cost one comparison: try the entry after the last one found.
    if (m_lastFound && m_lastFound->next) {
        Entry* next = m_lastFound->next;
        if (next->hash == hash) return m_lastFound = next;
    }
    Entry* entry = FindByHash(hash);
    if (entry) m_lastFound = entry;
    return entry;
}

void tbFileSettings::SetValue(const char* name, int32 nameLength, const char* value, int32 valueLength, bool parsing,
                              bool atHead) {
    if (nameLength < 0) nameLength = int32(std::strlen(name));
    if (valueLength < 0) valueLength = int32(std::strlen(value));
    if (nameLength == 0) return;
    // A value is one line of the file: a line break inside a stored text (a typed name, say)
    // would start a new key when the file is read back.
    std::string cleaned;
    if (!parsing && (std::memchr(value, '\n', size_t(valueLength)) || std::memchr(value, '\r', size_t(valueLength)))) {
        cleaned.assign(value, size_t(valueLength));
        for (char& c : cleaned) {
            if (c == '\n' || c == '\r') c = ' ';
        }
        value = cleaned.c_str();
    }
    const uint32 hash = HashName(name, nameLength);
    if (!(parsing && !m_replaceDuplicates)) {
        if (Entry* existing = FindByHash(hash)) {
            char* copy = CopyText(value, valueLength);
            if (!copy) return;
            if (existing->ownsValue) FreeText(existing->value);
            existing->value = copy;
            existing->valueLength = valueLength;
            if (!existing->ownsValue) ++m_ownedValues;
            existing->ownsValue = true;
            return;
        }
    }
    // The entry, then its name and value, each with its terminator.
    char* space = static_cast<char*>(AllocateEntrySpace(sizeof(Entry) + size_t(nameLength) + size_t(valueLength) + 2));
    if (!space) return;
    char* nameCopy = space + sizeof(Entry);
    char* valueCopy = nameCopy + nameLength + 1;
    std::memcpy(nameCopy, name, size_t(nameLength));
    nameCopy[nameLength] = '\0';
    std::memcpy(valueCopy, value, size_t(valueLength));
    valueCopy[valueLength] = '\0';
    Entry* entry = new (space) Entry;  // every field is set below
    entry->hash = hash;
    entry->nameLength = nameLength;
    entry->valueLength = valueLength;
    entry->ownsValue = false;
    entry->name = nameCopy;
    entry->value = valueCopy;
    if (atHead) {
        entry->next = m_first;
        m_first = entry;
        if (!m_last) m_last = entry;
    } else {
        entry->next = nullptr;
        if (m_last) {
            m_last->next = entry;
        } else {
            m_first = entry;
        }
        m_last = entry;
    }
    ++m_entryCount;
    AddToBucket(entry);
}

void tbFileSettings::SetString(const char* name, const char* value) { SetValue(name, -1, value, -1, false, false); }

void tbFileSettings::SetInt(const char* name, int32 value) {
    char text[16];
    FormatInt(text, sizeof(text), value);
    SetString(name, text);
}

void tbFileSettings::SetUInt(const char* name, uint32 value) {
    char text[16];
    FormatUInt(text, sizeof(text), value);
    SetString(name, text);
}

void tbFileSettings::SetU64(const char* name, uint64 value) {
    char text[24];
    FormatOne(kArrayKind_U64, text, sizeof(text), value);
    SetString(name, text);
}

void tbFileSettings::SetFloat(const char* name, f32 value) {
    char text[16];
    FormatFloat(text, sizeof(text), value);
    SetString(name, text);
}

void tbFileSettings::SetDouble(const char* name, f64 value) {
    uint64 bits;
    std::memcpy(&bits, &value, sizeof(bits));
    char text[24];
    std::snprintf(text, sizeof(text), "X%016llX", static_cast<unsigned long long>(bits));
    SetString(name, text);
}

void tbFileSettings::SetBool(const char* name, bool value) { SetString(name, value ? "true" : "false"); }

void tbFileSettings::SetIntArray(const char* name, const int32* values, int32 count) {
    SetString(name, ArrayText(kArrayKind_Int, values, count).Get());
}

void tbFileSettings::SetUIntArray(const char* name, const uint32* values, int32 count) {
    SetString(name, ArrayText(kArrayKind_UInt, values, count).Get());
}

void tbFileSettings::SetFloatArray(const char* name, const f32* values, int32 count) {
    SetString(name, ArrayText(kArrayKind_Float, values, count).Get());
}

const char* tbFileSettings::GetString(const char* name) {
    const Entry* entry = Find(name);
    return entry ? entry->value : nullptr;
}

// A present value that does not read is repaired with the default; a missing one may be added.
#define TB_SETTINGS_GET(Type, Parse, Set)             \
    const Entry* entry = Find(name);                  \
    if (!entry) {                                     \
        if (m_writeDefaults) Set(name, defaultValue); \
        return defaultValue;                          \
    }                                                 \
    Type value;                                       \
    if (Parse(entry->value, &value)) return value;    \
    LogRepair(name, entry->value, -1);                \
    Set(name, defaultValue);                          \
    return defaultValue;

int32 tbFileSettings::GetInt(const char* name, int32 defaultValue){
    TB_SETTINGS_GET(int32, ParseInt, SetInt)} uint32 tbFileSettings::GetUInt(const char* name, uint32 defaultValue){
    TB_SETTINGS_GET(uint32, ParseUInt, SetUInt)} uint64 tbFileSettings::GetU64(const char* name, uint64 defaultValue){
    TB_SETTINGS_GET(uint64, ParseU64, SetU64)} f32 tbFileSettings::GetFloat(const char* name, f32 defaultValue){
    TB_SETTINGS_GET(f32, ParseFloat, SetFloat)} f64 tbFileSettings::GetDouble(const char* name, f64 defaultValue) {
    TB_SETTINGS_GET(f64, ParseDouble, SetDouble)
}
#undef TB_SETTINGS_GET

bool tbFileSettings::GetBool(const char* name, bool defaultValue) {
    const Entry* entry = Find(name);
    if (entry) return ParseBool(entry->value);
    if (m_writeDefaults) SetBool(name, defaultValue);
    return defaultValue;
}

template <typename T, typename ParseFn>
int32 tbFileSettings::GetArray(const char* name, T* values, int32 count, int32 kind, ParseFn parse) {
    if (count <= 0) {
        TB_ASSERT_TEXT("defaultSize");
        return 0;
    }
    const Entry* entry = Find(name);
    if (!entry) {
        if (m_writeDefaults) SetString(name, ArrayText(kind, values, count).Get());
        return count;
    }
    // Split at every blank; each piece counts whether or not it reads.
    int32 taken = 0;
    const char* piece = entry->value;
    char text[64];
    while (taken < count) {
        const char* end = std::strchr(piece, ' ');
        const size_t length = end ? size_t(end - piece) : std::strlen(piece);
        if (length < sizeof(text)) {
            std::memcpy(text, piece, length);
            text[length] = '\0';
            T value;
            if (parse(text, &value)) {
                values[taken] = value;
            } else {
                LogRepair(name, text, taken);
            }
        } else {
            LogRepair(name, "(a piece too long to be a number)", taken);
        }
        ++taken;
        if (!end) break;
        piece = end + 1;
    }
    return taken;
}

int32 tbFileSettings::GetIntArray(const char* name, int32* values, int32 count) {
    return GetArray(name, values, count, kArrayKind_Int, ParseInt);
}
int32 tbFileSettings::GetUIntArray(const char* name, uint32* values, int32 count) {
    return GetArray(name, values, count, kArrayKind_UInt, ParseUInt);
}
int32 tbFileSettings::GetFloatArray(const char* name, f32* values, int32 count) {
    return GetArray(name, values, count, kArrayKind_Float, ParseFloat);
}

void tbFileSettings::LogRepair(const char* name, const char* value, int32 element) const {
    if (!m_repairLog) return;
    if (element < 0) {
        tbLog("%s: %s holds \"%.64s\", which does not read; its default is kept\n", m_repairLog, name, value);
    } else {
        tbLog("%s: element %i of %s holds \"%.64s\", which does not read; its default is kept\n", m_repairLog, element,
              name, value);
    }
}

const tbFileSettings::Entry* tbFileSettings::GetFirstEntry() const { return m_first; }
const tbFileSettings::Entry* tbFileSettings::GetNextEntry(const Entry* entry) const {
    return entry ? entry->next : nullptr;
}
const char* tbFileSettings::GetName(const Entry* entry) { return entry->name; }
const char* tbFileSettings::GetValue(const Entry* entry) { return entry->value; }

// ---------------------------------------------------------------------------------------------
// Seals

void tbFileSettings::Measure(const char* sealKey, uint32* count, uint32* hash) const {
    *count = 0;
    *hash = kNameHashSeed;
    for (const Entry* e = m_first; e; e = e->next) {
        if (std::strcmp(e->name, kHeaderKey) == 0 || std::strcmp(e->name, sealKey) == 0) continue;
        // Each value as the parser gives it back (leading blanks dropped, nothing past a line
        // end), so that a text read back from its own file matches whatever its values held.
        const char* value = e->value;
        while (*value == ' ' || *value == '\t') ++value;
        const size_t valueLength = std::strcspn(value, "\r\n");
        const size_t nameLength = std::strlen(e->name);
        const uint32 lengths[2] = {uint32(nameLength), uint32(valueLength)};
        *hash = tbHash::hashlittle(lengths, sizeof(lengths), *hash);
        *hash = tbHash::hashlittle(e->name, nameLength, *hash);
        *hash = tbHash::hashlittle(value, valueLength, *hash);
        ++*count;
    }
}

void tbFileSettings::Seal(const char* key) {
    SetValue(kSealedKey, -1, "1", -1, false, false);
    uint32 count = 0, hash = 0;
    Measure(key, &count, &hash);
    char seal[32];
    std::snprintf(seal, sizeof(seal), "%u %08X", count, hash);
    // First, where a file cut short still holds it; the header goes in front when written.
    SetValue(key, -1, seal, -1, false, true);
    // A text read back holds its header at its head: the new seal goes after it.
    Entry* first = m_first;
    if (first && first->next && std::strcmp(first->name, key) == 0 && std::strcmp(first->next->name, kHeaderKey) == 0) {
        Entry* header = first->next;
        first->next = header->next;
        header->next = first;
        m_first = header;
        if (m_last == header) m_last = first;
    }
}

int32 tbFileSettings::CheckSeal(const char* key) {
    const char* seal = GetString(key);
    if (!seal) return GetString(kSealedKey) ? kSeal_Damaged : kSeal_None;
    unsigned sealedCount = 0, sealedHash = 0;
    char end = 0;
    if (std::sscanf(seal, "%u %8X%c", &sealedCount, &sealedHash, &end) != 2) return kSeal_Damaged;
    uint32 count = 0, hash = 0;
    Measure(key, &count, &hash);
    return count == sealedCount && hash == sealedHash ? kSeal_Whole : kSeal_Damaged;
}

int32 tbFileSettings::ReadSealed(const char* name, const char* checkKey, const char* keptName) {
    int32 result = Read(name, tbFileReader::kMode_ReadSave);
    if (result == kRead_Ok && CheckSeal(checkKey) == kSeal_Damaged) result = kRead_Failed;
    if (result == kRead_Ok || result == kRead_NotOpen) return result;
    Clear();
    m_loaded = false;
    const char* why = result == kRead_NotSettings ? "it does not begin as a settings file"
                      : result == kRead_Failed    ? "it does not read or no longer matches its check line"
                                                  : "it is empty";
    tbFileFault::Report(name, "is damaged: %s; its defaults are used", why);
    tbFileReader::MoveAside(name, keptName);
    return result;
}
