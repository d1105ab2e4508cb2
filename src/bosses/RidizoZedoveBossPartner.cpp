// The alchemist boss's staging in the king campaign: he brings the scientist in, catapults
// himself away and lets the scientist fight first; once the scientist is beaten he teleports in
// and fights himself. A retry after his own fight was reached skips the scientist.
#include "anim/tbAnimComponent.h"
#include "bosses/RidizoZedoveBoss.h"
#include "bosses/ZidevBoss.h"
#include "framework/DialogueManager.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

namespace {

constexpr const char* kDevovePartnerIntroKey = "DVK_ZidevIntro_01";
constexpr const char* kDevovePartnerIntro2Key = "DVK_ZidevIntro2_01";
constexpr const char* kDevovePartnerCatapultLayer = "catapult";
constexpr f32 kDevovePartnerHideShift = -12.8f;
constexpr f32 kDevovePartnerWalkIn = 7.2f;
constexpr int32 kDevovePartnerSound_Vanish = 297;
constexpr int32 kDevovePartnerVanishFrame = 3, kDevovePartnerHideFrame = 5;

/// The heroes wait out of sight while the two bosses meet.
void DevovePartnerHidePlayers() {
    PlayerUtil::SetInputEnabledAllActive(false);
    PlayerUtil::SetVisibleAllActive(false);
    PlayerUtil::MoveAllActiveBy(kDevovePartnerHideShift, 0.0f, 0.0f);
}

}  // namespace

bool RidizoZedoveBoss::HandFightToPartner() {
    ZidevBoss* partner = ZidevBoss::s_pInstance;
    if (!partner) {
        m_partnerPending = false;
        return false;
    }
    if (m_pAnim) m_pAnim->SetVisible(false);
    SetMasks(0, 0);
    partner->FaceLeft();
    partner->GetStateComponent().SetState(ZidevBoss::kState_FightStart);
    partner->FollowWithHealthMeter();
    m_state.SetState(kState_PartnerFight);
    return true;
}

void RidizoZedoveBoss::EnterPartnerScene(int32 state) {
    switch (state) {
        case kState_PartnerIntro:
            DevovePartnerHidePlayers();
            m_dialogueStarted = false;
            SetGravity(0.0f);
            SetPosition(m_homePos);
            if (m_pAnim) m_pAnim->SetVisible(true);
            SetMasks(0, 0);
            break;
        case kState_PartnerThrow:
            if (ZidevBoss* partner = ZidevBoss::s_pInstance) partner->FaceLeft();
            Play("throw", 1, 1.0f, true);
            PlayerUtil::SetVisibleAllActive(true);
            m_dialogueStarted = false;
            m_throwVanished = false;
            SetLayerShown(kDevovePartnerCatapultLayer, false);
            break;
        case kState_PartnerFight: m_skipIntro = false; break;
        case kState_PartnerTeleportIn:
            m_partnerPending = false;
            m_dialogueStarted = false;
            PlayerUtil::SetInputEnabledAllActive(false);
            TeleportInBehindHero(PlayerUtil::GetPlayerActiveCount() > 1 ? 7.0f : 5.5f);
            break;
        case kState_KingRetry:
            DevovePartnerHidePlayers();
            SetLayerShown(kDevovePartnerCatapultLayer, true);
            break;
        default: break;
    }
}

