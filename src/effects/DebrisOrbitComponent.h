#pragma once

#include "anim/tbTween.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"

class DebrisEffect;

/// Keeps a debris piece on a circle about a centre, turning clockwise and closing in: by a
/// shrink rate, or along the radius tween while it runs. The radius may pass below zero, which
/// carries the piece through the centre to the other side.
class DebrisOrbitComponent : public tbComponent {
    TB_COMPONENT_TYPE(DebrisOrbitComponent)

public:
    /// Angle 0 is straight above the centre.
    DebrisOrbitComponent(DebrisEffect* piece, const tbVector3& centre, f32 radius, f32 angle);

    void Update(float dt) override;

    DebrisEffect* m_piece;
    tbVector3 m_centre;
    f32 m_angle;
    f32 m_radius;
    f32 m_elapsed = 0.0f;
    /// A factor: the angle falls by dt x this x 3.6 pi each update.
    f32 m_angularSpeed = 1.0f;
    /// Units per second the radius falls by, when positive.
    f32 m_shrinkRate = 0.0f;
    f32 m_startRadius;
    f32 m_endRadius;
    tbTween m_radiusTween;
};
