// The join prompt over the sample layouts with two virtual pads: player 1 and then player 2
// hold to join, cancels give the session back as it was, the figure pages meet a reader that
// finds nothing, and the corner hint opens the prompt.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "MenuTestScope.h"
#include "tbVirtualPad.h"
#include "framework/PlayerIndicator.h"
#include "framework/SessionManager.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "menus/ButtonHoldBox.h"
#include "menus/FiglinkDisplay.h"
#include "menus/FiglinkPrompt.h"
#include "render/tbRenderPass.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"

namespace FiglinkPromptTests {

namespace {

constexpr int32 kPadConfirm = 5;
constexpr int32 kPadCancel = 7;
constexpr int32 kPadSelect = 15;

class FiglinkPromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scope.Ok()) << m_scope.Error();
        ASSERT_TRUE(m_padA.IsAttached() && m_padB.IsAttached());
        g_sessionManager.SetCoop(false);
        g_sessionManager.SetPlayerCount(1);
        for (int32 i = 0; i < 16; ++i) tbInput::SetPlayerChannel(i, 0);
        m_scope.Frame();
        m_channelA = ChannelOf(m_padA);
        m_channelB = ChannelOf(m_padB);
        ASSERT_GE(m_channelA, 0);
        ASSERT_GE(m_channelB, 0);
        ASSERT_NE(m_channelA, m_channelB);
    }
    void TearDown() override {
        g_sessionManager.SetCoop(false);
        g_sessionManager.SetPlayerCount(1);
    }
    /// The channel on which a pad's confirm shows.
    int32 ChannelOf(tbVirtualPad& pad) {
        pad.SetButton(kPadConfirm, true);
        m_scope.Frame();
        int32 found = -1;
        for (int32 c = 0; c < tbInput::kKeyboardChannel && found < 0; ++c) {
            if (tbInput::GetController(c)->ActionPressed("buttonA") != 0.0f) found = c;
        }
        pad.SetButton(kPadConfirm, false);
        m_scope.Frame();
        return found;
    }
    void Step(FiglinkPrompt& prompt, int32 frames = 1) {
        for (int32 i = 0; i < frames; ++i) {
            m_scope.Frame();
            prompt.Update(MenuTestScope::kStep);
        }
    }
    bool StepUntilActive(FiglinkPrompt& prompt) {
        for (int32 i = 0; i < 300 && prompt.GetState() != FiglinkPrompt::kState_Active; ++i) Step(prompt);
        return prompt.GetState() == FiglinkPrompt::kState_Active;
    }
    void Tap(FiglinkPrompt& prompt, tbVirtualPad& pad, int32 button) {
        pad.SetButton(button, true);
        Step(prompt);
        pad.SetButton(button, false);
        Step(prompt);
    }
    /// Holds a pad's confirm until the page turns or the time runs out; the frames it took.
    int32 HoldUntilPageChanges(FiglinkPrompt& prompt, tbVirtualPad& pad) {
        const int32 page = prompt.GetPage();
        pad.SetButton(kPadConfirm, true);
        int32 frames = 0;
        while (frames < 240 && prompt.GetPage() == page && prompt.GetState() == FiglinkPrompt::kState_Active) {
            Step(prompt);
            ++frames;
        }
        pad.SetButton(kPadConfirm, false);
        Step(prompt);
        return frames;
    }
    /// Opens the co-op offer and confirms "play co-op" with pad A.
    void OpenJoin(FiglinkPrompt& prompt) {
        ASSERT_TRUE(StepUntilActive(prompt));
        ASSERT_EQ(prompt.GetPage(), FiglinkPrompt::kPage_Coop);
        ASSERT_EQ(prompt.GetMenuManager()->GetSelectedId(), uint32(FiglinkPrompt::kItem_CoopPlay));
        Tap(prompt, m_padA, kPadConfirm);
        ASSERT_EQ(prompt.GetPage(), FiglinkPrompt::kPage_JoinFirst);
    }

    MenuTestScope m_scope;
    tbVirtualPad m_padA;
    tbVirtualPad m_padB;
    int32 m_channelA = -1;
    int32 m_channelB = -1;
};

