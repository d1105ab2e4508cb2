// The hermit crab: its hit answers by kind and state, the walk round a block (wrapping at its
// outer corners, climbing at a wall), the placement on a ceiling, the shell it leaves and the
// kick that sends the shell bouncing, the steel crab removed at its last health, and the flipped
// crab that lies where it fell.
#include <gtest/gtest.h>

#include <cmath>

#include "EnemyTestKit.h"
#include "anim/tbAnimComponent.h"
#include "enemies/HermitCrabEnemy.h"
#include "tbActorWatch.h"
#include "math/tbMathUtil.h"

namespace HermitCrabEnemyTests {

namespace {

class HermitCrabEnemyTest : public ::testing::Test {
protected:
    EnemyTestKit m_kit;
};

TEST_F(HermitCrabEnemyTest, HitAnswersByKindAndState) {
    HermitCrabEnemy* crab = m_kit.Spawn<HermitCrabEnemy>({}, tbVector3(0, 0, 0), tbVector3(1, 1, 1), 0.0f);
    HermitCrabEnemy* steel =
        m_kit.Spawn<HermitCrabEnemy>({{"STEEL", "1"}}, tbVector3(4, 0, 0), tbVector3(1, 1, 1), 0.0f);
    m_kit.Frames(2);
    const uint32 base = crab->EnemyEntity::GetHitFlags(EnemyTestKit::Blow(1, tbVector3()));
    ASSERT_NE(base, 0u);
    const struct {
        bool steel;
        bool shell;
        int32 type;
        uint32 flags;
    } cases[] = {
        {true, false, 1, 70},    {true, false, 27, 68},   {true, false, 31, base}, {true, false, 39, base},
        {false, false, 1, base}, {false, true, 1, 0},     {false, true, 4, base},  {false, true, 5, base},
        {false, true, 19, base}, {false, true, 20, base}, {false, true, 26, base}, {false, true, 34, base},
        {false, true, 35, 0},
    };
    for (const auto& c : cases) {
        HermitCrabEnemy* who = c.steel ? steel : crab;
        who->GetStateComponent().ForceState(c.shell ? HermitCrabEnemy::kCrabState_Shell
                                                    : HermitCrabEnemy::kCrabState_Walk);
        EXPECT_EQ(who->GetHitFlags(EnemyTestKit::Blow(c.type, tbVector3())), c.flags)
            << (c.steel ? "steel " : "") << (c.shell ? "shell " : "") << c.type;
    }
}

TEST(HermitCrabEnemySceneTest, WalksRoundABlock) {
    EnemyTestKit kit(false);
    kit.AddSolid(-2.0f, 2.0f, -2.0f, 0.0f);
    HermitCrabEnemy* crab = kit.Spawn<HermitCrabEnemy>({}, tbVector3(0, 0, 0), tbVector3(1, 1, 1), 0.0f);
    tbActorWatch watch(crab);
    f32 low = 100.0f, left = 100.0f, right = -100.0f;
    f32 turned = 0.0f;
    for (int32 i = 0; i < 12 * 60 && !watch.IsLeaving(); ++i) {
        kit.Frames(1);
        const tbVector3 p = crab->GetPosition();
        low = std::min(low, p.y);
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        turned = std::max(turned, std::fabs(crab->GetAngle()));
        ASSERT_NE(crab->GetState(), HermitCrabEnemy::kCrabState_Fall) << "it keeps to the block, frame " << i;
    }
    EXPECT_GE(turned, kPi * 0.5f - 1e-3f) << "it wrapped round a corner";
    EXPECT_GT(right, 2.0f) << "down the block's right side";
    EXPECT_LT(low, -1.0f);
    EXPECT_LT(right, 3.5f);
    EXPECT_GT(low, -4.0f);
    (void)left;
}

TEST_F(HermitCrabEnemyTest, PlacedOnACeilingItStartsHigherAndWalksAlongIt) {
    m_kit.AddSolid(-10.0f, 10.0f, 6.0f, 8.0f);
    HermitCrabEnemy* upright = m_kit.Spawn<HermitCrabEnemy>({}, tbVector3(-6, 0, 0), tbVector3(1, 1, 1), 0.0f);
    HermitCrabEnemy* crab = m_kit.Spawn<HermitCrabEnemy>({}, tbVector3(-6, 6.0f - 1.6f, 0), tbVector3(1, 1, 1), kPi);
    tbActorWatch watch(crab);
    EXPECT_NEAR(crab->GetPosition().y - upright->GetPosition().y, 6.0f - 1.6f + 0.2f, 0.02f);
    const f32 x = crab->GetPosition().x, y = crab->GetPosition().y;
    m_kit.RunFor(1.0f);
    ASSERT_FALSE(watch.IsLeaving());
    EXPECT_EQ(crab->GetState(), HermitCrabEnemy::kCrabState_Walk);
    EXPECT_NEAR(crab->GetPosition().y, y, 0.2f) << "it clings to the ceiling";
    EXPECT_LT(crab->GetPosition().x, x - 1.5f) << "upside down, its forward is to the left";
}

TEST_F(HermitCrabEnemyTest, KilledItLeavesAShellThatAKickSendsBouncing) {
    HermitCrabEnemy* crab = m_kit.Spawn<HermitCrabEnemy>({}, tbVector3(0, 0, 0), tbVector3(1, 1, 1), 0.0f);
    tbActorWatch watch(crab);
    m_kit.Frames(2);
    crab->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, crab->GetPosition()), 0);
    m_kit.Frames(1);
    ASSERT_EQ(crab->GetState(), HermitCrabEnemy::kCrabState_Shell);
    EXPECT_FALSE(crab->GetCombat().IsAttackEnabled());
    m_kit.RunFor(1.0f);
    ASSERT_FALSE(watch.IsLeaving()) << "the shell stays";
    crab->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, crab->GetPosition()), 0);
    m_kit.Frames(1);
    EXPECT_EQ(crab->GetState(), HermitCrabEnemy::kCrabState_Shell) << "a plain blow does not reach the shell";
    crab->GetCombat().ReceiveHit(EnemyTestKit::Blow(5, crab->GetPosition(), -1.0f), 0);
    m_kit.Frames(2);
    ASSERT_EQ(crab->GetState(), HermitCrabEnemy::kCrabState_Kicked);
    EXPECT_EQ(crab->GetShellDirection().x, -1.0f);
    EXPECT_TRUE(crab->GetCombat().IsAttackEnabled());
    EXPECT_EQ(crab->GetCombat().GetAttackData().GetType(), 16);
    EXPECT_NEAR(std::fabs(crab->GetVelocity().x), HermitCrabEnemy::kKickSpeed, 1e-3f);
    EXPECT_NEAR(std::fabs(crab->GetVelocity().y), HermitCrabEnemy::kKickSpeed, 1e-3f);
    f32 low = 100.0f, high = -100.0f;
    bool rested = false;
    for (int32 i = 0; i < 4 * 60 && !rested; ++i) {
        m_kit.Frames(1);
        low = std::min(low, crab->GetPosition().x);
        high = std::max(high, crab->GetPosition().x);
        rested = crab->GetState() == HermitCrabEnemy::kCrabState_Shell;
    }
    EXPECT_TRUE(rested) << "it comes to rest again";
    EXPECT_GT(low, -EnemyTestKit::kRoomHalfX - 1.0f) << "it turned at the screen's edge";
    EXPECT_FALSE(crab->GetCombat().IsAttackEnabled());
}

