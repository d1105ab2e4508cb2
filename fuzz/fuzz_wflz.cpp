// wfLZ streams from arbitrary bytes, and the encoder on arbitrary input (it must round-trip).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "data/tbWfLZ.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const uint32 n = uint32(size);
    const uint32 declared = tbWfLZ::GetDecompressedSize(data, n);
    if (declared <= (1u << 22)) {
        std::vector<uint8> out(declared + 1);
        tbWfLZ::Decompress(data, n, out.data(), declared);
    }
    static std::vector<uint8> work(tbWfLZ::kWorkAreaSize);
    std::vector<uint8> packed(tbWfLZ::GetMaxCompressedSize(n));
    const uint32 packedSize = tbWfLZ::Compress(data, n, packed.data(), work.data());
    std::vector<uint8> back(n + 1);
    if (!tbWfLZ::Decompress(packed.data(), packedSize, back.data(), n) || (n && std::memcmp(back.data(), data, n))) {
        std::abort();
    }
    return 0;
}
