#pragma once

#include "core/tbTypes.h"

/// The typed keys of the name entry prompt as data: the Latin keyboard of every language and
/// the hiragana table that the two kana keyboards are read from.
namespace NameKeyboards {

constexpr int32 kAlphaRows = 4;
constexpr int32 kAlphaColumns = 11;
constexpr int32 kKanaRows = 5;
constexpr int32 kKanaColumns = 20;
/// The ideographic space: a kana cell holding it becomes a space key.
constexpr uint32 kIdeographicSpace = 0x3000;
/// Hiragana U+3041 to U+309F become katakana 0x60 higher; punctuation stays.
constexpr uint32 kHiraganaFirst = 0x3041;
constexpr uint32 kHiraganaLast = 0x309F;
constexpr uint32 kKatakanaShift = 0x60;

extern const char16_t g_alphanumeric[kAlphaRows][kAlphaColumns + 1];
extern const char16_t g_hiragana[kKanaRows][kKanaColumns + 1];

/// The code point a kana keyboard types at (column, row): katakana when asked, a space for
/// the ideographic space.
uint32 KanaCode(int32 column, int32 row, bool katakana);

}  // namespace NameKeyboards
