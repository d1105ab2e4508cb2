#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

/// The airship's hull painting. It remembers the paint job the painter shows in its spawn
/// point's two values, so that they hold while the hub's level stays loaded: the second value is
/// the paint level (-2 for none), the first is 1 once a revert repainted the hull. How the hull
/// itself looks by these values comes with the hub.
class AirshipPainting : public tbActor {
public:
    static constexpr int32 kTypeKey = 377;
    static constexpr f32 kNoPaint = -2.0f;

    AirshipPainting(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~AirshipPainting() override;

    /// Level 0 stores -2; without a spawn point nothing is kept.
    void SetPaintLevel(int32 level);
    void MarkRepainted();
    /// The stored level, 0 for none.
    int32 GetPaintLevel() const;
    bool IsRepainted() const;
};
