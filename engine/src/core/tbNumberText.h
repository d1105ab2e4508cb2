#pragma once

#include "core/tbTypes.h"

/// Element kinds of tbFormatArray.
enum tbArrayKind : int32 {
    kArrayKind_Float = 1,  ///< "X" and the 8 upper-case hex digits of the bits
    kArrayKind_UInt = 5,
    kArrayKind_U64 = 6,
    kArrayKind_Int = 7,
};

/// Size of the caller's buffer that tbFormatArray starts in.
constexpr uint32 kFormatArrayBufferSize = 2048;

/// The elements separated by one blank. Starts in the caller's buffer of
/// kFormatArrayBufferSize bytes and moves to the heap when the text outgrows it; release
/// the result with tbFreeFormatArray.
char* tbFormatArray(int32 kind, char* buffer, const void* values, uint32 count);
/// Frees a result of tbFormatArray unless it is the caller's own buffer.
void tbFreeFormatArray(char* result, char* buffer);

/// "X" and 1 to 8 hex digits of the bits, else a decimal number that must be the whole
/// text. On failure ok is false and the default comes back.
f32 tbParseFloat(const char* text, bool& ok, f32 defaultValue);
/// "X" and 1 to 16 hex digits of the bits, else a whole decimal number.
f64 tbParseDouble(f64 defaultValue, const char* text, bool& ok);

/// "true" in any letter case.
bool tbIsTrue(const char* text);
