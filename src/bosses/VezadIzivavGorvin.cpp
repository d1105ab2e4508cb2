#include "bosses/VezadIzivavGorvin.h"

#include "anim/tbAnimComponent.h"
#include "framework/BodySwap.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr int32 kGorvinBundleEntry = 65;
constexpr const char* kGorvinBundle = "enemies/vezadIzivav.anb";
constexpr uint32 kGorvinMask = 0x82C7;
constexpr f32 kGorvinSpin = 3.0f;
constexpr f32 kGorvinMargin = 5.0f, kGorvinBelow = 3.0f;
constexpr f32 kGorvinTremble = 20.0f, kGorvinTrembleTime = 0.5f, kGorvinTrembleScale = 0.03f;
constexpr f32 kGorvinLandDepth = 1.8f;
// Spinning it draws before the boss and the floor at its depth; landed it sorts with them again.
constexpr f32 kGorvinFlyingDrawDepth = -1.5f;
constexpr int32 kGorvinSound_Land = 350;  // "EFFECT_VEZADIZIVAV_GORVIN_LAND"

}  // namespace

VezadIzivavGorvin::VezadIzivavGorvin(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                     const tbVector3& velocity)
    : tbActor(env, spawnPoint), m_state(this), m_velocity(velocity) {
    m_state.SetState(kState_Flying);
    AddComponent(&m_state, false);
    const char* path = BodySwap::GetVariantPath(kGorvinBundleEntry, 0);
    m_sprite = PickupUtil::AddSprite(this, path ? path : kGorvinBundle, tbVector3(0.0f, 0.0f, 0.75f));
    if (m_sprite) {
        m_sprite->PlaySequence("gorvinSpin", -1, kGorvinSpin, true);
        m_sprite->GetRenderObject().m_drawDepth = kGorvinFlyingDrawDepth;
    }
    SetPosition(position);
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        if (m_sprite) {
            m_body = tbPhysicsUtils::CreateCharacterFromAnimShape(
                world, this, tbAnimShapeBodyDef(position, m_sprite, "world_collision").Gravity(1.0f).Priority(2));
        }
    }
    if (m_body) {
        m_body->SetCollisionFilter(0, kGorvinMask);
        m_body->SetVelocity(velocity);
        m_body->m_acceleration = tbVector3(0.0f, -64.0f, 0.0f);
        m_body->SetTargetTransform(&GetTransform());
        AttachPhysicsComponent(m_body, true);
    }
    if (velocity.x < 0.0f) {
        FaceLeft();
    } else {
        FaceRight();
    }
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    SetCullMode(kCull_Never);
}

VezadIzivavGorvin::~VezadIzivavGorvin() { RemoveComponent(&m_state); }

void VezadIzivavGorvin::OnEnterState() {
    if (m_state.GetState() != kState_Landed) return;
    if (m_sprite) {
        m_sprite->SetFrame(kLandFrame);
        m_sprite->SetSpeed(0.0f);
        tbVector3 o = m_sprite->GetOffset();
        o.z = kGorvinLandDepth;
        m_sprite->SetOffset(o);
        m_sprite->GetRenderObject().m_drawDepth = 0.0f;
        m_savedOffset = o;
    }
    m_tremble.SetMagnitude(kGorvinTremble);
    m_tremble.m_shakeX = m_tremble.m_shakeY = 1;
    m_tremble.SetDuration(kGorvinTrembleTime);
    PickupUtil::PlaySound(m_sound, kGorvinSound_Land);
}

void VezadIzivavGorvin::UpdateState() {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const tbVector3 p = GetPosition();
    switch (m_state.GetState()) {
        case kState_Flying:
            if (m_body && m_body->IsOnGround()) {
                m_body->SetVelocity(tbVector3());
                m_state.SetState(kState_Landed);
            } else if (camera && !camera->IsPointOnScreen(p.x, p.y, p.z, kGorvinMargin, false)) {
                SetFlag(kFlag_DestroyPending);
            }
            if (m_body) m_velocity = m_body->GetVelocity();
            break;
        case kState_Landed:
            m_velocity = tbVector3();
            if (m_body) m_body->SetVelocity(tbVector3(0.0f, m_body->GetVelocity().y, 0.0f));
            if (m_sprite) {
                if (m_state.GetTimeInState() < kGorvinTrembleTime) {
                    m_tremble.Update(m_state.GetDeltaTime());
                    const tbVector3 o = m_tremble.GetOffset();
                    m_sprite->SetOffset(m_savedOffset + tbVector3(o.x, o.y, 0.0f) * kGorvinTrembleScale);
                } else {
                    m_sprite->SetOffset(m_savedOffset);
                }
            }
            if (camera && camera->IsBelowView(p.y, kGorvinBelow, 1.0f, false)) SetFlag(kFlag_DestroyPending);
            break;
        default: break;
    }
}
