#pragma once

#include <cstring>

#include "core/tbTypes.h"

/// Little-endian field access for file formats. Loaded blocks may sit at any alignment inside
/// an archive, so every field goes through memcpy.
namespace tbBytes {

/// Reads a field at any alignment (host order, which is little-endian on every target).
inline uint32 ReadU32(const void* p) {
    uint32 v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}
inline uint16 ReadU16(const void* p) {
    uint16 v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}
inline uint64 ReadU64(const void* p) {
    uint64 v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}
inline f32 ReadF32(const void* p) {
    f32 v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}
/// Writes a field at any alignment, the counterpart of the Read calls.
inline void WriteU32(void* p, uint32 v) { std::memcpy(p, &v, sizeof(v)); }
inline void WriteU16(void* p, uint16 v) { std::memcpy(p, &v, sizeof(v)); }
inline void WriteU64(void* p, uint64 v) { std::memcpy(p, &v, sizeof(v)); }
inline void WriteF32(void* p, f32 v) { std::memcpy(p, &v, sizeof(v)); }

/// True when [offset, offset + length) lies inside a block of `size` bytes, without overflow.
inline bool InRange(uint64 offset, uint64 length, uint64 size) { return offset <= size && length <= size - offset; }

}  // namespace tbBytes
