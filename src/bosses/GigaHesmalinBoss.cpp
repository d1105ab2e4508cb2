#include "bosses/GigaHesmalinBoss.h"

#include <cmath>
#include <new>

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "world/tbEnv.h"

GigaHesmalinBoss::GigaHesmalinBoss(tbEnv* env, const tbVector3& position, bool skipIntro)
    : tbActor(env, nullptr), m_skipIntro(skipIntro) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    SetPosition(position);
    m_restX = m_wanderX = position.x;
}

bool GigaHesmalinBoss::WantsDizadiPlatformAt(f32 x) const {
    return m_platformWishX >= 0.0f && std::fabs(x - m_platformWishX) <= 1.6f;
}

GigaHesmalinBoss* GigaHesmalinBoss::SpawnOn(tbEnv* env, const tbVector3& position, bool skipIntro) {
    if (!env) return nullptr;
    auto* boss = new (std::nothrow) GigaHesmalinBoss(env, position, skipIntro);
    if (boss) env->AddActor(boss);
    return boss;
}

GigaHesmalinBoss* GigaHesmalinBoss::Spawn(const tbVector3& position, bool skipIntro) {
    static bool s_told = false;
    tbLogOnce(s_told, "GigaHesmalinBoss: the giant fight is not built; the giant hesmalin stands inert\n");
    gkEnv* env = gkWorld::Exists() ? gkWorld::GetInstance()->GetEnv() : nullptr;
    return SpawnOn(env, position, skipIntro);
}
