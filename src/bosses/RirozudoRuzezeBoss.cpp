#include "bosses/RirozudoRuzezeBoss.h"

#include "world/tbEnv.h"

RirozudoRuzezeBoss::RirozudoRuzezeBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    SetPosition(position);
}

RirozudoRuzezeBoss* RirozudoRuzezeBoss::Find(tbEnv* env) {
    return env ? static_cast<RirozudoRuzezeBoss*>(env->FindActorByType(kTypeKey)) : nullptr;
}
