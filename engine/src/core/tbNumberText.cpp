#include "core/tbNumberText.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "core/tbAssert.h"
#include "core/tbMemory.h"

namespace {

/// Text of one element; false for an unknown kind.
bool FormatElement(int32 kind, const void* values, uint32 index, char* out, size_t size) {
    switch (kind) {
        case kArrayKind_Float: {
            uint32 bits;
            std::memcpy(&bits, (const f32*)values + index, sizeof(bits));
            std::snprintf(out, size, "X%08X", bits);
            return true;
        }
        case kArrayKind_UInt: std::snprintf(out, size, "%u", ((const uint32*)values)[index]); return true;
        case kArrayKind_U64:
            std::snprintf(out, size, "%llu", (unsigned long long)((const uint64*)values)[index]);
            return true;
        case kArrayKind_Int: std::snprintf(out, size, "%i", ((const int32*)values)[index]); return true;
        default: return false;
    }
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

/// The bits of "X" followed by 1 to maxDigits hex digits and nothing else.
bool ParseHexBits(const char* text, size_t maxDigits, uint64& bits) {
    const char* digits = text + 1;
    const size_t n = std::strlen(digits);
    if (n == 0 || n > maxDigits) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!IsHexDigit(digits[i])) return false;
    }
    bits = std::strtoull(digits, nullptr, 16);
    return true;
}

bool ParseWholeDecimal(const char* text, f64& value) {
    if (*text == 0) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text, &end);
    return errno != ERANGE && end != text && *end == 0;
}

}  // namespace

char* tbFormatArray(int32 kind, char* buffer, const void* values, uint32 count) {
    buffer[0] = 0;
    char element[32];
    if (count > 0 && !FormatElement(kind, values, 0, element, sizeof(element))) {
        TB_ASSERT_TEXT("0", "Not supported");
        return buffer;
    }

    char* text = buffer;
    size_t capacity = kFormatArrayBufferSize;
    size_t length = 0;
    for (uint32 i = 0; i < count; ++i) {
        FormatElement(kind, values, i, element, sizeof(element));
        const size_t elementLength = std::strlen(element) + (i > 0 ? 1 : 0);
        if (length + elementLength >= capacity) {
            const size_t grown = elementLength + 2 * capacity;
            char* bigger = (char*)tbMemory::Alloc(grown);
            if (!bigger) {
                tbLog("tbFormatArray: out of memory for %u bytes\n", (uint32)grown);
                break;
            }
            std::memcpy(bigger, text, length + 1);
            if (text != buffer) tbMemory::Free(text);
            text = bigger;
            capacity = grown;
        }
        if (i > 0) text[length++] = ' ';
        std::strcpy(text + length, element);
        length += std::strlen(element);
    }
    return text;
}

void tbFreeFormatArray(char* result, char* buffer) {
    if (result && result != buffer) tbMemory::Free(result);
}

f32 tbParseFloat(const char* text, bool& ok, f32 defaultValue) {
    ok = false;
    if (!text) return defaultValue;
    if (text[0] == 'X') {
        uint64 bits;
        if (!ParseHexBits(text, 8, bits)) return defaultValue;
        const uint32 word = (uint32)bits;
        f32 value;
        std::memcpy(&value, &word, sizeof(value));
        ok = true;
        return value;
    }
    f64 value;
    if (!ParseWholeDecimal(text, value)) return defaultValue;
    ok = true;
    return (f32)value;
}

f64 tbParseDouble(f64 defaultValue, const char* text, bool& ok) {
    ok = false;
    if (!text) return defaultValue;
    if (text[0] == 'X') {
        uint64 bits;
        if (!ParseHexBits(text, 16, bits)) return defaultValue;
        f64 value;
        std::memcpy(&value, &bits, sizeof(value));
        ok = true;
        return value;
    }
    f64 value;
    if (!ParseWholeDecimal(text, value)) return defaultValue;
    ok = true;
    return value;
}

bool tbIsTrue(const char* text) { return text && strcasecmp(text, "true") == 0; }
