// The round plate: it drops in, holds three seconds and rises away; a second show while it is
// down only changes its number and colour, and hiding a hidden plate does nothing.
#include <gtest/gtest.h>

#include <cstring>

#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "data/tbStringTable.h"
#include "frontend/BattleRoundDisplay.h"
#include "render/tbRenderDevice.h"
#include "text/tbTextComponent.h"

namespace BattleRoundDisplayTests {

namespace {

constexpr f32 kRoundStep = 1.0f / 60.0f;

class BattleRoundDisplayTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        m_strings.Load("loctext/menus.stb", 0);
    }
    void TearDown() override {
        m_strings.Release();
        SampleGameTest::TearDown();
    }
    static void Run(BattleRoundDisplay& plate, f32 seconds) {
        for (f32 t = 0.0f; t < seconds; t += kRoundStep) plate.Update(kRoundStep);
    }
    static f32 RestY() {
        tbVector3 offset;
        tbRenderDevice::GetInstance()->GetScreenOffset(&offset);
        return offset.y + BattleRoundDisplay::kRestHeight;
    }
    tbStringTable m_strings;
};

TEST_F(BattleRoundDisplayTest, DropsHoldsAndRisesAway) {
    BattleRoundDisplay plate(&m_strings);
    plate.Update(kRoundStep);
    EXPECT_EQ(plate.GetState(), BattleRoundDisplay::kState_Hidden);
    EXPECT_FALSE(plate.IsVisible());
    plate.Hide();
    plate.Update(kRoundStep);
    EXPECT_EQ(plate.GetState(), BattleRoundDisplay::kState_Hidden) << "hiding a hidden plate does nothing";

    plate.Show(2, 1);
    plate.Update(kRoundStep);
    EXPECT_EQ(plate.GetState(), BattleRoundDisplay::kState_Dropping);
    EXPECT_TRUE(plate.IsVisible());
    EXPECT_STREQ(plate.GetNumber()->GetText(), "3");
    EXPECT_EQ(plate.GetNumber()->GetColor(), BattleRoundDisplay::kStyleOneColor);
    EXPECT_GT(plate.GetOffset().y, RestY() + 3.0f) << "it starts above its place";
    Run(plate, 0.55f);
    EXPECT_EQ(plate.GetState(), BattleRoundDisplay::kState_Holding);
    EXPECT_NEAR(plate.GetOffset().y, RestY(), 0.001f);

    Run(plate, 1.0f);
    plate.Show(5, 0);
    plate.Update(kRoundStep);
    EXPECT_EQ(plate.GetState(), BattleRoundDisplay::kState_Holding) << "a show while down does not drop it again";
    EXPECT_STREQ(plate.GetNumber()->GetText(), "6");
    EXPECT_EQ(plate.GetLabel()->GetColor(), BattleRoundDisplay::kStyleColor);

    Run(plate, 2.1f);
    EXPECT_EQ(plate.GetState(), BattleRoundDisplay::kState_Rising) << "three seconds down, then away";
    Run(plate, 0.55f);
    EXPECT_EQ(plate.GetState(), BattleRoundDisplay::kState_Hidden);
    EXPECT_FALSE(plate.GetPlate()->IsVisible());
}

TEST_F(BattleRoundDisplayTest, HideWhileDroppingRisesAndShowWhileRisingDropsAgain) {
    BattleRoundDisplay plate(&m_strings);
    plate.Show(0, 0);
    Run(plate, 0.2f);
    plate.Hide();
    plate.Update(kRoundStep);
    EXPECT_EQ(plate.GetState(), BattleRoundDisplay::kState_Rising);
    plate.Show(1, 0);
    plate.Update(kRoundStep);
    EXPECT_EQ(plate.GetState(), BattleRoundDisplay::kState_Dropping);
}

}  // namespace

}  // namespace BattleRoundDisplayTests
