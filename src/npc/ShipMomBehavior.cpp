#include "npc/ShipMomBehavior.h"

#include <cstdio>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/DialogueManager.h"
#include "framework/SaveManager.h"
#include "math/tbRandom.h"
#include "menus/ShopMenu.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "scene/tbSpawnPoint.h"
#include "towns/AirshipHubScene.h"

namespace {

constexpr const char* kShipMomGreeting = "NPC_healthShop_03";
constexpr const char* kShipMomSoldOut = "NPC_healthShopOut_01";

}  // namespace

ShipMomBehavior::ShipMomBehavior(const Context& context) : ShipCrewBehavior(context) {
    if (m_npc) m_npc->SetCullMode(2);
    m_state.SetState(kState_Serve);
    const uint32 hub = g_saveSlot.uHubFlags;
    if (tbGameFlow::GetState() == kGameState_EndingFlyBy) {
        m_state.SetState(kState_EndlessPanic);
    } else if ((hub & kHub_MomAboard) == 0) {
        RemoveNPC(true);
    } else if (IsUnderAttack()) {
        SetKey(context.spawnPoint ? context.spawnPoint->GetProperty("dialog") : nullptr);
        if ((hub & kHub_MomTalked) == 0) SetKey(kShipMomGreeting);
        m_state.SetState(kState_Panic);
    } else if ((hub & kHub_MomTalked) == 0) {
        SetKey(kShipMomGreeting);
    }
}

ShipMomBehavior::~ShipMomBehavior() = default;

bool ShipMomBehavior::IsSoldOut() {
    return g_saveSlot.uPlayerHealthUpgrade >= kMaxHealthUpgrades && g_saveSlot.uPlayerMagicUpgrade >= kMaxMagicUpgrades;
}

void ShipMomBehavior::Update(float dt) {
    RegisterListener();
    m_sound.Update(dt);
    m_state.Update(dt);
}

void ShipMomBehavior::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Serve:
            if (ShopMenu* shop = m_npcComponent ? m_npcComponent->GetShop() : nullptr)
                shop->m_bAwardImmediately = false;
            if (m_state.GetPreviousState() == kState_Cook && m_anim) m_anim->PlaySequence("idle", -1, 1.0f, true);
            break;
        case kState_Panic: StartPanic(kPanic_Mom, true); break;
        case kState_EndlessPanic: StartPanic(kPanic_Mom, false); break;
        case kState_Cook:
            if (m_npc) m_npc->FaceRight();
            StartCooking(false);
            break;
        default: break;
    }
}

void ShipMomBehavior::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    switch (m_state.GetState()) {
        case kState_Serve:
            if (TalkEnded()) {
                g_saveSlot.uHubFlags |= kHub_MomTalked;
                SetKey("NPC_healthShop_01");
            }
            break;
        case kState_Panic:
            StepPanic(kPanic_Mom, dt);
            if (PanicOver()) {
                if (m_anim) m_anim->PlaySequence("idle", -1, 1.0f, true);
                m_state.SetState(kState_Serve);
            }
            break;
        case kState_EndlessPanic: StepPanic(kPanic_Mom, dt); break;
        case kState_Cook: UpdateCooking(false, kState_Serve); break;
        default: break;
    }
}

void ShipMomBehavior::OnEvent(int32 code) {
    if (!CurrentTrigger()) return;
    DialogueManager& dialogue = DialogueManager::GetInstance();
    char key[32];
    switch (code) {
        case NPCEventListener::kEvent_EndTrigger:
            if (IsTrigger("TriggerMomResponse")) {
                std::snprintf(key, sizeof(key), "NPC_MomResponse_0%i", int32(tbRandom::Next() % 3u) + 1);
                StartLine(key);
            }
            break;
        case NPCEventListener::kEvent_LineTrigger:
            if (IsTrigger("TriggerHealthShop") && IsSoldOut()) {
                // The sold-out line stands on its own: it must not run on into the shop.
                dialogue.SetAutoAdvance(false);
                if (m_npcComponent) m_npcComponent->StartDialogue(kShipMomSoldOut, true);
                dialogue.SetAutoAdvance(true);
                dialogue.Refresh();
            }
            if (IsTrigger("TriggerHealthMom")) {
                if ((g_saveSlot.uProgressFlags & kProgress_FirstBoss) && !AirshipHubScene::s_introSceneActive &&
                    AirshipHubScene::s_extraLineReady && !IsUnderAttack()) {
                    std::snprintf(key, sizeof(key), "NPC_healthShopJ_0%i", int32(tbRandom::Next() % 4u) + 1);
                    StartLine(key);
                    AirshipHubScene::s_extraLineReady = 0;
                } else if (IsSoldOut()) {
                    StartLine(kShipMomSoldOut);
                }
            }
            break;
        case NPCComponent::kEvent_PrePurchaseAnim:
            m_state.SetState(kState_Cook);
            if (m_npcComponent) m_npcComponent->m_busy = true;
            break;
        default: break;
    }
}
