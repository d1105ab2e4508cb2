#include "effects/WaterCascadeExplosion.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "effects/EffectHooks.h"
#include "effects/Explosion.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbShapeQuery.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

const tbVector3 kWaterCascadeExplosionHalfSize(0.6f, 0.6f, 0.0f);
constexpr uint32 kWaterCascadeExplosionBodyMask = kPhysMask_Firm;
constexpr f32 kWaterCascadeExplosionGravity = -128.0f;
constexpr uint32 kWaterCascadeExplosionLevelCategory = kPhysCategory_Level;
constexpr f32 kGrace = 1.0f / 60.0f;
constexpr f32 kWaterCascadeExplosionStuckLimit = 0.25f;

// Looking behind on landing: open at head height, solid at foot height.
constexpr f32 kBehind = 0.8f;
constexpr f32 kWaterCascadeExplosionLook = 0.2f;
const tbVector3 kHeadBox(0.6f, 0.4f, 0.6f);
const tbVector3 kFootBox(0.6f, 0.6f, 0.6f);
const tbVector3 kBeltBox(0.6f, 0.6f, 0.4f);
constexpr f32 kBeltAhead = 1.6f;
constexpr f32 kBeltBelow = 0.4f;

constexpr int32 kType_Running = 5;
constexpr int32 kType_Falling = 3;
constexpr int32 kType_FallingLab = 29;
constexpr f32 kBlastDrop = 0.8f;
constexpr uint32 kBlastFlags = 0x2000400;
constexpr f32 kWaterCascadeExplosionBlastTimeout = 1.0f / 3.0f;
constexpr uint32 kHeroesOnly = 1;
constexpr f32 kRunningZ = 4.0f, kRunningZLab = 6.0f, kFallingZ = -1.0f;

tbPhysicsWorldComponent* WaterCascadeExplosionPhysicsOf(tbEnv* env) {
    return env ? static_cast<tbPhysicsWorldComponent*>(env->FindComponent(tbPhysicsWorldComponent::GetStaticTypeId()))
               : nullptr;
}

f32 WaterCascadeExplosionSign(f32 x) { return x >= 0.0f ? 1.0f : -1.0f; }

}  // namespace

WaterCascadeExplosion::WaterCascadeExplosion(tbEnv* env, const tbVector3& position, const tbVector3& direction)
    : tbActor(env, nullptr), m_direction(direction), m_speed(kRunSpeed * direction.x),
      m_alchemyLab(tbGameFlow::GetState() == kAlchemyLabState) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_OutsideView);
    SetPosition(position);
    tbPhysicsWorldComponent* world = WaterCascadeExplosionPhysicsOf(env);
    if (!world) {
        tbLog("WaterCascadeExplosion: a runner was made on a screen without physics; it leaves at once\n");
        SetFlag(kFlag_DestroyPending);
        return;
    }
    m_body =
        tbPhysicsUtils::CreateCharacterBody(world, this, tbCharacterBodyDef(position, kWaterCascadeExplosionHalfSize));
    if (!m_body) {
        SetFlag(kFlag_DestroyPending);
        return;
    }
    m_body->SetCollisionFilter(0, kWaterCascadeExplosionBodyMask);
    m_body->m_acceleration = tbVector3(0.0f, kWaterCascadeExplosionGravity, 0.0f);
    AttachPhysicsComponent(m_body, true);
    SetPosition(position);
    m_body->SetVelocity(tbVector3(m_speed, 0.0f, 0.0f));
}

void WaterCascadeExplosion::GetVelocity(tbVector3* out) const {
    if (out) *out = m_body ? m_body->GetVelocity() : tbVector3();
}

bool WaterCascadeExplosion::IsSolid(const tbVector3& centre, const tbVector3& half) const {
    tbPhysicsWorldComponent* world = WaterCascadeExplosionPhysicsOf(GetEnv());
    return world &&
           world->QueryShape(tbShape(centre, half.x, half.y, half.z), kWaterCascadeExplosionLevelCategory, 0, false, 0);
}

void WaterCascadeExplosion::OnConveyor(int32 direction) {
    if ((direction > 0 && m_speed > 0.0f) || (direction < 0 && m_speed < 0.0f)) {
        m_onConveyor = true;
        const tbVector3 ahead = GetPosition() + tbVector3(kBeltAhead * f32(direction), -kBeltBelow, 0.0f);
        // Nothing under the runner's way on: the belt ends here.
        if (!IsSolid(ahead, kBeltBox)) SetFlag(kFlag_DestroyPending);
    }
    m_grace = kGrace;
}

