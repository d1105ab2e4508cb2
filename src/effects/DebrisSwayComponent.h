#pragma once

#include "anim/tbTween.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"

class tbActor;

/// Sways an actor 4 units to the right and back without end while it keeps its own height: a
/// falling skull drifting as it sinks.
class DebrisSwayComponent : public tbComponent {
    TB_COMPONENT_TYPE(DebrisSwayComponent)

public:
    explicit DebrisSwayComponent(tbActor* target);

    void Update(float dt) override;

    tbActor* m_target;
    tbVector3 m_start;
    tbVector3 m_end;
    tbTween m_tween;
};
