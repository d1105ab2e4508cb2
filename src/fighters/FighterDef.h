#pragma once

#include "core/tbTypes.h"
#include "fighters/FighterAttributes.h"
#include "math/tbVector3.h"

/// What a versus fighter is built from. The battle places every fighter itself, so none comes
/// from a level's spawn point.
struct FighterDef {
    tbVector3 position;
    f32 facing = 1.0f;  ///< negative for facing left
    const char* animResource = nullptr;
    int32 palette = 0;      ///< the slot colour's palette
    int32 basePalette = 0;  ///< the character's own palette
    FighterAttributes attributes;
    int32 playerIndex = 0;  ///< the battle slot, 0 to 7
};
