// The draw bridge: extension over the timed cycle, start phases, valve drives, the winch,
// TILES and TILESEXT.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ObjectTestScreen.h"
#include "framework/gkEnv.h"
#include "objects/DrawBridge.h"
#include "tbGLTestContext.h"
#include "tbSampleRiders.h"

namespace DrawBridgeTests {

namespace {

constexpr DrawBridge::Timing kDefault = {0.5f, 2.0f, 1.5f, 0.2f};

TEST(DrawBridgeTable, ExtensionOverTheDefaultCycle) {
    const struct {
        f32 time, extension;
    } cases[] = {{0.0f, 0.0f}, {0.25f, 0.5f}, {0.5f, 1.0f}, {2.4f, 1.0f},
                 {2.5f, 1.0f}, {3.25f, 0.5f}, {4.0f, 0.0f}, {4.1f, 0.0f}};
    for (const auto& c : cases) EXPECT_NEAR(DrawBridge::TimedExtension(kDefault, c.time), c.extension, 1e-5f) << c.time;
    EXPECT_NEAR(kDefault.Period(), 4.2f, 1e-6f);
    // Zero grow and shrink times jump at once instead of dividing by zero.
    const DrawBridge::Timing instant = {0.0f, 1.0f, 0.0f, 1.0f};
    EXPECT_EQ(DrawBridge::TimedExtension(instant, 0.0f), 1.0f);
    EXPECT_EQ(DrawBridge::TimedExtension(instant, 1.0f), 0.0f);
}

TEST(DrawBridgeTable, StartPhasesValveDrivesAndTheWinch) {
    EXPECT_NEAR(DrawBridge::StartPhase(kDefault, 4.2f), 0.0f, 1e-5f) << "an offset of one period starts like 0";
    EXPECT_NEAR(DrawBridge::StartPhase(kDefault, 5.0f), 0.8f, 1e-5f);
    EXPECT_EQ(DrawBridge::StartPhase({0.0f, 0.0f, 0.0f, 0.0f}, 3.0f), 0.0f);
    const f32 still[] = {0.0f, 0.0f};
    const f32 full[] = {0.5f, 0.5f, 0.5f};
    EXPECT_EQ(DrawBridge::ValveDrive(still, 2), 0.0f);
    EXPECT_EQ(DrawBridge::ValveDrive(full, 3), 1.0f) << "capped";
    EXPECT_NEAR(DrawBridge::WinchSpeed(0.01f, false, false, false), 1.8f, 1e-5f);
    EXPECT_NEAR(DrawBridge::WinchSpeed(0.001f, true, false, false), 1.0f, 1e-5f) << "at least 0.5, doubled";
    EXPECT_EQ(DrawBridge::WinchSpeed(0.0f, false, true, false), 1.0f);
    EXPECT_EQ(DrawBridge::WinchSpeed(0.5f, true, false, true), 0.0f);
}

class DrawBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleRiders::WriteBundles(".", &error)) << error;
        m_screen = std::make_unique<ObjectTestScreen>();
    }
    DrawBridge* Make(const ObjectTestScreen::Properties& keys) {
        return m_screen->Spawn<DrawBridge>(keys, tbVector3(), tbVector3(1.0f, 1.0f, 1.0f));
    }
    void Run(f32 seconds) {
        for (int32 i = 0; i < int32(seconds * 60.0f + 0.5f); ++i) m_screen->Frame(1.0f / 60.0f);
    }
    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(DrawBridgeTest, TilesAreClampedAndTilesExtCapsTheSlide) {
    const struct {
        const char* tiles;
        int32 count;
    } cases[] = {{"0", 1}, {"5", 5}, {"20", 20}, {"64", 20}, {"-3", 1}};
    for (const auto& c : cases) EXPECT_EQ(Make({{"TILES", c.tiles}})->GetTileCount(), c.count) << c.tiles;
    DrawBridge* capped = Make({{"TILESEXT", "3"}});
    EXPECT_NEAR(capped->GetMaxExtension(), 0.6f, 1e-6f);
    Run(1.0f);
    EXPECT_NEAR(capped->GetShownExtension(), 0.6f, 1e-5f);
}

TEST_F(DrawBridgeTest, TimedBridgesCycleAndValveBridgesRestIn) {
    DrawBridge* timed = Make({});
    DrawBridge* offset = Make({{"TIMEOFFSET", "2.5"}});
    DrawBridge* valve = Make({{"VALVEXT", "wheel"}});
    EXPECT_NEAR(valve->GetTiming().grow, 0.6f, 1e-6f);
    EXPECT_EQ(valve->GetTiming().on, 0.0f);
    EXPECT_TRUE(offset->IsRetracting());
    Run(0.5f);
    EXPECT_NEAR(timed->GetShownExtension(), 1.0f, 1e-4f);
    EXPECT_LT(offset->GetShownExtension(), 1.0f);
    Run(3.0f);
    EXPECT_LT(timed->GetShownExtension(), 1.0f);
    EXPECT_EQ(valve->GetShownExtension(), 0.0f) << "no valve is found: the bridge stays in";
}

}  // namespace

}  // namespace DrawBridgeTests
