#pragma once

#include "core/tbTypes.h"

/// A small LZ77 block format: a 16-byte header ("WFLZ", compressed size, decompressed size,
/// first block) and 4-byte blocks {distance, length - 4, literal count}.
namespace tbWfLZ {

constexpr uint32 kHeaderSize = 16;
/// A block of four bytes yields at most 259 bytes and a literal yields itself: no stream unpacks
/// to more than 65 times its own size, so a larger claim is never allocated.
constexpr uint64 kMaxUnpackRatio = 65;
constexpr uint32 kBlockSize = 4;
constexpr uint32 kPositionTableEntries = 65535;
/// The encoder's work area, in bytes.
constexpr uint32 kWorkAreaSize = kPositionTableEntries * 4;
constexpr uint32 kMaxMatchLength = 259;
constexpr uint32 kWindowSize = 4095;

/// Output space that always holds the stream of n input bytes.
constexpr uint32 GetMaxCompressedSize(uint32 n) { return (n / 255) * 259 + 287; }

/// Total bytes written: header, blocks, literals and terminator.
uint32 Compress(const void* input, uint32 n, void* output, void* work);

/// The decompressed size from a header with the magic (either byte order), else 0.
/// `streamSize` bytes are available; fewer than a header gives 0.
uint32 GetDecompressedSize(const void* stream, uint32 streamSize);

/// Decodes a whole stream into `output` (`outputSize` bytes). Every block is checked against
/// the stream and the output: false for a stream that is cut short, reaches before the start
/// of the output, overruns it, or does not fill exactly the size its header states.
bool Decompress(const void* stream, uint32 streamSize, void* output, uint32 outputSize);

/// The encoder's match helper: the first position at or after `start` (a multiple of 4)
/// where the runs a and b differ, at most `limit`.
uint32 MatchLength(uint32 limit, uint32 start, const uint8* a, const uint8* b);

}  // namespace tbWfLZ
