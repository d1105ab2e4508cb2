#pragma once

#include "core/tbTypes.h"

/// Edits of texts held in fixed buffers, as the dialogue's filters and the pronoun rewrite make
/// them: what does not fit is cut from the end, the text stays terminated inside its buffer.
namespace TextSplice {

/// Copies at most capacity - 1 bytes of text and terminates; a null text gives "". Returns the
/// length copied.
int32 Copy(char* out, int32 capacity, const char* text);

/// A terminated text of `length` bytes in a buffer of `capacity` bytes.
struct Buffer {
    char* text;
    int32 length;
    int32 capacity;
};

/// In `buffer`, replaces the `removeCount` bytes at `at` by `insertLength` bytes of `insert`,
/// which must not lie inside the buffer. Returns the new length.
int32 Replace(const Buffer& buffer, int32 at, int32 removeCount, const char* insert, int32 insertLength);

}  // namespace TextSplice
