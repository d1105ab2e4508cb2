#include "npc/CardRivalBehavior.h"

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "app/tbGameFlowTransitionFade.h"
#include "effects/AnimTrailComponent.h"
#include "framework/AchievementDefines.h"
#include "framework/DialogueManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "math/tbRandom.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "render/tbRenderPass.h"
#include "system/tbAchievements.h"
#include "towns/CardHouse.h"
#include "towns/CardProgress.h"
#include "towns/CardRequirement.h"

namespace {

constexpr f32 kRivalTableDepth = 1.9f;
constexpr f32 kRivalKingSide = 6.0f;
constexpr int32 kRivalTeleportPlayerState = 160;
constexpr int32 kRivalFadeOut = kTransition_DissolveOpen, kRivalFadeIn = kTransition_DissolveClose;
constexpr f32 kRivalFadeTime = 2.0f;
constexpr int32 kSfxSummon = 159, kSfxSummon2 = 106, kSfxWhoosh = 817, kSfxTable = 362, kSfxFly = 163;
constexpr const char* kRivalFirstMatchLine = "airshipCards_03";
constexpr const char* kRivalRematchLine = "airshipCards_giga_02";
constexpr const char* kRivalOutroLine = "airshipCards_gigaFightOutroHub_01";

}  // namespace

bool CardRivalBehavior::IsBattleWon(const char* name) {
    return CardProgress::IsRequirementMet({0, name, CardRequirement::kByName, 0, 0});
}

CardRivalBehavior::CardRivalBehavior(const Context& context) : KingBehavior(context) {
    m_state.SetState(kState_Idle);
    if (!m_npc) return;
    m_tableAnim = new tbAnimComponent(&passWorld);
    m_tableAnim->SetAnimResource(kTableBundle);
    m_tableAnim->PlaySequence("tableIdle", -1, 1.0f, true);
    m_tableAnim->SetOffset(tbVector3(0.0f, 0.0f, kRivalTableDepth));
    m_tableAnim->SetPosition(m_npc->GetPosition() + tbVector3(0.0f, 0.0f, kRivalTableDepth));
    m_tableAnim->SetVisible(false);
    m_npc->AddComponent(m_tableAnim, true);
    if (IsBattleWon("cardia2")) {
        if (tbGameFlow::GetPreviousState() == kMatchState && GetBehaviorValue() == 0.0f) {
            m_state.SetState(kState_BackFromMatch);
        } else {
            m_npc->SetFlag(tbActor::kFlag_DestroyPending);
        }
    } else if (!IsBattleWon("cardia1") || CardHouse::AreAllChampionsDefeated()) {
        m_attention = true;
    }
    if (m_attention) Play("attention");
}

CardRivalBehavior::~CardRivalBehavior() = default;

void CardRivalBehavior::Update(float dt) {
    RegisterListener();
    m_state.Update(dt);
    m_sound.Update(dt);
    if (m_attention && m_npcComponent && m_npcComponent->m_talking) {
        Play("idle");
        m_attention = false;
    }
}

void CardRivalBehavior::OnEvent(int32 code) {
    if (code == 6) {
        const bool second = IsTrigger("TriggerCardiaTable2");
        if (second || IsTrigger("TriggerCardiaTable")) {
            TakeControl();
            DialogueManager::GetInstance().ClearCurrentEntry();
            if (second) m_rematch = true;
            m_state.SetState(kState_TableSummon);
        }
    }
    if (m_npc) m_npc->OnEvent(code);
}

void CardRivalBehavior::Lerp() {
    const tbVector3 at = m_npc->GetPosition();
    m_npc->SetPosition(tbVector3(m_from.x + (m_to.x - m_from.x) * m_tweenX.m_value,
                                 m_from.y + (m_to.y - m_from.y) * m_tweenY.m_value, at.z));
}

void CardRivalBehavior::Hover() {
    const f32 dt = m_state.GetDeltaTime();
    const tbVector3 at = m_npc->GetPosition();
    if (m_tweenX.IsDone()) {
        m_tweenX.Start(kTweenCurve_InOutQuad, tbRandom::Range(0.5f, 0.7f));
        m_from.x = at.x;
        m_to.x = at.x > m_home.x ? m_home.x - 6.0f : m_home.x + 6.0f;
    }
    if (m_tweenY.IsDone()) {
        m_tweenY.Start(kTweenCurve_InOutQuad, tbRandom::Range(0.5f, 0.7f));
        m_from.y = at.y;
        m_to.y = at.y > m_home.y ? m_home.y - 1.0f : m_home.y + 1.0f;
    }
    m_tweenX.Update(dt);
    m_tweenY.Update(dt);
    Lerp();
}

void CardRivalBehavior::FlyAway() {
    const f32 dt = m_state.GetDeltaTime();
    const tbVector3 at = m_npc->GetPosition();
    if (m_tweenY.IsDone()) {
        m_tweenY.Start(kTweenCurve_OutQuad, 1.0f);
        m_from.y = at.y;
        m_to.y = m_home.y + 30.0f;
    }
    if (m_tweenX.IsDone()) {
        m_tweenX.Start(kTweenCurve_OutQuad, 2.0f);
        m_from.x = at.x;
        m_to.x = m_home.x + 6.0f;
    }
    m_tweenX.Update(dt);
    m_tweenY.Update(dt);
    Lerp();
}

