#include "npc/FishBombShopBehavior.h"

#include "framework/DevoveItemTable.h"
#include "npc/NPCComponent.h"

FishBombShopBehavior::FishBombShopBehavior(const Context& context) : NPCBehavior(context) {
    if (!DevoveItemTable::IsOwnedByCurrentSave(kItem)) return;
    GetNPCComponent()->SetDialogueKey("fishingMinion_grandmaSwamp_01");
    m_soldOut = 1;
}

void FishBombShopBehavior::Update(float dt) {
    (void)dt;
    if (m_soldOut || !DevoveItemTable::IsOwnedByCurrentSave(kItem)) return;
    GetNPCComponent()->SetDialogueKey("fishingMinion_soldout_01");
    m_soldOut = 1;
}
