#pragma once

#include "core/tbTypes.h"
#include "cutscenes/CinemaEventZova.h"

class CameraController;

/// The Vevavuzu of the king's ending: no scripted action, only the clock that moves the scene
/// from its first step to its second after nine seconds.
class CinemaEventZovaFlybyVevavuzu : public CinemaEventZova {
public:
    static constexpr f32 kFirstStepTime = 9.0f;

    CinemaEventZovaFlybyVevavuzu(gkEnv* env, CameraController* controller);

protected:
    void UpdateKing(f32 dt) override;
};
