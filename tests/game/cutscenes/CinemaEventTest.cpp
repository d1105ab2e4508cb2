// The scene base: how a scene's state machine and clock run inside its owner's component list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cutscenes/CinemaEvent.h"
#include "scene/tbComponentContainer.h"

namespace CinemaEventTests {

namespace {

/// A scene that records what its owner's update calls, and asks for state 1 after 0.5 s of
/// state 0. Its Update copies the clock before adding dt, as a scene that tests PassedTime does.
class TraceScene : public CinemaEvent {
public:
    TraceScene(tbComponentContainer* owner, std::vector<std::string>* trace)
        : CinemaEvent(nullptr, owner), m_trace(trace) {
        m_stateMachine.SetState(0);
    }
    void Update(float dt) override {
        AdvanceClock(dt);
        m_trace->push_back("update");
    }
    void OnEnterState() override { m_trace->push_back("enter " + std::to_string(m_stateMachine.GetState())); }
    void UpdateState() override {
        m_trace->push_back("state " + std::to_string(m_stateMachine.GetState()));
        if (m_stateMachine.GetState() == 0 && m_stateMachine.GetTimeInState() >= 0.5f) m_stateMachine.SetState(1);
    }
    void SetClock(f32 previous, f32 now) {
        m_prevTime = previous;
        m_time = now;
    }

private:
    std::vector<std::string>* m_trace;
};

TEST(CinemaEventTest, TheStateMachineRunsBeforeTheSceneAndANewStateStartsAtItsNextUpdate) {
    std::vector<std::string> trace;
    tbComponentContainer owner;
    auto* scene = new TraceScene(&owner, &trace);
    owner.AddComponent(scene, true);
    // Nothing is entered at construction.
    EXPECT_EQ(scene->GetStateMachine().GetState(), -1);
    EXPECT_EQ(scene->GetStep(), 0);
    EXPECT_EQ(scene->GetTime(), 0.0f);

    // The first update of the machine enters "no state" and then the asked one, before the
    // scene's own update.
    owner.UpdateComponents(0.25f);
    EXPECT_EQ(trace, (std::vector<std::string>{"enter -1", "enter 0", "state 0", "update"}));
    trace.clear();
    // The frame that asks for state 1 still updates state 0; the machine enters state 1 at its
    // own switch point, so the scene's update of that frame already sees it.
    owner.UpdateComponents(0.25f);
    owner.UpdateComponents(0.25f);
    EXPECT_EQ(trace, (std::vector<std::string>{"state 0", "enter 1", "update", "state 1", "update"}));
    EXPECT_EQ(scene->GetStateMachine().GetState(), 1);
    EXPECT_FLOAT_EQ(scene->GetTime(), 0.75f);
}

TEST(CinemaEventTest, ASceneWithoutOwnerRunsItsUpdateButNeverEntersAState) {
    std::vector<std::string> trace;
    TraceScene scene(nullptr, &trace);
    for (int32 i = 0; i < 3; ++i) scene.Update(1.0f / 60.0f);
    EXPECT_EQ(trace, (std::vector<std::string>(3, "update")));
    EXPECT_EQ(scene.GetStateMachine().GetState(), -1);
    EXPECT_EQ(scene.GetSceneOwner(), nullptr);
}

TEST(CinemaEventTest, PassedTimeHoldsOnlyInTheAdvanceThatCrossedTheTime) {
    std::vector<std::string> trace;
    TraceScene scene(nullptr, &trace);
    const struct {
        f32 previous, now, t;
        bool passed;
    } cases[] = {
        {0.0f, 0.5f, 0.25f, true}, {0.0f, 0.5f, 0.5f, true},  // landing exactly on t counts
        {0.5f, 1.0f, 0.5f, false},                            // t was the previous clock
        {0.5f, 1.0f, 1.5f, false}, {1.0f, 1.5f, 0.75f, false}, {0.0f, 0.0f, 0.0f, false},
    };
    for (const auto& c : cases) {
        scene.SetClock(c.previous, c.now);
        EXPECT_EQ(scene.PassedTime(c.t), c.passed) << c.previous << " " << c.now << " " << c.t;
    }
    // Over frames of 1/60 s the one-shot at 1 s fires in exactly one frame.
    TraceScene clock(nullptr, &trace);
    int32 fired = 0;
    for (int32 i = 0; i < 120; ++i) {
        clock.Update(1.0f / 60.0f);
        if (clock.PassedTime(1.0f)) ++fired;
    }
    EXPECT_EQ(fired, 1);
}

TEST(CinemaEventTest, ASceneHasNoComponentTypeAndNoSearchFindsIt) {
    std::vector<std::string> trace;
    tbComponentContainer owner;
    auto* scene = new TraceScene(&owner, &trace);
    owner.AddComponent(scene, true);
    EXPECT_EQ(scene->GetTypeId(), 0);
    EXPECT_FALSE(scene->IsType(0));
    EXPECT_EQ(owner.FindComponent(0), nullptr);
}

TEST(CinemaEventTest, DeletingTheSceneOrItsOwnerLeavesNoMachineBehind) {
    std::vector<std::string> trace;
    {
        tbComponentContainer owner;
        auto* scene = new TraceScene(&owner, &trace);
        owner.AddComponent(scene, true);
        EXPECT_EQ(owner.GetComponentList().GetSize(), 2);
        delete scene;
        EXPECT_EQ(owner.GetComponentList().GetSize(), 0);
        owner.UpdateComponents(0.1f);
    }
    // The owner deletes its owned scene, whose machine it unlinked first: nothing is touched
    // after it is freed (the sanitized run checks).
    auto* owner = new tbComponentContainer();
    auto* scene = new TraceScene(owner, &trace);
    owner->AddComponent(scene, true);
    owner->UpdateComponents(0.1f);
    delete owner;
    SUCCEED();
}

}  // namespace

}  // namespace CinemaEventTests
