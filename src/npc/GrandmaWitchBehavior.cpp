#include "npc/GrandmaWitchBehavior.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "math/tbMathUtil.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "towns/AirshipHubScene.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

const tbVector3 kWitchRestRaise(0.0f, 0.8f, 0.0f);
constexpr f32 kWitchHoverZ = 1.7f, kWitchFlightZ = -0.6f;
constexpr f32 kWitchReturnWait = 5.0f;
constexpr f32 kWitchTalkHold = 1.5f;
constexpr int32 kWitchSound_Arrive = 817, kWitchSound_Leave = 681, kWitchSound_Whoosh = 206;
constexpr int32 kWitchFireEffect = 4;
constexpr f32 kWitchTrailBehind = 2.8f;

}  // namespace

GrandmaWitchBehavior::GrandmaWitchBehavior(const Context& context) : ShipCrewBehavior(context) {
    if (m_npcComponent) {
        m_npcComponent->m_interactX = 4.5f;
        m_npcComponent->m_interactY = 1.4f;
        m_npcComponent->m_promptHeight = -0.8f;
        m_npcComponent->m_approachInner = 0.8f;
        m_npcComponent->m_approachOuter = 0.8f;
    }
    if (m_npc) m_start = m_end = m_rest = m_npc->GetPosition() + kWitchRestRaise;
    m_wait = 0.0f;
    m_state.SetState(tbGameFlow::GetState() == kGameState_EndingFlyBy ? kState_FlyByWait : kState_Away);
}

GrandmaWitchBehavior::~GrandmaWitchBehavior() = default;

bool GrandmaWitchBehavior::MayArrive() { return !AirshipHubScene::IsNotSettled(); }

void GrandmaWitchBehavior::SetZ(f32 z) {
    if (!m_anim) return;
    tbVector3 offset = m_anim->GetOffset();
    offset.z = z;
    m_anim->SetOffset(offset);
}

void GrandmaWitchBehavior::StartFlight(const tbVector3& from, const tbVector3& to, uint32 curveX, f32 secondsX,
                                       uint32 curveY, f32 secondsY) {
    m_start = from;
    m_end = to;
    m_tweenX.Start(curveX, secondsX);
    m_tweenY.Start(curveY, secondsY);
}

void GrandmaWitchBehavior::Fly(f32 dt, bool advance) {
    if (!m_npc) return;
    const tbVector3 at = m_npc->GetPosition();
    m_npc->SetPosition(tbVector3(m_start.x + (m_end.x - m_start.x) * m_tweenX.m_value,
                                 m_start.y + (m_end.y - m_start.y) * m_tweenY.m_value, at.z));
    if (!advance) return;
    m_tweenX.Update(dt);
    m_tweenY.Update(dt);
}

void GrandmaWitchBehavior::DebrisTrail() {
    if (!m_env || !m_npc) return;
    const f32 behind = m_npc->IsFacingLeft() ? kWitchTrailBehind : -kWitchTrailBehind;
    DebrisEffect::SpawnRandomPiece(m_env, m_npc->GetPosition() + tbVector3(behind, 0.0f, 0.0f),
                                   m_npc->IsFacingLeft() ? 1.0f : -1.0f);
}

void GrandmaWitchBehavior::Update(float dt) {
    m_state.Update(dt);
    m_sound.Update(dt);
}

