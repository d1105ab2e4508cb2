#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"

class FireBury;

/// The camp-fire scene of a hub: it owns the fire pit and says when the pit burns, hides or
/// lies as the day mound. Its night, its sleepers and their dreams come with the hubs; until
/// then the scene stands in daylight, so its pit can be dug (it says so once in the log).
class CampFire : public tbActor {
public:
    static constexpr int32 kTypeKey = 133;

    CampFire(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~CampFire() override;

    /// The pit the scene made, or null once it is gone.
    FireBury* GetFirePit() const;

private:
    tbActorRef m_pit;
};
