#include "effects/Explosion.h"

#include <cmath>

#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "world/tbEnv.h"

uint32 Explosion::s_createdCount = 0;

namespace {

constexpr f32 kFrame = 1.0f / 60.0f;
constexpr f32 kTwoPi = 6.2831853f;

struct StaggeredPoint {
    f32 x, y, delay;
};
constexpr StaggeredPoint kStaggered[] = {
    {2.0f, -2.0f, 2.0f * kFrame}, {2.0f, 2.0f, 4.0f * kFrame}, {-2.0f, -2.0f, 6.0f * kFrame},
    {-2.0f, 2.0f, 8.0f * kFrame}, {0.0f, 0.0f, 0.0f},
};

}  // namespace

Explosion::Explosion(tbEnv* env, const tbVector3& position, int32 type, bool hasAttack, f32 delay, bool weak,
                     int32 playerIndex)
    : tbActor(env, nullptr), m_type(type), m_hasAttack(hasAttack), m_delay(delay), m_weak(weak),
      m_playerIndex(playerIndex) {
    static bool s_told = false;
    if (!s_told) {
        s_told = true;
        tbLog("Explosion: explosions are kept but not drawn and strike nothing yet\n");
    }
    ++s_createdCount;
    SetTypeKey(kTypeKey);
    SetCullMode(0);
    SetPosition(position);
    if (type < 0 || type >= kTypeCount) {
        // Level and caller data: logged and gone, never looked up.
        tbLog("Explosion: type %d is not in the explosion table\n", type);
        SetFlag(kFlag_DestroyPending);
    }
}

void Explosion::Update(float dt) {
    if (m_delay > 0.0f) {
        m_delay -= dt;
        tbActor::Update(dt);
        return;
    }
    tbActor::Update(dt);
    SetFlag(kFlag_DestroyPending);
}

Explosion* Explosion::Add(tbEnv* env, const tbVector3& position, int32 type, bool hasAttack, f32 delay, bool weak,
                          int32 playerIndex) {
    if (!env) return nullptr;
    Explosion* explosion = new Explosion(env, position, type, hasAttack, delay, weak, playerIndex);
    env->AddActor(explosion);
    return explosion;
}

void Explosion::SpawnStaggered(tbEnv* env, const tbVector3& centre, int32 type, bool hasAttack, bool hitsEnemies,
                               int32 playerIndex, bool weak, bool hitsHeroes, bool isThreat) {
    (void)hitsEnemies;
    (void)hitsHeroes;
    for (const StaggeredPoint& p : kStaggered) {
        Explosion* e = Add(env, centre + tbVector3(p.x, p.y, 0.0f), type, hasAttack, p.delay, weak, playerIndex);
        if (e) e->SetThreat(isThreat);
    }
}

void Explosion::SpawnCluster(tbEnv* env, const tbVector3& centre, int32 type, bool hasAttack, bool hitsEnemies,
                             int32 playerIndex) {
    (void)hitsEnemies;
    const bool shortRing = tbGameFlow::GetState() == kShortClusterState;
    const int32 count = shortRing ? kClusterRingShort : kClusterRing;
    for (int32 k = 0; k < count; ++k) {
        const f32 angle = kTwoPi * f32(k) / f32(count);
        const tbVector3 at = centre + tbVector3(std::cos(angle) * kClusterRadius, std::sin(angle) * kClusterRadius, 0.0f);
        const f32 delay = f32(k % 3) * 4.0f * kFrame + 2.0f * kFrame;
        if (Explosion* e = Add(env, at, type, hasAttack, delay, false, playerIndex)) e->SetBlinking(true);
    }
    if (!shortRing) Add(env, centre, type, hasAttack, 0.0f, false, playerIndex);
}
