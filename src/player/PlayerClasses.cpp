#include "player/PlayerClasses.h"

#include "framework/gkLevelHooks.h"
#include "player/ProximityDisplacerListener.h"

void PlayerClasses::Register() { gkLevelHooks::Get().displaceCharacters = &ProximityDisplacerListener::UpdateAll; }
