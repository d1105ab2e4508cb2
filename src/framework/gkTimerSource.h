#pragma once

#include "core/tbTypes.h"

/// Something whose running time the HUD's clock shows: a level countdown, a race, a mini-game.
/// The HUD only asks whether it runs and how long it has run.
class gkTimerSource {
public:
    virtual ~gkTimerSource() = default;
    virtual bool IsTimerRunning() const = 0;
    virtual f32 GetTimerElapsed() const = 0;
};
