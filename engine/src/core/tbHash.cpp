#include "core/tbHash.h"

#include <cstring>

namespace {

inline uint32 Rot(uint32 x, int k) { return (x << k) | (x >> (32 - k)); }

inline void Mix(uint32& a, uint32& b, uint32& c) {
    a -= c;
    a ^= Rot(c, 4);
    c += b;
    b -= a;
    b ^= Rot(a, 6);
    a += c;
    c -= b;
    c ^= Rot(b, 8);
    b += a;
    a -= c;
    a ^= Rot(c, 16);
    c += b;
    b -= a;
    b ^= Rot(a, 19);
    a += c;
    c -= b;
    c ^= Rot(b, 4);
    b += a;
}

inline void Final(uint32& a, uint32& b, uint32& c) {
    c ^= b;
    c -= Rot(b, 14);
    a ^= c;
    a -= Rot(c, 11);
    b ^= a;
    b -= Rot(a, 25);
    c ^= b;
    c -= Rot(b, 16);
    a ^= c;
    a -= Rot(c, 4);
    b ^= a;
    b -= Rot(a, 14);
    c ^= b;
    c -= Rot(b, 24);
}

// Little-endian word from any address (the hash is defined on bytes, not on memory order).
inline uint32 Load32(const uint8* p) {
    return (uint32)p[0] | ((uint32)p[1] << 8) | ((uint32)p[2] << 16) | ((uint32)p[3] << 24);
}

}  // namespace

namespace tbHash {

uint32 hashlittle(const void* key, size_t length, uint32 initval) {
    uint32 a, b, c;
    a = b = c = 0xdeadbeefu + (uint32)length + initval;
    const uint8* k = static_cast<const uint8*>(key);

    while (length > 12) {
        a += Load32(k);
        b += Load32(k + 4);
        c += Load32(k + 8);
        Mix(a, b, c);
        length -= 12;
        k += 12;
    }

    switch (length) {
        case 12: c += (uint32)k[11] << 24; [[fallthrough]];
        case 11: c += (uint32)k[10] << 16; [[fallthrough]];
        case 10: c += (uint32)k[9] << 8; [[fallthrough]];
        case 9: c += k[8]; [[fallthrough]];
        case 8: b += (uint32)k[7] << 24; [[fallthrough]];
        case 7: b += (uint32)k[6] << 16; [[fallthrough]];
        case 6: b += (uint32)k[5] << 8; [[fallthrough]];
        case 5: b += k[4]; [[fallthrough]];
        case 4: a += (uint32)k[3] << 24; [[fallthrough]];
        case 3: a += (uint32)k[2] << 16; [[fallthrough]];
        case 2: a += (uint32)k[1] << 8; [[fallthrough]];
        case 1: a += k[0]; break;
        case 0: return c;
    }
    Final(a, b, c);
    return c;
}

uint32 HashString(const char* str) {
    if (!str || !*str) return 0;
    return hashlittle(str, std::strlen(str), kNameHashSeed);
}

}  // namespace tbHash
