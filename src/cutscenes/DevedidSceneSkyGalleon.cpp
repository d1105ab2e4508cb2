#include "cutscenes/DevedidSceneSkyGalleon.h"

#include "cutscenes/CameraController.h"
#include "cutscenes/CinemaCast.h"
#include "cutscenes/DevedidSceneCast.h"
#include "framework/gkEnv.h"
#include "npc/NPCEntity.h"
#include "objects/FlyingSkiff.h"
#include "towns/ZadorazirOdaderBoat.h"

namespace {

constexpr uint32 kGalleonBobCurve = kTweenCurve_OutSine;
constexpr uint32 kGalleonBobBackCurve = kTweenCurve_InOutSine;
constexpr uint32 kGalleonRiseCurve = kTweenCurve_InOutQuad;
constexpr f32 kGalleonSeekStep = 1.0f / 60.0f;
constexpr f32 kGalleonShakeAt = 0.4f, kGalleonShake = 3.0f, kGalleonShakeFor = 4.0f;
constexpr uint32 kGalleonMaxSkiffs = 256;

bool s_galleonToldFlyer = false;

}  // namespace

DevedidSceneSkyGalleon::DevedidSceneSkyGalleon(gkEnv* env, CameraController* controller)
    : CinemaEvent(env, controller) {
    m_bob.Start(kGalleonBobCurve, kBobFor);
    m_bob.SeekToValue(0.5f, kGalleonSeekStep, false);
    m_stateMachine.SetState(kState_Search);
}

void DevedidSceneSkyGalleon::FindCast() {
    if (tbActor* flyer = DevedidSceneCast::FindNpc(m_env, "wmK")) {
        m_flyer.Set(flyer);
        m_start = m_target = flyer->GetPosition();
        m_stateMachine.SetState(kState_Laugh);
    }
    if (!m_edge.Get()) m_edge.Set(DevedidSceneCast::FindNpc(m_env, "edge"));
}

void DevedidSceneSkyGalleon::ReleaseSkiffs() {
    if (!m_env) return;
    tbActor* found[kGalleonMaxSkiffs];
    const uint32 n = m_env->FindActorsByType(kGalleonMaxSkiffs, found, FlyingSkiff::kTypeKey);
    for (uint32 i = 0; i < n; ++i) {
        if (auto* skiff = dynamic_cast<FlyingSkiff*>(found[i])) skiff->ClearStartFlag();
    }
    // The level's airships wait hidden until the skiffs go; then they cross the sky too.
    const uint32 boats = m_env->FindActorsByType(kGalleonMaxSkiffs, found, ZadorazirOdaderBoat::kTypeKey);
    for (uint32 i = 0; i < boats; ++i) {
        if (auto* boat = dynamic_cast<ZadorazirOdaderBoat*>(found[i])) boat->SetHoldHidden(false);
    }
}

void DevedidSceneSkyGalleon::OnEnterState() {
    tbActor* flyer = m_flyer.Get();
    switch (m_stateMachine.GetState()) {
        case kState_Search: FindCast(); break;
        case kState_Laugh: CinemaCast::Play(flyer, "attackLaugh", -1); break;
        case kState_Rise:
            CinemaCast::Play(flyer, "flyingIdle", -1);
            m_moveX.Start(kGalleonRiseCurve, kRiseFor);
            m_moveY.Start(kGalleonRiseCurve, kRiseFor);
            if (flyer) m_start = flyer->GetPosition();
            m_target = m_start + kRise;
            break;
        case kState_Summon:
            CinemaCast::Play(flyer, "summonLoop", -1);
            m_bob.SeekToValue(0.5f, kGalleonSeekStep, true);
            ReleaseSkiffs();
            break;
        default: break;
    }
}

void DevedidSceneSkyGalleon::UpdateState() {
    const f32 dt = m_stateMachine.GetDeltaTime();
    tbActor* flyer = m_flyer.Get();
    const int32 state = m_stateMachine.GetState();
    if (state == kState_Search) {
        // A flyer that was not there when the scene began may still come.
        if (!flyer) FindCast();
        if (!m_flyer.Get()) CinemaCast::NoteMissing(s_galleonToldFlyer, "DevedidSceneSkyGalleon", "wmK");
        return;
    }
    if (!flyer) return;
    switch (state) {
        case kState_Laugh:
            if (m_stateMachine.GetTimeInState() > kLaughFor) m_stateMachine.SetState(kState_Rise);
            break;
        case kState_Rise: {
            const tbVector3 p = flyer->GetPosition();
            flyer->SetPosition(tbVector3(m_start.x + (m_target.x - m_start.x) * m_moveX.m_value,
                                         m_start.y + (m_target.y - m_start.y) * m_moveY.m_value, p.z));
            m_moveX.Update(dt);
            m_moveY.Update(dt);
            if (m_moveY.IsDone()) m_stateMachine.SetState(kState_Summon);
            break;
        }
        case kState_Summon: {
            m_bob.Update(dt);
            if (m_bob.IsDone()) {
                m_bob.Start(kGalleonBobBackCurve, kBobFor);
                m_bobFlipped = !m_bobFlipped;
            }
            const f32 swing = m_bob.m_value * 2.0f * kBobReach;
            m_bobOffset = m_bobFlipped ? kBobReach - swing : swing - kBobReach;
            flyer->SetPosition(tbVector3(m_target.x, m_target.y + m_bobOffset, m_target.z));
            if (m_stateMachine.PassedTime(kGalleonShakeAt)) CinemaCast::Shake(m_env, kGalleonShake, kGalleonShakeFor);
            tbActor* edge = m_edge.Get();
            if (m_stateMachine.PassedTime(kPraiseAt)) {
                CinemaCast::Play(edge, "praiseIntro", 1, 1.0f, true);
            } else if (m_stateMachine.GetTimeInState() > kPraiseAt && CinemaCast::HasRunOut(edge)) {
                CinemaCast::Play(edge, "praiseIdle", -1);
            }
            break;
        }
        default: break;
    }
}
