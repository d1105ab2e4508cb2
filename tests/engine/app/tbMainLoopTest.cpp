#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "app/tbGameFlow.h"
#include "app/tbMain.h"
#include "core/tbTime.h"
#include "system/tbStorageErrorReporter.h"

namespace tbMainLoopTests {

namespace {
struct FakeClock {
    uint32 now = 1000;
    std::vector<uint32> delays;
    uint32 workMs = 0;  // how long each frame's game update takes
};
FakeClock g_clock;
std::vector<float> g_updates;
std::vector<float> g_paused;

uint32 Ticks(void*) { return g_clock.now; }
void Delay(void*, uint32 ms) {
    g_clock.delays.push_back(ms);
    g_clock.now += ms;
}
const tbTimeSource kClock = {&Ticks, &Delay, nullptr};

void OnUpdate(float dt) {
    g_updates.push_back(dt);
    g_clock.now += g_clock.workMs;
}
void OnPaused(float dt) { g_paused.push_back(dt); }
int32 ShowPrompt(int32) { return 0; }
bool PromptOpen(float) { return false; }

class tbMainLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_Init(SDL_INIT_EVENTS);
        g_clock = FakeClock();
        g_updates.clear();
        g_paused.clear();
        tbTime::SetSource(&kClock);
        tbMain& m = tbMain::GetInstance();
        tbMain::Hooks hooks;
        hooks.update = &OnUpdate;
        hooks.updatePaused = &OnPaused;
        m.SetHooks(hooks);
        m.SetDisplaySync(false, false);
        m.SetLockUpdate(0.0f);
        m.SetHeld(false);
        tbMain::ClearQuitRequest();
        m.BeginMainLoop();
    }
    void TearDown() override {
        tbMain& m = tbMain::GetInstance();
        m.SetHooks(tbMain::Hooks());
        m.SetDisplaySync(false, false);
        tbStorageErrorReporter::GetInstance().Reset();
        tbGameFlow::Reset();
        tbTime::SetSource(nullptr);
        tbMain::ClearQuitRequest();
        SDL_Quit();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) tbMain::GetInstance().RunFrame();
    }
};
}  // namespace

TEST_F(tbMainLoopTest, WithoutVsyncTheStepIsFixedAndTheCapPacesTo60Hz) {
    g_clock.workMs = 5;
    Frames(3);
    EXPECT_EQ(g_updates, (std::vector<float>(3, tbMain::kFixedStep)));
    // 16.67 ms minus the 5 ms of work, cut to whole milliseconds; the third frame first waits
    // out the 2/3 ms that each cut frame gained on the clock.
    EXPECT_EQ(g_clock.delays, (std::vector<uint32>{11, 11, 1, 10}));
}

TEST_F(tbMainLoopTest, VariableVsyncUsesTheMeasuredTimeWithinLimitsAndCapsAt120Hz) {
    tbMain& m = tbMain::GetInstance();
    m.SetDisplaySync(false, true);
    m.BeginMainLoop();
    Frames(1);  // no time has passed yet: 1/60
    g_clock.workMs = 50;
    Frames(1);  // measured: the 8 ms cap of the first frame
    Frames(1);  // measured: 50 ms -> clamped to 1/30
    g_clock.workMs = 20;
    Frames(1);  // measured: 50 ms of the previous frame
    Frames(1);  // measured: 20 ms
    ASSERT_EQ(g_updates.size(), 5u);
    EXPECT_FLOAT_EQ(g_updates[0], tbMain::kFixedStep);
    EXPECT_FLOAT_EQ(g_updates[1], 0.008f);
    EXPECT_FLOAT_EQ(g_updates[2], tbMain::kMaxVariableStep);
    EXPECT_FLOAT_EQ(g_updates[3], tbMain::kMaxVariableStep);
    EXPECT_FLOAT_EQ(g_updates[4], 0.020f);
    EXPECT_EQ(g_clock.delays.front(), 8u);
    EXPECT_FLOAT_EQ(m.GetClampedFrameTime(), 0.020f);
}

TEST_F(tbMainLoopTest, VsyncLimiterArmsAfter60FastFramesAndStaysArmed) {
    tbMain& m = tbMain::GetInstance();
    m.SetDisplaySync(true, false);
    m.BeginMainLoop();
    // Slow frames for the first three seconds of steps, then a display that presents at once.
    g_clock.workMs = 17;
    Frames(181);
    EXPECT_GT(m.GetStepTotal(), 3.0f);
    EXPECT_TRUE(g_clock.delays.empty());
    g_clock.workMs = 2;
    Frames(1);  // the frame that measures the last 17 ms
    Frames(60);
    EXPECT_EQ(m.GetFastFrameCount(), 60);
    // Until the limiter arms, the clock holds the steps back.
    EXPECT_FALSE(g_clock.delays.empty());
    g_clock.delays.clear();
    Frames(1);
    ASSERT_FALSE(g_clock.delays.empty());
    EXPECT_EQ(g_clock.delays.front(), 14u);  // the limiter: 1/60 - 2 ms
    // One slow frame does not disarm the limiter.
    g_clock.workMs = 20;
    Frames(1);
    g_clock.workMs = 2;
    Frames(1);  // measures the slow frame
    g_clock.delays.clear();
    Frames(1);
    EXPECT_FALSE(g_clock.delays.empty());
    for (float dt : g_updates) EXPECT_EQ(dt, tbMain::kFixedStep);
}