void GrandmaWitchBehavior::OnEnterState() {
    if (!m_npc || !m_anim) return;
    const tbVector3 at = m_npc->GetPosition();
    switch (m_state.GetState()) {
        case kState_Away:
            m_anim->SetSpeed(0.0f);
            m_anim->SetVisible(false);
            if (m_npcComponent) m_npcComponent->m_interactEnabled = false;
            m_npc->SetPosition(m_rest);
            break;
        case kState_Arrive:
        case kState_FlyByArrive: {
            const bool flyBy = m_state.GetState() == kState_FlyByArrive;
            m_anim->PlaySequence("broomBlowing", -1, 1.0f, true);
            const tbVector3 from = at + (flyBy ? tbVector3(40.0f, 4.0f, 0.0f) : tbVector3(19.2f, 2.8f, 0.0f));
            StartFlight(from, at, 17, 1.5f, 17, 1.0f);
            m_npc->SetPosition(from);
            m_anim->SetVisible(true);
            SetZ(kWitchFlightZ);
            if (flyBy)
                m_npc->FaceLeft();
            else
                PlaySound(kWitchSound_Arrive);
            break;
        }
        case kState_Leave:
            m_anim->SetSpeed(1.0f);
            m_anim->PlaySequence("broomIdle", -1, 1.0f, true);
            m_anim->SetVisible(true);
            if (m_npcComponent) m_npcComponent->m_interactEnabled = false;
            StartFlight(at, at + tbVector3(-28.8f, 8.2f, 0.0f), 32, 3.0f, 17, 4.0f);
            m_wait = kWitchReturnWait;
            PlaySound(kWitchSound_Leave);
            break;
        case kState_Hover:
            m_anim->SetSpeed(1.0f);
            m_anim->PlaySequence("broomIdle", -1, 1.0f, true);
            m_anim->SetVisible(true);
            if (m_npcComponent) m_npcComponent->m_interactEnabled = true;
            SetZ(kWitchHoverZ);
            m_start = at;
            SetKey("NPC_statKeeper_01");
            m_wait = 0.0f;
            break;
        case kState_FlyByWait:
            m_anim->SetVisible(false);
            m_npc->SetCullMode(0);
            break;
        case kState_FlyByPause:
            m_anim->PlaySequence("broomIdle", -1, 1.0f, true);
            m_anim->SetVisible(true);
            if (m_npcComponent) m_npcComponent->m_interactEnabled = true;
            SetZ(kWitchFlightZ);
            m_start = at;
            break;
        case kState_FlyByLeave:
            m_anim->PlaySequence("broomIdle", -1, 1.0f, true);
            if (m_npcComponent) m_npcComponent->m_interactEnabled = false;
            StartFlight(at, at + tbVector3(-19.2f, 3.2f, 0.0f), 32, 1.6f, 0, 1.5f);
            SetZ(kWitchFlightZ);
            break;
        case kState_FireDive:
            m_anim->PlaySequence("broomFire", -1, 1.0f, true);
            StartFlight(at, at + tbVector3(-6.4f, -38.4f, 0.0f), 2, 1.0f, 0, 3.0f);
            if (tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr) camera->AddShake(20.0f, 0.3f);
            if (m_env) {
                for (int32 i = 0; i < 4; ++i) {
                    const tbVector3 offset(4.0f * f32(i % 2) - 2.0f, 4.0f * f32(i / 2) - 2.0f, 0.0f);
                    m_env->AddActor(new AnimEffect(m_env, at + offset, kWitchFireEffect, false));
                }
            }
            break;
        default: break;
    }
    m_anim->Update(0.0f);
}

void GrandmaWitchBehavior::UpdateState() {
    if (!m_npc || !m_anim) return;
    const f32 dt = m_state.GetDeltaTime();
    const f32 time = m_state.GetTimeInState();
    const bool talking = m_npcComponent && m_npcComponent->m_talking;
    switch (m_state.GetState()) {
        case kState_Away:
            if (time >= m_wait && MayArrive()) m_state.SetState(kState_Pause);
            break;
        case kState_Arrive:
            Fly(dt);
            if (m_state.PassedTime(0.475f)) SetZ(kWitchHoverZ);
            if (m_tweenX.IsDone() && m_tweenY.IsDone()) m_state.SetState(kState_Hover);
            break;
        case kState_Pause:
            if (time > 2.0f) m_state.SetState(kState_Arrive);
            break;
        case kState_Leave:
            if (m_state.PassedTime(1.4f)) SetZ(kWitchFlightZ);
            if (m_state.PassedTime(1.7f)) {
                PlaySound(kWitchSound_Whoosh);
                m_anim->PlaySequence("broomBlowing", -1, 1.0f, true);
            }
            if (time > 1.2f) DebrisTrail();
            Fly(dt);
            if (m_tweenX.IsDone() && m_tweenY.IsDone()) m_state.SetState(kState_Away);
            break;
        case kState_Hover:
            m_npc->SetPosition(tbVector3(m_npc->GetPosition().x, m_start.y + 0.2f * std::sin(kTwoPi * time / 3.0f),
                                         m_npc->GetPosition().z));
            if (talking) {
                m_wait = kWitchTalkHold;
            } else if (m_wait > 0.0f) {
                m_wait -= dt;
                if (m_wait <= 0.0f) m_state.SetState(kState_Leave);
            }
            break;
        case kState_FlyByWait: {
            const tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr;
            const tbVector3 at = m_npc->GetPosition();
            if (camera && camera->IsPointOnScreen(at.x, at.y, at.z, 1.0f, false)) m_state.SetState(kState_FlyByArrive);
            break;
        }
        case kState_FlyByArrive:
            Fly(dt, time > 0.75f);
            SetZ(kWitchFlightZ);
            DebrisTrail();
            if (m_tweenX.IsDone() && m_tweenY.IsDone()) m_state.SetState(kState_FlyByPause);
            break;
        case kState_FlyByPause:
            Fly(dt);
            DebrisTrail();
            if (time >= 0.1f) {
                m_npc->SetCullMode(4);
                m_state.SetState(kState_FlyByLeave);
            }
            break;
        case kState_FlyByLeave:
            Fly(dt);
            if (time > 0.3f) {
                if (!m_anim->IsPlaying("broomBlowing")) m_anim->PlaySequence("broomBlowing", -1, 1.0f, true);
                DebrisTrail();
            }
            if (time >= 1.4f) m_state.SetState(kState_FireDive);
            break;
        case kState_FireDive:
            Fly(dt);
            if (m_tweenX.IsDone()) {
                m_start.x = m_npc->GetPosition().x;
                m_end.x = m_start.x + 6.4f;
                m_npc->FlipFacing();
                m_tweenX.Start(2, 1.5f);
            }
            break;
        default: break;
    }
}
