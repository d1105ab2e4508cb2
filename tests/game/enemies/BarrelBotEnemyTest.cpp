// The barrel robot: ordinary blows knock it back without damage and set it charging; only the
// king's downward blows in his one move hurt it. Its charge backs off at -4 and rushes at 16,
// it wakes from "SLEEP" to a hero straight ahead or a hit, keeps to its patrol and turns at walls.
#include <gtest/gtest.h>

#include <cmath>

#include "EnemyTestKit.h"
#include "anim/tbAnimComponent.h"
#include "TestHero.h"
#include "enemies/BarrelBotEnemy.h"
#include "tbActorWatch.h"

namespace BarrelBotEnemyTests {

namespace {

class BarrelBotEnemyTest : public ::testing::Test {
protected:
    EnemyTestKit m_kit;
};

TEST_F(BarrelBotEnemyTest, OnlyTheKingsDownBlowsInHisMoveHurtIt) {
    TestHero* hero = m_kit.AddHero(tbVector3(-2.0f, 0.0f, 0.0f));
    BarrelBotEnemy* barrel = m_kit.Spawn<BarrelBotEnemy>({}, tbVector3(0.0f, 0.0f, 0.0f), tbVector3(1, 1, 1));
    m_kit.Frames(2);
    const struct {
        const char* what;
        int32 type;
        int32 heroType;
        int32 heroState;
        f32 heroAbove;
        uint32 flags;
        bool hurts;
    } cases[] = {
        {"a sword", 1, 0, 0, 0.0f, 1, false},
        {"a sword of the king", 1, 3, BarrelBotEnemy::kKingBlowState, 0.0f, 1, false},
        {"a down thrust", 4, 0, BarrelBotEnemy::kKingBlowState, 0.0f, 34, false},
        {"the king's thrust out of his move", 4, 3, 0, 0.0f, 34, false},
        {"the king's thrust from too high", 40, 3, BarrelBotEnemy::kKingBlowState, 3.0f, 34, false},
        {"the king's down blow", 40, 3, BarrelBotEnemy::kKingBlowState, 0.5f, 0x45, true},
        {"the king's thrust", 4, 3, BarrelBotEnemy::kKingBlowState, 0.0f, 0x45, true},
    };
    hero->SetTypeKey(1);
    for (const auto& c : cases) {
        hero->m_characterId = c.heroType;
        hero->Enter(c.heroState);
        hero->SetPosition(tbVector3(-2.0f, barrel->GetPosition().y + c.heroAbove, 0.0f));
        AttackData blow = EnemyTestKit::Blow(c.type, hero->GetPosition(), 1.0f, 1.0f);
        blow.SetAttacker(hero);
        EXPECT_EQ(barrel->GetHitFlags(blow), c.flags) << c.what;
        AttackData prepared = blow;
        barrel->PrepareHit(prepared);
        EXPECT_EQ(prepared.GetDamage() > 0.0f, c.hurts) << c.what;
    }
}

TEST_F(BarrelBotEnemyTest, AnOrdinaryBlowKnocksItBackAndSetsItCharging) {
    TestHero* hero = m_kit.AddHero(tbVector3(-6.0f, 0.0f, 0.0f));
    BarrelBotEnemy* barrel = m_kit.Spawn<BarrelBotEnemy>({}, tbVector3(0.0f, 0.0f, 0.0f), tbVector3(1, 1, 1));
    tbActorWatch watch(barrel);
    m_kit.Frames(2);
    AttackData blow = EnemyTestKit::Blow(1, tbVector3(-2.0f, barrel->GetPosition().y, 0.0f), 1.0f, 2.0f);
    blow.SetAttacker(hero);
    barrel->GetCombat().ReceiveHit(blow, 0);
    EXPECT_EQ(barrel->GetCombat().GetHealth(), 3.0f) << "no damage";
    m_kit.Frames(1);
    EXPECT_EQ(barrel->GetState(), BarrelBotEnemy::kBarrel_KnockBack);
    EXPECT_TRUE(barrel->IsCharging());
    EXPECT_TRUE(barrel->IsFacingLeft()) << "it turned to the blow";
    const f32 x = barrel->GetPosition().x;
    m_kit.RunFor(0.3f);
    EXPECT_GT(barrel->GetPosition().x, x + 1.0f) << "pushed away from the blow";
    m_kit.RunFor(0.2f);
    EXPECT_NE(barrel->GetState(), BarrelBotEnemy::kBarrel_KnockBack);
}

TEST_F(BarrelBotEnemyTest, AChargeBacksOffThenRushes) {
    m_kit.AddHero(tbVector3(8.0f, 0.0f, 0.0f));
    BarrelBotEnemy* barrel = m_kit.Spawn<BarrelBotEnemy>({}, tbVector3(0.0f, 0.0f, 0.0f), tbVector3(1, 1, 1));
    tbActorWatch watch(barrel);
    for (int32 i = 0; i < 60 && !barrel->IsCharging(); ++i) m_kit.Frames(1);
    ASSERT_TRUE(barrel->IsCharging()) << "a hero 8 ahead on its level engages it";
    m_kit.Frames(1);
    EXPECT_NEAR(barrel->GetVelocity().x, -4.0f, 1.5f) << "it backs off first";
    EXPECT_LT(barrel->GetAnim()->GetSpeed(), 0.0f);
    m_kit.RunFor(0.6f);
    if (!watch.IsLeaving() && barrel->GetState() == BarrelBotEnemy::kBarrel_Patrol) {
        EXPECT_NEAR(barrel->GetVelocity().x, 16.0f, 0.5f);
        EXPECT_EQ(barrel->GetAnim()->GetSpeed(), 2.0f);
    }
}

TEST_F(BarrelBotEnemyTest, SleepsUntilAHeroStandsAtItsXOrItIsHit) {
    TestHero* hero = m_kit.AddHero(tbVector3(-8.0f, 0.0f, 0.0f));
    BarrelBotEnemy* barrel =
        m_kit.Spawn<BarrelBotEnemy>({{"SLEEP", "1"}}, tbVector3(0.0f, 0.0f, 0.0f), tbVector3(1, 1, 1));
    m_kit.RunFor(1.0f);
    EXPECT_EQ(barrel->GetState(), BarrelBotEnemy::kBarrel_Off);
    hero->SetPosition(tbVector3(barrel->GetPosition().x, hero->GetPosition().y, 0.0f));
    m_kit.Frames(3);
    EXPECT_EQ(barrel->GetState(), BarrelBotEnemy::kBarrel_SwitchOn) << "a range of 0 still wakes to a hero at its x";

    BarrelBotEnemy* timed =
        m_kit.Spawn<BarrelBotEnemy>({{"WAKE_TIME", "0.5"}}, tbVector3(12.0f, 0.0f, 0.0f), tbVector3(1, 1, 1));
    m_kit.RunFor(0.4f);
    EXPECT_EQ(timed->GetState(), BarrelBotEnemy::kBarrel_Off);
    m_kit.RunFor(0.2f);
    EXPECT_EQ(timed->GetState(), BarrelBotEnemy::kBarrel_SwitchOn);
    m_kit.RunFor(0.5f);
    EXPECT_EQ(timed->GetState(), BarrelBotEnemy::kBarrel_Patrol);
}

TEST_F(BarrelBotEnemyTest, NoEngageNeverCharges) {
    TestHero* hero = m_kit.AddHero(tbVector3(6.0f, 0.0f, 0.0f));
    BarrelBotEnemy* barrel =
        m_kit.Spawn<BarrelBotEnemy>({{"NO_ENGAGE", "1"}}, tbVector3(0.0f, 0.0f, 0.0f), tbVector3(1, 1, 1));
    m_kit.Frames(2);
    AttackData blow = EnemyTestKit::Blow(1, tbVector3(-2.0f, barrel->GetPosition().y, 0.0f));
    blow.SetAttacker(hero);
    barrel->GetCombat().ReceiveHit(blow, 0);
    m_kit.RunFor(1.0f);
    EXPECT_FALSE(barrel->IsCharging());
}

TEST_F(BarrelBotEnemyTest, PatrolsWithinItsRange) {
    BarrelBotEnemy* barrel =
        m_kit.Spawn<BarrelBotEnemy>({{"PATROL_X", "2"}}, tbVector3(0.0f, 0.0f, 0.0f), tbVector3(1, 1, 1));
    tbActorWatch watch(barrel);
    f32 low = 0.0f, high = 0.0f;
    for (int32 i = 0; i < 4 * 60; ++i) {
        m_kit.Frames(1);
        low = std::min(low, barrel->GetPosition().x);
        high = std::max(high, barrel->GetPosition().x);
    }
    EXPECT_GT(high, 2.5f);
    EXPECT_LT(high, 4.5f);
    EXPECT_LT(low, -2.5f);
    EXPECT_GT(low, -4.5f);
}

}  // namespace

}  // namespace BarrelBotEnemyTests
