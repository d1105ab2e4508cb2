#include "data/tbWfLZ.h"

#include <cstring>

#include "core/tbBytes.h"

namespace {

constexpr uint32 kEmpty = 0xFFFFFFFFu;

// Words near the end of the input are read zero-padded: such positions can only start
// matches shorter than the 6 bytes worth a block, so the stream is the same.
uint32 LoadWord(const uint8* input, uint32 n, uint32 at) {
    if (at + 4 <= n) return tbBytes::ReadU32(input + at);
    uint8 bytes[4] = {0, 0, 0, 0};
    for (uint32 i = 0; at + i < n && i < 4; ++i) bytes[i] = input[at + i];
    return tbBytes::ReadU32(bytes);
}

uint32 HashPosition(const uint8* input, uint32 n, uint32 at) {
    const uint32 h = (LoadWord(input, n, at) * 2654435761u) >> 16;
    return h == 65535u ? 65534u : h;
}

struct Writer {
    uint8* out;
    uint32 size;       // bytes written after the header
    uint8* block;      // the current block
    uint32 literals;   // its literal count so far

    void CloseBlock() { block[3] = uint8(literals); }
    void OpenBlock(uint16 distance, uint8 length) {
        CloseBlock();
        block = out + tbWfLZ::kHeaderSize + size;
        tbBytes::WriteU16(block, distance);
        block[2] = length;
        block[3] = 0;
        size += tbWfLZ::kBlockSize;
        literals = 0;
    }
    void Literal(uint8 byte) {
        if (literals == 255) OpenBlock(0, 0);
        out[tbWfLZ::kHeaderSize + size] = byte;
        ++size;
        ++literals;
    }
};

}  // namespace

namespace tbWfLZ {

uint32 MatchLength(uint32 limit, uint32 start, const uint8* a, const uint8* b) {
    uint32 i = start;
    while (i + 4 <= limit && tbBytes::ReadU32(a + i) == tbBytes::ReadU32(b + i)) i += 4;
    while (i < limit && a[i] == b[i]) ++i;
    return i;
}

uint32 Compress(const void* inputData, uint32 n, void* outputData, void* work) {
    const uint8* input = static_cast<const uint8*>(inputData);
    uint8* out = static_cast<uint8*>(outputData);
    uint32* table = static_cast<uint32*>(work);
    for (uint32 i = 0; i < kPositionTableEntries; ++i) table[i] = kEmpty;

    std::memcpy(out, "WFLZ", 4);
    tbBytes::WriteU32(out + 8, n);
    Writer writer{out, 0, out + 12, 0};
    std::memset(out + 12, 0, 4);

    const uint32 head = n < 5 ? n : 5;
    for (uint32 q = 0; q < head; ++q) {
        table[HashPosition(input, n, q)] = q;
        out[kHeaderSize + writer.size++] = input[q];
        ++writer.literals;
    }

    uint32 q = head;
    while (q < n) {
        const uint32 remaining = n - q;
        const uint32 slot = HashPosition(input, n, q);
        const uint32 stored = table[slot];
        table[slot] = q;

        uint32 bestLength = 0;
        uint32 bestPosition = 0;
        if (stored != kEmpty) {
            const uint32 longest = remaining < kMaxMatchLength ? remaining : kMaxMatchLength;
            const uint32 windowStart = q > kWindowSize ? q - kWindowSize : 0;
            if (stored >= windowStart) {
                for (uint32 p = q; p-- > windowStart;) {
                    uint32 length;
                    if (longest >= 4 && tbBytes::ReadU32(input + p) == tbBytes::ReadU32(input + q)) {
                        length = MatchLength(longest, 4, input + p, input + q);
                    } else {
                        length = 0;
                        while (length < longest && length < 4 && input[p + length] == input[q + length]) ++length;
                    }
                    if (length > bestLength) {
                        bestLength = length;
                        bestPosition = p;
                        if (length == longest) break;
                    }
                }
            }
        }

        if (bestLength > 5) {
            writer.OpenBlock(uint16(q - bestPosition), uint8(bestLength - 4));
            q += bestLength;
        } else {
            writer.Literal(input[q]);
            ++q;
        }
    }
    writer.CloseBlock();
    std::memset(out + kHeaderSize + writer.size, 0, kBlockSize);
    writer.size += kBlockSize;
    tbBytes::WriteU32(out + 4, writer.size);
    return kHeaderSize + writer.size;
}

uint32 GetDecompressedSize(const void* streamData, uint32 streamSize) {
    if (!streamData || streamSize < kHeaderSize) return 0;
    const uint8* stream = static_cast<const uint8*>(streamData);
    if (std::memcmp(stream, "WFLZ", 4) != 0 && std::memcmp(stream, "ZLFW", 4) != 0) return 0;
    return tbBytes::ReadU32(stream + 8);
}

bool Decompress(const void* streamData, uint32 streamSize, void* outputData, uint32 outputSize) {
    if (!streamData || streamSize < kHeaderSize) return false;
    const uint8* stream = static_cast<const uint8*>(streamData);
    uint8* output = static_cast<uint8*>(outputData);
    const uint32 expected = tbBytes::ReadU32(stream + 8);
    if (expected > outputSize) return false;

    uint32 in = kHeaderSize;
    uint32 written = 0;
    uint32 literals = stream[15];
    while (true) {
        if (literals > streamSize - in || literals > expected - written) return false;
        std::memcpy(output + written, stream + in, literals);
        in += literals;
        written += literals;

        if (kBlockSize > streamSize - in) return false;
        const uint32 distance = tbBytes::ReadU16(stream + in);
        const uint32 lengthByte = stream[in + 2];
        literals = stream[in + 3];
        in += kBlockSize;
        if (distance == 0 && lengthByte == 0 && literals == 0) break;
        if (lengthByte != 0) {
            const uint32 length = lengthByte + 4;
            if (distance == 0 || distance > written || length > expected - written) return false;
            const uint8* from = output + written - distance;
            if (distance >= length) {
                std::memcpy(output + written, from, length);
            } else {
                // Byte by byte from the front: an overlapping match repeats its pattern.
                for (uint32 i = 0; i < length; ++i) output[written + i] = from[i];
            }
            written += length;
        }
    }
    return written == expected;
}

}  // namespace tbWfLZ
