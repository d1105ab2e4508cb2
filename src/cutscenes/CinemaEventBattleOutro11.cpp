#include "cutscenes/CinemaEventBattleOutro11.h"

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "effects/AnimTrailComponent.h"
#include "framework/gkEnv.h"
#include "npc/NPCEntity.h"
#include "objects/AnimSequenceTrigger.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/Player.h"
#include "render/tbShapeDraw.h"
#include "world/tbGameCamera.h"

namespace {

enum Outro11Cast : int32 { kOutro11King, kOutro11Propeller, kOutro11Pumbis, kOutro11Kelbun, kOutro11Devedid };
constexpr const char* kOutro11Names[] = {"zova", "wamsel", "pumbis", "kelbun", "devedid"};
constexpr int32 kOutro11TriggerTypeKey = 47;
constexpr uint32 kOutro11MostTriggers = 8;
constexpr tbVector3 kOutro11Dash = {26.0f, 16.0f, 0.0f};
constexpr f32 kOutro11ShakeScale = 0.04f;

/// The reactions of the sitting scene: who plays what, once, when.
struct Outro11React {
    f32 at;
    int32 who;
    const char* sequence;
};
constexpr Outro11React kOutro11Reacts[] = {{0.5f, kOutro11Propeller, "react"},
                                           {2.0f, kOutro11Devedid, "react"},
                                           {5.0f, kOutro11Kelbun, "timeOut"},
                                           {3.5f, kOutro11Pumbis, "react"}};
constexpr int32 kOutro11Idlers[] = {kOutro11Propeller, kOutro11Kelbun, kOutro11Devedid, kOutro11King};

}  // namespace

CinemaEventBattleOutro11::CinemaEventBattleOutro11(gkEnv* env, BattleSceneController* controller)
    : CinemaEventBattle(env, controller) {
    CreateShapeDrawer(true);
    m_shake.m_shakeX = 1;
    m_shake.m_shakeY = 1;
    m_stateMachine.SetState(0, false);
}

CinemaEventBattleOutro11::~CinemaEventBattleOutro11() { m_shake.GetNode().Unlink(); }

void CinemaEventBattleOutro11::Update(float dt) {
    if (m_shapes) m_shapes->Update(dt);
}

NPCEntity* CinemaEventBattleOutro11::Cast(int32 index) const { return static_cast<NPCEntity*>(m_cast[index].Get()); }

void CinemaEventBattleOutro11::OnEnterState() {
    Player* fighter = GetFighter();
    switch (State()) {
        case 0: {
            Play(fighter, "windowSittingHeadTurned", kEndless);
            if (tbPhysicsComponentBox2D* body = fighter ? fighter->GetBody() : nullptr) {
                tbVector3 move = body->GetMovement();
                move.y = 0.0f;
                body->SetMovement(move);
                tbPhysicsUtils::SetBodyVelocity(body, tbVector3(tbPhysicsUtils::GetBodyVelocity(body).x, 0.0f, 0.0f));
            }
            for (int32 i = 0; i < int32(TB_ARRAY_SIZE(kOutro11Names)); ++i) m_cast[i].Set(FindNPC(kOutro11Names[i]));
            if (NPCEntity* king = Cast(kOutro11King)) {
                if (tbAnimComponent* anim = king->GetAnim()) {
                    anim->PlaySequence("react", kOnce);
                    anim->SetFrame(2);
                }
            }
            break;
        }
        case 2:
            if (!fighter) break;
            Play(fighter, "dashUpIntro", kOnce);
            fighter->SetPosition(fighter->GetPosition() + tbVector3(0.0f, 1.4f, 0.0f));
            m_rise.Start(18, 0.5f);
            m_riseStart = fighter->GetPosition();
            if (fighter->GetAnim()) m_baseOffset = fighter->GetAnim()->GetOffset();
            m_shake.SetMagnitude(45.0f);
            m_shake.SetDuration(0.5f);
            break;
        case 3: Play(fighter, "parryAttack", kEndless); break;
        default: break;
    }
}

void CinemaEventBattleOutro11::UpdateState() {
    Player* fighter = GetFighter();
    tbAnimComponent* anim = AnimOf(fighter);
    const f32 t = T();
    const f32 dt = Dt();
    switch (State()) {
        case 0: {
            for (int32 who : kOutro11Idlers) {
                tbAnimComponent* npcAnim = Cast(who) ? Cast(who)->GetAnim() : nullptr;
                if (npcAnim && NoLoopsLeft(npcAnim)) npcAnim->PlaySequence("idle", kEndless);
            }
            for (const Outro11React& react : kOutro11Reacts) {
                tbAnimComponent* npcAnim = Cast(react.who) ? Cast(react.who)->GetAnim() : nullptr;
                if (At(react.at) && npcAnim) npcAnim->PlaySequence(react.sequence, kOnce);
            }
            tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr;
            tbActor* triggers[kOutro11MostTriggers];
            const uint32 n =
                m_env ? m_env->FindActorsByType(kOutro11MostTriggers, triggers, kOutro11TriggerTypeKey) : 0;
            for (uint32 i = 0; i < n && camera; ++i) {
                auto* trigger = dynamic_cast<AnimSequenceTrigger*>(triggers[i]);
                if (trigger && !trigger->HasFired() && trigger->GetPosition().x <= camera->GetPosition().x)
                    trigger->Trigger();
            }
            After(25.0f, 1);
            break;
        }
        case 1:
            if (At(1.15f) || At(1.35f)) m_flashTimer = 0.1f;
            if (m_flashTimer > 0.0f) {
                m_flashTimer -= dt;
                WhiteFrame(true, kFlashMargin);
            }
            if (At(2.85f) && anim) anim->PlaySequence("fistClenchIntro", kOnce);
            if (anim && NoLoopsLeft(anim)) anim->PlaySequence("fistClench", kEndless);
            After(6.0f, 2);
            break;
        case 2:
            if (!fighter) break;
            if (At(0.8f)) {
                Play(fighter, "dashUp", kEndless);
                if (anim) anim->SetOffset(m_baseOffset);
                if (auto* trail = dynamic_cast<AnimTrailComponent*>(fighter->GetAnimTrail())) {
                    trail->PlayAnim("dashUp");
                    trail->SetEnabled(true);
                }
            }
            if (t >= 0.8f) {
                fighter->SetPosition(fighter->GetPosition() + kOutro11Dash * dt);
            } else if (anim && anim->IsPlaying("dashUpIntro")) {
                m_shake.Update(dt);
                const tbVector3 jitter = m_shake.GetOffset() * kOutro11ShakeScale;
                anim->SetOffset(tbVector3(m_baseOffset.x + jitter.x, m_baseOffset.y + jitter.y, m_baseOffset.z));
                fighter->SetPosition(m_riseStart + tbVector3(0.0f, 1.28f, 0.0f) * m_rise.m_value);
                m_rise.Update(dt);
            }
            After(3.0f, 3);
            break;
        default: break;
    }
}
