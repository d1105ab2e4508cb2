#include "minigames/EndlessSpawner.h"

#include <algorithm>

#include "framework/EntityFactory.h"
#include "world/tbEnv.h"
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

void EndlessSpawner::Configure(int32 entityType, f32 interval, int32 maxAlive) {
    m_entityType = entityType;
    m_interval = interval;
    m_maxAlive = maxAlive;
    m_countdown = interval;
}

void EndlessSpawner::Update(float dt) {
    tbActor::Update(dt);
    if (m_entityType <= 0) return;
    if (!m_active || CountLinkedSpawns() >= m_maxAlive) {
        m_countdown = m_interval;
        return;
    }
    m_countdown -= dt;
    if (m_countdown > 0.0f) return;
    m_countdown = m_interval;
    tbEnv* env = GetEnv();
    if (!env) return;
    tbActor* spawn = EntityFactory::Create(env, nullptr, m_entityType, GetPosition(), tbVector3(1.0f, 1.0f, 1.0f), 0.0f,
                                           0, 1);
    if (!spawn) return;
    env->AddActor(spawn);
    AddSpawn(spawn);
}
