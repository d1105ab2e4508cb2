#pragma once

#include "core/tbTypes.h"

struct tbVector3;

/// Easing curves by id; ids above kTweenCurve_Linear evaluate as linear.
enum tbTweenCurve : uint32 {
    kTweenCurve_InQuad = 0,
    kTweenCurve_OutQuad,
    kTweenCurve_InOutQuad,
    kTweenCurve_OutInQuad,
    kTweenCurve_InCubic,
    kTweenCurve_OutCubic,
    kTweenCurve_InOutCubic,
    kTweenCurve_OutInCubic,
    kTweenCurve_InQuart,
    kTweenCurve_OutQuart,
    kTweenCurve_InOutQuart,
    kTweenCurve_OutInQuart,
    kTweenCurve_InQuint,
    kTweenCurve_OutQuint,
    kTweenCurve_InOutQuint,
    kTweenCurve_OutInQuint,
    kTweenCurve_InSine,
    kTweenCurve_OutSine,
    kTweenCurve_InOutSine,
    kTweenCurve_OutInSine,
    kTweenCurve_InCirc,
    kTweenCurve_OutCirc,
    kTweenCurve_InOutCirc,
    kTweenCurve_OutInCirc,
    kTweenCurve_InExpo,
    kTweenCurve_OutExpo,
    kTweenCurve_InOutExpo,
    kTweenCurve_OutInExpo,
    kTweenCurve_InElastic,
    kTweenCurve_OutElastic,
    kTweenCurve_InOutElastic,
    kTweenCurve_OutInElastic,
    kTweenCurve_InBack,
    kTweenCurve_OutBack,
    kTweenCurve_InOutBack,
    kTweenCurve_OutInBack,
    kTweenCurve_InBounce,
    kTweenCurve_OutBounce,
    kTweenCurve_InOutBounce,
    kTweenCurve_OutInBounce,
    kTweenCurve_Linear = 40,
};

/// How the back and elastic curves bend; the other curves ignore it.
struct tbTweenShape {
    f32 overshoot = 1.70158f;  ///< how far a back curve swings past its ends, in units of the change
    f32 period = 0.3f;         ///< an elastic wave's period, a fraction of the duration
    f32 amplitude = 0.0f;      ///< an elastic wave's height; 0, or one below the change, picks the change itself
};

/// A float that eases from m_begin by m_change as its progress runs from 0 to 1. Stepped at
/// the fixed 60 Hz rate (Step) or by a measured time (Update). A plain value type.
class tbTween {
public:
    tbTween() = default;

    /// Restarts from the begin value over `seconds`; the owner sets begin and change first.
    void Start(uint32 curve, f32 seconds);
    /// Changes the length without restarting; each Step then advances 1/60 s of it.
    void SetDuration(f32 seconds);
    /// One 1/60 s step (or one step of the step rate when it was set directly). A negative
    /// step rate runs the tween backward. A zero-length tween completes on its first step.
    void Step();
    /// One step of dt seconds (a tween of no length completes).
    void Update(f32 dt);
    bool IsDone() const { return m_progress == 1.0f; }

    /// The curve at progress t with this tween's begin, change and shape parameters.
    f32 Evaluate(f32 t) const;
    /// The progress at which the curve first passes `target`, sampled every `step` seconds
    /// and interpolated between the two samples around it; 0 when it never does.
    f32 FindProgressForValue(f32 target, f32 step) const;
    /// Jumps the progress to where the curve passes target (see FindProgressForValue); setValues
    /// also makes target the current and previous value.
    void SeekToValue(f32 target, f32 step, bool setValues);

    uint32 m_curve = kTweenCurve_Linear;
    f32 m_value = 0.0f;
    f32 m_previousValue = 0.0f;
    f32 m_progress = 1.0f;
    f32 m_begin = 0.0f;
    f32 m_change = 1.0f;
    f32 m_normalisedDuration = 1.0f;
    f32 m_stepRate = 0.0f;
    f32 m_duration = 1.0f;
    tbTweenShape m_shape;

    /// The raw curve at time t of duration d, from b by c, for callers that ease without a tween
    /// of their own.
    static f32 EvaluateCurve(uint32 curve, f32 t, f32 b, f32 c, f32 d, const tbTweenShape& shape = tbTweenShape());
};

/// Divides each component by s.
void Vec3DivideInPlace(tbVector3& v, f32 s);
