#include "framework/FairyObjectLists.h"

#include "scene/tbActorRef.h"

tbActorRef FairyObjectLists::s_fairyObjectLists[FairyObjectLists::kSlotCount];
uint8 g_fairyAttention = 0;

void FairyObjectLists::Set(int32 slot, tbActor* actor) {
    if (slot >= 0 && slot < kSlotCount) s_fairyObjectLists[slot].Set(actor);
}

tbActor* FairyObjectLists::Get(int32 slot) {
    return (slot >= 0 && slot < kSlotCount) ? s_fairyObjectLists[slot].Get() : nullptr;
}

void FairyObjectLists::ClearAll() {
    for (tbActorRef& ref : s_fairyObjectLists) ref.Set(nullptr);
}

bool FairyObjectLists::IsAttentionRaised() { return g_fairyAttention != 0; }
