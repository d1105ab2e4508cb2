// The gear spell: a cog pinned between two walls turns at most once a cooldown and wears out
// after its thirtieth turn; what it answers; a bat knocks it up and a disc spins it.
#include <gtest/gtest.h>

#include <vector>

#include "tbActorWatch.h"
#include "EnemyTestKit.h"
#include "combat/AttackData.h"
#include "enemies/WizardGearBall.h"

namespace WizardGearBallTests {

namespace {

using WG = WizardGearBall;

class WizardGearBallTest : public ::testing::Test {
protected:
    WG* Cast(const tbVector3& at, f32 speed) {
        auto* ball = m_kit.Shoot<WG>(at, tbVector3(speed, 0.0f, 0.0f), MagicProjectile::kKind_Wizard);
        m_kit.Frames(1);
        ball->Release();
        m_kit.Frames(1);
        return ball;
    }
    EnemyTestKit m_kit{true};
};

TEST_F(WizardGearBallTest, PinnedBetweenWallsItTurnsAtMostOnceACooldownAndWearsOutAfterThirtyTurns) {
    m_kit.AddSolid(-8.0f, -0.72f, 0.0f, 6.0f);
    m_kit.AddSolid(0.72f, 8.0f, 0.0f, 6.0f);
    WG* ball = Cast(tbVector3(0.0f, 0.05f, 0.0f), 8.0f);
    std::vector<int32> turns;
    int32 last = 0;
    for (int32 frame = 0; frame < 600 && ball->GetState() != MagicProjectile::kState_Ending; ++frame) {
        m_kit.Frames(1);
        if (ball->GetReversals() != last) {
            last = ball->GetReversals();
            turns.push_back(frame);
        }
    }
    ASSERT_GE(turns.size(), 2u);
    for (size_t i = 1; i < turns.size(); ++i) {
        EXPECT_GE(turns[i] - turns[i - 1], 4) << "turn " << i << " came before the cooldown ran out";
    }
    EXPECT_EQ(ball->GetReversals(), WG::kMaxReversals + 1);
    EXPECT_EQ(ball->GetState(), MagicProjectile::kState_Ending);
}

TEST_F(WizardGearBallTest, WhatItAnswersAndHowBlowsMoveIt) {
    WG* ball = Cast(tbVector3(0.0f, 0.05f, 0.0f), 6.0f);
    m_kit.Frames(5);
    ASSERT_EQ(ball->GetState(), MagicProjectile::kState_Flying);
    const struct {
        int32 type;
        uint32 answer;
    } cases[] = {{5, 321}, {33, 321}, {26, 321}, {28, 0}, {27, 6}, {34, 0}, {1, 65}, {6, 65}};
    for (const auto& c : cases)
        EXPECT_EQ(ball->GetHitFlags(EnemyTestKit::Blow(c.type, tbVector3())), c.answer) << c.type;
    AttackData blow = EnemyTestKit::Blow(1, tbVector3(), 1.0f, 3.0f);
    ball->PrepareHit(blow);
    EXPECT_FLOAT_EQ(blow.GetDamage(), 0.0f) << "no blow wears its health";

    ball->OnDamaged(EnemyTestKit::Blow(5, tbVector3()));
    m_kit.Frames(2);
    EXPECT_EQ(ball->GetState(), WG::kState_Knocked);
    EXPECT_GT(ball->GetPosition().y, 0.3f) << "a bat knocks it up";
    ball->OnDamaged(EnemyTestKit::Blow(26, tbVector3()));
    m_kit.Frames(1);
    EXPECT_EQ(ball->GetState(), WG::kState_Spun);
    EXPECT_EQ(ball->GetHitCount(), 1);
    EXPECT_EQ(ball->GetHitFlags(EnemyTestKit::Blow(28, tbVector3())), 0x40001u) << "the reaper's blows pass a spun cog";
    m_kit.RunFor(WG::kSpinTime + 0.05f);
    EXPECT_EQ(ball->GetState(), WG::kState_Dropping);
    ball->OnDamaged(EnemyTestKit::Blow(6, tbVector3()));
    tbActorWatch watch(ball);
    m_kit.Frames(1);
    EXPECT_TRUE(watch.IsDeleted() || ball->GetState() == MagicProjectile::kState_Ending);
}

}  // namespace

}  // namespace WizardGearBallTests
