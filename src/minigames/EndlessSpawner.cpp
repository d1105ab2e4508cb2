#include "minigames/EndlessSpawner.h"

#include <algorithm>

#include "scene/tbActorRef.h"

EndlessSpawner::EndlessSpawner(tbEnv* env, tbSpawnPoint* spawnPoint) : tbActor(env, spawnPoint) {}

EndlessSpawner::~EndlessSpawner() = default;

void EndlessSpawner::AddSpawn(tbActor* spawn) {
    if (!spawn) return;
    // Links of spawns already gone are dropped as new ones come.
    m_spawns.erase(std::remove_if(m_spawns.begin(), m_spawns.end(),
                                  [](const std::unique_ptr<tbActorRef>& ref) { return !ref->Get(); }),
                   m_spawns.end());
    m_spawns.push_back(std::make_unique<tbActorRef>(spawn));
    if (m_liveCount < 255) ++m_liveCount;
}

void EndlessSpawner::ReleaseOne() {
    if (m_liveCount > 0) --m_liveCount;
}

int32 EndlessSpawner::CountLinkedSpawns() const {
    return int32(std::count_if(m_spawns.begin(), m_spawns.end(),
                               [](const std::unique_ptr<tbActorRef>& ref) { return ref->Get() != nullptr; }));
}
