#pragma once

#include "math/tbVector3.h"
#include "world/tbCameraTarget.h"

class tbActor;
class tbEnv;

/// A camera target that reports one actor's position: the game camera follows the actor.
class ActorCameraTarget : public tbCameraTarget {
public:
    explicit ActorCameraTarget(const tbActor* actor) : m_actor(actor) {}

    tbVector3 GetTargetPosition() const override;
    /// Makes the level's camera follow this target, starting at `position` on the gameplay screen.
    void Attach(tbEnv* env, const tbVector3& position);

private:
    const tbActor* m_actor;
};
