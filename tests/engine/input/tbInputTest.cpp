#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "input/tbController.h"
#include "input/tbControllerDevicePC.h"
#include "input/tbInput.h"
#include "input/tbKeyboard.h"
#include "tbInputTestScope.h"
#include "tbLogCapture.h"

namespace tbInputTests {

namespace {

constexpr int32 kBpadDown = 5;  // the "buttonA" face button of the default map
constexpr int32 kL1 = 8;

class tbInputTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scope.Ok()); }
    tbInputTestScope m_scope;
};

}  // namespace

TEST_F(tbInputTest, ButtonTimesFollowThePressHoldReleaseRule) {
    tbVirtualPad pad;
    ASSERT_TRUE(pad.IsAttached());
    tbController* c = tbInput::GetController(0);
    m_scope.Frame();
    ASSERT_TRUE(tbInput::GetDevice()->IsPresent(0));

    // One frame down: the release frame reports the step of the frame it was held in.
    pad.SetButton(kBpadDown, true);
    m_scope.Frame(0.5f);
    EXPECT_EQ(c->GetButtonDown(kBpadDown), 1.0f);
    EXPECT_EQ(c->GetButtonDownTime(kBpadDown), 0.0f);
    EXPECT_EQ(c->GetButtonHeld(kBpadDown), 1.0f);
    EXPECT_TRUE(c->IsUsingPad());
    pad.SetButton(kBpadDown, false);
    m_scope.Frame(0.25f);
    EXPECT_EQ(c->GetButtonDown(kBpadDown), 0.0f);
    EXPECT_EQ(c->GetButtonDownTime(kBpadDown), 0.0f);
    EXPECT_EQ(c->GetButtonUpTime(kBpadDown), 0.5f);

    // Held for n frames at step s: (n - 1) s on the last held frame and on the release frame.
    const int32 n = 5;
    const f32 s = 0.125f;
    pad.SetButton(kL1, true);
    for (int32 i = 0; i < n; ++i) m_scope.Frame(s);
    EXPECT_EQ(c->GetButtonDownTime(kL1), (n - 1) * s);
    pad.SetButton(kL1, false);
    m_scope.Frame(s);
    EXPECT_EQ(c->GetButtonUpTime(kL1), (n - 1) * s);
    EXPECT_EQ(c->GetButtonDownTime(kL1), 0.0f);
    m_scope.Frame(s);
    EXPECT_EQ(c->GetButtonUpTime(kL1), 0.0f);
}

TEST_F(tbInputTest, ActionsAnswerFromPadsAndKeysFrameByFrame) {
    tbVirtualPad pad;
    tbController* c = tbInput::GetController(0);
    m_scope.Frame();
    struct Step {
        int32 padCode;  // -1: none
        bool padDown;
        int32 scancode;  // 0: none
        bool keyDown;
        f32 pressed;  // "buttonA"
        f32 held;
        f32 released;
    };
    const f32 s = tbInputTestScope::kStep;
    const Step steps[] = {
        {kBpadDown, true, 0, false, 1.0f, 0.0f, 0.0f},
        {-1, false, 0, false, 0.0f, s, 0.0f},
        {-1, false, 0, false, 0.0f, 2 * s, 0.0f},
        {kBpadDown, false, 0, false, 0.0f, 0.0f, 1.0f},
        {-1, false, SDL_SCANCODE_K, true, 1.0f, 0.0f, 0.0f},
        {-1, false, 0, false, 0.0f, s, 0.0f},
        {-1, false, SDL_SCANCODE_K, false, 0.0f, 0.0f, 1.0f},
        {-1, false, 0, false, 0.0f, 0.0f, 0.0f},
    };
    const int32 a = c->FindAction("buttonA");
    ASSERT_GE(a, 0);
    int32 frame = 0;
    for (const Step& step : steps) {
        if (step.padCode >= 0) pad.SetButton(step.padCode, step.padDown);
        if (step.scancode) m_scope.Key(step.scancode, step.keyDown);
        m_scope.Frame();
        EXPECT_EQ(c->ActionPressed("buttonA"), step.pressed) << "frame " << frame;
        EXPECT_FLOAT_EQ(c->ActionHeldTime("buttonA"), step.held) << "frame " << frame;
        EXPECT_EQ(c->ActionReleasedByIndex(a), step.released) << "frame " << frame;
        ++frame;
    }
    EXPECT_EQ(c->ActionPressed("noSuchAction"), 0.0f);
}

