#include "enemies/MimicBall.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "core/tbLogOnce.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "scene/tbSpawnPoint.h"

namespace {

constexpr uint32 kMimicBallPriority = 5;
constexpr uint32 kMimicBallMask = 0x82C7;
constexpr f32 kMimicBallDepth = 1.64f;
bool s_mimicBallNoWorldTold = false;

}  // namespace

MimicBall::MimicBall(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position) : tbActor(env, spawnPoint) {
    if (!spawnPoint) SetTypeKey(kTypeKey);
    SetPosition(position);
    m_anim = PickupUtil::AddSprite(this, kBundle, tbVector3(0.0f, -kHalfSize, kMimicBallDepth));
    if (m_anim) m_anim->PlaySequence("idle", -1, 1.0f, true);
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env);
    if (world) {
        const tbVector3 half(kHalfSize, kHalfSize, kHalfSize);
        m_body = tbPhysicsUtils::CreateCharacterBody(position, half, world, this, 1.0f, kMimicBallPriority, true);
    }
    if (!m_body) {
        tbLogOnce(s_mimicBallNoWorldTold, "MimicBall: no physics world; the ball stays where it was made\n");
        return;
    }
    m_body->SetUnitMass();
    m_body->SetCollisionFilter(0, kMimicBallMask);
    m_body->m_acceleration.y = kGravity;
    m_body->SetTargetTransform(&GetTransform());
    AttachPhysicsComponent(m_body, true);
}

MimicBall::~MimicBall() = default;

tbVector3 MimicBall::GetVelocity() const { return m_body ? m_body->GetVelocity() : tbVector3(); }

void MimicBall::Launch(f32 vx, f32 vy, f32 vz) {
    if (m_body) m_body->SetVelocity(tbVector3(vx, vy, vz));
    if (m_anim && std::fabs(vx) > kHitSpeed) m_anim->PlaySequence("getHit", 1, 1.0f, true);
}

void MimicBall::Update(float dt) {
    if (m_holdOff > 0) --m_holdOff;
    if (m_body && m_body->IsOnGround()) {
        // Rolling slows on the ground until the ball rests.
        tbVector3 v = m_body->GetVelocity();
        if (v.y <= 0.0f) {
            v.x *= 0.9f;
            if (std::fabs(v.x) < 0.05f) v.x = 0.0f;
            m_body->SetVelocity(v);
        }
    }
    if (m_anim && m_anim->GetLoopsRemaining() == 0 && m_anim->IsPlaying("getHit")) m_anim->PlaySequence("idle", -1);
    tbActor::Update(dt);
}
