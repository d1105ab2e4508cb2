#include "heroes/FairyDevoveBomb.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "framework/FairyObjectLists.h"
#include "framework/gkEnv.h"
#include "heroes/FairyFollower.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbRayCastResult.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundComponent.h"

namespace {

constexpr uint32 kFairyDevoveBombFollowPositionScale = 5;
constexpr f32 kFairyDevoveBombSpriteDepth = -0.85f;
constexpr f32 kFairyDevoveBombNormalThreshold = 0.1f;
constexpr f32 kWallSpeedX = 2.0f, kWallSpeedY = -4.2f;
constexpr f32 kFloorSpeedX = 2.0f, kFloorSpeedY = 8.0f;
constexpr f32 kFloorLift = 0.1f;

gkEnv* FairyDevoveBombGameplayScreen(tbEnv* env) {
    return (env && g_currentEnv && static_cast<tbEnv*>(g_currentEnv) == env) ? g_currentEnv : nullptr;
}

}  // namespace

FairyDevoveBomb::FairyDevoveBomb(tbEnv* screen, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                 const tbVector3& velocity)
    : tbActor(screen, spawnPoint), m_state(this) {
    m_anim = new tbAnimComponent(&passWorld);
    m_anim->SetAnimResource(kBundle);
    m_anim->SetOffset(tbVector3(0.0f, 0.0f, kFairyDevoveBombSpriteDepth));
    m_anim->SetFollowTarget(&GetTransform(), kFairyDevoveBombFollowPositionScale);
    m_anim->SetVisible(true);
    m_anim->PlaySequence("bombBounce", -1, 1.0f, false);
    AddComponent(m_anim, true);
    m_lightning.SetTargets(this, m_anim);
    AddComponent(&m_lightning, false);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    AddComponent(&m_state, false);
    SetPosition(position);
    m_velocity = velocity;
    m_state.SetState(kState_Bouncing);
}

FairyDevoveBomb::~FairyDevoveBomb() {
    RemoveComponent(&m_state);
    RemoveComponent(&m_lightning);
}

void FairyDevoveBomb::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Bouncing:
            m_wallBounces = 0;
            m_floorBounces = 0;
            m_anim->PlaySequence("bombBounce", -1, 1.0f, false);
            break;
        case kState_Burst:
            m_velocity = tbVector3();
            m_acceleration = tbVector3();
            m_anim->PlaySequence("bombExplosion", 1, 1.0f, true);
            break;
        default: break;
    }
}

tbShape FairyDevoveBomb::HitBox() const {
    return tbShape(GetPosition(), kHitHalfExtent, kHitHalfExtent, kHitHalfExtent);
}

bool FairyDevoveBomb::TouchesTarget() const {
    const tbActor* target = FairyObjectLists::Get(kTargetSlot);
    if (!target) return false;
    const tbShape reach(target->GetPosition(), kTargetHalfExtents.x, kTargetHalfExtents.y, kTargetHalfExtents.z);
    return reach.Overlaps(HitBox());
}

void FairyDevoveBomb::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    if (m_state.GetState() == kState_Bouncing) {
        UpdateBouncing(dt);
        if (m_state.GetPendingState() == kState_Burst && m_fuse <= 0.0f) return;
    } else {
        // A bundle without the burst sequence has nothing to wait for.
        const bool ended = m_anim->GetFrameCount() <= 0 || m_anim->GetLoopsRemaining() == 0;
        if (ended) SetFlag(kFlag_DestroyPending);
    }
    m_velocity = m_velocity + m_acceleration * (dt * 0.5f);
    SetPosition(GetPosition() + m_velocity * dt);
    m_velocity = m_velocity + m_acceleration * (dt * 0.5f);
}

void FairyDevoveBomb::UpdateBouncing(f32 dt) {
    // The ray of this frame's step.
    const tbVector3 position = GetPosition();
    const tbVector3 next = position + (m_velocity + m_acceleration * (dt * 0.5f)) * dt;
    gkEnv* screen = FairyDevoveBombGameplayScreen(GetEnv());
    tbPhysicsWorldComponent* world = screen ? screen->GetPhysicsWorld() : nullptr;
    tbRayCastResult hit;
    if (world && (next.x != position.x || next.y != position.y)) hit = world->RayCast(position, next, kRayMask);
    if (hit.m_hit) SetPosition(position + (next - position) * hit.m_fraction);
    if (m_fuse > 0.0f) {
        m_fuse -= dt;
        if (m_fuse <= 0.0f) {
            Burst();
            return;
        }
    }
    // A harmless test of the attack decides, no damage is dealt.
    if (FairyFollower::WouldStrike(this, GetPosition(), kTestAttackType,
                                   tbVector3(kHitHalfExtent, kHitHalfExtent, kHitHalfExtent))) {
        Burst();
    }
    if (TouchesTarget()) Burst();
    if (hit.m_hit) {
        const tbVector3 n = hit.m_normal;
        if (std::fabs(n.x) > kFairyDevoveBombNormalThreshold) {
            m_velocity.x = m_velocity.x >= 0.0f ? -kWallSpeedX : kWallSpeedX;
            m_velocity.y = kWallSpeedY;
            if (!IsBursting()) {
                ++m_wallBounces;
                if (m_wallBounces > kMaxWallBounces) Burst();
            }
        }
        if (n.y > kFairyDevoveBombNormalThreshold) {
            if (m_floorBounces == 0) m_acceleration = tbVector3(0.0f, kGravity, 0.0f);
            ++m_floorBounces;
            m_velocity.x = m_velocity.x >= 0.0f ? kFloorSpeedX : -kFloorSpeedX;
            m_velocity.y = kFloorSpeedY;
            SetPosition(GetPosition() + tbVector3(0.0f, kFloorLift, 0.0f));
        }
    }
    if (m_state.GetTimeInState() > kMaxFlightSeconds) Burst();
}
