#pragma once

#include "math/tbVector3.h"
#include "scene/tbComponent.h"

class tbActor;

/// Keeps its owner on the platform whose spawn point owns the owner's spawn point: each frame
/// the owner moves by as much as that platform moved. Without such a platform it does nothing.
class SpawnMoverFollowComponent : public tbComponent {
    TB_COMPONENT_TYPE(SpawnMoverFollowComponent)

public:
    explicit SpawnMoverFollowComponent(tbActor* owner) : m_owner(owner) {}

    void Update(float dt) override;

    /// The platform actor followed this frame, or null.
    tbActor* FindPlatform() const;

private:
    tbActor* m_owner;
    tbVector3 m_last;
    bool m_tracking = false;
};
