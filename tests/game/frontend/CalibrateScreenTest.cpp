// Screen calibration over the sample data: the size and gamma limits with their sounds, the
// scale-mode switch outside the calibration state, and the calibration state's own screen.
#include <gtest/gtest.h>

#include <SDL.h>

#include "FrontendScreens.h"
#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/SaveRecord.h"
#include "frontend/CalibrateScreenEnv.h"
#include "menus/CalibrateScreenPrompt.h"
#include "render/tbRenderDevice.h"
#include "text/tbTextComponent.h"
#include "tbTestFrame.h"

namespace CalibrateScreenTests {

namespace {

class CalibrateScreenTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        g_saveRecord = SaveRecord();
    }
    void Press(CalibrateScreenPrompt& prompt, int32 scancode) {
        m_input.Key(scancode, true);
        m_input.Frame(kFrame);
        prompt.Update(kFrame);
        m_input.Key(scancode, false);
        m_input.Frame(kFrame);
        prompt.Update(kFrame);
    }
    tbRenderDevice* Device() { return m_gl.Device(); }
};

}  // namespace

TEST_F(CalibrateScreenTest, SizeAndGammaStayInTheirRangesWithTheirSounds) {
    ASSERT_NE(Device(), nullptr);
    const struct {
        int32 kind;
        f32 start;
        int32 key;
        f32 value;
        int32 sound;
    } cases[] = {
        {CalibrateScreenPrompt::kKind_ScreenSize, 0.9f, SDL_SCANCODE_DOWN, 0.89f,
         CalibrateScreenPrompt::kSound_Changed},
        {CalibrateScreenPrompt::kKind_ScreenSize, 0.99f, SDL_SCANCODE_UP, 1.0f, CalibrateScreenPrompt::kSound_Limit},
        {CalibrateScreenPrompt::kKind_ScreenSize, 1.0f, SDL_SCANCODE_UP, 1.0f, CalibrateScreenPrompt::kSound_Limit},
        {CalibrateScreenPrompt::kKind_ScreenSize, 0.81f, SDL_SCANCODE_DOWN, 0.8f, CalibrateScreenPrompt::kSound_Limit},
        {CalibrateScreenPrompt::kKind_ScreenSize, 0.8f, SDL_SCANCODE_DOWN, 0.8f, CalibrateScreenPrompt::kSound_Limit},
        {CalibrateScreenPrompt::kKind_Brightness, 0.5f, SDL_SCANCODE_RIGHT, 0.6f,
         CalibrateScreenPrompt::kSound_Changed},
        {CalibrateScreenPrompt::kKind_Brightness, 0.9f, SDL_SCANCODE_RIGHT, 1.0f, CalibrateScreenPrompt::kSound_Limit},
        {CalibrateScreenPrompt::kKind_Brightness, 0.0f, SDL_SCANCODE_LEFT, 0.0f, CalibrateScreenPrompt::kSound_Limit},
        {CalibrateScreenPrompt::kKind_Brightness, 0.2f, SDL_SCANCODE_J, 0.5f, CalibrateScreenPrompt::kSound_Reset},
    };
    for (const auto& c : cases) {
        const bool size = c.kind == CalibrateScreenPrompt::kKind_ScreenSize;
        if (size)
            Device()->SetMultiplier(c.start);
        else
            Device()->SetGamma(c.start);
        CalibrateScreenPrompt prompt(nullptr, c.kind);
        Press(prompt, c.key);
        EXPECT_NEAR(size ? Device()->GetMultiplier() : Device()->GetGamma(), c.value, 1e-4f)
            << c.kind << " " << c.start;
        EXPECT_EQ(prompt.GetLastSound(), c.sound) << c.kind << " " << c.start;
        EXPECT_FALSE(prompt.m_bDone);
    }
}

TEST_F(CalibrateScreenTest, SelectSwitchesTheScaleModeOutsideTheCalibrationState) {
    ASSERT_NE(Device(), nullptr);
    Device()->SetMultiplier(0.9f);
    CalibrateScreenPrompt prompt(nullptr, CalibrateScreenPrompt::kKind_ScreenSize);
    ASSERT_NE(prompt.GetModeText(), nullptr);
    Press(prompt, SDL_SCANCODE_M);
    EXPECT_EQ(g_saveRecord.uScreenScaleMode, 1);
    EXPECT_FLOAT_EQ(Device()->GetMultiplier(), 1.0f);
    // The window is cleared before each of the next ten frames, then no more.
    EXPECT_EQ(Device()->GetClearFramesLeft(), 10);
    for (int32 i = 0; i < 12; ++i) Device()->Render(kFrame);
    EXPECT_EQ(Device()->GetClearFramesLeft(), 0);
    EXPECT_FALSE(prompt.GetTitle()->IsVisible());
    // One-to-one pixels: up and down change nothing.
    Press(prompt, SDL_SCANCODE_DOWN);
    EXPECT_FLOAT_EQ(Device()->GetMultiplier(), 1.0f);
    Press(prompt, SDL_SCANCODE_M);
    EXPECT_EQ(g_saveRecord.uScreenScaleMode, 0);
    EXPECT_TRUE(prompt.GetTitle()->IsVisible());
    // Confirm ends it and marks the screen size as seen.
    Press(prompt, SDL_SCANCODE_K);
    EXPECT_TRUE(prompt.m_bDone);
    EXPECT_EQ(prompt.GetLastSound(), CalibrateScreenPrompt::kSound_Confirmed);
    EXPECT_NE(g_saveRecord.uMessagePromptsViewed & CalibrateScreenPrompt::kViewed_ScreenSize, 0u);
}

TEST_F(CalibrateScreenTest, CalibrationStateWaitsThreeSecondsThenShowsTheSplash) {
    Enter(GAMESTATE_MENU_CALIBRATE, 60, kFrame);
    CalibrateScreenEnv* screen = CurrentScreen<CalibrateScreenEnv>();
    ASSERT_NE(screen, nullptr);
    CalibrateScreenPrompt* prompt = screen->GetPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->GetModeText(), nullptr) << "no scale mode in the calibration state";
    const f32 before = Device()->GetMultiplier();
    m_input.Key(SDL_SCANCODE_M, true);
    m_input.Frame(kFrame);
    tbGameFlow::Update(kFrame);
    m_input.Key(SDL_SCANCODE_M, false);
    EXPECT_FLOAT_EQ(Device()->GetMultiplier(), before);
    EXPECT_EQ(g_saveRecord.uScreenScaleMode, 0);
    m_input.Key(SDL_SCANCODE_K, true);
    m_input.Frame(kFrame);
    tbGameFlow::Update(kFrame);
    m_input.Key(SDL_SCANCODE_K, false);
    EXPECT_TRUE(prompt->m_bDone);
    for (int32 i = 0; i < 60; ++i) {
        m_input.Frame(kFrame);
        tbGameFlow::Update(kFrame);
    }
    EXPECT_FALSE(tbGameFlow::IsChangingState()) << "not before 3 s";
    RunUntil(GAMESTATE_MENU_SPLASH, 200, kFrame);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_MENU_SPLASH);
}

}  // namespace CalibrateScreenTests
