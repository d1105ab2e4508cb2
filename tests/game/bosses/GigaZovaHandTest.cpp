// The giant king's hands and fire: the floats, a slam series landing on the floor, the blocks a
// slam spares, a hand that is never hit, and the floor fire spreading as far as the floor goes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "anim/tbAnimComponent.h"
#include "bosses/GigaZovaBoss.h"
#include "bosses/GigaZovaFloorFireProj.h"
#include "bosses/GigaZovaHand.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbRootChildren.h"
#include "tbSampleGigaZova.h"

namespace GigaZovaHandTests {

namespace {

using GZH = GigaZovaHand;

/// The kit's room (half extents 20 x 12 round the origin) with its floor a tile above the
/// room's bottom edge, where the king's arena has it.
constexpr f32 kGigaZovaHandFloorY = -10.4f;

class GigaZovaHandTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleGigaZova::Write(".", &error)) << error;
    }
    void AddFloor(f32 left, f32 right) { m_kit.AddSolid(left, right, kGigaZovaHandFloorY - 2.0f, kGigaZovaHandFloorY); }
    GZH* MakeHand(const tbVector3& at, bool left = true) {
        auto* hand = new GZH(m_kit.ScreenEnv(), nullptr, at, at + tbVector3(-6.0f, 4.0f, 0.0f), left);
        m_kit.AddToScreen(hand);
        return hand;
    }
    tbGLTestContext m_gl{400, 240};
    EnemyTestKit m_kit{false};
};

TEST(GigaZovaHandRules, TilesRoundHalvesAwayFromZeroAndASlamSparesTheOutermostOfFour) {
    const struct {
        f32 x, expected;
    } tiles[] = {{0.0f, 0.0f}, {0.79f, 0.0f}, {0.8f, 1.6f}, {-0.8f, -1.6f}, {2.5f, 3.2f}, {-2.3f, -1.6f}};
    for (const auto& c : tiles) EXPECT_NEAR(GZH::RoundToTile(c.x), c.expected, 1e-5f) << c.x;

    const f32 four[4] = {1.6f, 3.2f, 0.0f, -1.6f};
    bool shatter[4] = {};
    GZH::PickBlocksToShatter(four, 4, 1.0f, shatter);
    EXPECT_TRUE(shatter[0] && !shatter[1] && shatter[2] && shatter[3]);
    GZH::PickBlocksToShatter(four, 4, -1.0f, shatter);
    EXPECT_TRUE(shatter[0] && shatter[1] && shatter[2] && !shatter[3]);
    const f32 three[3] = {1.6f, 3.2f, 0.0f};
    GZH::PickBlocksToShatter(three, 3, 1.0f, shatter);
    EXPECT_TRUE(shatter[0] && shatter[1] && shatter[2]);
}

TEST_F(GigaZovaHandTest, TheFloatsSwayAroundTheirAnchorAndNoBlowLands) {
    AddFloor(-30.0f, 30.0f);
    const tbVector3 home(6.0f, -4.0f, 0.0f);
    const f32 k = 1.6f / 6.2831855f;
    const struct {
        int32 state;
        bool left;
        f32 ax, wx, ay, wy;
    } floats[] = {
        {GZH::kState_Float, true, 2.0f * k, 1.5f, k, 4.0f},
        {GZH::kState_Float, false, -2.0f * k, 1.5f, k, 4.0f},
        {GZH::kState_WideFloat, true, 16.0f * k, 1.25f, 3.0f * k, 4.0f},
        {GZH::kState_SlowBob, true, 0.0f, 0.0f, 15.0f * k, 2.0f},
    };
    for (const auto& c : floats) {
        GZH* hand = MakeHand(home, c.left);
        m_kit.Frames(1);
        hand->GetStateComponent().SetState(c.state, true);
        m_kit.Frames(20);
        // The body moves by what the state asked one frame before.
        const f32 t = hand->GetTimeInState() - 1.0f / 60.0f;
        const tbVector3 at = hand->GetPosition() - hand->GetStartPoint();
        EXPECT_NEAR(at.x, c.ax * std::sin(c.wx * t), 0.03f) << c.state << " " << c.left;
        EXPECT_NEAR(at.y, c.ay * std::sin(c.wy * t), 0.03f) << c.state << " " << c.left;
        hand->SetFlag(tbActor::kFlag_DestroyPending);
        m_kit.Frames(1);
    }
    GZH* hand = MakeHand(home);
    AttackData blow = EnemyTestKit::Blow(1, home, 1.0f, 5.0f);
    EXPECT_EQ(hand->GetHitFlags(blow), 0u);
    hand->PrepareHit(blow);
    EXPECT_FLOAT_EQ(blow.GetDamage(), 0.0f);
}

