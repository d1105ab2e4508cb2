#include "bosses/GigaRirirRailProj.h"

#include <algorithm>
#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/GigaRirirProj.h"
#include "combat/AttackData.h"
#include "effects/SpakEffect.h"
#include "framework/BodySwap.h"
#include "math/tbShape.h"
#include "pickups/PickupUtil.h"
#include "player/GrindRail.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr int32 kGigaRirirRailProjBundleRecord = 110;
constexpr f32 kGigaRirirRailProjDepth = -0.75f;
constexpr uint32 kGigaRirirRailProjDefense = 4, kGigaRirirRailProjAttack = 1;
constexpr uint32 kGigaRirirRailProjHitFlags = 0x40081;
constexpr f32 kGigaRirirRailProjHalf = 0.5f, kGigaRirirRailProjMargin = 3.0f;
constexpr f32 kGigaRirirRailProjDrop = -0.1f, kGigaRirirRailProjCreep = 0.025f;

}  // namespace

GigaRirirRailProj::GigaRirirRailProj(tbEnv* env, const tbVector3& position, const tbVector3& velocity,
                                     const tbVector3& railVector)
    : EnemyShot(env, nullptr), m_state(this), m_velocity(velocity), m_railVector(railVector) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    m_state.SetState(kState_Fly);
    AddComponent(&m_state, false);
    const char* bundle = BodySwap::GetVariantPath(kGigaRirirRailProjBundleRecord, 0);
    m_pAnim = PickupUtil::AddSprite(this, bundle ? bundle : GigaRirirProj::kBundle,
                                    tbVector3(0.0f, 0.0f, kGigaRirirRailProjDepth));
    if (m_pAnim) m_pAnim->PlaySequence("fingerFlameProjectileIntro", -1, 1.0f, true);
    m_lightningFlash.SetTargets(this, m_pAnim);
    AddComponent(&m_lightningFlash, false);
    AddSound();
    SetUpCombat(env, 0, 0, nullptr);
    m_combat.SetFollowFacing(false);
    SetPosition(position);
}

GigaRirirRailProj::~GigaRirirRailProj() {
    RemoveComponent(&m_lightningFlash);
    RemoveComponent(&m_state);
}

GrindRail* GigaRirirRailProj::GetRail() const { return static_cast<GrindRail*>(m_rail.Get()); }

tbShape GigaRirirRailProj::TouchBox(const tbVector3& at) const {
    return tbShape(at, kGigaRirirRailProjHalf, kGigaRirirRailProjHalf, kGigaRirirRailProjHalf);
}

uint32 GigaRirirRailProj::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    return (type == 28 || type == 29) ? 0u : kGigaRirirRailProjHitFlags;
}

void GigaRirirRailProj::OnKilled(const AttackData& /*attack*/) {
    if (tbEnv* env = GetEnv()) {
        const f32 facing = IsFacingLeft() ? -1.0f : 1.0f;
        if (auto* spark = new (std::nothrow) SpakEffect(env, GetPosition(), facing, 0, 0.0f)) env->AddActor(spark);
    }
    m_state.SetState(kState_Gone);
}

void GigaRirirRailProj::FindRail() {
    m_rail.Set(nullptr);
    tbEnv* env = GetEnv();
    if (!env) return;
    tbActor* found[kMaxRails] = {};
    const uint32 n = env->FindActorsByType(kMaxRails, found, GrindRail::kTypeKey);
    const tbShape box = TouchBox(GetPosition());
    for (uint32 i = 0; i < n; ++i) {
        auto* rail = static_cast<GrindRail*>(found[i]);
        if (rail->IntersectsRail(nullptr, box, 0.0f, 0.0f, 0.0f)) {
            m_rail.Set(rail);
            return;
        }
    }
}

void GigaRirirRailProj::LeaveRail() {
    m_rail.Set(nullptr);
    m_velocity = tbVector3(m_railVector.x, 0.0f, 0.0f);
    m_acceleration.y = kFallGravity;
    m_state.SetState(kState_Fly);
}

void GigaRirirRailProj::RideRail(f32 dt) {
    GrindRail* rail = GetRail();
    if (!rail) return;
    --m_railCooldown;
    const f32 f = rail->GetPathValueAt(GetPosition());
    const f32 ahead = std::clamp(f + m_railVector.x * kGigaRirirRailProjCreep * dt, 0.0f, 1.0f);
    const tbVector3 on = rail->GetPathPointAt(ahead);
    const tbVector3 at(GetPosition().x + m_railVector.x * dt, on.y, on.z);
    SetPosition(at);
    m_railFraction = f;
    // Hand over to the piece of the same lane that carries the flame further along.
    tbEnv* env = GetEnv();
    if (!env) return;
    tbActor* found[kMaxRails] = {};
    const uint32 n = env->FindActorsByType(kMaxRails, found, GrindRail::kTypeKey);
    const tbShape box = TouchBox(at);
    f32 best = f;
    for (uint32 i = 0; i < n; ++i) {
        auto* other = static_cast<GrindRail*>(found[i]);
        if (other == GetRail() || other->GetLaneId() != rail->GetLaneId()) continue;
        if (!other->IntersectsRail(nullptr, box, 0.0f, 0.0f, 0.0f)) continue;
        const f32 e = other->GetPathValueAt(at);
        if (e > best) {
            m_rail.Set(other);
            m_railFraction = best = e;
            m_railCooldown = kRailCooldown;
        }
    }
}

void GigaRirirRailProj::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Fly:
            m_combat.SetMasks(kGigaRirirRailProjDefense, kGigaRirirRailProjAttack);
            ArmAttack(GigaRirirProj::ShotAttack());
            if (m_pAnim) m_pAnim->PlaySequence("fingerFlameProjectileIntro", -1, 1.0f, true);
            break;
        case kState_Ride:
            if (m_pAnim) m_pAnim->PlaySequence("fingerFlameProjectile", -1, 1.0f, true);
            break;
        case kState_Gone: SetFlag(kFlag_DestroyPending); break;
        default: break;
    }
}

void GigaRirirRailProj::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    switch (m_state.GetState()) {
        case kState_Fly: {
            const tbVector3 half = m_acceleration * (dt * 0.5f);
            m_velocity = m_velocity + half;
            SetPosition(GetPosition() + m_velocity * dt);
            m_velocity = m_velocity + half;
            FindRail();
            if (GetRail()) {
                m_acceleration.y = 0.0f;
                m_railCooldown = kRailCooldown;
                m_state.SetState(kState_Ride);
            }
            const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
            const tbVector3 at = GetPosition();
            if (camera && !camera->IsPointOnScreen(at.x, at.y, at.z, kGigaRirirRailProjMargin, false))
                m_state.SetState(kState_Gone);
            break;
        }
        case kState_Ride: {
            GrindRail* rail = GetRail();
            const bool dropped =
                !rail || (m_railCooldown <= 0 &&
                          !rail->IntersectsRail(nullptr, TouchBox(GetPosition()), 0.0f, kGigaRirirRailProjDrop, 0.0f));
            if (dropped) {
                LeaveRail();
            } else {
                RideRail(dt);
            }
            break;
        }
        default: break;
    }
}
