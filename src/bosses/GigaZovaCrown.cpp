#include "bosses/GigaZovaCrown.h"

#include <algorithm>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "effects/DebrisEffect.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"

namespace {

constexpr tbVector3 kGigaZovaCrownOffset(0.0f, 0.0f, 0.8f);
constexpr tbVector3 kGigaZovaCrownHalf(3.2f, 3.2f, 0.0f);
// Debris is shed over a box around the crown: x in -3.8..3.8, y in -1.8..1.8.
constexpr f32 kGigaZovaCrownDebrisX = -3.8f, kGigaZovaCrownDebrisW = 7.6f;
constexpr f32 kGigaZovaCrownDebrisY = -1.8f, kGigaZovaCrownDebrisH = 3.6f;
// Once the fall has shed its last piece the timer is pinned above zero.
constexpr f32 kGigaZovaCrownDebrisOff = 1.0f;

}  // namespace

GigaZovaCrown::GigaZovaCrown(tbEnv* env, const tbVector3& position) : tbActor(env, nullptr), m_state(this) {
    SetPosition(position);
    AddComponent(&m_state, false);
    m_pAnim = PickupUtil::AddSprite(this, kBundle, kGigaZovaCrownOffset);
    if (m_pAnim) m_pAnim->PlaySequence("crown", -1, 1.0f);
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_pBody = tbPhysicsUtils::CreateCharacterBody(world, this,
                                                      tbCharacterBodyDef(position, kGigaZovaCrownHalf).PlaceBody());
    }
    if (m_pBody) {
        m_pBody->SetCollisionFilter(0, 0);
        AttachPhysicsComponent(m_pBody, true);
    } else {
        tbLog("GigaZovaCrown: no physics world; the crown stays where it is\n");
    }
    m_state.SetState(kState_Hang);
}

GigaZovaCrown::~GigaZovaCrown() { RemoveComponent(&m_state); }

void GigaZovaCrown::Update(float dt) {
    m_frameTime = dt;
    tbActor::Update(dt);
}

void GigaZovaCrown::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Hang:
            m_debrisTimer = kFirstDebrisDelay;
            DebrisEffect::SpawnBurst(GetEnv(), GetPosition());
            break;
        case kState_Fall:
            if (m_pBody) {
                m_pBody->m_acceleration = tbVector3(0.0f, kFallGravity, 0.0f);
                tbVector3 v = m_pBody->GetVelocity();
                v.y += kHopSpeed;
                m_pBody->SetVelocity(v);
            }
            break;
        default: break;
    }
}

void GigaZovaCrown::UpdateState() {
    if (m_debrisTimer > 0.0f) {
        m_debrisTimer -= m_frameTime;
    } else {
        m_debrisTimer = kDebrisInterval;
        const f32 r1 = tbRandom::Unit();
        const f32 r2 = tbRandom::Unit();
        const tbVector3 at = GetPosition() + tbVector3(kGigaZovaCrownDebrisX + kGigaZovaCrownDebrisW * r1,
                                                       kGigaZovaCrownDebrisY + kGigaZovaCrownDebrisH * r2, 0.0f);
        DebrisEffect::SpawnRandomPiece(GetEnv(), at, 1.0f);
    }
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Hang:
            if (t >= kHangTime) m_state.SetState(kState_Fall);
            break;
        case kState_Fall:
            if (m_pBody) {
                tbVector3 v = m_pBody->GetVelocity();
                v.y = std::max(v.y, kFallSpeedCap);
                m_pBody->SetVelocity(v);
            }
            if (t >= kDebrisEndTime) m_debrisTimer = kGigaZovaCrownDebrisOff;
            if (t >= kFallLife) SetFlag(kFlag_DestroyPending);
            break;
        default: break;
    }
}
