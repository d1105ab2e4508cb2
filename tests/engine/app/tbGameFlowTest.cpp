#include <gtest/gtest.h>

#include <vector>

#include "app/tbGameFlow.h"
#include "app/tbGameFlowTransitionFade.h"
#include "app/tbMain.h"
#include "core/tbTime.h"
#include "world/tbWorld.h"

namespace tbGameFlowTests {

namespace {
struct Log {
    std::vector<int> updatesPerFrame;
    int worldUpdates = 0;
    int switches = 0;
    int factoryCalls = 0;
    int stateSeenInFactory = -1;
    int stateAtSwitch = -1;
    uint32 factoryCost = 0;
} g_log;

uint32 g_now = 0;
uint32 Ticks(void*) { return g_now; }
void Delay(void*, uint32 ms) { g_now += ms; }
const tbTimeSource kClock = {&Ticks, &Delay, nullptr};

struct CountingWorld : tbWorld {
    void Update(const float& dt) override {
        ++g_log.worldUpdates;
        tbWorld::Update(dt);
    }
};

int32 Factory(int32, int32) {
    ++g_log.factoryCalls;
    g_log.stateSeenInFactory = tbGameFlow::GetState();
    g_now += g_log.factoryCost;
    tbGameFlow::AddWorld(new CountingWorld());
    return 0;
}

void OnSwitch() {
    ++g_log.switches;
    g_log.stateAtSwitch = tbGameFlow::GetState();
}

class tbGameFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log = Log();
        tbTime::SetSource(&kClock);
        tbGameFlow::Reset();
        tbGameFlow::SetWorldFactory(&Factory);
        tbMain::GetInstance().GetHooks().onStateSwitch = &OnSwitch;
    }
    void TearDown() override {
        tbGameFlow::Reset();
        tbMain::GetInstance().GetHooks().onStateSwitch = nullptr;
        tbTime::SetSource(nullptr);
    }
    /// Frames until the change has completed; records world updates per frame.
    void Frames(int n, float dt) {
        for (int i = 0; i < n; ++i) {
            const int before = g_log.worldUpdates;
            tbGameFlow::Update(dt);
            g_log.updatesPerFrame.push_back(g_log.worldUpdates - before);
        }
    }
    /// Starts in state 1 with one world, in transition finished.
    void EnterFirstState() {
        tbGameFlow::ChangeState(1, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f);
        Frames(6, 0.1f);
        g_log = Log();
    }
};
}  // namespace

TEST_F(tbGameFlowTest, FirstChangeHasNoOutTransitionAndBuildsOnTheFourthStep) {
    tbGameFlow::AddWorld(new CountingWorld());  // the boot world
    EXPECT_EQ(tbGameFlow::ChangeState(288, kTransition_SidesOpen, kTransition_SidesClose), 1);
    // Dropped: a change is pending.
    EXPECT_EQ(tbGameFlow::ChangeState(5, kTransition_FadeClose, kTransition_FadeClose), 0);
    Frames(4, 0.1f);
    EXPECT_EQ(g_log.updatesPerFrame, (std::vector<int>{0, 0, 0, 1}));
    EXPECT_EQ(tbGameFlow::GetState(), 288);
    EXPECT_EQ(tbGameFlow::GetPreviousState(), tbGameFlow::kGameStateNone);
    EXPECT_EQ(g_log.stateSeenInFactory, 288);
    EXPECT_EQ(g_log.stateAtSwitch, tbGameFlow::kGameStateNone);
    EXPECT_EQ(g_log.switches, 1);
    EXPECT_EQ(tbGameFlow::GetWorlds().GetSize(), 1);  // the boot world is gone
    EXPECT_FALSE(tbGameFlow::IsChangingState());
}

TEST_F(tbGameFlowTest, OutTransitionCoversWhileOldWorldsRunThenStepsFreezeThem) {
    EnterFirstState();
    tbGameFlow::ChangeState(2, kTransition_FadeClose, kTransition_FadeClose, 0.1f, 0.15f);
    // Out transition of 0.15 s: frames 1 and 2 still run the old world (elapsed 0.1, 0.2 > 0.15
    // only after the second update), then steps 1 to 3 freeze, step 4 builds and runs.
    Frames(7, 0.1f);
    EXPECT_EQ(g_log.updatesPerFrame, (std::vector<int>{1, 1, 0, 0, 0, 1, 1}));
    EXPECT_EQ(tbGameFlow::GetState(), 2);
    EXPECT_EQ(tbGameFlow::GetPreviousState(), 1);
}

TEST_F(tbGameFlowTest, DefaultDurationsAndExplicitZero) {
    const struct {
        int32 kind;
        float expected;
    } cases[] = {{0, 0.1f}, {2, 0.1f}, {3, 0.75f}, {29, 0.75f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(tbGameFlowTransitionFade::DefaultDuration(c.kind), c.expected);

    EnterFirstState();
    tbGameFlow::ChangeState(2, kTransition_FadeClose, kTransition_BoxClose, -1.0f, 0.0f);
    tbGameFlow::Update(0.0f);  // out transition of 0 s, not done until elapsed > 0
    EXPECT_EQ(tbGameFlow::GetChangeStep(), 0);
    tbGameFlow::Update(0.01f);
    tbGameFlow::Update(0.01f);
    EXPECT_EQ(tbGameFlow::GetChangeStep(), 1);
}

TEST_F(tbGameFlowTest, StepwiseChangeRebuildsDuringTheHoldAndShortensIt) {
    EnterFirstState();
    g_log.factoryCost = 450;  // the build takes 0.45 s
    tbGameFlow::SetStepwiseChange(true);
    tbGameFlow::ChangeState(2, kTransition_FadeClose, kTransition_FadeClose, 0.1f, 0.1f, 1.0f);
    Frames(2, 0.1f);  // the fade completes; holding
    EXPECT_TRUE(tbGameFlow::IsFadeHolding());
    Frames(4, 0.1f);  // steps 1 to 4 during the hold
    EXPECT_EQ(tbGameFlow::GetState(), 2);
    EXPECT_EQ(g_log.factoryCalls, 1);
    // The new world waits until the out transition is done: 1.1 s minus the 0.45 s build.
    EXPECT_EQ(g_log.updatesPerFrame, (std::vector<int>{1, 1, 0, 0, 0, 0}));
    g_log.worldUpdates = 0;
    int framesUntilRun = 0;
    while (g_log.worldUpdates == 0 && framesUntilRun < 20) {
        tbGameFlow::Update(0.1f);
        ++framesUntilRun;
    }
    EXPECT_EQ(framesUntilRun, 2);
}

TEST_F(tbGameFlowTest, NewRequestDeletesAPlayingInTransition) {
    EnterFirstState();
    tbGameFlow::ChangeState(2, kTransition_BoxClose, kTransition_FadeClose, 5.0f, 0.0f);
    Frames(5, 0.01f);
    EXPECT_EQ(tbGameFlow::GetState(), 2);
    EXPECT_TRUE(tbGameFlow::HasTransition());  // the long in transition plays
    tbGameFlow::ChangeStateWithTransitions(3, nullptr, nullptr);
    EXPECT_FALSE(tbGameFlow::HasTransition());
    tbGameFlow::ChangeStateWithTransitions(4, new tbGameFlowTransitionFade(0, 1, 0), nullptr);  // dropped
    EXPECT_EQ(tbGameFlow::GetNextState(), 3);
}

}  // namespace tbGameFlowTests
