#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"

class GrindRail;
class gkEnv;
class tbActor;
class tbPhysicsComponentBox2D;

/// Lets its owner ride the grind rails of its screen: while enabled it looks for a rail the
/// rider lands on (or touches), then each update moves the body along the rail's spline at the
/// rail's speed, keeps its feet on the rail, and lets go when it no longer touches it.
class RailListener : public tbComponent {
public:
    static constexpr f32 kReattachDelay = 1.0f / 15.0f;
    /// A rider that has stayed this long at the rail's far end, getting no farther, is let go
    /// of, the ride's speed carrying it off; a rail that a rider left off its far end does not catch it again for
    /// the second delay: whatever rides it is thrown clear of the end rather than held there.
    static constexpr f32 kEndRelease = 0.1f;
    static constexpr f32 kEndReattachDelay = 0.5f;
    /// The last share of the rail that counts as its far end for a rider leaving it.
    static constexpr f32 kEndShare = 0.1f;
    /// A rider that moves less than this share of the rail in a step gets no farther.
    static constexpr f32 kStallStep = 1.0e-4f;
    /// The leave test waits this long after attaching.
    static constexpr f32 kLeaveTestDelay = 1.0f / 30.0f;
    static constexpr f32 kDefaultSlopeDrop = -0.4f;
    static constexpr f32 kUphillDrop = 0.05f;
    static constexpr f32 kDefaultHalfExtent = 1.6f;
    /// How far along the rail (as a fraction) one unit of speed goes in a second.
    static constexpr f32 kValuePerUnit = 0.025f;
    static constexpr f32 kFootLift = 0.00075f;
    static constexpr f32 kFlatStep = 0.0001f;
    static constexpr f32 kAnyRailReach = -0.1f;
    /// How near the start of a piece built in code must lie to the end of the one ridden for
    /// the rider to go straight on along it.
    static constexpr f32 kJoinReach = 0.01f;

    RailListener();
    ~RailListener() override;

    void Update(float dt) override;

    /// Enables the listener with its body and rider box.
    void Init(gkEnv* env, tbPhysicsComponentBox2D* body, f32 halfX, f32 halfY, f32 halfZ, const tbVector3& offset);
    void SetHalfExtents(f32 x, f32 y, f32 z) { m_halfExtents = tbVector3(x, y, z); }
    void SetTouchTolerance(f32 x, f32 y, f32 z) { m_touchTolerance = tbVector3(x, y, z); }
    /// Disabling lets go of the rail.
    void SetEnabled(bool on);
    bool IsEnabled() const { return m_enabled != 0; }
    /// The next search attaches to any rail touched.
    void AttachOnTouch();
    void SetSpeedOverride(bool on, f32 accel, f32 speed);

    GrindRail* GetRail() const { return m_rail; }
    bool IsRiding() const { return m_rail != nullptr; }
    /// The body's position, else the entity's, else zero.
    tbVector3 GetPosition() const;
    /// The rider box: centred on the position minus the offset.
    tbShape GetShape() const;
    f32 GetRailPriority() const;
    bool IsRailReversed() const;
    f32 GetRailSpeedWithBonus() const;
    f32 GetRailSpeed() const;
    /// The step along the rail `distance` units ahead; zero without a rail.
    tbVector3 GetDirectionAhead(f32 distance) const;
    bool IsAtRailEnd() const;
    /// Within the last share of the way along the rail.
    bool NearRailEnd() const;
    /// How long a rail left off its far end keeps from catching the rider again.
    f32 GetLeftRailDelay() const { return m_leftRailDelay; }
    bool TouchesAnyRail() const;
    void Attach(GrindRail* rail);
    void Detach();

    const tbVector3& GetVelocity() const { return m_velocity; }
    /// The rider's own speed along the rail, from which it eases to the rail's.
    void SetRiderSpeed(f32 x) { m_velocity.x = x; }
    const tbVector3& GetDirection() const { return m_direction; }
    f32 GetRailValue() const { return m_railValue; }
    f32 GetPublishedSpeed() const { return m_publishedSpeed; }
    f32 GetTimeOnRail() const { return m_timeOnRail; }
    f32 GetReattachDelay() const { return m_reattachDelay; }

    // Set by the owners directly.
    f32 m_speedScale = 1.0f;
    f32 m_slopeDrop = kDefaultSlopeDrop;
    /// Publish the speed but do not move the body.
    uint8 m_noMove = 0;
    tbVector3 m_offset;
    f32 m_speedBonus = 0.0f;
    /// The speed jumps to the target.
    uint8 m_instantSpeed = 0;
    uint8 m_reverse = 0;
    /// Updates left during which the leave test is skipped.
    int32 m_attachGrace = 0;
    /// Leaving zeroes a character body's vertical speed.
    uint8 m_stopOnLeave = 0;
    uint8 m_catchFlag = 0;
    /// The rider moved as an actor when it has no body.
    tbActor* m_entity = nullptr;

private:
    gkEnv* m_env = nullptr;
    tbPhysicsComponentBox2D* m_pPhysics = nullptr;
    tbVector3 m_halfExtents{kDefaultHalfExtent, kDefaultHalfExtent, kDefaultHalfExtent};
    tbVector3 m_velocity;
    tbVector3 m_direction;
    GrindRail* m_rail = nullptr;
    tbListNode m_riderNode;
    uint8 m_enabled = 0;
    f32 m_timeOnRail = 0.0f;
    /// How long the rider has stood at the rail's far end; the rail it last left off its end,
    /// and how long that one still lets it be.
    f32 m_timeAtEnd = 0.0f;
    const GrindRail* m_leftRail = nullptr;
    f32 m_leftRailDelay = 0.0f;
    f32 m_reattachDelay = kReattachDelay;
    f32 m_overrideAccel = 0.0f;
    f32 m_overrideSpeed = 0.0f;
    f32 m_railValue = -1.0f;
    uint8 m_override = 0;
    uint8 m_attachOnTouch = 0;
    f32 m_publishedSpeed = 0.0f;
    tbVector3 m_touchTolerance;

    void HandOver(const tbVector3& position);
    /// Attaches to the first rail the body lands on (or touches, when so asked); true when one
    /// caught it.
    bool CatchRail(f32 dt);
    /// Off the rail: the ride's speed kept one more step, then detached.
    void LeaveRail();
    /// The ride's speed eased toward the rail's (or the override's) by its acceleration.
    void UpdateRideSpeed(f32 dt);
    /// One step along the rail's spline or path; a rider stalled at the far end is let go.
    void FollowRail(f32 dt);
    /// At the far end of a piece built in code, moves on to the piece that starts there.
    void PassOnAtEnd();
    /// Keeps `rail`, just left off its far end, from catching the rider again for a while.
    void LeftOffEnd(const GrindRail* rail);
    /// Whether `value` lies within the last share of the way along the rail ridden.
    bool IsNearEnd(f32 value) const;
};
