#include "cutscenes/DevedidSceneSepiaPost.h"

#include "cutscenes/CameraController.h"

DevedidSceneSepiaPost::DevedidSceneSepiaPost(gkEnv* env, CameraController* controller) : CinemaEvent(env, controller) {
    if (controller) controller->StopPath();
}
