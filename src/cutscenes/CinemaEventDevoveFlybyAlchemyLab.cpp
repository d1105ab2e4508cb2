#include "cutscenes/CinemaEventDevoveFlybyAlchemyLab.h"

#include "cutscenes/CameraController.h"
#include "cutscenes/CinemaCast.h"
#include "effects/AnimEffect.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "objects/CatapultWarp.h"
#include "physics/tbPhysicsUtils.h"

namespace {

constexpr const char* kLabScene = "CinemaEventDevoveFlybyAlchemyLab";
constexpr f32 kLabGreetAt = 14.5f;
constexpr f32 kLabWalkSpeed = 8.0f;
constexpr f32 kLabWalkFor = 0.4f;
constexpr f32 kLabReplyAt = 0.3f;
constexpr f32 kLabHeartsAt = 0.8f;
constexpr int32 kLabHeartsEffect = 18;
constexpr tbVector3 kLabHeartsOffset(0.25f, 4.0f, 0.0f);
constexpr f32 kLabHeartsBlinkAt = 1.0f;
constexpr f32 kLabHeartsGoneAt = 1.8f;

constexpr f32 kLabFirstLaunchAt = 13.0f;
constexpr f32 kLabLaunchWait = 28.0f / 60.0f;
constexpr f32 kLabFlightFor = 2.0f;
constexpr f32 kLabFlightSpeed = 100.0f;
constexpr f32 kLabHopBase = 0.5f;
constexpr f32 kLabHopNextScale = 0.45f, kLabHopNextBase = 0.35f;
constexpr f32 kLabGravity = -64.0f;
constexpr f32 kLabJumpUpSpeed = 10.0f;
constexpr f32 kLabOperatorTurnsAt = 0.3f;
constexpr f32 kLabJumpFor = 1.1f;
constexpr f32 kLabSecondHopLow = 0.5f, kLabSecondHopHigh = 1.5f;
constexpr f32 kLabSecondNextLow = 0.35f, kLabSecondNextHigh = 1.0f;

/// Told once per run, whichever scene of this class finds the member missing.
bool s_labToldGreeters = false;
bool s_labToldCatapult = false;
bool s_labToldLaunchers = false;

}  // namespace

CinemaEventDevoveFlybyAlchemyLab::CinemaEventDevoveFlybyAlchemyLab(gkEnv* env, CameraController* controller)
    : CinemaEvent(env, controller) {}

void CinemaEventDevoveFlybyAlchemyLab::FindCast() {
    if (!m_zidev.Get()) m_zidev.Set(CinemaCast::FindBySpawnName(m_env, "zidev"));
    if (!m_falkes.Get()) m_falkes.Set(CinemaCast::FindBySpawnName(m_env, "falkes"));
    if (!m_catapult.Get()) m_catapult.Set(CinemaCast::FindBySpawnName(m_env, "catapult"));
    if (!m_launch1.Get()) {
        m_launch1.Set(CinemaCast::FindBySpawnName(m_env, "launch_1"));
        m_launch2.Set(CinemaCast::FindBySpawnName(m_env, "launch_2"));
        m_operator.Set(CinemaCast::FindBySpawnName(m_env, "operator"));
    }
    if (!m_zidev.Get() || !m_falkes.Get()) CinemaCast::NoteMissing(s_labToldGreeters, kLabScene, "zidev or falkes");
    if (!m_catapult.Get()) CinemaCast::NoteMissing(s_labToldCatapult, kLabScene, "catapult");
    if (!m_launch1.Get() || !m_launch2.Get() || !m_operator.Get()) {
        CinemaCast::NoteMissing(s_labToldLaunchers, kLabScene, "launch_1, launch_2 or operator");
    }
}

void CinemaEventDevoveFlybyAlchemyLab::UpdateGreeting(f32 dt) {
    tbActor* zidev = m_zidev.Get();
    tbActor* falkes = m_falkes.Get();
    const auto next = [this](int32 step) {
        m_greetingStep = step;
        m_greetingTime = 0.0f;
    };
    switch (m_greetingStep) {
        case 0:
            if (m_greetingTime > kLabGreetAt) next(1);
            break;
        case 1:
            if (zidev) {
                zidev->FaceRight();
                CinemaCast::Play(zidev, "walk", -1);
                CinemaCast::Nudge(zidev, tbVector3(kLabWalkSpeed * dt, 0.0f, 0.0f));
            }
            if (m_greetingTime > kLabWalkFor) {
                CinemaCast::Play(zidev, "idle", -1);
                next(2);
            }
            break;
        case 2:
            if (m_greetingTime > kLabReplyAt) CinemaCast::Play(falkes, "conversationIdle", -1);
            if (m_greetingTime > kLabHeartsAt && zidev && falkes) {
                next(3);
                const tbVector3 mid = (zidev->GetPosition() + falkes->GetPosition()) * 0.5f + kLabHeartsOffset;
                auto* hearts = new AnimEffect(m_env, mid, kLabHeartsEffect, false);
                m_env->AddActor(hearts);
                m_hearts.Set(hearts);
            }
            break;
        case 3:
            if (auto* hearts = static_cast<AnimEffect*>(m_hearts.Get())) {
                CinemaCast::Nudge(hearts, tbVector3(0.0f, dt, 0.0f));
                if (m_greetingTime > kLabHeartsBlinkAt) hearts->m_blink = true;
                if (m_greetingTime > kLabHeartsGoneAt) {
                    hearts->Destroy();
                    m_hearts.Set(nullptr);
                    m_greetingStep = 4;
                }
            }
            break;
        default: break;
    }
}

