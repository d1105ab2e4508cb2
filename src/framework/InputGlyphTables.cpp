#include "framework/InputGlyphTables.h"

namespace InputGlyphs {

namespace {
constexpr const char* kGeneric = "menus/buttons_generic.anb";
constexpr const char* kWiiU = "menus/buttons_wiiU.anb";
constexpr const char* kSwitch = "menus/buttons_switch.anb";
constexpr int32 kNoNumber = -1;
}  // namespace

const char* const g_glyphBundles[kSetCount] = {
    kGeneric,                      // 0
    "menus/buttons_xbla.anb",      // 1
    "menus/buttons_xbone.anb",     // 2
    "menus/buttons_PSN.anb",       // 3
    "menus/buttons_ps4.anb",       // 4
    kWiiU,                         // 5
    kWiiU,                         // 6
    "menus/buttons_amazon.anb",    // 7
    "menus/buttons_mfi.anb",       // 8
    "menus/buttons_keyboard.anb",  // 9
    "menus/buttons_3ds.anb",       // 10
    kWiiU,                         // 11
    kSwitch,                       // 12
    kSwitch,                       // 13
    kSwitch,                       // 14
    kSwitch,                       // 15
    kGeneric,                      // 16
};

const int32 g_deviceKindSets[kDeviceKindCount] = {0, 1, 3, 5, 6, 2, 12, 12, 13, 14, 15, 4};

const int32 g_setColumns[kSetCount] = {
    kColumn_Other, kColumn_Xbox,     kColumn_Xbox,      kColumn_PlayStation, kColumn_PlayStation, kColumn_Other,
    kColumn_Other, kColumn_Other,    kColumn_Other,     kColumn_Other,       kColumn_Handheld,    kColumn_Handheld,
    kColumn_Other, kColumn_LeftHalf, kColumn_RightHalf, kColumn_Pro,         kColumn_Other,
};

// clang-format off
const char* const g_padGlyphs[kPadRowCount][kColumnCount] = {
    /*  0 */ {"DPAD_UP", "DPAD_UP", "DPAD_UP", "DPAD_UP", "LS_UP", "RS_UP", "DPAD_UP"},
    /*  1 */ {"DPAD_DOWN", "DPAD_DOWN", "DPAD_DOWN", "DPAD_DOWN", "LS_DOWN", "RS_DOWN", "DPAD_DOWN"},
    /*  2 */ {"DPAD_LEFT", "DPAD_LEFT", "DPAD_LEFT", "DPAD_LEFT", "LS_LEFT", "RS_LEFT", "DPAD_LEFT"},
    /*  3 */ {"DPAD_RIGHT", "DPAD_RIGHT", "DPAD_RIGHT", "DPAD_RIGHT", "LS_RIGHT", "RS_RIGHT", "DPAD_RIGHT"},
    /*  4 */ {"Y", "triangle", "X", "X", "DBUTTONS_UP", "DBUTTONS_UP", nullptr},
    /*  5 */ {"A", "cross", "B", "B", "DBUTTONS_DOWN", "DBUTTONS_DOWN", nullptr},
    /*  6 */ {"X", "square", "Y", "Y", "DBUTTONS_LEFT", "DBUTTONS_LEFT", nullptr},
    /*  7 */ {"B", "circle", "A", "A", "DBUTTONS_RIGHT", "DBUTTONS_RIGHT", nullptr},
    /*  8 */ {"LB", "L1", "L", "L", "SL", "SL", nullptr},
    /*  9 */ {"LT", "L2", "ZL", "ZL", "ZL", "R", nullptr},
    /* 10 */ {"LS", "L3", nullptr, "LS", "LS", "LS", nullptr},
    /* 11 */ {"RB", "R1", "R", "R", "SR", "SR", nullptr},
    /* 12 */ {"RT", "R2", "ZR", "ZR", "L", "ZR", nullptr},
    /* 13 */ {"RS", "R3", nullptr, "RS", "RS", "RS", nullptr},
    /* 14 */ {"start", "start", "START", "+BUTTON", "-BUTTON", "+BUTTON", nullptr},
    /* 15 */ {"back", "select", "SELECT", "-BUTTON", "CAPTURE", "HOME", nullptr},
    /* 16 */ {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 17 */ {"LS_UP", "LS_UP", "DPAD_UP", "LS_UP", "LS_UP", "RS_UP", "STICK_UP"},
    /* 18 */ {"LS_DOWN", "LS_DOWN", "DPAD_DOWN", "LS_DOWN", "LS_DOWN", "RS_DOWN", "STICK_DOWN"},
    /* 19 */ {"LS_LEFT", "LS_LEFT", "DPAD_LEFT", "LS_LEFT", "LS_LEFT", "RS_LEFT", "STICK_LEFT"},
    /* 20 */ {"LS_RIGHT", "LS_RIGHT", "DPAD_RIGHT", "LS_RIGHT", "LS_RIGHT", "RS_RIGHT", "STICK_RIGHT"},
    /* 21 */ {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    /* 22 */ {"RS_UP", "RS_UP", nullptr, "RS_UP", nullptr, nullptr, "RS_UP"},
    /* 23 */ {"RS_DOWN", "RS_DOWN", nullptr, "RS_DOWN", nullptr, nullptr, "RS_DOWN"},
    /* 24 */ {"RS_LEFT", "RS_LEFT", nullptr, "RS_LEFT", nullptr, nullptr, "RS_LEFT"},
    /* 25 */ {"RS_RIGHT", "RS_RIGHT", nullptr, "RS_RIGHT", nullptr, nullptr, "RS_RIGHT"},
    /* 26 and above */ {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
};

const int32 g_blankNumbers[kPadRowCount] = {
    kNoNumber, kNoNumber, kNoNumber, kNoNumber, 4, 1, 3, 2, 10, 5, 8, 11, 6, 9, 7, 5, 0,
    kNoNumber, kNoNumber, kNoNumber, kNoNumber, 0, kNoNumber, kNoNumber, kNoNumber, kNoNumber, 0,
};

const KeyGlyph g_keyGlyphs[kKeyGlyphCount] = {
    {88, "ARROW_UP"},  {89, "ARROW_DOWN"}, {91, "ARROW_LEFT"}, {90, "ARROW_RIGHT"}, {0, "BACKSPACE"},
    {113, "CAPS_LOCK"}, {70, "DEL"},       {94, "END"},        {3, "ENTER"},        {93, "HOME"},
    {92, "INS"},        {112, "NUMLOCK"},  {96, "PGDN"},       {95, "PGUP"},        {1, "TAB"},
    {6, "SPACE"},       {86, "KP_ENTER"},  {116, "L_SHIFT"},   {115, "R_SHIFT"},    {117, "R_CTRL"},
    {118, "L_CTRL"},    {120, "L_ALT"},    {119, "R_ALT"},     {132, "L_MOUSE"},    {133, "R_MOUSE"},
    {134, "M_MOUSE"},   {135, "X1_MOUSE"}, {136, "X2_MOUSE"},  {137, "U_SCROLL"},   {138, "D_SCROLL"},
};
// clang-format on

const char* GetBundle(int32 set) { return set >= 0 && set < kSetCount ? g_glyphBundles[set] : kGeneric; }

int32 GetSetForDeviceKind(int32 kind) {
    return kind >= 0 && kind < kDeviceKindCount ? g_deviceKindSets[kind] : kSet_Generic;
}

bool IsTableSet(int32 set) { return set >= 0 && set < kSetCount && g_setColumns[set] != kColumn_Other; }

namespace {
int32 RowOf(int32 code) { return code < kPadRowCount - 1 ? code : kPadRowCount - 1; }
}  // namespace

const char* FindPadSequence(int32 set, int32 code) {
    if (code < 0) return nullptr;
    const int32 column = set >= 0 && set < kSetCount ? g_setColumns[set] : kColumn_Other;
    return g_padGlyphs[RowOf(code)][column];
}

int32 GetBlankNumber(int32 code) {
    if (code < 0) return 0;
    const int32 number = g_blankNumbers[RowOf(code)];
    return number < 0 ? 0 : number;
}

const char* FindKeySequence(int32 key) {
    for (const KeyGlyph& glyph : g_keyGlyphs) {
        if (glyph.key == key) return glyph.sequence;
    }
    return nullptr;
}

}  // namespace InputGlyphs
