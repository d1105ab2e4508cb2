#include "bosses/RirozudoRuzezeBoss.h"

#include "core/tbLogOnce.h"
#include "world/tbEnv.h"

namespace {

bool s_rirozudoToldStates = false;

}  // namespace

RirozudoRuzezeBoss::RirozudoRuzezeBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    SetPosition(position);
}

RirozudoRuzezeBoss* RirozudoRuzezeBoss::Find(tbEnv* env) {
    return env ? static_cast<RirozudoRuzezeBoss*>(env->FindActorByType(kTypeKey)) : nullptr;
}

void RirozudoRuzezeBoss::RequestState(int32 state) {
    tbLogOnce(s_rirozudoToldStates, "RirozudoRuzezeBoss: its states are not built; requests are only recorded\n");
    m_requestedState = state;
    ++m_requestCount;
}
