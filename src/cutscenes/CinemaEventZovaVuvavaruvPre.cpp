#include "cutscenes/CinemaEventZovaVuvavaruvPre.h"

#include "anim/tbAnimComponent.h"
#include "cutscenes/CameraController.h"
#include "cutscenes/CinemaCast.h"
#include "framework/DialogueManager.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "npc/NPCEntity.h"
#include "objects/CoinFlip.h"
#include "physics/tbActorComponent.h"

namespace {

constexpr f32 kZvpSetUpAt = 1.0f / 30.0f, kZvpTalkAt = 9.0f;
constexpr f32 kZvpStep2Talk = 4.0f;
constexpr f32 kZvpCoinSpeedX = 7.375f, kZvpCoinSpeedY = 20.0f;
constexpr f32 kZvpIdleAt = 2.0f, kZvpLookLeftAt = 2.4f, kZvpLookRightAt = 2.8f, kZvpStep3Talk = 4.0f,
              kZvpStep3Time = 5.0f;
constexpr f32 kZvpWalkOff = 15.0f, kZvpWalkDepth = 7.0f, kZvpWalkDrawDepth = 6.0f;
constexpr f32 kZvpVuvavaruvFactor = 0.2f, kZvpMomFactor = 0.5f;
constexpr f32 kZvpStep4Time = 5.2f;
constexpr f32 kZvpMomWalkAt = 0.083333336f, kZvpStep5Talk = 3.2f;

}  // namespace

CinemaEventZovaVuvavaruvPre::CinemaEventZovaVuvavaruvPre(gkEnv* env, CameraController* controller)
    : CinemaEventZova(env, controller), m_controller(controller) {
    if (IsKingCampaign() && gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kWorldMusic);
}

void CinemaEventZovaVuvavaruvPre::Say(const char* key) {
    DialogueManager::GetInstance().ShowDialogue(key, true, false);
}

bool CinemaEventZovaVuvavaruvPre::DialogueAtEnd() { return DialogueManager::GetInstance().IsAtEnd(); }

void CinemaEventZovaVuvavaruvPre::SetUpCast() {
    NPCEntity* king = CinemaCast::FindNpc(m_env, "zova");
    if (king && !m_kingMover) {
        m_king.Set(king);
        m_kingMover = DressKing(king);
    }
    if (NPCEntity* vuvavaruv = CinemaCast::FindNpc(m_env, "vuvavaruv")) {
        m_vuvavaruv.Set(vuvavaruv);
        m_vuvavaruvMover = CinemaCast::AddMover(vuvavaruv);
    }
    if (NPCEntity* mom = CinemaCast::FindNpc(m_env, "mom")) {
        m_mom.Set(mom);
        m_momMover = CinemaCast::AddMover(mom);
    }
}

void CinemaEventZovaVuvavaruvPre::TossCoin() {
    tbActor* king = m_king.Get();
    tbAnimComponent* anim = CinemaCast::AnimOf(king);
    if (!anim || !m_env) return;
    const int32 frame = anim->GetFrame();
    const bool changed = frame != m_kingFrame;
    m_kingFrame = frame;
    if (m_coinTossed || !changed || !anim->HasNode("projectile")) return;
    m_coinTossed = true;
    ++m_coins;
    const tbVector3 from = king->GetPosition() + anim->GetNodePosition("projectile");
    const tbVector3 v(king->ApplyFacing(kZvpCoinSpeedX), kZvpCoinSpeedY, 0.0f);
    m_env->AddActor(new CoinFlip(m_env, from, v, kCoinKind), true);
    CinemaCast::PlaySound(kCoinSound);
}

