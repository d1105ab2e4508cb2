#pragma once

// Most inputs of a marked format reach its reader signed, so that what lies behind the mark
// (tables, counts, records) is what the fuzzer explores; one in four keeps its own bytes, so
// that the mark's checks are fuzzed too.
#include <cstdint>
#include <vector>

#include "core/tbTypes.h"
#include "data/tbFileMark.h"

inline std::vector<uint8> tbFuzzMarked(const tbFileMark& mark, const uint8_t* data, size_t size) {
    std::vector<uint8> bytes(data, data + size);
    if (size % 4 != 3) mark.Sign(bytes.data(), uint32(bytes.size()));
    return bytes;
}
