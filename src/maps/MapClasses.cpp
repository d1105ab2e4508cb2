#include "maps/MapClasses.h"

#include <new>

#include "framework/AssetManager.h"
#include "framework/gkLevelHooks.h"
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

/// The airship's sky over the king's map node: father talks kept, no region override.
int32 KingMapBalloonState() { return ZovaMapNodes::GetBalloonState(true, 0); }

}  // namespace

void Register() {
    MenuWorld::AddScreenBuilder(&CreateScreen);
    AssetManager::PreloadHooks hooks = AssetManager::GetPreloadHooks();
    hooks.getReaperNodeStageMask = &ZovaMapNodes::GetMirrorStageMask;
    AssetManager::SetPreloadHooks(hooks);
    gkLevelHooks::Get().getKingMapBalloonState = &KingMapBalloonState;
}

}  // namespace MapClasses
