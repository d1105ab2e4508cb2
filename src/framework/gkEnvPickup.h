#pragma once

#include "core/tbTypes.h"

class gkEnvPlayer;
class tbActor;
struct tbVector3;

/// What the gameplay screen asks of a pickup (gems, items, money bags and the other
/// collectables): the pickup base implements it beside its actor, so the screen collects and
/// hands out pickups without knowing their classes.
class gkEnvPickup {
public:
    virtual ~gkEnvPickup() = default;

    virtual tbActor* GetActor() = 0;
    /// The player touches the pickup and takes it unless it is taken already, its collect
    /// delay runs or the player refuses; `forced` skips those tests.
    virtual void OnTouchedBy(gkEnvPlayer* player, bool forced) = 0;
    /// Requests the taken state when the pickup accepts the player.
    virtual void TryCollectBy(gkEnvPlayer* player) = 0;
    /// Hands the pickup to a player to hold and requests the taken state with the point.
    virtual void SetHolder(gkEnvPlayer* player, const tbVector3& point) = 0;
    /// Lets go of the holder it hangs on.
    virtual void Detach() = 0;
    virtual int32 GetPickupState() const = 0;
    /// The pickup's value (an item's amount, a bag's money).
    virtual void SetValue(int32 value) = 0;
    /// An item's extra value (the object an item carries, a meal ticket's number).
    virtual void SetExtra(int32 extra) = 0;
};
