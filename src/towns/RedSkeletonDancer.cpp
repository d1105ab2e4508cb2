#include "towns/RedSkeletonDancer.h"

#include "anim/tbAnimComponent.h"
#include "framework/PaletteManager.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformFollowerComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

const tbVector3 kDancerOffset(0.0f, -0.48f, 2.3f);
constexpr f32 kDancerDepth = 2.0f;
const tbVector3 kDancerHalfSize(0.48f, 0.48f, 0.48f);
constexpr f32 kDancerDensity = 1.0f;
constexpr uint32 kDancerPriority = 3;
constexpr f32 kDancerFriction = 1.0f;
constexpr uint32 kDancerMask = 33479;

}  // namespace

RedSkeletonDancer::RedSkeletonDancer(tbEnv* env, const tbVector3& position, const tbVector3& velocity, f32 speed)
    : tbActor(env, nullptr), m_state(this), m_speed(speed) {
    SetPosition(position);
    if (velocity.x < 0.0f) FaceLeft();
    AddComponent(&m_state, false);
    m_state.SetState(kState_Head);
    m_anim = new tbAnimComponent(&passWorld);
    m_anim->SetAnimResource(kBundle);
    if (PaletteManager::Exists()) m_anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kPalette, true));
    m_anim->SetFollowTarget(
        &GetTransform(), tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale);
    m_anim->SetOffset(kDancerOffset);
    m_anim->GetRenderObject().m_drawDepth = kDancerDepth;
    m_anim->PlaySequence("head", -1, 1.0f, true);
    AddComponent(m_anim, true);
    auto* world =
        env ? static_cast<tbPhysicsWorldComponent*>(env->FindComponent(tbPhysicsWorldComponent::GetStaticTypeId()))
            : nullptr;
    if (world) {
        m_body = tbPhysicsUtils::CreateCharacterBody(
            world, this,
            tbCharacterBodyDef(position, kDancerHalfSize).Gravity(kDancerDensity).Priority(kDancerPriority));
        if (m_body) {
            m_body->SetFriction(kDancerFriction);
            m_body->SetCollisionFilter(0, kDancerMask);
            m_body->SetLinearVelocity(velocity);
            AttachPhysicsComponent(m_body, true);
        }
    }
}

RedSkeletonDancer::~RedSkeletonDancer() { RemoveComponent(&m_state); }

f32 RedSkeletonDancer::CameraX() const {
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    tbVector3 view;
    if (camera) camera->GetPosition(&view);
    return camera ? view.x : GetPosition().x;
}

void RedSkeletonDancer::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Head:
            m_anim->PlaySequence("head", -1, 1.0f, true);
            if (IsFacingRight())
                FaceLeft();
            else
                FaceRight();
            break;
        case kState_Rise:
            m_anim->PlaySequence("riseFromGround", 1, 1.0f, true);
            FaceTowardX(CameraX());
            break;
        case kState_Dance:
        case kState_Leave: m_anim->PlaySequence("dance", -1, 1.0f, true); break;
        default: break;
    }
}

void RedSkeletonDancer::UpdateState() {
    switch (m_state.GetState()) {
        case kState_Rise:
            if (m_anim->GetLoopsRemaining() == 0) m_state.SetState(kState_Dance);
            break;
        case kState_Leave:
            if (m_body) m_body->SetVelocityX(LeaveVelocity(CameraX(), GetPosition().x));
            break;
        default: break;
    }
}
