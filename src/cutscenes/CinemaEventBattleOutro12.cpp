#include "cutscenes/CinemaEventBattleOutro12.h"

#include "anim/tbAnimComponent.h"
#include "npc/NPCEntity.h"
#include "player/Player.h"

namespace {

constexpr int32 kOutro12ShopState = 108;

/// Once `after` has finished, `next` plays.
struct Outro12Chain {
    const char* after;
    const char* next;
    int32 loops;
};
constexpr Outro12Chain kOutro12Bow[] = {
    {"bowIntro", "bowHold", 9}, {"bowHold", "bowOutro", 1}, {"bowOutro", "idle", -1}};
constexpr Outro12Chain kOutro12HighFive[] = {
    {"apronHighFive", "apronPoseIntro", 1}, {"apronPoseIntro", "taunt", 34}, {"taunt", "idle", -1}};
constexpr Outro12Chain kOutro12Cashier[] = {{"surprised", "happy", -1}};
constexpr Outro12Chain kOutro12HatTaunt[] = {{"taunt", "idle", -1}};

template <size_t N>
void Outro12Follow(tbAnimComponent* anim, const Outro12Chain (&chain)[N]) {
    if (!anim || anim->GetLoopsRemaining() != 0) return;
    for (const Outro12Chain& link : chain) {
        if (anim->IsPlaying(link.after)) {
            anim->PlaySequence(link.next, link.loops);
            return;
        }
    }
}

tbAnimComponent* Outro12Anim(const tbActorRef& ref) {
    auto* npc = static_cast<NPCEntity*>(ref.Get());
    return npc ? npc->GetAnim() : nullptr;
}

}  // namespace

CinemaEventBattleOutro12::CinemaEventBattleOutro12(gkEnv* env, BattleSceneController* controller)
    : CinemaEventBattle(env, controller) {
    m_stateMachine.SetState(0, false);
}

CinemaEventBattleOutro12::~CinemaEventBattleOutro12() = default;

void CinemaEventBattleOutro12::OnEnterState() {
    Player* fighter = GetFighter();
    switch (State()) {
        case 0:
            Play(fighter, "apronSweeping", 10, 1.0f, kRestart);
            m_hat.Set(FindNPC("hat"));
            m_cashier.Set(FindNPC("cashier"));
            if (tbAnimComponent* cashier = Outro12Anim(m_cashier)) cashier->GetRenderObject().m_depthOffset = -0.2f;
            break;
        case 2:
            if (tbAnimComponent* anim = AnimOf(fighter)) anim->PlaySequence("apronIdle", kEndless);
            break;
        default: break;
    }
}

void CinemaEventBattleOutro12::UpdateState() {
    Player* fighter = GetFighter();
    tbAnimComponent* anim = AnimOf(fighter);
    tbAnimComponent* hat = Outro12Anim(m_hat);
    tbAnimComponent* cashier = Outro12Anim(m_cashier);
    switch (State()) {
        case 0: Request(1); break;
        case 1:
            if (HasFinished(anim, "apronSweeping")) {
                anim->PlaySequence("apronSweat", kOnce);
            } else if (HasFinished(anim, "apronSweat")) {
                anim->PlaySequence("apronIdle", kEndless);
                if (cashier) cashier->SetSpeed(0.0f);
            }
            if (At(7.0f) && hat) hat->PlaySequence("bowIntro", kOnce);
            Outro12Follow(hat, kOutro12Bow);
            After(13.0f, 2);
            break;
        case 2:
            if (At(1.0f) && anim) anim->PlaySequence("apronHighFive", kOnce);
            Outro12Follow(anim, kOutro12HighFive);
            if (At(238.0f / 60.0f)) Shake(2.5f, 1.0f / 6.0f);
            if (At(280.0f / 60.0f)) Shake(4.0f, 0.2f);
            if (At(1.2f) && cashier) {
                cashier->SetSpeed(1.0f);
                cashier->PlaySequence("highFive", kEndless);
            }
            if (At(4.0f) && cashier) cashier->PlaySequence("surprised", 5);
            Outro12Follow(cashier, kOutro12Cashier);
            if (At(7.0f) && hat) hat->PlaySequence("taunt", kOnce);
            Outro12Follow(hat, kOutro12HatTaunt);
            After(12.0f, 3);
            break;
        case 3:
            if (At(3.0f)) {
                RequestFighterState(fighter, kOutro12ShopState);
                if (anim) anim->GetRenderObject().m_depthOffset = -0.75f;
            }
            if (auto* hatNpc = static_cast<NPCEntity*>(m_hat.Get())) {
                if (fighter) hatNpc->FaceActor(*fighter);
            }
            if (At(4.1f) && cashier) cashier->PlaySequence("wave", kOnce);
            After(9.0f, 4);
            break;
        default: break;
    }
}
