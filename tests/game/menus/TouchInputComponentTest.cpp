// Touch areas driven by the mouse as touch 0: press and end reports, repeating areas, the
// disabled component and waiting for a release.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuTestScope.h"
#include "menus/TouchInputComponent.h"
#include "menus/TouchInputListener.h"

namespace TouchInputComponentTests {

namespace {

struct Log : TouchInputListener {
    std::vector<std::string> calls;
    void OnTouchArea(int32 id) override { calls.push_back("area " + std::to_string(id)); }
    void OnTouchEnd(int32 id) override { calls.push_back("end " + std::to_string(id)); }
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(calls);
        return out;
    }
};
using Calls = std::vector<std::string>;

class TouchInputComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scope.Ok()) << m_scope.Error();
        m_touch.AddRegion(1, tbVector3(-5.0f, 0.0f, 9.0f), tbVector3(2.0f, 1.0f, 0.0f));
        m_touch.AddRegion(2, tbVector3(5.0f, 0.0f, 0.0f), tbVector3(2.0f, 1.0f, 0.0f), true);
    }
    void Frame() {
        m_scope.Frame();
        m_touch.Update(MenuTestScope::kStep);
    }
    MenuTestScope m_scope;
    Log m_log;
    TouchInputComponent m_touch{&m_log};
};

}  // namespace

TEST_F(TouchInputComponentTest, APressReportsItsAreaThenItsEnd) {
    EXPECT_EQ(m_touch.GetRegions()[0].shape.GetCenterRef().z, 0.0f) << "areas lie at z 0";
    m_scope.TouchAt(-4.0f, 0.5f);
    m_scope.Touch(true);
    Frame();
    EXPECT_EQ(m_log.Take(), (Calls{"area 1"}));
    Frame();  // held: a plain area ends at once
    EXPECT_EQ(m_log.Take(), (Calls{"end 1"}));
    m_scope.Touch(false);
    Frame();
    EXPECT_TRUE(m_log.Take().empty());

    // A repeating area reports every frame it is held in, and ends when let go.
    m_scope.TouchAt(6.0f, -0.5f);
    m_scope.Touch(true);
    for (int32 i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(m_log.Take(), (Calls{"area 2", "area 2", "area 2"}));
    m_scope.Touch(false);
    Frame();
    EXPECT_EQ(m_log.Take(), (Calls{"end 2"}));

    // Outside every area nothing is reported; a press elsewhere ends an active area.
    m_scope.TouchAt(0.0f, 0.0f);
    m_scope.Touch(true);
    Frame();
    EXPECT_TRUE(m_log.Take().empty());
}

TEST_F(TouchInputComponentTest, DisabledReportsNothingAndAReleaseCanBeAwaited) {
    m_scope.TouchAt(5.0f, 0.0f);
    m_scope.Touch(true);
    Frame();
    EXPECT_EQ(m_log.Take(), (Calls{"area 2"}));
    m_touch.SetEnabled(false);
    Frame();
    Frame();
    EXPECT_TRUE(m_log.Take().empty()) << "nothing while disabled, and the area stays active";
    EXPECT_TRUE(m_touch.GetRegions()[1].active);
    m_touch.SetEnabled(true);
    m_scope.TouchAt(0.0f, 0.0f);
    Frame();
    EXPECT_EQ(m_log.Take(), (Calls{"end 2"}));

    m_touch.m_waitForRelease = true;
    m_scope.TouchAt(5.0f, 0.0f);
    Frame();
    EXPECT_TRUE(m_log.Take().empty()) << "still held";
    m_scope.Touch(false);
    Frame();
    EXPECT_FALSE(m_touch.m_waitForRelease);
    m_scope.Touch(true);
    Frame();
    EXPECT_EQ(m_log.Take(), (Calls{"area 2"}));
}

}  // namespace TouchInputComponentTests
