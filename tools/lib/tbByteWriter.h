#pragma once

#include <cstddef>
#include <vector>

#include "core/tbBytes.h"
#include "core/tbTypes.h"

/// Little-endian fields written into a file image the writers have already sized.
namespace tbByteWriter {

inline void PutU32(std::vector<uint8>& out, size_t at, uint32 v) { tbBytes::WriteU32(out.data() + at, v); }
inline void PutF32(std::vector<uint8>& out, size_t at, f32 v) { tbBytes::WriteF32(out.data() + at, v); }
/// `value` rounded up to a multiple of `alignment`, a power of two.
inline size_t AlignUp(size_t value, size_t alignment) { return (value + alignment - 1) & ~(alignment - 1); }

}  // namespace tbByteWriter
