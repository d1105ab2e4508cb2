#pragma once

#include "core/tbTypes.h"

/// The button glyphs as data: which bundle each glyph set draws from, which set a controller
/// device kind uses, and which sequence shows each pad code or keyboard key.
namespace InputGlyphs {

constexpr int32 kSetCount = 17;
constexpr int32 kSet_Generic = 0;
constexpr int32 kSet_Keyboard = 9;
constexpr int32 kDeviceKindCount = 12;
/// Pad codes with a row of their own; every later code reads as the last row.
constexpr int32 kPadRowCount = 27;
constexpr int32 kKeyGlyphCount = 30;

/// The code table's columns: sets that read a column of their own, and the rest.
enum Column : int32 {
    kColumn_Xbox,         ///< sets 1 and 2
    kColumn_PlayStation,  ///< sets 3 and 4
    kColumn_Handheld,     ///< sets 10 and 11
    kColumn_Pro,          ///< set 15
    kColumn_LeftHalf,     ///< set 13
    kColumn_RightHalf,    ///< set 14
    kColumn_Other,        ///< every other set: directions named, the rest numbered blanks
    kColumnCount,
};

constexpr const char* kBlankButton = "button_blank";
constexpr const char* kBlankKey = "blank";

extern const char* const g_glyphBundles[kSetCount];
/// Device kind 0 to 11 -> glyph set.
extern const int32 g_deviceKindSets[kDeviceKindCount];
extern const int32 g_setColumns[kSetCount];
/// Row = pad code (the last row for 26 and above), column as above; null = no glyph.
extern const char* const g_padGlyphs[kPadRowCount][kColumnCount];
/// The number written on a blank button by the sets of the last column.
extern const int32 g_blankNumbers[kPadRowCount];

struct KeyGlyph {
    int32 key;
    const char* sequence;
};
extern const KeyGlyph g_keyGlyphs[kKeyGlyphCount];

const char* GetBundle(int32 set);
int32 GetSetForDeviceKind(int32 kind);
/// The set reads a column of its own (a code missing there has no glyph).
bool IsTableSet(int32 set);
/// The sequence of a pad code in a set; null where the set has none (the last column's
/// numbered codes included).
const char* FindPadSequence(int32 set, int32 code);
int32 GetBlankNumber(int32 code);
/// The sequence of a keyboard key, null for keys drawn as a blank cap with their name.
const char* FindKeySequence(int32 key);

}  // namespace InputGlyphs
