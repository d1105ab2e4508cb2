#pragma once

#include <cstdint>

#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"

class tbActor;
class tbPhysicsComponentBox2D;
class WindSource;

/// Lets the active wind sources push its target, a physics body or an actor. Each frame it
/// gathers, per axis direction, the strongest push among the sources whose box touches its own,
/// and turns each into a velocity change that never passes the source's maximum speed along the
/// wind.
class WindReceiver : public tbComponent {
public:
    typedef void (*OnWindFn)(uintptr_t userWord, WindReceiver* receiver, WindSource* source);
    static constexpr f32 kDefaultHalfExtent = 1.6f;
    /// How much the lingering sideways wind loses each update.
    static constexpr f32 kDefaultDecay = 1.0f;

    /// One direction's strongest push of a frame.
    struct Gathered {
        tbVector3 direction;
        f32 maxSpeed = 0.0f;
        tbVector3 step;
    };

    WindReceiver() = default;

    void Update(float dt) override;

    void SetTarget(tbPhysicsComponentBox2D* body, f32 hx, f32 hy, f32 hz);
    /// A body target, when set, takes precedence over the actor.
    void SetTargetActor(tbActor* actor, f32 hx, f32 hy, f32 hz);
    /// The receiver's box around its target, or the default box without one.
    tbShape GetBox() const;
    /// Applies one gathered push to the target.
    void ApplyWind(const Gathered& gathered);

    void SetActive(bool on) { m_enabled = on; }
    bool IsActive() const { return m_enabled; }
    tbPhysicsComponentBox2D* GetTarget() const { return m_body; }
    tbActor* GetTargetActor() const { return m_actor; }
    const tbVector3& GetWindVelocity() const { return m_windVelocity; }
    /// Whether some source pushed it this frame.
    bool IsInWind() const { return m_pushed; }
    bool WasInWind() const { return m_pushedLast; }
    bool IsPushedSideways() const { return m_pushedSideways != 0; }
    bool IsPushedVertically() const { return m_pushedVertically; }
    /// Whether a source and a receiver of these masks meet: a zero mask meets every mask.
    static bool MasksMeet(uint32 sourceMask, uint32 receiverMask) {
        return sourceMask == 0 || receiverMask == 0 || (sourceMask & receiverMask) != 0;
    }

    /// Passed back to `m_onWind`.
    uintptr_t m_userWord = 0;
    /// Told of every source that touches the receiver, before the pushes are applied.
    OnWindFn m_onWind = nullptr;
    /// A body pushed out past the camera's side edges is pushed back in.
    bool m_keepInView = false;
    f32 m_windDecay = kDefaultDecay;
    /// Kept from frame to frame; the owner of an actor target reads it to move.
    tbVector3 m_windVelocity;
    tbVector3 m_halfExtents{kDefaultHalfExtent, kDefaultHalfExtent, kDefaultHalfExtent};
    uint32 m_categoryMask = 0;
    /// x and y: the screen-wrap offset of the second box; z: 0 not wrapped, 1 wrapped, 2 wrapped
    /// with a vertical offset.
    tbVector3 m_wrapOffset;

private:
    /// The view-edge turn and the sideways movement of a body target.
    void PushCharacterSideways();

    bool m_pushedLast = false;
    bool m_pushed = false;
    uint32 m_pushedSideways = 0;
    tbPhysicsComponentBox2D* m_body = nullptr;
    bool m_enabled = true;
    bool m_pushedVertically = false;
    tbActor* m_actor = nullptr;
};