TEST_F(tbMainLoopTest, LockUpdateFixesTheStepAndNeverRunsTheLimiter) {
    tbMain& m = tbMain::GetInstance();
    m.SetLockUpdate(1.0f);
    m.SetDisplaySync(true, false);
    g_clock.workMs = 1;
    Frames(300);
    EXPECT_EQ(m.GetFastFrameCount(), 0);
    for (float dt : g_updates) EXPECT_EQ(dt, tbMain::kFixedStep);
    m.SetDisplaySync(false, false);
    g_clock.delays.clear();
    Frames(1);
    // The frame waits out the rest of 1/60 s (the 60 Hz cap of "lockupdate", or the clock).
    uint32 waited = 0;
    for (uint32 ms : g_clock.delays) waited += ms;
    EXPECT_TRUE(waited == 15u || waited == 16u) << waited;
}

TEST_F(tbMainLoopTest, GameTimeNeverRunsAheadOfTheClockWhateverTheDisplayDoes) {
    // Milliseconds a frame takes to come back from presenting: at once, 85, 75 and 65 Hz, and
    // a slow 50 Hz display that must not be paced at all.
    const struct {
        uint32 frameMs;
        bool lockUpdate;
    } cases[] = {{0, false}, {12, false}, {13, false}, {15, false}, {0, true}, {15, true}, {20, false}};
    for (const auto& c : cases) {
        tbMain& m = tbMain::GetInstance();
        m.SetLockUpdate(c.lockUpdate ? 1.0f : 0.0f);
        m.SetDisplaySync(true, false);
        g_clock = FakeClock();
        g_clock.workMs = c.frameMs;
        m.BeginMainLoop();
        const uint32 start = g_clock.now;
        for (int i = 0; i < 600; ++i) {
            Frames(1);
            const float real = float(g_clock.now - start) / 1000.0f;
            ASSERT_LE(m.GetStepTotal(), real + tbMain::kFixedStep + 0.001f) << c.frameMs << " ms, frame " << i;
        }
        const float real = float(g_clock.now - start) / 1000.0f;
        if (c.frameMs * 60 >= 1000) {
            EXPECT_TRUE(g_clock.delays.empty()) << c.frameMs << " ms";
        } else {
            // Paced to the clock, and no slower than it.
            EXPECT_NEAR(real, m.GetStepTotal(), 2.0f * tbMain::kFixedStep) << c.frameMs << " ms";
        }
    }
    tbMain::GetInstance().SetLockUpdate(0.0f);
}

TEST_F(tbMainLoopTest, ASlowStretchIsNotMadeUpByRunningFastAfterIt) {
    tbMain& m = tbMain::GetInstance();
    m.SetDisplaySync(true, false);
    m.BeginMainLoop();
    g_clock.workMs = 500;  // a stall: half a second a frame
    Frames(10);
    g_clock.workMs = 0;
    g_clock.delays.clear();
    const uint32 start = g_clock.now;
    const float stepsBefore = m.GetStepTotal();
    Frames(120);
    const float real = float(g_clock.now - start) / 1000.0f;
    // Four and a half seconds owed to the clock would let all 120 steps through at once.
    EXPECT_NEAR(m.GetStepTotal() - stepsBefore, real, 3.0f * tbMain::kFixedStep);
}

TEST_F(tbMainLoopTest, StorageErrorAndHeldPlayRunOnlyThePausedHook) {
    tbStorageErrorReporter& r = tbStorageErrorReporter::GetInstance();
    r.SetCallbacks(&ShowPrompt, &PromptOpen);
    ASSERT_EQ(r.Report(7), 0);
    tbGameFlow::ChangeState(3, kTransition_FadeClose, kTransition_FadeClose);
    Frames(5);
    EXPECT_TRUE(g_updates.empty());
    EXPECT_EQ(g_paused.size(), 5u);
    EXPECT_EQ(tbGameFlow::GetState(), tbGameFlow::kGameStateNone);  // the flow was held too
    r.Reset();
    tbMain::GetInstance().SetHeld(true);
    Frames(1);
    EXPECT_EQ(g_paused.size(), 6u);
    tbMain::GetInstance().SetHeld(false);
    Frames(1);
    EXPECT_EQ(g_updates.size(), 1u);
}

TEST_F(tbMainLoopTest, QuitEventEndsTheLoopAfterTheFrame) {
    Frames(1);
    EXPECT_FALSE(tbMain::GetInstance().IsLoopDone());
    SDL_Event quit;
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Frames(1);
    EXPECT_TRUE(tbMain::GetInstance().IsLoopDone());
    EXPECT_TRUE(tbMain::IsQuitRequested());
    EXPECT_EQ(g_updates.size(), 2u);
}

}  // namespace tbMainLoopTests
