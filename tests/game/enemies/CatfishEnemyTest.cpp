// The catfish: the range from "tileRange" and the start swimming for a negative one, the lurk
// that wakes with no hero about, "onExitRange" and "NOTINWATER", no hits while hidden, the
// knock-back that turns its swim round, the probe bounces (x -0.25, y -0.5), the drift with a
// water layer and the flop on dry ground.
#include <gtest/gtest.h>

#include <cmath>

#include "EnemyTestKit.h"
#include "HeldWaterLayer.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "enemies/CatfishEnemy.h"
#include "physics/tbPhysicsComponentBox2D.h"

namespace CatfishEnemyTests {

namespace {

using C = CatfishEnemy;
constexpr uint32 kWater = 0x100;

C* Spawn(EnemyTestKit& kit, const EnemyTestKit::Properties& keys, const tbVector3& at) {
    return kit.Spawn<C>(keys, at, tbVector3(1, 1, 1));
}

TEST(CatfishEnemyTest, RangeAndFirstState) {
    const struct {
        const char* tiles;
        f32 range;
        int32 state;
    } cases[] = {{nullptr, 4.8f, C::kCatfishState_Lurk},
                 {"0", 4.8f, C::kCatfishState_Lurk},
                 {"3", 4.8f, C::kCatfishState_Lurk},
                 {"5", 8.0f, C::kCatfishState_Lurk},
                 {"-1", 4.8f, C::kCatfishState_Swim}};
    for (const auto& c : cases) {
        EnemyTestKit kit;
        EnemyTestKit::Properties keys = {{"NOTINWATER", "1"}};
        if (c.tiles) keys.push_back({"tileRange", c.tiles});
        C* fish = Spawn(kit, keys, tbVector3(0, 3, 0));
        EXPECT_NEAR(fish->GetRange(), c.range, 1e-4f) << (c.tiles ? c.tiles : "none");
        EXPECT_EQ(fish->GetStateComponent().GetPendingState(), c.state) << (c.tiles ? c.tiles : "none");
    }
}

TEST(CatfishEnemyTest, BackInTheWaterAfterAFlopItHasItsCollisionFlagsAgain) {
    EnemyTestKit kit;
    C* fish = Spawn(kit, {{"NOTINWATER", "1"}}, tbVector3(0, 3, 0));
    kit.Frames(1);
    ASSERT_NE(fish->GetPhysicsCharacter(), nullptr);
    const uint64 swimming = fish->GetPhysicsCharacter()->GetCollisionFlags();
    fish->GetStateComponent().SetState(C::kCatfishState_Flop);
    kit.Frames(2);
    ASSERT_EQ(fish->GetState(), C::kCatfishState_Flop);
    ASSERT_NE(fish->GetPhysicsCharacter()->GetCollisionFlags(), swimming) << "the flop drops its flags";
    fish->GetStateComponent().SetState(C::kCatfishState_Swim);
    kit.Frames(1);
    ASSERT_EQ(fish->GetState(), C::kCatfishState_Swim);
    EXPECT_EQ(fish->GetPhysicsCharacter()->GetCollisionFlags(), swimming);
}

TEST(CatfishEnemyTest, WithNoHeroTheDistanceIsZeroAndItWakes) {
    EnemyTestKit kit;
    kit.AddSolid(-10.0f, 10.0f, 0.0f, 6.0f, kWater);
    C* fish = Spawn(kit, {}, tbVector3(0, 3, 0));
    EXPECT_EQ(fish->GetHeroDistance(), 0.0f);
    kit.Frames(3);
    EXPECT_EQ(fish->GetState(), C::kCatfishState_Appear);
    EXPECT_EQ(fish->GetHitFlags(EnemyTestKit::Blow(2, tbVector3())), 0u) << "no hits while it flickers in";
    kit.RunFor(1.1f);
    EXPECT_EQ(fish->GetState(), C::kCatfishState_Swim);
    EXPECT_TRUE(fish->GetAnim()->IsVisible());
    EXPECT_EQ(fish->GetHitFlags(EnemyTestKit::Blow(2, tbVector3())), 1u);
    EXPECT_EQ(fish->GetHitFlags(EnemyTestKit::Blow(4, tbVector3())), 0x41u);
}

TEST(CatfishEnemyTest, ADryPoolKeepsItHiddenUnlessNotInWater) {
    for (bool notInWater : {false, true}) {
        EnemyTestKit kit;
        kit.AddHero(tbVector3(2, 0, 0));
        EnemyTestKit::Properties keys;
        if (notInWater) keys.push_back({"NOTINWATER", "1"});
        C* fish = Spawn(kit, keys, tbVector3(0, 3, 0));
        kit.RunFor(1.5f);
        if (!notInWater) {
            EXPECT_EQ(fish->GetState(), C::kCatfishState_Lurk);
            EXPECT_FALSE(fish->GetAnim()->IsVisible());
            continue;
        }
        // It appears and swims, and out of water for 0.1 s it starts flopping.
        EXPECT_TRUE(fish->GetState() == C::kCatfishState_Swim || fish->GetState() == C::kCatfishState_Flop);
        kit.RunFor(0.3f);
        EXPECT_EQ(fish->GetState(), C::kCatfishState_Flop);
    }
}

TEST(CatfishEnemyTest, OnExitRangeWaitsUntilTheHeroLeaves) {
    EnemyTestKit kit;
    kit.AddSolid(-18.0f, 18.0f, 0.0f, 6.0f, kWater);
    TestHero* hero = kit.AddHero(tbVector3(2, 0, 0));
    C* fish = Spawn(kit, {{"onExitRange", "TRUE"}}, tbVector3(0, 3, 0));
    kit.RunFor(1.0f);
    EXPECT_EQ(fish->GetState(), C::kCatfishState_WaitExit);
    hero->SetPosition(tbVector3(14, 0.5f, 0));
    kit.Frames(3);
    EXPECT_EQ(fish->GetState(), C::kCatfishState_Appear);
}

TEST(CatfishEnemyTest, AKnockBackTurnsItsSwimToTheBlowsWay) {
    const struct {
        f32 vx, vy, knockX, knockY, ex, ey;
    } cases[] = {{-3, 1, 1, 0.5f, 3, 1}, {3, 1, -1, 0.5f, -3, 1}, {3, 1, 1, -0.5f, 3, -1}, {-3, -1, -1, -0.5f, -3, -1}};
    for (const auto& c : cases) {
        EnemyTestKit kit;
        C* fish = Spawn(kit, {{"tileRange", "-1"}, {"NOTINWATER", "1"}}, tbVector3(0, 3, 0));
        fish->SetSwimVelocity(tbVector3(c.vx, c.vy, 0));
        AttackData blow = EnemyTestKit::Blow(2, tbVector3(), c.knockX);
        blow.SetKnockbackDir(tbVector3(c.knockX, c.knockY, 0));
        fish->OnDamaged(blow);
        EXPECT_EQ(fish->GetSwimVelocity().x, c.ex) << c.vx << " " << c.knockX;
        EXPECT_EQ(fish->GetSwimVelocity().y, c.ey) << c.vy << " " << c.knockY;
    }
}

TEST(CatfishEnemyTest, ProbesThatFindNoWaterBounceTheSwim) {
    EnemyTestKit kit;
    // The pool starts just past the reach of both probes: the next move would leave the water
    // both ways, and the pool's box turns the swim back toward it first.
    kit.AddSolid(1.5f, 10.0f, 0.0f, 4.0f, kWater);
    C* fish = Spawn(kit, {{"tileRange", "-1"}}, tbVector3(0, 2.0f, 0));
    kit.Frames(1);
    ASSERT_EQ(fish->GetState(), C::kCatfishState_Swim);
    fish->SetSwimVelocity(tbVector3(-8.0f, 5.0f, 0.0f));
    kit.Frames(1);
    EXPECT_NEAR(fish->GetSwimVelocity().x, 8.0f * -0.25f, 1e-3f) << "turned toward the pool, then damped";
    EXPECT_NEAR(fish->GetSwimVelocity().y, 5.0f * -0.5f, 1e-3f);
}

TEST(CatfishEnemyTest, ItDriftsWithAMovingWaterLayer) {
    EnemyTestKit kit;
    tbPhysicsComponentBox2D* water = kit.AddSolid(-10.0f, 10.0f, 0.0f, 6.0f, kWater);
    HeldWaterLayer layer(water);
    // Only a fish outside the water's body is steered by it: start just above the surface.
    C* fish = Spawn(kit, {{"tileRange", "-1"}, {"NOTINWATER", "1"}},
                    tbVector3(0, water->GetPosition().y + water->GetHalfExtents().y + 0.3f, 0));
    kit.Frames(2);
    ASSERT_EQ(fish->GetState(), C::kCatfishState_Swim);
    layer.m_lastStep = tbVector3(0.05f, 0.0f, 0.0f);
    fish->SetSwimVelocity(tbVector3());
    kit.Frames(1);
    EXPECT_NEAR(fish->GetSwimVelocity().x, 0.05f * 0.85f * 60.0f, 0.3f);
}

}  // namespace

}  // namespace CatfishEnemyTests
