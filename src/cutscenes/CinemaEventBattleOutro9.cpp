#include "cutscenes/CinemaEventBattleOutro9.h"

#include "anim/tbAnimComponent.h"
#include "npc/NPCEntity.h"
#include "player/Player.h"

namespace {

/// The story fighter's own scene states.
constexpr int32 kOutro9Aim = 112;
constexpr int32 kOutro9Lower = 102;
constexpr int32 kOutro9Kick = 106;
constexpr int32 kOutro9Break = 113;

struct Outro9Pose {
    f32 at;
    int32 state;
};
constexpr Outro9Pose kOutro9Poses[] = {{0.5f, kOutro9Aim},   {2.0f, kOutro9Lower}, {3.0f, kOutro9Aim},
                                       {4.5f, kOutro9Lower}, {5.5f, kOutro9Aim},   {7.0f, kOutro9Lower}};

struct Outro9Next {
    const char* after;
    const char* next;
    int32 loops;
};
constexpr Outro9Next kOutro9Celebration[] = {{"celebrateIntro", "celebrate", 5},
                                             {"celebrate", "celebrateRemoveHelmet", 1},
                                             {"celebrateRemoveHelmet", "celebrateNoHelmet", -1}};

}  // namespace

CinemaEventBattleOutro9::CinemaEventBattleOutro9(gkEnv* env, BattleSceneController* controller)
    : CinemaEventBattle(env, controller) {
    m_stateMachine.SetState(0, false);
}

CinemaEventBattleOutro9::~CinemaEventBattleOutro9() = default;

NPCEntity* CinemaEventBattleOutro9::Wolf() const { return static_cast<NPCEntity*>(m_wolf.Get()); }

void CinemaEventBattleOutro9::PlayOn(NPCEntity* npc, const char* name, int32 loops) {
    if (npc && npc->GetAnim()) npc->GetAnim()->PlaySequence(name, loops);
}

void CinemaEventBattleOutro9::MoveWolf(f32 speed) const {
    if (NPCEntity* wolf = Wolf()) wolf->SetPosition(wolf->GetPosition() + tbVector3(speed * Dt(), 0.0f, 0.0f));
}

void CinemaEventBattleOutro9::KeepUp(Player* fighter, f32 lag, f32 speed, const char* rest, int32 restLoops) const {
    NPCEntity* wolf = Wolf();
    if (!wolf || !fighter) return;
    if (fighter->GetPosition().x - lag > wolf->GetPosition().x) {
        PlayOn(wolf, "run", kEndless);
        MoveWolf(speed);
    } else if (rest) {
        PlayOn(wolf, rest, restLoops);
    }
}

void CinemaEventBattleOutro9::OnEnterState() {
    Player* fighter = GetFighter();
    switch (State()) {
        case 1: {
            if (fighter) fighter->ReturnToIdle(true);
            Press(fighter, kButton_Right, true);
            SetRunSpeed(fighter, 4.0f);
            m_wolf.Set(FindNPC("wolf"));
            if (NPCEntity* wolf = Wolf()) {
                if (tbAnimComponent* anim = wolf->GetAnim()) anim->GetRenderObject().m_depthOffset = 0.9f;
            }
            break;
        }
        case 2: PlayOn(Wolf(), "shootIntro", kEndless); break;
        case 3: RequestFighterState(fighter, kOutro9Kick); break;
        case 4:
            RequestFighterState(fighter, kOutro9Break);
            PlayOn(Wolf(), "shootIntro", kOnce);
            break;
        case 5:
            if (fighter) fighter->ReturnToIdle(true);
            Press(fighter, kButton_Right, true);
            break;
        default: break;
    }
}

void CinemaEventBattleOutro9::UpdateState() {
    Player* fighter = GetFighter();
    tbAnimComponent* anim = AnimOf(fighter);
    const f32 t = T();
    switch (State()) {
        case 0: After(1.0f, 1); break;
        case 1:
            if (t >= 2.8f)
                KeepUp(fighter, 4.0f, 8.0f, "shootIntro", kEndless);
            else
                PlayOn(Wolf(), "shootIntro", kEndless);
            if (ArriveAt(fighter, "player_kick", true)) Request(2);
            break;
        case 2:
            for (const Outro9Pose& pose : kOutro9Poses) {
                if (At(pose.at)) RequestFighterState(fighter, pose.state);
            }
            After(8.0f, 3);
            break;
        case 3: {
            if (t >= 0.8f) {
                PlayOn(Wolf(), "run", kEndless);
                MoveWolf(9.55f);
            }
            tbVector3 mark;
            if (fighter && GetMarker("player_break", &mark) && fighter->GetPosition().x >= mark.x) Request(4);
            break;
        }
        case 4:
            if (t < 0.4f) MoveWolf((1.0f - t / 0.4f) * 9.7f);
            if (At(0.75f)) PlayOn(Wolf(), "shoot", kEndless);
            if (At(1.5f)) Request(5);
            break;
        case 5: {
            if (At(0.5f)) PlayOn(Wolf(), "shootIntro", kOnce);
            if (t > 2.2f) KeepUp(fighter, 6.4f, 8.0f, nullptr, 0);
            tbVector3 end;
            if (fighter && GetMarker("player_end", &end) && fighter->GetPosition().x >= end.x) {
                fighter->SetPosition(tbVector3(end.x, fighter->GetPosition().y, 0.0f));
                Press(fighter, kButton_Right, false);
                Request(6);
            }
            break;
        }
        case 6:
            KeepUp(fighter, 6.4f, 8.0f, "idle", kEndless);
            if (At(0.8f)) {
                EnterPoseState(fighter);
                if (anim) anim->PlaySequence("celebrateIntro", kOnce);
            } else if (anim && NoLoopsLeft(anim)) {
                for (const Outro9Next& next : kOutro9Celebration) {
                    if (anim->IsPlaying(next.after)) {
                        anim->PlaySequence(next.next, next.loops);
                        break;
                    }
                }
            }
            break;
        default: break;
    }
}
