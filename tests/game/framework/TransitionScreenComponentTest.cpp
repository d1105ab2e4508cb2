// The in-screen fade pair: its kinds, its frames and the hand-over between the two halves.
#include <gtest/gtest.h>

#include "app/tbGameFlowTransitionFade.h"
#include "framework/TransitionScreenComponent.h"

namespace TransitionScreenComponentTests {

namespace {

TEST(TransitionScreenComponent, KindsByVariant) {
    for (const bool variant : {false, true}) {
        TransitionScreenComponent fade;
        EXPECT_TRUE(fade.IsFinished());
        fade.Start(variant);
        EXPECT_FALSE(fade.IsFinished());
        const tbGameFlowTransitionFade* covering = fade.GetTransition(TransitionScreenComponent::kTransition_In);
        const tbGameFlowTransitionFade* uncovering = fade.GetTransition(TransitionScreenComponent::kTransition_Out);
        ASSERT_NE(covering, nullptr);
        ASSERT_NE(uncovering, nullptr);
        EXPECT_EQ(covering->GetKind(), variant ? 13 : 14);
        EXPECT_EQ(uncovering->GetKind(), variant ? 16 : 15);
        EXPECT_FLOAT_EQ(covering->GetDuration(), 0.8f);
        EXPECT_FLOAT_EQ(uncovering->GetHold(), 0.0f);
    }
}

TEST(TransitionScreenComponent, TheSecondHalfStartsInTheFrameTheFirstEnds) {
    TransitionScreenComponent fade;
    fade.Start(false);
    // 0.25 s frames: the first half is done once more than 0.8 s have passed (after frame 4).
    struct Frame {
        int32 index;
        bool secondHalf;
        f32 secondElapsed;
        bool finished;
    } const frames[] = {
        {0, false, 0.0f, false},  {0, false, 0.0f, false}, {0, false, 0.0f, false},
        {0, false, 0.0f, false},  {1, true, 0.25f, false}, {1, false, 0.5f, false},
        {1, false, 0.75f, false}, {1, false, 1.0f, false}, {1, false, 1.0f, true},
    };
    for (size_t i = 0; i < TB_ARRAY_SIZE(frames); ++i) {
        fade.Update(0.25f);
        const Frame& f = frames[i];
        EXPECT_EQ(fade.GetCurrentIndex(), f.index) << "frame " << i;
        EXPECT_EQ(fade.IsSecondHalfStart(), f.secondHalf) << "frame " << i;
        EXPECT_EQ(fade.IsFinished(), f.finished) << "frame " << i;
        if (f.index == 1 && !f.finished) {
            EXPECT_EQ(fade.GetTransition(TransitionScreenComponent::kTransition_In), nullptr) << "frame " << i;
            const tbGameFlowTransitionFade* second = fade.GetTransition(TransitionScreenComponent::kTransition_Out);
            ASSERT_NE(second, nullptr) << "frame " << i;
            EXPECT_FLOAT_EQ(second->GetElapsed(), f.secondElapsed) << "frame " << i;
        }
    }
    fade.Update(0.25f);
    EXPECT_TRUE(fade.IsFinished());
    fade.Start(true);  // a finished pair can start again
    EXPECT_FALSE(fade.IsFinished());
}

TEST(TransitionScreenComponentDeathTest, StartingWhileAPairRunsFails) {
    EXPECT_DEATH(
        {
            TransitionScreenComponent fade;
            fade.Start(false);
            fade.Start(false);
        },
        "m_rTransitions\\[kTransition_In\\] == NULL");
}

}  // namespace

}  // namespace TransitionScreenComponentTests
