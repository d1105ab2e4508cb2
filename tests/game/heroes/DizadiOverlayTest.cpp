#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "PlayerTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "framework/gkEnv.h"
#include "heroes/DizadiOverlay.h"
#include "scene/tbActor.h"
#include "tbSampleLanterns.h"
#include "tbTestFrame.h"

namespace DizadiOverlayTests {

namespace {

using D = DizadiOverlay;
const tbVector3 kOffset(0.0f, 0.4f, -1.0f);

class OverlayGym {
public:
    OverlayGym() {
        std::string error;
        EXPECT_TRUE(tbSampleLanterns::WriteBundles(".", &error)) << error;
        m_hero = std::make_unique<tbActor>(&m_screen.Env(), nullptr);
    }
    std::unique_ptr<D> Make(f32 duration) { return std::make_unique<D>(7, m_hero.get(), duration, kOffset); }

private:
    PlayerTestScreen m_screen;
    std::unique_ptr<tbActor> m_hero;
};

f32 Radius(const D& overlay, int32 i) {
    const tbVector3 d = overlay.GetSegment(i)->GetOffset() - kOffset;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

/// Frames until the ring has closed as far as the pop (or `limit`).
int32 FramesToPop(D& overlay, int32 limit = 600) {
    for (int32 i = 1; i <= limit; ++i) {
        overlay.Update(kFrame);
        if (overlay.GetPop()) return i;
    }
    return -1;
}

}  // namespace

TEST(DizadiOverlayTest, SegmentsStandOnTheRingBeginningStraightUpAndGoingCounterClockwise) {
    OverlayGym gym;
    auto overlay = gym.Make(2.0f);
    for (int32 i = 0; i < D::kSegmentCount; ++i) EXPECT_NEAR(Radius(*overlay, i), D::kStartRadius, 1e-4f) << i;
    EXPECT_NEAR(overlay->GetSegment(0)->GetOffset().y - kOffset.y, 3.2f, 1e-4f);
    EXPECT_NEAR(overlay->GetSegment(2)->GetOffset().x - kOffset.x, -3.2f, 1e-4f) << "a quarter turn to the left";
    EXPECT_TRUE(overlay->GetSegment(0)->IsPlaying("dizadiSegment"));
    EXPECT_TRUE(overlay->GetSegment(1)->IsPlaying("dizadiSegmentAngle"));
    EXPECT_EQ(overlay->GetOwner(), 7);
}

TEST(DizadiOverlayTest, ForItsFirstSecondTheRingHoldsThenItClosesOverTheDurationLessOnePointTwo) {
    OverlayGym gym;
    auto overlay = gym.Make(2.0f);
    for (int32 frame = 1; frame < 66; ++frame) {
        overlay->Update(kFrame);
        const f32 r = Radius(*overlay, 3);
        ASSERT_GE(r, 1.8f - 0.2f - 1e-4f) << frame;
        ASSERT_LE(r, 1.8f + 0.2f + 1e-4f) << frame;
        EXPECT_NEAR(r, D::RadiusAt(overlay->GetTime(), 0.0f), 1e-4f);
    }
    EXPECT_FLOAT_EQ(overlay->GetTween().m_value, 0.0f) << "the closing has not started";
    const struct { f32 duration, closing; } cases[] = {{2.0f, 0.8f}, {4.0f, 2.8f}};
    for (const auto& c : cases) {
        auto ring = gym.Make(c.duration);
        int32 frames = 0;
        while (!ring->GetTween().IsDone() && frames < 600) {
            ring->Update(kFrame);
            ++frames;
        }
        EXPECT_NEAR(frames * kFrame, 1.1f + c.closing, 2.5f * kFrame) << c.duration;
        EXPECT_NEAR(Radius(*ring, 0), D::RadiusAt(ring->GetTime(), ring->GetTween().m_value), 1e-4f);
        EXPECT_GT(ring->GetTween().m_value, 0.99f) << "shut";
    }
}

TEST(DizadiOverlayTest, AShortCounterClosesAtOnceInsteadOfRunningBackward) {
    OverlayGym gym;
    for (f32 duration : {1.2f, 0.5f}) {
        auto overlay = gym.Make(duration);
        const int32 frames = FramesToPop(*overlay);
        EXPECT_NEAR(frames, 66, 1) << "the first frame of the closing, at 1.1 s";
        EXPECT_TRUE(overlay->GetTween().IsDone());
    }
}

TEST(DizadiOverlayTest, ThePopComesAtEightyFivePercentAndHidesEverySegment) {
    OverlayGym gym;
    auto overlay = gym.Make(2.0f);
    f32 before = 0.0f;
    for (int32 i = 0; i < 600 && !overlay->GetPop(); ++i) {
        before = overlay->GetTween().m_value;
        overlay->Update(kFrame);
    }
    ASSERT_NE(overlay->GetPop(), nullptr);
    EXPECT_LT(before, D::kPopAt);
    EXPECT_GE(overlay->GetTween().m_value, D::kPopAt);
    for (int32 i = 0; i < D::kSegmentCount; ++i) EXPECT_FALSE(overlay->GetSegment(i)->IsVisible()) << i;
    overlay->Update(kFrame);
    for (int32 i = 0; i < D::kSegmentCount; ++i) EXPECT_FALSE(overlay->GetSegment(i)->IsVisible()) << i;
}

TEST(DizadiOverlayTest, NeighboursAlternateAndSwapEverySecondFrame) {
    OverlayGym gym;
    auto overlay = gym.Make(4.0f);
    for (int32 i = 0; i < D::kSegmentCount; ++i) EXPECT_EQ(overlay->GetSegment(i)->IsVisible(), i % 2 == 0) << i;
    bool evenShown = true;
    int32 swaps = 0;
    for (int32 frame = 1; frame <= 20; ++frame) {
        overlay->RefreshSegments(kFrame);
        const bool now = overlay->GetSegment(0)->IsVisible();
        for (int32 i = 0; i < D::kSegmentCount; ++i) {
            EXPECT_EQ(overlay->GetSegment(i)->IsVisible(), i % 2 == 0 ? now : !now) << frame << " " << i;
        }
        if (now != evenShown) ++swaps;
        evenShown = now;
    }
    EXPECT_EQ(swaps, 10);
}

}  // namespace DizadiOverlayTests
