#include "npc/FalkesShopBehavior.h"

#include "framework/SaveManager.h"
#include "npc/NPCComponent.h"

FalkesShopBehavior::FalkesShopBehavior(const Context& context) : NPCBehavior(context) {
    if (g_saveSlot.uDialogueFlags & kIntroduced) return;
    g_saveSlot.uDialogueFlags |= kIntroduced;
    GetNPCComponent()->SetDialogueKey("banterFalkesIntro_01");
    m_introPending = 1;
}

void FalkesShopBehavior::Update(float dt) {
    (void)dt;
    if (!m_introPending || !GetNPCComponent()->IsTalking()) return;
    m_introPending = 0;
    GetNPCComponent()->SetDialogueKey("banterFalkes_01");
}
