#pragma once

#include "core/tbTypes.h"

/// An encounter as the save slot keeps it: the row of the map's encounter table (0: none) and
/// where it stood.
struct MapSavedEncounter {
    int32 type = 0;
    f32 x = 0.0f, y = 0.0f;
};
