#include "core/tbUtf8.h"

namespace {

/// Continuation bytes a lead byte announces, or -1 for a byte that cannot start a sequence.
int32 TrailCount(uint8 lead) {
    if (lead < 0x80) return 0;
    if ((lead & 0xE0) == 0xC0) return 1;
    if ((lead & 0xF0) == 0xE0) return 2;
    if ((lead & 0xF8) == 0xF0) return 3;
    return -1;
}

const uint32 kLeadMask[4] = {0x7F, 0x1F, 0x0F, 0x07};
const uint32 kResultMask[4] = {0x7F, 0x7FF, 0xFFFF, 0x1FFFFF};

}  // namespace

namespace tbUtf8 {

uint32 Decode(const char*& cursor) {
    const uint8* p = (const uint8*)cursor;
    const int32 trail = TrailCount(p[0]);
    if (trail < 0) {
        cursor += 1;
        return 0;
    }
    uint32 cp = p[0] & kLeadMask[trail];
    for (int32 i = 1; i <= trail; ++i) {
        if (p[i] == 0) {
            // Truncated by the terminator: stop on it so nothing beyond is read.
            cursor += i;
            return 0;
        }
        cp = (cp << 6) | (p[i] & 0x3Fu);
    }
    cursor += trail + 1;
    return cp & kResultMask[trail];
}

uint32 DecodeBounded(uint32& bytesLeft, const char*& stream) {
    if (bytesLeft == 0) return 0;
    const uint8* p = (const uint8*)stream;
    const int32 trail = TrailCount(p[0]);
    if (trail < 0) {
        stream += 1;
        bytesLeft -= 1;
        return 0;
    }
    if ((uint32)trail >= bytesLeft) {
        stream += bytesLeft;
        bytesLeft = 0;
        return 0;
    }
    uint32 cp = p[0] & kLeadMask[trail];
    for (int32 i = 1; i <= trail; ++i) {
        if (p[i] == 0) {
            stream += i;
            bytesLeft -= i;
            return 0;
        }
        cp = (cp << 6) | (p[i] & 0x3Fu);
    }
    stream += trail + 1;
    bytesLeft -= trail + 1;
    return cp & kResultMask[trail];
}

uint32 Count(const char*& cursor, bool advance) {
    const char* p = cursor;
    uint32 count = 0;
    for (;;) {
        const char* next = p;
        if (Decode(next) == 0) break;
        ++count;
        p = next;
    }
    if (advance) cursor = p;
    return count;
}

uint32 ToUpper(uint32 c) {
    if ((c >= 0x61 && c <= 0x7A)) return c - 0x20;
    // 0xF7 is the division sign: it has no capital (0xD7 is the multiplication sign).
    if (c >= 0xE0 && c <= 0xFE) return c == 0xF7 ? c : c - 0x20;
    if (c == 0xFF) return 0x178;
    if (c == 0x138 || c == 0x149) return c;
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177) || (c >= 0x460 && c <= 0x481) ||
        (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F))
        return c & ~1u;
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x4C1 && c <= 0x4CE)) return (c & 1u) ? c : c - 1;
    // Final sigma shares the capital of the ordinary sigma.
    if (c == 0x3C2) return 0x3A3;
    if (c >= 0x3B1 && c <= 0x3CA) return c - 0x20;
    // 0x400-0x40F are capitals already; 0x3F8-0x3FF are left as they are.
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    if (c == 0x4CF) return 0x4C0;
    if (c >= 0x561 && c <= 0x585) return c - 0x30;
    return c;
}

}  // namespace tbUtf8
