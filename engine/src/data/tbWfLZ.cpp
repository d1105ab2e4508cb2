#include "data/tbWfLZ.h"

#include <cstddef>
#include <cstring>

#include "core/tbBytes.h"

namespace {

constexpr uint32 kEmpty = 0xFFFFFFFFu;
static_assert(kEmpty == ~0u, "the position table is cleared bytewise to 0xFF");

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
    uint32 size;      // bytes written after the header
    uint8* block;     // the current block
    uint32 literals;  // its literal count so far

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

// The decoder's word copies. A match closer than its own length repeats the `distance`
// bytes before it: such a pattern is read once into a word and stored again and again,
// because reading back bytes that were stored a moment ago stalls the processor.
constexpr size_t kOutputSlack = 32;
// 16 less 16 modulo the distance: whole periods of a 16-byte store.
constexpr uint8 kPatternStep[16] = {0, 16, 16, 15, 16, 15, 12, 14, 16, 9, 10, 11, 12, 13, 14, 15};

inline void Copy16(uint8* to, const uint8* from) { std::memcpy(to, from, 16); }

// Copies the match [out - distance, ...) up to end; may write up to 31 bytes past end.
inline void CopyMatch(uint8* out, uint8* const end, size_t distance) {
    const uint8* from = out - distance;
    if (distance >= 32) {
        do {
            Copy16(out, from);
            Copy16(out + 16, from + 16);
            out += 32;
            from += 32;
        } while (out < end);
    } else if (distance >= 16) {
        uint8 head[16], tail[16];
        std::memcpy(head, from, 16);
        std::memcpy(tail, from + distance - 16, 16);
        do {
            Copy16(out, head);
            Copy16(out + distance - 16, tail);
            out += distance;
        } while (out < end);
    } else {
        // Sixteen bytes of the pattern; each store moves on by the whole periods it holds.
        uint8 pattern[16];
        if (distance == 1) {
            std::memset(pattern, *from, 16);
        } else {
            for (size_t i = 0, j = 0; i < 16; ++i, j = j + 1 == distance ? 0 : j + 1) pattern[i] = from[j];
        }
        const size_t step = kPatternStep[distance];
        do {
            Copy16(out, pattern);
            out += step;
        } while (out < end);
    }
}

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
    // Every byte of an empty slot is 0xFF, so the table clears as one memset.
    std::memset(table, 0xFF, kPositionTableEntries * sizeof(uint32));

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
    uint8* const output = static_cast<uint8*>(outputData);
    const uint32 expected = tbBytes::ReadU32(stream + 8);
    if (expected > outputSize) return false;

    // Every run is checked once against what is left of the stream and of the stated size;
    // inside a checked run the copies go by whole words and may write up to kOutputSlack bytes past
    // the run, but only where the output still has that room before the stated size (those
    // bytes belong to runs not decoded yet). Runs near either end are copied exactly.
    const uint8* in = stream + kHeaderSize;
    const uint8* const inEnd = stream + streamSize;
    uint8* out = output;
    uint8* const outEnd = output + expected;
    size_t literals = stream[15];
    while (true) {
        if (literals > size_t(inEnd - in) || literals > size_t(outEnd - out)) return false;
        if (size_t(inEnd - in) >= literals + kOutputSlack && size_t(outEnd - out) >= literals + kOutputSlack) {
            for (size_t i = 0; i < literals; i += 32) {
                Copy16(out + i, in + i);
                Copy16(out + i + 16, in + i + 16);
            }
        } else {
            std::memcpy(out, in, literals);
        }
        in += literals;
        out += literals;

        if (size_t(inEnd - in) < kBlockSize) return false;
        const size_t distance = tbBytes::ReadU16(in);
        const size_t lengthByte = in[2];
        literals = in[3];
        in += kBlockSize;
        if (lengthByte == 0) {
            if (distance == 0 && literals == 0) break;
            continue;
        }
        const size_t length = lengthByte + 4;
        if (distance == 0 || distance > size_t(out - output) || length > size_t(outEnd - out)) return false;
        uint8* const matchEnd = out + length;
        if (size_t(outEnd - matchEnd) >= kOutputSlack) {
            CopyMatch(out, matchEnd, distance);
        } else if (distance >= length) {
            std::memcpy(out, out - distance, length);
        } else {
            // Byte by byte from the front: an overlapping match repeats its pattern.
            for (uint8* to = out; to < matchEnd; ++to) *to = to[-std::ptrdiff_t(distance)];
        }
        out = matchEnd;
    }
    return out == outEnd;
}

}  // namespace tbWfLZ