void RidizoZedoveBoss::UpdatePartnerScene(int32 state) {
    const f32 t = m_state.GetTimeInState();
    DialogueManager& dialogue = DialogueManager::GetInstance();
    switch (state) {
        case kState_PartnerIntro:
            if (m_state.PassedTime(0.25f)) {
                m_dialogueStarted = true;
                if (!m_skipIntro) dialogue.ShowDialogue(kDevovePartnerIntroKey, true, false);
            }
            if (m_dialogueStarted && dialogue.IsFinished()) m_state.SetState(kState_PartnerThrow);
            break;
        case kState_PartnerThrow: {
            // He throws himself off on the catapult: a puff, then he is gone from view.
            const int32 frame = m_pAnim ? m_pAnim->GetFrame() : 0;
            if (!m_throwVanished && frame >= kDevovePartnerVanishFrame) {
                m_throwVanished = true;
                Sound(kDevovePartnerSound_Vanish);
                ShowVanish(m_vanishFx, GetPosition() + tbVector3(0.0f, -2.0f, 0.0f));
                SetMasks(0, 0);
            }
            if (frame >= kDevovePartnerHideFrame && m_pAnim) m_pAnim->SetVisible(false);
            if (m_skipIntro && m_state.PassedTime(0.5f)) m_dialogueStarted = true;
            PlayerUtil::WalkAllActiveToViewEdge(GetEnv(), true, kDevovePartnerWalkIn);
            if (!m_skipIntro && m_state.PassedTime(1.0f)) {
                m_dialogueStarted = true;
                dialogue.ShowDialogue(kDevovePartnerIntro2Key, true, false);
            }
            if (m_dialogueStarted && dialogue.IsFinished()) {
                if (ZidevBoss* partner = ZidevBoss::s_pInstance) {
                    partner->GetStateComponent().SetState(ZidevBoss::kState_ExcitedIntro);
                }
                m_state.SetState(kState_WalkIn);
            }
            break;
        }
        case kState_WalkIn:
            PlayerUtil::WalkAllActiveToViewEdge(GetEnv(), true, kDevovePartnerWalkIn);
            if (t > 1.3f) m_state.SetState(kState_FightStart);
            break;
        case kState_PartnerTeleportIn: {
            FaceTargetInRoom(false);
            if (m_state.PassedTime(0.25f)) {
                gkEnv* screen = GetScreen();
                if (!m_skipIntro && !(screen && screen->IsModeChallenge())) {
                    dialogue.ShowDialogue(kIntroKey, true, false);
                    // What the scientist's fight left lying about goes to the first player.
                    if (screen && PlayerUtil::GetPlayerActiveCount() > 0)
                        screen->CollectBounceGems(PlayerUtil::GetPlayerActive(0));
                }
                // The scientist's fight is over: the players start his own with their health back.
                ApplyPlayerHealth(true);
                PlayerUtil::RefillMeterAllActive();
                m_dialogueStarted = true;
            }
            if (m_dialogueStarted) PlayerUtil::FaceAllActiveTowardX(GetPosition().x);
            if (m_pAnim && m_pAnim->IsPlaying("teleportRecover") && AnimEnded()) Play("idle", -1);
            if (m_pAnim && m_pAnim->IsPlaying("idle") && m_dialogueStarted && dialogue.IsFinished()) {
                PlayerUtil::ReleaseAllButtonsAllActive();
                m_state.SetState(kState_MeterFill);
            }
            break;
        }
        case kState_KingRetry:
            if (m_pAnim) m_pAnim->SetVisible(false);
            PlayerUtil::WalkAllActiveToViewEdge(GetEnv(), true, kDevovePartnerWalkIn);
            PlayerUtil::SetVisibleAllActive(true);
            if (ZidevBoss* partner = ZidevBoss::s_pInstance)
                partner->GetStateComponent().SetState(ZidevBoss::kState_Gone);
            // The scientist's catapults have no part in the retry: they go, and stay gone.
            for (const char* name : {"c_left", "c_right"}) {
                tbActor* catapult = GetEnv() ? GetEnv()->FindActorBySpawnName(name) : nullptr;
                if (!catapult || catapult->IsDestroyPending()) continue;
                if (tbSpawnPoint* point = catapult->GetSpawnPoint()) point->SetPersistMode(1);
                catapult->SetFlag(kFlag_DestroyPending);
            }
            if (t > 1.0f) m_state.SetState(kState_PartnerTeleportIn);
            break;
        default: break;
    }
}
