#include "anim/tbSplineComponent.h"

#include <cmath>

#include "anim/tbSplineFormat.h"
#include "core/tbAssert.h"
#include "math/tbMathUtil.h"
#include "scene/tbActor.h"

tbSplineComponent::tbSplineComponent(tbActor* owner) : m_owner(owner), m_state(nullptr) {
    m_state.SetState(kState_Stopped);
}

uint32 tbSplineComponent::SegmentCount() const { return m_params.m_spline ? m_params.m_spline->GetBezierCount() : 0; }

void tbSplineComponent::ChangeState(int32 state) {
    if (state == kState_Forward || state == kState_Backward) m_lastLeg = state;
    m_state.ForceState(state, true);
}

void tbSplineComponent::SetParams(const Params& params) {
    m_params = params;
    TB_ASSERT(m_owner && m_params.m_spline, "m_owner && m_params.m_spline");
    PlaceStart();
    const f32 scale = m_timeScale;
    m_timeScale = 1.0f;
    Update(0.0f);
    m_timeScale = scale;
    m_lastPoint = m_owner->GetPosition();
}

/// The travel's times as the start's placement reads them: the whole travel T, the end wait W,
/// the node wait N, the moving time between the end waits, each leg's moving time and a leg's
/// period with its node wait.
struct tbSplineComponent::StartTiming {
    f32 T, W, N;
    uint32 count;
    bool reverseMode;
    f32 travel, Ts, period;

    f32 SplitPeriod(f32 r) const { return period > 0.0f ? std::fmod(r, period) : 0.0f; }
    f32 Periods(f32 r) const { return period > 0.0f ? r / period : 0.0f; }
};

void tbSplineComponent::PlaceStart() {
    StartTiming timing;
    timing.T = m_params.m_travelTime;
    timing.W = m_params.m_endWait;
    timing.N = m_params.m_nodeWait;
    timing.count = SegmentCount();
    timing.reverseMode = m_params.m_mode == kMode_Reverse;
    f32 f = m_params.m_startTime;
    if (m_params.m_startPoint != tbVector3())
        f = m_params.m_spline->FindNearestValue(m_params.m_startPoint) * timing.T + timing.W;

    timing.travel = timing.W > 0.0f ? timing.T - 2.0f * timing.W : timing.T;
    timing.Ts = timing.N > 0.0f ? (timing.travel - timing.N * (f32)timing.count) / (f32)timing.count : timing.travel;
    timing.period = timing.Ts + timing.N;
    m_legTime = timing.Ts;
    m_segmentIndex = 0;
    int32 state = kState_Forward;
    f32 carried = 0.0f;
    if (timing.W > 0.0f) {
        PlaceWithEndWaits(timing, f, &state, &carried);
    } else {
        PlaceWithoutEndWaits(timing, f, &state, &carried);
    }
    const uint32 count = timing.count;
    if (m_segmentIndex < 0) m_segmentIndex = 0;
    if (count > 0 && m_segmentIndex >= (int32)count) m_segmentIndex = (int32)count - 1;
    m_carriedTime = carried;
    ChangeState(state);
}

// With end waits the start falls in the first wait, on the way out (moving or at a node), in
// the last wait, or past it on the way back.
void tbSplineComponent::PlaceWithEndWaits(const StartTiming& timing, f32 f, int32* state, f32* carried) {
    const f32 T = timing.T, W = timing.W, N = timing.N, travel = timing.travel, Ts = timing.Ts;
    if (f <= W) {
        m_lastLeg = kState_Backward;  // the wait at the start leads forward
        *state = kState_EndWait;
        *carried = f;
    } else if (f <= W + travel) {
        const f32 r = f - W;
        m_segmentIndex = (int32)timing.Periods(r);
        const f32 q = timing.SplitPeriod(r);
        if (q < N) {
            m_lastLeg = kState_Forward;
            *state = kState_NodeWait;
            *carried = q;
        } else {
            *state = kState_Forward;
            *carried = q - N;
        }
    } else if (f <= T) {
        m_lastLeg = kState_Forward;
        *state = kState_EndWait;
        *carried = f - W - travel;
    } else {
        const f32 r = f - T;
        const f32 q = timing.SplitPeriod(r);
        const int32 travelState = timing.reverseMode ? kState_Backward : kState_Forward;
        m_segmentIndex = timing.reverseMode ? (int32)timing.count - (int32)std::round(timing.Periods(r)) - 1
                                            : (int32)timing.Periods(r);
        m_lastLeg = travelState;
        if (q < Ts) {
            *state = travelState;
            *carried = q;
        } else {
            *state = kState_NodeWait;
            *carried = q - Ts;
        }
    }
}

