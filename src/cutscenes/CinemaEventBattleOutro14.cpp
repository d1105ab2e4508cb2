#include "cutscenes/CinemaEventBattleOutro14.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "framework/gkEnv.h"
#include "player/Player.h"

namespace {

constexpr int32 kOutro14Gleam = 112;
constexpr int32 kOutro14Turn = 113;
constexpr int32 kOutro14Walk = 115;
constexpr f32 kOutro14WalkSpeed = 4.0f;
constexpr f32 kOutro14Blink = 0.15f;
constexpr f32 kOutro14Blinks[] = {0.6f, 0.9f, 1.2f, 1.5f};

struct Outro14Leg {
    f32 from, to, direction;
};
constexpr Outro14Leg kOutro14Legs[] = {
    {2.0f, 3.0f, -1.0f}, {3.0f, 4.0f, 1.0f}, {6.0f, 7.0f, -1.0f}, {7.0f, 8.0f, 1.0f}, {8.0f, 10.0f, -1.0f}};

}  // namespace

CinemaEventBattleOutro14::CinemaEventBattleOutro14(gkEnv* env, BattleSceneController* controller)
    : CinemaEventBattle(env, controller) {
    m_stateMachine.SetState(0, false);
}

CinemaEventBattleOutro14::~CinemaEventBattleOutro14() = default;

void CinemaEventBattleOutro14::Walk(Player* fighter, f32 direction) const {
    tbAnimComponent* anim = AnimOf(fighter);
    if (!fighter || !anim) return;
    fighter->SetPosition(fighter->GetPosition() + tbVector3(direction * kOutro14WalkSpeed * Dt(), 0.0f, 0.0f));
    anim->PlaySequence("zerodivozWalk", kEndless);
    // Leftwards the walk plays backwards.
    const bool wrongWay = direction < 0.0f ? anim->GetSpeed() > 0.0f : anim->GetSpeed() < 0.0f;
    if (wrongWay) {
        anim->SetFrameTimeLeft(0.0f);
        anim->SetSpeed(direction < 0.0f ? -1.0f : 1.0f);
    }
}

void CinemaEventBattleOutro14::OnEnterState() {
    Player* fighter = GetFighter();
    switch (State()) {
        case 0:
            Play(fighter, "idleWithHelmet", kOnce, 0.0f, kRestart);
            m_blinkTimer = 0.0f;
            break;
        case 1: RequestFighterState(fighter, kOutro14Gleam); break;
        default: break;
    }
}

void CinemaEventBattleOutro14::UpdateState() {
    Player* fighter = GetFighter();
    tbAnimComponent* anim = AnimOf(fighter);
    const f32 t = T();
    switch (State()) {
        case 0:
            if (At(13.0f) && fighter) {
                AddEffect(new (std::nothrow) AnimEffect(
                    m_env, fighter->GetPosition() + fighter->ApplyFacingToVector(tbVector3(0.0f, 1.5f, 0.0f)),
                    "effects/gleamSparkle.anb", "idle", 0, false));
            }
            After(17.0f, 1);
            break;
        case 1: After(4.0f, 2); break;
        case 2:
            for (f32 at : kOutro14Blinks) {
                if (At(at)) m_blinkTimer = kOutro14Blink;
            }
            if (m_blinkTimer > 0.0f && anim) {
                m_blinkTimer -= Dt();
                anim->PlaySequence(m_blinkTimer > 0.0f ? "zerodivozIdleDown" : "zerodivozIdle", kEndless);
            }
            for (const Outro14Leg& leg : kOutro14Legs) {
                if (t > leg.from && t < leg.to) Walk(fighter, leg.direction);
            }
            if (At(4.0f)) RequestFighterState(fighter, kOutro14Turn);
            if (At(10.0f)) RequestFighterState(fighter, kOutro14Walk);
            After(13.1f, 3);
            break;
        case 3:
            Walk(fighter, 1.0f);
            if (t > 10.0f && fighter) {
                fighter->Halt();
                Press(fighter, kButton_Right, false);
                Request(4);
            }
            break;
        default: break;
    }
}
