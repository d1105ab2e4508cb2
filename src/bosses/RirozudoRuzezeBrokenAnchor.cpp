#include "bosses/RirozudoRuzezeBrokenAnchor.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "anim/tbParticleEffectComponent.h"
#include "core/tbAssert.h"
#include "effects/ParticlePresets.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbMathUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr tbVector3 kBrokenAnchorHalf(2.0f, 2.0f, 1.0f);
constexpr tbVector3 kBrokenAnchorOffset(0.0f, 0.0f, 3.0f);
constexpr f32 kBrokenAnchorArenaOffsetY = -4.5f, kBrokenAnchorRestOffsetY = -0.8f;
constexpr uint32 kBrokenAnchorPriority = 3;
constexpr uint32 kBrokenAnchorMask = 0x82C7;
constexpr int32 kBrokenAnchorCullMode = 4;
constexpr f32 kBrokenAnchorHoverRise = 1.0f;
constexpr f32 kBrokenAnchorShake = 7.0f, kBrokenAnchorShakeTime = 0.8f;
// The dust rises from under the anchor's head, in front of it; grains settling half a unit
// under the landing line are gone.
constexpr tbVector3 kBrokenAnchorDustOffset(0.0f, -1.6f, 4.0f);
constexpr f32 kBrokenAnchorDustFloor = -0.5f;
enum RirozudoRuzezeBrokenAnchorSound : int32 { kBrokenSound_BoulderLand = 138, kBrokenSound_CoinWave = 432 };

}  // namespace

RirozudoRuzezeBrokenAnchor::RirozudoRuzezeBrokenAnchor(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                                       const Def& def)
    : tbActor(env, nullptr), m_state(this), m_start(position), m_arena(def.arena) {
    (void)spawnPoint;
    SetPosition(position);
    m_pAnim = PickupUtil::AddSprite(this, def.bundle, kBrokenAnchorOffset);
    m_pAnim->PlaySequence("anchorDeath", -1, 1.0f);
    m_pAnim->SetAngle(def.angle);
    if (def.arena) {
        tbVector3 offset = m_pAnim->GetOffset();
        offset.y = kBrokenAnchorArenaOffsetY;
        m_pAnim->SetOffset(offset);
    }
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_pBody = tbPhysicsUtils::CreateCharacterBody(
            world, this, tbCharacterBodyDef(position, kBrokenAnchorHalf).Priority(kBrokenAnchorPriority).PlaceBody());
    }
    if (m_pBody) {
        if (!def.arena) m_pBody->SetCollisionFilter(0, kBrokenAnchorMask);
        AttachPhysicsComponent(m_pBody, true);
        m_pBody->SetVelocity(def.velocity);
        m_pBody->m_acceleration = tbVector3(0.0f, kGravity, 0.0f);
    } else {
        tbLog("RirozudoRuzezeBrokenAnchor: no physics world; the anchor cannot fall\n");
    }
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    SetCullMode(kBrokenAnchorCullMode);
    FaceRight();
    AddComponent(&m_state, false);
    m_state.SetState(kState_Flying);
}

RirozudoRuzezeBrokenAnchor::~RirozudoRuzezeBrokenAnchor() { RemoveComponent(&m_state); }

void RirozudoRuzezeBrokenAnchor::Update(float dt) {
    m_frameTime = dt;
    tbActor::Update(dt);
}

f32 RirozudoRuzezeBrokenAnchor::DistanceToHero() const {
    gkEnv* screen = PickupUtil::GetGameplayScreen(GetEnv());
    gkEnvPlayer* hero = screen ? screen->GetActivePlayer(0) : nullptr;
    tbActor* actor = hero ? hero->GetActor() : nullptr;
    return actor ? std::fabs(actor->GetPosition().x - GetPosition().x) : -1.0f;
}

void RirozudoRuzezeBrokenAnchor::Turn() { m_pAnim->SetAngle(m_pAnim->GetAngle() - kHalfPi); }

void RirozudoRuzezeBrokenAnchor::BounceOffWalls(tbVector3& v) const {
    if (m_pBody->IsTouchingAnyWall()) v.x = -v.x;
}

void RirozudoRuzezeBrokenAnchor::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Dropping:
            if (m_pBody) m_pBody->m_acceleration = tbVector3(0.0f, kDropGravity, 0.0f);
            FaceRight();
            m_pAnim->SetAngle(-kHalfPi);
            break;
        case kState_Resting: {
            tbVector3 offset = m_pAnim->GetOffset();
            offset.y = kBrokenAnchorRestOffsetY;
            m_pAnim->SetOffset(offset);
            break;
        }
        default: break;
    }
}

void RirozudoRuzezeBrokenAnchor::UpdateState() {
    if (!m_pBody) return;
    const f32 dt = m_frameTime;
    tbVector3 v = m_pBody->GetVelocity();
    const f32 distance = DistanceToHero();
    const bool heroNear = distance >= 0.0f && distance <= kHoverRange;
    switch (m_state.GetState()) {
        case kState_Flying:
            m_spin -= dt;
            if (m_spin <= 0.0f) {
                Turn();
                m_spin = kSpinStep;
            }
            BounceOffWalls(v);
            if (heroNear && v.y <= kBrokenAnchorHoverRise) {
                v.y = kBrokenAnchorHoverRise;
                m_pBody->m_acceleration.y = 0.0f;
            }
            if (v.y <= kBrokenAnchorHoverRise && m_state.GetTimeInState() > kSpinStep) {
                m_state.SetState(kState_Hovering);
            }
            break;
        case kState_Hovering:
            if (m_spin > 0.0f) {
                m_spin -= dt;
                break;
            }
            BounceOffWalls(v);
            if (!heroNear) {
                v = tbVector3();
                m_pBody->m_acceleration.y = 0.0f;
            } else if (v.y < kBrokenAnchorHoverRise) {
                v.y = kBrokenAnchorHoverRise;
            }
            Turn();
            if (m_state.GetTimeInState() > kHoverTime) {
                m_state.SetState(kState_Dropping);
            } else {
                m_spin = kSpinStep;
            }
            break;
        case kState_Dropping:
            if (m_pBody->IsOnGround() && !m_arena) {
                tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
                if (camera) camera->AddShake(kBrokenAnchorShake, kBrokenAnchorShakeTime);
                if (!m_dust) {
                    m_dust = ParticlePresets::DustBurst(GetEnv(), kBrokenAnchorDustFloor);
                    if (m_dust) {
                        m_dust->SetEffectOffset(kBrokenAnchorDustOffset);
                        m_dust->SetEmitting(true);
                        AddComponent(m_dust, true);
                    }
                }
                PickupUtil::PlaySound(m_sound, kBrokenSound_CoinWave);
                PickupUtil::PlaySound(m_sound, kBrokenSound_BoulderLand);
                m_state.SetState(kState_Resting);
            }
            break;
        case kState_Resting: v = tbVector3(); break;
        default: break;
    }
    m_pBody->SetVelocity(v);
}
