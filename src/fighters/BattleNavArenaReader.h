#pragma once

#include "core/tbTypes.h"

class gkEnv;
struct BattleNavArena;

/// Reads a versus screen's navigation arena: every static or travelling fixture of its physics
/// world that a fighter stands on, bumps into or dies in, as a box of its kind (the level's
/// collision layers, its one-way platforms, moving platforms, springs with their jolts and solid
/// objects; fighters, enemies, thrown things and sensors are left alone), and the screen-wrap
/// areas as portals.
class BattleNavArenaReader {
public:
    static bool Read(gkEnv* env, BattleNavArena* out);
    /// The kind a fixture of collision category `category` has in the arena, or -1 when a
    /// fighter's route does not care about it.
    static int32 KindOfCategory(uint32 category);
};
