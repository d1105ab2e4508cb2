#pragma once

#include "math/tbVector3.h"
#include "scene/tbComponent.h"

class tbTransformComponent;

/// The component that owns an actor's position once attached: the actor reads and moves it
/// through this interface, so actors need nothing of the physics module that implements it.
class tbActorBody : public tbComponent {
public:
    /// The body's position in world units; it stands for the actor's once attached.
    virtual tbVector3 GetPosition() const = 0;
    virtual void SetPosition(const tbVector3& p) = 0;
    /// Movement for the next step, added to what is already queued.
    virtual void AddMovement(const tbVector3& v) = 0;
    /// The transform the body writes its position into after each step.
    virtual void SetTargetTransform(tbTransformComponent* transform) = 0;
};
