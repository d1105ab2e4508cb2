#include "cutscenes/CinemaEventBattleOutro18.h"

#include <cstdio>
#include <new>

#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "effects/SpakEffect.h"
#include "framework/gkEnv.h"
#include "npc/NPCEntity.h"
#include "player/Player.h"

namespace {

constexpr const char* kOutro18GuardName = "ga_%i";
constexpr f32 kOutro18GuardSpeed = -3.75f;
constexpr f32 kOutro18KingSpeed = -4.0f;
constexpr f32 kOutro18GuardDepths[] = {1.0f, 1.1f, 2.2f, 2.3f, 2.4f};
constexpr f32 kOutro18KingDepth = 0.8f;
constexpr int32 kOutro18Exclamation = 12;
constexpr f32 kOutro18ExclamationLife = 0.8f;

struct Outro18Kneel {
    f32 at;
    int32 guard;
};
constexpr Outro18Kneel kOutro18Kneels[] = {{3.0f, 0}, {3.1f, 1}, {3.25f, 3}, {3.05f, 4}, {8.3f, 2}};

tbAnimComponent* Outro18Anim(NPCEntity* npc) { return npc ? npc->GetAnim() : nullptr; }

void Outro18Play(NPCEntity* npc, const char* name, int32 loops) {
    if (tbAnimComponent* anim = Outro18Anim(npc)) anim->PlaySequence(name, loops);
}

void Outro18Depth(NPCEntity* npc, f32 z) {
    if (tbAnimComponent* anim = Outro18Anim(npc)) anim->GetRenderObject().m_depthOffset = z;
}

}  // namespace

CinemaEventBattleOutro18::CinemaEventBattleOutro18(gkEnv* env, BattleSceneController* controller)
    : CinemaEventBattle(env, controller) {
    m_stateMachine.SetState(0, false);
}

CinemaEventBattleOutro18::~CinemaEventBattleOutro18() = default;

NPCEntity* CinemaEventBattleOutro18::Guard(int32 i) const { return static_cast<NPCEntity*>(m_guards[i].Get()); }

NPCEntity* CinemaEventBattleOutro18::King() const { return static_cast<NPCEntity*>(m_king.Get()); }

void CinemaEventBattleOutro18::WalkTo(NPCEntity* npc, const char* marker, f32 speed, const char* arrive) {
    tbVector3 stop;
    if (!npc || !GetMarker(marker, &stop)) return;
    const tbVector3 at = npc->GetPosition();
    if (stop.x >= at.x) {
        npc->SetPosition(tbVector3(stop.x, at.y, stop.z));
        Outro18Play(npc, arrive, kEndless);
    } else {
        npc->SetPosition(at + tbVector3(speed * Dt(), 0.0f, 0.0f));
    }
}

void CinemaEventBattleOutro18::OnEnterState() {
    Player* fighter = GetFighter();
    switch (State()) {
        case 0:
            Play(fighter, "sleep", kEndless, 1.0f, kRestart);
            if (tbAnimComponent* anim = AnimOf(fighter)) anim->GetRenderObject().m_depthOffset = 1.5f;
            for (int32 i = 0; i < kGuardCount; ++i) {
                char name[8];
                std::snprintf(name, sizeof(name), kOutro18GuardName, i);
                m_guards[i].Set(FindNPC(name));
            }
            if (tbAnimComponent* anim = Outro18Anim(Guard(1))) anim->SetFrame(2);
            m_king.Set(FindNPC("doroDoduzu"));
            if (tbAnimComponent* anim = Outro18Anim(King())) anim->SetVisible(false);
            break;
        case 1:
            for (int32 i = 0; i < kGuardCount; ++i) Outro18Depth(Guard(i), kOutro18GuardDepths[i]);
            Outro18Depth(King(), kOutro18KingDepth);
            break;
        case 2:
            if (tbAnimComponent* anim = Outro18Anim(King())) anim->SetVisible(true);
            break;
        default: break;
    }
}

