// The beetle hopper: spawn keys with their defaults, the leap target measured under the landing
// point (truncated to tiles, or the beetle's own height over a deep gap), the hop that turns at
// walls and ledges with the turn limiter, the hidden wait off screen, the leap at a hero, and a
// fall below the camera's bounds that kills it.
#include <gtest/gtest.h>

#include <cmath>

#include "EnemyTestKit.h"
#include "anim/tbAnimComponent.h"
#include "TestHero.h"
#include "enemies/BeetleHopper.h"
#include "math/tbRandom.h"
#include "tbActorWatch.h"

namespace BeetleHopperTests {

namespace {

class BeetleHopperTest : public ::testing::Test {
protected:
    void SetUp() override { tbRandom::Seed(77); }
    EnemyTestKit m_kit;
};

TEST(BeetleHopperSceneTest, HopAndJumpSpeedsComeFromTheirKeys) {
    const struct {
        EnemyTestKit::Properties keys;
        f32 speedMin, speedMax, jumpMin, jumpMax;
    } cases[] = {
        {{}, 17.0f, 19.0f, 7.0f, 10.0f},
        {{{"SPEED_MIN", "10"}}, 10.0f, 12.0f, 7.0f, 10.0f},
        {{{"JUMP_MIN", "5"}}, 17.0f, 19.0f, 5.0f, 8.0f},
        {{{"SPEED_MIN", "10"}, {"SPEED_MAX", "11"}, {"JUMP_MIN", "5"}, {"JUMP_MAX", "5.5"}}, 10.0f, 11.0f, 5.0f, 5.5f},
    };
    for (const auto& c : cases) {
        EnemyTestKit kit;
        BeetleHopper* beetle = kit.Spawn<BeetleHopper>(c.keys, tbVector3(0, 0, 0), tbVector3(1, 1, 1));
        tbActorWatch watch(beetle);
        for (int32 hop = 0; hop < 12 && !watch.IsLeaving(); ++hop) {
            kit.Frames(4);
            if (beetle->GetState() != BeetleHopper::kState_Hop) continue;
            EXPECT_GE(beetle->GetHopSpeed(), c.speedMin);
            EXPECT_LE(beetle->GetHopSpeed(), c.speedMax);
            EXPECT_GE(beetle->GetJumpSpeed(), c.jumpMin);
            EXPECT_LE(beetle->GetJumpSpeed(), c.jumpMax);
        }
    }
}

TEST_F(BeetleHopperTest, TheLeapTargetLiesOnTheGroundUnderItInWholeTiles) {
    // The beetle sits on a perch of top 6; to its right a floor of top 2.9 (2.9 + 0.8
    // truncates to 3.2), to its left the room's floor of top 0 (0.8 truncates to 0).
    m_kit.AddSolid(-3.0f, 3.0f, 0.0f, 6.0f);
    m_kit.AddSolid(5.0f, 20.0f, 0.0f, 2.9f);
    const struct {
        const char* what;
        EnemyTestKit::Properties keys;
        tbVector3 scale;
        f32 targetX, targetY;
    } cases[] = {
        {"to the right onto the raised floor", {{"JUMP", "4"}}, tbVector3(1, 1, 1), 6.4f, 3.2f},
        {"to the left down to the floor", {{"JUMP", "3"}}, tbVector3(-1, 1, 1), -4.8f, 0.0f},
        {"onto its own perch", {{"JUMP", "1"}}, tbVector3(1, 1, 1), 1.6f, 6.4f},
        {"with the wait key too", {{"WAIT_OFFSCREEN", "1"}, {"JUMP", "4"}}, tbVector3(1, 1, 1), 6.4f, 3.2f},
    };
    for (const auto& c : cases) {
        BeetleHopper* beetle = m_kit.Spawn<BeetleHopper>(c.keys, tbVector3(0, 6.0f, 0), c.scale);
        EXPECT_NEAR(beetle->GetLeapTarget().x - beetle->GetPosition().x, c.targetX, 1e-3f) << c.what;
        EXPECT_NEAR(beetle->GetLeapTarget().y, c.targetY, 1e-3f) << c.what;
        m_kit.Frames(1);
        EXPECT_EQ(beetle->GetState(), BeetleHopper::kState_LeapWait) << c.what;
        EXPECT_TRUE(beetle->GetAnim()->IsVisible()) << c.what;
        beetle->SetFlag(tbActor::kFlag_DestroyPending);
        m_kit.Frames(1);
    }
}

TEST_F(BeetleHopperTest, ALeapOntoHalfTileGroundAimsAtTheTileAboveIt) {
    // Grounds whose tops lie half a tile off the grid: top + 0.8 is a whole number of tiles,
    // however the sum rounds.
    const struct {
        f32 left, right, top;
        const char* jump;
        f32 targetY;
    } grounds[] = {
        {2.4f, 4.0f, 0.8f, "2", 1.6f},
        {5.6f, 7.2f, 2.4f, "4", 3.2f},
        {8.8f, 10.4f, 4.0f, "6", 4.8f},
    };
    m_kit.AddSolid(-3.0f, 1.6f, 0.0f, 6.0f);
    for (const auto& g : grounds) m_kit.AddSolid(g.left, g.right, 0.0f, g.top);
    for (const auto& g : grounds) {
        BeetleHopper* beetle = m_kit.Spawn<BeetleHopper>({{"JUMP", g.jump}}, tbVector3(0, 6.0f, 0), tbVector3(1, 1, 1));
        EXPECT_NEAR(beetle->GetLeapTarget().y, g.targetY, 1e-4f) << "ground top " << g.top;
        beetle->SetFlag(tbActor::kFlag_DestroyPending);
        m_kit.Frames(1);
    }
}

TEST(BeetleHopperSceneTest, OverADeepGapTheLeapKeepsItsOwnHeight) {
    EnemyTestKit kit(false);
    kit.AddSolid(-4.0f, 2.0f, -2.0f, 0.0f);
    BeetleHopper* beetle = kit.Spawn<BeetleHopper>({{"JUMP", "10"}}, tbVector3(0, 0, 0), tbVector3(1, 1, 1));
    EXPECT_NEAR(beetle->GetLeapTarget().y, beetle->GetPosition().y, 1e-4f);
}

TEST_F(BeetleHopperTest, HidesHarmlessUntilOffScreenBehindItsFacing) {
    BeetleHopper* beetle = m_kit.Spawn<BeetleHopper>({{"WAIT_OFFSCREEN", "1"}}, tbVector3(0, 0, 0), tbVector3(1, 1, 1));
    m_kit.Frames(2);
    EXPECT_EQ(beetle->GetState(), BeetleHopper::kState_WaitOffscreen);
    EXPECT_FALSE(beetle->GetAnim()->IsVisible());
    EXPECT_EQ(beetle->GetCombat().GetAttackMask(), 0u);
    EXPECT_EQ(beetle->GetCombat().GetDefenseMask(), 0u);
    // The view moves right until the beetle lies 1.6 left of it.
    m_kit.Screen().Camera().SetPosition(tbVector3(40.0f, 0.0f, 0.0f));
    m_kit.Frames(2);
    EXPECT_NE(beetle->GetState(), BeetleHopper::kState_WaitOffscreen);
    EXPECT_TRUE(beetle->GetAnim()->IsVisible());
}

TEST_F(BeetleHopperTest, HopsAlongAndTurnsAtAWall) {
    m_kit.AddSolid(8.0f, 10.0f, 0.0f, 8.0f);
    BeetleHopper* beetle = m_kit.Spawn<BeetleHopper>({}, tbVector3(0, 0, 0), tbVector3(1, 1, 1));
    tbActorWatch watch(beetle);
    bool turned = false;
    f32 farthest = 0.0f;
    for (int32 i = 0; i < 240 && !turned; ++i) {
        m_kit.Frames(1);
        farthest = std::max(farthest, beetle->GetPosition().x);
        turned = beetle->IsFacingLeft();
    }
    EXPECT_TRUE(turned);
    EXPECT_GT(farthest, 6.0f);
    EXPECT_LT(farthest, 8.0f);
}

TEST(BeetleHopperSceneTest, TheTurnLimiterLetsItOverTheLedgeOnTheThirdTurn) {
    // A platform too short to turn on twice within a quarter second: the third ledge turn is
    // refused and the beetle drops off, then dies below the camera's bounds.
    EnemyTestKit kit(false);
    kit.AddSolid(-1.0f, 1.0f, -2.0f, 0.0f);
    BeetleHopper* beetle = kit.Spawn<BeetleHopper>({}, tbVector3(0, 0, 0), tbVector3(1, 1, 1));
    tbActorWatch watch(beetle);
    int32 most = 0;
    bool died = false;
    for (int32 i = 0; i < 600 && !died; ++i) {
        kit.Frames(1);
        if (watch.IsLeaving()) break;
        most = std::max(most, beetle->GetTurnCount());
        died = beetle->GetState() == EnemyEntity::kState_Death;
    }
    EXPECT_EQ(most, 2);
    EXPECT_TRUE(died || watch.IsLeaving()) << "it fell below the bounds and died unhit";
}

TEST_F(BeetleHopperTest, LeapsAtAHeroInRangeAndLandsOnTheTarget) {
    m_kit.AddHero(tbVector3(-6.0f, 0.0f, 0.0f));
    BeetleHopper* beetle =
        m_kit.Spawn<BeetleHopper>({{"JUMP", "5"}, {"RANGE_X", "3"}}, tbVector3(0, 0, 0), tbVector3(1, 1, 1));
    tbActorWatch watch(beetle);
    m_kit.Frames(10);
    EXPECT_EQ(beetle->GetState(), BeetleHopper::kState_LeapWait) << "the hero is 6 away, the range 4.8";
    BeetleHopper* near =
        m_kit.Spawn<BeetleHopper>({{"JUMP", "5"}, {"RANGE_X", "4"}}, tbVector3(0.4f, 0, 0), tbVector3(1, 1, 1));
    tbActorWatch nearWatch(near);
    m_kit.Frames(2);
    EXPECT_EQ(near->GetState(), BeetleHopper::kState_Leap);
    const f32 targetX = near->GetLeapTarget().x;
    for (int32 i = 0; i < 120 && near->GetState() == BeetleHopper::kState_Leap; ++i) m_kit.Frames(1);
    ASSERT_FALSE(nearWatch.IsLeaving());
    EXPECT_NEAR(near->GetPosition().x, targetX, 0.6f);
    EXPECT_TRUE(near->IsFacingLeft()) << "it turned to its target on landing";
}

TEST_F(BeetleHopperTest, OneHitKillsIt) {
    BeetleHopper* beetle = m_kit.Spawn<BeetleHopper>({}, tbVector3(0, 0, 0), tbVector3(1, 1, 1));
    tbActorWatch watch(beetle);
    m_kit.Frames(1);
    beetle->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, beetle->GetPosition()), 0);
    m_kit.Frames(1);
    EXPECT_EQ(beetle->GetState(), EnemyEntity::kState_Death);
    m_kit.RunFor(0.3f);
    EXPECT_TRUE(watch.IsLeaving());
}

}  // namespace

}  // namespace BeetleHopperTests