// With no end waits the start is on the way out or, past the travel, on the way back (or out
// again), at a node wait where its leg's moving time is used up.
void tbSplineComponent::PlaceWithoutEndWaits(const StartTiming& timing, f32 f, int32* state, f32* carried) {
    if (f >= timing.T) {
        *carried = f - timing.T;
        *state = timing.reverseMode ? kState_Backward : kState_Forward;
    } else {
        *carried = f;
        *state = kState_Forward;
    }
    m_lastLeg = *state;
    if (timing.N > 0.0f) {
        const int32 index = (int32)timing.Periods(*carried);
        m_segmentIndex = *state == kState_Backward ? (int32)timing.count - 1 - index : index;
        const f32 q = timing.SplitPeriod(*carried);
        if (q >= timing.Ts) {
            *state = kState_NodeWait;
            *carried = q - timing.Ts;
        } else {
            *carried = q;
        }
    }
}

f32 tbSplineComponent::Ease(f32 t) const {
    const f32 T = m_legTime;
    const f32 A = m_params.m_accelTime;
    const f32 D = m_params.m_decelTime;
    const f32 p = T > 0.0f ? t / T : 1.0f;
    if (!(A > 0.0f) && !(D > 0.0f)) return p;
    const f32 fa = A / T;
    const f32 fd = (T - D) / T;
    const f32 fe = D / T;
    if (m_params.m_accelCurve >= kTweenCurve_Linear && m_params.m_decelCurve >= kTweenCurve_Linear) {
        // Sine ramps joined to a straight middle, scaled so the whole still runs 0 to 1 and
        // the speed is continuous at both joints.
        const f32 k = (fd - fa) * (kHalfPi - 1.0f) + 1.0f;
        if (A > 0.0f && p <= fa) return fa * (1.0f - std::cos(p / fa * kHalfPi)) / k;
        if (D > 0.0f && p >= fd) return 1.0f - fe * (1.0f - std::sin((p - fd) / fe * kHalfPi)) / k;
        return ((p - fa) * kHalfPi + fa) / k;
    }
    tbTween curve = m_tween;
    curve.m_begin = 0.0f;
    curve.m_change = 1.0f;
    curve.m_normalisedDuration = 1.0f;
    if (A > 0.0f && t < A) {
        curve.m_curve = m_params.m_accelCurve;
        return fa * curve.Evaluate(t / A);
    }
    if (D > 0.0f && t > T - D) {
        curve.m_curve = m_params.m_decelCurve;
        return fd + fe * curve.Evaluate((t - (T - D)) / D);
    }
    return p;
}

void tbSplineComponent::CallEnd(bool forward) {
    if (m_endCallback) m_endCallback(forward, m_userData);
}

tbVector3 tbSplineComponent::PointFor(f32 value) const {
    const tbSplineFormat* spline = m_params.m_spline;
    const f32 v = Clamp01(m_reversed ? 1.0f - value : value);
    if (m_params.m_nodeWait > 0.0f) {
        const int32 count = (int32)spline->GetBezierCount();
        int32 index = m_reversed ? count - 1 - m_segmentIndex : m_segmentIndex;
        if (index < 0) index = 0;
        if (index >= count) index = count - 1;
        const tbVector3 a = spline->GetBezierStart((uint32)index);
        const tbVector3 b = spline->GetBezierEnd((uint32)index);
        return a + (b - a) * v;
    }
    return spline->GetPointAtValue(v);
}

void tbSplineComponent::Teleport(const tbVector3& point) {
    if (m_owner) m_owner->SetPosition(point);
    m_lastPoint = point;
}

void tbSplineComponent::TeleportToStart() {
    m_jumped = 1;
    m_lastValue = 0.0f;
    Teleport(PointFor(0.0f) + m_params.m_offset);
}

void tbSplineComponent::Update(float dt) {
    if (m_paused) return;
    m_velocity = tbVector3();
    m_jumped = 0;
    m_state.Update(dt * m_timeScale);
    const f32 t = m_state.GetTimeInState() + m_carriedTime;
    f32 value = m_lastValue;
    switch (m_state.GetState()) {
        case kState_Forward:
        case kState_Backward: UpdateLeg(t, &value); break;
        case kState_EndWait: UpdateEndWait(t, &value); break;
        case kState_NodeWait: UpdateNodeWait(t, &value); break;
        default: break;
    }
    if (!m_placementOn || !m_params.m_spline) return;
    PlaceAt(value, dt);
}

void tbSplineComponent::UpdateLeg(f32 t, f32* value) {
    const f32 T = m_legTime;
    const bool backwardTime = m_timeScale < 0.0f;
    const int32 leg = m_state.GetState();
    if (t >= T || (backwardTime && t < 0.0f)) {
        const bool atFarEnd = !backwardTime || t >= T;
        *value = (leg == kState_Forward) == atFarEnd ? 1.0f : 0.0f;
        if (m_params.m_nodeWait > 0.0f)
            ChangeState(kState_NodeWait);
        else
            FinishPath(leg, false, value);
        m_carriedTime = backwardTime && t < 0.0f ? t + T : t - T;
    } else {
        const f32 eased = Clamp01(Ease(t));
        *value = leg == kState_Backward ? 1.0f - eased : eased;
    }
}

