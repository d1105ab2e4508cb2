#include "bosses/GigaHesmalinBoss.h"

#include <cmath>
#include <new>

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "world/tbEnv.h"

GigaHesmalinBoss::GigaHesmalinBoss(tbEnv* env, const tbVector3& position, bool skipIntro)
    : tbActor(env, nullptr), m_skipIntro(skipIntro) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    SetPosition(position);
    m_restX = m_wanderX = position.x;
    s_instance = this;
}

GigaHesmalinBoss* GigaHesmalinBoss::s_instance = nullptr;

GigaHesmalinBoss::~GigaHesmalinBoss() {
    if (s_instance == this) s_instance = nullptr;
}

tbActor* GigaHesmalinBoss::GetTargetActor() const {
    const auto* screen = dynamic_cast<const gkEnv*>(GetEnv());
    if (!screen) return nullptr;
    tbActor* best = nullptr;
    f32 bestDistance = 0.0f;
    for (int32 i = 0; i < screen->GetPlayerCount(); ++i) {
        gkEnvPlayer* player = screen->GetPlayer(i);
        tbActor* actor = player && !player->IsDeadOrCelebrating() ? player->GetActor() : nullptr;
        if (!actor) continue;
        const f32 distance = std::fabs(actor->GetPosition().x - GetPosition().x);
        if (!best || distance < bestDistance) {
            best = actor;
            bestDistance = distance;
        }
    }
    return best;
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
