#pragma once

#include "core/tbTypes.h"

class tbEnv;

/// The developer and checklist screens: the game's developer menu in its world, and the
/// screens the menu world builds for the achievements, totals, rival, second-screen and
/// palette states.
namespace DevScreens {
/// Hands the builders to the framework; GameAreas::Install calls it once.
void Register();
/// The screen of a menu-world state, null for a state these screens do not serve.
tbEnv* CreateMenuScreen(int32 state);
}  // namespace DevScreens