void CinemaEventDevoveFlybyAlchemyLab::Launch() {
    // The scripted launch swings the arm and resets; it never sends anyone to another level.
    if (auto* catapult = dynamic_cast<CatapultWarp*>(m_catapult.Get())) catapult->Trigger();
    ++m_launches;
}

void CinemaEventDevoveFlybyAlchemyLab::Hop(tbActor* hopper, f32& timer, f32 dt, f32 low, f32 high) {
    if (!hopper) return;
    timer -= dt;
    if (timer <= 0.0f) {
        hopper->FlipFacing();
        timer = low < 0.0f ? tbRandom::Unit() * kLabHopNextScale + kLabHopNextBase : tbRandom::Range(low, high);
    }
}

void CinemaEventDevoveFlybyAlchemyLab::Jump(f32 dt) {
    tbActor* jumper = m_launch2.Get();
    if (!jumper) return;
    m_velocity += m_acceleration * (dt * 0.5f);
    jumper->SetPosition(jumper->GetPosition() + m_velocity * dt);
    const f32 ground = CinemaCast::GetSpawnPosition(m_launch1.Get()).y;
    if (ground < jumper->GetPosition().y) {
        m_airborne = 1;
    } else if (m_airborne) {
        CinemaCast::Play(jumper, "idle", -1);
        jumper->SetPosition(tbVector3(jumper->GetPosition().x, ground, jumper->GetPosition().z));
        m_velocity = tbVector3();
        m_acceleration = tbVector3();
    }
    m_velocity += m_acceleration * (dt * 0.5f);
}

void CinemaEventDevoveFlybyAlchemyLab::UpdateCatapult(f32 dt) {
    tbActor* first = m_launch1.Get();
    tbActor* second = m_launch2.Get();
    tbActor* op = m_operator.Get();
    const tbVector3 flight(kLabFlightSpeed * dt, kLabFlightSpeed * dt, 0.0f);
    switch (m_step) {
        case 0:
            if (m_time > kLabFirstLaunchAt) {
                NextStep(1);
                Launch();
            }
            break;
        case 1:
            if (m_time > kLabLaunchWait) {
                NextStep(2);
                m_hopTimer2 = tbRandom::Unit() + kLabHopBase;
                m_hopTimerOperator = tbRandom::Unit() + kLabHopBase;
            }
            break;
        case 2:
            CinemaCast::Play(first, "bombJump", -1);
            CinemaCast::Play(second, "excited", -1);
            CinemaCast::Play(op, "excited", -1);
            Hop(second, m_hopTimer2, dt, -1.0f, 0.0f);
            Hop(op, m_hopTimerOperator, dt, -1.0f, 0.0f);
            CinemaCast::Nudge(first, flight);
            if (m_time > kLabFlightFor && second && first) {
                NextStep(3);
                second->FaceRight();
                CinemaCast::Play(second, "idle", -1);
                m_acceleration = tbVector3(0.0f, kLabGravity, 0.0f);
                m_velocity = tbPhysicsUtils::ComputeLaunchVelocity(
                    second->GetPosition(), CinemaCast::GetSpawnPosition(first), kLabGravity, kLabJumpUpSpeed, true);
            }
            break;
        case 3:
            if (m_time > kLabOperatorTurnsAt && op) {
                op->FaceLeft();
                CinemaCast::Play(op, "idle", -1);
            }
            CinemaCast::Play(second, "jump", -1);
            Jump(dt);
            if (m_time > kLabJumpFor) {
                m_velocity = tbVector3();
                m_acceleration = tbVector3();
                NextStep(4);
                Launch();
            }
            break;
        case 4:
            if (m_time > kLabLaunchWait) {
                NextStep(5);
                m_hopTimer2 = tbRandom::Range(kLabSecondHopLow, kLabSecondHopHigh);
                m_hopTimerOperator = tbRandom::Range(kLabSecondHopLow, kLabSecondHopHigh);
            }
            break;
        case 5:
            CinemaCast::Play(second, "bombJump", -1);
            CinemaCast::Play(op, "excited", -1);
            Hop(op, m_hopTimerOperator, dt, kLabSecondNextLow, kLabSecondNextHigh);
            CinemaCast::Nudge(second, flight);
            if (m_time > kLabFlightFor) NextStep(6);
            break;
        default: break;
    }
}

void CinemaEventDevoveFlybyAlchemyLab::Update(float dt) {
    AdvanceClock(dt);
    m_greetingTime += dt;
    FindCast();
    UpdateGreeting(dt);
    UpdateCatapult(dt);
}
