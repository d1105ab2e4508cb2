// The amphibian: its choice by the roll and the nearest hero's distance, the hop that loses
// its speed at the screen edge, the charge that leaps at 12 whatever the distance, the glow that
// flickers 3 frames in 7, the sleep that only a hit ends, and the knock-back that shortens the
// think time.
#include <gtest/gtest.h>

#include <cmath>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "enemies/AmphibianEnemy.h"
#include "math/tbRandom.h"
#include "tbActorWatch.h"

namespace AmphibianEnemyTests {

namespace {

class AmphibianEnemyTest : public ::testing::Test {
protected:
    EnemyTestKit m_kit;
};

TEST_F(AmphibianEnemyTest, ChoosesByTheRollAndTheHerosDistance) {
    TestHero* hero = m_kit.AddHero(tbVector3(0.0f, 0.0f, 0.0f));
    (void)hero;
    AmphibianEnemy* frog = m_kit.Spawn<AmphibianEnemy>({}, tbVector3(5.0f, 0.0f, 0.0f), tbVector3(1, 1, 1));
    m_kit.Frames(1);
    const struct {
        f32 distance;
        uint32 seed;
    } cases[] = {{5.0f, 1}, {5.0f, 2}, {5.0f, 3}, {11.0f, 1}, {11.0f, 2}, {11.0f, 3}, {15.0f, 1}, {15.0f, 2}};
    int32 hopsAway = 0, charges = 0, hops = 0;
    for (uint32 seed = 1; seed <= 60; ++seed) {
        for (const auto& c : cases) {
            if (c.seed != 1) continue;
            tbRandom::Seed(seed);
            const int32 roll = int32(tbRandom::Next() % 30);
            tbRandom::Seed(seed);
            frog->SetPosition(tbVector3(c.distance, frog->GetPosition().y, 0.0f));
            frog->SetThinkTimer(0.0f);
            ASSERT_TRUE(frog->ChooseNextAction());
            const int32 expected = (roll < 14 && c.distance < 12.0f) ? AmphibianEnemy::kAmphibian_HopAway
                                   : c.distance < 10.0f              ? AmphibianEnemy::kAmphibian_ShockCharge
                                                                     : AmphibianEnemy::kAmphibian_Hop;
            EXPECT_EQ(frog->GetStateComponent().GetPendingState(), expected) << c.distance << " roll " << roll;
            EXPECT_GE(frog->GetThinkTimer(), AmphibianEnemy::kThinkMin);
            EXPECT_LE(frog->GetThinkTimer(), AmphibianEnemy::kThinkMin + AmphibianEnemy::kThinkSpread);
            hopsAway += expected == AmphibianEnemy::kAmphibian_HopAway;
            charges += expected == AmphibianEnemy::kAmphibian_ShockCharge;
            hops += expected == AmphibianEnemy::kAmphibian_Hop;
        }
    }
    EXPECT_GT(hopsAway, 0);
    EXPECT_GT(charges, 0);
    EXPECT_GT(hops, 0);
    frog->SetThinkTimer(0.1f);
    EXPECT_FALSE(frog->ChooseNextAction()) << "it acts only once its think time is over";
}

TEST_F(AmphibianEnemyTest, ChargesGlowingThenLeapsAtTwelve) {
    m_kit.AddHero(tbVector3(-4.0f, 0.0f, 0.0f));
    AmphibianEnemy* frog = m_kit.Spawn<AmphibianEnemy>({}, tbVector3(2.0f, 0.0f, 0.0f), tbVector3(-1, 1, 1));
    tbActorWatch watch(frog);
    m_kit.Frames(1);
    frog->GetStateComponent().SetState(AmphibianEnemy::kAmphibian_ShockCharge);
    int32 litFrames = 0, frames = 0;
    while (frog->GetState() != AmphibianEnemy::kAmphibian_ShockLeap && frames < 60) {
        m_kit.Frames(1);
        ++frames;
        if (frog->GetState() == AmphibianEnemy::kAmphibian_ShockCharge) {
            litFrames += frog->IsLit() ? 1 : 0;
            EXPECT_EQ(frog->GetLightningFlash().IsEnabled(), !frog->IsLit());
        }
    }
    ASSERT_EQ(frog->GetState(), AmphibianEnemy::kAmphibian_ShockLeap);
    EXPECT_NEAR(frames, 16, 1) << "a quarter second of charge";
    EXPECT_NEAR(f32(litFrames) / f32(frames), 3.0f / 7.0f, 0.15f);
    EXPECT_TRUE(frog->IsFacingLeft()) << "it faces the hero";
    EXPECT_NEAR(frog->GetVelocity().x, -12.0f, 0.5f);
    for (int32 i = 0; i < 120 && frog->GetState() != AmphibianEnemy::kAmphibian_Idle; ++i) m_kit.Frames(1);
    EXPECT_EQ(frog->GetState(), AmphibianEnemy::kAmphibian_Idle);
    EXPECT_TRUE(frog->GetLightningFlash().IsEnabled()) << "the flash is back once the leap is over";
}

TEST_F(AmphibianEnemyTest, AHopThatReachesTheScreenEdgeDropsStraightDown) {
    // The view's right edge is 20 from the centre: a hop from 19 toward it loses its speed.
    AmphibianEnemy* frog = m_kit.Spawn<AmphibianEnemy>({}, tbVector3(19.3f, 0.0f, 0.0f), tbVector3(-1, 1, 1));
    m_kit.Frames(1);
    frog->GetStateComponent().SetState(AmphibianEnemy::kAmphibian_Hop);
    m_kit.Frames(3);
    EXPECT_EQ(frog->GetVelocity().x, 0.0f);
}

TEST_F(AmphibianEnemyTest, SleepsUntilHitThenIsKnockedBackAndThinksSooner) {
    m_kit.AddHero(tbVector3(-3.0f, 0.0f, 0.0f));
    AmphibianEnemy* frog =
        m_kit.Spawn<AmphibianEnemy>({{"SLEEP", "TRUE"}}, tbVector3(0.0f, 0.0f, 0.0f), tbVector3(1, 1, 1));
    tbActorWatch watch(frog);
    const f32 x = frog->GetPosition().x;
    m_kit.RunFor(2.0f);
    EXPECT_EQ(frog->GetState(), AmphibianEnemy::kAmphibian_Sleep);
    EXPECT_NEAR(frog->GetPosition().x, x, 1e-3f);
    frog->SetThinkTimer(0.8f);
    frog->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, frog->GetPosition() + tbVector3(2, 0, 0), -1.0f), 0);
    m_kit.Frames(1);
    EXPECT_EQ(frog->GetState(), AmphibianEnemy::kAmphibian_KnockBack);
    EXPECT_LE(frog->GetThinkTimer(), AmphibianEnemy::kThinkMin);
    EXPECT_EQ(frog->GetCombat().GetHealth(), 1.0f);
    m_kit.Frames(2);
    EXPECT_LT(frog->GetPosition().x, x) << "struck from the right it flies left";
    m_kit.RunFor(1.5f);
    EXPECT_NE(frog->GetState(), AmphibianEnemy::kAmphibian_Sleep);
    EXPECT_NE(frog->GetState(), AmphibianEnemy::kAmphibian_KnockBack);
}

TEST_F(AmphibianEnemyTest, AnswersHitsUntilItDies) {
    AmphibianEnemy* frog = m_kit.Spawn<AmphibianEnemy>({}, tbVector3(0.0f, 0.0f, 0.0f), tbVector3(1, 1, 1));
    EXPECT_TRUE(frog->IsFacingLeft()) << "placed with a positive x it faces left";
    m_kit.Frames(1);
    EXPECT_EQ(frog->GetHitFlags(EnemyTestKit::Blow(1, tbVector3())), 0x41u);
    frog->GetCombat().SetDead(true);
    EXPECT_EQ(frog->GetHitFlags(EnemyTestKit::Blow(1, tbVector3())), 0u);
}

}  // namespace

}  // namespace AmphibianEnemyTests
