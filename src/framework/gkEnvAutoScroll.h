#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

/// What heroes, pickups and objects ask of the screen's running auto-scroll controller: how
/// fast the view scrolls, which screen edges hold heroes back and where a fallen hero is safe.
/// The controller sets `g_autoScroll` to itself while it scrolls.
class gkEnvAutoScroll {
public:
    virtual ~gkEnvAutoScroll() = default;

    virtual tbVector3 GetScrollVelocity() const = 0;
    virtual bool IsRightWallActive() const = 0;
    virtual bool IsLeftWallActive() const = 0;
    bool IsAnyWallActive() const { return IsRightWallActive() || IsLeftWallActive(); }
    /// The respawn point for a hero who fell near (x, y, z).
    virtual tbVector3 GetSafePosition(f32 x, f32 y, f32 z) const = 0;
};

/// The running auto-scroll controller, or null.
extern gkEnvAutoScroll* g_autoScroll;
