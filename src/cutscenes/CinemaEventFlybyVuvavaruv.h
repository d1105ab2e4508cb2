#pragma once

#include "cutscenes/CinemaEvent.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class CameraController;

/// The castle hall of the ending flight. For the alchemist the king leaps down from his seat,
/// she dashes up, he thunders and claps, his crown flies off and the host laughs; for the first
/// hero the washer finishes the floor and shakes his fist. The clock restarts at every step.
class CinemaEventFlybyVuvavaruv : public CinemaEvent {
public:
    CinemaEventFlybyVuvavaruv(gkEnv* env, CameraController* controller);

    void Update(float dt) override;

    tbActor* GetKing() const { return m_king.Get(); }
    const tbVector3& GetKingVelocity() const { return m_kingVelocity; }
    bool HasThrownCrown() const { return m_crownThrown != 0; }

private:
    void UpdateAlchemist(f32 dt);
    void UpdateOther();

    tbVector3 m_kingVelocity;
    tbVector3 m_kingAcceleration;
    tbActorRef m_zvk;
    tbActorRef m_devove;
    tbActorRef m_vudi;
    tbActorRef m_king;
    uint8 m_alchemist = 0;
    uint8 m_crownThrown = 0;
};
