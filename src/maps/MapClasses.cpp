#include "maps/MapClasses.h"

#include <new>

#include "framework/GameStateTable.h"
#include "framework/MenuWorld.h"
#include "framework/SaveManager.h"
#include "maps/LevelMapEnv.h"

namespace MapClasses {
namespace {

constexpr uint32 kHeroKing = 3;

tbEnv* CreateScreen(int32 state) {
    if (state != GAMESTATE_MENU_LEVELMAP) return nullptr;
    // The king's map is not built; his campaign keeps the plain state screen meanwhile.
    if (g_saveSlot.uPlayerType == kHeroKing) return nullptr;
    return new (std::nothrow) LevelMapEnv();
}

}  // namespace

void Register() { MenuWorld::AddScreenBuilder(&CreateScreen); }

}  // namespace MapClasses
