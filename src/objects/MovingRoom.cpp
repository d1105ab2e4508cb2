#include "objects/MovingRoom.h"

#include "world/tbEnv.h"

MovingRoom::MovingRoom(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position) : tbActor(env, spawnPoint) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
}

void MovingRoom::Update(float dt) {
    tbActor::Update(dt);
    // A paused frame keeps the last velocity rather than dividing by nothing.
    const float step = GetDeltaTime();
    if (step > 0.0f) m_velocity = (m_offset - m_updatedOffset) * (1.0f / step);
    m_updatedOffset = m_offset;
}

MovingRoom* MovingRoom::Find(tbEnv* env) {
    // Only this class takes the room's type key.
    return env ? static_cast<MovingRoom*>(env->FindActorByType(kTypeKey)) : nullptr;
}
