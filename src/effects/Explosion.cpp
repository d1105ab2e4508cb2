#include "effects/Explosion.h"

#include <cmath>

#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "world/tbEnv.h"

uint32 Explosion::s_createdCount = 0;
std::vector<Explosion::Request> Explosion::s_recent;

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
    m_request.type = type;
    m_request.delay = delay;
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
    Record();
    SetFlag(kFlag_DestroyPending);
}

void Explosion::Record() {
    if (m_recorded || IsDestroyPending()) return;
    m_recorded = true;
    Request& r = m_request;
    r.position = GetPosition();
    r.playerIndex = m_playerIndex;
    r.typeKey = GetTypeKey();
    tbLog("Explosion: type %d at (%.2f, %.2f) player %d damage %.2f timeout %.3f force %.1f knockback (%.2f, %.2f) "
          "flags 0x%llx masks +%u/+%u -%u id %d\n",
          r.type, r.position.x, r.position.y, r.playerIndex, r.damage, r.damageTimeout, r.force, r.knockback.x,
          r.knockback.y, static_cast<unsigned long long>(r.hitFlags), r.attackMaskAdd, r.defenseMaskAdd,
          r.attackMaskRemove, r.attackId);
    if (s_recent.size() >= kRecentCount) s_recent.erase(s_recent.begin());
    s_recent.push_back(r);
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

void Explosion::SpawnSeries(tbEnv* env, const tbVector3& start, int32 type, f32 direction, int32 playerIndex) {
    const f32 step = direction < 0.0f ? -kSeriesSpacing : kSeriesSpacing;
    for (int32 k = 0; k < kSeriesCount; ++k) {
        AddToScreen(env, start + tbVector3(step * f32(k), 0.0f, 0.0f), type, f32(k) * 4.0f * kFrame, playerIndex);
    }
}

void Explosion::SpawnRing(tbEnv* env, const tbVector3& centre, int32 type, f32 radius, int32 playerIndex) {
    for (int32 k = 0; k < kRingCount; ++k) {
        const f32 angle = kTwoPi * f32(k) / f32(kRingCount);
        const tbVector3 at = centre + tbVector3(std::cos(angle) * radius, std::sin(angle) * radius, 0.0f);
        AddToScreen(env, at, type, f32(k + 1) * 2.0f * kFrame, playerIndex);
    }
}

void Explosion::SpawnCross(tbEnv* env, const tbVector3& centre, int32 type, int32 armLength, int32 playerIndex) {
    static constexpr f32 kArms[4][2] = {{1.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, -1.0f}};
    AddToScreen(env, centre, type, 0.0f, playerIndex);
    for (int32 k = 0; k < armLength; ++k) {
        const f32 distance = kCrossSpacing * f32(k + 1);
        for (const auto& arm : kArms) {
            AddToScreen(env, centre + tbVector3(arm[0] * distance, arm[1] * distance, 0.0f), type,
                        f32(2 * k + 2) * kFrame, playerIndex);
        }
    }
}

void Explosion::SpawnColumn(tbEnv* env, const tbVector3& base, int32 type, int32 playerIndex) {
    for (int32 k = 0; k < kColumnCount; ++k) {
        AddToScreen(env, base + tbVector3(0.0f, kColumnSpacing * f32(k), 0.0f), type, f32(k) * 4.0f * kFrame,
                    playerIndex);
    }
}

Explosion* Explosion::SpawnSmoke(tbEnv* env, const tbVector3& position, const tbVector3& drift, int32 playerIndex) {
    Explosion* smoke = AddToScreen(env, position, kSmokeType, 0.0f, playerIndex);
    if (smoke) smoke->GetRequest().drift = drift;
    return smoke;
}
