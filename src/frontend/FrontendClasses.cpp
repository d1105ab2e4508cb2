#include "frontend/FrontendClasses.h"

#include <new>

#include "framework/GameStateTable.h"
#include "framework/MenuWorld.h"
#include "frontend/CalibrateScreenEnv.h"
#include "frontend/SplashScreenEnv.h"
#include "frontend/TitleMenuBattle.h"
#include "frontend/TitleMenuEnv.h"

namespace FrontendClasses {

tbEnv* CreateScreen(int32 state) {
    switch (state) {
        case GAMESTATE_MENU_SPLASH: return new (std::nothrow) SplashScreenEnv();
        case GAMESTATE_MENU_TITLE:
        case GAMESTATE_STATS: return new (std::nothrow) TitleMenuEnv();
        case GAMESTATE_MENU_CALIBRATE: return new (std::nothrow) CalibrateScreenEnv();
        case GAMESTATE_BATTLE_TITLE: return new (std::nothrow) TitleMenuBattle();
        default: return nullptr;
    }
}

void Register() { MenuWorld::AddScreenBuilder(&CreateScreen); }

}  // namespace FrontendClasses
