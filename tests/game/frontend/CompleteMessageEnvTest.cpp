// The all-campaigns message over the sample data: its heads and paragraphs, the fast-forward
// of its wait and scroll, the paragraph that stays, the music's fade and the way back to the
// title with one state change however often a button is pressed.
#include <gtest/gtest.h>

#include <SDL.h>

#include "FrontendScreens.h"
#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "frontend/CompleteMessageEnv.h"
#include "text/tbTextComponent.h"

namespace CompleteMessageEnvTests {

namespace {

constexpr f32 kStep = 1.0f / 20.0f;

class CompleteMessageEnvTest : public SampleGameTest {
protected:
    void Frames(int32 frames, f32 step = kStep) {
        for (int32 i = 0; i < frames; ++i) {
            m_input.Frame(step);
            tbGameFlow::Update(step);
        }
    }
    void Press(int32 scancode) {
        m_input.Key(scancode, true);
        Frames(1);
        m_input.Key(scancode, false);
        Frames(1);
    }
    /// Runs until the third paragraph has come to rest.
    int32 RunToEnd(CompleteMessageEnv* env, int32 limit) {
        int32 frames = 0;
        while (env->GetPhase() != CompleteMessageEnv::kPhase_End && frames < limit) {
            Frames(1);
            ++frames;
        }
        return frames;
    }
};

TEST(CompleteMessageMusic, FadesBetweenFortyAndFiftyFiveSeconds) {
    const struct {
        f32 time, volume;
    } cases[] = {{0.0f, 1.0f}, {40.0f, 1.0f}, {47.5f, 0.5f}, {55.0f, 0.0f}, {70.0f, 0.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(CompleteMessageEnv::GetMusicVolume(c.time), c.volume) << c.time;
}

TEST_F(CompleteMessageEnvTest, LayoutAndUnhurriedScrollToTheRestingParagraph) {
    Enter(GAMESTATE_MENU_COMPLETE_MESSAGE, 40, kStep);
    CompleteMessageEnv* env = CurrentScreen<CompleteMessageEnv>();
    ASSERT_NE(env, nullptr);
    for (int32 i = 0; i < CompleteMessageEnv::kHeadCount; ++i) {
        ASSERT_NE(env->GetHead(i), nullptr) << i;
        EXPECT_TRUE(env->GetHead(i)->IsVisible());
    }
    EXPECT_FLOAT_EQ(env->GetHead(0)->GetPosition().x, 14.3f);
    ASSERT_NE(env->GetParagraph(0), nullptr);
    EXPECT_STREQ(env->GetParagraph(0)->GetText(), "CONGRATULATIONS!");
    EXPECT_STREQ(env->GetParagraph(2)->GetText(), "THANK YOU!");
    EXPECT_EQ(env->GetParagraph(1)->GetColor(), 0xFFFFFFFFu);
    // Each paragraph stands its lines and a gap below the one before.
    const f32 y0 = env->GetParagraph(0)->GetOffset().y;
    const f32 y1 = env->GetParagraph(1)->GetOffset().y;
    EXPECT_FLOAT_EQ(y0, 0.7f);
    EXPECT_NEAR(y0 - y1, 1.6f * f32(env->GetParagraph(0)->GetLineCount()) + 11.4f, 1e-4f);
    EXPECT_GT(env->GetParagraph(1)->GetLineCount(), 1);

    Frames(int32(4.4f / kStep));
    EXPECT_EQ(env->GetPhase(), CompleteMessageEnv::kPhase_Wait);
    const int32 frames = RunToEnd(env, 2000);
    ASSERT_EQ(env->GetPhase(), CompleteMessageEnv::kPhase_End);
    EXPECT_GT(frames, 100);
    // The third paragraph rests; the others move on for two more seconds.
    tbTextComponent* last = env->GetLastText();
    EXPECT_EQ(last->GetFollowTarget(), nullptr);
    const f32 rest = last->GetPosition().y;
    EXPECT_GE(rest, CompleteMessageEnv::kRestY);
    const f32 roll = env->GetRoll().GetPosition().y;
    Frames(int32(3.0f / kStep));
    EXPECT_FLOAT_EQ(last->GetPosition().y, rest);
    EXPECT_NEAR(env->GetRoll().GetPosition().y - roll, CompleteMessageEnv::kScrollSpeed * CompleteMessageEnv::kMoveOn,
                0.2f);
}

TEST_F(CompleteMessageEnvTest, FastForwardThenOnlyAFreshPressAfterTheHoldLeaves) {
    Enter(GAMESTATE_MENU_COMPLETE_MESSAGE, 40, kStep);
    CompleteMessageEnv* env = CurrentScreen<CompleteMessageEnv>();
    ASSERT_NE(env, nullptr);
    m_input.Key(SDL_SCANCODE_K, true);
    Frames(10);
    EXPECT_EQ(env->GetPhase(), CompleteMessageEnv::kPhase_Scroll);
    const int32 frames = RunToEnd(env, 400);
    ASSERT_EQ(env->GetPhase(), CompleteMessageEnv::kPhase_End);
    EXPECT_LT(frames, 40);
    // Held in the end phase the button neither hurries nor leaves.
    const f32 before = env->GetPhaseTime();
    Frames(10);
    EXPECT_NEAR(env->GetPhaseTime() - before, 10 * kStep, 1e-4f);
    m_input.Key(SDL_SCANCODE_K, false);
    Frames(1);
    Press(SDL_SCANCODE_K);
    EXPECT_EQ(env->GetFinishCount(), 0) << "input waits 2.5 s";
    Frames(int32(2.0f / kStep));
    Press(SDL_SCANCODE_K);
    Press(SDL_SCANCODE_J);
    Press(SDL_SCANCODE_RETURN);
    EXPECT_EQ(env->GetFinishCount(), 1);
    EXPECT_TRUE(tbGameFlow::IsChangingState());
    RunUntil(GAMESTATE_MENU_TITLE, 400, kStep);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_MENU_TITLE);
}

}  // namespace

}  // namespace CompleteMessageEnvTests
