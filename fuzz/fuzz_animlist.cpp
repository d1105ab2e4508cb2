// Archive animation lists ("animList.bin") from arbitrary bytes: parsed, then every entry's
// name and palette mode read as the asset manager reads them.
#include <cstdint>
#include <cstring>
#include <vector>

#include "data/tbAnimList.h"

namespace {
volatile size_t g_sink;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    // A copy of exactly the list's size: a read past its end is seen.
    std::vector<uint8> bytes(data, data + size);
    tbAnimList list;
    if (!list.Parse(bytes.data(), uint32(bytes.size()), "fuzz")) {
        g_sink = list.GetCount();
        return 0;
    }
    for (const tbAnimList::Entry& entry : list.GetEntries()) {
        g_sink = std::strlen(entry.name) + size_t(entry.paletteMode);
    }
    return 0;
}
