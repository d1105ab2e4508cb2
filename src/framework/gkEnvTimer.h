#pragma once

#include "scene/tbComponent.h"

/// The countdown timer that the timed switch blocks of a level share, as the gameplay screen
/// resets it on every room change.
class gkEnvTimer : public tbComponent {
public:
    /// Sets the remaining and the start value.
    virtual void Reset(f32 value) = 0;
};
