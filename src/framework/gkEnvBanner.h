#pragma once

#include "scene/tbComponent.h"

/// The level intro banner as the gameplay screen sees it: a component of the screen that
/// reports when its display time has run out.
class gkEnvBanner : public tbComponent {
public:
    virtual bool IsDone() const = 0;
    /// Keeps the banner from showing.
    virtual void Suppress() = 0;
    /// Lets a banner that waits for the screen (the reaper's intro) run.
    virtual void Release() = 0;
};
