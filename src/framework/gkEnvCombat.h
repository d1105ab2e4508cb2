#pragma once

#include "scene/tbComponent.h"

/// The combat registry of a level as the gameplay screen drives it: a component of the screen
/// whose hits are resolved once per physics step.
class gkEnvCombat : public tbComponent {
public:
    /// The per-frame update the screen runs after its actors (the component update does nothing).
    virtual void UpdateRegistry(f32 dt) = 0;
    /// Set in the versus arenas.
    virtual void SetVersus(bool versus) = 0;
    virtual bool IsVersus() const = 0;
    /// Moves the hit shapes of objects that a screen wrap area moved.
    virtual void WrapPass() = 0;
    virtual void ResolveHits() = 0;
};
