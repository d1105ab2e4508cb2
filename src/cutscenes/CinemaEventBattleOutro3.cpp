#include "cutscenes/CinemaEventBattleOutro3.h"

#include "anim/tbAnimComponent.h"
#include "npc/NPCEntity.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/Player.h"

namespace {

constexpr const char* kOutro3Left = "ruzezeLeft";
constexpr const char* kOutro3Right = "ruzezeRight";
constexpr f32 kOutro3LeftTurn = 1.5f;
constexpr f32 kOutro3RightTurn = 4.0f;
constexpr f32 kOutro3FirstRightTurn = 5.25f;
/// Long enough never to run out again.
constexpr f32 kOutro3NoTurn = 1000.0f;
constexpr f32 kOutro3Lift = 0.2f;
constexpr uint32 kOutro3Category = 0;
constexpr uint32 kOutro3RecoverMask = 33479;

void Outro3SetAnimDepth(NPCEntity* npc, f32 z) {
    tbAnimComponent* anim = npc ? npc->GetAnim() : nullptr;
    if (!anim) return;
    tbVector3 offset = anim->GetOffset();
    offset.z = z;
    anim->SetOffset(offset);
}

void Outro3Walk(NPCEntity* npc, f32 direction, f32 speed, f32 animSpeed) {
    if (!npc) return;
    npc->StartWalk(tbVector3(direction, 0.0f, 0.0f), speed);
    if (tbAnimComponent* anim = npc->GetAnim()) anim->SetSpeed(animSpeed);
}

void Outro3LiftAnim(Player* fighter, f32 dy) {
    tbAnimComponent* anim = fighter ? fighter->GetAnim() : nullptr;
    if (!anim) return;
    tbVector3 offset = anim->GetOffset();
    offset.y += dy;
    anim->SetOffset(offset);
}

}  // namespace

CinemaEventBattleOutro3::CinemaEventBattleOutro3(gkEnv* env, BattleSceneController* controller)
    : CinemaEventBattle(env, controller) {
    m_stateMachine.SetState(0, false);
}

CinemaEventBattleOutro3::~CinemaEventBattleOutro3() = default;

void CinemaEventBattleOutro3::OnEnterState() {
    Player* fighter = GetFighter();
    switch (State()) {
        case 0: {
            Play(fighter, "fallSplatIdle", kOnce, 0.0f, kRestart);
            Outro3LiftAnim(fighter, -kOutro3Lift);
            SetRunSpeed(fighter, 8.0f);
            m_leftTurnTimer = kOutro3LeftTurn;
            m_rightTurnTimer = kOutro3FirstRightTurn;
            if (NPCEntity* left = FindNPC(kOutro3Left)) {
                if (tbAnimComponent* anim = left->GetAnim()) {
                    anim->SetSpeed(0.0f);
                    anim->SetFrame(1);
                }
                Outro3SetAnimDepth(left, -0.6f);
            }
            if (NPCEntity* right = FindNPC(kOutro3Right)) {
                Outro3SetAnimDepth(right, -0.5f);
                right->StartWalk(tbVector3(right->ApplyFacing(1.0f), 0.0f, 0.0f), 0.6f);
            }
            break;
        }
        case 1: m_shiverTimer = 0.0f; break;
        case 2:
            if (!fighter) break;
            EndShiver(fighter->GetAnim());
            Play(fighter, "fallSplatRecover", kOnce, 1.0f, kRestart);
            if (tbPhysicsComponentBox2D* body = fighter->GetBody()) {
                body->SetCollisionFilter(kOutro3Category, 0);
                tbPhysicsUtils::SetBodyVelocity(body, tbVector3(tbPhysicsUtils::GetBodyVelocity(body).x, -10.0f, 0.0f));
            }
            Outro3LiftAnim(fighter, kOutro3Lift);
            break;
        default: break;
    }
}

void CinemaEventBattleOutro3::UpdateState() {
    Player* fighter = GetFighter();
    tbAnimComponent* anim = AnimOf(fighter);
    const f32 dt = Dt();
    m_leftTurnTimer -= dt;
    if (m_leftTurnTimer <= 0.0f) m_leftTurnTimer = kOutro3LeftTurn;
    m_rightTurnTimer -= dt;
    if (m_rightTurnTimer <= 0.0f) {
        m_rightTurnTimer = kOutro3RightTurn;
        if (NPCEntity* right = FindNPC(kOutro3Right)) {
            right->FlipFacing();
            Outro3Walk(right, right->ApplyFacing(1.0f), 1.0f, 1.0f);
            ++m_rightTurns;
        }
    }
    switch (State()) {
        case 0:
            if (T() >= 0.5f) Request(1);
            break;
        case 1:
            Shiver(anim, &m_shiverTimer, dt);
            After(0.5f, 2);
            break;
        case 2:
            if (At(0.1f) && fighter && fighter->GetBody())
                fighter->GetBody()->SetCollisionFilter(kOutro3Category, kOutro3RecoverMask);
            if (At(2.25f)) Play(fighter, "timeOutMirror", kOnce);
            if (HasFinished(anim, "fallSplatRecover") || HasFinished(anim, "timeOutMirror"))
                Play(fighter, "idle", kEndless);
            After(10.0f, 3);
            break;
        case 3:
            if (fighter) {
                if (At(1.0f))
                    fighter->FaceLeft();
                else if (At(2.0f))
                    fighter->FaceRight();
            }
            if (At(13.0f)) {
                RequestFighterState(fighter, kFighterIdleState);
                Press(fighter, kButton_Right, true);
            } else if (At(13.78f)) {
                Press(fighter, kButton_Right, false);
            }
            if (At(6.0f)) {
                Outro3Walk(FindNPC(kOutro3Left), 1.0f, 1.8f, 1.5f);
                m_leftTurnTimer = kOutro3NoTurn;
                Outro3Walk(FindNPC(kOutro3Right), 1.0f, 1.2f, 1.25f);
                m_rightTurnTimer = kOutro3NoTurn;
            }
            if (At(16.5f)) {
                EnterPoseState(fighter);
                Play(fighter, "armsCrossed", kOnce);
                Request(4);
            }
            break;
        default: break;
    }
}
