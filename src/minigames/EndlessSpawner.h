#pragma once

#include <memory>
#include <vector>

#include "core/tbTypes.h"
#include "scene/tbActor.h"

class tbActorRef;
class tbEnv;
class tbSpawnPoint;

/// A spawner that keeps a number of its spawns alive for ever. So far it only keeps its books:
/// the spawns it links and the count of those alive, which a spawn lowers when it goes; the
/// building of spawns is not there yet.
class EndlessSpawner : public tbActor {
public:
    EndlessSpawner(tbEnv* env, tbSpawnPoint* spawnPoint);
    ~EndlessSpawner() override;

    /// Links a spawn and counts it alive (the count stops at 255).
    void AddSpawn(tbActor* spawn);
    /// A spawn went: one fewer alive, never below 0.
    void ReleaseOne();
    uint8 GetLiveCount() const { return m_liveCount; }
    /// The linked spawns that still exist.
    int32 CountLinkedSpawns() const;

private:
    uint8 m_liveCount = 0;
    std::vector<std::unique_ptr<tbActorRef>> m_spawns;
};
