// The level countdown frame by frame at 1/60 s against the sound layer: which frames start the
// tick and the time-out, and when the tick stops playing.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/tbHash.h"
#include "objects/CountdownTimerComponent.h"
#include "platform/tbSoundEventSystem.h"
#include "sound/tbSoundEvent.h"
#include "sound/tbSoundManager.h"
#include "tbTestFrame.h"

namespace CountdownTimerComponentTests {

namespace {

constexpr int32 kTick = CountdownTimerComponent::kSoundEvent_Tick;
constexpr int32 kTimeOut = CountdownTimerComponent::kSoundEvent_TimeOut;
constexpr int32 kEventCount = kTimeOut + 1;
/// The tick sounds for a second and fades out in a quarter, so a stop shows before its end.
constexpr f32 kTickLength = 1.0f;
constexpr f32 kTickFade = 0.25f;

const tbSoundGroupDesc kGroups[] = {{"effect", -1}};
tbSoundEventDesc s_descs[kEventCount];
tbSoundEventEntry s_entries[kEventCount];
tbSoundGroupEntry s_groups[1];
const char kProject[] = "countdown.fev";

/// Every event the sound layer started, with the frame it started in.
struct Started {
    int32 event;
    int32 frame;
};
std::vector<Started> s_started;
int32 s_frame = 0;

int32 RecordStart(tbSoundEvent* event) {
    s_started.push_back({event->GetEventId(), s_frame});
    return 0;
}

void StartSound() {
    for (int32 i = 0; i < kEventCount; ++i) {
        s_descs[i] = {"event", 0, 0.5f, 0.0f, 0.0f, 0, 1, 0, 0.0f, 0};
        s_entries[i] = {"event", tbHash::HashString("event")};
    }
    s_descs[kTick].length = kTickLength;
    s_descs[kTick].fadeOutTime = kTickFade;
    static const tbSoundProjectDesc project = {kGroups, 1, s_descs, kEventCount};
    tbSoundEventSystem::RegisterProject(kProject, &project);
    s_groups[0] = {"EFFECT", tbHash::HashString("EFFECT"), 0, 2, nullptr};
    tbSoundInitData init = {};
    init.project = kProject;
    init.sceneCount = 3;
    init.events = s_entries;
    init.eventCount = kEventCount;
    init.groups = s_groups;
    init.groupCount = 1;
    init.eventChannels = 16;
    init.playCallback = &RecordStart;
    tbSoundManager::GetInstance().Init(&init);
}

struct Trace {
    std::vector<int32> ticks;     ///< frames in which the tick started
    std::vector<int32> timeOuts;  ///< frames in which the time-out started
    int32 lastTickFrame = -1;     ///< the last frame the tick was heard
};

/// Runs `frames` frames: the countdown's update, then the sound layer's; `before(frame)` may
/// act on the countdown first.
Trace RunFrames(CountdownTimerComponent& countdown, int32 frames, const std::function<void(int32)>& before = {}) {
    s_started.clear();
    Trace trace;
    tbSoundManager& sound = tbSoundManager::GetInstance();
    for (s_frame = 0; s_frame < frames; ++s_frame) {
        if (before) before(s_frame);
        countdown.Update(kFrame);
        sound.UpdateEventSystem(kFrame);
        if (sound.IsEventPlaying(kTick, CountdownTimerComponent::kSoundScene)) trace.lastTickFrame = s_frame;
    }
    for (const Started& s : s_started) {
        if (s.event == kTick) trace.ticks.push_back(s.frame);
        if (s.event == kTimeOut) trace.timeOuts.push_back(s.frame);
    }
    return trace;
}

class CountdownTimerComponentTest : public ::testing::Test {
protected:
    void SetUp() override { StartSound(); }
    void TearDown() override {
        tbSoundManager::GetInstance().Shutdown();
        tbSoundEventSystem::RegisterProject(kProject, nullptr);
    }
    CountdownTimerComponent m_countdown{nullptr, nullptr, "pf_timer"};
};

TEST_F(CountdownTimerComponentTest, TheTickPlaysInTheLastFourSecondsAndTheTimeOutOnceAtZero) {
    struct Case {
        f32 start;
        int32 firstTick;  ///< the frame whose update begins with under 4 s left
        int32 timeOut;    ///< the frame in which the remaining time reaches 0
    } const cases[] = {
        {3.0f, 0, 179},  // under 4 s from the first frame
        {10.0f, 361, 599},
        {4.0f, 1, 239},  // exactly 4 s left is not yet the last four seconds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        m_countdown.SetTime(c.start);
        const Trace trace = RunFrames(m_countdown, int32(c.start * 60.0f) + 90);
        ASSERT_FALSE(trace.ticks.empty());
        EXPECT_NEAR(trace.ticks.front(), c.firstTick, 1);
        // A tick that has run out is played again while the countdown runs.
        for (size_t i = 1; i < trace.ticks.size(); ++i) EXPECT_NEAR(trace.ticks[i] - trace.ticks[i - 1], 60, 1);
        ASSERT_EQ(trace.timeOuts.size(), 1u);
        EXPECT_NEAR(trace.timeOuts[0], c.timeOut, 1);
        EXPECT_LE(trace.ticks.back(), trace.timeOuts[0]);
        // The tick fades out with the time-out and is not heard again.
        EXPECT_LE(trace.lastTickFrame, trace.timeOuts[0] + int32(kTickFade * 60.0f) + 1);
        EXPECT_FALSE(m_countdown.IsRunning());
    }
}

TEST_F(CountdownTimerComponentTest, ARestartSilencesTheTickAtItsFirstUpdate) {
    m_countdown.SetTime(3.0f);
    const Trace trace = RunFrames(m_countdown, 100, [this](int32 frame) {
        if (frame == 30) m_countdown.SetTime(3.0f);
    });
    // The first tick would have sounded until frame 60: it fades from frame 30 and the next
    // starts as soon as it has gone.
    ASSERT_GE(trace.ticks.size(), 2u);
    EXPECT_EQ(trace.ticks[0], 0);
    EXPECT_GE(trace.ticks[1], 30 + int32(kTickFade * 60.0f) - 1);
    EXPECT_LE(trace.ticks[1], 30 + int32(kTickFade * 60.0f) + 2);
    EXPECT_TRUE(trace.timeOuts.empty());
}

TEST_F(CountdownTimerComponentTest, SetTimeZeroStopsWithoutTheTimeOut) {
    m_countdown.SetTime(3.0f);
    const Trace trace = RunFrames(m_countdown, 200, [this](int32 frame) {
        if (frame == 30) m_countdown.SetTime(0.0f);
    });
    EXPECT_EQ(trace.ticks, std::vector<int32>{0});
    EXPECT_TRUE(trace.timeOuts.empty());
    // The tick already playing runs out by itself.
    EXPECT_NEAR(trace.lastTickFrame, int32(kTickLength * 60.0f) - 1, 1);
    EXPECT_FALSE(m_countdown.IsRunning());
    EXPECT_EQ(m_countdown.GetRemaining(), 0.0f);

    // A stopped countdown stays silent.
    const Trace idle = RunFrames(m_countdown, 30);
    EXPECT_TRUE(idle.ticks.empty());
    EXPECT_TRUE(idle.timeOuts.empty());
}

TEST_F(CountdownTimerComponentTest, JustStartedForTwoFrames) {
    m_countdown.SetTime(5.0f);
    EXPECT_TRUE(m_countdown.IsRunning());
    EXPECT_TRUE(m_countdown.IsJustStarted());
    m_countdown.Update(kFrame);
    EXPECT_TRUE(m_countdown.IsJustStarted());
    m_countdown.Update(kFrame);
    m_countdown.Update(kFrame);
    EXPECT_FALSE(m_countdown.IsJustStarted());
}

TEST(CountdownTimerWithoutSound, CountsDownSilently) {
    tbSoundManager::GetInstance().Shutdown();
    CountdownTimerComponent countdown(nullptr, nullptr, "pf_timer");
    countdown.SetTime(0.5f);
    for (int32 i = 0; i < 40; ++i) countdown.Update(kFrame);
    EXPECT_FALSE(countdown.IsRunning());
}

}  // namespace

}  // namespace CountdownTimerComponentTests
