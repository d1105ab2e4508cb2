#pragma once

#include "cutscenes/CinemaEvent.h"

class CameraController;

/// The reaper's epilogue in the sepia tower: the flashback plays itself, so the scene only holds
/// the camera where the controller stands.
class DevedidSceneSepiaPost : public CinemaEvent {
public:
    DevedidSceneSepiaPost(gkEnv* env, CameraController* controller);

    void Update(float) override {}
};
