// The encroacher: the eight-way drift's quantiser and timers (shared with the ghost), the lunge
// without players, the dark kind's charge with its credit and the horn-jump entrance.
#include <gtest/gtest.h>

#include "EnemyTestKit.h"
#include "anim/tbAnimComponent.h"
#include "TestHero.h"
#include "enemies/EightWayDrift.h"
#include "enemies/Encroacher.h"
#include "enemies/GhostEncroacher.h"
#include "framework/SessionManager.h"
#include "math/tbShape.h"
#include "tbActorWatch.h"
#include "world/tbGameCamera.h"
#include "tbTestFrame.h"

namespace EncroacherTests {

namespace {

TEST(EightWayDriftTest, QuantisesByEachDrifterRules) {
    const struct {
        f32 x, y;
        f32 encroacherX, encroacherY, ghostX, ghostY;
    } cases[] = {
        {1.0f, 0.0f, 1, 0, 1, 0}, {-0.49f, 0.87f, 0, 1, -1, 1}, {0.5f, -0.5f, 1, -1, 1, 0},
        {0.0f, 0.0f, 0, 0, 1, 0}, {-0.8f, 0.6f, -1, 1, -1, 1},  {0.3f, -0.95f, 0, -1, 1, -1},
    };
    for (const auto& c : cases) {
        const tbVector3 e = EightWayDrift::Quantise(tbVector3(c.x, c.y, 0), Encroacher::kDriftRules);
        const tbVector3 g = EightWayDrift::Quantise(tbVector3(c.x, c.y, 0), GhostEncroacher::kDriftRules);
        EXPECT_EQ(e.x, c.encroacherX) << c.x << "," << c.y;
        EXPECT_EQ(e.y, c.encroacherY) << c.x << "," << c.y;
        EXPECT_EQ(g.x, c.ghostX) << c.x << "," << c.y;
        EXPECT_EQ(g.y, c.ghostY) << c.x << "," << c.y;
    }
}

TEST(EightWayDriftTest, DiagonalLastsItsLimitAndComesBackAfterTheTurnDelay) {
    const struct {
        const EightWayDrift::Rules* rules;
        f32 diagonal, delay;
    } drifters[] = {{&Encroacher::kDriftRules, 0.8f, 0.2f}, {&GhostEncroacher::kDriftRules, 0.8f, 0.4f}};
    const tbVector3 upRight(0.7071f, 0.7071f, 0.0f);
    for (const auto& d : drifters) {
        EightWayDrift drift;
        drift.Step(upRight, kFrame, *d.rules);
        ASSERT_EQ(drift.GetDirection().y, 1.0f) << "a drifter at rest adopts the direction at once";
        f32 t = 0.0f, dropped = -1.0f, back = -1.0f;
        for (int32 i = 0; i < 200 && back < 0.0f; ++i) {
            drift.Step(upRight, kFrame, *d.rules);
            t += kFrame;
            if (dropped < 0.0f && drift.GetDirection().y == 0.0f) dropped = t;
            if (dropped >= 0.0f && drift.GetDirection().y == 1.0f) back = t - dropped;
        }
        EXPECT_NEAR(dropped, d.diagonal, 1.5f * kFrame);
        EXPECT_NEAR(back, d.delay, 1.5f * kFrame);
        EXPECT_GT(back, d.delay - 0.5f * kFrame) << "only after the delay has passed";
    }
}

class EncroacherTest : public ::testing::Test {
protected:
    EnemyTestKit m_kit;
};

TEST_F(EncroacherTest, DriftsAtThreeTowardAFarPlayerAndLungesWhenClose) {
    TestHero* hero = m_kit.AddHero(tbVector3(-12.0f, 0.0f, 0.0f));
    Encroacher* enemy = m_kit.Spawn<Encroacher>({}, tbVector3(6.0f, 1.5f, 0.0f));
    EXPECT_NEAR(enemy->GetPosition().y, 1.0f, 1e-4f) << "placed 0.5 lower";
    m_kit.Frames(20);
    const f32 x = enemy->GetPosition().x;
    m_kit.Frames(30);
    EXPECT_EQ(enemy->GetState(), Encroacher::kEncroacherState_Drift);
    EXPECT_NEAR(x - enemy->GetPosition().x, 1.5f, 0.06f) << "3 units a second to the left";
    EXPECT_TRUE(enemy->IsFacingLeft());
    bool lunged = false;
    for (int32 i = 0; i < 360 && !lunged; ++i) {
        m_kit.Frames(1);
        lunged = enemy->GetState() == Encroacher::kEncroacherState_Lunge;
    }
    ASSERT_TRUE(lunged);
    EXPECT_LT(enemy->GetPosition().x - hero->GetPosition().x, 4.2f + 0.2f) << "within 4.2 it lunges";
}

TEST_F(EncroacherTest, WithoutPlayersTheDistanceIsZeroAndItLunges) {
    Encroacher* enemy = m_kit.Spawn<Encroacher>({}, tbVector3(0.0f, 4.0f, 0.0f));
    m_kit.Frames(2);
    EXPECT_EQ(enemy->GetState(), Encroacher::kEncroacherState_Lunge);
    m_kit.RunFor(0.5f);
    EXPECT_EQ(enemy->GetState(), Encroacher::kEncroacherState_Lunge) << "drift asks for the lunge at once again";
}

TEST_F(EncroacherTest, OrdinaryDiesOfOneBlowDarkChargesAndDiesCreditedToTheStriker) {
    Encroacher* plain = m_kit.Spawn<Encroacher>({{"TYPE", "dark"}}, tbVector3(-10.0f, 4.0f, 0.0f));
    EXPECT_FALSE(plain->IsDark()) << "only the text DARK";
    Encroacher* dark = m_kit.Spawn<Encroacher>({{"TYPE", "DARK"}}, tbVector3(10.0f, 4.0f, 0.0f));
    ASSERT_TRUE(dark->IsDark());
    tbActorWatch plainWatch(plain), darkWatch(dark);
    m_kit.Frames(1);
    AttackData blow = EnemyTestKit::Blow(1, plain->GetPosition() + tbVector3(1, 0, 0), -1.0f);
    blow.SetPlayerIndex(0);
    plain->GetCombat().ReceiveHit(blow, 0);
    m_kit.Frames(1);
    EXPECT_TRUE(plainWatch.IsLeaving() || plainWatch.IsDeleted() || plain->GetState() == EnemyEntity::kState_Death);

    const int32 before = g_sessionManager.GetPlayerRecord(0).m_enemiesDefeated;
    AttackData first = EnemyTestKit::Blow(1, dark->GetPosition() + tbVector3(1, 0, 0), -1.0f);
    first.SetPlayerIndex(0);
    EXPECT_EQ(dark->GetCombat().ReceiveHit(first, 0) & 1u, 0u) << "no damage";
    m_kit.Frames(1);
    ASSERT_EQ(dark->GetState(), Encroacher::kEncroacherState_Charge);
    m_kit.RunFor(1.0f);
    AttackData second = EnemyTestKit::Blow(1, dark->GetPosition(), 1.0f);
    second.SetPlayerIndex(1);
    dark->GetCombat().ReceiveHit(second, 0);
    m_kit.Frames(1);
    EXPECT_EQ(dark->GetState(), Encroacher::kEncroacherState_Charge);
    EXPECT_EQ(dark->GetFatalAttack().GetPlayerIndex(), 0) << "the first striker keeps the credit";
    EXPECT_EQ(dark->GetCombat().GetHealth(), 1.0f);
    m_kit.RunFor(0.7f);
    ASSERT_FALSE(darkWatch.IsLeaving() || darkWatch.IsDeleted()) << "not before 1.8 s";
    m_kit.Frames(8);
    EXPECT_TRUE(darkWatch.IsLeaving() || darkWatch.IsDeleted());
    EXPECT_EQ(g_sessionManager.GetPlayerRecord(0).m_enemiesDefeated, before + 1);
}

TEST_F(EncroacherTest, HornJumpWaitsForTheTargetToComeInFromTheLeftEdge) {
    tbShape view;
    m_kit.Screen().Camera().GetViewBounds(view);
    const f32 left = view.GetMin().x;
    TestHero* hero = m_kit.AddHero(tbVector3(left + 20.0f, 0.0f, 0.0f));
    Encroacher* enemy = m_kit.Spawn<Encroacher>({{"HORNJUMP", ""}}, tbVector3(left + 30.0f, 4.0f, 0.0f));
    m_kit.RunFor(1.0f);
    EXPECT_EQ(enemy->GetState(), Encroacher::kEncroacherState_Hidden) << "a target well inside never arms it";
    EXPECT_FALSE(enemy->GetAnim()->IsVisible());
    hero->SetPosition(tbVector3(left + 10.0f, 0.5f, 0.0f));
    m_kit.Frames(3);
    EXPECT_TRUE(enemy->IsEntranceArmed());
    EXPECT_EQ(enemy->GetState(), Encroacher::kEncroacherState_Hidden);
    hero->SetPosition(tbVector3(left + 17.0f, 0.5f, 0.0f));
    m_kit.Frames(3);
    EXPECT_EQ(enemy->GetState(), Encroacher::kEncroacherState_Appear);
    m_kit.RunFor(1.1f);
    EXPECT_NE(enemy->GetState(), Encroacher::kEncroacherState_Appear);
    EXPECT_TRUE(enemy->GetAnim()->IsVisible());
}

}  // namespace

}  // namespace EncroacherTests
