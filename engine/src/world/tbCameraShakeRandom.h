#pragma once

#include "world/tbCameraShake.h"

/// Jitters the view by up to half the magnitude in tenths of a unit on each enabled axis.
class tbCameraShakeRandom : public tbCameraShake {
public:
    tbCameraShakeRandom() = default;
    /// Draws both axes every frame (the random stream advances the same) and zeroes the disabled ones.
    void Update(f32 dt) override;

    uint8 m_shakeX = 0;
    uint8 m_shakeY = 0;
};
