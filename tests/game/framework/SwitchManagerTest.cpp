// Switch channels: a channel reports a change in the update in which its on-state flips, and
// holds while the gameplay screen stands still.
#include <gtest/gtest.h>

#include <memory>

#include "app/tbGameFlow.h"
#include "framework/SwitchManager.h"
#include "framework/gkEnv.h"
#include "framework/gkLevelHooks.h"
#include "tbInputTestScope.h"

namespace SwitchManagerTests {

namespace {

TEST(SwitchManager, ChannelsReportTheFrameTheirStateFlips) {
    // Each step adds to the next first (B) and second (D) counts of channel 3 and updates.
    struct Step {
        int32 addFirst, addSecond;
        bool changed, on;
    } const steps[] = {
        {1, 0, true, true},      // B 0 -> 1 while D stays 0
        {0, 0, false, true},     // and not in the next update
        {0, 1, true, false},     // both above 0: off again
        {-1, -1, false, false},  // both back to 0: still off
        {1, 1, false, false},    // both rise in one frame: no change
    };
    SwitchManager manager;
    for (const Step& s : steps) {
        manager.AddFirst(3, s.addFirst);
        manager.AddSecond(3, s.addSecond);
        manager.Update(1.0f / 60);
        EXPECT_EQ(manager.HasChanged(3), s.changed) << s.addFirst << " " << s.addSecond;
        EXPECT_EQ(manager.IsOn(3), s.on) << s.addFirst << " " << s.addSecond;
        EXPECT_FALSE(manager.HasChanged(2));
    }
    manager.AddFirst(10, 5);
    manager.AddFirst(-1, 5);
    EXPECT_FALSE(manager.IsOn(10));
    manager.Clear();
    EXPECT_EQ(manager.GetFirst(3), 0);
    EXPECT_EQ(manager.GetSecond(3), 0);
}

TEST(SwitchManager, HoldsWhileTheScreensActorsStandStill) {
    tbInputTestScope input;
    tbGameFlow::Reset();
    auto env = std::make_unique<gkEnv>(0);
    SwitchManager manager;
    manager.AddFirst(0, 1);
    env->SetUpdateActors(false);
    manager.Update(1.0f / 60);
    EXPECT_FALSE(manager.HasChanged(0));
    EXPECT_FALSE(manager.IsOn(0));
    env->SetUpdateActors(true);
    manager.Update(1.0f / 60);
    EXPECT_TRUE(manager.HasChanged(0));
    env.reset();
    gkLevelHooks::Get() = gkLevelHooks();
}

}  // namespace

}  // namespace SwitchManagerTests
