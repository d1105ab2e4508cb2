// The propeller battery: its four directions and their wind boxes, the stream cut short by a
// wall (and by more for a quick fan), no stream and no ray at no length, and the timed cycle on
// the screen clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/gkEnv.h"
#include "ObjectTestScreen.h"
#include "SampleObjectScreenTest.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "objects/PropellerBattery.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/WindSource.h"
#include "tbGLTestContext.h"
#include "tbSampleLaunchers.h"
#include "tbTestFrame.h"

namespace PropellerBatteryTests {

namespace {

constexpr f32 kHalfPi = 1.5707963f;

class PropellerBatteryTest : public SampleObjectScreenTest {
protected:
    PropellerBatteryTest() : SampleObjectScreenTest(&tbSampleLaunchers::WriteBundles) {}

    PropellerBattery* Make(const ObjectTestScreen::Properties& keys, f32 rotation = 0.0f) {
        return m_screen->Spawn<PropellerBattery>(keys, tbVector3(0.0f, 0.0f, 0.0f), rotation);
    }
};

TEST_F(PropellerBatteryTest, EachDirectionBlowsItsWayOverItsLength) {
    const struct {
        f32 rotation;
        int32 direction;
        tbVector3 wind;
        f32 strength;
    } cases[] = {{0.0f, PropellerBattery::kDir_Up, {0.0f, 1.0f, 0.0f}, 190.0f},
                 {-kHalfPi, PropellerBattery::kDir_Right, {1.0f, 0.0f, 0.0f}, 190.0f},
                 {3.14159f, PropellerBattery::kDir_Down, {0.0f, -1.0f, 0.0f}, 300.0f},
                 {kHalfPi, PropellerBattery::kDir_Left, {-1.0f, 0.0f, 0.0f}, 190.0f}};
    for (const auto& c : cases) {
        Fresh();
        PropellerBattery* fan = Make({{"LENGTH", "5"}}, c.rotation);
        m_screen->Frame(kFrame);
        EXPECT_EQ(fan->GetDirection(), c.direction);
        ASSERT_TRUE(fan->GetWind());
        EXPECT_TRUE(fan->IsBlowing());
        EXPECT_EQ(fan->GetWind()->m_direction, c.wind);
        EXPECT_FLOAT_EQ(fan->GetWind()->m_strength, c.strength);
        EXPECT_FLOAT_EQ(fan->GetLength(), 8.0f);
        // The box is the fan's own, 0.8 either way, stretched 8 along the wind.
        tbShape box;
        fan->GetWindBox(box);
        const tbVector3 p = fan->GetPosition();
        const tbVector3 centre = p + c.wind * 4.0f;
        EXPECT_NEAR(box.GetCenterRef().x, centre.x, 1e-3f) << c.direction;
        EXPECT_NEAR(box.GetCenterRef().y, centre.y, 1e-3f) << c.direction;
        EXPECT_NEAR(box.GetHalfExtentsRef().x, 0.8f + std::fabs(c.wind.x) * 4.0f, 1e-3f) << c.direction;
        EXPECT_NEAR(box.GetHalfExtentsRef().y, 0.8f + std::fabs(c.wind.y) * 4.0f, 1e-3f) << c.direction;
        EXPECT_NEAR(fan->GetWind()->GetArea().GetCenterRef().y, box.GetCenterRef().y, 1e-3f);
    }
}

TEST_F(PropellerBatteryTest, AWallCutsTheStreamShortAndAQuickFanShorter) {
    const struct {
        ObjectTestScreen::Properties keys;
        bool wall;
        f32 bias;
    } cases[] = {{{}, false, 0.0f}, {{}, true, -0.4f}, {{{"QUICK", ""}}, true, -1.8f}};
    for (const auto& c : cases) {
        Fresh();
        PropellerBattery* fan = Make(c.keys);
        const tbVector3 p = fan->GetPosition();
        // A ceiling whose underside (a body's place is its bottom) lies 4 above the fan.
        if (c.wall) m_screen->AddWall(p.x, p.y + 4.0f, 3.0f, 0.5f);
        m_screen->Frame(kFrame);
        const f32 gap = p.y + 4.0f - fan->GetPosition().y;
        EXPECT_NEAR(gap, 4.0f, 0.01f) << "the fan stays where it was built";
        const f32 expected = c.wall ? c.bias + gap : PropellerBattery::kDefaultLength * PropellerBattery::kTile;
        EXPECT_NEAR(fan->GetLength(), expected, 0.05f) << c.wall << " " << c.bias;
    }
}

TEST_F(PropellerBatteryTest, AFanOfNoLengthHasNoStreamAndCastsNoRay) {
    for (const char* length : {"0", "-3"}) {
        Fresh();
        PropellerBattery* fan = Make({{"LENGTH", length}});
        for (int32 i = 0; i < 5; ++i) m_screen->Frame(kFrame);
        EXPECT_FALSE(fan->IsBlowing()) << length;
        EXPECT_EQ(fan->GetRayCount(), 0) << length;
        EXPECT_EQ(fan->GetParticles(), nullptr) << length;
        EXPECT_FLOAT_EQ(fan->GetLength(), 0.0f);
    }
}

TEST_F(PropellerBatteryTest, ATimedFanBlowsForItsOnTimeOfEachCycle) {
    // On 1 s, off 2 s, offset 0.5: blowing from clock 0 to 0.5 and from 2.5 to 3.5 of each 3 s.
    PropellerBattery* fan = Make({{"TIMEON", "1"}, {"TIMEOFF", "2"}, {"TIMEOFFSET", "0.5"}});
    int32 blowing = 0;
    bool atOne = true, atThree = false;
    for (int32 i = 0; i < 180; ++i) {
        m_screen->Frame(kFrame);
        blowing += fan->IsBlowing() ? 1 : 0;
        if (i == 60) atOne = fan->IsBlowing();
        if (i == 165) atThree = fan->IsBlowing();
    }
    EXPECT_NEAR(f32(blowing) * kFrame, 1.0f, 3.0f * kFrame);
    EXPECT_FALSE(atOne);
    EXPECT_TRUE(atThree);
}

}  // namespace

}  // namespace PropellerBatteryTests
