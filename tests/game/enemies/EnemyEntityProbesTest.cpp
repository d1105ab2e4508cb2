// The enemy base's probes and motion helpers on a test enemy and a beetle: the camera's room
// bounds ahead and below, the level probe next to the body, the screen edges, the player
// nearby, the friction that brakes and stops a character, and the lilypad launch.
#include <gtest/gtest.h>

#include "EnemyTestKit.h"
#include "TestEnemy.h"
#include "enemies/BeetleHopper.h"
#include "framework/gkEnv.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/JoltSource.h"
#include "scene/tbActor.h"

namespace EnemyEntityProbesTests {

namespace {

class EnemyEntityProbesTest : public ::testing::Test {
protected:
    TestEnemy* Enemy(f32 x, f32 y) {
        auto* enemy = new TestEnemy(m_kit.ScreenEnv(), nullptr, tbVector3(x, y, 0.0f), 1.0f);
        m_kit.AddToScreen(enemy);
        return enemy;
    }
    EnemyTestKit m_kit;
};

TEST_F(EnemyEntityProbesTest, RoomBoundsAheadAndBelow) {
    TestEnemy* enemy = Enemy(0.0f, 0.0f);
    const struct {
        f32 x, y, direction;
        bool leaving, below;
    } cases[] = {
        {19.3f, 0.0f, 1.0f, false, false},  {19.6f, 0.0f, 1.0f, true, false},   {19.6f, 0.0f, 0.0f, true, false},
        {19.6f, 0.0f, -1.0f, false, false}, {-19.6f, 0.0f, -1.0f, true, false}, {0.0f, -12.5f, 1.0f, false, true},
    };
    for (const auto& c : cases) {
        enemy->SetPosition(tbVector3(c.x, c.y, 0.0f));
        EXPECT_EQ(enemy->IsLeavingCameraBounds(c.direction), c.leaving) << c.x << " " << c.direction;
        EXPECT_EQ(enemy->IsBelowCameraBounds(), c.below) << c.y;
    }
    m_kit.Screen().Camera().SetUseBoundsOverride(false);
    EXPECT_FALSE(enemy->IsBelowCameraBounds()) << "no bounds to be below";
}

TEST(EnemyEntityProbesSceneTest, TheLevelProbeFindsDropsAndScreenEdges) {
    EnemyTestKit kit(false);
    kit.AddSolid(-4.0f, 4.0f, -2.0f, 0.0f);
    auto* enemy = new TestEnemy(kit.ScreenEnv(), nullptr, tbVector3(0.0f, 0.0f, 0.0f), 1.0f);
    kit.AddToScreen(enemy);
    const struct {
        f32 x;
        bool facingLeft;
        f32 offset;
        bool drop;
    } cases[] = {{0.0f, false, 1.5f, false}, {3.0f, false, 1.5f, true}, {3.0f, true, 1.5f, false},
                 {-3.0f, true, 1.5f, true},  {3.5f, false, 0.0f, true}, {2.5f, false, 0.0f, false}};
    for (const auto& c : cases) {
        enemy->SetPosition(tbVector3(c.x, enemy->GetPosition().y, 0.0f));
        if (c.facingLeft) {
            enemy->FaceLeft();
        } else {
            enemy->FaceRight();
        }
        EXPECT_EQ(enemy->TestCollisionAhead(2.0f, c.offset), c.drop) << c.x << (c.facingLeft ? " left" : " right");
    }
    EXPECT_FALSE(enemy->TestCollisionAt(2.0f, -1.0f)) << "the floor behind";
    const struct {
        f32 x, direction;
        bool past;
    } edges[] = {
        {18.5f, 1.0f, false}, {19.5f, 1.0f, true}, {19.5f, 0.0f, false}, {-19.5f, -1.0f, true}, {-19.5f, 1.0f, false}};
    for (const auto& e : edges) {
        enemy->SetPosition(tbVector3(e.x, 0.0f, 0.0f));
        EXPECT_EQ(enemy->IsPastScreenEdge(e.direction, 0.0f), e.past) << e.x << " " << e.direction;
    }
}

TEST_F(EnemyEntityProbesTest, FrictionBrakesACharacterAndStopsItBelowOne) {
    BeetleHopper* beetle = m_kit.Spawn<BeetleHopper>({}, tbVector3(0, 0, 0), tbVector3(1, 1, 1));
    tbPhysicsCharacterBox2D* body = beetle->GetCharacter();
    ASSERT_NE(body, nullptr);
    body->SetVelocity(tbVector3(10.0f, -3.0f, 0.0f));
    body->m_acceleration = tbVector3(5.0f, -64.0f, 0.0f);
    beetle->ApplyDrag(32.0f, 0.0f);
    EXPECT_EQ(body->m_acceleration.x, -32.0f);
    EXPECT_EQ(body->m_acceleration.y, -64.0f) << "an axis of 0 is left alone";
    body->SetVelocity(tbVector3(-0.5f, 0.0f, 0.0f));
    beetle->ApplyDrag(32.0f, 0.0f);
    EXPECT_EQ(body->GetVelocity().x, 0.0f);
    EXPECT_EQ(body->m_acceleration.x, 0.0f);
}

struct TestPad : public tbActor, public JoltSource {
    TestPad(tbEnv* env) : tbActor(env, nullptr) { SetTypeKey(EnemyEntity::kLilypadTypeKey); }
    f32 GetJoltSpeed() const override { return 9.0f; }
    f32 GetJoltTime() const override { return 0.5f; }
    void OnJumpedFrom() override { ++jumps; }
    int32 jumps = 0;
};

TEST_F(EnemyEntityProbesTest, AJoltingEnemyOnALilypadLaunchesFromIt) {
    auto* pad = new TestPad(m_kit.ScreenEnv());
    tbPhysicsComponentBox2D* padBody = tbPhysicsUtils::CreateBoxBody(
        m_kit.Env().GetPhysicsWorld(), pad,
        tbBoxBodyDef(tbVector3(0.0f, -1.0f, 0.0f), tbVector3(1, 0.5f, 1)).Filter(1, 0xffff).Static());
    pad->AttachPhysicsComponent(padBody, true);
    m_kit.AddToScreen(pad);
    BeetleHopper* beetle = m_kit.Spawn<BeetleHopper>({}, tbVector3(0, 0, 0), tbVector3(1, 1, 1));
    tbCollisionContact contact;
    contact.other = padBody;
    contact.self = beetle->GetPhysicsCharacter();
    contact.otherShape = padBody->GetPrimaryShape();
    contact.normal = tbVector3(0.0f, 1.0f, 0.0f);
    beetle->OnCollision(contact);
    EXPECT_EQ(beetle->GetStandingOn(), pad);
    EXPECT_FALSE(beetle->LaunchFromLilypad()) << "only an enemy that jolts";
    beetle->AddEnemyFlags(EnemyEntity::kEnemyFlag_Jolts);
    EXPECT_TRUE(beetle->LaunchFromLilypad());
    EXPECT_EQ(pad->jumps, 1);
    pad->SetTypeKey(0);
    EXPECT_FALSE(beetle->LaunchFromLilypad()) << "not on anything else";
}

}  // namespace

}  // namespace EnemyEntityProbesTests
