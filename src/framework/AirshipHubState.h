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

/// What the airship's scenes ask of the bard's and the rooster's NPC behaviours. The NPC area
/// installs them at start; a hook left null does nothing (the NPC keeps its pose).
struct AirshipCrewHooks {
    /// The bard takes his seat at the war-room table.
    void (*bardWarRoomSeat)(tbActor* npc) = nullptr;
    /// The rooster stands in his war-room pose.
    void (*roosterWarRoomPose)(tbActor* npc) = nullptr;
    /// How long the bard or the rooster waits before his next bow.
    void (*setBowDelay)(tbActor* npc, float seconds) = nullptr;
};
extern AirshipCrewHooks g_airshipCrewHooks;
