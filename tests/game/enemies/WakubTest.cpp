// The wakub family: the ranger's run, throw and hop (stationary rangers keep still, "alternate"
// switches the gear's path at every hop), the gear's four looping paths and the hero gear's
// masks, and the boomerang beam that crawls floors and walls in the story and flies straight
// for a third of a second in the versus battle.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "enemies/BoomerangBeam.h"
#include "enemies/Wakub.h"
#include "enemies/WakubGear.h"
#include "framework/gkEnv.h"
#include "math/tbMathUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbActor.h"
#include "tbActorWatch.h"
#include "tbRootChildren.h"
#include "tbTestFrame.h"

namespace WakubTests {

namespace {

TEST(WakubGearTest, EachPathStartsTurnsAndStopsAtItsAngle) {
    const struct {
        f32 direction;
        bool down;
        f32 start, target;
    } cases[] = {
        {1.0f, true, 2.0f * kPi / 3.0f, -kPi}, {-1.0f, true, -2.0f * kPi / 3.0f, kPi}, {1.0f, false, 0.0f, 1.5f * kPi},
        {-1.0f, false, 0.0f, -1.5f * kPi},     {0.0f, false, 0.0f, -1.5f * kPi},  // not above 0 throws left
    };
    for (const auto& c : cases) {
        EnemyTestKit kit(false);
        auto* gear = new WakubGear(kit.ScreenEnv(), tbVector3(0.0f, 2.0f, 0.0f), -1);
        gear->Launch(c.direction, c.down);
        gear->SetCullMode(0);
        kit.AddToScreen(gear);
        EXPECT_NEAR(gear->GetPathAngle(), c.start, 1e-5f) << c.direction << c.down;
        EXPECT_NEAR(gear->GetPosition().y, 2.2f, 1e-5f) << "it leaves 0.2 above the hand";
        const f32 step = c.target > c.start ? 4.5f : -4.5f;
        const struct { int32 frames; } samples[] = {{6}, {30}, {150}};
        int32 done = 0;
        for (const auto& s : samples) {
            kit.Frames(s.frames - done);
            done = s.frames;
            const f32 expected = c.start + step * s.frames * kFrame;
            const f32 clamped = step > 0.0f ? std::fmin(expected, c.target) : std::fmax(expected, c.target);
            EXPECT_NEAR(gear->GetPathAngle(), clamped, 1e-3f) << c.direction << c.down << " at frame " << s.frames;
        }
        // Sideways it faces the way it flies; upright while it climbs.
        const f32 sx = std::sin(gear->GetPathAngle());
        if (sx < -0.001f) {
            EXPECT_TRUE(gear->IsFacingLeft());
        }
        if (sx > 0.001f) {
            EXPECT_TRUE(gear->IsFacingRight());
        }
    }
}

TEST(WakubGearTest, ADownThrowComesBackBehindAndEveryGearEndsAfterFiveSeconds) {
    EnemyTestKit kit(false);
    auto* gear = new WakubGear(kit.ScreenEnv(), tbVector3(0.0f, 0.0f, 0.0f), -1);
    gear->Launch(1.0f, true);
    gear->SetCullMode(0);
    kit.AddToScreen(gear);
    tbActorWatch watch(gear);
    kit.Frames(6);
    EXPECT_GT(gear->GetPosition().x, 0.0f) << "forward first";
    EXPECT_LT(gear->GetPosition().y, 0.2f) << "and down";
    kit.RunFor(0.5f);
    const f32 x = gear->GetPosition().x;
    kit.Frames(6);
    EXPECT_LT(gear->GetPosition().x, x) << "then over and back the way it came";
    kit.RunFor(1.5f);
    EXPECT_LT(gear->GetPosition().x, 0.0f) << "it ends behind the thrower";
    const f32 y = gear->GetPosition().y;
    const f32 xEnd = gear->GetPosition().x;
    kit.Frames(6);
    EXPECT_NEAR(gear->GetPosition().x, xEnd, 1e-3f) << "dropping straight down";
    EXPECT_LT(gear->GetPosition().y, y);
    kit.RunFor(3.0f);
    EXPECT_TRUE(watch.IsLeaving());
}

TEST(WakubGearTest, AHerosGearStrikesItsPlayersSideForOneDamage) {
    const struct {
        int32 player;
        uint32 mask;
        f32 damage;
    } cases[] = {{-1, 0x1, 2.0f}, {0, 0x82, 1.0f}, {1, 0x42, 1.0f}, {2, 0x2, 1.0f}, {5, 0x2, 1.0f}};
    for (const auto& c : cases) {
        EnemyTestKit kit(false);
        auto* gear = new WakubGear(kit.ScreenEnv(), tbVector3(), c.player);
        kit.AddToScreen(gear);
        EXPECT_EQ(gear->GetCombat().GetAttackMask(), c.mask) << c.player;
        EXPECT_EQ(gear->GetCombat().GetAttackData().GetDamage(), c.damage) << c.player;
        EXPECT_EQ(gear->GetCombat().GetAttackPlayerIndex(), c.player);
        EXPECT_EQ(gear->GetHitFlags(EnemyTestKit::Blow(5, tbVector3())), 0u);
    }
}

class WakubTest : public ::testing::Test {
protected:
    Wakub* Spawn(const EnemyTestKit::Properties& keys, f32 x = 0.0f) {
        return m_kit.Spawn<Wakub>(keys, tbVector3(x, 0.0f, 0.0f), tbVector3(1, 1, 1));
    }
    EnemyTestKit m_kit;
};

TEST_F(WakubTest, AStationaryRangerTurnsThrowsAndHopsWithoutRunning) {
    m_kit.AddHero(tbVector3(10.0f, 0.0f, 0.0f));
    Wakub* wakub = Spawn({{"stationary", "TRUE"}, {"shot", "down"}});
    tbActorWatch watch(wakub);
    EXPECT_TRUE(wakub->IsStationary());
    EXPECT_TRUE(wakub->IsShootDown());
    bool threw = false, hopped = false;
    for (int32 i = 0; i < 180; ++i) {
        m_kit.Frames(1);
        if (wakub->GetState() == Wakub::kWakubState_Run) {
            EXPECT_EQ(wakub->GetVelocity().x, 0.0f);
        }
        threw = threw || !tbRootChildren::LiveOfClass<WakubGear>(m_kit.Env()).empty();
        hopped = hopped || wakub->GetState() == Wakub::kWakubState_Hop;
    }
    EXPECT_TRUE(wakub->IsFacingRight()) << "it turns to the hero";
    EXPECT_TRUE(threw);
    EXPECT_TRUE(hopped);
    EXPECT_NEAR(wakub->GetPosition().x, 0.0f, 0.05f);
}

TEST_F(WakubTest, AnAlternatingRangerThrowsUpFirstAndSwitchesAtEveryHop) {
    Wakub* wakub = Spawn({{"shot", "alternate"}});
    tbActorWatch watch(wakub);
    EXPECT_TRUE(wakub->IsAlternate());
    std::vector<bool> kinds;
    int32 gears = 0;
    for (int32 i = 0; i < 60 * 8 && kinds.size() < 3; ++i) {
        m_kit.Frames(1);
        const int32 n = int32(tbRootChildren::LiveOfClass<WakubGear>(m_kit.Env()).size());
        if (n > gears) kinds.push_back(wakub->IsShootDown());
        gears = n;
    }
    ASSERT_GE(kinds.size(), 2u);
    EXPECT_FALSE(kinds[0]) << "the first throw takes the up path";
    EXPECT_TRUE(kinds[1]);
}

TEST_F(WakubTest, ARangerTurnsBackMoreThan3Point2FromHome) {
    Wakub* wakub = Spawn({});
    tbActorWatch watch(wakub);
    m_kit.Frames(2);
    EXPECT_EQ(wakub->GetRunSpeed(), -2.0f) << "it sets off left";
    EXPECT_LT(wakub->GetVelocity().x, 0.0f);
    f32 leftmost = 0.0f;
    for (int32 i = 0; i < 120 && wakub->GetRunSpeed() < 0.0f; ++i) {
        m_kit.Frames(1);
        leftmost = std::fmin(leftmost, wakub->GetPosition().x);
    }
    EXPECT_EQ(wakub->GetRunSpeed(), 2.0f);
    EXPECT_NEAR(leftmost, -3.2f, 0.1f);
}

TEST(BoomerangBeamTest, AStoryBeamCrawlsAlongTheFloorUpTheWallAndEndsAtTheCeiling) {
    EnemyTestKit kit;
    kit.AddSolid(4.0f, 7.0f, 0.0f, 8.0f);   // the wall
    kit.AddSolid(-9.0f, 9.0f, 5.0f, 8.0f);  // the ceiling
    auto* beam =
        new BoomerangBeam(kit.ScreenEnv(), nullptr, tbVector3(-1.0f, 2.0f, 0.0f), tbVector3(0.0f, -12.0f, 0.0f), false);
    kit.AddToScreen(beam);
    tbActorWatch watch(beam);
    EXPECT_EQ(beam->GetTypeKey(), BoomerangBeam::kTypeKey);
    bool crawled = false, climbed = false;
    for (int32 i = 0; i < 60 && !watch.IsLeaving(); ++i) {
        kit.Frames(1);
        if (watch.IsLeaving()) break;
        const tbVector3 v = beam->GetCrawlVelocity();
        if (!crawled && v.y == 0.0f && v.x != 0.0f) {
            crawled = true;
            EXPECT_EQ(v.x, 12.0f) << "toward the camera's centre at the speed it fell";
        }
        if (crawled && !climbed && v.x == 0.0f && v.y > 0.0f) {
            climbed = true;
            EXPECT_EQ(v.y, 12.0f);
            EXPECT_TRUE(beam->IsUpsideDown()) << "flipped on the wall";
        }
        if (climbed && beam->GetLife() <= 0.0f) break;
    }
    EXPECT_TRUE(crawled);
    EXPECT_TRUE(climbed);
    EXPECT_LE(beam->GetLife(), 0.0f) << "the ceiling ends it at once";
    kit.Frames(8);
    EXPECT_TRUE(watch.IsLeaving()) << "after its tenth of a second of fading";
}

TEST(BoomerangBeamTest, ABattleBeamFliesStraightThroughForAThirdOfASecond) {
    EnemyTestKit kit;
    kit.AddSolid(2.0f, 3.0f, 0.0f, 8.0f);
    auto* beam =
        new BoomerangBeam(kit.ScreenEnv(), nullptr, tbVector3(0.0f, 2.0f, 0.0f), tbVector3(9.0f, 0.0f, 0.0f), true);
    kit.AddToScreen(beam);
    tbActorWatch watch(beam);
    EXPECT_EQ(beam->GetCombat().GetAttackMask(), 0x4u);
    EXPECT_EQ(beam->GetCombat().GetDefenseMask(), 0x0u);
    EXPECT_FLOAT_EQ(beam->GetCombat().GetAttackData().GetKnockbackDir().y, 2.75f);
    kit.Frames(18);
    ASSERT_FALSE(watch.IsLeaving());
    EXPECT_GT(beam->GetPosition().x, 2.5f) << "the wall does not stop it";
    tbVector3 v;
    beam->GetVelocity(&v);
    EXPECT_EQ(v.x, 9.0f);
    kit.Frames(4);
    EXPECT_TRUE(watch.IsLeaving());
}

}  // namespace

}  // namespace WakubTests
