#pragma once

#include "cutscenes/CinemaEvent.h"
#include "math/tbVector3.h"

class CameraController;
class tbActor;
class tbActorComponent;

/// The camp fire before the credits, in the first hero's ending: the carrier runs in with the
/// sleeping hero on its back, sets him down by the fire, talks twice and runs off; then the
/// controller's stop countdown takes the game on to the credits. It builds its two figures
/// itself and keeps the controller where it stands.
class CinemaEventCampfirePre : public CinemaEvent {
public:
    enum Step : int32 { kStep_Arrive, kStep_FirstTalk, kStep_StepAside, kStep_SecondTalk, kStep_Leave };

    /// (x0, y0, z0) is the controller's spawn position; `controller` may be null.
    CinemaEventCampfirePre(gkEnv* env, CameraController* controller, f32 x0, f32 y0, f32 z0);

    void Update(float dt) override;
    /// The hero rides just below the carrier's place.
    void KeepCarried();

    tbActor* GetCarrier() const { return m_carrier; }
    tbActor* GetHero() const { return m_hero; }

private:
    /// The carrier stands with crossed arms for `wait` seconds, then `dialogue` starts.
    bool WaitCrossed(f32 dt, f32 wait, const char* dialogue);

    CameraController* m_controller;
    tbActor* m_carrier = nullptr;
    tbActor* m_hero = nullptr;
    tbActorComponent* m_carrierMover = nullptr;
    tbActorComponent* m_heroMover = nullptr;
};
