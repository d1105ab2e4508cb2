#pragma once

#include "core/tbTypes.h"

class tbEnv;

/// The front-end screens' place in the game: the menu world builds the splash, title,
/// calibration and versus title screens, the stage and death tallies, the hall of honour and
/// the demo's selection and end through the builder registered here.
namespace FrontendClasses {

/// The screen of a front-end state, or null for a state whose screen is not ours.
tbEnv* CreateScreen(int32 state);
void Register();

}  // namespace FrontendClasses
