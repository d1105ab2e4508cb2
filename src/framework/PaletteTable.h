#pragma once

#include "core/tbTypes.h"

/// One palette of the game: the archive path of its image (or a pseudo name for a palette
/// built from others) and the name hash under which data tables refer to it.
struct PaletteTableRow {
    const char* path;
    uint32 nameHash;
};

constexpr int32 kPaletteCount = 1421;

enum PaletteIndex : int32 {
    kPalette_HeroDefault = 0,
    kPalette_RivalKnight = 60,
    kPalette_AlchemistDefault = 236,
    kPalette_FlipDoorHero = 341,
    kPalette_FlipDoorAlchemist = 342,
    kPalette_HeroAndRival = 343,
    kPalette_Global = 450,
    kPalette_GlobalSepia = 451,
};

extern const PaletteTableRow g_paletteTable[kPaletteCount];
