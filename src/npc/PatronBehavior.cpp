#include "npc/PatronBehavior.h"

#include "anim/tbAnimComponent.h"
#include "npc/NPCComponent.h"
#include "npc/NPCEntity.h"
#include "npc/TowerFlags.h"
#include "scene/tbSpawnPoint.h"

PatronBehavior::PatronBehavior(const Context& context) : NPCBehavior(context) {
    if (context.component) context.component->m_interactEnabled = false;
    NPCEntity* npc = context.npc;
    if (!npc) return;
    npc->SetCullModeFromSpawn();
    // The sprites of this renderer have no under-HUD layer; the patron draws in the world.
    const tbSpawnPoint* point = context.spawnPoint;
    const bool hasDepth = point && point->HasProperty("d");
    const f32 depth = point ? point->GetPropertyFloat("d", kDefaultDepth) : kDefaultDepth;
    if (context.anim) {
        tbVector3 offset = context.anim->GetOffset();
        offset.z = depth;
        context.anim->SetOffset(offset);
    }
    if (hasDepth) npc->SetStereoDepth(depth);
    const TowerFlags::StageRow* row = TowerFlags::FindStage(point ? point->GetProperty("appearOn") : nullptr);
    if (row && !TowerFlags::IsCleared(*row)) npc->SetFlag(tbActor::kFlag_DestroyPending);
}
