// The barnacle: its "SHOTDIR" cycles and fixed directions, the first wait that "TIME_OFFSET"
// shortens, the trigger range, the shot speeds on the floor, hanging and in water; its
// projectile's water entry and wobble, the batting by deflecting and launching blows, and its
// end on striking.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "combat/AttackData.h"
#include "enemies/Barnacle.h"
#include "enemies/BarnacleProjectile.h"
#include "framework/gkEnv.h"
#include "tbActorWatch.h"
#include "tbRootChildren.h"

namespace BarnacleTests {

namespace {

constexpr uint32 kWater = 0x100;

/// -1 left, 1 right, 0 centre (a draw within half a unit per second).
int32 Side(f32 vx) { return std::fabs(vx) <= 0.5f ? 0 : (vx < 0.0f ? -1 : 1); }

TEST(BarnacleTest, DirectionKeysSetTheCycle) {
    const struct {
        EnemyTestKit::Properties keys;
        std::vector<int32> sides;
    } cases[] = {
        {{}, {-1, 1, 0, -1}},
        {{{"IN_ORDER", "1"}}, {-1, 0, 1, -1}},
        {{{"REVERSE", "1"}}, {-1, 0, 1, -1}},
        {{{"REVERSE", "1"}, {"IN_ORDER", "1"}}, {-1, 1, 0, -1}},
        {{{"SHOTDIR", "LEFT"}}, {-1, -1, -1}},
        {{{"SHOTDIR", "RIGHT"}}, {1, 1, 1}},
        {{{"SHOTDIR", "CENTER"}}, {0, 0, 0}},
        {{{"SHOTDIR", "START_TWO"}}, {1, 0, -1}},
        {{{"SHOTDIR", "START_THREE"}}, {0, -1, 1}},
        {{{"SHOTDIR", "UP"}}, {-1, 1, 0}},
    };
    for (const auto& c : cases) {
        EnemyTestKit kit;
        Barnacle* barnacle = kit.Spawn<Barnacle>(c.keys, tbVector3(0, 0, 0), tbVector3(1, 1, 1));
        std::vector<int32> sides;
        for (size_t i = 0; i < c.sides.size(); ++i)
            sides.push_back(Side(barnacle->ShotVelocity(barnacle->TakeShotDir()).x));
        EXPECT_EQ(sides, c.sides) << (c.keys.empty() ? "default" : c.keys[0].first + "=" + c.keys[0].second);
    }
}

TEST(BarnacleTest, ShotSpeedsOnTheFloorHangingAndInWater) {
    const struct {
        bool water, hanging;
        const char* velY;
        f32 vy;
    } cases[] = {
        {false, false, nullptr, 25.0f}, {false, false, "10", 25.0f},  // the floor ignores "VEL_Y"
        {true, false, nullptr, 25.0f},  {true, false, "10", 10.0f},  {false, true, nullptr, -12.0f},
        {false, true, "10", -4.8f},     {true, true, "10", -0.8f},
    };
    for (const auto& c : cases) {
        EnemyTestKit kit;
        if (c.water) kit.AddSolid(-6.0f, 6.0f, 0.0f, 8.0f, kWater);
        EnemyTestKit::Properties keys = {{"SHOTDIR", "LEFT"}, {"VEL_X", "3"}};
        if (c.velY) keys.push_back({"VEL_Y", c.velY});
        Barnacle* barnacle = kit.Spawn<Barnacle>(keys, tbVector3(0, 2, 0), tbVector3(1, c.hanging ? -1.0f : 1.0f, 1));
        EXPECT_EQ(barnacle->IsInWater(), c.water);
        EXPECT_EQ(barnacle->IsUpsideDown(), c.hanging);
        const tbVector3 v = barnacle->ShotVelocity(barnacle->TakeShotDir());
        EXPECT_NEAR(v.x, -3.0f, 1e-5f);
        EXPECT_NEAR(v.y, c.vy, 1e-4f) << c.water << c.hanging << (c.velY ? c.velY : "-");
    }
}

TEST(BarnacleTest, TimeOffsetShortensOnlyTheFirstWait) {
    EnemyTestKit kit;
    Barnacle* barnacle = kit.Spawn<Barnacle>({{"TIME", "1"}, {"TIME_OFFSET", "0.5"}, {"SHOTDIR", "LEFT"}},
                                             tbVector3(0, 0, 0), tbVector3(1, 1, 1));
    std::vector<int32> openFrames;
    int32 last = barnacle->GetState();
    for (int32 frame = 1; frame <= 250; ++frame) {
        kit.Frames(1);
        if (barnacle->GetState() == Barnacle::kBarnacle_Open && last != Barnacle::kBarnacle_Open)
            openFrames.push_back(frame);
        last = barnacle->GetState();
    }
    ASSERT_GE(openFrames.size(), 3u);
    EXPECT_NEAR(openFrames[0], 32, 2) << "0.5 s closed first";
    // Then 0.5 s open and a full second closed each time.
    EXPECT_NEAR(openFrames[1] - openFrames[0], 92, 2);
    EXPECT_NEAR(openFrames[2] - openFrames[1], 92, 2);
    EXPECT_EQ(barnacle->GetTimeOffset(), 0.0f);
    EXPECT_FALSE(tbRootChildren::LiveOfClass<BarnacleProjectile>(kit.Env()).empty());
}

TEST(BarnacleTest, TriggerRangeKeepsItClosedUntilAHeroComes) {
    EnemyTestKit kit;
    Barnacle* barnacle = kit.Spawn<Barnacle>({{"TRIGGER_RANGE_X", "4"}}, tbVector3(0, 0, 0), tbVector3(1, 1, 1));
    TestHero* hero = kit.AddHero(tbVector3(12, 0, 0));
    kit.RunFor(3.0f);
    EXPECT_EQ(barnacle->GetState(), Barnacle::kBarnacle_Closed);
    EXPECT_TRUE(tbRootChildren::LiveOfClass<BarnacleProjectile>(kit.Env()).empty());
    hero->SetPosition(tbVector3(3, 0.5f, 0));
    kit.Frames(3);
    EXPECT_EQ(barnacle->GetState(), Barnacle::kBarnacle_Open);
    EXPECT_EQ(tbRootChildren::LiveOfClass<BarnacleProjectile>(kit.Env()).size(), 1u);
}

TEST(BarnacleTest, AProjectileEnteringWaterSlowsSinksAndWobbles) {
    EnemyTestKit kit;
    kit.AddSolid(4.0f, 14.0f, 0.0f, 6.0f, kWater);
    auto* shot = new BarnacleProjectile(kit.ScreenEnv(), tbVector3(3, 8, 0), tbVector3(6, 0, 0), false);
    kit.AddToScreen(shot);
    tbActorWatch watch(shot);
    f32 before = 0.0f;
    for (int32 i = 0; i < 120 && !shot->IsInWater(); ++i) {
        before = shot->GetVelocity().x;
        kit.Frames(1);
    }
    ASSERT_TRUE(shot->IsInWater());
    EXPECT_NEAR(shot->GetVelocity().x, before * 0.5f * (1.0f - 0.6f / 60.0f), 0.05f);
    EXPECT_LT(shot->GetVelocity().y, -1.9f);
    EXPECT_GT(shot->GetVelocity().y, -2.3f);
    kit.Frames(20);
    ASSERT_FALSE(watch.IsLeaving());
    EXPECT_NE(shot->GetWobble(), 0.0f) << "it wobbles while it sinks";
    EXPECT_LT(std::fabs(shot->GetWobble()), 0.2001f);
}

TEST(BarnacleTest, BlowsBatTheProjectileAfterATenthOfASecond) {
    const struct {
        int32 type;
        f32 knockX;
        int32 state;
        f32 vx, vy;
    } cases[] = {
        {5, 1.0f, BarnacleProjectile::kBarnacleShot_Reflected, -3.0f, 20.0f},
        {26, -1.0f, BarnacleProjectile::kBarnacleShot_Launched, -4.0f, 28.0f},
        {26, 1.0f, BarnacleProjectile::kBarnacleShot_Launched, 4.0f, 28.0f},
    };
    for (const auto& c : cases) {
        EnemyTestKit kit;
        auto* shot = new BarnacleProjectile(kit.ScreenEnv(), tbVector3(0, 10, 0), tbVector3(3, -5, 0), false);
        kit.AddToScreen(shot);
        tbActorWatch watch(shot);
        kit.Frames(1);
        shot->OnKilled(EnemyTestKit::Blow(c.type, tbVector3(), c.knockX));
        EXPECT_EQ(shot->GetStateComponent().GetPendingState(), BarnacleProjectile::kBarnacleShot_Fly) << "too soon";
        kit.Frames(6);
        shot->OnKilled(EnemyTestKit::Blow(c.type, tbVector3(), c.knockX));
        kit.Frames(1);
        ASSERT_EQ(shot->GetState(), c.state) << c.type;
        EXPECT_NEAR(shot->GetVelocity().x, c.vx, 1e-3f) << c.type;
        EXPECT_NEAR(shot->GetVelocity().y, c.vy, 1.0f) << c.type;
        EXPECT_TRUE(shot->GetCombat().GetAttackData().HasFlags(0x80000));
    }
}

TEST(BarnacleTest, ProjectileHitFlagsAndItsEnd) {
    EnemyTestKit kit;
    auto* shot = new BarnacleProjectile(kit.ScreenEnv(), tbVector3(0, 10, 0), tbVector3(0, 20, 0), false);
    kit.AddToScreen(shot);
    tbActorWatch watch(shot);
    const struct {
        int32 type;
        uint32 flags;
    } cases[] = {{4, 0}, {34, 0}, {35, 0}, {40, 0}, {27, 1}, {5, 0x101}, {2, 0x101}};
    for (const auto& c : cases)
        EXPECT_EQ(shot->GetHitFlags(EnemyTestKit::Blow(c.type, tbVector3())), c.flags) << c.type;
    kit.Frames(1);
    shot->OnAttackLanded(nullptr, 0x4);
    kit.Frames(1);
    EXPECT_FALSE(watch.IsLeaving()) << "only a damaging strike ends it";
    shot->OnAttackLanded(nullptr, 0x1);
    kit.Frames(2);
    EXPECT_TRUE(watch.IsLeaving() || watch.IsDeleted());
}

}  // namespace

}  // namespace BarnacleTests
