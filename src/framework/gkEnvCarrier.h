#pragma once

#include "core/tbTypes.h"

class gkEnvPlayer;
struct tbVector3;

/// A platform that hauls a player through room transitions: the gameplay screen tells it of
/// every transition step while it is the screen's transition carrier.
class gkEnvCarrier {
public:
    virtual ~gkEnvCarrier() = default;
    /// The lead player moves from `from` to `to`; `progress` runs from 0 to 1 over the
    /// transition.
    virtual void FollowRoomTransition(gkEnvPlayer* hero, bool follower, const tbVector3& from, const tbVector3& to,
                                      f32 progress) = 0;
};
