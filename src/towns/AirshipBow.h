#pragma once

#include "core/tbTypes.h"
#include "objects/AnimTile.h"

/// The airship's bow, broken by the sky galleon's attack: it shows once the episode is over,
/// plain or in the fancy look of the king's hull upgrades.
class AirshipBow : public AnimTile {
public:
    static constexpr int32 kTypeKey = 421;

    AirshipBow(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
               int32 layerIndex);
    ~AirshipBow() override;

    /// 2 with the fancier hull, 1 with the fancy one, else 0.
    static int32 ChooseVariant();
    /// Shown once the episode is collected and turned in, or under the developer's selector 125.
    static bool IsShown(uint32 collected, uint32 turnedIn, int32 selector);
};
