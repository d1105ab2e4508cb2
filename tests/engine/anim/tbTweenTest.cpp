#include <gtest/gtest.h>

#include "anim/tbTween.h"
#include "math/tbVector3.h"

namespace tbTweenTests {

namespace {

struct CurveCase {
    uint32 curve;
    f32 values[3];  // at progress 0.2, 0.5 and 0.7, begin 2, change 3
};

// Reference values computed in double precision from the closed forms of each curve.
const CurveCase kCurveCases[] = {
    {kTweenCurve_InQuad, {2.120000f, 2.750000f, 3.470000f}},
    {kTweenCurve_OutQuad, {3.080000f, 4.250000f, 4.730000f}},
    {kTweenCurve_InOutQuad, {2.240000f, 3.500000f, 4.460000f}},
    {kTweenCurve_OutInQuad, {2.960000f, 3.500000f, 3.740000f}},
    {kTweenCurve_InCubic, {2.024000f, 2.375000f, 3.029000f}},
    {kTweenCurve_OutCubic, {3.464000f, 4.625000f, 4.919000f}},
    {kTweenCurve_InOutCubic, {2.096000f, 3.500000f, 4.676000f}},
    {kTweenCurve_OutInCubic, {3.176000f, 3.500000f, 3.596000f}},
    {kTweenCurve_InQuart, {2.004800f, 2.187500f, 2.720300f}},
    {kTweenCurve_OutQuart, {3.771200f, 4.812500f, 4.975700f}},
    {kTweenCurve_InOutQuart, {2.038400f, 3.500000f, 4.805600f}},
    {kTweenCurve_OutInQuart, {3.305600f, 3.500000f, 3.538400f}},
    {kTweenCurve_InQuint, {2.000960f, 2.093750f, 2.504210f}},
    {kTweenCurve_OutQuint, {4.016960f, 4.906250f, 4.992710f}},
    {kTweenCurve_InOutQuint, {2.015360f, 3.500000f, 4.883360f}},
    {kTweenCurve_OutInQuint, {3.383360f, 3.500000f, 3.515360f}},
    {kTweenCurve_InSine, {2.146830f, 2.878680f, 3.638029f}},
    {kTweenCurve_OutSine, {2.927051f, 4.121320f, 4.673020f}},
    {kTweenCurve_InOutSine, {2.286475f, 3.500000f, 4.381678f}},
    {kTweenCurve_OutInSine, {2.881678f, 3.500000f, 3.786475f}},
    {kTweenCurve_InCirc, {2.060612f, 2.401924f, 2.857571f}},
    {kTweenCurve_OutCirc, {3.800000f, 4.598076f, 4.861818f}},
    {kTweenCurve_InOutCirc, {2.125227f, 3.500000f, 4.700000f}},
    {kTweenCurve_OutInCirc, {3.200000f, 3.500000f, 3.625227f}},
    {kTweenCurve_InExpo, {2.008719f, 2.090750f, 2.372000f}},
    {kTweenCurve_OutExpo, {4.252250f, 4.909156f, 4.979539f}},
    {kTweenCurve_InOutExpo, {2.021937f, 3.500750f, 4.907703f}},
    {kTweenCurve_OutInExpo, {3.407656f, 3.500000f, 3.521937f}},
    {kTweenCurve_InElastic, {1.994141f, 1.953125f, 2.375000f}},
    {kTweenCurve_OutElastic, {5.375000f, 5.046875f, 5.011719f}},
    {kTweenCurve_InOutElastic, {1.988281f, 3.500000f, 4.928183f}},
    {kTweenCurve_OutInElastic, {3.546875f, 3.500000f, 3.523438f}},
    {kTweenCurve_InBack, {1.860648f, 1.736907f, 2.278603f}},
    {kTweenCurve_OutBack, {4.117407f, 5.263092f, 5.240599f}},
    {kTweenCurve_InOutBack, {1.722333f, 3.500000f, 5.236500f}},
    {kTweenCurve_OutInBack, {3.543541f, 3.500000f, 3.350972f}},
    {kTweenCurve_InBounce, {2.180000f, 2.703125f, 2.958125f}},
    {kTweenCurve_OutBounce, {2.907500f, 4.296875f, 4.791875f}},
    {kTweenCurve_InOutBounce, {2.341250f, 3.500000f, 4.865000f}},
    {kTweenCurve_OutInBounce, {3.365000f, 3.500000f, 3.841250f}},
    {kTweenCurve_Linear, {2.600000f, 3.500000f, 4.100000f}},
};

tbTween MakeTween(uint32 curve, f32 begin, f32 change) {
    tbTween tween;
    tween.m_begin = begin;
    tween.m_change = change;
    tween.Start(curve, 1.0f);
    return tween;
}

TEST(tbTweenTest, EveryCurveMatchesItsReferenceValues) {
    const f32 points[3] = {0.2f, 0.5f, 0.7f};
    for (const CurveCase& c : kCurveCases) {
        const tbTween tween = MakeTween(c.curve, 2.0f, 3.0f);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(tween.Evaluate(points[i]), c.values[i], 2e-5f) << "curve " << c.curve << " at " << points[i];
    }
}

TEST(tbTweenTest, EveryCurveRunsFromBeginToBeginPlusChange) {
    for (uint32 curve = 0; curve <= kTweenCurve_Linear; ++curve) {
        const tbTween tween = MakeTween(curve, -4.0f, 10.0f);
        // The expo curves keep a 0.1 % offset of the change wherever no end case catches them.
        const bool expo = curve >= kTweenCurve_InExpo && curve <= kTweenCurve_OutInExpo;
        const f32 tolerance = expo ? 0.001f * 10.0f + 1e-5f : 1e-5f;
        EXPECT_NEAR(tween.Evaluate(0.0f), -4.0f, tolerance) << "curve " << curve;
        EXPECT_NEAR(tween.Evaluate(1.0f), 6.0f, tolerance) << "curve " << curve;
    }
}

TEST(tbTweenTest, IdsAboveLinearEvaluateAsLinear) {
    for (uint32 curve : {41u, 100u, 0xFFFFFFFFu}) {
        const tbTween tween = MakeTween(curve, 2.0f, 3.0f);
        EXPECT_FLOAT_EQ(tween.Evaluate(0.2f), 2.6f) << curve;
    }
}

TEST(tbTweenTest, OutElasticAmplitude) {
    // An amplitude at or below the change falls back to the change itself (a quarter-period
    // shift), which is what the default 0 gives; a larger one widens the swing.
    tbTween tween = MakeTween(kTweenCurve_OutElastic, 2.0f, 3.0f);
    const f32 automatic = tween.Evaluate(0.2f);
    tween.m_shape.amplitude = 3.0f;
    EXPECT_FLOAT_EQ(tween.Evaluate(0.2f), automatic);
    tween.m_shape.amplitude = 6.0f;
    EXPECT_NEAR(tween.Evaluate(0.2f), 4.25f, 2e-5f);
    EXPECT_NEAR(tween.Evaluate(0.5f), 4.90625f, 2e-5f);
}

TEST(tbTweenTest, DefaultTweenIsDoneAndStepLeavesIt) {
    tbTween tween;
    EXPECT_TRUE(tween.IsDone());
    tween.Step();
    EXPECT_EQ(tween.m_progress, 1.0f);
    EXPECT_EQ(tween.m_value, 0.0f);
    EXPECT_EQ(tween.m_previousValue, 0.0f);
}

TEST(tbTweenTest, StepRunsAtSixtyStepsPerSecond) {
    tbTween tween;
    tween.m_begin = 10.0f;
    tween.m_change = -10.0f;
    tween.Start(kTweenCurve_Linear, 0.1f);  // six steps
    EXPECT_EQ(tween.m_value, 10.0f);
    EXPECT_FALSE(tween.IsDone());
    int steps = 0;
    while (!tween.IsDone() && steps < 100) {
        const f32 before = tween.m_value;
        tween.Step();
        EXPECT_EQ(tween.m_previousValue, before);
        ++steps;
    }
    EXPECT_EQ(steps, 6);
    EXPECT_FLOAT_EQ(tween.m_value, 0.0f);
}

TEST(tbTweenTest, NegativeStepRateRunsBackward) {
    tbTween tween = MakeTween(kTweenCurve_Linear, 0.0f, 1.0f);
    tween.m_progress = 1.0f;
    tween.m_stepRate = -0.5f;
    tween.Step();
    EXPECT_FLOAT_EQ(tween.m_value, 0.5f);
    tween.Step();
    tween.Step();
    EXPECT_EQ(tween.m_progress, 0.0f);
    EXPECT_EQ(tween.m_value, 0.0f);
}

TEST(tbTweenTest, UpdateAdvancesByMeasuredTime) {
    tbTween tween;
    tween.m_change = 8.0f;
    tween.Start(kTweenCurve_Linear, 0.5f);
    tween.Update(0.125f);
    EXPECT_FLOAT_EQ(tween.m_value, 2.0f);
    tween.Update(1.0f);
    EXPECT_TRUE(tween.IsDone());
    EXPECT_FLOAT_EQ(tween.m_value, 8.0f);
}

TEST(tbTweenTest, ZeroLengthTweenCompletesOnItsFirstStep) {
    tbTween stepped;
    stepped.m_begin = 1.0f;
    stepped.m_change = 4.0f;
    stepped.Start(kTweenCurve_OutQuad, 0.0f);
    EXPECT_EQ(stepped.m_stepRate, 0.0f);
    EXPECT_EQ(stepped.m_duration, 0.0f);
    EXPECT_EQ(stepped.m_value, 1.0f);
    stepped.Step();
    EXPECT_TRUE(stepped.IsDone());
    EXPECT_EQ(stepped.m_value, 5.0f);

    tbTween updated = stepped;
    updated.Start(kTweenCurve_OutQuad, 0.0f);
    updated.Update(1.0f / 60.0f);
    EXPECT_TRUE(updated.IsDone());
    EXPECT_EQ(updated.m_value, 5.0f);
}

TEST(tbTweenTest, FindProgressForValue) {
    tbTween tween = MakeTween(kTweenCurve_Linear, 0.0f, 10.0f);
    EXPECT_NEAR(tween.FindProgressForValue(2.5f, 0.1f), 0.25f, 1e-5f);
    EXPECT_EQ(tween.FindProgressForValue(11.0f, 0.1f), 0.0f);  // never reached
    // A falling curve is matched as well.
    tween.m_change = -10.0f;
    EXPECT_NEAR(tween.FindProgressForValue(-7.5f, 0.1f), 0.75f, 1e-5f);
    // A step that cannot advance the walk still ends.
    tween.m_change = 10.0f;
    EXPECT_NEAR(tween.FindProgressForValue(5.0f, 0.0f), 0.5f, 1e-5f);

    tween.SeekToValue(4.0f, 0.05f, true);
    EXPECT_NEAR(tween.m_progress, 0.4f, 1e-5f);
    EXPECT_EQ(tween.m_value, 4.0f);
    EXPECT_EQ(tween.m_previousValue, 4.0f);
    tween.m_value = 1.0f;
    tween.SeekToValue(6.0f, 0.05f, false);
    EXPECT_NEAR(tween.m_progress, 0.6f, 1e-5f);
    EXPECT_EQ(tween.m_value, 1.0f);
}

TEST(tbTweenTest, Vec3DivideInPlace) {
    tbVector3 v(2.0f, -4.0f, 8.0f);
    Vec3DivideInPlace(v, 2.0f);
    EXPECT_EQ(v, tbVector3(1.0f, -2.0f, 4.0f));
}

}  // namespace

}  // namespace tbTweenTests