TEST_F(tbInputTest, AKeyTappedWithinOneFrameFiresItsActionInThatFrame) {
    tbController* c = tbInput::GetController(0);
    m_scope.Frame();
    m_scope.Key(SDL_SCANCODE_K, true);
    m_scope.Key(SDL_SCANCODE_K, false);
    m_scope.Frame();
    EXPECT_EQ(c->ActionPressed("buttonA"), 1.0f);
    EXPECT_EQ(c->ActionPressed("selectMenu"), 1.0f);
    m_scope.Frame();
    EXPECT_EQ(c->ActionPressed("buttonA"), 0.0f);
    EXPECT_EQ(c->ActionHeldTime("buttonA"), 0.0f);
    m_scope.Frame();
    EXPECT_FALSE(c->AnyActionPressed());
}

TEST_F(tbInputTest, SinglePlayerModeReadsTheKeyboardUntilAPadIsPluggedIn) {
    // Prompts show the keys of the device the player holds: with no pad that is the keyboard.
    m_scope.Frame();
    tbInput::SetSinglePlayerMode();
    EXPECT_FALSE(tbInput::GetControllerForPlayer(0)->IsUsingPad());
    tbVirtualPad pad;
    m_scope.Frame();
    pad.SetButton(kBpadDown, true);
    m_scope.Frame();
    tbInput::SetSinglePlayerMode();
    EXPECT_TRUE(tbInput::GetControllerForPlayer(0)->IsUsingPad());
}

TEST_F(tbInputTest, MergedControllerReadsEveryPad) {
    tbVirtualPad pad0;
    tbVirtualPad pad1;
    m_scope.Frame();
    tbInput::SetSinglePlayerMode();
    tbController* c = tbInput::GetControllerForPlayer(0);
    ASSERT_EQ(c, tbInput::GetController(0));
    pad0.SetButton(kL1, true);
    pad1.SetButton(kBpadDown, true);
    pad0.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    pad1.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, -32767);
    pad1.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed up
    m_scope.Frame();
    EXPECT_EQ(c->GetButtonDown(kL1), 1.0f);
    EXPECT_EQ(c->GetButtonDown(kBpadDown), 1.0f);
    EXPECT_EQ(c->GetLastInputChannel(), 1);
    EXPECT_EQ(c->GetActiveChannel(), 1);
    const tbVector3 a = tbInput::GetDevice()->GetLeftStick(0);
    const tbVector3 b = tbInput::GetDevice()->GetLeftStick(1);
    EXPECT_FLOAT_EQ(c->GetLeftStick().x, (a.x + b.x) / 2);
    EXPECT_FLOAT_EQ(c->GetLeftStick().y, (a.y + b.y) / 2);
    EXPECT_GT(c->GetLeftStick().y, 0.0f);

    // Back to one channel per pad: channel 1's pad no longer reaches controller 0.
    tbInput::SetPlayerChannel(1, 1);
    tbInput::SetMultiChannelMode();
    EXPECT_FALSE(c->GetMergeAllChannels());
    EXPECT_EQ(tbInput::GetController(0)->GetKeyboard(), nullptr);
    EXPECT_NE(tbInput::GetController(15)->GetKeyboard(), nullptr);
    pad1.SetButton(kBpadDown, false);
    m_scope.Frame();
    pad1.SetButton(kBpadDown, true);
    m_scope.Frame();
    EXPECT_EQ(c->GetButtonDown(kBpadDown), 0.0f);
    EXPECT_EQ(tbInput::GetControllerForPlayer(1)->GetButtonDown(kBpadDown), 1.0f);
}

