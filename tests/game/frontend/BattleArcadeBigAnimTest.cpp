// The VS introduction's big fighter figures: entrance times by follower and delay, the turn
// about of a figure entering from the other side, a snapped return that does not move, and
// the chains that run on by themselves (step back, dash, leave; jump, land, home).
#include <gtest/gtest.h>

#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "frontend/BattleArcadeBigAnim.h"

namespace BattleArcadeBigAnimTests {

namespace {

constexpr f32 kBigStep = 1.0f / 60.0f;

class BattleArcadeBigAnimTest : public SampleGameTest {
protected:
    static void Run(BattleArcadeBigAnim& figure, f32 seconds) {
        for (f32 t = 0.0f; t < seconds; t += kBigStep) figure.Update(kBigStep);
    }
};

TEST_F(BattleArcadeBigAnimTest, EntranceTimesByFollowerAndDelay) {
    const struct {
        bool follower, delayed;
        f32 seconds;
    } cases[] = {{false, false, 0.5f}, {false, true, 0.8f}, {true, false, 0.6f}, {true, true, 0.9f}};
    for (const auto& c : cases) {
        BattleArcadeBigAnim figure(4.0f, 1.0f, -3.0f, 1, 0);
        figure.SetFollower(c.follower);
        figure.Update(kBigStep);
        EXPECT_FLOAT_EQ(figure.GetPosition().x, 4.0f - BattleArcadeBigAnim::kOffscreen) << "it waits off screen";
        figure.Enter(c.delayed);
        EXPECT_FLOAT_EQ(figure.GetTweenTime(), c.seconds) << c.follower << c.delayed;
        Run(figure, c.seconds + 0.05f);
        EXPECT_EQ(figure.GetState(), BattleArcadeBigAnim::kState_Enter) << "an entrance holds at home";
        EXPECT_NEAR(figure.GetPosition().x, 4.0f, 0.001f);
    }
}

TEST_F(BattleArcadeBigAnimTest, EnteringFromTheOtherSideTurnsAboutAndASnappedReturnStaysHome) {
    BattleArcadeBigAnim rival(10.0f, 0.0f, 0.0f, -1, 1);
    rival.Update(kBigStep);
    BattleArcadeBigAnim figure(-10.0f, 0.0f, 0.0f, -1, 0);
    figure.EnterFrom(rival);
    figure.Update(kBigStep);
    EXPECT_FLOAT_EQ(figure.GetAnim()->GetScale().x, -1.0f) << "mirrored as it comes";
    Run(figure, 0.6f);
    EXPECT_EQ(figure.GetSide(), 1) << "turned about near the end";
    EXPECT_FLOAT_EQ(figure.GetAnim()->GetScale().x, 1.0f);
    EXPECT_NEAR(figure.GetPosition().x, 10.0f, 0.001f) << "it takes the other's home";

    figure.Return(true);
    for (int32 i = 0; i < 40; ++i) {
        figure.Update(kBigStep);
        EXPECT_NEAR(figure.GetPosition().x, 10.0f, 0.001f) << i;
    }
    EXPECT_EQ(figure.GetState(), BattleArcadeBigAnim::kState_Return);
}

TEST_F(BattleArcadeBigAnimTest, ChainsRunOnByThemselves) {
    BattleArcadeBigAnim figure(0.0f, 0.0f, 0.0f, 1, 0);
    figure.Return(true);
    figure.Update(kBigStep);
    figure.SetState(BattleArcadeBigAnim::kState_StepBack);
    Run(figure, 0.25f);
    EXPECT_NEAR(figure.GetPosition().x, 0.0f, 0.001f) << "the step back waits 0.3 s";
    Run(figure, 0.6f);
    EXPECT_EQ(figure.GetState(), BattleArcadeBigAnim::kState_Dash);
    Run(figure, 0.35f);
    EXPECT_EQ(figure.GetState(), BattleArcadeBigAnim::kState_Leave);
    Run(figure, 1.05f);
    EXPECT_NEAR(figure.GetPosition().x, 0.0f, 0.001f) << "the players' side settles at home";

    figure.Jump(2.0f);
    Run(figure, 0.55f);
    EXPECT_EQ(figure.GetState(), BattleArcadeBigAnim::kState_Land);
    Run(figure, 0.55f);
    EXPECT_EQ(figure.GetState(), BattleArcadeBigAnim::kState_Home);
    Run(figure, 0.55f);
    EXPECT_NEAR(figure.GetPosition().x, 0.0f, 0.001f);
}

}  // namespace

}  // namespace BattleArcadeBigAnimTests
