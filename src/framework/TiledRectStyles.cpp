#include "framework/TiledRectStyles.h"

#include "core/tbTypes.h"

namespace {
constexpr const char* kHud = kTiledRectHudBundle;
constexpr int32 kAnyType = -1;
}  // namespace

const TiledRectStyle g_tiledRectStyles[kTiledRectStyleCount] = {
    {2, kHud, "black", "cornerOut", "barThin", {}, {}},
    {3, kHud, "black", "cornerIn", nullptr, {}, {"barWest", "barEast", "barNorth", "barSouth"}},
    {4, kHud, "black", "cornerThin", "barThin", {}, {}},
    {5, kHud, "black", "cornerThin", "barThin", {"cornerOut", nullptr, nullptr, nullptr}, {}},
    {6, kHud, "black", "cornerThin", "barThin", {nullptr, "cornerOutL", nullptr, nullptr}, {}},
    {7, kHud, "black", "cornerOut", "barThin", {nullptr, nullptr, "cornerThin2", nullptr}, {}},
    {8, kHud, "black", "cornerOut", "barSouth", {}, {nullptr, nullptr, "barSouth", "barNorth"}},
    {9, kHud, "black", "cornerShort", "barThin", {"cornerShortUL", "cornerShortUR", "black", "fenmok"}, {}},
    {10, kHud, "black", "cornerIn", nullptr, {}, {"barWest", "barEast", "barSouth", "barNorth"}},
    {11, kHud, "black", "cornerThinRounded", "barThin", {}, {}},
    {12, kHud, "tileBarHCenter", nullptr, "tileBarHCenter", {"tileBarHLeft", "tileBarHRight", "black", "fenmok"}, {}},
    // 13 is 12 with its second row hidden; 14 draws like 4.
    {13, kHud, "tileBarHCenter", nullptr, "tileBarHCenter", {"tileBarHLeft", "tileBarHRight", "black", "fenmok"}, {}},
    {kAnyType, kTiledRectTextBundle, "center", "corner", "bar", {}, {}},
};

const TiledRectStyle& FindTiledRectStyle(int32 type) {
    if (type == 14) type = 4;
    for (const TiledRectStyle& row : g_tiledRectStyles) {
        if (row.type == type) return row;
    }
    return g_tiledRectStyles[kTiledRectStyleCount - 1];
}
