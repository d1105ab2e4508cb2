#include "towns/ShadowKid.h"

#include <algorithm>
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "math/tbRandom.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformFollowerComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr uint32 kShadowKidFollow =
    tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale;
constexpr f32 kShadowKidDepth = -0.6f;
constexpr f32 kShadowKidHopUp = 8.0f, kShadowKidHopUpSpread = 4.0f, kShadowKidHopSide = 8.0f;
constexpr int32 kShadowKidSparkle = 7;

}  // namespace

ShadowKid::ShadowKid(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& direction)
    : tbActor(env, spawnPoint) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
    m_anim = new tbAnimComponent(&passWorld);
    m_anim->SetAnimResource(kBundle);
    m_anim->SetOffset(tbVector3(0.0f, 0.0f, kShadowKidDepth));
    m_anim->SetFollowTarget(&GetTransform(), kShadowKidFollow);
    m_anim->PlaySequence("idle", -1, 1.0f, true);
    AddComponent(m_anim, true);
    if (direction.x > 0.0f) FaceLeft();
}

ShadowKid::~ShadowKid() = default;

void ShadowKid::SetDestination(const tbVector3& destination) {
    m_destination = destination;
    m_hasDestination = true;
    FaceTowardX(destination.x);
    // A kid already in the air turns its throw into the leap there.
    if (m_state != kState_Idle) Launch(m_velocity.y);
}

void ShadowKid::Hop(f32 scale) {
    const f32 up = (kShadowKidHopUp + kShadowKidHopUpSpread * tbRandom::Unit()) * scale;
    m_velocity = tbVector3(ApplyFacing(kShadowKidHopSide * tbRandom::Unit()), up, 0.0f);
    m_state = kState_Hop;
    m_flightTime = 0.0f;
    if (m_hasDestination) Launch(up);
    m_anim->PlaySequence("jumpRise", -1, 1.0f, true);
}

void ShadowKid::Launch(f32 upSpeed) {
    // The later of the two times at which a throw of this upward speed passes the destination's
    // height; a destination too high for it gets just enough speed to reach it.
    const tbVector3 from = GetPosition();
    const f32 dx = m_destination.x - from.x, dy = m_destination.y - from.y;
    f32 up = std::max(upSpeed, 0.0f);
    f32 disc = up * up + 2.0f * kGravity * dy;
    if (disc < 0.0f) {
        up = std::sqrt(-2.0f * kGravity * dy);
        disc = 0.0f;
    }
    const f32 time = (-up - std::sqrt(disc)) / kGravity;
    const f32 vx = time > 0.0f ? dx / time : 0.0f;
    m_velocity = tbVector3(std::max(-kMaxLaunchX, std::min(kMaxLaunchX, vx)), up, 0.0f);
    m_state = kState_Jump;
}

void ShadowKid::Vanish() {
    if (tbEnv* env = GetEnv()) env->AddActor(new AnimEffect(env, GetPosition(), kShadowKidSparkle, false));
    SetFlag(kFlag_DestroyPending);
}

void ShadowKid::Update(float dt) {
    tbActor::Update(dt);
    if (m_state == kState_Idle || IsDestroyPending()) return;
    m_flightTime += dt;
    m_velocity.y += kGravity * dt;
    Translate(m_velocity * dt);
    if (m_state != kState_Fall && m_velocity.y < 0.0f) {
        m_state = kState_Fall;
        m_anim->PlaySequence("jumpFall", -1, 1.0f, true);
    }
    if (m_state == kState_Fall && m_hasDestination) {
        const tbVector3 d = m_destination - GetPosition();
        if (d.x * d.x + d.y * d.y < kArriveDistanceSq) {
            Vanish();
            return;
        }
    }
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const bool below = camera && camera->IsBelowView(GetPosition().y, kBelowViewMargin, 1.0f, false);
    if ((m_state == kState_Fall && below) || m_flightTime > kMaxFlightSeconds) SetFlag(kFlag_DestroyPending);
}
