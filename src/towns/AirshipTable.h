#pragma once

#include "core/tbTypes.h"
#include "objects/AnimTile.h"

/// The war-room table of the airship: it shows the latest world the campaign has reached,
/// "room1" to "room4", and follows the save as it changes.
class AirshipTable : public AnimTile {
public:
    static constexpr int32 kTypeKey = 416;

    AirshipTable(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
                 int32 layerIndex);
    ~AirshipTable() override;

    void Update(float dt) override;

    /// 1 to 4 by the progress and secret flags and the developer's scene selector.
    static int32 ChooseRoom(uint64 progress, uint64 secret, int32 selector);

private:
    void ShowRoom();
};
