#pragma once

#include "core/tbTypes.h"
#include "objects/AnimTile.h"

/// A tile of the tower hub that shows its "open" look once the whole tower is unlocked: every
/// stage cleared and the tower's unlock seen.
class TowerHubUnlockTile : public AnimTile {
public:
    static constexpr int32 kTypeKey = 294;

    TowerHubUnlockTile(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
                       int32 layerIndex);
    ~TowerHubUnlockTile() override;

    static bool IsTowerUnlocked();
};