void CinemaEventBattleOutro18::UpdateCoronation(Player* fighter) {
    NPCEntity* king = King();
    tbAnimComponent* kingAnim = Outro18Anim(king);
    tbAnimComponent* anim = AnimOf(fighter);
    NPCEntity* smacker = Guard(2);
    tbAnimComponent* smackerAnim = Outro18Anim(smacker);
    const f32 t = T();
    if (At(1.2f) && kingAnim) kingAnim->PlaySequence("proclamationIntro", kOnce);
    if (HasFinished(kingAnim, "proclamationIntro")) kingAnim->PlaySequence("proclamationIdle", kEndless);
    if (At(10.0f) && kingAnim) kingAnim->PlaySequence("proclamationOutro", kOnce);
    if (HasFinished(kingAnim, "proclamationOutro")) kingAnim->PlaySequence("idle", kEndless);
    if (t >= 12.5f && king) {
        if (kingAnim) kingAnim->PlaySequence("coronation_walk", kEndless);
        king->SetPosition(king->GetPosition() + tbVector3(kOutro18KingSpeed * Dt(), 0.0f, 0.0f));
    }
    for (const Outro18Kneel& kneel : kOutro18Kneels) {
        if (At(kneel.at)) Outro18Play(Guard(kneel.guard), "kneel", kEndless);
    }
    if (At(4.0f)) {
        Outro18Play(smacker, "sleepSmack", kOnce);
        Play(fighter, "sleepNudge", kOnce);
    }
    if (At(5.25f)) {
        Outro18Play(smacker, "sleepSmack2", kOnce);
        Play(fighter, "sleepNudge", kOnce, 1.0f, kRestart);
        if (anim) anim->SetFrame(2);
    }
    if (At(320.0f / 60.0f) && fighter) {
        auto* spak =
            new (std::nothrow) SpakEffect(m_env, fighter->GetPosition() + tbVector3(0.8f, 0, 0), 1.0f, 0, 0.0f);
        if (spak && spak->GetAnim()) spak->GetAnim()->SetSpeed(2.0f);
        AddEffect(spak);
    }
    if (HasFinished(smackerAnim, "sleepSmack2")) {
        smackerAnim->PlaySequence("idle", kEndless);
        smacker->FaceLeft();
    }
    if (At(6.75f)) Outro18Play(smacker, "parryAttack", kOnce);
    if (HasFinished(smackerAnim, "parryAttack")) {
        smacker->FaceRight();
        smackerAnim->PlaySequence("annoyed", kOnce);
    }
    if (At(7.0f) && fighter) {
        if (anim) anim->PlaySequence("shocked", kOnce);
        auto* mark = new (std::nothrow)
            AnimEffect(m_env, fighter->GetPosition() + tbVector3(0.2f, 3.0f, 0.0f), kOutro18Exclamation, false);
        if (mark) mark->SetLifetime(kOutro18ExclamationLife);
        AddEffect(mark);
    }
    if (At(7.8f) && anim) anim->PlaySequence("idle", kOnce);
    if (At(8.5f) && anim) anim->PlaySequence("kneel", kEndless);
}

void CinemaEventBattleOutro18::UpdateState() {
    Player* fighter = GetFighter();
    const f32 dt = Dt();
    switch (State()) {
        case 0:
            for (int32 i = 0; i < 2; ++i) {
                if (NPCEntity* guard = Guard(i))
                    guard->SetPosition(guard->GetPosition() + tbVector3(kOutro18GuardSpeed * dt, 0.0f, 0.0f));
            }
            After(0.5f, 1);
            break;
        case 1:
            WalkTo(Guard(0), "actor_stop_0", kOutro18GuardSpeed, "idleDizadi");
            WalkTo(Guard(1), "actor_stop_1", kOutro18GuardSpeed, "idleDizadi");
            if (At(9.5f) && Guard(0)) Guard(0)->FaceRight();
            if (At(9.75f) && Guard(1)) Guard(1)->FaceRight();
            After(10.1f, 2);
            break;
        case 2:
            WalkTo(King(), "zova_stop", kOutro18KingSpeed, "idle");
            After(2.0f, 3);
            break;
        case 3:
            UpdateCoronation(fighter);
            After(20.0f, 4);
            break;
        default: break;
    }
}
