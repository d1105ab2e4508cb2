#include "npc/HawfelBehavior.h"

#include "anim/tbAnimComponent.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/Player.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kHawfelViewFactor = 1.0f;

}  // namespace

HawfelBehavior::HawfelBehavior(const Context& context) : NPCBehavior(context) {
    m_shake.m_shakeX = 1;
    m_shake.m_shakeY = 1;
    NPCEntity* npc = context.npc;
    if (!npc) return;
    npc->FlipFacing();
    ResetDirection();
    if (tbAnimComponent* anim = context.anim) {
        tbVector3 offset = anim->GetOffset();
        offset.z = kDrawDepth;
        anim->SetOffset(offset);
        m_savedOffset = offset;
    }
}

void HawfelBehavior::ResetDirection() { m_direction = tbVector3(GetNPC()->IsFacingLeft() ? -1.0f : 1.0f, -1.0f, 0.0f); }

void HawfelBehavior::Bounce(tbPhysicsComponentBox2D* body) {
    NPCEntity* npc = GetNPC();
    const tbVector3 at = body->GetPosition();
    const tbEnv* env = m_context.env;
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (camera) {
        if (m_onScreen) {
            if ((m_direction.y > 0.0f && camera->IsAboveView(at.y, kEdgeMargin, kHawfelViewFactor, false)) ||
                (m_direction.y < 0.0f && camera->IsBelowView(at.y, kEdgeMargin, kHawfelViewFactor, false)))
                m_direction.y = -m_direction.y;
            if ((m_direction.x > 0.0f && camera->IsRightOfView(at.x, kEdgeMargin, kHawfelViewFactor, false)) ||
                (m_direction.x < 0.0f && camera->IsLeftOfView(at.x, kEdgeMargin, kHawfelViewFactor, false))) {
                m_direction.x = -m_direction.x;
                npc->FlipFacing();
            }
        } else if (camera->IsPointOnScreen(at.x, at.y, at.z, 0.0f, false)) {
            m_onScreen = true;
        }
    }
    if (body->IsTouchingAnyWall()) {
        m_direction.x = -m_direction.x;
        npc->FlipFacing();
    }
    if (body->IsTouchingCeiling() || body->IsOnGround()) m_direction.y = -m_direction.y;
}

void HawfelBehavior::Update(float dt) {
    NPCEntity* npc = GetNPC();
    if (!npc || npc->IsDestroyPending()) return;
    if (!m_bodyFetched) {
        m_bodyFetched = true;
        m_body = npc->GetPhysics();
        if (m_body) m_body->SetLinearVelocity(m_direction);
    }
    m_paletteOffset -= kPaletteCycle * dt;
    tbAnimComponent* anim = m_context.anim;
    NPCComponent* component = GetNPCComponent();
    if (component && component->m_talking) {
        if (m_body) m_body->SetLinearVelocity(tbVector3());
        m_wasTalking = true;
        m_shake.SetMagnitude(kTremble);
        m_shake.Update(dt);
        const tbVector3& tremble = m_shake.GetOffset();
        if (anim) anim->SetOffset(m_savedOffset + tbVector3(tremble.x, tremble.y, 0.0f) * kTrembleScale);
        if (Player* player = GetMainPlayer()) npc->FaceActor(*player);
        return;
    }
    if (m_wasTalking) {
        if (anim) anim->SetOffset(m_savedOffset);
        ResetDirection();
        m_wasTalking = false;
    }
    if (!m_body) return;
    Bounce(m_body);
    m_body->SetLinearVelocity(m_direction * kSpeed);
}