void tbSplineComponent::UpdateEndWait(f32 t, f32* value) {
    const f32 W = m_params.m_endWait;
    if (t <= W) return;
    m_carriedTime = t - W;
    const uint32 mode = m_params.m_mode;
    if (mode == kMode_Loop) {
        ChangeState(kState_Forward);
        TeleportToStart();
        *value = 0.0f;
    } else if (mode == kMode_Stop && m_lastLeg == kState_Forward) {
        ChangeState(kState_Stopped);
    } else {
        ChangeState(m_lastLeg == kState_Forward ? kState_Backward : kState_Forward);
    }
}

void tbSplineComponent::UpdateNodeWait(f32 t, f32* value) {
    const f32 N = m_params.m_nodeWait;
    if (t <= N) return;
    m_carriedTime = t - N;
    const int32 leg = m_lastLeg;
    const int32 count = (int32)SegmentCount();
    const int32 index = m_segmentIndex + (leg == kState_Forward ? 1 : -1);
    if (index >= 0 && index < count) {
        m_segmentIndex = index;
        *value = leg == kState_Forward ? 0.0f : 1.0f;
        ChangeState(leg);
    } else {
        m_segmentIndex = index < 0 ? 0 : count - 1;
        FinishPath(leg, true, value);
    }
}

void tbSplineComponent::FinishPath(int32 leg, bool fromNode, f32* value) {
    CallEnd(leg == kState_Forward);
    const uint32 mode = m_params.m_mode;
    if (m_params.m_endWait > 0.0f) {
        ChangeState(kState_EndWait);
    } else if (mode == kMode_Loop) {
        if (fromNode) m_segmentIndex = 0;
        ChangeState(kState_Forward);
        TeleportToStart();
        *value = 0.0f;
    } else if (mode == kMode_Reverse) {
        ChangeState(leg == kState_Forward ? kState_Backward : kState_Forward);
    } else if (mode == kMode_Stop) {
        // Held at the last node (or the path's end): stopping here reports the end once instead
        // of on every later frame.
        ChangeState(kState_Stopped);
    }
}

void tbSplineComponent::PlaceAt(f32 value, f32 dt) {
    const tbVector3 point = PointFor(value) + m_params.m_offset;
    const f32 step = m_speedOverride > 0.0f ? m_speedOverride : dt;
    if (m_owner) {
        if (step == 0.0f) {
            m_owner->SetPosition(point);
        } else {
            m_velocity = (point - m_lastPoint) * (1.0f / step);
            m_owner->MoveByVelocity(m_velocity);
        }
    }
    m_lastValue = value;
    m_lastPoint = point;
}

void tbSplineComponent::PlayForward(f32 travelTime) {
    if (m_state.GetState() == kState_Forward) return;
    m_params.m_travelTime = travelTime;
    m_legTime = travelTime;
    m_carriedTime = travelTime * m_lastValue;
    ChangeState(kState_Forward);
}

void tbSplineComponent::PlayBackward(f32 travelTime) {
    if (m_state.GetState() == kState_Backward) return;
    m_params.m_travelTime = travelTime;
    m_legTime = travelTime;
    m_carriedTime = (1.0f - m_lastValue) * travelTime;
    ChangeState(kState_Backward);
}

void tbSplineComponent::Reverse() {
    m_reversed = m_reversed ? 0 : 1;
    // The owner stays where it is: the same point lies at the mirrored time.
    const f32 t = m_state.GetTimeInState() + m_carriedTime;
    m_carriedTime = 0.0f;
    m_state.SetTimeInState(m_legTime - t);
    m_lastValue = 1.0f - m_lastValue;
    if (m_owner) m_lastPoint = m_owner->GetPosition();
}

void tbSplineComponent::JumpToStart() {
    ChangeState(kState_Forward);
    m_carriedTime = 0.0f;
    m_segmentIndex = 0;
    TeleportToStart();
}

void tbSplineComponent::PlaceAtValue(f32 value, f32 dt) {
    const f32 v = m_reversed ? 1.0f - value : value;
    const tbVector3 point = m_params.m_spline->GetPointAtValue(Clamp01(v)) + m_params.m_offset;
    if (dt == 0.0f) {
        if (point != m_lastPoint && m_owner) m_owner->SetPosition(point);
    } else if (m_owner) {
        m_owner->MoveByVelocity((point - m_lastPoint) * (1.0f / std::fabs(dt)));
    }
    m_lastValue = value;
    m_lastPoint = point;
}

tbVector3 tbSplineComponent::GetPointAtValue(f32 v) const { return m_params.m_spline->GetPointAtValue(v); }

f32 tbSplineComponent::ValueAtNodes(f32 x, uint32 nodeA, uint32 nodeB) const {
    const uint32 count = SegmentCount();
    auto nodeValue = [&](uint32 node) { return node < count ? m_params.m_spline->GetBezierValue(node, true) : 1.0f; };
    const f32 a = nodeValue(nodeA);
    return a + (nodeValue(nodeB) - a) * x;
}

bool tbSplineComponent::IsOpenPath() const {
    const tbVector3 start = m_params.m_spline->GetPointAtValue(0.0f);
    const tbVector3 end = m_params.m_spline->GetPointAtValue(1.0f);
    return Vec3Distance(start, end) > 0.1f;
}
