// The drop cauldron: its pour windows on the screen clock (the default cycle, custom cycles,
// one time completed from the other, and cycles of no length falling back), fifteen drops a
// second, cauldrons in step however late one is built, the warnings of the idle time and the
// time to the next pour.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ObjectTestScreen.h"
#include "framework/gkEnv.h"
#include "objects/DropCauldron.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbSampleHazards.h"
#include "tbTestFrame.h"

namespace DropCauldronTests {

namespace {

class DropCauldronTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleHazards::WriteBundles(".", &error)) << error;
        m_screen = std::make_unique<ObjectTestScreen>();
        m_screen->MoveCamera(0.0f, 0.0f);
    }
    DropCauldron* Make(const ObjectTestScreen::Properties& keys, f32 x = 0.0f) {
        return m_screen->Spawn<DropCauldron>(keys, tbVector3(x, 0.0f, 0.0f));
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(DropCauldronTest, ItPoursInItsWindowFifteenDropsASecond) {
    const struct {
        ObjectTestScreen::Properties keys;
        f32 seconds, pouring;
        bool custom;
    } cases[] = {
        {{}, 8.0f, 1.5f, false},                                    // 0.5 s of every 8/3 s
        {{{"TIME_ON", "1"}, {"TIME_OFF", "2"}}, 6.0f, 2.0f, true},  // t 2 to 3 of every 3 s
        {{{"TIME_OFF", "1"}}, 6.0f, 2.0f, true},                    // 0.5 s of every 1.5 s
        // Idle 13/6 s then 1 s: pours 13/6 to 19/6 and from 32/6 to the end.
        {{{"TIME_ON", "1"}}, 6.0f, 1.0f + (6.0f - 32.0f / 6.0f), true},
        {{{"TIME_ON", "0"}, {"TIME_OFF", "0"}}, 8.0f, 1.5f, false},  // no length: the default
        {{{"TIME_ON", "-2"}, {"TIME_OFF", "-1"}}, 8.0f, 1.5f, false},
    };
    for (const auto& c : cases) {
        tbLogCapture log;
        // A fresh screen each: its clock starts at 0.
        m_screen.reset();
        m_screen = std::make_unique<ObjectTestScreen>();
        DropCauldron* cauldron = Make(c.keys);
        EXPECT_EQ(cauldron->IsCustomCycle(), c.custom);
        int32 frames = 0;
        const int32 total = int32(c.seconds / kFrame + 0.5f);
        for (int32 i = 0; i < total; ++i) {
            m_screen->Frame(kFrame);
            frames += cauldron->IsPouring() ? 1 : 0;
        }
        const std::string what = c.keys.empty() ? "no keys" : c.keys[0].first + " " + c.keys[0].second;
        EXPECT_NEAR(f32(frames) * kFrame, c.pouring, 3.0f * kFrame) << what;
        EXPECT_NEAR(f32(cauldron->GetDropCount()), c.pouring * 15.0f, 2.0f) << what;
    }
}

TEST_F(DropCauldronTest, CauldronsOnTheDefaultCyclePourTogetherUnlessShifted) {
    DropCauldron* first = Make({});
    for (int32 i = 0; i < 70; ++i) m_screen->Frame(kFrame);
    DropCauldron* late = Make({}, 4.0f);
    DropCauldron* shifted = Make({{"OFFSET", "1.0"}}, 8.0f);
    int32 apart = 0, shiftedTogether = 0, pouring = 0;
    for (int32 i = 0; i < 320; ++i) {
        m_screen->Frame(kFrame);
        apart += first->IsPouring() != late->IsPouring() ? 1 : 0;
        shiftedTogether += (first->IsPouring() && shifted->IsPouring()) ? 1 : 0;
        pouring += first->IsPouring() ? 1 : 0;
    }
    EXPECT_GT(pouring, 50);
    EXPECT_EQ(apart, 0);
    EXPECT_EQ(shiftedTogether, 0);
}

TEST_F(DropCauldronTest, WarningsShowThroughTheIdleTimeButNotAtItsStart) {
    DropCauldron* cauldron = Make({{"TIME_ON", "1"}, {"TIME_OFF", "2"}, {"TIME_WARNING", "0.5"}});
    // Two cycles: warnings at 0.5, 1.0 and 1.5 of each idle time.
    for (int32 i = 0; i < 360; ++i) m_screen->Frame(kFrame);
    EXPECT_EQ(cauldron->GetWarningCount(), 6);
}

TEST_F(DropCauldronTest, TheTimeToPourCountsDownTheIdleTime) {
    DropCauldron* cauldron = Make({{"TIME_ON", "1"}, {"TIME_OFF", "2"}});
    DropCauldron* plain = Make({}, 4.0f);
    for (int32 i = 0; i < 30; ++i) m_screen->Frame(kFrame);
    const f32 t = cauldron->CycleTime(m_screen->Env().GetTime());
    ASSERT_LT(t, 2.0f);
    EXPECT_NEAR(cauldron->GetTimeToPour(), 2.0f - t, 1e-4f);
    while (!cauldron->IsPouring()) m_screen->Frame(kFrame);
    m_screen->Frame(kFrame);
    EXPECT_FLOAT_EQ(cauldron->GetTimeToPour(), 0.0f);
    EXPECT_FLOAT_EQ(plain->GetTimeToPour(), 0.0f);
}

}  // namespace

}  // namespace DropCauldronTests
