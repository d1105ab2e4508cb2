#include "bosses/RadarBoss.h"

#include <new>

#include "core/tbLogOnce.h"
#include "framework/gkEnv.h"
#include "world/tbEnv.h"
#include "world/tbSpawnManager.h"

RadarBoss::RadarBoss(tbEnv* env, const tbVector3& position) : tbActor(env, nullptr) {
    static bool s_told = false;
    tbLogOnce(s_told, "RadarBoss: the radar boss's fight is not built; he only stands where the mirror brings him\n");
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    SetPosition(position);
}

RadarBoss* RadarBoss::Spawn(const tbVector3& position) {
    gkEnv* env = g_currentEnv;
    if (!env) return nullptr;
    tbVector3 at = position;
    if (at.x == 0.0f && at.y == 0.0f && at.z == 0.0f) {
        if (tbSpawnManager* spawns = env->GetSpawnManager()) at = spawns->GetMarkerPosition(kBustInMarker);
    }
    auto* boss = new (std::nothrow) RadarBoss(env, at);
    if (boss) env->AddActor(boss);
    return boss;
}
