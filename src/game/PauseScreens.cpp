#include "game/PauseScreens.h"

#include <new>

#include "devscreens/AchievementsEnv.h"
#include "framework/gkPauseHooks.h"
#include "menus/PauseMenu.h"

namespace {

tbComponent* CreatePauseMenu(int32 context, bool allowExitToMap) {
    return new (std::nothrow) PauseMenu(context, allowExitToMap);
}

tbEnv* CreateAchievements() { return new (std::nothrow) AchievementsEnv(true); }

bool IsAchievementsExiting(const tbEnv* env) { return static_cast<const AchievementsEnv*>(env)->IsExiting(); }

}  // namespace

void PauseScreens::Install() {
    gkPauseHooks& hooks = gkPauseHooks::Get();
    hooks.createPauseMenu = &CreatePauseMenu;
    hooks.createAchievements = &CreateAchievements;
    hooks.isAchievementsExiting = &IsAchievementsExiting;
}
