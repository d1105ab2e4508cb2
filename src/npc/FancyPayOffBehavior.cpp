#include "npc/FancyPayOffBehavior.h"

#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "npc/NPCEntity.h"
#include "scene/tbSpawnPoint.h"

FancyPayOffBehavior::FancyPayOffBehavior(const Context& context) : NPCBehavior(context) {
    const int32 index = context.spawnPoint ? context.spawnPoint->GetPropertyInt("fancyPayOffIndex", 0) : 0;
    m_payOffMask = MaskFor(index);
    if (IsPaidOff() && context.npc) context.npc->SetFlag(tbActor::kFlag_DestroyPending);
}

uint32 FancyPayOffBehavior::MaskFor(int32 index) { return index >= 1 && index <= 3 ? kPaidBits[index - 1] : 0u; }

bool FancyPayOffBehavior::IsPaidOff() const {
    const int32 arrival = g_sessionManager.GetEntryMarker();
    const uint32 flags = g_saveSlot.uDialogueFlags;
    if (arrival != 0 && ((flags & kDialogue_CatapultSeen) || arrival != kArrival_Catapult) &&
        g_saveSlot.uPlayerType == 1)
        return true;
    return (flags & m_payOffMask) == m_payOffMask;
}

void FancyPayOffBehavior::Update(float dt) {
    (void)dt;
    NPCEntity* npc = GetNPC();
    if (!npc || npc->IsWalkingOff() || !IsPaidOff() || !IsDialogueFinished()) return;
    npc->StartWalk(tbVector3(1.0f, 0.0f, 0.0f), kWalkSpeed);
}
