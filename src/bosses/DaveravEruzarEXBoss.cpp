#include "bosses/DaveravEruzarEXBoss.h"

#include "core/tbLogOnce.h"

namespace {

bool s_daveravExToldStates = false;

}  // namespace

DaveravEruzarEXBoss::DaveravEruzarEXBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    SetPosition(position);
}

void DaveravEruzarEXBoss::RequestState(int32 state) {
    tbLogOnce(s_daveravExToldStates, "DaveravEruzarEXBoss: its states are not built; requests are only recorded\n");
    m_requestedState = state;
    ++m_requestCount;
}
