#include "objects/Valve.h"

#include "core/tbAssert.h"
#include "math/tbVector3.h"
#include "world/tbEnv.h"

Valve::Valve(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position) : tbActor(env, spawnPoint) {
    SetTypeKey(kTypeKey);
    SetCullModeFromSpawn();
    SetPosition(position);
}

Valve* Valve::FindByName(tbEnv* env, const char* name) {
    if (!env || !name || !*name) return nullptr;
    tbActor* actor = env->FindActorBySpawnName(name);
    if (!actor) return nullptr;
    if (actor->GetTypeKey() != kTypeKey) {
        tbLog("Valve: \"%s\" names an actor of type %d, not a valve\n", name, actor->GetTypeKey());
        return nullptr;
    }
    return static_cast<Valve*>(actor);
}

f32 Valve::GetValue() const {
    if (m_maxSpeed == 0.0f) return 0.0f;
    return m_speed / m_maxSpeed * m_factor * 0.5f;
}
