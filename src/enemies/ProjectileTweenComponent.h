#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"

class tbPhysicsComponentBox2D;

/// Moves a projectile's body from where it started by an offset along an easing curve; an
/// axis whose offset is 0 keeps whatever the body does on it.
class ProjectileTweenComponent : public tbComponent {
    TB_COMPONENT_TYPE(ProjectileTweenComponent)
public:
    ProjectileTweenComponent(tbPhysicsComponentBox2D* body, uint32 curve, f32 seconds, f32 x, f32 y, f32 z);
    void Update(float dt) override;
    bool IsDone() const { return m_tween.IsDone(); }

private:
    tbPhysicsComponentBox2D* m_body;
    tbTween m_tween;
    tbVector3 m_start;
    tbVector3 m_offset;
};
