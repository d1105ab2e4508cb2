#pragma once

#include "core/tbTypes.h"
#include "objects/AnimTile.h"

/// A location of the map on the tower's wall: it shows its completed look once the stage it
/// names (spawn property "LOC") is cleared, and in the tower's ending fly-by the three
/// locations that fly-by passes.
class TowerHubBGMap : public AnimTile {
public:
    static constexpr int32 kTypeKey = 303;

    /// One row of the map's location table.
    struct Location {
        const char* name;
        const char* mapSequence;
        const char* portraitMapSequence;
        const char* nodeSequence;
        int32 node;
        const char* portraitAnim;
        int32 gameState;
        uint32 progressMask;
        int32 kind;
    };
    static constexpr int32 kLocationCount = 14;

    TowerHubBGMap(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
                  int32 layerIndex);
    ~TowerHubBGMap() override;

    /// Whether the location LOC looks completed in `gameState` with these progress flags.
    static bool IsCompleted(const char* loc, int32 gameState, uint64 progressFlags);
    static const Location& GetLocation(int32 index);
    /// The progress mask of the stage of `gameState`; 0 when no location is that stage.
    static uint32 GetStageMask(int32 gameState);
};
