#include "npc/NPCBigGhostBehavior.h"

#include "npc/NPCEntity.h"

NPCBigGhostBehavior::NPCBigGhostBehavior(NPCEntity* npc, tbTransformComponent*, tbAnimComponent*, tbEnv*)
    : GhostMover(npc) {}
