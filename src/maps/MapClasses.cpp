#include "maps/MapClasses.h"

#include <new>

#include "framework/AssetManager.h"
#include "framework/GameStateTable.h"
#include "framework/MenuWorld.h"
#include "framework/SaveManager.h"
#include "maps/LevelMapEnv.h"
#include "maps/LevelMapZova.h"
#include "maps/ZovaMapNodes.h"

namespace MapClasses {
namespace {

constexpr uint32 kHeroKing = 3;

tbEnv* CreateScreen(int32 state) {
    if (state != GAMESTATE_MENU_LEVELMAP) return nullptr;
    if (g_saveSlot.uPlayerType == kHeroKing) return new (std::nothrow) LevelMapZova();
    return new (std::nothrow) LevelMapEnv();
}

}  // namespace

void Register() {
    MenuWorld::AddScreenBuilder(&CreateScreen);
    AssetManager::PreloadHooks hooks = AssetManager::GetPreloadHooks();
    hooks.getReaperNodeStageMask = &ZovaMapNodes::GetMirrorStageMask;
    AssetManager::SetPreloadHooks(hooks);
}

}  // namespace MapClasses
