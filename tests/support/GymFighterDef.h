#pragma once

#include "fighters/FighterDef.h"

/// A fighter as the gyms build one: the given palette over a base palette of 0, and the default
/// attribute row unless a test gives its own.
inline FighterDef GymFighterDef(const tbVector3& at, f32 facing, const char* bundle, int32 playerIndex,
                                const FighterAttributes& attributes = FighterAttributes(), int32 palette = 0) {
    FighterDef def;
    def.position = at;
    def.facing = facing;
    def.animResource = bundle;
    def.palette = palette;
    def.attributes = attributes;
    def.playerIndex = playerIndex;
    return def;
}