void WaterCascadeExplosion::Update(float dt) {
    if (!m_body) {
        tbActor::Update(dt);
        return;
    }
    m_explodeTimer -= dt;
    if (m_explodeTimer <= 0.0f) {
        SpawnExplosion();
        m_explodeTimer = kExplodeInterval;
    }
    if (m_body->IsTouchingAnyWall()) SetFlag(kFlag_DestroyPending);

    const bool onGround = m_body->IsOnGround();
    if (!onGround) {
        if (m_onConveyor)
            SetFlag(kFlag_DestroyPending);
        else {
            m_grace = kGrace;
            m_body->SetVelocity(tbVector3(0.0f, -std::fabs(m_speed), 0.0f));
        }
        const tbGameCamera* camera = GetEnv()->GetGameCamera();
        if (camera && IsRemovedOnAreaChange()) {
            const tbVector3 p = GetPosition();
            if ((camera->IsUsingBoundsOverride() && p.y < camera->GetBoundsOverride().GetMin().y) ||
                (m_speed > 0.0f && camera->IsRightOfView(p.x, -1.0f, 1.0f, false)) ||
                (m_speed < 0.0f && camera->IsLeftOfView(p.x, -1.0f, 1.0f, false))) {
                SetFlag(kFlag_DestroyPending);
            }
        }
    } else {
        if (!m_body->WasOnGround() && m_started) {
            const f32 s = WaterCascadeExplosionSign(m_speed);
            const tbVector3 p = GetPosition();
            if (m_alchemyLab) {
                tbPhysicsWorldComponent* world = WaterCascadeExplosionPhysicsOf(GetEnv());
                EffectHooks& hooks = EffectHooks::Get();
                tbShapeQuery query(~0u, 0, true);
                if (world && hooks.getConveyorSpeed) {
                    world->QueryShapeInto(query, tbShape(p, kBeltBox.x, kBeltBox.y, kBeltBox.z), ~0u, true, false, 0);
                }
                for (int32 i = 0; i < query.m_count && i < tbShapeQuery::kMaxFound; ++i) {
                    const auto* owner = reinterpret_cast<const tbActor*>(query.m_found[i]->GetUserIndex());
                    f32 surface = 0.0f;
                    if (!owner || !hooks.getConveyorSpeed(owner, &surface)) continue;
                    if (WaterCascadeExplosionSign(surface) != s) {
                        GetEnv()->AddActor(new WaterCascadeExplosion(GetEnv(), p, tbVector3(-s, 0.0f, 0.0f)));
                        SetFlag(kFlag_DestroyPending);
                    }
                    break;
                }
            } else {
                const tbVector3 behind = p + tbVector3(-kBehind * s, 0.0f, 0.0f);
                if (!IsSolid(behind + tbVector3(0.0f, kWaterCascadeExplosionLook, 0.0f), kHeadBox) &&
                    IsSolid(behind - tbVector3(0.0f, kWaterCascadeExplosionLook, 0.0f), kFootBox)) {
                    GetEnv()->AddActor(new WaterCascadeExplosion(GetEnv(), behind, tbVector3(-s, 0.0f, 0.0f)));
                }
            }
        }
        if (m_grace > 0.0f)
            m_grace -= dt;
        else if (m_needsConveyor)
            SetFlag(kFlag_DestroyPending);
        m_started = true;
        tbVector3 velocity = m_body->GetVelocity();
        velocity.x = m_speed;
        m_body->SetVelocity(velocity);
    }
    tbActor::Update(dt);
    const tbVector3 p = GetPosition();
    if (p.x == m_lastPos.x && p.y == m_lastPos.y && p.z == m_lastPos.z) {
        m_stuckTime += GetDeltaTime();
        if (m_stuckTime > kWaterCascadeExplosionStuckLimit) SetFlag(kFlag_DestroyPending);
    }
    m_lastPos = p;
}

void WaterCascadeExplosion::SpawnExplosion() {
    const bool running = m_body->IsOnGround() && m_body->WasOnGround();
    const int32 type = running ? kType_Running : (m_alchemyLab ? kType_FallingLab : kType_Falling);
    Explosion* e = new Explosion(GetEnv(), ExplosionDef(GetPosition() - tbVector3(0.0f, kBlastDrop, 0.0f), type));
    AttackData& attack = e->GetCombat().GetAttackData();
    if (m_attackId == 0)
        m_attackId = attack.GetId();
    else
        attack.SetId(m_attackId);
    attack.AddFlags(kBlastFlags);
    attack.SetDamage(1.0f);
    attack.SetTimeout(kWaterCascadeExplosionBlastTimeout);
    e->GetCombat().SetAttackMask(kHeroesOnly);
    e->SetThreat(true);
    e->SetZOffset(running ? (m_alchemyLab ? kRunningZLab : kRunningZ) : kFallingZ);
    GetEnv()->AddActor(e);
}
