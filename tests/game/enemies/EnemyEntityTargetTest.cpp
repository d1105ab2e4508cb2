// The enemy base's questions about its target and the camera: every query without a player,
// the target's side, motion, ground, jump start and death, the stun of every player, the facing
// toward the screen centre, the view and the ray up or down, and the link an enemy's landed
// attack leaves on the player it struck.
#include <gtest/gtest.h>

#include "EnemyTestKit.h"
#include "TestEnemy.h"
#include "TestHero.h"
#include "combat/CombatCore.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "player/Player.h"
#include "scene/tbActor.h"
#include "tbActorWatch.h"
#include "world/tbGameCamera.h"

namespace EnemyEntityTargetTests {

namespace {

class EnemyEntityTargetTest : public ::testing::Test {
protected:
    TestEnemy* Enemy(f32 x, f32 y = 0.0f) {
        auto* enemy = new TestEnemy(m_kit.ScreenEnv(), nullptr, tbVector3(x, y, 0.0f), 1.0f);
        m_kit.AddToScreen(enemy);
        return enemy;
    }
    /// A hero standing on the floor at x, settled for a few frames.
    TestHero* Hero(f32 x) {
        TestHero* hero = m_kit.AddHero(tbVector3(x, 0.0f, 0.0f));
        m_kit.Frames(3);
        return hero;
    }
    tbPhysicsCharacterBox2D* Body(TestHero* hero) { return static_cast<tbPhysicsCharacterBox2D*>(hero->GetBody()); }
    EnemyTestKit m_kit;
};

TEST_F(EnemyEntityTargetTest, WithoutAPlayerEveryTargetQueryAnswersNo) {
    TestEnemy* enemy = Enemy(2.0f);
    EXPECT_EQ(enemy->GetTarget(), nullptr);
    EXPECT_EQ(enemy->GetTargetMoveX(), 0.0f);
    EXPECT_FALSE(enemy->IsOnSideOfTarget(1.0f));
    EXPECT_FALSE(enemy->IsTargetFalling());
    EXPECT_FALSE(enemy->IsTargetMovingVertically());
    EXPECT_FALSE(enemy->IsTargetOnGround());
    EXPECT_FALSE(enemy->IsTargetJumpStarting());
    EXPECT_FALSE(enemy->IsTargetAttackStarting());
    EXPECT_TRUE(enemy->AreAllPlayersPassing()) << "no player is left standing";
    enemy->StunAllPlayers();
}

TEST_F(EnemyEntityTargetTest, TheTargetsSideMotionGroundAndJumpStart) {
    TestHero* hero = Hero(0.0f);
    TestEnemy* enemy = Enemy(4.0f);
    ASSERT_NE(enemy->GetTarget(), nullptr);
    EXPECT_TRUE(enemy->IsTargetOnGround());
    EXPECT_TRUE(enemy->IsOnSideOfTarget(1.0f));
    EXPECT_FALSE(enemy->IsOnSideOfTarget(-1.0f));
    EXPECT_FALSE(enemy->IsOnSideOfTarget(0.0f)) << "no side";

    // Vertical speeds either side of the thresholds.
    const struct {
        f32 vy;
        bool falling, moving;
    } speeds[] = {{-0.02f, true, true},
                  {-0.01f, false, true},
                  {0.0f, false, false},
                  {0.0001f, false, false},
                  {0.001f, false, true}};
    for (const auto& c : speeds) {
        Body(hero)->SetVelocity(tbVector3(0.0f, c.vy, 0.0f));
        EXPECT_EQ(enemy->IsTargetFalling(), c.falling) << c.vy;
        EXPECT_EQ(enemy->IsTargetMovingVertically(), c.moving) << c.vy;
    }

    // The jump counts as starting for its first 0.2 s.
    hero->Enter(Player::kPlayerState_Jump, 0.1f);
    EXPECT_TRUE(enemy->IsTargetJumpStarting());
    hero->Enter(Player::kPlayerState_Jump, 0.25f);
    EXPECT_FALSE(enemy->IsTargetJumpStarting());
    EXPECT_FALSE(enemy->IsTargetAttackStarting()) << "the test hero has no attack start";
}

TEST_F(EnemyEntityTargetTest, TheTargetsMoveCountsOnlyTowardTheEnemy) {
    TestHero* hero = Hero(0.0f);
    TestEnemy* left = Enemy(-5.0f);
    TestEnemy* right = Enemy(5.0f);
    // The character's motion of its last step: a frame at a speed to the right.
    hero->SetInputEnabled(false);
    Body(hero)->SetVelocity(tbVector3(6.0f, 0.0f, 0.0f));
    m_kit.Frames(1);
    const f32 move = hero->GetBodyLastMove().x;
    ASSERT_GT(move, 0.0f);
    EXPECT_EQ(right->GetTargetMoveX(), move) << "own x - target x and the move share their sign";
    EXPECT_EQ(left->GetTargetMoveX(), 0.0f) << "moving away from the enemy on the left";
}

TEST_F(EnemyEntityTargetTest, AStunReachesEveryPlayerAndDeathsPassTheTest) {
    TestHero* hero = Hero(0.0f);
    TestEnemy* enemy = Enemy(4.0f);
    enemy->StunAllPlayers();
    EXPECT_NE(hero->GetLastScriptedHitFlags(), 0u) << "the scripted stun was sent";
    EXPECT_FALSE(enemy->AreAllPlayersPassing());
    hero->Enter(Player::kPlayerState_DeathDown);
    EXPECT_TRUE(enemy->AreAllPlayersPassing());
}

TEST_F(EnemyEntityTargetTest, FacingTheScreenCentreTheViewAndTheRays) {
    TestEnemy* enemy = Enemy(6.0f, 2.0f);
    const tbGameCamera* camera = m_kit.Env().GetGameCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(enemy->GetCameraPosition(), camera->GetPosition());
    const f32 centre = camera->GetPosition().x;
    enemy->FaceRight();
    enemy->FaceScreenCenter();
    EXPECT_EQ(enemy->IsFacingLeft(), centre < enemy->GetPosition().x);
    EXPECT_TRUE(enemy->IsFacingScreenCenter());
    enemy->FaceAwayFromScreenCenter();
    EXPECT_FALSE(enemy->IsFacingScreenCenter());
    // Straight above the centre the facing stays as it is.
    enemy->SetPosition(tbVector3(centre, 2.0f, 0.0f));
    const bool wasLeft = enemy->IsFacingLeft();
    enemy->FaceScreenCenter();
    EXPECT_EQ(enemy->IsFacingLeft(), wasLeft);

    EXPECT_FALSE(enemy->IsAboveView(0.0f));
    enemy->SetPosition(tbVector3(centre, 40.0f, 0.0f));
    EXPECT_TRUE(enemy->IsAboveView(0.0f));

    // The floor's top is y 0: from y 2 a ray 3 down meets it, one 1 down or 3 up meets nothing.
    enemy->SetPosition(tbVector3(centre, 2.0f, 0.0f));
    EXPECT_FALSE(enemy->TestCollisionDown(-3.0f));
    EXPECT_TRUE(enemy->TestCollisionDown(-1.0f));
    EXPECT_TRUE(enemy->TestCollisionDown(3.0f));
}

TEST_F(EnemyEntityTargetTest, ALandedAttackLinksThePlayerToTheEnemyUntilItGoes) {
    TestHero* hero = Hero(0.0f);
    TestEnemy* first = Enemy(3.0f);
    tbActorWatch watch(Enemy(-3.0f));
    const int32 refsBefore = first->GetReferences().GetSize();
    first->OnAttackLanded(&hero->GetCombat(), 1u);
    EXPECT_EQ(hero->GetLinkedEntity(), first);
    EXPECT_EQ(first->GetReferences().GetSize(), refsBefore + 1);
    auto* second = static_cast<TestEnemy*>(watch.Get());
    second->OnAttackLanded(&hero->GetCombat(), 1u);
    EXPECT_EQ(hero->GetLinkedEntity(), second) << "the link moves to the latest enemy";
    EXPECT_EQ(first->GetReferences().GetSize(), refsBefore) << "and leaves the first one's list";
    first->OnAttackLanded(&first->GetCombat(), 1u);
    EXPECT_EQ(hero->GetLinkedEntity(), second) << "a core that is no player's links nothing";
    second->SetFlag(tbActor::kFlag_DestroyPending);
    m_kit.Frames(2);
    ASSERT_TRUE(watch.IsDeleted());
    EXPECT_EQ(hero->GetLinkedEntity(), nullptr);
}

}  // namespace

}  // namespace EnemyEntityTargetTests
