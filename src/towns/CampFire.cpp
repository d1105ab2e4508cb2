#include "towns/CampFire.h"

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "objects/FireBury.h"
#include "world/tbEnv.h"

CampFire::CampFire(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position) : tbActor(env, spawnPoint) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
    static bool s_told = false;
    tbLogOnce(s_told, "CampFire: the camp-fire night and its dreams are not built; the scene stands in daylight\n");
    if (!env) return;
    auto* pit = new FireBury(env, nullptr, position);
    pit->RequestState(FireBury::kState_Day);
    env->AddActor(pit);
    m_pit.Set(pit);
}

CampFire::~CampFire() {
    // The pit belongs to the scene: it goes with it.
    if (tbActor* pit = m_pit.Get()) pit->SetFlag(kFlag_DestroyPending);
}

FireBury* CampFire::GetFirePit() const { return static_cast<FireBury*>(m_pit.Get()); }
