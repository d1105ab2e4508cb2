#include "npc/CompanionActor.h"

tbActorRef g_companionActor;
