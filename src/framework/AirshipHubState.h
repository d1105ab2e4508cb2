#pragma once

#include "core/tbTypes.h"

/// The airship hub scene's global byte that level objects elsewhere read: while it is set, dig
/// piles marked for the airship remove themselves. The hub scene sets it as it is built and
/// clears it as it goes.
extern uint8 g_airshipHubFlag;
