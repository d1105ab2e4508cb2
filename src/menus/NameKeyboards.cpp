#include "menus/NameKeyboards.h"

namespace NameKeyboards {

// Row 2 ends with a second full stop.
const char16_t g_alphanumeric[kAlphaRows][kAlphaColumns + 1] = {
    u"ABCDEFGHIJK",
    u"LMNOPQRSTUV",
    u"WXYZ-.,!'&.",
    u"0123456789_",
};

const char16_t g_hiragana[kKanaRows][kKanaColumns + 1] = {
    u"あいうえおはひふへほがぎぐげごぁぃぅぇぉ",
    u"かきくけこまみむめもざじずぜぞゃゅょ\u3000っ",
    u"さしすせそや\u3000ゆ\u3000よだぢづでど、。ー？！",
    u"たちつてとらりるれろばびぶべぼ「」・‥…",
    u"なにぬねのわ\u3000\u3000をんぱぴぷぺぽ\u3000\u3000\u3000\u3000\u3000",
};

uint32 KanaCode(int32 column, int32 row, bool katakana) {
    if (column < 0 || column >= kKanaColumns || row < 0 || row >= kKanaRows) return 0;
    uint32 code = g_hiragana[row][column];
    if (code == kIdeographicSpace) return ' ';
    if (katakana && code >= kHiraganaFirst && code <= kHiraganaLast) code += kKatakanaShift;
    return code;
}

}  // namespace NameKeyboards
