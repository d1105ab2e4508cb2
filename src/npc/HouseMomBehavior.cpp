#include "npc/HouseMomBehavior.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "framework/DialogueManager.h"
#include "framework/ItemDefines.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/ZovaDefines.h"
#include "menus/ShopMenu.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbLayerManager.h"

namespace {

constexpr const char* kHouseMomOut = "MomOut_01";
constexpr f32 kHouseMomTurnDistance = 2.0f;
constexpr f32 kHouseMomIntroDelay = 1.7f;
/// The reminder fires once the king is this far past her, and not far below her.
constexpr f32 kHouseMomReminderLead = 9.6f;
constexpr f32 kHouseMomReminderDrop = 5.12f;

bool HouseMomOutOfUpgrades() { return g_saveSlot.uPlayerHealthUpgrade >= 6; }

}  // namespace

HouseMomBehavior::HouseMomBehavior(const Context& context) : ShipCrewBehavior(context) {
    m_introPending = (g_saveSlot.uDialogueFlags & kDialogue_MomIntro) == 0;
    if (m_npc) m_home = m_npc->GetPosition();
    if (tbLayerManager* layers = m_env ? m_env->GetLayerManager(0) : nullptr) {
        const int32 portrait = layers->GetLayerIndex("FamilyPortrait");
        if (portrait >= 0)
            layers->SetLayerVisible(portrait, ZovaDefines::IsAbilityOwned(ItemDefines::kItem_FamilyPortrait));
    }
    if (g_saveSlot.uHubFlags & kHub_MomAboard) {
        RemoveNPC(false);
    } else if (!m_introPending) {
        m_state.SetState(kState_Stand);
    } else {
        m_state.SetState(kState_IntroWait);
        g_saveSlot.uDialogueFlags |= kDialogue_MomIntro;
    }
}

HouseMomBehavior::~HouseMomBehavior() = default;

void HouseMomBehavior::Update(float dt) {
    RegisterListener();
    m_sound.Update(dt);
    m_state.Update(dt);
}

void HouseMomBehavior::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Stand:
            if (ShopMenu* shop = m_npcComponent ? m_npcComponent->GetShop() : nullptr)
                shop->m_bAwardImmediately = false;
            if (m_state.GetPreviousState() == kState_Cook && m_anim) m_anim->PlaySequence("idle", -1, 1.0f, true);
            if (HouseMomOutOfUpgrades()) SetKey(kHouseMomOut);
            break;
        case kState_IntroWait: PlayerUtil::SetInputEnabledAllActive(false); break;
        case kState_IntroTalk:
            if (m_npcComponent) m_npcComponent->TalkNow("MomIntro_01");
            break;
        case kState_Reminder:
            if (m_npcComponent) m_npcComponent->TalkNow("MomRemind_01");
            break;
        case kState_Cook:
            if (m_npc) m_npc->FaceLeft();
            StartCooking(true);
            break;
        default: break;
    }
    if (m_anim) m_anim->Update(0.0f);
}

void HouseMomBehavior::UpdateState() {
    tbSpawnPoint* point = m_npc ? m_npc->GetSpawnPoint() : nullptr;
    bool talkEnded = false;
    if (m_npcComponent && m_npcComponent->m_talking) {
        m_wasTalking = true;
        if (m_state.GetState() != kState_IntroTalk && point) point->SetKeptValue(0, 1.0f);
    } else if (m_wasTalking) {
        m_wasTalking = false;
        talkEnded = true;
    }
    DialogueManager& dialogue = DialogueManager::GetInstance();
    switch (m_state.GetState()) {
        case kState_Stand: {
            tbActor* player = FirstPlayer();
            if (player && m_npc && std::fabs(m_npc->GetPosition().x - player->GetPosition().x) >= kHouseMomTurnDistance)
                m_npc->FaceTowardX(player->GetPosition().x);
            if (talkEnded) {
                if (HouseMomOutOfUpgrades()) SetKey(kHouseMomOut);
            } else if (m_introPending && point && point->GetKeptValue(0) == 0.0f && m_npc) {
                tbVector3 rightmost;
                PlayerUtil::GetRightmostActivePlayerPosition(&rightmost);
                const tbVector3 at = m_npc->GetPosition();
                if (PlayerUtil::GetPlayerActiveCount() > 0 && at.x + kHouseMomReminderLead <= rightmost.x &&
                    at.y + kHouseMomReminderDrop >= rightmost.y) {
                    PlayerUtil::FaceAllActiveLeft();
                    PlayerUtil::EndCelebrationAllActive();
                    PlayerUtil::StopAndIdleAllActive();
                    PlayerUtil::SetInputEnabledAllActive(false);
                    point->SetKeptValue(0, 1.0f);
                    m_state.SetState(kState_Reminder);
                }
            }
            break;
        }
        case kState_IntroWait:
            if (m_state.GetTimeInState() > kHouseMomIntroDelay) m_state.SetState(kState_IntroTalk);
            break;
        case kState_IntroTalk:
            if (dialogue.IsFinished()) m_state.SetState(kState_Stand);
            break;
        case kState_Reminder:
            if (dialogue.IsFinished()) {
                PlayerUtil::SetInputEnabledAllActive(true);
                m_state.SetState(kState_Stand);
            }
            break;
        case kState_Cook: UpdateCooking(true, kState_Stand); break;
        default: break;
    }
}

void HouseMomBehavior::OnEvent(int32 code) {
    if (!CurrentTrigger() || code != NPCComponent::kEvent_PrePurchaseAnim) return;
    m_state.SetState(kState_Cook);
    if (m_npcComponent) m_npcComponent->m_busy = true;
}
