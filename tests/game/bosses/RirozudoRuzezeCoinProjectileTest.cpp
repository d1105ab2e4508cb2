// The rirozudo boss's coin: its hit answers, the reflecting blow that swaps its side and sends it
// back, and its roll: a wall ends it only on the floor.
#include <gtest/gtest.h>

#include <string>

#include "EnemyTestKit.h"
#include "bosses/RirozudoRuzezeCoinProjectile.h"
#include "combat/AttackData.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "tbActorWatch.h"
#include "tbSampleRirozudoBoss.h"

namespace RirozudoRuzezeCoinProjectileTests {

namespace {

using Coin = RirozudoRuzezeCoinProjectile;

class RirozudoRuzezeCoinProjectileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleRirozudoBoss::Write(".", &error)) << error;
    }
    EnemyTestKit m_kit;
};

TEST_F(RirozudoRuzezeCoinProjectileTest, HitAnswersByAttackType) {
    const struct {
        int32 type;
        uint32 answer;
    } cases[] = {{28, 0}, {29, 0}, {26, 1}, {34, 1}, {1, 6}, {2, 6}, {27, 6}};
    Coin* coin = m_kit.Shoot<Coin>(tbVector3(0.0f, 4.0f, 0.0f), tbVector3(1.0f, 0.0f, 0.0f));
    for (const auto& c : cases) {
        EXPECT_EQ(coin->GetHitFlags(EnemyTestKit::Blow(c.type, tbVector3())), c.answer) << c.type;
    }
}

TEST_F(RirozudoRuzezeCoinProjectileTest, AReflectingBlowSwapsItsSideAndSendsItBack) {
    const struct {
        uint32 maskBefore, maskAfter;
        f32 knockX;
        int32 player, playerAfter;
    } cases[] = {
        {0x5, 0x6, -0.5f, 0, 0},    // the heroes' bit becomes the enemies'
        {0x2, 0x1, 0.5f, -1, -1},   // and back
        {0x3, 0x3, 1.0f, 1, 1},     // both bits: no side to swap
        {0x4, 0x4, -1.0f, -1, -1},  // neither
    };
    for (const auto& c : cases) {
        Coin* coin = m_kit.Shoot<Coin>(tbVector3(0.0f, 4.0f, 0.0f), tbVector3(-3.0f, 0.0f, 0.0f));
        coin->GetCombat().SetAttackMask(c.maskBefore);
        AttackData blow = EnemyTestKit::Blow(34, tbVector3(), c.knockX);
        blow.SetPlayerIndex(c.player);
        coin->OnKilled(blow);
        EXPECT_EQ(coin->GetCombat().GetAttackMask(), c.maskAfter) << c.maskBefore;
        EXPECT_EQ(coin->GetCombat().GetAttackPlayerIndex(), c.playerAfter);
        EXPECT_FLOAT_EQ(coin->GetVelocity().x, c.knockX * Coin::kSendBackSpeed);
        EXPECT_FLOAT_EQ(coin->GetVelocity().y, Coin::kSendBackSpeed);
        m_kit.Frames(1);
        EXPECT_EQ(coin->GetState(), Coin::kState_SentBack);
    }
    Coin* coin = m_kit.Shoot<Coin>(tbVector3(0.0f, 4.0f, 0.0f), tbVector3(-3.0f, 0.0f, 0.0f));
    tbActorWatch ended(coin);
    coin->OnKilled(EnemyTestKit::Blow(2, tbVector3()));
    m_kit.Frames(2);
    EXPECT_EQ(ended.Get(), nullptr) << "any other killing blow ends it: it poofs and is gone";
}

TEST_F(RirozudoRuzezeCoinProjectileTest, AWallEndsItOnlyOnTheFloor) {
    m_kit.AddSolid(10.0f, 12.0f, 0.0f, 30.0f);
    // Thrown high at the wall: it goes on flying along it.
    Coin* high = m_kit.Shoot<Coin>(tbVector3(8.0f, 20.0f, 0.0f), tbVector3(20.0f, 10.0f, 0.0f));
    tbActorWatch highWatch(high);
    Coin* low = m_kit.Shoot<Coin>(tbVector3(0.0f, 1.5f, 0.0f), tbVector3(2.0f, 0.0f, 0.0f));
    tbActorWatch lowWatch(low);
    bool rolled = false, highEnded = false;
    for (int32 f = 0; f < 120 && !lowWatch.IsLeaving(); ++f) {
        m_kit.Frames(1);
        if (lowWatch.IsLeaving()) break;
        if (low->GetBody()->IsOnGround() && low->GetState() == Coin::kState_Rolling) {
            rolled = rolled || low->GetVelocity().x == Coin::kRollSpeed;
        }
        if (!highWatch.IsLeaving() && !high->GetBody()->IsOnGround()) {
            highEnded = highEnded || high->GetState() != Coin::kState_Rolling;
        }
    }
    EXPECT_TRUE(rolled) << "it rolls at 10 along its facing on the floor";
    EXPECT_FALSE(!lowWatch.IsLeaving()) << "the wall ahead on the floor ends it";
    EXPECT_FALSE(highEnded) << "a wall in the air does not";
}

}  // namespace

}  // namespace RirozudoRuzezeCoinProjectileTests
