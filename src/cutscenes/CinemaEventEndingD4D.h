#pragma once

#include "cutscenes/CinemaEvent.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class CameraController;
class GorvinRuzezeBoss;

/// The alchemist's ending in the lab of D4D: the first hero's double drops in, dashes between
/// the marked spots, slashes twice, throws at the rival and celebrates. Made only in the
/// alchemist's campaign; in any other it has no boss and does nothing. Its clock runs from the
/// scene's start.
class CinemaEventEndingD4D : public CinemaEvent {
public:
    CinemaEventEndingD4D(gkEnv* env, CameraController* controller);

    void Update(float dt) override;

    GorvinRuzezeBoss* GetBoss() const;

private:
    /// The boss's scripted target; the zero vector lets it choose for itself.
    void Target(const tbVector3& point);
    /// No x speed and no target.
    void Stop();
    /// The marked spot moved by `d` on each coordinate; false while the level lacks it.
    bool MarkedTarget(const tbActorRef& spot, f32 d);

    tbActorRef m_boss;
    tbActorRef m_first;
    tbActorRef m_second;
    tbActorRef m_third;
    tbActorRef m_ririr;
};
