// The device's window, mode and size logic against a scripted window system (no GL).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/tbDebugger.h"
#include "tbCommandLine.h"
#include "tbFakeDisplayBackend.h"
#include "tbLogCapture.h"
#include "tbRenderDevice.h"
#include "tbVector3.h"

namespace {

class tbRenderDeviceLogicTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tbdevicetestXXXXXX";
        m_tempDir = mkdtemp(pattern);
        setenv("XDG_DATA_HOME", m_tempDir.c_str(), 1);
        tbSetDebuggerPresentOverride(0);
    }

    void TearDown() override {
        delete m_device;
        tbCommandLine::Set(0, nullptr);
        tbSetDebuggerPresentOverride(-1);
        std::error_code ec;
        std::filesystem::remove_all(m_tempDir, ec);
    }

    void Start(std::vector<std::string> switches = {"-window"}, int32 displays = 1) {
        m_args = {"test"};
        for (const std::string& s : switches) m_args.push_back(s);
        m_argv.clear();
        for (std::string& s : m_args) m_argv.push_back(&s[0]);
        m_argv.push_back(nullptr);
        tbCommandLine::Set((int32)m_args.size(), m_argv.data());
        m_backend = new tbFakeDisplayBackend(displays);
        m_device = new tbRenderDevice(m_backend);
    }

    /// Moves the window to a size through the window-event path, as a user drag would.
    void ResizeTo(int32 w, int32 h) { m_device->OnWindowResized(w, h); }

    std::string m_tempDir;
    std::vector<std::string> m_args;
    std::vector<char*> m_argv;
    tbFakeDisplayBackend* m_backend = nullptr;
    tbRenderDevice* m_device = nullptr;
};

TEST_F(tbRenderDeviceLogicTest, DefaultsWithoutSettingsFileAreFullscreenAtDesktopSize) {
    Start({});
    EXPECT_EQ(2, m_device->GetWindowMode());
    EXPECT_EQ(0, m_device->GetDisplayIndex());
    int32 w = 0, h = 0;
    m_device->GetWindowSize(&w, &h);
    EXPECT_EQ(1920, w);
    EXPECT_EQ(1080, h);
    EXPECT_TRUE(m_device->IsVsync());
    EXPECT_FLOAT_EQ(0.5f, m_device->GetGamma());
    EXPECT_FLOAT_EQ(1.0f, m_device->GetMultiplier());
    EXPECT_TRUE(m_backend->fullscreen);
    EXPECT_EQ(3u * 1, m_device->GetDisplayModes().size());
}

TEST_F(tbRenderDeviceLogicTest, DebuggerMakesWindowModeTheDefault) {
    tbSetDebuggerPresentOverride(1);
    Start({});
    EXPECT_EQ(0, m_device->GetWindowMode());
}

TEST_F(tbRenderDeviceLogicTest, SwitchPriority) {
    struct Case {
        std::vector<std::string> switches;
        int32 mode;
    };
    const Case cases[] = {
        {{"-window"}, 0},
        {{"-fakefullscreen"}, 1},
        {{"-fullscreen", "-window"}, 2},
        {{"-window", "-fakefullscreen"}, 1},
    };
    for (const Case& c : cases) {
        Start(c.switches);
        EXPECT_EQ(c.mode, m_device->GetWindowMode()) << c.switches[0];
        delete m_device;
        m_device = nullptr;
    }
}

TEST_F(tbRenderDeviceLogicTest, VariableVsyncSwitchTurnsVsyncOff) {
    Start({"-window", "-variablevsync"});
    EXPECT_TRUE(m_device->IsVariableVsync());
    EXPECT_FALSE(m_device->IsVsync());
}

TEST_F(tbRenderDeviceLogicTest, ResizeToCurrentSizeDoesNothing) {
    Start();
    m_device->SetScreenSize(1000, 600, false);
    const int32 creates = m_backend->createCount;
    int32 before[2];
    m_device->GetRequestedSize(&before[0], &before[1]);
    ResizeTo(1000, 600);
    int32 after[2];
    m_device->GetRequestedSize(&after[0], &after[1]);
    EXPECT_EQ(before[0], after[0]);
    EXPECT_EQ(before[1], after[1]);
    EXPECT_EQ(creates, m_backend->createCount);
    ResizeTo(0, 600);
    m_device->GetRequestedSize(&after[0], &after[1]);
    EXPECT_EQ(before[0], after[0]);
}

TEST_F(tbRenderDeviceLogicTest, ResizeWhileSkippingIsIgnoredAndCountsDown) {
    Start();
    m_device->SetScreenSize(1000, 600, false);
    m_device->SetResizeSkipCount(2);
    ResizeTo(1100, 700);
    EXPECT_EQ(1, m_device->GetResizeSkipCount());
    int32 w = 0, h = 0;
    m_device->GetScreenSize(&w, &h);
    EXPECT_EQ(1000, w);
    m_device->GetRequestedSize(&w, &h);
    EXPECT_EQ(1100, w);
    ResizeTo(1100, 700);
    ResizeTo(1200, 720);
    m_device->GetScreenSize(&w, &h);
    EXPECT_EQ(1200, w);
    EXPECT_EQ(720, h);
}

TEST_F(tbRenderDeviceLogicTest, ResizeEventPicksMatchingDisplayMode) {
    Start();
    ResizeTo(1280, 720);
    ASSERT_NE(nullptr, m_device->GetCurrentDisplayMode());
    EXPECT_EQ(1280, m_device->GetCurrentDisplayMode()->width);
}

