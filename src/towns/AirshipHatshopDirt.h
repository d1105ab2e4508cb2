#pragma once

#include "core/tbTypes.h"
#include "objects/AnimTile.h"

/// The dirt in front of the airship's hat shop while the hat maker is hauled aboard: it is only
/// there while a rope passenger hangs on (and in the armory's ending) and goes once the
/// passenger has let go.
class AirshipHatshopDirt : public AnimTile {
public:
    static constexpr int32 kTypeKey = 396;

    AirshipHatshopDirt(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
                       int32 layerIndex);
    ~AirshipHatshopDirt() override;

    void Update(float dt) override;
};
