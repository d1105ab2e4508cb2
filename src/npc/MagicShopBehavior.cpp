#include "npc/MagicShopBehavior.h"

#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"

MagicShopBehavior::MagicShopBehavior(const Context& context) : NPCBehavior(context) {
    m_magicLevel = uint8(g_saveSlot.uPlayerMagicUpgrade);
    if (g_sessionManager.IsFlagSet(kRemoveFlag)) {
        GetNPC()->Destroy();
        return;
    }
    NPCComponent* component = GetNPCComponent();
    if (m_magicLevel >= kMaxMagicLevel) {
        CloseComplete();
        m_waitRelic = 1;
    } else if (g_saveSlot.uSubWeaponCollected == 0) {
        component->SetDialogueKey("NPC_magicGuy_01");
        component->m_shopAvailable = false;
        m_waitRelic = 1;
    }
}

void MagicShopBehavior::CloseComplete() {
    GetNPCComponent()->SetDialogueKey("NPC_magicGuy_complete_01");
    GetNPCComponent()->m_shopAvailable = false;
}

void MagicShopBehavior::Update(float dt) {
    (void)dt;
    if (m_magicLevel >= kMaxMagicLevel) return;
    if (g_saveSlot.uPlayerMagicUpgrade != m_magicLevel) {
        if (g_saveSlot.uPlayerMagicUpgrade >= kMaxMagicLevel) CloseComplete();
        m_magicLevel = uint8(g_saveSlot.uPlayerMagicUpgrade);
        return;
    }
    if (m_waitRelic && g_saveSlot.uSubWeaponCollected != 0) {
        GetNPCComponent()->SetDialogueKey(nullptr);
        GetNPCComponent()->m_shopAvailable = true;
        m_waitRelic = 0;
    }
}