TEST_F(GigaZovaHandTest, ASeriesOfThreeSlamsLandsThreeTimesAndGoesBackUp) {
    AddFloor(-30.0f, 30.0f);
    GZH* hand = MakeHand(tbVector3(9.6f, -3.9f, 0.0f));
    m_kit.Frames(1);
    EXPECT_EQ(hand->GetState(), GZH::kState_Rest);
    hand->SetSlamCount(3);
    hand->StartSlam(0.0f);
    int32 slams = 0, landings = 0, previous = -1;
    f32 lowest = 100.0f, lastStartY = 0.0f;
    bool wasDown = false;
    for (int32 f = 0; f < 400; ++f) {
        m_kit.Frames(1);
        const int32 state = hand->GetState();
        if (state == GZH::kState_Slam && previous != GZH::kState_Slam) {
            ++slams;
            lastStartY = hand->GetStartPoint().y;
            // Every slam after the first begins from a rise above the arena's middle.
            if (slams > 1) {
                EXPECT_NEAR(lastStartY, 1.6f, 0.01f);
            }
        }
        const bool down = state == GZH::kState_Slam && hand->GetBack()->IsPlaying("handBack");
        if (down && !wasDown) ++landings;
        wasDown = down;
        lowest = std::fmin(lowest, hand->GetPosition().y);
        previous = state;
        if (slams == 3 && state == GZH::kState_Rest) break;
    }
    EXPECT_EQ(slams, 3);
    EXPECT_EQ(landings, 3);
    EXPECT_EQ(hand->GetState(), GZH::kState_Rest);
    // The body takes the last step of the travel in the next physics step.
    m_kit.Frames(1);
    // It lay on the floor (its box is 0.8 high) and is back where its last slam began.
    EXPECT_NEAR(lowest, kGigaZovaHandFloorY + 0.8f, 0.1f);
    EXPECT_NEAR(hand->GetPosition().y, lastStartY, 0.05f);
    EXPECT_FALSE(hand->GetCombat().IsAttackEnabled());
}

TEST_F(GigaZovaHandTest, ATravelArrivesAndEntersItsNextState) {
    AddFloor(-30.0f, 30.0f);
    GZH* hand = MakeHand(tbVector3(0.0f, -4.0f, 0.0f));
    m_kit.Frames(1);
    hand->MoveTo(tbVector3(4.0f, -2.0f, 0.0f), 0.5f, GZH::kState_Float, false, 40);
    m_kit.Frames(1);
    EXPECT_EQ(hand->GetState(), GZH::kState_Move);
    m_kit.Frames(31);
    EXPECT_EQ(hand->GetState(), GZH::kState_Float);
    EXPECT_NEAR(hand->GetStartPoint().x, 4.0f, 1e-4f);
    // Untweened it flies at speed and stops on the point.
    hand->MoveToAtSpeed(tbVector3(-4.0f, -2.0f, 0.0f), GZH::kState_Rest, true);
    m_kit.Frames(2);
    EXPECT_TRUE(hand->GetCombat().IsAttackEnabled());
    for (int32 f = 0; f < 120 && hand->GetState() == GZH::kState_Move; ++f) m_kit.Frames(1);
    EXPECT_EQ(hand->GetState(), GZH::kState_Rest);
    m_kit.Frames(1);
    EXPECT_NEAR(hand->GetPosition().x, -4.0f, 0.01f);
    EXPECT_FALSE(hand->GetCombat().IsAttackEnabled());
}

}  // namespace

}  // namespace GigaZovaHandTests

