#include "framework/DevMenuStates.h"

#include "framework/GameStatePopulator.h"
#include "framework/GameStateTable.h"
#include "ui/tbDevMenu.h"
#include "world/tbWorld.h"

namespace {

bool InTable(int32 state) { return state >= 0 && state < kGameStateCount; }

tbWorld* DevMenuStatesCreateDevMenuWorld(const char* levelPath, int32 screenMode) {
    (void)levelPath;
    (void)screenMode;
    tbWorld* world = new tbWorld();
    world->AddEnv(new tbDevMenu());
    return world;
}

}  // namespace

int32 DevMenuStates::GetCount() const { return kGameStateCount; }

const char* DevMenuStates::GetDisplayName(int32 state) const {
    return InTable(state) ? g_gameStates[state].displayName : "";
}

const char* DevMenuStates::GetCategory(int32 state) const { return InTable(state) ? g_gameStates[state].category : ""; }

bool DevMenuStates::CanEnter(int32 state) const {
    if (!InTable(state)) return false;
    const int32 type = g_gameStates[state].worldType;
    return type == kWorldType_Gameplay || type == kWorldType_DevMenu || type == kWorldType_Menu;
}

void DevMenuStates::Install() {
    static const DevMenuStates s_states;
    tbDevMenu::SetStates(&s_states);
    // The game's own developer menu, when its area installed one first, stays.
    if (!GameStatePopulator::GetWorldBuilder(kWorldType_DevMenu))
        GameStatePopulator::SetWorldBuilder(kWorldType_DevMenu, &DevMenuStatesCreateDevMenuWorld);
}