TEST_F(FiglinkPromptTest, TwoPadsHoldToJoinAndTheSessionBecomesCoop) {
    FiglinkPrompt prompt(0.0f, 0.0f, 0.0f, FiglinkDisplay::kMode_FileSelect);
    OpenJoin(prompt);
    ASSERT_NE(prompt.GetHoldBox(), nullptr);
    tbMenuItem* text = prompt.GetMenuManager()->FindItemById(FiglinkPrompt::kItem_JoinTextCoop);
    ASSERT_NE(text, nullptr);
    tbTextComponent* label = text->FindComponent<tbTextComponent>();
    ASSERT_NE(label, nullptr);
    EXPECT_NE(std::strstr(label->GetText(), "Player 1"), nullptr) << label->GetText();

    // Nobody holds: the bar stays empty however long the page waits.
    Step(prompt, 40);
    EXPECT_FLOAT_EQ(prompt.GetHoldBox()->GetAmount(), 0.0f);

    // A release before the bar is full joins nobody.
    m_padA.SetButton(kPadConfirm, true);
    Step(prompt, 40);
    const f32 partial = prompt.GetHoldBox()->GetAmount();
    EXPECT_GT(partial, 0.2f);
    EXPECT_LT(partial, 1.0f);
    m_padA.SetButton(kPadConfirm, false);
    Step(prompt, 2);
    EXPECT_EQ(prompt.GetPage(), FiglinkPrompt::kPage_JoinFirst);

    const int32 frames = HoldUntilPageChanges(prompt, m_padA);
    EXPECT_NEAR(frames, 60, 3);
    ASSERT_EQ(prompt.GetPage(), FiglinkPrompt::kPage_JoinSecond);
    EXPECT_EQ(tbInput::GetPlayerChannel(0), m_channelA);
    label = prompt.GetMenuManager()->FindItemById(FiglinkPrompt::kItem_JoinTextCoop)->FindComponent<tbTextComponent>();
    EXPECT_NE(std::strstr(label->GetText(), "Player 2"), nullptr) << label->GetText();

    // Player 1's pad cannot be player 2 as well.
    HoldUntilPageChanges(prompt, m_padA);
    EXPECT_EQ(prompt.GetPage(), FiglinkPrompt::kPage_JoinSecond);
    EXPECT_FLOAT_EQ(prompt.GetHoldBox()->GetAmount(), 0.0f);

    HoldUntilPageChanges(prompt, m_padB);
    EXPECT_EQ(prompt.GetState(), FiglinkPrompt::kState_Closing);
    EXPECT_TRUE(g_sessionManager.IsCoop());
    EXPECT_EQ(g_sessionManager.GetPlayerCount(), 2);
    EXPECT_EQ(tbInput::GetPlayerChannel(0), m_channelA);
    EXPECT_EQ(tbInput::GetPlayerChannel(1), m_channelB);
    EXPECT_TRUE(tbInput::GetController(m_channelB)->HasActionMap());
    for (int32 i = 0; i < 120 && !prompt.IsDone(); ++i) Step(prompt);
    EXPECT_TRUE(prompt.IsDone());
}

TEST_F(FiglinkPromptTest, CancelOnEitherJoinPageRestoresTheSession) {
    // Page 3's cancel, and page 2's (which has no other way back), after the short delay.
    const struct {
        bool secondPage;
        bool coopBefore;
    } cases[] = {{true, false}, {true, true}, {false, false}, {false, true}};
    for (const auto& c : cases) {
        g_sessionManager.SetCoop(c.coopBefore);
        g_sessionManager.SetPlayerCount(c.coopBefore ? 2 : 1);
        tbInput::SetPlayerChannel(0, m_channelA);
        tbInput::SetPlayerChannel(1, c.coopBefore ? m_channelB : 5);
        FiglinkPrompt prompt(0.0f, 0.0f, 0.0f, FiglinkDisplay::kMode_FileSelect);
        OpenJoin(prompt);
        EXPECT_EQ(g_sessionManager.GetPlayerCount(), 1);
        if (c.secondPage) {
            HoldUntilPageChanges(prompt, m_padA);
            ASSERT_EQ(prompt.GetPage(), FiglinkPrompt::kPage_JoinSecond);
        }
        // Too early: ignored.
        Tap(prompt, m_padA, kPadCancel);
        EXPECT_NE(prompt.GetPage(), FiglinkPrompt::kPage_Coop) << c.secondPage;
        Step(prompt, 20);
        Tap(prompt, m_padA, kPadCancel);
        EXPECT_EQ(prompt.GetPage(), FiglinkPrompt::kPage_Coop) << c.secondPage << c.coopBefore;
        EXPECT_EQ(prompt.GetState(), FiglinkPrompt::kState_Active);
        EXPECT_EQ(g_sessionManager.GetPlayerCount(), c.coopBefore ? 2 : 1) << c.secondPage;
        EXPECT_EQ(g_sessionManager.IsCoop(), c.coopBefore) << c.secondPage;
        EXPECT_EQ(tbInput::GetPlayerChannel(0), m_channelA) << c.secondPage;
        EXPECT_EQ(tbInput::GetPlayerChannel(1), c.coopBefore ? m_channelB : 5) << c.secondPage;
        EXPECT_EQ(prompt.GetHoldBox(), nullptr);
    }
}