TEST_F(HermitCrabEnemyTest, ASteelCrabGoesAtItsLastHealth) {
    HermitCrabEnemy* crab =
        m_kit.Spawn<HermitCrabEnemy>({{"STEEL", "1"}}, tbVector3(0, 0, 0), tbVector3(1, 1, 1), 0.0f);
    tbActorWatch watch(crab);
    m_kit.Frames(2);
    crab->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, crab->GetPosition()), 0);
    EXPECT_EQ(crab->GetCombat().GetHealth(), 1.0f);
    crab->GetCombat().ReceiveHit(EnemyTestKit::Blow(31, crab->GetPosition()), 0);
    m_kit.Frames(1);
    EXPECT_TRUE(watch.IsLeaving());
}

TEST_F(HermitCrabEnemyTest, AFlippedCrabLiesWhereItFellForGood) {
    HermitCrabEnemy* crab = m_kit.Spawn<HermitCrabEnemy>({}, tbVector3(0, 0, 0), tbVector3(1, 1, 1), 0.0f);
    tbActorWatch watch(crab);
    m_kit.Frames(2);
    crab->GetStateComponent().SetState(HermitCrabEnemy::kCrabState_Flipped);
    m_kit.Frames(2);
    EXPECT_GT(crab->GetVelocity().y, 0.0f) << "flipped up";
    m_kit.RunFor(2.0f);
    EXPECT_EQ(crab->GetState(), EnemyEntity::kState_Death);
    m_kit.RunFor(3.0f);
    EXPECT_FALSE(watch.IsLeaving());
}

}  // namespace

}  // namespace HermitCrabEnemyTests
