// Colour names the colour tag accepts (<f cn=name>). A written name selects the first entry
// it begins, so the order decides short names: keep it. Words hold red in the lowest byte.
#include "framework/TextTagTables.h"

const tbNamedColor g_textColorNames[kTextColorNameCount] = {
    {"gk", 0xFFFCC038u},    {"dzk", 0xFF0038FCu},    {"en", 0xFFD400DCu},      {"zvk", 0xFF00B8FCu},
    {"dvk", 0xFF00B800u},   {"sfk", 0xFF0038FCu},    {"rzk", 0xFF8C0094u},     {"pbk", 0xFF948800u},
    {"wmk", 0xFF8C0094u},   {"kbk", 0xFFFCE8A4u},    {"ddvk", 0xFF78F8DCu},    {"fnk", 0xFF0010AAu},
    {"onq", 0xFF48A0FCu},   {"tof", 0xFF8C0094u},    {"boc", 0xFF0010AAu},     {"vudi", 0xFF9CF858u},
    {"ddvkp", 0xFF2800ACu}, {"vtx", 0xFFFCC038u},    {"doe", 0xFF0080ACu},     {"red", 0xFF0038FCu},
    {"white", 0xFFFFFFFFu}, {"orange", 0xFF48A0FCu}, {"yellow", 0xFF84D8FCu},  {"green", 0xFF00A800u},
    {"blue", 0xFFFC7800u},  {"pink", 0xFFD400DCu},   {"purple", 0xFF8C0094u},  {"curioPurple", 0xFFFC4868u},
    {"brown", 0xFF003050u}, {"gray", 0xFFC4C0BCu},   {"migreen", 0xFFD8F0B0u}, {"will", 0xFF18F8BCu},
    {"butt", 0xFF00A800u},  {"h1", 0xFF0038FCu},     {"h2", 0xFFFC7800u},      {"h3", 0xFFFCC038u},
    {"tbg", 0xFF48A0FCu},   {"tarrow", 0xFF0080ACu}, {"p1", 0xFFFCC038u},      {"p2", 0xFF00A800u},
    {"bp1", 0xFFFC7800u},   {"bp2", 0xFF2800ACu},    {"bp3", 0xFF00B800u},     {"bp4", 0xFF00B8FCu},
    {"bp5", 0xFF48A0FCu},   {"bp6", 0xFFE4E800u},    {"bp7", 0xFFD400DCu},     {"bp8", 0xFF9CF858u},
    {"csc", 0xFF0080ACu},   {"grv", 0xFF00188Cu},    {"ctd", 0xFF9CF858u},     {"vgr", 0xFFFC4868u},
};