TEST_F(FiglinkPromptTest, TheFigureReaderFindsNoFigure) {
    FiglinkPrompt prompt(0.0f, 0.0f, 0.0f, 1);
    EXPECT_TRUE(prompt.IsFigureFlow());
    ASSERT_TRUE(StepUntilActive(prompt));
    EXPECT_EQ(prompt.GetPage(), FiglinkPrompt::kPage_ScanStart);
    Tap(prompt, m_padA, kPadConfirm);
    ASSERT_EQ(prompt.GetPage(), FiglinkPrompt::kPage_NoFigure);
    tbMenuItem* text = prompt.GetMenuManager()->FindItemById(FiglinkPrompt::kItem_ScanText);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->FindComponent<tbTextComponent>()->GetText(), "No figure was found.");
    Tap(prompt, m_padA, kPadConfirm);
    EXPECT_EQ(prompt.GetState(), FiglinkPrompt::kState_Closing);
    for (int32 i = 0; i < 120 && !prompt.IsDone(); ++i) Step(prompt);
    EXPECT_TRUE(prompt.IsDone());
}

TEST_F(FiglinkPromptTest, BackEntriesLeaveAndOtherCancelsDoNothing) {
    FiglinkPrompt prompt(0.0f, 0.0f, 0.0f, FiglinkDisplay::kMode_LevelMap);
    ASSERT_TRUE(StepUntilActive(prompt));
    Tap(prompt, m_padA, kPadCancel);
    EXPECT_EQ(prompt.GetState(), FiglinkPrompt::kState_Active);
    prompt.GetMenuManager()->SetSelection(FiglinkPrompt::kItem_CoopBack, true, false);
    Tap(prompt, m_padA, kPadCancel);
    EXPECT_EQ(prompt.GetState(), FiglinkPrompt::kState_Closing);
    EXPECT_EQ(g_sessionManager.GetPlayerCount(), 1);
}

TEST_F(FiglinkPromptTest, TheFileSelectHintOpensThePromptOnSelect) {
    FiglinkDisplay display(nullptr, FiglinkDisplay::kMode_FileSelect);
    EXPECT_STREQ(display.GetHintKey(), "menu_button_select");
    EXPECT_STREQ(display.GetCaptionKey(), "figlink_taporpress_select");
    EXPECT_STREQ(display.GetOpenAction(), "select");
    display.SetActive(true);
    m_scope.Frame();
    display.Update(MenuTestScope::kStep);
    EXPECT_EQ(display.GetPrompt(), nullptr);
    m_padB.SetButton(kPadSelect, true);
    m_scope.Frame();
    display.Update(MenuTestScope::kStep);
    m_padB.SetButton(kPadSelect, false);
    ASSERT_NE(display.GetPrompt(), nullptr);
    EXPECT_EQ(display.GetPrompt()->GetPage(), FiglinkPrompt::kPage_Coop);

    FiglinkDisplay other(nullptr, 3);
    EXPECT_STREQ(other.GetHintKey(), "menu_button_b");
    EXPECT_STREQ(other.GetOpenAction(), "buttonB");
}

TEST(ButtonHoldBoxTest, TheFillFollowsTheAmount) {
    MenuTestScope scope;
    ASSERT_TRUE(scope.Ok()) << scope.Error();
    ButtonHoldBox box;
    box.SetPosition(tbVector3(0.0f, 0.0f, 0.0f));
    const struct {
        f32 amount, clamped;
    } cases[] = {{0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {2.0f, 1.0f}, {-1.0f, 0.0f}, {NAN, 0.0f}};
    for (const auto& c : cases) {
        box.SetAmount(c.amount);
        EXPECT_FLOAT_EQ(box.GetAmount(), c.clamped) << c.amount;
        EXPECT_FLOAT_EQ(box.GetFillWidth(), c.clamped * 11.2f) << c.amount;
    }
    box.SetAmount(0.5f);
    scope.Draw({&passMenu});
    EXPECT_EQ(scope.At(-5.5f, 0.0f), ButtonHoldBox::kDefaultFill & 0xFFFFFFu);
    EXPECT_EQ(scope.At(-0.5f, 0.0f), ButtonHoldBox::kDefaultFill & 0xFFFFFFu);
    EXPECT_EQ(scope.At(2.0f, 0.0f), 0u);
    EXPECT_EQ(scope.At(0.0f, 1.25f), 0xFFFFFFu);
    box.SetShown(false);
    scope.Draw({&passMenu});
    EXPECT_EQ(scope.CountLit(-6.0f, -1.5f, 6.0f, 1.5f), 0);
}

}  // namespace

}  // namespace FiglinkPromptTests
