// The big fish: its hit table and the knock speeds of the blows that only push it (never slower
// than 1.25, 0 included), the hold 0.25 under the surface and the ride on a moving water layer,
// the dive toward a target below, the water's side and floor limits, the leap at a near target
// and its cooldown, and the flop and death of a fish on dry ground.
#include <gtest/gtest.h>

#include <cmath>

#include "EnemyTestKit.h"
#include "HeldWaterLayer.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "enemies/BigFish.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/WaterListener.h"
#include "tbActorWatch.h"

namespace BigFishTests {

namespace {

constexpr uint32 kWater = 0x100;

class BigFishTest : public ::testing::Test {
protected:
    /// A pool from x -10 to 10 whose surface is at y `top`.
    tbPhysicsComponentBox2D* Pool(f32 top = 8.0f) { return m_kit.AddSolid(-10.0f, 10.0f, 0.0f, top, kWater); }
    BigFish* Fish(const EnemyTestKit::Properties& keys, const tbVector3& at, f32 facing = 1.0f) {
        return m_kit.Spawn<BigFish>(keys, at, tbVector3(facing, 1, 1));
    }
    static tbPhysicsCharacterBox2D* Body(BigFish* fish) { return fish->GetCharacter(); }
    /// The top of the water body, as the fish reads it.
    static f32 Top(const tbPhysicsComponentBox2D* water) { return water->GetPosition().y + water->GetHalfExtents().y; }
    EnemyTestKit m_kit;
};

TEST_F(BigFishTest, HitTable) {
    BigFish* fish = Fish({}, tbVector3(0, 4, 0));
    const struct {
        int32 type;
        uint32 flags;
    } cases[] = {{6, 1}, {28, 1}, {31, 11}, {39, 11}, {29, 0}, {2, 10}, {4, 10}, {34, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(fish->GetHitFlags(EnemyTestKit::Blow(c.type, tbVector3())), c.flags) << c.type;
    fish->GetStateComponent().SetState(EnemyEntity::kState_Death, true);
    m_kit.Frames(1);
    EXPECT_EQ(fish->GetHitFlags(EnemyTestKit::Blow(28, tbVector3())), 10u);
}

TEST_F(BigFishTest, BlowsThatOnlyPushKeepAFloorSpeed) {
    BigFish* fish = Fish({}, tbVector3(0, 4, 0));
    const struct {
        int32 type;
        f32 vx, knockX, expectX;
    } cases[] = {
        {2, 0.0f, 1.0f, 1.25f},  {2, 0.0f, -1.0f, 1.25f},  // 0 counts as positive
        {2, 1.0f, 1.0f, 1.25f},  {2, 1.0f, -1.0f, -1.25f},  {2, 10.0f, -1.0f, -7.5f},
        {2, -10.0f, 1.0f, 7.5f}, {34, 3.0f, -1.0f, -25.0f}, {34, 0.0f, 0.5f, 12.5f},
    };
    for (const auto& c : cases) {
        Body(fish)->SetVelocity(tbVector3(c.vx, -4.0f, 0.0f));
        AttackData blow = EnemyTestKit::Blow(c.type, tbVector3(), c.knockX);
        fish->OnInvulnerabilityHit(blow);
        EXPECT_NEAR(Body(fish)->GetVelocity().x, c.expectX, 1e-4f) << c.type << " " << c.vx << " " << c.knockX;
        EXPECT_NEAR(Body(fish)->GetVelocity().y, 0.5f * 4.0f * 0.5f, 1e-4f) << "knock-back y x |vy| x 0.5";
    }
}

TEST_F(BigFishTest, ItFloatsUnderTheSurfaceAndRidesAMovingLayer) {
    tbPhysicsComponentBox2D* water = Pool();
    m_kit.AddHero(tbVector3(16, 9, 0));  // on the shore, above the water
    m_kit.AddSolid(12.0f, 20.0f, 0.0f, 9.0f);
    BigFish* fish = Fish({}, tbVector3(-6, Top(water) - 3.5f, 0), -1.0f);
    m_kit.RunFor(2.0f);
    ASSERT_EQ(fish->GetState(), BigFish::kFish_Swim);
    EXPECT_TRUE(fish->IsSurfaced());
    EXPECT_NEAR(fish->GetPosition().y, Top(water) - 0.25f, 0.05f);

    // The layer's displacement of the frame is added on top of the hold under the surface.
    HeldWaterLayer layer(water);
    const f32 held = fish->GetPosition().y;
    // The motion asked in one update shows after the next physics step.
    layer.m_lastStep = tbVector3(0.0f, 0.1f, 0.0f);
    m_kit.Frames(2);
    EXPECT_NEAR(fish->GetPosition().y - held, 0.1f, 0.02f) << "it rides the rising water";
    layer.m_lastStep = tbVector3();
    m_kit.Frames(2);
    EXPECT_NEAR(fish->GetPosition().y, held, 0.02f);
}

TEST_F(BigFishTest, ItDivesTowardATargetBelowAndKeepsInsideItsWater) {
    tbPhysicsComponentBox2D* water = Pool(20.0f);
    m_kit.AddHero(tbVector3(0, 0, 0));
    BigFish* fish = Fish({}, tbVector3(0, 12, 0));
    m_kit.Frames(10);
    EXPECT_EQ(Body(fish)->m_acceleration.y, -15.0f);
    for (int32 i = 0; i < 40; ++i) {
        m_kit.Frames(1);
        EXPECT_GE(Body(fish)->GetVelocity().y, -8.0f - 1e-3f);
    }
    m_kit.RunFor(3.0f);
    EXPECT_GE(fish->GetPosition().x, fish->GetMinX() - 0.5f);
    EXPECT_LE(fish->GetPosition().x, fish->GetMaxX() + 0.5f);
    EXPECT_GE(fish->GetPosition().y, fish->GetFloorY() - 0.5f) << "held at the bottom of its water";
    EXPECT_NEAR(fish->GetMaxX(), 10.0f - Body(fish)->GetHalfExtents().x, 0.15f);
    EXPECT_NEAR(fish->GetFloorY(), water->GetPosition().y - water->GetHalfExtents().y + Body(fish)->GetHalfExtents().y,
                0.15f);
}

TEST_F(BigFishTest, ItLeapsAtANearTargetAndFallsBack) {
    tbPhysicsComponentBox2D* water = Pool();
    m_kit.AddSolid(12.0f, 20.0f, 0.0f, 9.0f);
    m_kit.AddHero(tbVector3(14, 9, 0));
    BigFish* fish = Fish({}, tbVector3(7, Top(water) - 0.5f, 0));
    f32 leapSpeed = 0.0f;
    for (int32 i = 0; i < 180 && leapSpeed == 0.0f; ++i) {
        m_kit.Frames(1);
        if (fish->GetState() == BigFish::kFish_Leap) leapSpeed = Body(fish)->GetVelocity().y;
    }
    ASSERT_GT(leapSpeed, 0.0f);
    EXPECT_GE(leapSpeed, 18.0f - 64.0f / 60.0f - 0.01f);
    EXPECT_LE(leapSpeed, 22.0f);
    for (int32 i = 0; i < 240 && fish->GetState() != BigFish::kFish_Swim; ++i) m_kit.Frames(1);
    ASSERT_EQ(fish->GetState(), BigFish::kFish_Swim) << "back in the water";
    EXPECT_GT(fish->GetLeapCooldown(), 0.9f);
}

TEST_F(BigFishTest, OnDryGroundItFlopsAndDiesAfterFiveSeconds) {
    BigFish* fish = Fish({{"USE_COLLISION", "1"}}, tbVector3(0, 3, 0));
    tbActorWatch watch(fish);
    EXPECT_FALSE(fish->IsPassThrough());
    uint32 category = 0, mask = 0;
    Body(fish)->GetCollisionFilter(category, mask);
    EXPECT_EQ(mask, 1u);
    for (int32 i = 0; i < 120 && fish->GetState() != BigFish::kFish_Flop; ++i) m_kit.Frames(1);
    ASSERT_EQ(fish->GetState(), BigFish::kFish_Flop);
    m_kit.RunFor(4.8f);
    EXPECT_EQ(fish->GetState(), BigFish::kFish_Flop);
    m_kit.RunFor(0.4f);
    EXPECT_EQ(fish->GetState(), EnemyEntity::kState_Death);
    EXPECT_TRUE(fish->GetCombat().IsDead());
    m_kit.RunFor(2.0f);
    EXPECT_TRUE(watch.IsLeaving() || watch.IsDeleted()) << "gone once the flash ran out";
}

TEST_F(BigFishTest, APassThroughFishMeetsNoLevel) {
    BigFish* fish = Fish({}, tbVector3(0, 3, 0));
    uint32 category = 0, mask = 0;
    Body(fish)->GetCollisionFilter(category, mask);
    EXPECT_EQ(category, 0x10u);
    EXPECT_EQ(mask, 0u);
    EXPECT_NEAR(fish->GetAnim()->GetOffset().z, -0.5f, 1e-5f);
}

}  // namespace

}  // namespace BigFishTests
