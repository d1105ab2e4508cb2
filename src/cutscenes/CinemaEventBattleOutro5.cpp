#include "cutscenes/CinemaEventBattleOutro5.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbSplineComponent.h"
#include "core/tbAssert.h"
#include "effects/SpakEffect.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/FlagsComponent.h"
#include "framework/gkEnv.h"
#include "player/Player.h"

namespace {

constexpr CinemaEventBattle::JumpHold kOutro5Jumps[] = {
    {3.35f, 0.1f}, {4.1f, 0.05f}, {6.55f, 8.0f / 60.0f}, {9.0f, 0.1f}, {11.0f, 8.0f / 60.0f}};
constexpr const char* kOutro5JumpLog = "Jump: %f\n";
constexpr f32 kOutro5RunSpeed = 8.0f;
constexpr f32 kOutro5DashSpeed = 12.0f;
constexpr f32 kOutro5DollySpeed = 2.35f;
constexpr uint32 kOutro5SlideCurve = 17;
constexpr f32 kOutro5SlideTime = 14.0f / 60.0f;
constexpr int32 kOutro5SlideSpak = 0;
constexpr uint32 kOutro5SlideFlag = 4;
constexpr tbVector3 kOutro5SpakOffset = {-1.23f, -1.4f, 0.0f};
constexpr f32 kOutro5EndSlack = 0.1f;

}  // namespace

CinemaEventBattleOutro5::CinemaEventBattleOutro5(gkEnv* env, BattleSceneController* controller)
    : CinemaEventBattle(env, controller) {
    m_stateMachine.SetState(0, false);
}

CinemaEventBattleOutro5::~CinemaEventBattleOutro5() = default;

void CinemaEventBattleOutro5::OnEnterState() {
    Player* fighter = GetFighter();
    switch (State()) {
        case 0:
            RequestFighterState(fighter, kFighterIdleState);
            SetRunSpeed(fighter, kOutro5RunSpeed);
            break;
        case 1:
            Press(fighter, kButton_Left, true);
            m_jumpTimer = 0.0f;
            break;
        case 2: RequestFighterState(fighter, kFighterIdleState); break;
        case 3:
            SetRunSpeed(fighter, kOutro5RunSpeed);
            Press(fighter, kButton_Left, true);
            if (tbSplineComponent* dolly = GetDolly()) {
                dolly->SetSpeedOverride(kOutro5DollySpeed);
                dolly->SetPaused(false);
            }
            SetRunSpeed(fighter, kOutro5DashSpeed);
            break;
        default: break;
    }
}

void CinemaEventBattleOutro5::HoldOnSlide(Player* fighter) const {
    tbPhysicsComponentBox2D* body = fighter ? fighter->GetBody() : nullptr;
    if (!body) return;
    tbVector3 move = body->GetMovement();
    move.y = 0.0f;
    body->SetMovement(move);
    tbPhysicsUtils::SetBodyVelocity(body, tbVector3(tbPhysicsUtils::GetBodyVelocity(body).x, 0.0f, 0.0f));
    body->SetCollisionFilter(0, 0);
}

void CinemaEventBattleOutro5::UpdateRun() {
    Player* fighter = GetFighter();
    tbAnimComponent* anim = AnimOf(fighter);
    const f32 t = T();
    UpdateJumpHolds(fighter, kOutro5Jumps, int32(TB_ARRAY_SIZE(kOutro5Jumps)), &m_jumpTimer, kOutro5JumpLog);
    if (At(5.0f)) {
        Play(fighter, "slide", kEndless);
        if (fighter) {
            const tbVector3 at = fighter->GetPosition() + fighter->ApplyFacingToVector(kOutro5SpakOffset);
            auto* spak = new (std::nothrow)
                SpakEffect(m_env, at, fighter->IsFacingRight() ? -1.0f : 1.0f, kOutro5SlideSpak, 0.0f);
            if (spak && spak->GetAnim()) spak->GetAnim()->SetFrame(1);
            AddEffect(spak, true);
            HoldOnSlide(fighter);
            fighter->GetFlags().ClearFlags(kOutro5SlideFlag);
        }
        m_slide.Start(kOutro5SlideCurve, kOutro5SlideTime);
    } else if (anim && anim->IsPlaying("slide")) {
        HoldOnSlide(fighter);
        if (t >= 6.05f) m_slide.Update(Dt());
        SetRunSpeed(fighter, (1.0f - m_slide.m_value) * 10.0f + 1.0f);
        if (t >= 6.4f && fighter) {
            Play(fighter, "runLoop", kEndless);
            fighter->ApplyGravity();
            fighter->RestoreCollisionFilter();
            SetRunSpeed(fighter, kOutro5RunSpeed);
        }
    }
    PressOnce(fighter, kButton_Down, 9.25f);
    PressOnce(fighter, kButton_Attack, 13.1f);
    if (At(13.4f)) {
        Press(fighter, kButton_Left, false);
        Request(2);
    }
}

void CinemaEventBattleOutro5::UpdateState() {
    Player* fighter = GetFighter();
    tbAnimComponent* anim = AnimOf(fighter);
    switch (State()) {
        case 0: Request(1); break;
        case 1: UpdateRun(); break;
        case 2:
            if (At(1.25f) && GetDolly()) GetDolly()->SetPaused(true);
            if (At(1.0f) && anim) anim->PlaySequence("taunt", kOnce, 0.0f);
            if (T() >= 9.0f) Request(3);
            break;
        case 3: {
            tbVector3 end;
            if (fighter && GetMarker("player_end", &end) && end.x + kOutro5EndSlack >= fighter->GetPosition().x) {
                fighter->SetPosition(tbVector3(end.x + kOutro5EndSlack, fighter->GetPosition().y, 0.0f));
                fighter->Halt();
                Press(fighter, kButton_Left, false);
                Request(4);
            }
            break;
        }
        case 4:
            if (At(1.0f)) {
                EnterPoseState(fighter);
                Play(fighter, "celebrateIntro", kOnce);
            }
            if (HasFinished(anim, "celebrateIntro")) Play(fighter, "celebrate", kEndless, 0.0f);
            break;
        default: break;
    }
}
