#include "npc/NPCGhostBehavior.h"

#include "npc/NPCEntity.h"

NPCGhostBehavior::NPCGhostBehavior(NPCEntity* npc, tbTransformComponent*, tbAnimComponent*) : GhostMover(npc) {}
