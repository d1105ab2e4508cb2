#pragma once

#include "core/tbTypes.h"
#include "objects/AnimTile.h"

/// The hat shop's window on the airship, whole or broken. It shatters once; its spawn point
/// keeps that, so the window stays broken while the level's spawn data lives.
class AirshipHatshopWindow : public AnimTile {
public:
    static constexpr int32 kTypeKey = 408;

    AirshipHatshopWindow(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
                         int32 layerIndex);
    ~AirshipHatshopWindow() override;

    /// Breaks the window with a shake and a shower of pieces; nothing when it is broken already.
    void Shatter();
    bool IsBroken() const;
};
