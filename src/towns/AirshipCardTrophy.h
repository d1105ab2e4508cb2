#pragma once

#include "core/tbTypes.h"
#include "objects/AnimTile.h"

/// A card house's trophy on the airship: shown once that house's champion is beaten, as the
/// ship is entered.
class AirshipCardTrophy : public AnimTile {
public:
    static constexpr int32 kTypeKey = 418;

    AirshipCardTrophy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
                      int32 layerIndex);
    ~AirshipCardTrophy() override;

    /// The house (0 to 3) of a spawn's "index": 2, 3 and 4 are the second to fourth houses,
    /// anything else the first.
    static int32 HouseOfIndex(int32 index);
    int32 GetHouse() const { return m_house; }

private:
    int32 m_house = 0;
};
