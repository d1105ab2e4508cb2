// Archives from arbitrary bytes: loading checks every offset; every registered entry's bytes
// are then read whole.
#include <cstdint>
#include <cstring>

#include "data/tbFileReader.h"
#include "data/tbPakFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 24)) return 0;
    void* block = tbFileReader::AllocBuffer(size);
    if (size) std::memcpy(block, data, size);
    // Most inputs carry the archive's mark, so that the tables behind it are what is fuzzed.
    if (size >= tbPakFile::kSignedHeaderSize && size % 4 != 3) {
        uint8* bytes = static_cast<uint8*>(block);
        std::memcpy(bytes + tbPakFile::kMagicOffset, &tbPakFile::kMagic, 4);
        std::memcpy(bytes + tbPakFile::kVersionOffset, &tbPakFile::kVersion, 4);
    }
    tbPakFile pak("fuzz.pak", block, uint32(size));
    if (!pak.IsLoaded()) return 0;
    volatile uint32 sum = 0;
    const uint8* base = pak.GetBlock();
    const uint32 count = *reinterpret_cast<const uint32*>(base + 4);
    uint64 table;
    std::memcpy(&table, base + 8, 8);
    for (uint32 i = 0; i < count; ++i) {
        uint64 entry;
        std::memcpy(&entry, base + table + 8 * i, 8);
        uint32 hash;
        std::memcpy(&hash, base + entry + 16, 4);
        tbPakFile::Entry found;
        if (tbPakFile::FindEntryByHash(hash, &found)) {
            for (uint32 b = 0; b < found.size; ++b) sum = sum + found.data[b];
        }
    }
    return 0;
}