namespace GigaZovaHandTests {

namespace {

using Fire = GigaZovaFloorFireProj;

int32 GigaZovaHandCountFires(Fire* ball, bool right) {
    int32 n = 0;
    for (int32 i = 0; i < Fire::kMostTiles; ++i) n += ball->GetFire(i, right) ? 1 : 0;
    return n;
}

TEST_F(GigaZovaHandTest, FloorFireSpreadsATileAFrameAsFarAsTheFloorGoesAndDiesAfterFiveSeconds) {
    // The floor ends three tiles to the right of the landing and does not reach left of it.
    AddFloor(-0.4f, 4.8f);
    auto* ball = m_kit.Shoot<Fire>(tbVector3(0.0f, -7.0f, 0.0f), tbVector3());
    tbActorWatch watch(ball);
    m_kit.Frames(1);
    for (int32 f = 0; f < 120 && ball->GetState() == Fire::kState_Falling; ++f) m_kit.Frames(1);
    ASSERT_EQ(ball->GetState(), Fire::kState_Burning);
    EXPECT_EQ(GigaZovaHandCountFires(ball, true), 3);
    EXPECT_EQ(GigaZovaHandCountFires(ball, false), 0);
    for (int32 i = 0; i < 3; ++i) {
        Fire::FloorFire* fire = ball->GetFire(i, true);
        EXPECT_NEAR(fire->GetPosition().x, 1.6f * f32(i), 1e-4f);
        EXPECT_NEAR(fire->GetPosition().y, kGigaZovaHandFloorY, 1e-3f);
    }
    // One tile a frame: the third shows two frames after the first.
    EXPECT_TRUE(ball->GetFire(0, true)->GetAnim()->IsVisible());
    EXPECT_FALSE(ball->GetFire(2, true)->GetAnim()->IsVisible());
    m_kit.Frames(2);
    EXPECT_TRUE(ball->GetFire(2, true)->GetAnim()->IsVisible());
    std::vector<tbActorWatch> fires;
    for (int32 i = 0; i < 3; ++i) fires.emplace_back(ball->GetFire(i, true));
    m_kit.RunFor(4.9f);
    EXPECT_FALSE(watch.IsLeaving());
    m_kit.Frames(6);
    EXPECT_TRUE(watch.IsLeaving());
    for (const tbActorWatch& fire : fires) EXPECT_FALSE(fire.IsLeaving());
    m_kit.Frames(30);
    for (const tbActorWatch& fire : fires) EXPECT_TRUE(fire.IsLeaving());
}

TEST_F(GigaZovaHandTest, NoFloorRightOfTheLandingStillSpreadsItToTheLeft) {
    AddFloor(-4.2f, 0.7f);
    auto* ball = m_kit.Shoot<Fire>(tbVector3(0.0f, -7.0f, 0.0f), tbVector3());
    m_kit.Frames(1);
    for (int32 f = 0; f < 120 && ball->GetState() == Fire::kState_Falling; ++f) m_kit.Frames(1);
    ASSERT_EQ(ball->GetState(), Fire::kState_Burning);
    EXPECT_EQ(GigaZovaHandCountFires(ball, true), 0);
    EXPECT_EQ(GigaZovaHandCountFires(ball, false), 3);
    EXPECT_NEAR(ball->GetFire(3, false)->GetPosition().x, -4.8f, 1e-4f);
}

}  // namespace

}  // namespace GigaZovaHandTests
