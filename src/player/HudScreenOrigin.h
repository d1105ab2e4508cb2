#pragma once

#include "math/tbVector3.h"

class tbTransformComponent;
class tbTransformFollowerComponent;

/// The fixed point at the screen's origin that the HUDs' parts follow. A part is placed by its
/// offset from what it follows; with nothing to follow an offset places nothing, and every part
/// would stand at the screen's centre.
namespace HudScreenOrigin {

/// The one origin every HUD shares; it never moves and lives for the whole run.
const tbTransformComponent& Get();
/// Places `part` at `at` from the screen's origin and has it follow the origin's position.
void Place(tbTransformFollowerComponent* part, const tbVector3& at);

}  // namespace HudScreenOrigin
