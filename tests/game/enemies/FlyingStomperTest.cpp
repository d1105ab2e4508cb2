// The flying stomper: it lurks above the view, drops in through the level, rises once, falls
// and then cycles stomp, lift-off and fall. A stomp shakes the camera and throws two bombs out,
// the one that would leave the view thrown back across it; at death only the side-8 wall goes.
#include <gtest/gtest.h>

#include <string>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "enemies/FlyingStomper.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "objects/Bomb.h"
#include "physics/tbPhysicsShape.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbLevelWriter.h"
#include "tbSampleStruckObjects.h"
#include "world/tbGameCamera.h"

namespace FlyingStomperTests {

namespace {

class FlyingStomperTest : public ::testing::Test {
protected:
    // The screen walls are bodies of the level: a level of nothing but them.
    void SetUp() override {
        tbLevelWriter level;
        std::string error;
        ASSERT_TRUE(level.WriteFile("stomperArena.lvb", &error)) << error;
        m_kit.Env().LoadLevel("stomperArena.lvb");
        ASSERT_TRUE(tbSampleStruckObjects::WriteBundles(".", &error)) << error;
    }
    FlyingStomper* Spawn(f32 x, f32 facing) {
        return m_kit.Spawn<FlyingStomper>({}, tbVector3(x, 3.6f, 0.0f), tbVector3(facing, 1.0f, 1.0f));
    }
    /// Runs until the stomper enters `state`; false when it does not within `seconds`.
    bool RunUntil(FlyingStomper* stomper, int32 state, f32 seconds) {
        for (int32 i = 0; i < int32(seconds * 60.0f) && stomper->GetState() != state; ++i) m_kit.Frames(1);
        return stomper->GetState() == state;
    }
    // Bombs draw their flash through the render device.
    tbGLTestContext m_gl;
    EnemyTestKit m_kit;
};

TEST_F(FlyingStomperTest, BombsAreThrownBackAtTheEdgeOfTheView) {
    const struct {
        f32 x;
        tbVector3 right, left;
    } cases[] = {
        {0.0f, {10.0f, 24.0f, 0.0f}, {-10.0f, 24.0f, 0.0f}},
        {9.6f, {10.0f, 24.0f, 0.0f}, {-10.0f, 24.0f, 0.0f}},    // not more than 9.6 away yet
        {12.0f, {-20.0f, 42.0f, 0.0f}, {-10.0f, 24.0f, 0.0f}},  // right edge: the right bomb comes back
        {-12.0f, {10.0f, 24.0f, 0.0f}, {20.0f, 42.0f, 0.0f}},   // left edge: the left one does
    };
    for (const auto& c : cases) {
        const tbVector3 right = FlyingStomper::BombThrow(0, c.x, 0.0f), left = FlyingStomper::BombThrow(1, c.x, 0.0f);
        EXPECT_EQ(right.x, c.right.x) << c.x;
        EXPECT_EQ(right.y, c.right.y) << c.x;
        EXPECT_EQ(left.x, c.left.x) << c.x;
        EXPECT_EQ(left.y, c.left.y) << c.x;
    }
    EXPECT_EQ(FlyingStomper::BombThrow(0, 28.0f, 20.0f).x, 10.0f) << "distance counts from the camera";
    EXPECT_EQ(FlyingStomper::BombThrow(0, 30.0f, 20.0f).x, -20.0f);
}

TEST_F(FlyingStomperTest, DropsInRisesOnceThenStompsAndLiftsOff) {
    m_kit.AddHero(tbVector3(-15.0f, 0.0f, 0.0f));
    FlyingStomper* stomper = Spawn(0.0f, 1.0f);
    tbActorWatch watch(stomper);
    m_kit.Frames(2);
    EXPECT_EQ(stomper->GetState(), FlyingStomper::kStomperState_Lurk);
    EXPECT_GT(stomper->GetPosition().y, 20.0f) << "out of view above";
    ASSERT_TRUE(RunUntil(stomper, FlyingStomper::kStomperState_Drop, 1.4f));
    EXPECT_TRUE(m_kit.Env().GetScreenWall(4).IsValid());
    EXPECT_TRUE(m_kit.Env().GetScreenWall(8).IsValid());
    ASSERT_TRUE(RunUntil(stomper, FlyingStomper::kStomperState_Rise, 0.5f));
    m_kit.RunFor(1.0f);
    EXPECT_TRUE(stomper->IsSweating()) << "it strains after 0.75 s of its rise";
    ASSERT_TRUE(RunUntil(stomper, FlyingStomper::kStomperState_Drop, 1.2f));
    EXPECT_FALSE(stomper->IsSweating());
    const uint32 bombsBefore = m_kit.Env().CountActorsByType(Bomb::kTypeKey);
    ASSERT_TRUE(RunUntil(stomper, FlyingStomper::kStomperState_Stomp, 6.0f)) << "it lands on the floor";
    m_kit.Frames(1);
    EXPECT_EQ(m_kit.Env().CountActorsByType(Bomb::kTypeKey), bombsBefore + 2u);
    EXPECT_GT(m_kit.Screen().Camera().GetShakeCount(), 0);
    EXPECT_NEAR(stomper->GetPosition().y, FlyingStomper::kHalfHeight, 0.3f);
    m_kit.RunFor(2.3f);
    EXPECT_EQ(stomper->GetState(), FlyingStomper::kStomperState_Stomp);
    ASSERT_TRUE(RunUntil(stomper, FlyingStomper::kStomperState_LiftOff, 0.4f)) << "after 2.5 s of stomping";
    m_kit.Frames(2);
    EXPECT_TRUE(stomper->IsSweating());
    const f32 x = stomper->GetPosition().x;
    ASSERT_TRUE(RunUntil(stomper, FlyingStomper::kStomperState_Fall, 2.0f));
    EXPECT_GT(stomper->GetPosition().x, x + 3.0f) << "it drifted right, the way it faces";
    ASSERT_TRUE(RunUntil(stomper, FlyingStomper::kStomperState_Stomp, 3.0f));
    EXPECT_FALSE(watch.IsLeaving());
}

TEST_F(FlyingStomperTest, PlacedFacingLeftItStartsFurtherLeftAndDriftsLeft) {
    FlyingStomper* stomper = Spawn(4.0f, -1.0f);
    EXPECT_NEAR(stomper->GetPosition().x, 4.0f - 2.4f, 0.01f);
    EXPECT_TRUE(stomper->IsFacingLeft());
    EXPECT_EQ(stomper->GetDirection(), -1.0f);
}

TEST_F(FlyingStomperTest, TheSecondDefenceBoxTurnsOnlyTheReaperSpinAside) {
    g_saveSlot.uPlayerType = kPlayerType_Devedid;
    FlyingStomper* stomper = Spawn(0.0f, 1.0f);
    g_saveSlot.Reset(false);
    ASSERT_TRUE(stomper->IsAltCampaign());
    EXPECT_EQ(stomper->GetCombat().GetDefenseShapeCount(), 2);
    const tbVector3 at = stomper->GetPosition();
    const struct {
        uint8 box;
        int32 type;
        uint32 expect;
        const char* what;
    } cases[] = {
        {1, 27, 66u, "the spin bounces off the second box with its own answer"},
        {1, 1, 0u, "any other blow there is no hit"},
        {1, 4, 0u, "nor is a stomp"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stomper->GetCombat().ReceiveHit(EnemyTestKit::Blow(c.type, at), c.box), c.expect) << c.what;
    }
    EXPECT_NE(stomper->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, at), 0) & 0x1u, 0u)
        << "the main box takes the blow";
}

