#include "npc/WeaponSmithBehavior.h"

#include "framework/SaveManager.h"
#include "npc/NPCComponent.h"

WeaponSmithBehavior::WeaponSmithBehavior(const Context& context) : NPCBehavior(context) {
    m_upgrades = uint8(g_saveSlot.uPlayerUpgrades);
    CheckComplete();
}

void WeaponSmithBehavior::CheckComplete() {
    if ((m_upgrades & kAllUpgrades) != kAllUpgrades) return;
    GetNPCComponent()->SetDialogueKey("NPC_gorvinSmith_complete_01");
    GetNPCComponent()->m_shopAvailable = false;
}

void WeaponSmithBehavior::Update(float dt) {
    (void)dt;
    if (uint8(g_saveSlot.uPlayerUpgrades) == m_upgrades) return;
    m_upgrades = uint8(g_saveSlot.uPlayerUpgrades);
    CheckComplete();
}
