#include "cutscenes/CinemaEventBattleOutro0.h"

#include "anim/tbAnimComponent.h"
#include "player/Player.h"

namespace {

constexpr f32 kOutro0TauntHold = 250.0f / 60.0f;

}  // namespace

CinemaEventBattleOutro0::CinemaEventBattleOutro0(gkEnv* env, BattleSceneController* controller)
    : CinemaEventBattle(env, controller) {
    m_stateMachine.SetState(0, false);
}

CinemaEventBattleOutro0::~CinemaEventBattleOutro0() = default;

void CinemaEventBattleOutro0::OnEnterState() {
    Player* fighter = GetFighter();
    switch (State()) {
        case 0: Play(fighter, "sleeping", kEndless, 1.0f, kRestart); break;
        case 1: m_shiverTimer = 0.0f; break;
        case 2:
            EndShiver(AnimOf(fighter));
            RequestFighterState(fighter, kFighterIdleState);
            Press(fighter, kButton_Jump, true);
            Press(fighter, kButton_Right, true);
            break;
        case 3: Press(fighter, kButton_Right, true); break;
        default: break;
    }
}

void CinemaEventBattleOutro0::UpdateState() {
    Player* fighter = GetFighter();
    tbAnimComponent* anim = AnimOf(fighter);
    switch (State()) {
        case 0: After(0.5f, 1); break;
        case 1:
            Shiver(anim, &m_shiverTimer, Dt());
            After(0.5f, 2);
            break;
        case 2:
            if (At(8.0f / 60.0f)) Press(fighter, kButton_Jump, false);
            if (At(40.0f / 60.0f)) Press(fighter, kButton_Right, false);
            if (At(2.75f))
                Press(fighter, kButton_Left, true);
            else if (At(3.3f))
                Press(fighter, kButton_Left, false);
            if (At(5.3f))
                Press(fighter, kButton_Right, true);
            else if (At(6.05f))
                Press(fighter, kButton_Right, false);
            After(13.1f, 3);
            break;
        case 3:
            if (ArriveAt(fighter, "player_end", true)) Request(4);
            break;
        case 4:
            if (At(8.0f)) {
                EnterPoseState(fighter);
                Play(fighter, "tauntIntro", kOnce);
            }
            if (HasFinished(anim, "tauntIntro")) {
                Play(fighter, "taunt", kOnce);
                anim->SetFrameTimeLeft(kOutro0TauntHold);
            } else if (HasFinished(anim, "taunt")) {
                anim->SetFrame(0);
                anim->SetSpeed(0.0f);
            }
            break;
        default: break;
    }
}
