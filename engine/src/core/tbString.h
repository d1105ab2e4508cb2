#pragma once

#include "core/tbTypes.h"

/// Null-checked byte comparisons of C strings. NoCase forms fold only A-Z.
namespace tbString {

/// A space or a tab.
inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }
/// A-Z to a-z; every other byte as it is.
inline char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

/// The Equals and BeginsWith forms assert on a null argument and then answer false (Length answers 0).
uint32 Length(const char* str);
bool Equals(const char* a, const char* b);
bool EqualsNoCase(const char* a, const char* b);
/// Whether string starts with beginsWith; an empty prefix always matches.
bool BeginsWith(const char* string, const char* beginsWith);
bool BeginsWithNoCase(const char* string, const char* beginsWith);
/// Exactly count bytes, terminators included: both buffers must hold count bytes.
bool EqualsN(const char* string, const char* beginsWith, uint32 count);
/// An empty pattern matches every string that is not empty.
bool Contains(const char* string, const char* contains);
bool ContainsNoCase(const char* string, const char* contains);
/// Whether a list of words parted by single blanks (a GL extension string) holds `word`
/// whole; a null list holds none.
bool ContainsWord(const char* list, const char* word);

/// Replaces every occurrence, left to right, with a replacement no longer than the pattern.
bool ReplaceShrink(char* text, const char* find, const char* replace);
/// Replaces occurrences with a longer replacement while the text stays under 2,048 bytes;
/// later occurrences are kept unchanged. The buffer must hold the grown text.
bool ReplaceGrow(char* base, const char* find, const char* replace);

}  // namespace tbString
