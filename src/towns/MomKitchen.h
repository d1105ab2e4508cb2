#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "objects/AnimTile.h"

/// A decor tile of a hub's kitchen and armory: as it is built it swaps its sequence for the full
/// or empty (active or inactive) look the save calls for, and is a plain animated tile after.
class MomKitchen : public AnimTile {
public:
    /// The factory builds it only from a spawn point.
    MomKitchen(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
               int32 layerIndex);
    ~MomKitchen() override;

    /// The sequence a tile playing `sequence` takes in that game state with those save words;
    /// null when it keeps its own.
    static const char* ChooseLook(int32 gameState, uint32 hubFlags, uint64 progressFlags, const char* sequence);
};
