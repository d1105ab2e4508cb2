#include "bosses/DarkRirirBoss.h"

#include <new>

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "framework/gkEnv.h"
#include "world/tbEnv.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr const char* kBustInMarker = "ririr_bust_in";

}  // namespace

DarkRirirBoss::DarkRirirBoss(tbEnv* env, const tbVector3& position, int32 mode)
    : tbActor(env, nullptr), m_states(this), m_mode(mode) {
    static bool s_told = false;
    tbLogOnce(s_told, "DarkRirirBoss: the reaper's rival is not built; he only stands and keeps his states\n");
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    SetPosition(position);
    AddComponent(&m_states, false);
    m_states.SetState(0);
}

DarkRirirBoss* DarkRirirBoss::Spawn(tbEnv* env, const tbVector3& position, int32 mode) {
    if (!env) return nullptr;
    auto* rival = new (std::nothrow) DarkRirirBoss(env, position, mode);
    if (rival) env->AddActor(rival);
    return rival;
}

DarkRirirBoss* DarkRirirBoss::Spawn(const tbVector3& position) {
    gkEnv* env = g_currentEnv;
    if (!env) return nullptr;
    tbVector3 at = position;
    if (at.x == 0.0f && at.y == 0.0f && at.z == 0.0f) {
        if (tbSpawnManager* spawns = env->GetSpawnManager()) at = spawns->GetMarkerPosition(kBustInMarker);
    }
    return Spawn(env, at, 0);
}

void DarkRirirBoss::RequestState3() {
    m_sceneFlag = true;
    m_states.SetState(3);
}
