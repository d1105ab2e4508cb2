#include "anim/tbTween.h"

#include <cmath>

#include "math/tbMathUtil.h"
#include "math/tbVector3.h"

namespace {

/// Progress added per Step when a tween lasts `seconds` at the fixed 60 Hz step.
f32 StepRateFor(f32 seconds) { return seconds == 0.0f ? 0.0f : 1.0f / (60.0f * seconds); }

f32 Pow2(f32 e) { return std::pow(2.0f, e); }

f32 OutBounce(f32 t, f32 b, f32 c, f32 d) {
    f32 u = t / d;
    if (u < 1.0f / 2.75f) return c * (7.5625f * u * u) + b;
    if (u < 2.0f / 2.75f) {
        u -= 1.5f / 2.75f;
        return c * (7.5625f * u * u + 0.75f) + b;
    }
    if (u < 2.5f / 2.75f) {
        u -= 2.25f / 2.75f;
        return c * (7.5625f * u * u + 0.9375f) + b;
    }
    u -= 2.625f / 2.75f;
    return c * (7.5625f * u * u + 0.984375f) + b;
}

f32 InBounce(f32 t, f32 b, f32 c, f32 d) { return c - OutBounce(d - t, 0.0f, c, d) + b; }

/// The elastic curves share their amplitude and phase shift.
void ElasticShape(f32 c, f32 p, f32 amplitude, f32& a, f32& shift) {
    a = amplitude;
    if (a == 0.0f || a < std::fabs(c)) {
        a = c;
        shift = p / 4.0f;
    } else {
        shift = p / kTwoPi * std::asin(c / a);
    }
}

/// The in, out and in-out curves; an out-in curve is built from its family's out and in curves.
f32 EvaluateForm(uint32 curve, f32 t, f32 b, f32 c, f32 d, const tbTweenShape& shape) {
    f32 s = shape.overshoot;
    const f32 period = shape.period;
    const f32 amplitude = shape.amplitude;
    switch (curve) {
        case kTweenCurve_InQuad: t /= d; return c * t * t + b;
        case kTweenCurve_OutQuad: t /= d; return -c * t * (t - 2.0f) + b;
        case kTweenCurve_InOutQuad:
            t /= d / 2.0f;
            if (t < 1.0f) return c / 2.0f * t * t + b;
            t -= 1.0f;
            return -c / 2.0f * (t * (t - 2.0f) - 1.0f) + b;
        case kTweenCurve_InCubic: t /= d; return c * t * t * t + b;
        case kTweenCurve_OutCubic: t = t / d - 1.0f; return c * (t * t * t + 1.0f) + b;
        case kTweenCurve_InOutCubic:
            t /= d / 2.0f;
            if (t < 1.0f) return c / 2.0f * t * t * t + b;
            t -= 2.0f;
            return c / 2.0f * (t * t * t + 2.0f) + b;
        case kTweenCurve_InQuart: t /= d; return c * t * t * t * t + b;
        case kTweenCurve_OutQuart: t = t / d - 1.0f; return -c * (t * t * t * t - 1.0f) + b;
        case kTweenCurve_InOutQuart:
            t /= d / 2.0f;
            if (t < 1.0f) return c / 2.0f * t * t * t * t + b;
            t -= 2.0f;
            return -c / 2.0f * (t * t * t * t - 2.0f) + b;
        case kTweenCurve_InQuint: t /= d; return c * t * t * t * t * t + b;
        case kTweenCurve_OutQuint: t = t / d - 1.0f; return c * (t * t * t * t * t + 1.0f) + b;
        case kTweenCurve_InOutQuint:
            t /= d / 2.0f;
            if (t < 1.0f) return c / 2.0f * t * t * t * t * t + b;
            t -= 2.0f;
            return c / 2.0f * (t * t * t * t * t + 2.0f) + b;
        case kTweenCurve_InSine: return -c * std::cos(t / d * kHalfPi) + c + b;
        case kTweenCurve_OutSine: return c * std::sin(t / d * kHalfPi) + b;
        case kTweenCurve_InOutSine: return -c / 2.0f * (std::cos(kPi * t / d) - 1.0f) + b;
        case kTweenCurve_InCirc: t /= d; return -c * (std::sqrt(1.0f - t * t) - 1.0f) + b;
        case kTweenCurve_OutCirc: t = t / d - 1.0f; return c * std::sqrt(1.0f - t * t) + b;
        case kTweenCurve_InOutCirc:
            t /= d / 2.0f;
            if (t < 1.0f) return -c / 2.0f * (std::sqrt(1.0f - t * t) - 1.0f) + b;
            t -= 2.0f;
            return c / 2.0f * (std::sqrt(1.0f - t * t) + 1.0f) + b;
        case kTweenCurve_InExpo:
            if (t == 0.0f) return b;
            return c * Pow2(10.0f * (t / d - 1.0f)) + b - c * 0.001f;
        case kTweenCurve_OutExpo:
            if (t == d) return b + c;
            return c * 1.001f * (1.0f - Pow2(-10.0f * t / d)) + b;
        case kTweenCurve_InOutExpo: {
            const f32 u = t / (d / 2.0f);
            if (u == 0.0f) return b;
            if (u == 2.0f) return b + c;
            if (u < 1.0f) return c / 2.0f * Pow2(10.0f * (u - 1.0f)) + b - c * 0.0005f;
            return c / 2.0f * 1.0005f * (2.0f - Pow2(-10.0f * (u - 1.0f))) + b;
        }
        case kTweenCurve_InElastic: {
            const f32 u = t / d;
            if (u == 0.0f) return b;
            if (u == 1.0f) return b + c;
            const f32 p = d * period;
            f32 a, shift;
            ElasticShape(c, p, amplitude, a, shift);
            const f32 v = u - 1.0f;
            return -(a * Pow2(10.0f * v) * std::sin((v * d - shift) * kTwoPi / p)) + b;
        }
        case kTweenCurve_OutElastic: {
            const f32 u = t / d;
            if (u == 0.0f) return b;
            if (u == 1.0f) return b + c;
            const f32 p = d * period;
            f32 a, shift;
            ElasticShape(c, p, amplitude, a, shift);
            return a * Pow2(-10.0f * u) * std::sin((u * d - shift) * kTwoPi / p) + c + b;
        }
        case kTweenCurve_InOutElastic: {
            const f32 u = t / (d / 2.0f);
            if (u == 0.0f) return b;
            if (u == 2.0f) return b + c;
            const f32 p = d * (period * 1.5f);
            f32 a, shift;
            ElasticShape(c, p, amplitude, a, shift);
            const f32 v = u - 1.0f;
            const f32 wave = std::sin((v * d - shift) * kTwoPi / p);
            if (u < 1.0f) return -0.5f * (a * Pow2(10.0f * v) * wave) + b;
            return a * Pow2(-10.0f * v) * wave * 0.5f + c + b;
        }
        case kTweenCurve_InBack: t /= d; return c * t * t * ((s + 1.0f) * t - s) + b;
        case kTweenCurve_OutBack: t = t / d - 1.0f; return c * (t * t * ((s + 1.0f) * t + s) + 1.0f) + b;
        case kTweenCurve_InOutBack:
            s *= 1.525f;
            t /= d / 2.0f;
            if (t < 1.0f) return c / 2.0f * (t * t * ((s + 1.0f) * t - s)) + b;
            t -= 2.0f;
            return c / 2.0f * (t * t * ((s + 1.0f) * t + s) + 2.0f) + b;
        case kTweenCurve_InBounce: return InBounce(t, b, c, d);
        case kTweenCurve_OutBounce: return OutBounce(t, b, c, d);
        case kTweenCurve_InOutBounce:
            if (t < d / 2.0f) return InBounce(t * 2.0f, 0.0f, c, d) * 0.5f + b;
            return OutBounce(t * 2.0f - d, 0.0f, c, d) * 0.5f + c * 0.5f + b;
        default: return c * t / d + b;
    }
}

}  // namespace