void CardRivalBehavior::OnEnterState() {
    if (!m_npc) return;
    switch (m_state.GetState()) {
        case kState_BackFromMatch:
            if (m_anim) m_anim->SetVisible(false);
            TakeControl();
            break;
        case kState_Summon:
            Play("summonIntro", 1);
            Shake(2.5f, -1.0f);
            PlaySound(kSfxSummon);
            PlaySound(kSfxSummon2);
            PlaySound(kSfxWhoosh);
            break;
        case kState_TeleportOut: {
            Play("teleportIntro", 1);
            PlayerUtil::RequestStateAllActive(kRivalTeleportPlayerState);
            if (m_anim) {
                auto* trail = new AnimTrailComponent(m_anim, "NPCs/cardRival.anb", "teleportIdle");
                trail->SetEnabled(true);
                m_npc->AddComponent(trail, true);
            }
            Shake(8.0f, 0.3f);
            break;
        }
        case kState_Hover:
            Play("teleportIdle");
            m_home = m_from = m_to = m_npc->GetPosition();
            m_to.y += 2.0f;
            m_tweenX.Start(kTweenCurve_OutQuad, 0.8f);
            m_tweenY.Start(kTweenCurve_OutQuad, 0.6f);
            Shake(3.0f, 6.0f);
            if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
            break;
        case kState_FlyAway:
            Play("teleportIdle");
            m_from = m_npc->GetPosition();
            m_to = m_from + tbVector3(-3.0f, -4.0f, 0.0f);
            m_tweenX.Start(kTweenCurve_OutQuad, 0.3f);
            m_tweenY.Start(kTweenCurve_OutQuad, 0.4f);
            PlaySound(kSfxFly);
            PlaySound(kSfxWhoosh);
            break;
        case kState_StartMatch:
            tbGameFlow::ChangeStateWithTransitions(kMatchState,
                                                   new tbGameFlowTransitionFade(kRivalFadeOut, kRivalFadeTime, 0.0f),
                                                   new tbGameFlowTransitionFade(kRivalFadeIn, kRivalFadeTime, 0.0f));
            break;
        case kState_TableSummon:
            Play("summonIntro", 1);
            if (m_tableAnim) {
                m_tableAnim->SetScale(m_npc->GetTransform().GetScale());
                m_tableAnim->SetPosition(m_npc->GetPosition() + tbVector3(0.0f, 0.0f, kRivalTableDepth));
            }
            TakeControl();
            PlaySound(kSfxSummon2);
            PlaySound(kSfxWhoosh);
            break;
        case kState_WalkKing:
            Play("summonOutro", 1);
            TakeControl();
            break;
        case kState_MatchTalk:
            StartLine(m_rematch ? kRivalRematchLine : kRivalFirstMatchLine);
            TakeControl();
            break;
        default: break;
    }
}

void CardRivalBehavior::UpdateState() {
    if (!m_npc) return;
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Idle:
            if (IsTrigger("TriggerCardiaLeave")) {
                if (m_npcComponent) m_npcComponent->m_endTalkReleasesInput = false;
                m_state.SetState(kState_Summon);
            }
            break;
        case kState_BackFromMatch:
            g_sessionManager.GetLevelState().m_newItem = true;
            if (m_state.PassedTime(0.5f)) {
                if (tbAchievements::Exists()) AchievementDefines::Unlock(kAchievement, nullptr, 0.0f);
                StartLine(kRivalOutroLine);
            } else if (t > 0.5f && IsDialogueFinished()) {
                if (gkEnv* level = Level()) level->UpdateCardCountPrompt();
                if (gkWorld::Exists()) gkWorld::GetInstance()->PlayLevelMusic();
                GiveControl();
                SetBehaviorValue(1.0f);
                m_npc->SetFlag(tbActor::kFlag_DestroyPending);
            }
            break;
        case kState_Summon:
            if (IsPlaying("summonIntro") && AnimFinished()) Play("summonLoop");
            if (t > 1.0f && IsDialogueFinished()) m_state.SetState(kState_TeleportOut);
            break;
        case kState_TeleportOut:
            if (AnimFinished()) m_state.SetState(kState_Hover);
            break;
        case kState_Hover:
            Hover();
            if (t > 3.0f) m_state.SetState(kState_FlyAway);
            break;
        case kState_FlyAway:
            FlyAway();
            m_npc->SetCullMode(tbActor::kCull_Never);
            if (m_state.PassedTime(2.0f)) m_state.SetState(kState_StartMatch);
            break;
        case kState_TableSummon:
            if (IsPlaying("summonIntro") && AnimFinished()) Play("summonLoop");
            if (m_tableAnim) {
                if (m_state.PassedTime(0.5f)) {
                    m_tableAnim->SetVisible(true);
                    m_tableAnim->PlaySequence("tableIntro", 1, 1.0f, true);
                    PlaySound(kSfxTable);
                }
                if (m_tableAnim->IsPlaying("tableIntro") && m_tableAnim->GetLoopsRemaining() == 0)
                    m_tableAnim->PlaySequence("tableIdle", -1, 1.0f, true);
            }
            if (m_state.PassedTime(1.2f)) m_state.SetState(kState_WalkKing);
            break;
        case kState_WalkKing:
            if (AnimFinished()) {
                const tbVector3 at = m_npc->GetPosition();
                WalkKing(at + tbVector3(m_npc->ApplyFacing(kRivalKingSide), 0.0f, 0.0f), at);
                m_state.SetState(kState_MatchTalk);
            }
            break;
        case kState_MatchTalk:
            if (!IsDialogueFinished()) break;
            if (!IsPlaying("idle") && !IsPlaying("sitUp")) {
                Play("sitUp", 1);
                if (m_tableAnim) {
                    m_tableAnim->SetVisible(true);
                    m_tableAnim->PlaySequence("tableOutro", 1, 1.0f, true);
                }
                GiveControl();
            } else if (IsPlaying("sitUp") && AnimFinished()) {
                Play("idle");
                if (m_tableAnim) m_tableAnim->SetVisible(false);
                m_state.SetState(kState_Idle);
            }
            break;
        default: break;
    }
}
