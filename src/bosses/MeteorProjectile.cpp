#include "bosses/MeteorProjectile.h"

#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {
constexpr uint32 kMeteorProjectileLevelMask = kPhysCategory_Level;
}  // namespace

MeteorProjectile::MeteorProjectile(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                   const tbVector3& direction, bool fast)
    : tbActor(env, spawnPoint), m_fast(fast) {
    static bool s_logged = false;
    tbLogOnce(s_logged, "MeteorProjectile: the meteor's look and strike are not built; it falls harmlessly\n");
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    SetPosition(position);
    const f32 side = direction.x < 0.0f ? -1.0f : 1.0f;
    if (side < 0.0f) FaceLeft();
    m_velocity = tbVector3(side * kDrift, -(fast ? kFastFallSpeed : kFallSpeed), 0.0f);
}

void MeteorProjectile::Update(float dt) {
    tbActor::Update(dt);
    if (m_broken) return;
    m_time += dt;
    const tbVector3 from = GetPosition();
    const tbVector3 to = from + m_velocity * dt;
    tbEnv* env = GetEnv();
    tbPhysicsWorldComponent* world = env ? PickupUtil::GetPhysicsWorld(env) : nullptr;
    bool landed = world && dt > 0.0f && world->RayCastHit(from, to, kMeteorProjectileLevelMask);
    if (!landed && env && env->GetGameCamera()) {
        tbShape room;
        env->GetGameCamera()->GetBoundsAtPoint(room, from, false);
        landed = to.y < room.GetMin().y;
    }
    SetPosition(to);
    if (landed || m_time >= kMaxLifetime) Break();
}

void MeteorProjectile::Break() {
    if (m_broken) return;
    m_broken = true;
    SetFlag(kFlag_DestroyPending);
}
