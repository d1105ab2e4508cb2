#pragma once

#include "core/tbTypes.h"

/// The airship hub scene's global byte that level objects elsewhere read: while it is set, dig
/// piles marked for the airship remove themselves. The hub scene sets it as it is built and
/// clears it as it goes.
extern uint8 g_airshipHubFlag;

class tbActor;

/// The airship's painting while one stands (its constructor sets it, its destructor clears it),
/// and how many pictures it shows (0 to 3): the king's fairy poses before a painted one.
extern tbActor* g_currentPainting;
extern int32 g_currentPaintingPictures;
