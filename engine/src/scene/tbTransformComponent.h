#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"

/// Position, scale, facing and angle of an actor or a drawn object. Every actor embeds one.
class tbTransformComponent : public tbComponent {
    TB_COMPONENT_TYPE(tbTransformComponent)

public:
    tbTransformComponent() = default;

    /// A plain transform holds values only: nothing to do per frame.
    void Update(float) override {}

    void SetPosition(const tbVector3& p) { m_position = p; }
    const tbVector3& GetPosition() const { return m_position; }
    /// Writable access for callers that shift the position in place.
    tbVector3& GetPositionRef() { return m_position; }
    /// Per-axis scale; without tbActor::kFlag_FacingAxis a negative x means the actor faces left.
    void SetScale(const tbVector3& s) { m_scale = s; }
    const tbVector3& GetScale() const { return m_scale; }
    /// The facing axis actors use under tbActor::kFlag_FacingAxis ((1, 0, 0) faces right).
    void SetFacing(const tbVector3& f) { m_facing = f; }
    const tbVector3& GetFacing() const { return m_facing; }
    void SetAngle(f32 angle) { m_angle = angle; }
    f32 GetAngle() const { return m_angle; }

protected:
    tbVector3 m_position{0.0f, 0.0f, 0.0f};
    tbVector3 m_scale{1.0f, 1.0f, 1.0f};
    tbVector3 m_facing{1.0f, 0.0f, 0.0f};
    f32 m_angle = 0.0f;
};