TEST_F(tbInputTest, SeventeenPadsFillSixteenChannelsAndTheKeyboardChannelIgnoresItsPad) {
    tbLogCapture log;
    std::vector<std::unique_ptr<tbVirtualPad>> pads;
    for (int32 i = 0; i < 17; ++i) pads.emplace_back(new tbVirtualPad());
    m_scope.Frame();
    EXPECT_TRUE(log.Contains("17 joysticks attached"));
    for (int32 c = 0; c < 16; ++c) EXPECT_TRUE(tbInput::GetDevice()->IsPresent(c)) << c;
    pads[15]->SetButton(kBpadDown, true);
    pads[15]->SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    m_scope.Frame();
    m_scope.Frame();
    EXPECT_EQ(tbInput::GetDevice()->GetButtonValues(15)[kBpadDown], 1.0f);
    tbController* keyboardChannel = tbInput::GetController(15);
    EXPECT_EQ(keyboardChannel->GetButtonHeld(kBpadDown), 0.0f);
    EXPECT_EQ(keyboardChannel->GetLeftStick(), tbVector3());
    EXPECT_EQ(keyboardChannel->GetIdleTime(), 0.0f);
}

TEST_F(tbInputTest, UnpluggedPadIsReportedLostForOneFrame) {
    std::vector<std::unique_ptr<tbVirtualPad>> pads;
    for (int32 i = 0; i < 3; ++i) pads.emplace_back(new tbVirtualPad());
    m_scope.Frame();
    m_scope.Frame();
    EXPECT_FALSE(tbInput::HasLostChannel());
    pads[2]->SetButton(kL1, true);
    m_scope.Frame();
    pads[2]->Detach();
    m_scope.Frame();
    EXPECT_EQ(tbInput::FindLostChannel(), 2);
    EXPECT_FALSE(tbInput::GetDevice()->IsPresent(2));
    for (int32 b = 0; b < tbControllerDevicePC::kButtons; ++b)
        EXPECT_EQ(tbInput::GetDevice()->GetButtonValues(2)[b], 0.0f);
    // The remaining pads are reopened once and stay where they were.
    const int32 id0 = tbInput::GetDevice()->GetInstanceId(0);
    m_scope.Frame();
    EXPECT_EQ(tbInput::FindLostChannel(), -1);
    EXPECT_TRUE(tbInput::GetDevice()->IsPresent(0));
    EXPECT_TRUE(tbInput::GetDevice()->IsPresent(1));
    EXPECT_EQ(tbInput::GetDevice()->GetInstanceId(0), id0);
}

TEST_F(tbInputTest, IdleTimesAndTheMostRecentChannel) {
    // Nothing used yet: every channel starts above the scan's limit and the keyboard is idle.
    EXPECT_EQ(tbInput::GetMostRecentChannel(), -1);
    EXPECT_TRUE(tbInput::IsMostRecentDeviceConnected());
    m_scope.Key(SDL_SCANCODE_A, true);
    m_scope.Frame();
    EXPECT_EQ(tbInput::GetMostRecentChannel(), 15);
    EXPECT_EQ(tbInput::GetController(0)->GetInputType(), int32(tbController::kInputKeyboard));

    tbController* c3 = tbInput::GetController(3);
    for (int32 i = 0; i < 3; ++i) m_scope.Frame(4000.0f);
    EXPECT_EQ(c3->GetIdleTime(), 10000.0f);
    EXPECT_FALSE(c3->HadPadWithin(9999.0f));

    tbVirtualPad pad;
    m_scope.Frame();
    pad.SetButton(kL1, true);
    m_scope.Frame();
    EXPECT_EQ(tbInput::GetMostRecentChannel(), 0);
    EXPECT_TRUE(tbInput::IsMostRecentDeviceConnected());
    EXPECT_TRUE(tbInput::GetController(0)->HadPadWithin(0.1f));
    const int32 excluded[] = {0};
    // The other channels never had a pad, so only the keyboard channel can answer.
    EXPECT_EQ(tbInput::GetMostRecentChannelExcept(1, excluded, -1), -1);
    EXPECT_EQ(tbInput::GetMostRecentChannelExcept(1, excluded, 15), 15);
    const int32 excludedWithKeyboard[] = {0, 15};
    EXPECT_EQ(tbInput::GetMostRecentChannelExcept(2, excludedWithKeyboard, 15), -1);
}