TEST_F(tbRenderDeviceLogicTest, BorderlessAndBackRestoresSizeCentredAndLower) {
    Start();
    m_device->SetScreenSize(1000, 600, false);
    m_device->ApplyWindowMode(1, -1);
    int32 w = 0, h = 0;
    m_device->GetWindowSize(&w, &h);
    EXPECT_EQ(1920, w);
    EXPECT_FALSE(m_backend->bordered);
    m_device->ApplyWindowMode(0, -1);
    m_device->GetWindowSize(&w, &h);
    EXPECT_EQ(1000, w);
    EXPECT_EQ(600, h);
    m_device->GetScreenSize(&w, &h);
    EXPECT_EQ(1000, w);
    int32 cx = 0, cy = 0;
    m_backend->CentredPosition(0, &cx, &cy);
    EXPECT_EQ(cx, m_backend->x);
    EXPECT_EQ(cy + 16, m_backend->y);
    EXPECT_TRUE(m_backend->bordered);
}

TEST_F(tbRenderDeviceLogicTest, FullscreenToWindowRestoresRememberedSize) {
    Start({"-window"});
    m_device->SetScreenSize(1000, 600, false);
    // A borderless round trip is what remembers the windowed size.
    m_device->ApplyWindowMode(1, -1);
    m_device->ApplyWindowMode(0, -1);
    m_device->ApplyWindowMode(2, -1);
    EXPECT_TRUE(m_backend->fullscreen);
    int32 w = 0, h = 0;
    m_device->GetWindowSize(&w, &h);
    EXPECT_EQ(1920, w);
    m_device->GetScreenSize(&w, &h);
    EXPECT_EQ(1920, w);
    m_device->ApplyWindowMode(0, -1);
    EXPECT_FALSE(m_backend->fullscreen);
    m_device->GetWindowSize(&w, &h);
    EXPECT_EQ(1000, w);
    EXPECT_EQ(600, h);
    int32 cx = 0, cy = 0;
    m_backend->CentredPosition(0, &cx, &cy);
    EXPECT_EQ(cx, m_backend->x);
    EXPECT_EQ(cy + 16, m_backend->y);
}

TEST_F(tbRenderDeviceLogicTest, WindowToWindowDoesNotRecreate) {
    Start();
    const int32 creates = m_backend->createCount;
    m_device->ApplyWindowMode(0, -1);
    EXPECT_EQ(creates, m_backend->createCount);
    m_device->ApplyWindowMode(1, -1);
    EXPECT_EQ(creates + 1, m_backend->createCount);
}

TEST_F(tbRenderDeviceLogicTest, MinimumWindowSizeInEveryMode) {
    Start();
    for (int32 mode : {1, 2, 0, 2, 1, 0}) {
        m_device->ApplyWindowMode(mode, -1);
        EXPECT_EQ(400, m_backend->minW) << mode;
        EXPECT_EQ(240, m_backend->minH) << mode;
    }
}

TEST_F(tbRenderDeviceLogicTest, RefusedVsyncFallsBackWithOneWarning) {
    tbLogCapture log;
    m_backend = nullptr;
    m_args = {"test", "-window"};
    m_argv = {&m_args[0][0], &m_args[1][0], nullptr};
    tbCommandLine::Set(2, m_argv.data());
    tbFakeDisplayBackend* backend = new tbFakeDisplayBackend();
    backend->swapIntervalWorks = false;
    m_device = new tbRenderDevice(backend);
    EXPECT_FALSE(m_device->IsVsync());
    EXPECT_EQ(0, m_device->GetDisplaySettings().vsync);
    EXPECT_EQ(0, backend->lastSwapInterval);
    const std::string text = log.Text();
    const std::string warning = "Vsync is failing, Switching to non v-sync mode";
    ASSERT_NE(std::string::npos, text.find(warning));
    EXPECT_EQ(std::string::npos, text.find(warning, text.find(warning) + 1));
}

TEST_F(tbRenderDeviceLogicTest, MultiplierClampsAndIgnoresTinyChanges) {
    Start();
    struct Case {
        f32 set;
        f32 expect;
    };
    const Case cases[] = {{0.05f, 0.1f}, {1.5f, 1.0f}, {0.5f, 0.5f}, {0.50005f, 0.5f}, {0.6f, 0.6f}};
    for (const Case& c : cases) {
        m_device->SetMultiplier(c.set);
        EXPECT_FLOAT_EQ(c.expect, m_device->GetMultiplier()) << c.set;
    }
}

TEST_F(tbRenderDeviceLogicTest, ScreenOffsetFollowsCrop) {
    Start();
    tbVector3 offset;
    m_device->GetScreenOffset(&offset);
    EXPECT_FLOAT_EQ(-1.5f, offset.y);
    m_device->SetCroppedHeight(false);
    m_device->GetScreenOffset(&offset);
    EXPECT_FLOAT_EQ(0.0f, offset.y);
}

TEST_F(tbRenderDeviceLogicTest, BorderlessOnSecondDisplayStoresItsMonitor) {
    Start({"-window"}, 2);
    m_device->ApplyWindowMode(1, 1);
    EXPECT_EQ(1920, m_backend->x);
    m_device->StoreSettings();
    EXPECT_EQ(1, m_device->GetDisplaySettings().monitor);
    EXPECT_EQ(1, m_device->GetDisplaySettings().windowMode);
}

}  // namespace