f32 tbTween::EvaluateCurve(uint32 curve, f32 t, f32 b, f32 c, f32 d, const tbTweenShape& shape) {
    if (curve >= kTweenCurve_Linear) return c * t / d + b;
    // Each family runs in, out, in-out, out-in.
    const uint32 in = curve - curve % 4;
    if (curve % 4 != 3) return EvaluateForm(curve, t, b, c, d, shape);
    const f32 half = c / 2.0f;
    if (t < d / 2.0f) return EvaluateForm(in + 1, t * 2.0f, b, half, d, shape);
    return EvaluateForm(in, t * 2.0f - d, b + half, half, d, shape);
}

f32 tbTween::Evaluate(f32 t) const {
    return EvaluateCurve(m_curve, t, m_begin, m_change, m_normalisedDuration, m_shape);
}

void tbTween::Start(uint32 curve, f32 seconds) {
    m_curve = curve;
    m_progress = 0.0f;
    m_value = m_begin;
    m_previousValue = m_begin;
    m_normalisedDuration = 1.0f;
    SetDuration(seconds);
}

void tbTween::SetDuration(f32 seconds) {
    m_stepRate = StepRateFor(seconds);
    m_duration = seconds;
}

void tbTween::Step() {
    if (m_progress == 1.0f && !(m_stepRate < 0.0f)) return;
    // A tween of no length is over as soon as it is stepped; left at rate 0 it would never
    // finish and its owner would wait forever.
    const f32 rate = (m_stepRate == 0.0f && m_duration == 0.0f) ? 1.0f : m_stepRate;
    f32 progress = m_progress + rate;
    if (progress < 0.0f) progress = 0.0f;
    if (progress > 1.0f) progress = 1.0f;
    m_progress = progress;
    m_previousValue = m_value;
    m_value = Evaluate(m_progress);
}

void tbTween::Update(f32 dt) {
    m_stepRate = m_duration == 0.0f ? 0.0f : dt / m_duration;
    Step();
}

f32 tbTween::FindProgressForValue(f32 target, f32 step) const {
    tbTween walk = *this;
    f32 increment = step / m_duration;
    // A walk that cannot move forward would never end: sample the two ends only.
    if (!(increment > 0.0f)) increment = 1.0f;
    f32 progress = 0.0f;
    f32 value = walk.Evaluate(progress);
    while (progress < 1.0f) {
        f32 next = progress + increment;
        if (next > 1.0f) next = 1.0f;
        const f32 nextValue = walk.Evaluate(next);
        const bool between =
            value <= nextValue ? (value <= target && target <= nextValue) : (nextValue <= target && target <= value);
        if (between) {
            if (nextValue == value) return progress;
            return progress + (next - progress) * (target - value) / (nextValue - value);
        }
        progress = next;
        value = nextValue;
    }
    return 0.0f;
}

void tbTween::SeekToValue(f32 target, f32 step, bool setValues) {
    m_progress = FindProgressForValue(target, step);
    if (setValues) {
        m_value = target;
        m_previousValue = target;
    }
}

void Vec3DivideInPlace(tbVector3& v, f32 s) {
    v.x /= s;
    v.y /= s;
    v.z /= s;
}
