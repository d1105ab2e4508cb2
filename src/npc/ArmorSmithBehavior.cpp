#include "npc/ArmorSmithBehavior.h"

#include "framework/SaveManager.h"
#include "menus/ShopMenu.h"
#include "npc/NPCComponent.h"

ArmorSmithBehavior::ArmorSmithBehavior(const Context& context) : NPCBehavior(context) {
    m_offerPending = (g_saveSlot.uArmorCollected & kOfferArmor) ? 1 : 0;
}

bool ArmorSmithBehavior::SetOfferIfDue() {
    ShopMenu* shop = GetNPCComponent()->GetShop();
    if (!m_offerPending || !shop || !(g_saveSlot.uArmorCollected & kOfferArmor)) return false;
    shop->SetOffer(kOfferItem, 0, 0);
    return true;
}

void ArmorSmithBehavior::Update(float dt) {
    (void)dt;
    SetOfferIfDue();
}
