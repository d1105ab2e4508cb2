#pragma once

#include <memory>
#include <vector>

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"

class EndlessSpawnerGooManager;
class EndlessSpawnerPotionManager;
class tbEnv;
class tbSpawnPoint;

/// A spawner that keeps producing entities of one type at its place. Standalone, it runs its
/// own countdown: while it is not ready or as many of its spawns live as it may keep, the
/// countdown is held at the interval; otherwise it runs, and at 0 one entity is built through
/// the entity factory. Managed, it registers with the spawner manager of its id and spawns only
/// when the manager asks, through a warning that makes the entity after a short show.
class EndlessSpawner : public tbActor {
public:
    static constexpr int32 kManagedTypeKey = 300;
    static constexpr int32 kManagerTypeKey = 299;
    static constexpr int32 kMaxManagersSearched = 32;
    static constexpr f32 kQuickSpawnTime = 1.0f / 60.0f;
    static constexpr f32 kOffsetScale = 1.6f;
    /// Throttled lanes and closed goo slots look again after this long.
    static constexpr f32 kLockedRetry = 1.0f;

    /// What a spawned type needs from its spawner once built (the spawner link, a hold, a
    /// launch). Answers whether the spawner counts it alive until it reports its end.
    using SpawnSetupFn = bool (*)(EndlessSpawner& spawner, tbActor& spawned);
    static constexpr int32 kMaxSetups = 24;
    /// The areas that own the spawned classes register these; a type without one gets no
    /// set-up and is never counted alive.
    static void SetSpawnSetup(int32 type, SpawnSetupFn fn);
    /// The set-up registered for a type, null when it has none.
    static SpawnSetupFn FindSpawnSetup(int32 type);
    /// Forgets every registered set-up.
    static void ClearSpawnSetups();

    /// A spawner made at run time: not configured and not ready until its owner says so.
    EndlessSpawner(tbEnv* env, tbSpawnPoint* spawnPoint);
    /// How a level places a spawner, each value named.
    struct Def {
        tbVector3 position;
        tbVector3 scale;  ///< a negative x faces it left, a positive one right
        f32 spawnValue = 0.0f;
        int32 type = 0;  ///< the entity type it spawns
        int32 max = 0;   ///< at most this many alive
        f32 interval = 0.0f;
        f32 firstDelay = 0.0f;  ///< seconds before the first spawn
        bool managed = false;   ///< a spawner manager drives the point
    };
    /// A spawner placed by a level from `def`; reads the spawn point's keys.
    EndlessSpawner(tbEnv* env, tbSpawnPoint* spawnPoint, const Def& def);
    ~EndlessSpawner() override;

    /// Links a spawn and counts it alive (the count stops at 255).
    void AddSpawn(tbActor* spawn);
    /// A spawn went: one fewer alive, never below 0.
    void ReleaseOne();
    uint8 GetLiveCount() const { return m_liveCount; }
    /// The linked spawns that still exist.
    int32 CountLinkedSpawns() const;

    /// Run-time spawners: the type, the most linked spawns alive at once and the interval; the
    /// countdown starts at the interval.
    void Configure(int32 entityType, f32 interval, int32 maxAlive);
    void SetActive(bool on) { m_ready = on ? 1 : 0; }
    bool IsActive() const { return m_ready != 0; }
    bool IsReady() const { return m_ready != 0; }
    void SetEntityType(int32 type) { m_entityType = type; }
    int32 GetEntityType() const { return m_entityType; }
    f32 GetCountdown() const { return m_countdown; }
    f32 GetInterval() const { return m_interval; }
    int32 GetMax() const { return m_maxAlive; }
    f32 GetSpeed() const { return m_speed; }
    int32 GetIndex() const { return m_index; }
    int32 GetId() const { return m_id; }
    bool IsManaged() const { return m_managed; }
    int32 GetAlternation() const { return m_alternation; }
    tbActor* GetManager() const { return m_manager.Get(); }
    tbActor* GetLastEntity() const { return m_lastEntity.Get(); }
    EndlessSpawnerGooManager* GetGooManager() const { return m_gooManager; }
    EndlessSpawnerPotionManager* GetPotionManager() const { return m_potionManager; }

    /// The warning (managed, with warning) or the entity made now; null when nothing came.
    tbActor* SpawnRequest(const tbVector3& offset, bool nearSpawner, bool withWarning);
    /// Builds the entity now, adds it to the screen and returns it.
    tbActor* SpawnEntity(const tbVector3& offset, bool nearSpawner);

    void Update(float dt) override;

private:
    void ReadKeys(tbSpawnPoint* point);
    void FindManager();
    void Link(tbActor* spawn);
    bool IsFull() const;

    uint8 m_ready = 1;
    f32 m_countdown = 0.0f;
    f32 m_interval = 0.0f;
    uint8 m_liveCount = 0;
    int32 m_maxAlive = 1;
    int32 m_entityType = 0;
    f32 m_speed = 0.0f;
    f32 m_spawnValue = 0.0f;
    int32 m_index = 0;
    EndlessSpawnerGooManager* m_gooManager = nullptr;
    EndlessSpawnerPotionManager* m_potionManager = nullptr;
    uint8 m_alternation = 0;
    tbActorRef m_manager;
    bool m_managed = false;
    int32 m_id = 0;
    tbActorRef m_lastEntity;
    /// Run-time spawners limit by the linked spawns that still exist, whatever they count.
    bool m_limitByLinks = false;
    std::vector<std::unique_ptr<tbActorRef>> m_spawns;
};
