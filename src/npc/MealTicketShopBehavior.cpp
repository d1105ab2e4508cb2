#include "npc/MealTicketShopBehavior.h"

#include "framework/SaveManager.h"
#include "npc/NPCComponent.h"

namespace {

/// A ticket sold in a trip's stages: it is on offer once all of them are cleared.
struct MealTicketStages {
    int32 ticket;
    uint64 stages[3];
};
constexpr MealTicketStages kMealTicketShopStages[] = {
    {0, {0x2, 0x80, 0x0}},
    {1, {0x8, 0x20, 0x10}},
    {2, {0x100, 0x4, 0x40}},
};

bool MealTicketCollected(int32 ticket) { return (g_saveSlot.uMealTicketCollected >> ticket) & 1u; }

}  // namespace

bool MealTicketShopBehavior::IsSoldOut() {
    for (int32 ticket = 3; ticket <= 5; ++ticket) {
        if (!MealTicketCollected(ticket)) return false;
    }
    for (const MealTicketStages& row : kMealTicketShopStages) {
        if (MealTicketCollected(row.ticket)) continue;
        bool cleared = true;
        for (uint64 stage : row.stages) {
            if (stage && !(g_saveSlot.uProgressFlags & stage)) cleared = false;
        }
        if (cleared) return false;
    }
    return true;
}

void MealTicketShopBehavior::Update(float dt) {
    (void)dt;
    if (m_soldOut || !IsSoldOut()) return;
    GetNPCComponent()->SetDialogueKey("NPC_fiposk_soldout");
    m_soldOut = 1;
}
