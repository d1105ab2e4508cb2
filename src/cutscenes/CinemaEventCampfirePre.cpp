#include "cutscenes/CinemaEventCampfirePre.h"

#include "anim/tbAnimComponent.h"
#include "cutscenes/CameraController.h"
#include "cutscenes/CinemaCast.h"
#include "cutscenes/CampfireLooks.h"
#include "framework/DialogueManager.h"
#include "framework/gkEnv.h"
#include "physics/tbActorComponent.h"
#include "scene/tbActor.h"
#include "world/tbGameCamera.h"

namespace {

/// The carrier stops this far left of the controller, after starting half a view further.
constexpr f32 kPreCarrierStopLeft = 8.8f;
constexpr f32 kPreCarrierRunSpeed = 4.75f;
constexpr int32 kPreCarrierPalette = 60;
/// The hero rides this much lower than the carrier's place.
constexpr f32 kPreCarriedDrop = 0.2f;
/// Set down this far right of the carrier, he slides on this much more while asleep.
constexpr f32 kPreSetDownRight = 2.4f;
constexpr f32 kPreSlide = 0.8f;
constexpr f32 kPreSlideSpeed = 1.0f;
constexpr f32 kPreFirstTalkWait = 1.8f;
constexpr const char* kPreFirstTalk = "Ending_Bonfire_01";
constexpr f32 kPreStepAsideSpeed = 4.0f;
constexpr f32 kPreStepAside = 4.8f;
constexpr f32 kPreSecondTalkWait = 1.5f;
constexpr const char* kPreSecondTalk = "Ending_Bonfire_02";
constexpr f32 kPreLeaveSpeed = 8.75f;
constexpr f32 kPreLeave = 16.0f;
/// From this long after leaving the carrier keeps asking for the level to end.
constexpr f32 kPreStopAgain = 2.0f;

}  // namespace

CinemaEventCampfirePre::CinemaEventCampfirePre(gkEnv* env, CameraController* controller, f32 x0, f32 y0, f32 z0)
    : CinemaEvent(env, controller), m_controller(controller) {
    if (controller) controller->StopPath();
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    const f32 halfView = camera ? camera->GetViewWidth() * 0.5f : 0.0f;

    const CinemaCast::Figure carrier = CinemaCast::MakeFigure(
        env, tbVector3(x0 - kPreCarrierStopLeft - halfView, y0, 0.0f),
        CampfireLooks::Bundle(CampfireLooks::kKind_Carrier), CinemaCast::Palette(kPreCarrierPalette));
    m_carrier = carrier.actor;
    m_carrierMover = carrier.mover;
    CinemaCast::Play(carrier.anim, "idle", -1, 1.0f, true);
    if (m_carrierMover) {
        m_carrierMover->SetSpeed(kPreCarrierRunSpeed);
        m_carrierMover->MoveTo(x0 - kPreCarrierStopLeft, y0, z0);
        m_carrierMover->PlayAnim("run", -1, 1.0f);
    }

    const tbVector3 start = m_carrier ? m_carrier->GetPosition() : tbVector3(x0, y0, 0.0f);
    const CinemaCast::Figure hero = CinemaCast::MakeFigure(env, start, CampfireLooks::Bundle(CampfireLooks::kKind_Hero),
                                                           CampfireLooks::HeroPalette());
    m_hero = hero.actor;
    m_heroMover = hero.mover;
    CinemaCast::Play(hero.anim, "runHeld", -1, 1.0f, true);
    if (m_heroMover) m_heroMover->PlayAnim("runHeld", -1, 1.0f);
    KeepCarried();
}

void CinemaEventCampfirePre::KeepCarried() {
    if (m_hero && m_carrier) m_hero->SetPosition(m_carrier->GetPosition() - tbVector3(0.0f, kPreCarriedDrop, 0.0f));
}

bool CinemaEventCampfirePre::WaitCrossed(f32 dt, f32 wait, const char* dialogue) {
    if (!CinemaCast::IsPlaying(m_carrier, "idleCrossed")) {
        m_time = 0.0f;
        CinemaCast::Play(m_carrier, "idleCrossed", -1);
        return false;
    }
    m_time += dt;
    if (m_time <= wait) return false;
    DialogueManager::GetInstance().ShowDialogue(dialogue, true, false);
    return true;
}

void CinemaEventCampfirePre::Update(float dt) {
    if (!m_carrier || !m_hero || !m_carrierMover || !m_heroMover) return;
    switch (m_step) {
        case kStep_Arrive:
            if (!m_carrierMover->IsStopped()) {
                KeepCarried();
            } else if (CinemaCast::IsPlaying(m_carrier, "run")) {
                m_carrierMover->PlayAnim("pickupGK", 1, 1.0f);
                m_hero->SetPosition(m_carrier->GetPosition() + tbVector3(kPreSetDownRight, 0.0f, 0.0f));
                m_heroMover->SetSpeed(kPreSlideSpeed);
                const tbVector3 p = m_hero->GetPosition();
                m_heroMover->MoveTo(p.x + kPreSlide, p.y, p.z);
                m_heroMover->PlayAnim("campfireSleep", -1, 1.0f);
            } else if (m_heroMover->IsStopped() && WaitCrossed(dt, kPreFirstTalkWait, kPreFirstTalk)) {
                m_step = kStep_FirstTalk;
            }
            break;
        case kStep_FirstTalk:
            if (DialogueManager::GetInstance().IsFinished()) {
                m_step = kStep_StepAside;
                m_carrierMover->SetSpeed(kPreStepAsideSpeed);
                m_carrierMover->PlayAnim("run", -1, 1.0f);
                const tbVector3 p = m_carrier->GetPosition();
                m_carrierMover->MoveTo(p.x - kPreStepAside, p.y, p.z);
                m_time = 0.0f;
            }
            break;
        case kStep_StepAside:
            if (m_carrierMover->IsStopped() && WaitCrossed(dt, kPreSecondTalkWait, kPreSecondTalk))
                m_step = kStep_SecondTalk;
            break;
        case kStep_SecondTalk:
            if (DialogueManager::GetInstance().IsFinished()) {
                m_carrierMover->SetSpeed(kPreLeaveSpeed);
                m_carrierMover->PlayAnim("run", -1, 1.0f);
                const tbVector3 p = m_carrier->GetPosition();
                m_carrierMover->MoveTo(p.x - kPreLeave, p.y, p.z);
                m_time = 0.0f;
                m_step = kStep_Leave;
                if (m_controller) m_controller->SetStopFlag(true);
            }
            break;
        case kStep_Leave:
            m_time += dt;
            if (m_time >= kPreStopAgain && m_controller) m_controller->SetStopFlag(true);
            break;
        default: break;
    }
}
