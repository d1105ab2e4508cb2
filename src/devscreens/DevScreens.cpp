#include "devscreens/DevScreens.h"

#include <new>

#include "devscreens/AchievementsEnv.h"
#include "devscreens/BodySwapDisplayEnv.h"
#include "devscreens/MoneyTotalEnv.h"
#include "devscreens/NetworkCommunityEnv.h"
#include "devscreens/PaletteTestEnv.h"
#include "devscreens/RivalUtilEnv.h"
#include "devscreens/gkDevMenu.h"
#include "framework/GameStatePopulator.h"
#include "framework/GameStateTable.h"
#include "framework/MenuWorld.h"
#include "world/tbWorld.h"

namespace {

tbWorld* DevScreensCreateDevMenuWorld(const char* levelPath, int32 screenMode) {
    (void)levelPath;
    (void)screenMode;
    tbWorld* world = new tbWorld();
    world->AddEnv(new gkDevMenu());
    return world;
}

}  // namespace

tbEnv* DevScreens::CreateMenuScreen(int32 state) {
    switch (state) {
        case GAMESTATE_MENU_ACHIEVEMENTS: return new AchievementsEnv(false);
        case GAMESTATE_MONEY_TOTALS: return new MoneyTotalEnv(MoneyTotalEnv::kMode_Money);
        case GAMESTATE_RIROZUDO_ID: return new MoneyTotalEnv(MoneyTotalEnv::kMode_TreasureIds);
        case GAMESTATE_CARD_TOTALS: return new MoneyTotalEnv(MoneyTotalEnv::kMode_Cards);
        case GAMESTATE_NETWORK_COMMUNITY: return new NetworkCommunityEnv();
        case GAMESTATE_PALETTE_TEST: return new PaletteTestEnv();
        case GAMESTATE_RIVAL_UTIL: return new RivalUtilEnv();
        case GAMESTATE_BODY_SWAP_DISPLAY: return new BodySwapDisplayEnv();
        default: return nullptr;
    }
}

void DevScreens::Register() {
    MenuWorld::SetScreenBuilder(&CreateMenuScreen);
    GameStatePopulator::SetWorldBuilder(kWorldType_DevMenu, &DevScreensCreateDevMenuWorld);
}
