#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "anim/tbSplineComponent.h"
#include "anim/tbSplineFormat.h"
#include "scene/tbActor.h"
#include "tbSplineWriter.h"

namespace tbSplineComponentTests {

namespace {

constexpr f32 kSplineStep = 0.1f;

/// An owner actor with a spline component on a stored path.
class SplineRig {
public:
    explicit SplineRig(const std::vector<tbSplineWriter::Segment>& segments)
        : m_data(tbSplineWriter::Build("path", segments)), m_actor(nullptr, nullptr) {
        tbSplineFormat::FixUp(m_data.data(), (uint32)m_data.size());
        m_spline = new tbSplineComponent(&m_actor);
        m_actor.AddComponent(m_spline, true);
        m_spline->SetEndCallback(&SplineRig::OnEnd, this);
    }
    tbSplineComponent::Params Params(f32 travel, uint32 mode) const {
        tbSplineComponent::Params p;
        p.m_spline = tbSplineFormat::FromRecord(m_data.data());
        p.m_travelTime = travel;
        p.m_mode = mode;
        return p;
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) m_actor.Update(kSplineStep);
    }
    f32 X() const { return m_actor.GetPosition().x; }
    f32 Y() const { return m_actor.GetPosition().y; }

    std::vector<uint8> m_data;
    tbActor m_actor;
    tbSplineComponent* m_spline;
    std::vector<bool> m_ends;

private:
    static void OnEnd(bool forward, void* self) { static_cast<SplineRig*>(self)->m_ends.push_back(forward); }
};

std::vector<tbSplineWriter::Segment> Line() { return {tbSplineWriter::Line({0, 0, 0}, {10, 0, 0})}; }

TEST(tbSplineComponentTest, ConstructionAndStartPlacement) {
    SplineRig rig(Line());
    tbSplineComponent::Params p = rig.Params(1.0f, tbSplineComponent::kMode_Stop);
    p.m_startTime = 0.5f;
    p.m_offset = tbVector3(0, 2, 0);
    rig.m_spline->SetParams(p);
    EXPECT_EQ(rig.m_spline->GetState(), tbSplineComponent::kState_Forward);
    EXPECT_NEAR(rig.X(), 5.0f, 1e-3f);
    EXPECT_EQ(rig.Y(), 2.0f);
    EXPECT_EQ(rig.m_spline->GetLastPoint(), rig.m_actor.GetPosition());

    // A start point picks the nearest place on the path instead.
    p.m_startTime = 0.0f;
    p.m_startPoint = tbVector3(8, 3, 0);
    rig.m_spline->SetParams(p);
    EXPECT_NEAR(rig.X(), 8.0f, 1e-3f);
}

TEST(tbSplineComponentTest, ReverseModeRunsBackAndForthForever) {
    SplineRig rig(Line());
    rig.m_spline->SetParams(rig.Params(1.0f, tbSplineComponent::kMode_Reverse));
    rig.Step(5);
    EXPECT_NEAR(rig.X(), 5.0f, 1e-3f);
    rig.Step(5);
    EXPECT_NEAR(rig.X(), 10.0f, 1e-3f);
    EXPECT_EQ(rig.m_spline->GetState(), tbSplineComponent::kState_Backward);
    rig.Step(5);
    EXPECT_NEAR(rig.X(), 5.0f, 1e-2f);
    rig.Step(100);
    EXPECT_EQ(rig.m_ends.size(), 11u);
    for (size_t i = 0; i < rig.m_ends.size(); ++i) EXPECT_EQ(rig.m_ends[i], i % 2 == 0);
    EXPECT_GE(rig.X(), 0.0f);
    EXPECT_LE(rig.X(), 10.0f);
}

TEST(tbSplineComponentTest, StopModeStopsAtTheFarEndOnce) {
    SplineRig rig(Line());
    rig.m_spline->SetParams(rig.Params(1.0f, tbSplineComponent::kMode_Stop));
    rig.Step(30);
    EXPECT_EQ(rig.m_spline->GetState(), tbSplineComponent::kState_Stopped);
    EXPECT_NEAR(rig.X(), 10.0f, 1e-3f);
    EXPECT_EQ(rig.m_ends, std::vector<bool>{true});
}

TEST(tbSplineComponentTest, LoopModeTeleportsToTheStart) {
    SplineRig rig(Line());
    rig.m_spline->SetParams(rig.Params(1.0f, tbSplineComponent::kMode_Loop));
    bool jumped = false;
    for (int i = 0; i < 11 && !jumped; ++i) {
        rig.Step();
        jumped = rig.m_spline->JumpedThisFrame();
    }
    ASSERT_TRUE(jumped);
    EXPECT_EQ(rig.m_spline->GetState(), tbSplineComponent::kState_Forward);
    EXPECT_NEAR(rig.X(), 0.0f, 1e-3f);
    // No velocity spike carries the owner back across the path.
    EXPECT_LT(std::fabs(rig.m_spline->GetVelocity().x), 1e-3f);
    rig.Step();
    EXPECT_FALSE(rig.m_spline->JumpedThisFrame());
    EXPECT_NEAR(rig.X(), 1.0f, 1e-3f);
}

TEST(tbSplineComponentTest, LinearRampsStartAndEndSmoothly) {
    SplineRig rig(Line());
    tbSplineComponent::Params p = rig.Params(2.0f, tbSplineComponent::kMode_Stop);
    p.m_accelTime = 0.5f;
    p.m_decelTime = 0.5f;
    rig.m_spline->SetParams(p);
    std::vector<f32> xs{rig.X()};
    for (int i = 0; i < 200; ++i) {
        rig.m_actor.Update(0.01f);
        xs.push_back(rig.X());
    }
    EXPECT_NEAR(xs.front(), 0.0f, 1e-4f);
    EXPECT_NEAR(xs.back(), 10.0f, 1e-3f);
    // Speed rises from 0, never jumps between steps (ramps meet the middle at equal speed).
    EXPECT_LT(xs[1] - xs[0], 0.01f);
    f32 maxChange = 0.0f;
    for (size_t i = 2; i + 1 < xs.size(); ++i) {
        const f32 change = std::fabs((xs[i] - xs[i - 1]) - (xs[i - 1] - xs[i - 2]));
        if (change > maxChange) maxChange = change;
    }
    EXPECT_LT(maxChange, 0.005f);
}

TEST(tbSplineComponentTest, EndWaitsHoldAtBothEnds) {
    SplineRig rig(Line());
    tbSplineComponent::Params p = rig.Params(3.0f, tbSplineComponent::kMode_Reverse);
    p.m_endWait = 0.5f;  // 2 s of travel
    rig.m_spline->SetParams(p);
    EXPECT_EQ(rig.m_spline->GetState(), tbSplineComponent::kState_EndWait);
    rig.Step(5);
    EXPECT_NEAR(rig.X(), 0.0f, 1e-3f);
    rig.Step(10);
    EXPECT_EQ(rig.m_spline->GetState(), tbSplineComponent::kState_Forward);
    EXPECT_NEAR(rig.X(), 5.0f, 0.6f);
    rig.Step(12);
    EXPECT_EQ(rig.m_spline->GetState(), tbSplineComponent::kState_EndWait);
    EXPECT_NEAR(rig.X(), 10.0f, 1e-3f);
    rig.Step(6);
    EXPECT_EQ(rig.m_spline->GetState(), tbSplineComponent::kState_Backward);
}

TEST(tbSplineComponentTest, NodeWaitsHoldAtEveryJoint) {
    SplineRig rig({tbSplineWriter::Line({0, 0, 0}, {10, 0, 0}), tbSplineWriter::Line({10, 0, 0}, {10, 10, 0})});
    tbSplineComponent::Params p = rig.Params(2.4f, tbSplineComponent::kMode_Stop);
    p.m_nodeWait = 0.2f;  // each segment takes (2.4 - 2 x 0.2) / 2 = 1 s
    rig.m_spline->SetParams(p);
    EXPECT_FLOAT_EQ(rig.m_spline->GetLegTime(), 1.0f);
    rig.Step(10);
    EXPECT_EQ(rig.m_spline->GetState(), tbSplineComponent::kState_NodeWait);
    EXPECT_NEAR(rig.X(), 10.0f, 1e-3f);
    rig.Step(2);
    EXPECT_NEAR(rig.Y(), 0.0f, 1e-3f);
    rig.Step(6);
    EXPECT_EQ(rig.m_spline->GetSegmentIndex(), 1);
    EXPECT_GT(rig.Y(), 2.0f);
    rig.Step(30);
    EXPECT_EQ(rig.m_spline->GetState(), tbSplineComponent::kState_Stopped);
    EXPECT_NEAR(rig.Y(), 10.0f, 1e-3f);
    EXPECT_EQ(rig.m_ends, std::vector<bool>{true});
}

TEST(tbSplineComponentTest, NegativeTimeScaleRunsBackward) {
    SplineRig rig(Line());
    tbSplineComponent::Params p = rig.Params(1.0f, tbSplineComponent::kMode_Stop);
    p.m_startTime = 0.8f;
    rig.m_spline->SetParams(p);
    rig.m_spline->SetTimeScale(-1.0f);
    rig.Step(3);
    EXPECT_NEAR(rig.X(), 5.0f, 1e-3f);
    rig.Step(10);
    EXPECT_EQ(rig.m_spline->GetState(), tbSplineComponent::kState_Stopped);
    EXPECT_NEAR(rig.X(), 0.0f, 1e-3f);
}

TEST(tbSplineComponentTest, PlayReverseAndJump) {
    SplineRig rig(Line());
    rig.m_spline->SetParams(rig.Params(1.0f, tbSplineComponent::kMode_Stop));
    rig.Step(4);
    rig.m_spline->PlayBackward(2.0f);  // carries on from 0.4 of the way, at half the speed
    rig.Step(2);
    EXPECT_NEAR(rig.X(), 3.0f, 1e-3f);
    rig.m_spline->Reverse();  // same spot, now measured from the other end
    rig.Step();
    EXPECT_NEAR(rig.X(), 3.5f, 1e-3f);
    rig.m_spline->JumpToStart();
    EXPECT_TRUE(rig.m_spline->JumpedThisFrame());
    EXPECT_NEAR(rig.X(), 10.0f, 1e-3f);  // the start of the reversed path
    EXPECT_TRUE(rig.m_spline->IsOpenPath());
    EXPECT_NEAR(rig.m_spline->ValueAtNodes(0.5f, 0, 1), 0.5f, 1e-5f);
}

TEST(tbSplineComponentDeathTest, ParamsWithoutASplineAssert) {
    tbActor actor(nullptr, nullptr);
    tbSplineComponent spline(&actor);
    EXPECT_EXIT(spline.SetParams(tbSplineComponent::Params()), ::testing::ExitedWithCode(255),
                "m_owner && m_params.m_spline");
}

}  // namespace

}  // namespace tbSplineComponentTests
