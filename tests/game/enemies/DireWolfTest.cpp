// The dire wolf: the run-up at 11 for a second then 32, the speed cap that holds even while
// boosted, the bounce off a wall by speed, the turn when the hero gets behind it, the fire wolf
// that spits while the hero is out of its range and charges inside it; and its fireball, which
// bounces twice, bursts on the third landing, never rises faster than 18.5, and kills outright
// only what takes hits and still lives. The wolves' shared howl stream starts afresh in each test.
#include <gtest/gtest.h>

#include <cmath>

#include "core/tbRandomStream.h"
#include "EnemyTestKit.h"
#include "framework/gkEnv.h"
#include "TestEnemy.h"
#include "TestHero.h"
#include "enemies/DireWolf.h"
#include "enemies/DireWolfProj.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbActor.h"
#include "tbActorWatch.h"

namespace DireWolfTests {

namespace {

class DireWolfTest : public ::testing::Test {
protected:
    EnemyTestKit m_kit;
};

f32 AccelerationX(DireWolf* wolf) { return wolf->GetCharacter() ? wolf->GetCharacter()->m_acceleration.x : 0.0f; }

TEST_F(DireWolfTest, RunsUpAtElevenThenThirtyTwoAndNeverPassesTheCap) {
    m_kit.AddHero(tbVector3(18.0f, 0.0f, 0.0f));
    DireWolf* wolf = m_kit.Spawn<DireWolf>({}, tbVector3(-18.0f, 0.0f, 0.0f), tbVector3(1, 1, 1));
    tbActorWatch watch(wolf);
    m_kit.Frames(3);
    f32 fastest = 0.0f;
    bool sawRunUp = false, sawRun = false;
    for (int32 i = 0; i < 150 && !watch.IsLeaving(); ++i) {
        m_kit.Frames(1);
        if (wolf->GetState() != DireWolf::kWolfState_Run) continue;
        const f32 a = AccelerationX(wolf);
        if (wolf->GetRunTime() < DireWolf::kRunUpTime && a != 0.0f) {
            EXPECT_EQ(a, DireWolf::kRunUpAcceleration);
            sawRunUp = true;
        } else if (a != 0.0f) {
            EXPECT_EQ(a, DireWolf::kRunAcceleration);
            sawRun = true;
        }
        fastest = std::max(fastest, wolf->GetVelocity().x);
    }
    EXPECT_TRUE(sawRunUp);
    EXPECT_TRUE(sawRun);
    EXPECT_LE(fastest, DireWolf::kMaxSpeed + 1e-3f);
    EXPECT_GT(fastest, 14.0f);
}

TEST(DireWolfSceneTest, BouncesOffAWallOnlyAtSpeed) {
    const struct {
        f32 speed;
        bool bounces;
    } cases[] = {{10.0f, true}, {1.2f, false}};
    for (const auto& c : cases) {
        EnemyTestKit kit;
        kit.AddSolid(4.0f, 6.0f, 0.0f, 6.0f);
        DireWolf* wolf = kit.Spawn<DireWolf>({}, tbVector3(2.7f, 0.0f, 0.0f), tbVector3(1, 1, 1));
        tbActorWatch watch(wolf);
        kit.Frames(2);
        bool bounced = false;
        for (int32 i = 0; i < 30 && !bounced; ++i) {
            wolf->GetCharacter()->SetVelocity(tbVector3(c.speed, wolf->GetVelocity().y, 0.0f));
            kit.Frames(1);
            bounced = wolf->IsFacingLeft();
        }
        EXPECT_EQ(bounced, c.bounces) << c.speed;
        if (bounced) {
            EXPECT_LT(wolf->GetVelocity().x, 0.0f) << "it rebounds";
        }
    }
}

TEST_F(DireWolfTest, TurnsWhenTheHeroGetsBehindIt) {
    m_kit.AddHero(tbVector3(-8.0f, 0.0f, 0.0f));
    DireWolf* wolf = m_kit.Spawn<DireWolf>({}, tbVector3(0.0f, 0.0f, 0.0f), tbVector3(1, 1, 1));
    tbActorWatch watch(wolf);
    bool turning = false;
    for (int32 i = 0; i < 30 && !turning; ++i) {
        m_kit.Frames(1);
        turning = wolf->GetState() == DireWolf::kWolfState_Turn;
    }
    ASSERT_TRUE(turning);
    m_kit.RunFor(0.4f);
    EXPECT_TRUE(wolf->IsFacingLeft()) << "leaving the turn faces the other way";
}

TEST_F(DireWolfTest, TheFireWolfSpitsOutOfRangeAndChargesInIt) {
    TestHero* hero = m_kit.AddHero(tbVector3(-16.0f, 0.0f, 0.0f));
    DireWolf* wolf =
        m_kit.Spawn<DireWolf>({{"FIRE", "1"}, {"RANGE_X", "8"}}, tbVector3(4.0f, 0.0f, 0.0f), tbVector3(1, 1, 1));
    tbActorWatch watch(wolf);
    EXPECT_TRUE(wolf->IsFire());
    m_kit.Frames(2);
    EXPECT_EQ(wolf->GetState(), DireWolf::kWolfState_FireWait);
    EXPECT_TRUE(wolf->IsFacingLeft()) << "it faces the hero to spit";
    bool spat = false;
    for (int32 i = 0; i < 4 * 60 && !spat; ++i) {
        m_kit.Frames(1);
        spat = m_kit.Env().CountActorsByType(DireWolfProj::kTypeKey) > 0;
    }
    EXPECT_TRUE(spat);
    hero->SetPosition(tbVector3(wolf->GetPosition().x - 5.0f, hero->GetPosition().y, 0.0f));
    bool charged = false;
    for (int32 i = 0; i < 2 * 60 && !charged; ++i) {
        m_kit.Frames(1);
        charged = wolf->GetState() == DireWolf::kWolfState_Run;
    }
    EXPECT_TRUE(charged);
}

TEST_F(DireWolfTest, AFireWolfWithoutRangeSpitsWhileRunning) {
    m_kit.AddHero(tbVector3(18.0f, 0.0f, 0.0f));
    DireWolf* wolf = m_kit.Spawn<DireWolf>({{"FIRE", "1"}, {"RANGE_X", "0"}, {"FIRE_MIN", "0.5"}, {"FIRE_MAX", "0.5"}},
                                           tbVector3(-10.0f, 0.0f, 0.0f), tbVector3(1, 1, 1));
    tbActorWatch watch(wolf);
    m_kit.Frames(1);
    EXPECT_EQ(wolf->GetState(), DireWolf::kWolfState_Run);
    bool intro = false;
    for (int32 i = 0; i < 60 && !intro; ++i) {
        m_kit.Frames(1);
        intro = wolf->GetState() == DireWolf::kWolfState_ShootIntro;
    }
    EXPECT_TRUE(intro);
}

class DireWolfProjTest : public ::testing::Test {
protected:
    EnemyTestKit m_kit;
};

TEST_F(DireWolfProjTest, BouncesTwiceAndBurstsOnTheThirdLanding) {
    auto* ball = new DireWolfProj(&m_kit.Env(), nullptr, tbVector3(0.0f, 6.0f, 0.0f), tbVector3(1, 1, 1),
                                  tbVector3(2.0f, 0.0f, 0.0f));
    m_kit.Env().AddActor(ball);
    tbActorWatch watch(ball);
    f32 fastestUp = 0.0f;
    int32 lastBounces = 0;
    for (int32 i = 0; i < 10 * 60 && !watch.IsLeaving(); ++i) {
        m_kit.Frames(1);
        if (watch.IsLeaving()) break;
        fastestUp = std::max(fastestUp, ball->GetBody()->GetVelocity().y);
        lastBounces = ball->GetBounces();
        if (ball->IsBursting()) break;
    }
    EXPECT_EQ(lastBounces, DireWolfProj::kBouncesBeforeBurst);
    EXPECT_LE(fastestUp, DireWolfProj::kMaxBounceSpeed + 1e-3f);
    EXPECT_GT(fastestUp, 10.0f);
    m_kit.RunFor(0.5f);
    EXPECT_TRUE(watch.IsLeaving()) << "gone once its burst played";
}

TEST_F(DireWolfProjTest, CannotBeHitAndBurstsWhenItsAttackLands) {
    auto* ball = new DireWolfProj(&m_kit.Env(), nullptr, tbVector3(0.0f, 3.0f, 0.0f), tbVector3(-1, 1, 1),
                                  tbVector3(-8.0f, 15.0f, 0.0f));
    m_kit.Env().AddActor(ball);
    EXPECT_TRUE(ball->IsFacingLeft());
    EXPECT_EQ(ball->GetHitFlags(EnemyTestKit::Blow(1, tbVector3())), 0u);
    ball->OnAttackLanded(nullptr, 1);
    EXPECT_TRUE(ball->IsBursting());
    EXPECT_FALSE(ball->GetCombat().IsAttackEnabled());
}

TEST_F(DireWolfProjTest, ItsTouchKillsOnlyLivingEntitiesThatTakeHits) {
    auto* ball = new DireWolfProj(&m_kit.Env(), nullptr, tbVector3(0.0f, 3.0f, 0.0f), tbVector3(1, 1, 1), tbVector3());
    m_kit.Env().AddActor(ball);
    auto* enemy = new TestEnemy(&m_kit.Env(), nullptr, tbVector3(6.0f, 0.0f, 0.0f), 3.0f);
    m_kit.Env().AddActor(enemy);
    tbActorWatch enemyWatch(enemy);
    m_kit.Frames(1);
    auto* plain = new tbActor(&m_kit.Env(), nullptr);
    tbPhysicsComponentBox2D* plainBody =
        tbPhysicsUtils::CreateBoxBody(m_kit.Env().GetPhysicsWorld(), plain,
                                      tbBoxBodyDef(tbVector3(-6.0f, 0.0f, 0.0f), tbVector3(0.5f, 0.5f, 0.5f))
                                          .Filter(DireWolfProj::kKilledCategory, 0)
                                          .Static());
    plain->AttachPhysicsComponent(plainBody, true);
    m_kit.Env().AddActor(plain);
    tbActorWatch plainWatch(plain);

    const auto touch = [&](tbPhysicsComponentBox2D* other) {
        tbCollisionContact contact;
        contact.other = other;
        contact.self = ball->GetBody();
        contact.otherShape = other->GetPrimaryShape();
        ball->OnCollision(contact);
    };
    touch(plainBody);
    EXPECT_FALSE(plainWatch.IsLeaving()) << "a plain actor has no hits to take";
    enemy->GetPhysicsCharacter()->SetCollisionFilter(DireWolfProj::kKilledCategory, 1);
    enemy->GetCombat().SetDead(true);
    touch(enemy->GetPhysicsCharacter());
    m_kit.Frames(1);
    EXPECT_NE(enemy->GetState(), EnemyEntity::kState_Death) << "a dead core is left alone";
    enemy->GetCombat().SetDead(false);
    touch(enemy->GetPhysicsCharacter());
    m_kit.Frames(1);
    EXPECT_EQ(enemy->GetState(), EnemyEntity::kState_Death);
}

// The stream all wolves share lives for the whole program: every test must start it from the same
// draw, whichever tests drew from it before. Each of the pair draws on; the one that runs second
// finds the first one's opening draw.
struct FirstHowlDraw {
    bool seen = false;
    uint32 value = 0;
};
FirstHowlDraw g_firstHowlDraw;

void ExpectTheSameFirstHowlDraw() {
    const uint32 first = DireWolf::HowlStream().Next();
    for (int32 i = 0; i < 16; ++i) DireWolf::HowlStream().Next();
    if (!g_firstHowlDraw.seen) {
        g_firstHowlDraw = {true, first};
        return;
    }
    EXPECT_EQ(first, g_firstHowlDraw.value);
}

TEST(DireWolfHowlStream, StartsFromTheSameDrawInOneTest) { ExpectTheSameFirstHowlDraw(); }

TEST(DireWolfHowlStream, StartsFromTheSameDrawInTheOther) { ExpectTheSameFirstHowlDraw(); }

}  // namespace

}  // namespace DireWolfTests
