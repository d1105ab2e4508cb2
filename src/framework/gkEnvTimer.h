#pragma once

#include "scene/tbComponent.h"

/// The countdown timer that the timed switch blocks of a level share, as the gameplay screen
/// stops it on every room change.
class gkEnvTimer : public tbComponent {
public:
    /// Starts the countdown with this many seconds; 0 stops it without a sound.
    virtual void SetTime(f32 seconds) = 0;
};
