#pragma once

#include <memory>
#include <vector>

#include "core/tbTypes.h"
#include "scene/tbActor.h"

class tbActorRef;
class tbEnv;
class tbSpawnPoint;

/// A spawner that keeps a number of its spawns alive for ever. It keeps its books (the spawns it
/// links and the count of those alive, which a spawn lowers when it goes) and, once configured,
/// a countdown: while it is inactive or as many of its spawns live as it may keep, the countdown
/// is held at the interval; otherwise it runs, and at 0 one entity of its type is built through
/// the entity factory at the spawner's place and the countdown starts again.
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

    /// The spawner's type, the most it keeps alive at once and its interval; the countdown
    /// starts at the interval.
    void Configure(int32 entityType, f32 interval, int32 maxAlive);
    void SetActive(bool on) { m_active = on ? 1 : 0; }
    bool IsActive() const { return m_active != 0; }
    void SetEntityType(int32 type) { m_entityType = type; }
    int32 GetEntityType() const { return m_entityType; }
    f32 GetCountdown() const { return m_countdown; }
    f32 GetInterval() const { return m_interval; }

    void Update(float dt) override;

private:
    uint8 m_liveCount = 0;
    uint8 m_active = 0;
    int32 m_entityType = 0;
    int32 m_maxAlive = 1;
    f32 m_interval = 0.0f;
    f32 m_countdown = 0.0f;
    std::vector<std::unique_ptr<tbActorRef>> m_spawns;
};
