#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbStateComponent.h"

class tbActor;
class tbSplineFormat;

/// Moves its owner actor along a stored path: a travel time with ease-in and ease-out
/// ramps, waits at the ends and at every segment joint, and stop, loop or ping-pong ends.
class tbSplineComponent : public tbComponent {
    TB_COMPONENT_TYPE(tbSplineComponent)

public:
    enum State : int32 {
        kState_Forward = 0,
        kState_Backward = 1,
        kState_EndWait = 2,
        kState_NodeWait = 3,
        kState_Stopped = 4,
    };
    enum Mode : uint32 { kMode_Stop = 0, kMode_Loop = 1, kMode_Reverse = 2, kMode_None = 3 };

    struct Params {
        const tbSplineFormat* m_spline = nullptr;
        tbVector3 m_startPoint;  ///< the origin means: start at m_startTime
        f32 m_startTime = 0.0f;
        f32 m_travelTime = 0.0f;
        f32 m_decelTime = 0.0f;
        f32 m_accelTime = 0.0f;
        f32 m_endWait = 0.0f;
        uint32 m_mode = kMode_None;
        tbVector3 m_offset;  ///< added to every placed point
        f32 m_nodeWait = 0.0f;
        uint32 m_accelCurve = kTweenCurve_Linear;
        uint32 m_decelCurve = kTweenCurve_Linear;
    };

    typedef void (*EndCallback)(bool reachedForwardEnd, void* userData);

    /// owner (may be null) is moved along the path; nothing moves until SetParams gives one.
    explicit tbSplineComponent(tbActor* owner);

    /// Advances the run by dt x the time scale, handles ends and waits, and moves the owner toward the
    /// new point as a velocity (SetPosition when the step is 0). Nothing while paused.
    void Update(float dt) override;

    /// Takes the parameters, picks the start state from the start time or point and places
    /// the owner there at once.
    void SetParams(const Params& params);
    const Params& GetParams() const { return m_params; }
    /// Called each time a run reaches an end; reachedForwardEnd tells which.
    void SetEndCallback(EndCallback callback, void* userData) {
        m_endCallback = callback;
        m_userData = userData;
    }

    /// Runs toward the end (PlayBackward: the start) over travelTime seconds for the whole path,
    /// starting from where the owner is; no change when already running that way.
    void PlayForward(f32 travelTime);
    void PlayBackward(f32 travelTime);
    /// Runs the path the other way from where the owner stands.
    void Reverse();
    /// Teleports the owner to the path start and runs forward from there.
    void JumpToStart();
    /// Moves the owner to the path fraction value (0 start, 1 end): teleported when dt is 0, else
    /// as the velocity that gets it there in dt seconds.
    void PlaceAtValue(f32 value, f32 dt);
    /// The path point at fraction v, without the offset or the direction.
    tbVector3 GetPointAtValue(f32 v) const;
    /// The path fraction of node A moved toward node B's by x.
    f32 ValueAtNodes(f32 x, uint32 nodeA, uint32 nodeB) const;
    /// Whether the path's ends lie more than 0.1 units apart (not a closed loop).
    bool IsOpenPath() const;

    /// Added to every path point the owner is moved to.
    void SetOffset(const tbVector3& offset) { m_params.m_offset = offset; }
    const tbVector3& GetOffset() const { return m_params.m_offset; }
    /// While paused, Update neither advances the clock nor moves the owner.
    void SetPaused(bool paused) { m_paused = paused ? 1 : 0; }
    /// Multiplies dt; below 0 runs time backwards along the leg.
    void SetTimeScale(f32 scale) { m_timeScale = scale; }
    /// When positive, used in place of dt for the owner's velocity.
    void SetSpeedOverride(f32 dt) { m_speedOverride = dt; }
    /// Off: the clock runs but the owner is not moved.
    void SetPlacement(bool on) { m_placementOn = on ? 1 : 0; }

    /// One of the kState_ values.
    int32 GetState() const { return m_state.GetState(); }
    /// Waiting at the end of a run, or stopped for good.
    bool IsWaitingOrFinished() const { return GetState() == kState_EndWait || GetState() == kState_Stopped; }
    /// The actor the path moves; a follower without one runs its clock but moves nothing.
    void SetOwnerActor(tbActor* owner) { m_owner = owner; }
    tbActor* GetOwnerActor() const { return m_owner; }
    bool IsPaused() const { return m_paused != 0; }
    /// The path fraction and point (offset included) the owner was last moved to.
    f32 GetLastValue() const { return m_lastValue; }
    const tbVector3& GetLastPoint() const { return m_lastPoint; }
    /// The velocity the last update gave the owner, units per second; zero when it did not move it.
    const tbVector3& GetVelocity() const { return m_velocity; }
    /// Whether the owner was teleported to the start since the last update began.
    bool JumpedThisFrame() const { return m_jumped != 0; }
    /// The segment the owner is on (a node-by-node run's current leg).
    int32 GetSegmentIndex() const { return m_segmentIndex; }
    /// Whether Reverse has mirrored the path (an odd number of times).
    bool IsReversed() const { return m_reversed != 0; }
    /// The time of one leg: the whole travel, or one segment's with node waits.
    f32 GetLegTime() const { return m_legTime; }

private:
    void ChangeState(int32 state);
    // The steps of an update: the state's own, then the owner placed on the path.
    void UpdateLeg(f32 t, f32* value);
    void UpdateEndWait(f32 t, f32* value);
    void UpdateNodeWait(f32 t, f32* value);
    /// The last leg `leg` reached the path's end (from a node's wait when `fromNode`): the end is
    /// reported and the mode says what comes next.
    void FinishPath(int32 leg, bool fromNode, f32* value);
    void PlaceAt(f32 value, f32 dt);
    void PlaceStart();
    struct StartTiming;
    void PlaceWithEndWaits(const StartTiming& timing, f32 f, int32* state, f32* carried);
    void PlaceWithoutEndWaits(const StartTiming& timing, f32 f, int32* state, f32* carried);
    f32 Ease(f32 t) const;
    void CallEnd(bool forward);
    /// Teleports the owner to the path start (value 0 in the current direction) plus offset.
    void TeleportToStart();
    tbVector3 PointFor(f32 value) const;
    void Teleport(const tbVector3& point);
    uint32 SegmentCount() const;

    tbActor* m_owner;
    EndCallback m_endCallback = nullptr;
    void* m_userData = nullptr;
    Params m_params;
    tbStateComponent m_state;
    f32 m_speedOverride = -1.0f;
    f32 m_timeScale = 1.0f;
    f32 m_carriedTime = 0.0f;
    f32 m_lastValue = 0.0f;
    tbVector3 m_lastPoint;
    uint8 m_paused = 0;
    uint8 m_jumped = 0;
    uint8 m_placementOn = 1;
    tbVector3 m_velocity;
    int32 m_segmentIndex = 0;
    tbTween m_tween;
    uint8 m_reversed = 0;
    f32 m_legTime = 0.0f;
    int32 m_lastLeg = kState_Forward;  ///< the moving state that ran last
};
