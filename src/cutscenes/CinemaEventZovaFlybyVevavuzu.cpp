#include "cutscenes/CinemaEventZovaFlybyVevavuzu.h"

#include "cutscenes/CameraController.h"

CinemaEventZovaFlybyVevavuzu::CinemaEventZovaFlybyVevavuzu(gkEnv* env, CameraController* controller)
    : CinemaEventZova(env, controller) {}

void CinemaEventZovaFlybyVevavuzu::UpdateKing(f32 dt) {
    (void)dt;
    if (m_step == 0 && m_time > kFirstStepTime) NextStep(1);
}
