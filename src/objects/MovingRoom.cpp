#include "objects/MovingRoom.h"

#include "world/tbEnv.h"

MovingRoom::MovingRoom(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position) : tbActor(env, spawnPoint) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
}

MovingRoom* MovingRoom::Find(tbEnv* env) {
    // Only this class takes the room's type key.
    return env ? static_cast<MovingRoom*>(env->FindActorByType(kTypeKey)) : nullptr;
}
