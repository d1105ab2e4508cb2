#pragma once

#include "cutscenes/CinemaEvent.h"
#include "scene/tbActorRef.h"

class CameraController;

/// Vuvavaruv in the reaper's ending: the king proclaims once the camera has reached him, then
/// holds his pose.
class DevedidSceneVuvavaruv : public CinemaEvent {
public:
    static constexpr f32 kProclaimAt = 11.0f;

    DevedidSceneVuvavaruv(gkEnv* env, CameraController* controller);

    void Update(float) override {}
    void UpdateState() override;

    tbActor* GetKing() const { return m_king.Get(); }

private:
    tbActorRef m_king;
};
