// The conveyor belt: segments by width, surface speeds with the versus ramp, a belt without
// size, and the valve that flips it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ObjectTestScreen.h"
#include "framework/gkEnv.h"
#include "objects/ConveyorBelt.h"
#include "objects/Valve.h"
#include "scene/tbSpawnPoint.h"
#include "tbGLTestContext.h"
#include "tbSampleRiders.h"

namespace ConveyorBeltTests {

namespace {

TEST(ConveyorBeltTable, SegmentsByWidth) {
    const struct {
        f32 halfWidth;
        int32 count;
        const char* first;
        const char* last;
    } cases[] = {{0.7f, 0, nullptr, nullptr},
                 {0.8f, 1, "rightLeft", "rightLeft"},
                 {1.6f, 2, "rightLeft", "rightRight"},
                 {4.0f, 5, "rightLeft", "rightRight"},
                 {-1.0f, 0, nullptr, nullptr}};
    for (const auto& c : cases) {
        const int32 n = ConveyorBelt::SegmentCount(c.halfWidth);
        EXPECT_EQ(n, c.count) << c.halfWidth;
        if (n == 0) continue;
        EXPECT_STREQ(ConveyorBelt::SegmentSequence(0, n, false), c.first);
        EXPECT_STREQ(ConveyorBelt::SegmentSequence(n - 1, n, false), c.last);
    }
    EXPECT_STREQ(ConveyorBelt::SegmentSequence(2, 5, false), "rightMid");
    EXPECT_STREQ(ConveyorBelt::SegmentSequence(2, 5, true), "leftMid");
}

TEST(ConveyorBeltTable, SurfaceSpeedsAndTheVersusRamp) {
    const struct {
        f32 speed, ramp;
        bool left;
        f32 surface, step;
    } cases[] = {{1.0f, 0.0f, false, 1.72f, 1.0f},  {2.0f, 0.0f, true, -3.44f, 1.0f}, {1.0f, 2.0f, false, 0.0f, 0.0f},
                 {1.0f, 1.5f, false, 0.0f, 0.0f},   {1.0f, 1.0f, false, 0.0f, 0.0f},  {1.0f, 0.5f, false, 0.86f, 0.5f},
                 {1.0f, 0.25f, true, -1.29f, 0.75f}};
    for (const auto& c : cases) {
        EXPECT_NEAR(ConveyorBelt::SurfaceSpeed(c.speed, c.ramp, c.left), c.surface, 1e-5f) << c.speed << " " << c.ramp;
        EXPECT_NEAR(ConveyorBelt::RampedStep(1.0f, c.ramp), c.step, 1e-5f) << c.ramp;
    }
}

class ConveyorBeltTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleRiders::WriteBundles(".", &error)) << error;
        m_screen = std::make_unique<ObjectTestScreen>();
    }
    ConveyorBelt* Make(const ObjectTestScreen::Properties& keys, const tbVector3& size) {
        return m_screen->Spawn<ConveyorBelt>(keys, tbVector3(), size);
    }
    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(ConveyorBeltTest, ABeltWithoutSizeRemovesItself) {
    ConveyorBelt* belt = Make({}, tbVector3(0.0f, 16.0f, 0.0f));
    EXPECT_TRUE(belt->IsDestroyPending());
    EXPECT_EQ(belt->GetBody(), nullptr);
}

TEST_F(ConveyorBeltTest, NarrowBeltsCarryWithoutSegmentsAndLeftBeltsRunNegative) {
    ConveyorBelt* narrow = Make({{"speed", "2"}}, tbVector3(14.0f, 16.0f, 0.0f));
    EXPECT_FALSE(narrow->IsDestroyPending());
    EXPECT_EQ(narrow->GetSegmentCount(), 0);
    EXPECT_NE(narrow->GetBody(), nullptr);
    EXPECT_NEAR(narrow->GetSurfaceSpeed(), 3.44f, 1e-5f);
    ConveyorBelt* left = Make({{"direction", "left"}}, tbVector3(64.0f, 16.0f, 0.0f));
    EXPECT_EQ(left->GetSegmentCount(), 4);
    EXPECT_TRUE(left->IsLeft());
    EXPECT_NEAR(left->GetSurfaceSpeed(), -1.72f, 1e-5f);
}

TEST_F(ConveyorBeltTest, AMissingValveRestsAndValveValuesNeverDivideByZero) {
    tbSpawnPoint* valvePoint = m_screen->MakePoint({}, tbVector3(20.0f, 0.0f, 0.0f));
    auto* valve = new Valve(&m_screen->Env(), valvePoint, tbVector3(20.0f, 0.0f, 0.0f));
    m_screen->Env().AddActor(valve);
    ConveyorBelt* belt = Make({{"VALVE", "nowhere"}}, tbVector3(64.0f, 16.0f, 0.0f));
    m_screen->Frame();
    EXPECT_FALSE(belt->IsLeft()) << "a valve that is not found rests";
    EXPECT_EQ(Valve::FindByName(&m_screen->Env(), "nowhere"), nullptr);
    valve->SetMaxSpeed(2.0f);
    valve->SetSpeed(1.0f);
    EXPECT_NEAR(valve->GetValue(), 0.25f, 1e-6f);
    valve->SetMaxSpeed(0.0f);
    EXPECT_EQ(valve->GetValue(), 0.0f) << "no maximum, no division";
}

}  // namespace

}  // namespace ConveyorBeltTests
