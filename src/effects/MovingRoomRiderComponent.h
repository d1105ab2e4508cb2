#pragma once

#include "scene/tbComponent.h"

class tbActor;
class gkMovingRoomMotion;

/// Keeps a level object in the moving room it was spawned in: on its first update the object
/// takes the room's offset so far (it was placed in level coordinates, the room may already
/// have moved), and from then on it moves with the room's velocity. An object whose spawn point
/// has no owner room never moves with anything.
class MovingRoomRiderComponent : public tbComponent {
public:
    explicit MovingRoomRiderComponent(tbActor* actor) : m_actor(actor) {}

    void Update(float dt) override;

    /// The room the actor rides in this frame, or null.
    gkMovingRoomMotion* FindRoom() const;
    bool IsFirstFrame() const { return m_firstFrame; }

private:
    tbActor* m_actor;
    bool m_firstFrame = true;
};
