#include "cutscenes/CinemaEventBattleOutro2.h"

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/Player.h"

namespace {

constexpr CinemaEventBattle::JumpHold kOutro2Jumps[] = {
    {0.85f, 10.0f / 60.0f}, {1.5f, 13.0f / 60.0f},      {1.7f, 4.0f / 60.0f},   {2.0f, 4.0f / 60.0f},
    {4.0f, 4.0f / 60.0f},   {5.1333333f, 6.0f / 60.0f}, {5.45f, 17.0f / 60.0f}, {5.6333333f, 4.0f / 60.0f},
    {5.7f, 5.0f / 60.0f},   {5.8666667f, 5.0f / 60.0f}, {8.6f, 6.0f / 60.0f},   {11.8f, 18.0f / 60.0f},
};

}  // namespace

CinemaEventBattleOutro2::CinemaEventBattleOutro2(gkEnv* env, BattleSceneController* controller)
    : CinemaEventBattle(env, controller) {
    m_stateMachine.SetState(0, false);
}

CinemaEventBattleOutro2::~CinemaEventBattleOutro2() = default;

void CinemaEventBattleOutro2::OnEnterState() {
    Player* fighter = GetFighter();
    switch (State()) {
        case 0:
            RequestFighterState(fighter, kFighterIdleState);
            ClearAirJumps(fighter);
            break;
        case 1:
            m_jumpTimer = 0.0f;
            Press(fighter, kButton_Right, true);
            break;
        default: break;
    }
}

void CinemaEventBattleOutro2::UpdateState() {
    Player* fighter = GetFighter();
    tbAnimComponent* anim = AnimOf(fighter);
    switch (State()) {
        case 0: Request(1); break;
        case 1:
            UpdateJumpHolds(fighter, kOutro2Jumps, int32(TB_ARRAY_SIZE(kOutro2Jumps)), &m_jumpTimer);
            if (ArriveAt(fighter, "player_end", true)) Request(2);
            break;
        case 2:
            if (At(1.15f)) {
                EnterPoseState(fighter);
                if (anim) anim->PlaySequence("celebrateOutro", kOnce);
            }
            if (HasFinished(anim, "celebrateOutro")) anim->PlaySequence("celebrateOutroHold", kEndless);
            if (At(12.0f) && anim) anim->PlaySequence("intro", kOnce);
            if (HasFinished(anim, "intro")) RequestFighterState(fighter, kFighterIdleState);
            if (At(880.0f / 60.0f)) {
                RequestFighterState(fighter, kFighterIdleState);
                Press(fighter, kButton_Right, true);
            }
            if (At(14.95f)) Press(fighter, kButton_Jump, true);
            if (At(15.1333333f)) Press(fighter, kButton_Jump, false);
            if (T() >= 15.633333f) {
                if (fighter) fighter->Halt();
                Press(fighter, kButton_Right, false);
                Press(fighter, kButton_Jump, false);
                Request(3);
            }
            break;
        case 3:
            if (At(4.0f / 60.0f)) {
                EnterPoseState(fighter);
                Play(fighter, "idleDown", kEndless);
            }
            if (At(0.3f)) Play(fighter, "tauntIntro", kOnce);
            if (HasFinished(anim, "tauntIntro")) Play(fighter, "taunt", kEndless);
            if (T() > 4.0f && fighter) {
                if (tbPhysicsComponentBox2D* body = fighter->GetBody()) {
                    body->ClearMovement();
                    tbPhysicsUtils::SetBodyVelocity(body, tbVector3());
                }
            }
            break;
        default: break;
    }
}
