#pragma once

#include "core/tbTypes.h"

/// The bundle and piece names of one tiled-frame type. Null pieces draw nothing.
struct TiledRectStyle {
    int32 type;
    const char* bundle;
    const char* fill;
    const char* corner;      ///< drawn as the top-left corner, turned for the others
    const char* bar;         ///< drawn as the top edge, turned for the others
    const char* corners[4];  ///< top-left, top-right, bottom-left, bottom-right overrides
    const char* bars[4];     ///< left, right, top, bottom overrides
};

constexpr const char* kTiledRectHudBundle = "HUD/hudTiles.anb";
constexpr const char* kTiledRectTextBundle = "dialogue/textBG.anb";
constexpr int32 kTiledRectStyleCount = 13;

/// Every frame type with a row of its own; any other type draws as the last row.
extern const TiledRectStyle g_tiledRectStyles[kTiledRectStyleCount];

/// The row of a frame type (the text-box row for types without one).
const TiledRectStyle& FindTiledRectStyle(int32 type);
