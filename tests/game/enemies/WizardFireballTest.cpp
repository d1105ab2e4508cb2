// The fireball: the long-shot achievement by how far the kill was from the cast, what it
// answers, and the batted ball that turns on its caster's side and bursts in time.
#include <gtest/gtest.h>

#include <cmath>

#include "AchievementLog.h"
#include "EnemyTestKit.h"
#include "combat/AttackData.h"
#include "enemies/WizardFireball.h"
#include "tbActorWatch.h"

namespace WizardFireballTests {

namespace {

using WF = WizardFireball;

class WizardFireballTest : public ::testing::Test {
protected:
    WF* Cast(const tbVector3& at, const tbVector3& velocity, int32 kind) {
        auto* ball = m_kit.Shoot<WF>(at, velocity, kind);
        return ball;
    }
    EnemyTestKit m_kit{false};
};

TEST_F(WizardFireballTest, AKillFarFromTheCastEarnsTheLongShot) {
    const struct {
        f32 distance;
        int32 unlocks;
    } cases[] = {{31.0f, 0}, {33.0f, 1}};
    for (const auto& c : cases) {
        AchievementLog log;
        WF* ball = Cast(tbVector3(0.0f, 4.0f, 0.0f), tbVector3(20.0f, 0.0f, 0.0f), MagicProjectile::kKind_Hero);
        for (int32 i = 0; i < 200 && ball->GetPosition().x < c.distance; ++i) m_kit.Frames(1);
        ASSERT_EQ(ball->GetState(), MagicProjectile::kState_Flying) << c.distance;
        // The kill is counted as it lands; the burst ball may be gone within the frame.
        ball->OnAttackLanded(nullptr, 0x200 | 1);
        EXPECT_TRUE(ball->HasKilled());
        tbActorWatch watch(ball);
        m_kit.Frames(1);
        EXPECT_TRUE(watch.IsDeleted() || ball->GetState() == MagicProjectile::kState_Ending) << c.distance;
        EXPECT_EQ(log.Count(WF::kLongShotAchievement), c.unlocks) << c.distance;
    }
}

TEST_F(WizardFireballTest, WhatItAnswers) {
    WF* ball = Cast(tbVector3(0.0f, 4.0f, 0.0f), tbVector3(-10.0f, 0.0f, 0.0f), MagicProjectile::kKind_Wizard);
    WF* other = Cast(tbVector3(0.0f, 8.0f, 0.0f), tbVector3(-10.0f, 0.0f, 0.0f), MagicProjectile::kKind_Wizard);
    m_kit.Frames(1);
    const struct {
        int32 type;
        uint64 flags;
        uint32 charging, flying;
    } cases[] = {{34, 0, 0, 0}, {28, 0, 0, 0},  {46, 0, 0, 0}, {1, 0, 0, 0},  {1, 0x100000, 1, 1}, {6, 0, 1, 1},
                 {2, 0, 1, 1},  {5, 0, 0, 257}, {4, 0, 0, 0},  {40, 0, 0, 0}, {3, 0, 0, 1}};
    for (const auto& c : cases) {
        const AttackData blow = EnemyTestKit::Blow(c.type, tbVector3(), 1.0f, 1.0f, c.flags);
        EXPECT_EQ(ball->GetHitFlags(blow), c.charging) << c.type;
    }
    ball->Release();
    m_kit.Frames(1);
    for (const auto& c : cases) {
        const AttackData blow = EnemyTestKit::Blow(c.type, tbVector3(), 1.0f, 1.0f, c.flags);
        EXPECT_EQ(ball->GetHitFlags(blow), c.flying) << c.type;
    }
    AttackData sameWay = EnemyTestKit::Blow(2, tbVector3(), -1.0f);
    sameWay.SetAttacker(other);
    EXPECT_EQ(ball->GetHitFlags(sameWay), 0u) << "a spell flying the same way passes through";
    AttackData facing = EnemyTestKit::Blow(2, tbVector3(), 1.0f);
    facing.SetAttacker(other);
    EXPECT_EQ(ball->GetHitFlags(facing), 1u);
}

TEST_F(WizardFireballTest, ABatSendsAWizardsBallBackAtEnemiesAndItBurstsInTime) {
    WF* ball = Cast(tbVector3(0.0f, 4.0f, 0.0f), tbVector3(-20.0f, 0.0f, 0.0f), MagicProjectile::kKind_Wizard);
    tbActorWatch watch(ball);
    m_kit.Frames(1);
    ball->Release();
    m_kit.Frames(2);
    ASSERT_EQ(ball->GetState(), MagicProjectile::kState_Flying);
    EXPECT_EQ(ball->GetCombat().GetAttackMask(), MagicProjectile::kHitsHeroes);
    ball->OnKilled(EnemyTestKit::Blow(5, tbVector3(), 1.0f));
    m_kit.Frames(1);
    ASSERT_EQ(ball->GetState(), WF::kState_Reflected);
    EXPECT_FALSE(ball->IsFacingLeft()) << "it turns to the bat's side";
    EXPECT_EQ(ball->GetCombat().GetAttackMask(), MagicProjectile::kHitsEnemies);
    EXPECT_NE(ball->GetCombat().GetAttackData().GetFlags() & 0x80000u, 0u);
    EXPECT_FLOAT_EQ(ball->GetCombat().GetHealth(), 1.0f);
    EXPECT_GT(ball->GetPosition().x, -1.0f + 0.0f) << "flying right now";
    m_kit.RunFor(5.1f);
    // Burst by now; gone once its "explode" has played.
    EXPECT_TRUE(watch.IsLeaving() || watch.IsDeleted() || ball->GetState() == MagicProjectile::kState_Ending);
    m_kit.RunFor(1.0f);
    EXPECT_TRUE(watch.IsLeaving() || watch.IsDeleted());
}

TEST_F(WizardFireballTest, AnyOtherKillBurstsIt) {
    WF* ball = Cast(tbVector3(0.0f, 4.0f, 0.0f), tbVector3(-20.0f, 0.0f, 0.0f), MagicProjectile::kKind_Wizard);
    m_kit.Frames(1);
    ball->Release();
    m_kit.Frames(1);
    ball->OnKilled(EnemyTestKit::Blow(1, tbVector3()));
    tbActorWatch watch(ball);
    m_kit.Frames(1);
    if (!watch.IsDeleted()) {
        EXPECT_EQ(ball->GetState(), MagicProjectile::kState_Ending);
        EXPECT_EQ(ball->GetTypeKey(), 0) << "a burst ball is no longer found as a spell";
    }
}

}  // namespace

}  // namespace WizardFireballTests
