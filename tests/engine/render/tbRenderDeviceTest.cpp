// The device's window, mode and size logic against a scripted window system (no GL).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/tbCommandLine.h"
#include "core/tbDebugger.h"
#include "core/tbLogOnce.h"
#include "data/tbFileFault.h"
#include "data/tbFileReader.h"
#include "math/tbVector3.h"
#include "render/tbRenderDevice.h"
#include "tbFakeDisplayBackend.h"
#include "tbLogCapture.h"
#include "tbTempFolder.h"

namespace tbRenderDeviceTests {

namespace {

class tbRenderDeviceLogicTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder.reset(new tbTempFolder());
        tbFileReader::SetSaveFolderName("RenderDeviceTest");
        tbFileReader::InitSaveFolder();
        tbSetDebuggerPresentOverride(0);
    }

    void TearDown() override {
        delete m_device;
        tbCommandLine::Set(0, nullptr);
        tbSetDebuggerPresentOverride(-1);
        m_folder.reset();
    }

    static std::string SavePath() { return SaveFile("render.bin"); }
    static std::string SaveFile(const char* name) { return std::string(tbFileReader::GetSaveFolder()) + name; }
    static void WriteRenderBin(const std::string& text) {
        std::ofstream out(SavePath(), std::ios::binary);
        out << text;
    }
    static std::string ReadRenderBin() {
        std::ifstream in(SavePath(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    /// Closes the device, which writes render.bin.
    void Stop() {
        delete m_device;
        m_device = nullptr;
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

    std::unique_ptr<tbTempFolder> m_folder;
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

TEST_F(tbRenderDeviceLogicTest, FirstRunWritesEveryKeyInOrder) {
    Start({});
    Stop();
    // The seal first after the header, where a file cut short still holds it.
    const std::string file = ReadRenderBin();
    const size_t seal = file.find('\n', std::strlen("TBFS=1\nuCheck="));
    ASSERT_EQ(file.find("TBFS=1\nuCheck=13 "), 0u) << file;
    EXPECT_EQ(
        "\nversion=1\nwidth=1920\nheight=1080\nposX=0\nposY=0\nfullscreen=2\nmonitor=0\nvsync=1\n"
        "variableVSync=0\ngamma=X3F000000\nborder=1\nscreenSizeMultiplier=X3F800000\nuSealed=1\n",
        file.substr(seal));
}

TEST_F(tbRenderDeviceLogicTest, ADamagedFileIsKeptAsideAndTheDefaultsAreWrittenBeside) {
    Start({});
    Stop();
    const std::string whole = ReadRenderBin();
    std::string flipped = whole;
    flipped[whole.find("vsync=1") + 6] = '0';
    const struct {
        const char* what;
        std::string text;
        const char* told;
    } cases[] = {
        {"cut", whole.substr(0, whole.size() / 2), "no longer matches its check line"},
        {"a value changed", flipped, "no longer matches its check line"},
        {"zeroed", std::string(whole.size(), '\0'), "does not begin as a settings file"},
        {"empty", "", "it is empty"},
    };
    for (const auto& c : cases) {
        tbFileFault::Reset();
        tbLogOnceReset();
        std::remove(SaveFile("render.bin.bad").c_str());
        WriteRenderBin(c.text);
        tbLogCapture log;
        Start({});
        EXPECT_TRUE(log.Contains("\"render.bin\" is damaged")) << c.what << ": " << log.Text();
        EXPECT_TRUE(log.Contains(c.told)) << c.what << ": " << log.Text();
        EXPECT_FLOAT_EQ(0.5f, m_device->GetGamma()) << c.what;
        Stop();
        std::ifstream kept(SaveFile("render.bin.bad"), std::ios::binary);
        std::ostringstream bytes;
        bytes << kept.rdbuf();
        EXPECT_EQ(bytes.str(), c.text) << c.what << ": the damaged file is kept as it was";
        EXPECT_EQ(ReadRenderBin(), whole) << c.what << ": the defaults are written in its place";
    }
}

TEST_F(tbRenderDeviceLogicTest, SettingsRoundTrip) {
    Start({});
    m_device->ApplyWindowMode(0, -1);
    m_device->SetScreenSize(1000, 600, false);
    m_device->SetGamma(0.7f);
    m_device->SetMultiplier(0.8f);
    m_device->SetBordered(false);
    m_device->SetVsync(false);
    m_backend->SetWindowPosition(300, 200);
    Stop();
    Start({});
    EXPECT_EQ(0, m_device->GetWindowMode());
    int32 w = 0, h = 0;
    m_device->GetWindowSize(&w, &h);
    EXPECT_EQ(1000, w);
    EXPECT_EQ(600, h);
    EXPECT_EQ(300, m_backend->x);
    EXPECT_EQ(200, m_backend->y);
    EXPECT_FALSE(m_backend->bordered);
    EXPECT_FALSE(m_device->IsVsync());
    EXPECT_FLOAT_EQ(0.7f, m_device->GetGamma());
    EXPECT_FLOAT_EQ(0.8f, m_device->GetMultiplier());
}

TEST_F(tbRenderDeviceLogicTest, StoredValuesAreRepaired) {
    struct Case {
        const char* text;
        int32 width, height, posX, posY, variableVSync;
    };
    const Case cases[] = {
        {"posX=-5000\nposY=-100\n", 1920, 1080, 100, 100, 0},
        {"posX=-99\nposY=50\n", 1920, 1080, -99, 50, 0},
        {"width=99999\nheight=5000\n", 1920, 1080, 100, 100, 0},
        {"width=0\nheight=-50\n", 1920, 1080, 100, 100, 0},  // no window can have no size
        {"width=-500\nheight=0\n", 1920, 1080, 100, 100, 0},
        {"width=1000\nheight=600\nvariableVSync=2\n", 1000, 600, 100, 100, 0},
    };
    for (const Case& c : cases) {
        WriteRenderBin(std::string("TBFS=1\nversion=1\nfullscreen=0\n") + c.text);
        Start({});
        const tbDisplaySettings& s = m_device->GetDisplaySettings();
        int32 w = 0, h = 0;
        m_device->GetWindowSize(&w, &h);
        EXPECT_EQ(c.width, w) << c.text;
        EXPECT_EQ(c.height, h) << c.text;
        EXPECT_EQ(c.posX, s.posX) << c.text;
        EXPECT_EQ(c.posY, s.posY) << c.text;
        EXPECT_EQ(c.variableVSync, s.variableVSync) << c.text;
        Stop();
    }
}

TEST_F(tbRenderDeviceLogicTest, StoredFloatsThatCannotBeUsedTakeTheirDefaultsAndAreNotWrittenBack) {
    struct Case {
        const char* text;
        f32 gamma, multiplier;
        bool logged;
    };
    const Case cases[] = {
        {"gamma=XFFFFFFFF\n", 0.5f, 1.0f, true},  // NaN
        {"gamma=X7F800000\n", 0.5f, 1.0f, true},  // +infinity
        {"gamma=XFF800000\n", 0.5f, 1.0f, true},  // -infinity
        {"gamma=XBF000000\n", 0.5f, 1.0f, true},  // -0.5
        {"gamma=X3FC00000\n", 0.5f, 1.0f, true},  // 1.5
        {"screenSizeMultiplier=X00000000\n", 0.5f, 1.0f, true},
        {"screenSizeMultiplier=XBF800000\n", 0.5f, 1.0f, true},                    // -1
        {"screenSizeMultiplier=X3D4CCCCD\n", 0.5f, 1.0f, true},                    // 0.05
        {"screenSizeMultiplier=X40000000\n", 0.5f, 1.0f, true},                    // 2
        {"screenSizeMultiplier=X7FC00000\n", 0.5f, 1.0f, true},                    // NaN
        {"gamma=X00000000\nscreenSizeMultiplier=X3DCCCCCD\n", 0.0f, 0.1f, false},  // both at their low ends
        {"gamma=X3F800000\nscreenSizeMultiplier=X3F4CCCCD\n", 1.0f, 0.8f, false},
    };
    for (const Case& c : cases) {
        WriteRenderBin(std::string("TBFS=1\nversion=1\nfullscreen=0\n") + c.text);
        tbLogCapture log;
        Start({});
        EXPECT_FLOAT_EQ(c.gamma, m_device->GetGamma()) << c.text;
        EXPECT_FLOAT_EQ(c.multiplier, m_device->GetMultiplier()) << c.text;
        EXPECT_EQ(c.logged, log.Contains("Display settings:")) << c.text << log.Text();
        Stop();
        const std::string written = ReadRenderBin();
        char gamma[32], multiplier[48];
        uint32 bits;
        std::memcpy(&bits, &c.gamma, 4);
        std::snprintf(gamma, sizeof(gamma), "\ngamma=X%08X\n", bits);
        std::memcpy(&bits, &c.multiplier, 4);
        std::snprintf(multiplier, sizeof(multiplier), "\nscreenSizeMultiplier=X%08X", bits);
        EXPECT_NE(std::string::npos, written.find(gamma)) << c.text << written;
        EXPECT_NE(std::string::npos, written.find(multiplier)) << c.text << written;
    }
}

TEST_F(tbRenderDeviceLogicTest, StoredIntegersOutOfRangeTakeTheirDefaultsAndAreLogged) {
    WriteRenderBin(
        "TBFS=1\nversion=1\nfullscreen=9\nvsync=3\nvariableVSync=-2\nborder=-1\nmonitor=-4\n"
        "width=many\n");
    tbLogCapture log;
    Start({});
    const tbDisplaySettings& s = m_device->GetDisplaySettings();
    EXPECT_EQ(2, m_device->GetWindowMode());
    EXPECT_TRUE(m_device->IsVsync());
    EXPECT_FALSE(m_device->IsVariableVsync());
    EXPECT_EQ(1, s.border);
    EXPECT_EQ(0, m_device->GetDisplayIndex());
    for (const char* line : {"fullscreen 9 is not in 0..2; using 2", "vsync 3 is not in 0..1; using 1",
                             "variableVSync -2 is not in 0..1", "border -1 is not in 0..1; using 1",
                             "monitor -4 is not one of the", "render.bin: width holds \"many\", which does not read"}) {
        EXPECT_TRUE(log.Contains(line)) << line << "\n" << log.Text();
    }
}

TEST_F(tbRenderDeviceLogicTest, OtherVersionResetsEverything) {
    WriteRenderBin("TBFS=1\nversion=2\nwidth=1000\nheight=600\nfullscreen=0\nvsync=0\ngamma=X3F400000\n");
    Start({});
    EXPECT_EQ(2, m_device->GetWindowMode());
    EXPECT_TRUE(m_device->IsVsync());
    EXPECT_FLOAT_EQ(0.5f, m_device->GetGamma());
    int32 w = 0, h = 0;
    m_device->GetScreenSize(&w, &h);
    EXPECT_EQ(1920, w);
}

TEST_F(tbRenderDeviceLogicTest, StoredVariableVsyncTurnsVsyncOffForGood) {
    WriteRenderBin("TBFS=1\nversion=1\nfullscreen=0\nvsync=1\nvariableVSync=1\n");
    Start({});
    EXPECT_TRUE(m_device->IsVariableVsync());
    EXPECT_FALSE(m_device->IsVsync());
    Stop();
    EXPECT_NE(std::string::npos, ReadRenderBin().find("\nvsync=0\n"));
}

TEST_F(tbRenderDeviceLogicTest, WindowSwitchBeatsStoredFullscreen) {
    WriteRenderBin("TBFS=1\nversion=1\nfullscreen=2\n");
    Start({"-window"});
    EXPECT_EQ(0, m_device->GetWindowMode());
}

TEST_F(tbRenderDeviceLogicTest, MissingMonitorFallsBackToFirst) {
    WriteRenderBin("TBFS=1\nversion=1\nfullscreen=1\nmonitor=3\nposX=4000\nposY=10\n");
    Start({}, 2);
    EXPECT_EQ(0, m_device->GetDisplayIndex());
    EXPECT_EQ(0, m_device->GetDisplaySettings().monitor);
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

}  // namespace tbRenderDeviceTests
