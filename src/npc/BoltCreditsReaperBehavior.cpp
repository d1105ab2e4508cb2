#include "npc/BoltCreditsReaperBehavior.h"

#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "npc/NPCEntity.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kBoltReaperHalf = 1.0f, kBoltReaperSpriteY = -1.0f;
constexpr f32 kBoltReaperFlashAt = 0.7f, kBoltReaperLandGravity = -96.0f, kBoltReaperThrustAt = 1.25f;
constexpr uint32 kBoltReaperThrustCurve = 16;
constexpr f32 kBoltReaperThrustSeconds = 0.16666667f, kBoltReaperThrustSpeed = 6.0f;
constexpr f32 kBoltReaperStanceSeconds = 1.1666666f, kBoltReaperWalkRate = -1.0f, kBoltReaperWalkSpeed = -4.5f;

}  // namespace

BoltCreditsReaperBehavior::BoltCreditsReaperBehavior(const Context& context) : NPCBehavior(context), m_state(this) {
    m_state.ForceState(kState_Wait);
    NPCEntity* npc = context.npc;
    if (!npc || npc->GetActorBody()) return;
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(context.env);
    if (!world) return;
    const tbVector3 half(kBoltReaperHalf, kBoltReaperHalf, kBoltReaperHalf);
    m_body =
        tbPhysicsUtils::CreateCharacterBody(world, npc, tbCharacterBodyDef(npc->GetPosition(), half).Gravity(1.0f));
    if (!m_body) return;
    m_body->SetCollisionFilter(0, NPCEntity::kBodyMask);
    npc->AttachPhysicsComponent(m_body, true);
    if (tbAnimComponent* anim = context.anim) {
        tbVector3 offset = anim->GetOffset();
        offset.y = kBoltReaperSpriteY;
        anim->SetOffset(offset);
    }
}

BoltCreditsReaperBehavior::~BoltCreditsReaperBehavior() = default;

void BoltCreditsReaperBehavior::Update(float dt) { m_state.Update(dt); }

void BoltCreditsReaperBehavior::OnEnterState() {
    tbAnimComponent* anim = m_context.anim;
    if (!anim) return;
    switch (m_state.GetState()) {
        case kState_Wait: anim->SetVisible(false); break;
        case kState_TeleportIn:
            anim->PlaySequence("teleportInFlash", -1, 1.0f, true);
            anim->Update(0.0f);
            anim->SetVisible(true);
            break;
        case kState_Thrust:
            m_tweenX.Start(kBoltReaperThrustCurve, kBoltReaperThrustSeconds);
            anim->PlaySequence("thrust", 1, 1.0f, true);
            break;
        case kState_Stance: anim->PlaySequence("idleCombat", -1, 1.0f, true); break;
        case kState_Walk: anim->PlaySequence("walk", -1, kBoltReaperWalkRate, true); break;
        default: break;
    }
}

void BoltCreditsReaperBehavior::UpdateState() {
    NPCEntity* npc = GetNPC();
    tbAnimComponent* anim = m_context.anim;
    if (!npc || !anim) return;
    const f32 time = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Wait:
            if (time > kEnterSeconds) m_state.SetState(kState_TeleportIn);
            break;
        case kState_TeleportIn:
            if (m_state.PassedTime(kBoltReaperFlashAt)) {
                if (tbEnv* env = m_context.env) {
                    auto* flash = new AnimEffect(env, npc->GetPosition() + anim->GetOffset(), kFlashBundle,
                                                 "teleportExplosion", 0, false);
                    if (tbAnimComponent* effect = flash->GetAnim())
                        effect->SetOverridePalette(anim->GetOverridePalette());
                    env->AddActor(flash);
                }
                if (m_body) m_body->m_acceleration.y = kBoltReaperLandGravity;
                anim->PlaySequence("fall", -1, 1.0f, false);
            }
            if (m_body && m_body->IsOnGround()) anim->PlaySequence("idleCombat", -1, 1.0f, false);
            if (time >= kBoltReaperThrustAt) m_state.SetState(kState_Thrust);
            break;
        case kState_Thrust:
            if (anim->HasBoolNode("motion")) {
                m_tweenX.Update(m_state.GetDeltaTime());
                npc->MoveByVelocity(tbVector3((1.0f - m_tweenX.m_value) * kBoltReaperThrustSpeed, 0.0f, 0.0f));
            }
            if (anim->GetLoopsRemaining() == 0) {
                if (m_state.GetPreviousState() == kState_Thrust) {
                    m_state.SetState(kState_Stance);
                } else {
                    m_state.SetState(kState_Thrust, true);
                }
            }
            break;
        case kState_Stance:
            if (time > kBoltReaperStanceSeconds) m_state.SetState(kState_Walk);
            break;
        case kState_Walk: npc->MoveByVelocity(tbVector3(kBoltReaperWalkSpeed, 0.0f, 0.0f)); break;
        default: break;
    }
}
