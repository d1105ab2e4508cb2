#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"

class tbActor;

/// Moves its actor from one point to another along a tween: the ghosts of a scripted scatter
/// fly out and off with it.
class GhostMover : public tbComponent {
    TB_COMPONENT_TYPE(GhostMover)

public:
    /// The tween curves of an eased and of a plain move.
    static constexpr uint32 kCurve_Eased = 17;
    static constexpr uint32 kCurve_Plain = 16;

    explicit GhostMover(tbActor* actor);
    ~GhostMover() override;

    void Update(float dt) override;
    /// From where the actor stands to `point` over `duration` seconds.
    void MoveTo(const tbVector3& point, f32 duration, bool ease);
    /// From `from` to `to`, without moving the actor first.
    void Start(const tbVector3& from, const tbVector3& to, uint32 curve, f32 duration);

    bool IsMoving() const { return m_moving; }
    const tbVector3& GetTarget() const { return m_to; }

private:
    tbActor* m_actor;
    tbVector3 m_from;
    tbVector3 m_to;
    tbTween m_tween;
    bool m_moving = false;
};
