#pragma once

#include "cutscenes/CinemaEvent.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class CameraController;

/// The Alchemy Lab of the alchemist's ending: two lab hands greet each other under a cloud of
/// hearts while the catapult throws one volunteer off, and another hops after him.
class CinemaEventDevoveFlybyAlchemyLab : public CinemaEvent {
public:
    CinemaEventDevoveFlybyAlchemyLab(gkEnv* env, CameraController* controller);

    void Update(float dt) override;

    int32 GetGreetingStep() const { return m_greetingStep; }
    bool IsAirborne() const { return m_airborne != 0; }
    tbActor* GetHearts() const { return m_hearts.Get(); }
    /// How many times the catapult was set off.
    int32 GetLaunchCount() const { return m_launches; }

private:
    void FindCast();
    void UpdateGreeting(f32 dt);
    void UpdateCatapult(f32 dt);
    void Launch();
    /// A hop timer ran out: the hopper turns round and draws its next wait.
    static void Hop(tbActor* hopper, f32& timer, f32 dt, f32 low, f32 high);
    /// launch_2's jump onto launch_1's spot, snapped to the ground once he has left it.
    void Jump(f32 dt);

    tbActorRef m_hearts;
    f32 m_greetingTime = 0.0f;
    int32 m_greetingStep = 0;
    uint8 m_airborne = 0;
    tbVector3 m_velocity;
    tbVector3 m_acceleration;
    tbActorRef m_catapult;
    tbActorRef m_launch1;
    tbActorRef m_launch2;
    tbActorRef m_operator;
    f32 m_hopTimer2 = 0.0f;
    f32 m_hopTimerOperator = 0.0f;
    tbActorRef m_zidev;
    tbActorRef m_falkes;
    int32 m_launches = 0;
};
