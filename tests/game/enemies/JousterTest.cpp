// The jouster: the edges of the box in front of it that starts its charge, its keys' clamps,
// the back-up and the charge that crashes into a wall (only after a tenth of a second in it)
// and kills it without a blow, and the killing blow that throws it away from the attacker.
#include <gtest/gtest.h>

#include <vector>

#include "EnemyTestKit.h"
#include "anim/tbAnimComponent.h"
#include "framework/gkEnv.h"
#include "TestHero.h"
#include "effects/DebrisEffect.h"
#include "enemies/Jouster.h"
#include "framework/SessionManager.h"
#include "tbActorWatch.h"
#include "tbRootChildren.h"

namespace JousterTests {

namespace {

class JousterTest : public ::testing::Test {
protected:
    EnemyTestKit m_kit;
};

TEST_F(JousterTest, TheChargeBoxEdges) {
    Jouster* jouster = m_kit.Spawn<Jouster>({}, tbVector3(0.0f, 0.0f, 0.0f), tbVector3(1, 1, 1));
    TestHero* hero = m_kit.AddHero(tbVector3(10.0f, 0.0f, 0.0f));
    m_kit.Frames(1);
    const tbVector3 at = jouster->GetPosition();
    const struct {
        const char* what;
        f32 ahead, above;
        bool charges;
    } cases[] = {
        {"0.9 in front", 0.9f, 0.0f, false},   {"1.0 in front", 1.0f, 0.0f, true}, {"16 in front", 16.0f, 0.0f, true},
        {"16.5 in front", 16.5f, 0.0f, false}, {"behind", -3.0f, 0.0f, false},     {"0.6 lower", 4.0f, -0.6f, false},
        {"0.5 lower", 4.0f, -0.5f, true},      {"5 higher", 4.0f, 5.0f, true},     {"5.5 higher", 4.0f, 5.5f, false},
    };
    for (const auto& c : cases) {
        // The hero's position is its body centre: place it as the jouster's offset says.
        hero->SetPosition(tbVector3(at.x + c.ahead, at.y + c.above, 0.0f));
        EXPECT_EQ(jouster->IsHeroInChargeBox(), c.charges) << c.what;
    }
}

TEST_F(JousterTest, ItsKeysAreClamped) {
    const struct {
        EnemyTestKit::Properties keys;
        f32 maxX, maxY;
    } cases[] = {
        {{}, 16.0f, 0.5f},
        {{{"CHARGE_MAX_X", "0"}}, 16.0f, 0.5f},
        {{{"CHARGE_MAX_X", "0.5"}}, 1.0f, 0.5f},
        {{{"CHARGE_MAX_X", "40"}, {"CHARGE_MAX_Y", "-40"}}, 32.0f, -32.0f},
        {{{"CHARGE_MAX_X", "12"}, {"CHARGE_MAX_Y", "2"}}, 12.0f, 2.0f},
    };
    for (const auto& c : cases) {
        Jouster* jouster = m_kit.Spawn<Jouster>(c.keys, tbVector3(0.0f, 0.0f, 0.0f), tbVector3(1, 1, 1));
        EXPECT_EQ(jouster->GetChargeMaxX(), c.maxX);
        EXPECT_EQ(jouster->GetChargeMaxY(), c.maxY);
    }
}

TEST_F(JousterTest, BacksUpChargesAndCrashesIntoAWall) {
    m_kit.AddSolid(12.0f, 14.0f, 0.0f, 6.0f);
    Jouster* jouster = m_kit.Spawn<Jouster>({}, tbVector3(0.0f, 0.0f, 0.0f), tbVector3(1, 1, 1));
    tbActorWatch watch(jouster);
    m_kit.RunFor(0.5f);
    EXPECT_EQ(jouster->GetState(), Jouster::kJousterState_Wait) << "no hero, it waits for ever";
    m_kit.AddHero(tbVector3(6.0f, 0.0f, 0.0f));
    m_kit.Frames(2);
    EXPECT_EQ(jouster->GetState(), Jouster::kJousterState_BackUp);
    m_kit.Frames(3);
    EXPECT_LT(jouster->GetVelocity().x, 0.0f) << "it backs up";
    m_kit.RunFor(0.4f);
    EXPECT_EQ(jouster->GetState(), Jouster::kJousterState_Charge);
    bool crashed = false;
    for (int32 i = 0; i < 120 && !crashed; ++i) {
        m_kit.Frames(1);
        crashed = jouster->GetState() == EnemyEntity::kState_Death;
    }
    ASSERT_TRUE(crashed);
    EXPECT_LT(jouster->GetVelocity().x, 0.0f) << "thrown back off the wall";
    std::vector<DebrisEffect*> lances;
    for (DebrisEffect* piece : tbRootChildren::OfClass<DebrisEffect>(m_kit.Env())) {
        if (piece->GetAnimIndex() == Jouster::kDebris_Lance) lances.push_back(piece);
    }
    ASSERT_EQ(lances.size(), 1u) << "the lance breaks off in one piece";
    EXPECT_FLOAT_EQ(lances[0]->m_velocity.x, -Jouster::kLanceThrowX) << "back over the rider facing right";
    EXPECT_GT(lances[0]->m_velocity.y, 0.0f);
    EXPECT_FALSE(lances[0]->IsFacingLeft());
    EXPECT_TRUE(jouster->GetAnim()->IsPlaying("piecesHorse"));
    EXPECT_TRUE(jouster->GetAnim()->IsVisible());
    m_kit.RunFor(0.5f);
    EXPECT_FALSE(watch.IsLeaving()) << "the wreck stays a moment";
    m_kit.RunFor(0.3f);
    EXPECT_TRUE(watch.IsLeaving());
}

TEST_F(JousterTest, AChargeStartedAgainstAWallCrashesOnlyAfterATenth) {
    m_kit.AddSolid(1.5f, 3.0f, 0.0f, 6.0f);
    Jouster* jouster = m_kit.Spawn<Jouster>({}, tbVector3(0.0f, 0.0f, 0.0f), tbVector3(1, 1, 1));
    m_kit.Frames(1);
    jouster->GetStateComponent().SetState(Jouster::kJousterState_Charge);
    m_kit.Frames(5);
    EXPECT_EQ(jouster->GetState(), Jouster::kJousterState_Charge) << jouster->GetDeathFlags();
    m_kit.Frames(3);
    EXPECT_EQ(jouster->GetState(), EnemyEntity::kState_Death);
}

TEST_F(JousterTest, ItsDefeatCountsOnceAfterTheWreckAndNotForACrash) {
    m_kit.AddSolid(6.0f, 8.0f, 0.0f, 6.0f);
    Jouster* struck = m_kit.Spawn<Jouster>({}, tbVector3(-8.0f, 0.0f, 0.0f), tbVector3(1, 1, 1));
    tbActorWatch struckWatch(struck);
    m_kit.Frames(1);
    const int32 before = g_sessionManager.GetPlayerRecord(0).m_enemiesDefeated;
    AttackData blow = EnemyTestKit::Blow(1, struck->GetPosition());
    blow.SetPlayerIndex(0);
    struck->GetCombat().ReceiveHit(blow, 0);
    m_kit.RunFor(0.3f);
    EXPECT_EQ(g_sessionManager.GetPlayerRecord(0).m_enemiesDefeated, before) << "not while its wreck lies there";
    m_kit.RunFor(0.5f);
    EXPECT_TRUE(struckWatch.IsLeaving());
    EXPECT_EQ(g_sessionManager.GetPlayerRecord(0).m_enemiesDefeated, before + 1) << "one defeat, not two";

    Jouster* crasher = m_kit.Spawn<Jouster>({}, tbVector3(3.0f, 0.0f, 0.0f), tbVector3(1, 1, 1));
    tbActorWatch crashWatch(crasher);
    m_kit.Frames(1);
    // A glancing blow first, so that the crash has a hero to credit if it counted.
    AttackData graze = EnemyTestKit::Blow(1, crasher->GetPosition(), 1.0f, 0.5f);
    graze.SetPlayerIndex(0);
    crasher->GetCombat().ReceiveHit(graze, 0);
    crasher->GetStateComponent().SetState(Jouster::kJousterState_Charge);
    m_kit.RunFor(1.5f);
    EXPECT_TRUE(crashWatch.IsLeaving()) << "it crashed";
    EXPECT_EQ(g_sessionManager.GetPlayerRecord(0).m_enemiesDefeated, before + 1) << "a crash is no defeat";
}

TEST(JousterSceneTest, AKillingBlowThrowsItAwayFromTheAttacker) {
    const struct {
        f32 knockX;
        tbVector3 scale;
        f32 throwX;
    } cases[] = {{1.0f, tbVector3(1, 1, 1), 2.0f},
                 {-1.0f, tbVector3(1, 1, 1), -2.0f},
                 {0.0f, tbVector3(-1, 1, 1), -2.0f},
                 {0.0f, tbVector3(1, 1, 1), 2.0f}};
    for (const auto& c : cases) {
        EnemyTestKit kit;
        Jouster* jouster = kit.Spawn<Jouster>({}, tbVector3(0.0f, 0.0f, 0.0f), c.scale);
        kit.Frames(1);
        AttackData blow = EnemyTestKit::Blow(1, jouster->GetPosition(), c.knockX);
        blow.SetKnockbackDir(tbVector3(c.knockX, 0.0f, 0.0f));
        jouster->GetCombat().ReceiveHit(blow, 0);
        EXPECT_EQ(jouster->GetVelocity().x, c.throwX) << c.knockX;
        EXPECT_EQ(jouster->GetVelocity().y, 10.0f);
    }
}

}  // namespace

}  // namespace JousterTests
