#include "framework/TextSplice.h"

#include <cstring>

namespace TextSplice {

int32 Copy(char* out, int32 capacity, const char* text) {
    if (!out || capacity <= 0) return 0;
    int32 length = 0;
    if (text) {
        while (length < capacity - 1 && text[length]) ++length;
        std::memcpy(out, text, size_t(length));
    }
    out[length] = '\0';
    return length;
}

int32 Replace(const Buffer& buffer, int32 at, int32 removeCount, const char* insert, int32 insertLength) {
    char* text = buffer.text;
    int32 length = buffer.length;
    const int32 limit = buffer.capacity - 1;
    if (!text || limit < 0) return 0;
    if (length > limit) length = limit;
    if (at < 0) at = 0;
    if (at > length) at = length;
    if (removeCount < 0) removeCount = 0;
    if (removeCount > length - at) removeCount = length - at;
    if (!insert || insertLength < 0) insertLength = 0;

    const int32 tailStart = at + removeCount;
    const int32 tailLength = length - tailStart;
    const int32 keepInsert = insertLength < limit - at ? insertLength : limit - at;
    const int32 room = limit - at - keepInsert;
    const int32 keepTail = tailLength < room ? tailLength : room;
    std::memmove(text + at + keepInsert, text + tailStart, size_t(keepTail));
    if (keepInsert > 0) std::memcpy(text + at, insert, size_t(keepInsert));
    const int32 newLength = at + keepInsert + keepTail;
    text[newLength] = '\0';
    return newLength;
}

}  // namespace TextSplice
