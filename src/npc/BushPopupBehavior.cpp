#include "npc/BushPopupBehavior.h"

#include <algorithm>

#include "anim/tbAnimComponent.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbActor.h"
#include "world/tbEnv.h"

namespace {

constexpr uint32 kBushPopupMask = 33479;
constexpr f32 kBushPopupHalf = 0.8f;
constexpr f32 kBushPopupHiddenSeconds = 7.2f;
constexpr f32 kBushPopupLeapSpeed = 13.0f, kBushPopupGravity = -96.0f;
constexpr f32 kBushPopupHoldSeconds = 1.0f / 15.0f;
constexpr f32 kBushPopupFallTurn = -10.0f, kBushPopupFallCap = -34.0f;
constexpr f32 kBushPopupDriftSeconds = 0.43333334f, kBushPopupDrift = 9.0f;
constexpr f32 kBushPopupLeapSeconds = 0.8333333f;
constexpr f32 kBushPopupInBushSeconds = 6.0f;

}  // namespace

tbPhysicsCharacterBox2D* BushPopupBehavior::EnsureBody(tbActor* actor, tbAnimComponent* anim, tbEnv* env) {
    if (!actor) return nullptr;
    if (auto* own = dynamic_cast<tbPhysicsCharacterBox2D*>(actor->GetActorBody())) return own;
    if (actor->GetActorBody()) return nullptr;
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env);
    if (!world) return nullptr;
    const tbVector3 half(kBushPopupHalf, kBushPopupHalf, kBushPopupHalf);
    tbPhysicsCharacterBox2D* body =
        tbPhysicsUtils::CreateCharacterBody(world, actor, tbCharacterBodyDef(actor->GetPosition(), half).Gravity(1.0f));
    if (!body) return nullptr;
    body->SetCollisionFilter(0, kBushPopupMask);
    body->SetGravityScale(0.0f);
    actor->AttachPhysicsComponent(body, true);
    if (anim) {
        tbVector3 offset = anim->GetOffset();
        offset.y = -1.0f;
        anim->SetOffset(offset);
    }
    return body;
}

BushPopupBehavior::BushPopupBehavior(tbActor* actor, tbAnimComponent* anim)
    : m_actor(actor), m_anim(anim), m_state(this), m_env(actor ? actor->GetEnv() : nullptr) {
    m_body = EnsureBody(m_actor, m_anim, m_env);
    m_state.SetState(kState_Hidden);
}

BushPopupBehavior::~BushPopupBehavior() = default;

void BushPopupBehavior::Update(float dt) { m_state.Update(dt); }

void BushPopupBehavior::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Hidden:
            if (m_anim) m_anim->SetVisible(true);
            m_bush = m_env ? m_env->FindActorByType(kBushTypeKey) : nullptr;
            break;
        case kState_Leap:
            if (m_anim) m_anim->PlaySequence("jumpRise", -1, 1.0f, true);
            if (m_body) m_body->SetVelocity(tbVector3(0.0f, kBushPopupLeapSpeed, 0.0f));
            break;
        case kState_InBush:
            if (m_anim) {
                m_anim->SetVisible(false);
                m_anim->PlaySequence("bushPopupIntro", -1, 0.0f, true);
                tbVector3 offset = m_anim->GetOffset();
                offset.x = -1.4f;
                offset.z = 0.0f;
                m_anim->SetOffset(offset);
            }
            if (m_bush) {
                if (auto* bush = m_bush->FindComponent<tbAnimComponent>())
                    bush->PlaySequence("bushShake", 2, 1.0f, true);
            }
            if (m_body) m_body->SetVelocity(tbVector3());
            if (m_actor) {
                const tbVector3 at = m_actor->GetPosition();
                m_actor->SetPosition(tbVector3(at.x, at.y + 1.6f, 0.0f));
                if (m_body) m_body->SetPosition(m_actor->GetPosition());
            }
            break;
        case kState_PopUp:
            if (m_anim) {
                m_anim->SetVisible(true);
                m_anim->PlaySequence("bushPopupIntro", 1, 1.0f, true);
            }
            break;
        default: break;
    }
}

void BushPopupBehavior::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    const f32 dt = m_state.GetDeltaTime();
    switch (m_state.GetState()) {
        case kState_Hidden:
            if (t >= kBushPopupHiddenSeconds) m_state.SetState(kState_Leap);
            break;
        case kState_Leap: {
            if (!m_body) break;
            tbVector3 v = m_body->GetVelocity();
            if (t < kBushPopupHoldSeconds) {
                v.y = kBushPopupLeapSpeed;
            } else {
                v.y += kBushPopupGravity * dt;
                if (v.y <= kBushPopupFallTurn && m_anim && !m_anim->IsPlaying("jumpFall")) {
                    m_anim->PlaySequence("jumpFall", -1, 1.0f, true);
                    tbVector3 offset = m_anim->GetOffset();
                    offset.z = 10.1f;
                    m_anim->SetOffset(offset);
                }
            }
            v.y = std::max(v.y, kBushPopupFallCap);
            // Early in the leap it drifts toward the bush.
            v.x = t < kBushPopupDriftSeconds ? kBushPopupDrift : 0.0f;
            m_body->SetVelocity(v);
            if (t > kBushPopupLeapSeconds) m_state.SetState(kState_InBush);
            break;
        }
        case kState_InBush:
            if (m_bush) {
                auto* bush = m_bush->FindComponent<tbAnimComponent>();
                if (bush && bush->GetLoopsRemaining() == 0 && !bush->IsPlaying("idle"))
                    bush->PlaySequence("idle", -1, 1.0f, true);
            }
            if (t > kBushPopupInBushSeconds) m_state.SetState(kState_PopUp);
            break;
        default: break;
    }
}
