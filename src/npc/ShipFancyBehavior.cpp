#include "npc/ShipFancyBehavior.h"

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/ItemDefines.h"
#include "framework/SaveManager.h"
#include "menus/ShopMenu.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"

namespace {

constexpr uint32 kFancyMapEncounter = 1u << 11;

}  // namespace

ShipFancyBehavior::ShipFancyBehavior(const Context& context) : ShipCrewBehavior(context) {
    if (tbGameFlow::GetState() == kGameState_EndingFlyBy) {
        m_state.SetState(kState_FlyByRun);
    } else if ((g_saveSlot.uMapEncounterFlags & kFancyMapEncounter) == 0) {
        RemoveNPC(false);
    }
    if ((g_saveSlot.uHubFlags & kHub_FancyTalked) == 0) SetKey("NPC_ShopHatGreet_01");
}

ShipFancyBehavior::~ShipFancyBehavior() = default;

void ShipFancyBehavior::Update(float dt) {
    if (TalkEnded()) {
        g_saveSlot.uHubFlags |= kHub_FancyTalked;
        SetKey("NPC_ShopHat_01");
    }
    ShopMenu* shop = m_npcComponent ? m_npcComponent->GetShop() : nullptr;
    if (shop && shop->m_offerItem == ItemDefines::kItem_FamilyPortrait && !m_npcComponent->IsShopOrTalkActive()) {
        m_portraitTimer = kPortraitDelay;
        shop->m_offerItem = 0;
    }
    if (m_portraitTimer > 0.0f) {
        m_portraitTimer -= dt;
        if (m_portraitTimer <= 0.0f && m_npcComponent) m_npcComponent->TalkNow("NPC_ShopHatFamilyPortrait_01");
    }
    m_sound.Update(dt);
    m_state.Update(dt);
}

void ShipFancyBehavior::OnEnterState() {
    if (m_state.GetState() != kState_FlyByRun) return;
    if (m_anim) m_anim->PlaySequence("walkDefault", -1, 3.0f, true);
    m_panicTimer = 0.0f;
    if (m_npc) m_home = m_npc->GetPosition();
}

void ShipFancyBehavior::UpdateState() {
    if (m_state.GetState() != kState_FlyByRun || !m_npc) return;
    if (tbGameFlow::GetState() == kGameState_EndingFlyBy && m_state.GetTimeInState() < kFlyByStand) {
        m_home.x = m_npc->GetPosition().x;
        return;
    }
    StepPanic(kPanic_Fancy, m_state.GetDeltaTime());
}
