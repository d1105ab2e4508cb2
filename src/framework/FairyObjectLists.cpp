#include "framework/FairyObjectLists.h"

#include "scene/tbActorRef.h"

tbActorRef FairyObjectLists::s_fairyObjectLists[FairyObjectLists::kSlotCount];
tbActorRef FairyObjectLists::s_fairyNpcTarget;
tbActorRef FairyObjectLists::s_fairyPet;
tbActorRef FairyObjectLists::s_cloakedPasserby;
tbActorRef FairyObjectLists::s_walkingCompanion;
tbActorRef FairyObjectLists::s_reaperBoss;
tbActorRef FairyObjectLists::s_mirrorReaperBoss;
tbActorRef FairyObjectLists::s_birdKingBoss;
tbActorRef FairyObjectLists::s_ririrBoss;
tbActorRef FairyObjectLists::s_darkRirirBoss;
tbActorRef FairyObjectLists::s_hesmalinBoss;
tbActorRef FairyObjectLists::s_reriruBoss;
tbActorRef FairyObjectLists::s_gigaReriru;
tbActorRef FairyObjectLists::s_hesmalinNpc;
tbActorRef FairyObjectLists::s_gorvinBoss;
uint8 g_fairyAttention = 0;

void FairyObjectLists::Set(int32 slot, tbActor* actor) {
    if (slot >= 0 && slot < kSlotCount) s_fairyObjectLists[slot].Set(actor);
}

tbActor* FairyObjectLists::Get(int32 slot) {
    return (slot >= 0 && slot < kSlotCount) ? s_fairyObjectLists[slot].Get() : nullptr;
}

void FairyObjectLists::ClearAll() {
    for (tbActorRef& ref : s_fairyObjectLists) ref.Set(nullptr);
    s_fairyNpcTarget.Set(nullptr);
    s_fairyPet.Set(nullptr);
    s_cloakedPasserby.Set(nullptr);
    s_walkingCompanion.Set(nullptr);
    s_reaperBoss.Set(nullptr);
    s_mirrorReaperBoss.Set(nullptr);
    s_birdKingBoss.Set(nullptr);
    s_ririrBoss.Set(nullptr);
    s_darkRirirBoss.Set(nullptr);
    s_hesmalinBoss.Set(nullptr);
    s_reriruBoss.Set(nullptr);
    s_gigaReriru.Set(nullptr);
    s_hesmalinNpc.Set(nullptr);
    s_gorvinBoss.Set(nullptr);
}

bool FairyObjectLists::IsAttentionRaised() { return g_fairyAttention != 0; }