TEST_F(FlyingStomperTest, DeathRemovesOnlyTheSideEightWallAndTheStomper) {
    FlyingStomper* stomper = Spawn(0.0f, 1.0f);
    tbActorWatch watch(stomper);
    ASSERT_TRUE(RunUntil(stomper, FlyingStomper::kStomperState_Rise, 2.0f));
    for (int32 i = 0; i < 20 && stomper->GetState() != EnemyEntity::kState_Death; ++i) {
        stomper->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, stomper->GetPosition(), 1.0f, 4.0f), 0);
        m_kit.Frames(1);
        if (stomper->GetState() != EnemyEntity::kState_Death) m_kit.Frames(19);
    }
    ASSERT_EQ(stomper->GetState(), EnemyEntity::kState_Death) << "16 points of damage";
    EXPECT_EQ(m_kit.Env().GetScreenWall(8).GetCategoryBits(), 0u) << "the side-8 wall is gone";
    EXPECT_NE(m_kit.Env().GetScreenWall(4).GetCategoryBits(), 0u) << "the side-4 wall stays";
    m_kit.RunFor(1.6f);
    EXPECT_FALSE(watch.IsLeaving()) << "it stays for its 1.8 s flash";
    m_kit.RunFor(0.4f);
    EXPECT_TRUE(watch.IsLeaving() || watch.IsDeleted());
}

}  // namespace

}  // namespace FlyingStomperTests