TEST_F(tbInputTest, OverlayDisablesEveryChannelAndRestoresTheFlags) {
    m_scope.Key(SDL_SCANCODE_K, true);
    tbInput::OnOverlayActivated(true);
    tbInput::OnOverlayActivated(true);
    EXPECT_TRUE(tbInput::IsOverlayShown());
    m_scope.Frame();
    for (int32 ch = 0; ch < 16; ++ch) {
        tbController* c = tbInput::GetController(ch);
        EXPECT_EQ(c->ActionPressed("buttonA"), 0.0f);
        EXPECT_EQ(c->GetKeyDown(50), 0.0f);
        EXPECT_FALSE(c->AnyActionPressed());
    }
    tbInput::OnOverlayActivated(false);
    EXPECT_FALSE(tbInput::IsOverlayShown());
    for (int32 ch = 0; ch < 16; ++ch) EXPECT_TRUE(tbInput::GetController(ch)->IsEnabled());
    m_scope.Frame();
    EXPECT_FLOAT_EQ(tbInput::GetController(0)->ActionHeldTime("buttonA"), tbInputTestScope::kStep);
}

TEST_F(tbInputTest, PlayerMapAndButtonNames) {
    tbLogCapture log;
    EXPECT_EQ(tbInput::GetControllerForPlayer(16), nullptr);
    EXPECT_EQ(tbInput::GetControllerForPlayer(-1), nullptr);
    tbInput::SetPlayerChannel(20, 1);
    EXPECT_TRUE(log.Contains("player index 20 out of range"));
    EXPECT_EQ(tbInput::GetPlayerChannel(20), -1);
    tbInput::SetPlayerChannel(2, -1);
    EXPECT_EQ(tbInput::GetControllerForPlayer(2), nullptr);
    tbInput::SetPlayerChannel(2, 7);
    EXPECT_EQ(tbInput::GetControllerForPlayer(2), tbInput::GetController(7));

    EXPECT_EQ(tbInput::FindButtonByName("TBINPUT_DPAD_UP"), 0);
    EXPECT_EQ(tbInput::FindButtonByName("TBINPUT_TOUCH2_3"), 31);
    EXPECT_EQ(tbInput::FindButtonByName("tbinput_dpad_up"), -1);
    EXPECT_EQ(tbInput::FindButtonByName("TBINPUT_COUNT"), -1);
    EXPECT_FALSE(tbInput::RequestFigureScan());
}

TEST_F(tbInputTest, MouseLeftButtonIsTouchZero) {
    tbController* c = tbInput::GetController(0);
    m_scope.MouseButton(SDL_BUTTON_LEFT, true);
    m_scope.Frame();
    EXPECT_EQ(c->GetTouchDown(0, 0), 1.0f);
    EXPECT_EQ(c->GetTouchDown(0, -1), 1.0f);
    EXPECT_EQ(c->GetKeyDown(tbKeyboard::kMouseLeft), 1.0f);
    EXPECT_EQ(c->ActionPressed("mouseSelect"), 1.0f);
    m_scope.Frame();
    EXPECT_EQ(c->GetTouchHeld(0, 0), tbInputTestScope::kStep);
    m_scope.MouseButton(SDL_BUTTON_LEFT, false);
    m_scope.Frame();
    EXPECT_EQ(c->GetTouchUp(0, 0), tbInputTestScope::kStep);
    EXPECT_EQ(c->GetTouchDown(1, -1), 0.0f);
}

TEST(tbInputDeathTest, ChannelOutOfRangeAsserts) {
    tbInputTestScope scope;
    EXPECT_EXIT(tbInput::GetController(16), ::testing::ExitedWithCode(255), "channel < TB_CONTROLLERS_MAX");
}

}  // namespace tbInputTests