void CinemaEventZovaVuvavaruvPre::WalkOff(const tbActorRef& npc, tbActorComponent* mover, const char* sequence,
                                          f32 factor) {
    tbActor* actor = npc.Get();
    if (!actor || !mover) return;
    const tbVector3 to = actor->GetPosition() - tbVector3(kZvpWalkOff, 0.0f, 0.0f);
    mover->SetVelocityScale(factor);
    mover->MoveTo(to.x, to.y, to.z);
    CinemaCast::Play(actor, sequence, -1);
    if (tbAnimComponent* anim = CinemaCast::AnimOf(actor)) {
        anim->SetOffset(tbVector3(anim->GetOffset().x, anim->GetOffset().y, kZvpWalkDepth));
        anim->GetRenderObject().m_drawDepth = kZvpWalkDrawDepth;
    }
}

void CinemaEventZovaVuvavaruvPre::UpdateKing(f32 dt) {
    (void)dt;
    // The scene, not the end of the camera path, says when the level is over.
    if (m_controller) m_controller->SetAutoStop(false);
    tbActor* king = m_king.Get();
    tbActor* vuvavaruv = m_vuvavaruv.Get();
    tbActor* mom = m_mom.Get();
    switch (m_step) {
        case 0:
            if (PassedTime(kZvpSetUpAt)) SetUpCast();
            if (m_time > kZvpTalkAt) {
                Say("Ending_VuvavaruvPre_01");
                NextStep(1);
                if (m_controller) m_controller->SetStopFlag(false);
            }
            break;
        case 1:
            if (DialogueAtEnd()) {
                CinemaCast::Play(king, "throneIdleCoinFlip", 1, 1.0f, true);
                NextStep(2);
            }
            break;
        case 2:
            if (PassedTime(kZvpStep2Talk)) {
                Say("Ending_VuvavaruvPre_03");
                CinemaCast::Play(vuvavaruv, "idle", -1);
                CinemaCast::Play(mom, "idle", -1);
                if (mom) mom->FaceLeft();
            }
            TossCoin();
            if (king && CinemaCast::HasRunOut(king)) CinemaCast::Play(king, "throneIdle", -1);
            if (m_time > kZvpStep2Talk && DialogueAtEnd()) {
                CinemaCast::Play(vuvavaruv, "armorSummonNoCrown", 1, 1.0f, true);
                CinemaCast::Play(mom, "idle", -1);
                CinemaCast::PlaySound(kSummonSound);
                NextStep(3);
            }
            break;
        case 3:
            if (PassedTime(kZvpIdleAt)) CinemaCast::Play(vuvavaruv, "idle", -1);
            if (PassedTime(kZvpLookLeftAt) && vuvavaruv) vuvavaruv->FaceLeft();
            if (PassedTime(kZvpLookRightAt) && vuvavaruv) vuvavaruv->FaceRight();
            if (PassedTime(kZvpStep3Talk)) Say("Ending_VuvavaruvPre_07");
            if (m_time > kZvpStep3Time && DialogueAtEnd()) {
                WalkOff(m_vuvavaruv, Mover(m_vuvavaruv, m_vuvavaruvMover), "walkDejected", kZvpVuvavaruvFactor);
                NextStep(4);
            }
            break;
        case 4:
            if (PassedTime(kZvpStep4Time)) {
                if (mom) mom->FaceRight();
                Say("Ending_VuvavaruvPre_09");
            }
            if (m_time > kZvpStep4Time && DialogueAtEnd()) NextStep(5);
            break;
        case 5:
            if (PassedTime(kZvpMomWalkAt)) WalkOff(m_mom, Mover(m_mom, m_momMover), "walk", kZvpMomFactor);
            if (PassedTime(kZvpStep5Talk)) Say("Ending_VuvavaruvPre_11");
            if (m_time > kZvpStep5Talk && DialogueAtEnd()) {
                CinemaCast::Play(king, "throneLaugh", -1, 1.0f, true);
                NextStep(6);
            }
            break;
        case 6:
            if (king && CinemaCast::HasRunOut(king)) CinemaCast::Play(king, "throneIdle", -1);
            if (gkWorld::Exists()) gkWorld::GetInstance()->ReleaseTransitionHold();
            if (m_controller) m_controller->SetStopFlag(true);
            break;
        default: break;
    }
}
