#pragma once

#include "core/tbTypes.h"

/// Lenient UTF-8 decoding for displayed text: continuation bytes are not validated (only
/// their low 6 bits are used), but a terminator is never read past.
namespace tbUtf8 {

/// One code point; advances the cursor. An invalid lead byte gives 0 and is consumed. A 0
/// byte inside a sequence gives 0 and leaves the cursor on that terminator.
uint32 Decode(const char*& cursor);

/// The same within a byte budget: 0 when nothing is left; a sequence longer than what is
/// left consumes the rest and gives 0.
uint32 DecodeBounded(uint32& bytesLeft, const char*& stream);

/// Code points before the first 0 code point or invalid lead byte; with advance the cursor
/// is moved to that place.
uint32 Count(const char*& cursor, bool advance);

/// Upper case for the Latin, Greek, Cyrillic and Armenian letters the fonts carry.
uint32 ToUpper(uint32 codePoint);

}  // namespace tbUtf8
