#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

namespace tbStateComponentTests {

namespace {

/// Records every listener call as "call state/previous" and lets a test act inside a call.
class Recorder : public tbStateListener {
public:
    Recorder() : state(this) {}

    void OnEnterState() override {
        Record("enter");
        Run(onEnter);
    }
    void UpdateState() override {
        Record("update");
        firstFrameInUpdate.push_back(state.IsFirstFrameInState());
        Run(onUpdate);
    }
    void OnExitState() override { Record("exit"); }

    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }

    tbStateComponent state;
    std::map<int32, std::function<void()>> onEnter;
    std::map<int32, std::function<void()>> onUpdate;
    std::vector<bool> firstFrameInUpdate;

private:
    void Record(const char* what) {
        calls.push_back(std::string(what) + " " + std::to_string(state.GetState()) + "/" +
                        std::to_string(state.GetPreviousState()));
    }
    void Run(std::map<int32, std::function<void()>>& table) {
        auto it = table.find(state.GetState());
        if (it != table.end()) it->second();
    }
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

}  // namespace

TEST(tbStateComponent, FirstUpdateEntersMinusOneThenTheRequestedState) {
    Recorder idle;
    idle.state.Update(0.1f);
    EXPECT_EQ(idle.Take(), (Calls{"enter -1/-1", "update -1/-1"}));

    Recorder r;
    r.state.SetState(5);
    r.state.Update(0.1f);
    EXPECT_EQ(r.Take(), (Calls{"enter -1/-1", "exit 5/-1", "enter 5/-1", "update 5/-1"}));
    EXPECT_EQ(r.state.GetUpdateCount(), 1);
    EXPECT_FLOAT_EQ(r.state.GetTimeInState(), 0.1f);
}

TEST(tbStateComponent, ChangeFromUpdateStateSwitchesAtOnceAndUpdatesNextFrame) {
    Recorder r;
    r.state.ForceState(1);
    r.state.Update(0.25f);
    r.Take();
    r.onUpdate[1] = [&] { r.state.SetState(2); };
    bool firstInEnter = false, passedZeroInEnter = false;
    r.onEnter[2] = [&] {
        firstInEnter = r.state.IsFirstFrameInState();
        passedZeroInEnter = r.state.PassedTime(0.0f);
    };
    r.state.Update(0.25f);
    EXPECT_EQ(r.Take(), (Calls{"update 1/-1", "exit 2/1", "enter 2/1"}));
    EXPECT_TRUE(firstInEnter);
    EXPECT_TRUE(passedZeroInEnter);
    EXPECT_TRUE(r.state.IsFirstFrameInState());  // seen from outside until the next update

    r.state.Update(0.25f);
    EXPECT_EQ(r.Take(), (Calls{"update 2/1"}));
    EXPECT_EQ(r.state.GetUpdateCount(), 1);
    EXPECT_EQ(r.state.GetTimeInState(), 0.25f);
    EXPECT_TRUE(r.state.PassedTime(0.25f));
    EXPECT_TRUE(r.state.PassedTime(0.1f));
    EXPECT_FALSE(r.state.PassedTime(0.0f));
    for (bool first : r.firstFrameInUpdate) EXPECT_FALSE(first);
}

TEST(tbStateComponent, ChangeFromOutsideAppliesAtTheStartOfTheNextUpdate) {
    Recorder r;
    r.state.Update(0.1f);
    r.Take();
    r.state.SetState(3);
    EXPECT_TRUE(r.state.IsStatePending());
    EXPECT_EQ(r.state.GetState(), -1);
    r.state.SetState(4);  // a later request wins
    r.state.Update(0.1f);
    EXPECT_EQ(r.Take(), (Calls{"exit 4/-1", "enter 4/-1", "update 4/-1"}));
    EXPECT_FALSE(r.state.IsStatePending());

    r.state.SetState(4);  // the current state without force: nothing
    EXPECT_FALSE(r.state.IsStatePending());
    r.state.SetState(4, true);
    r.state.Update(0.1f);
    EXPECT_EQ(r.Take(), (Calls{"exit 4/4", "enter 4/4", "update 4/4"}));

    r.state.SetState(7);
    r.state.CancelPendingState();
    r.state.Update(0.1f);
    EXPECT_EQ(r.Take(), (Calls{"update 4/4"}));
    EXPECT_EQ(r.state.GetPendingState(), 7);
}

TEST(tbStateComponent, EnterThatRequestsAnotherStateIsLeftInTheSameRun) {
    Recorder r;
    r.state.Update(0.1f);
    r.Take();
    r.onEnter[1] = [&] { r.state.SetState(2); };
    r.onEnter[2] = [&] { r.state.ForceState(3); };
    r.state.SetState(1);
    r.state.Update(0.1f);
    EXPECT_EQ(r.Take(),
              (Calls{"exit 1/-1", "enter 1/-1", "exit 2/1", "enter 2/1", "exit 3/2", "enter 3/2", "update 3/2"}));
}

TEST(tbStateComponent, ForceStateOutsideSwitchesSilently) {
    Recorder r;
    r.state.Update(0.1f);
    r.Take();
    r.state.ForceState(8);
    EXPECT_EQ(r.state.GetState(), 8);
    EXPECT_EQ(r.state.GetPreviousState(), -1);
    EXPECT_TRUE(r.state.PassedTime(0.0f));
    r.state.Update(0.1f);
    EXPECT_EQ(r.Take(), (Calls{"update 8/-1"}));  // no exit or enter for a forced state

    r.onUpdate[8] = [&] { r.state.ForceState(9); };
    r.state.Update(0.1f);
    EXPECT_EQ(r.Take(), (Calls{"update 8/-1", "exit 9/8", "enter 9/8"}));
}

TEST(tbStateComponent, TimersAndProgress) {
    tbStateComponent s(nullptr);  // no listener: no calls, timers still run
    s.Update(0.5f);
    s.Update(0.5f);
    EXPECT_EQ(s.GetTimeInState(), 1.0f);
    EXPECT_EQ(s.GetUpdateCount(), 2);
    EXPECT_EQ(s.GetDeltaTime(), 0.5f);
    EXPECT_TRUE(s.PassedTime(0.75f));
    EXPECT_FALSE(s.PassedTime(0.5f));
    EXPECT_EQ(s.GetProgress(2.0f, 0.0f), 0.5f);
    EXPECT_EQ(s.GetProgress(2.0f, 1.5f), 0.0f);
    EXPECT_EQ(s.GetProgress(0.25f, 0.0f), 1.0f);
    EXPECT_EQ(s.GetProgress(0.0f, 1.0f), 1.0f);  // a zero duration never gives NaN
    EXPECT_EQ(s.GetProgress(0.0f, 2.0f), 0.0f);
    s.SetTimeInState(0.0f);
    EXPECT_EQ(s.GetProgress(1.0f), 0.0f);
}

}  // namespace tbStateComponentTests
