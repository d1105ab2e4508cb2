#pragma once

#include "scene/tbComponent.h"

/// The combat registry of a level as the gameplay screen drives it: a component of the screen
/// whose own update finds the frame's hits.
class gkEnvCombat : public tbComponent {
public:
    /// The development box drawing; the screen calls it from its own update.
    virtual void UpdateDebugDraw(f32 dt) = 0;
    /// Set in the versus arenas.
    virtual void SetVersus(bool versus) = 0;
    virtual bool IsVersus() const = 0;
    /// Where every registered box lies beyond a screen wrap edge; only while wrapping is on.
    virtual void RefreshWrapOffsets() = 0;
    /// The hits on the defences that asked to be struck after the physics step.
    virtual void ResolveManual() = 0;
};
