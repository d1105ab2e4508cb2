#pragma once

#include "framework/gkEnvCarrier.h"

class gkEnvPlayer;
class tbActor;
class tbShape;

/// A boat of the screen's rowboat list (`gkEnv::kRegistry_Rowboats`, whose nodes carry this
/// interface) as the room transition asks it: a boat that carries a player out of the room
/// becomes the transition's carrier and is moved along the transition path with its riders.
class gkEnvRowboat : public gkEnvCarrier {
public:
    virtual tbActor* GetRowboatActor() = 0;
    /// The main body's box, and the same widened by a unit at each end.
    virtual void GetBox(tbShape& out) const = 0;
    virtual void GetSecondBox(tbShape& out) const = 0;
    /// The player's body overlaps the boat's box.
    virtual bool Carries(gkEnvPlayer* player) const = 0;
    /// The boat's travel along a path starts again from the path's start.
    virtual void ClearTransit() = 0;
    /// Each active player the boat carries is moved a little back inside the boat's ends.
    virtual void NudgeRidersInside() = 0;
};
