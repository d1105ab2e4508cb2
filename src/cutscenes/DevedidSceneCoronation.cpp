#include "cutscenes/DevedidSceneCoronation.h"

#include "anim/tbAnimComponent.h"
#include "core/tbLogOnce.h"
#include "cutscenes/CameraController.h"
#include "cutscenes/CinemaCast.h"
#include "cutscenes/DevedidSceneCast.h"
#include "effects/LightningFlashComponent.h"
#include "framework/gkEnv.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "npc/NPCEntity.h"

namespace {

constexpr uint32 kCoronationBowCurve = kTweenCurve_InOutQuad;
constexpr f32 kCoronationKneelsAbove = 0.95f;
constexpr f32 kCoronationStandSpeed = 0.5f;
constexpr f32 kCoronationShakeA = 10.0f, kCoronationShakeAFor = 0.8f;
constexpr f32 kCoronationShakeB = 4.0f, kCoronationShakeBFor = 1.2f;

bool s_coronationToldKnights = false;
bool s_coronationToldCourt = false;

}  // namespace

DevedidSceneCoronation::DevedidSceneCoronation(gkEnv* env, CameraController* controller)
    : CinemaEvent(env, controller) {
    m_stateMachine.SetState(kState_Gather);
}

void DevedidSceneCoronation::Gather() {
    NPCEntity* npcs[CinemaCast::kSearchCount];
    const uint32 n = CinemaCast::FindNpcs(m_env, npcs, CinemaCast::kSearchCount);
    for (uint32 i = 0; i < n; ++i) {
        NPCEntity* npc = npcs[i];
        if (npc->IsNamed("towerRuzezeing")) {
            if (m_knightCount < kMaxKnights) {
                m_knights[m_knightCount++].Set(npc);
            } else {
                tbLogOnce(s_coronationToldKnights, "DevedidSceneCoronation: more than %d knights; the rest stand\n",
                          kMaxKnights);
            }
        }
        if (npc->IsNamed("hesmalin")) m_hesmalin.Set(npc);
        if (npc->IsNamed("devedid")) {
            m_devedid.Set(npc);
            if (tbAnimComponent* anim = npc->GetAnim()) anim->SetOverridePalette(DevedidSceneCast::HeroPalette());
        }
        // The search runs again while no knight has come: every NPC lights up with the storm once.
        if (!npc->FindComponent<LightningFlashComponent>()) {
            auto* flash = new LightningFlashComponent(npc);
            flash->SetTargets(npc, npc->GetAnim());
            npc->AddComponent(flash, true);
        }
    }
}

void DevedidSceneCoronation::OnEnterState() {
    switch (m_stateMachine.GetState()) {
        case kState_Kneel:
            for (int32 i = 0; i < m_knightCount; ++i)
                m_delays[i] = f32(tbRandom::Next()) / 2147483647.0f * kKneelDelayMax;
            break;
        case kState_Bow:
            m_tween.Start(kCoronationBowCurve, kBowTweenFor);
            if (tbActor* devedid = m_devedid.Get()) m_devedidStart = devedid->GetPosition();
            break;
        case kState_Stand: CinemaCast::Play(m_hesmalin.Get(), "stand", 1, kCoronationStandSpeed, true); break;
        case kState_Raise: CinemaCast::Play(m_hesmalin.Get(), "armsRaise", 1, 1.0f, true); break;
        default: break;
    }
}

void DevedidSceneCoronation::UpdateState() {
    const f32 dt = m_stateMachine.GetDeltaTime();
    const f32 t = m_stateMachine.GetTimeInState();
    tbActor* hesmalin = m_hesmalin.Get();
    switch (m_stateMachine.GetState()) {
        case kState_Gather:
            if (m_knightCount == 0) Gather();
            if (m_stateMachine.PassedTime(kGatherFor)) {
                if (!hesmalin || !m_devedid.Get())
                    CinemaCast::NoteMissing(s_coronationToldCourt, "DevedidSceneCoronation", "hesmalin or devedid");
                m_stateMachine.SetState(kState_Kneel);
            }
            break;
        case kState_Kneel:
            for (int32 i = 0; i < m_knightCount; ++i) {
                m_delays[i] -= dt;
                if (m_delays[i] <= 0.0f) CinemaCast::Play(m_knights[i].Get(), "idleBackKneel", -1);
            }
            if (t > kKneelFor) m_stateMachine.SetState(kState_Bow);
            break;
        case kState_Bow:
            m_tween.Update(dt);
            if (tbActor* devedid = m_devedid.Get()) {
                tbVector3 at;
                LerpVector(at, m_devedidStart, m_devedidStart + kBowDrop, m_tween.m_value);
                devedid->SetPosition(at);
                if (m_tween.m_value > kCoronationKneelsAbove) CinemaCast::Play(devedid, "idleBackKneel", -1);
            }
            if (m_stateMachine.PassedTime(kBowFor)) m_stateMachine.SetState(kState_Stand);
            break;
        case kState_Stand:
            if (CinemaCast::HasRunOut(hesmalin)) CinemaCast::Play(hesmalin, "idleFront", -1);
            if (m_stateMachine.PassedTime(kStandFor)) m_stateMachine.SetState(kState_Raise);
            break;
        case kState_Raise:
            if (CinemaCast::HasRunOut(hesmalin)) CinemaCast::Play(hesmalin, "armsRaiseHold", -1);
            if (m_stateMachine.PassedTime(kStrikeFrom)) {
                CinemaCast::Shake(m_env, kCoronationShakeA, kCoronationShakeAFor);
                CinemaCast::Shake(m_env, kCoronationShakeB, kCoronationShakeBFor);
            }
            DevedidSceneCast::SetFirstStrobe(t > kStrikeFrom && t < kStrikeTo);
            break;
        default: break;
    }
}
