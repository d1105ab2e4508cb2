#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

/// The sky galleon's captain, who boards the flying airship. His fight is not built: he stands
/// where the hub spawns him, does nothing and says so once in the log.
class ZadorazirOdaderBoss : public tbActor {
public:
    static constexpr int32 kTypeKey = 49;

    ZadorazirOdaderBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~ZadorazirOdaderBoss() override;
};
