// The wall crawler: forward, hold and leap directions from its rotation, the contact side of a
// direction; a crawler that creeps along the floor, one spawned upside down that holds to the
// ceiling, a "NO_WALL_SWITCH" crawler that paces between two walls, and a "JUMP" crawler that
// leaps on its interval and sticks to the ceiling it glides into.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "EnemyTestKit.h"
#include "enemies/WallCrawler.h"
#include "math/tbMathUtil.h"

namespace WallCrawlerTests {

namespace {

using C = WallCrawler;

TEST(WallCrawlerRulesTest, RotationGivesForwardHoldAndLeap) {
    const struct {
        f32 rotation, facing;
        tbVector3 forward, down;
    } cases[] = {
        {0.0f, 1.0f, {1, 0, 0}, {0, -1, 0}},      {0.0f, -1.0f, {-1, 0, 0}, {0, -1, 0}},
        {kPi, 1.0f, {-1, 0, 0}, {0, 1, 0}},       {kHalfPi, 1.0f, {0, 1, 0}, {1, 0, 0}},
        {-kHalfPi, 1.0f, {0, -1, 0}, {-1, 0, 0}}, {kHalfPi, -1.0f, {0, -1, 0}, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "rotation " << c.rotation << " facing " << c.facing);
        const C::Frame f = C::FrameFor(c.rotation, c.facing);
        EXPECT_NEAR(f.forward.x, c.forward.x, 1e-5f);
        EXPECT_NEAR(f.forward.y, c.forward.y, 1e-5f);
        EXPECT_NEAR(f.down.x, c.down.x, 1e-5f);
        EXPECT_NEAR(f.down.y, c.down.y, 1e-5f);
        EXPECT_NEAR(f.up.x, -c.down.x, 1e-5f) << "it leaps away from its surface";
        EXPECT_NEAR(f.up.y, -c.down.y, 1e-5f);
    }
    EXPECT_EQ(C::SideOf(tbVector3(0, -96, 0)), 1);
    EXPECT_EQ(C::SideOf(tbVector3(0, 96, 0)), 2);
    EXPECT_EQ(C::SideOf(tbVector3(-5, 0, 0)), 3);
    EXPECT_EQ(C::SideOf(tbVector3(5, 0, 0)), 4);
    EXPECT_EQ(C::SideOf(tbVector3(0.5f, -0.5f, 0)), 0);
}

TEST(WallCrawlerSceneTest, CrawlsAlongTheFloorAndHoldsToACeilingUpsideDown) {
    {
        EnemyTestKit kit;
        C* crawler = kit.Spawn<C>({{"SPEED", "4"}}, tbVector3(-6, 0, 0), tbVector3(1, 1, 1), 0.0f);
        kit.Frames(30);
        EXPECT_EQ(crawler->GetState(), C::kWallCrawlerState_Crawl);
        EXPECT_GT(crawler->GetPosition().x, -5.0f);
        EXPECT_NEAR(crawler->GetPosition().y, 0.0f, 1.5f);
    }
    EnemyTestKit kit;
    kit.AddSolid(-20.0f, 20.0f, 6.0f, 8.0f);
    C* crawler = kit.Spawn<C>({{"SPEED", "4"}}, tbVector3(0, 5.0f, 0), tbVector3(1, 1, 1), kPi);
    kit.Frames(1);
    EXPECT_LT(crawler->GetForward().x, -0.9f) << "upside down, its forward is to the left";
    EXPECT_GT(crawler->GetDown().y, 0.9f) << "and it is held up to the ceiling";
    kit.Frames(60);
    EXPECT_EQ(crawler->GetState(), C::kWallCrawlerState_Crawl);
    EXPECT_GT(crawler->GetPosition().y, 4.0f) << "it holds to the ceiling";
}

TEST(WallCrawlerSceneTest, UprightItStandsOnItsPointAndOtherwiseATenthAboveIt) {
    // Upright, its feet are on the point (half its 0.8 body width up, less a tenth).
    const struct {
        f32 rotation, dy;
    } cases[] = {{0.0f, 0.7f}, {kTwoPi, 0.7f}, {kPi, 0.1f}, {kHalfPi, 0.1f}, {-kHalfPi, 0.1f}};
    for (const auto& c : cases) {
        EnemyTestKit kit;
        C* crawler = kit.Spawn<C>({}, tbVector3(3, 2, 0), tbVector3(1, 1, 1), c.rotation);
        EXPECT_NEAR(crawler->GetPosition().x, 3.0f, 1e-4f) << c.rotation;
        EXPECT_NEAR(crawler->GetPosition().y, 2.0f + c.dy, 5e-3f) << c.rotation;
    }
}

TEST(WallCrawlerSceneTest, WithoutWallSwitchItPacesBetweenTwoWalls) {
    EnemyTestKit kit;
    kit.AddSolid(-6.0f, -4.0f, 0.0f, 8.0f);
    kit.AddSolid(4.0f, 6.0f, 0.0f, 8.0f);
    C* crawler = kit.Spawn<C>({{"NO_WALL_SWITCH", "1"}, {"SPEED", "6"}}, tbVector3(0, 0, 0), tbVector3(1, 1, 1), 0.0f);
    EXPECT_FALSE(crawler->SwitchesWalls());
    f32 lowest = 10.0f, highest = -10.0f, left = 10.0f, right = -10.0f;
    for (int32 i = 0; i < 240; ++i) {
        kit.Frames(1);
        const tbVector3 p = crawler->GetPosition();
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
        left = std::min(left, p.x);
        right = std::max(right, p.x);
    }
    EXPECT_LT(highest, 2.0f) << "it never climbs";
    EXPECT_GT(right, 2.0f);
    EXPECT_LT(left, -2.0f) << "it came back";
    EXPECT_EQ(crawler->GetLeaps(), 0);
}

TEST(WallCrawlerSceneTest, JumpKeyLeapsOnItsInterval) {
    EnemyTestKit kit;
    kit.AddSolid(-20.0f, 20.0f, 6.0f, 8.0f);
    C* crawler = kit.Spawn<C>({{"JUMP", "0.5"}, {"SPEED", "2"}}, tbVector3(0, 0, 0), tbVector3(1, 1, 1), 0.0f);
    EXPECT_FLOAT_EQ(crawler->GetLeapInterval(), 0.5f);
    kit.RunFor(0.4f);
    EXPECT_EQ(crawler->GetLeaps(), 0);
    kit.RunFor(0.3f);
    EXPECT_EQ(crawler->GetLeaps(), 1);
    bool leapt = false, stuck = false;
    for (int32 i = 0; i < 120 && !stuck; ++i) {
        kit.Frames(1);
        leapt = leapt || crawler->GetState() == C::kWallCrawlerState_Leap;
        stuck = leapt && crawler->GetState() == C::kWallCrawlerState_Crawl;
    }
    EXPECT_TRUE(stuck) << "it sticks to the ceiling it glides into";
    EXPECT_GT(crawler->GetPosition().y, 3.0f);
}

}  // namespace

}  // namespace WallCrawlerTests
