// The dragon whelp: its patrol ellipse and facing, the fire whelp's interception answer for
// target offsets (a zero speed component answers no), a fire timer of 0 that fires at once,
// the hit rules of the electric and ice whelps, the shared swoop counter's aim; and the
// fireball that bursts on entering geometry (not on starting in it), flies until seen with the
// cull flag, and is batted back.
#include <gtest/gtest.h>

#include <cmath>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "combat/AttackData.h"
#include "enemies/DragonWhelp.h"
#include "enemies/DragonWhelpFireball.h"
#include "framework/gkEnv.h"
#include "tbActorWatch.h"
#include "tbRootChildren.h"
#include "tbTestFrame.h"
#include "math/tbMathUtil.h"
#include "player/CameraBoundComponent.h"

namespace DragonWhelpTests {

namespace {

class DragonWhelpTest : public ::testing::Test {
protected:
    DragonWhelp* Spawn(const EnemyTestKit::Properties& keys, const tbVector3& at, f32 facing = 1.0f) {
        return m_kit.Spawn<DragonWhelp>(keys, at, tbVector3(facing, 1.0f, 1.0f), 0);
    }
    EnemyTestKit m_kit{false};
};

TEST_F(DragonWhelpTest, APatrolWhelpRunsItsEllipse) {
    const tbVector3 home(0.0f, 4.0f, 0.0f);
    DragonWhelp* whelp = Spawn({{"BEHAVIOR", "PATROL"}, {"PATROL_X", "5"}, {"PATROL_Y", "2"}, {"TIME", "4"}}, home);
    tbActorWatch watch(whelp);
    const f32 w = 8.0f, h = 3.2f, period = 4.0f;
    const int32 samples[] = {1, 31, 61, 121};
    int32 done = 0;
    for (int32 n : samples) {
        m_kit.Frames(n - done);
        done = n;
        // The frame's position is taken before its patrol clock advances.
        const f32 t = (n - 1) * kFrame;
        EXPECT_NEAR(whelp->GetPosition().x, home.x + std::cos(t * 2.0f * kPi / period) * w * 0.5f, 1e-3f) << n;
        EXPECT_NEAR(whelp->GetPosition().y, home.y + std::sin(t * 2.0f * kPi / period) * h * 0.5f, 1e-3f) << n;
    }
    EXPECT_TRUE(whelp->IsFacingLeft()) << "wider than tall: it faces the way it moves (left in the first half turn)";
}

TEST_F(DragonWhelpTest, ATallEllipseFacesTheHeroUnlessTold) {
    m_kit.AddHero(tbVector3(-10.0f, 0.0f, 0.0f));
    const struct {
        bool keepFacing;
        bool facesLeft;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        EnemyTestKit::Properties keys = {{"BEHAVIOR", "PATROL"}, {"PATROL_X", "1"}, {"PATROL_Y", "4"}};
        if (c.keepFacing) keys.push_back({"FACING", "1"});
        DragonWhelp* whelp = Spawn(keys, tbVector3(0.0f, 5.0f, 0.0f));
        m_kit.Frames(5);
        EXPECT_EQ(whelp->IsFacingLeft(), c.facesLeft) << c.keepFacing;
        whelp->SetFlag(tbActor::kFlag_DestroyPending);
    }
}

TEST_F(DragonWhelpTest, TheInterceptionAnswerForTargetOffsets) {
    DragonWhelp* whelp = Spawn({{"TYPE", "FIRE"}, {"BEHAVIOR", "PATROL"}}, tbVector3(0.0f, 8.0f, 0.0f));
    // Facing right, shots leave at 10 along (1, -1) with a lead of 3.2.
    const struct {
        f32 dx, dy;
        bool hit;
    } cases[] = {{5.0f, -5.0f, true},   {3.0f, -1.0f, true}, {15.0f, -2.0f, false},
                 {-8.0f, -1.0f, false}, {5.0f, 0.0f, false}, {5.0f, 2.0f, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(whelp->TestIntercept(whelp->GetPosition() + tbVector3(c.dx, c.dy, 0.0f)), c.hit)
            << c.dx << "," << c.dy;
    }
}

TEST_F(DragonWhelpTest, AZeroShotSpeedNeverPassesTheInterceptionTest) {
    DragonWhelp* whelp = Spawn({{"TYPE", "FIRE"}, {"FIRE_VEL", "0"}}, tbVector3(0.0f, 8.0f, 0.0f));
    for (const tbVector3 offset : {tbVector3(-3.2f, -1.0f, 0.0f), tbVector3(5.0f, -5.0f, 0.0f)}) {
        EXPECT_FALSE(whelp->TestIntercept(whelp->GetPosition() + offset)) << offset.x;
    }
}

TEST_F(DragonWhelpTest, AFireTimerOfZeroFiresAtOnce) {
    DragonWhelp* whelp = Spawn({{"TYPE", "FIRE"}, {"BEHAVIOR", "PATROL"}, {"FIRE_TIME", "0"}, {"FIRE_PAUSE", "1"}},
                               tbVector3(0.0f, 6.0f, 0.0f));
    tbActorWatch watch(whelp);
    EXPECT_EQ(whelp->GetFireTimer(), 0.0f);
    m_kit.Frames(2);
    EXPECT_EQ(whelp->GetState(), DragonWhelp::kState_Fire);
    m_kit.Frames(1);
    EXPECT_NE(tbRootChildren::FirstOfClass<DragonWhelpFireball>(m_kit.Env()), nullptr);
}

TEST_F(DragonWhelpTest, HitRulesOfTheElements) {
    const tbVector3 at(0.0f, 6.0f, 0.0f);
    AttackData thrust = EnemyTestKit::Blow(4, at + tbVector3(0.0f, 1.0f, 0.0f));
    AttackData kingHigh = EnemyTestKit::Blow(40, at + tbVector3(0.0f, 0.5f, 0.0f));
    AttackData kingLow = EnemyTestKit::Blow(40, at + tbVector3(0.0f, 0.3f, 0.0f));
    AttackData slash = EnemyTestKit::Blow(1, at);
    AttackData reaper = EnemyTestKit::Blow(27, at);
    AttackData reaperDown = EnemyTestKit::Blow(27, at);
    reaperDown.SetKnockbackDir(tbVector3(1.0f, -1.0f, 0.0f));

    DragonWhelp* normal = Spawn({{"BEHAVIOR", "PATROL"}}, at);
    DragonWhelp* ice = Spawn({{"TYPE", "ICE"}, {"BEHAVIOR", "PATROL"}}, at);
    DragonWhelp* electric = Spawn({{"TYPE", "ELECTRIC"}, {"BEHAVIOR", "PATROL"}}, at);
    m_kit.Frames(1);
    for (AttackData* a : {&thrust, &kingHigh, &slash, &reaper})
        EXPECT_EQ(electric->GetHitFlags(*a), 0u) << a->GetType();

    const uint32 base = normal->GetHitFlags(slash);
    ASSERT_NE(base & 1u, 0u);
    EXPECT_EQ(normal->GetHitFlags(thrust) & 1u, 1u) << "only the ice whelp turns thrusts aside";
    EXPECT_EQ(ice->GetHitFlags(thrust) & 7u, 6u);
    EXPECT_EQ(ice->GetHitFlags(kingHigh) & 7u, 6u);
    EXPECT_EQ(ice->GetHitFlags(kingLow), normal->GetHitFlags(kingLow)) << "not more than 0.4 above: an ordinary hit";
    EXPECT_NE(normal->GetHitFlags(reaper) & 0x40000u, 0u);
    EXPECT_NE(ice->GetHitFlags(reaper) & 0x40000u, 0u);
    const uint32 iceDown = ice->GetHitFlags(reaperDown);
    EXPECT_EQ(iceDown & 0x40001u, 0u);
    EXPECT_EQ(iceDown & 0x4au, 0x4au);
}

TEST(DragonWhelpSceneTest, TheSharedSwoopCounterPicksTheAim) {
    const struct {
        int32 counter;
        f32 dx, dy;
    } cases[] = {{0, 0.0f, -2.4f}, {1, 30.0f, 0.0f}, {2, 0.0f, -2.4f}, {3, 0.0f, -2.4f}, {-3, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        EnemyTestKit kit;
        TestHero* hero = kit.AddHero(tbVector3(10.0f, 0.0f, 0.0f));
        auto* whelp =
            kit.Spawn<DragonWhelp>({{"BEHAVIOR", "SWOOP"}}, tbVector3(0.0f, 6.0f, 0.0f), tbVector3(1, 1, 1), 0);
        tbActorWatch watch(whelp);
        DragonWhelp::SwoopCounter() = c.counter;
        bool swooped = false;
        for (int32 i = 0; i < 300 && !swooped; ++i) {
            kit.Frames(1);
            swooped = whelp->GetState() == DragonWhelp::kState_SwoopDown;
        }
        ASSERT_TRUE(swooped) << c.counter;
        const tbVector3 aim = whelp->GetSwoopTarget();
        EXPECT_EQ(DragonWhelp::SwoopCounter(), c.counter + 1);
        EXPECT_NEAR(aim.y - hero->GetPosition().y, c.dy, 0.05f) << c.counter;
        EXPECT_NEAR(aim.x - hero->GetPosition().x, c.dx, 0.05f) << c.counter;
    }
    DragonWhelp::SwoopCounter() = 0;
}

TEST_F(DragonWhelpTest, ASpawnDelayHidesTheWhelpAndDisarmsIt) {
    DragonWhelp* whelp = Spawn({{"BEHAVIOR", "PATROL"}, {"SPAWN_TIME", "0.5"}}, tbVector3(0.0f, 4.0f, 0.0f));
    m_kit.Frames(2);
    EXPECT_EQ(whelp->GetState(), DragonWhelp::kState_SpawnDelay);
    EXPECT_FALSE(whelp->GetCombat().IsAttackEnabled());
    m_kit.RunFor(0.6f);
    EXPECT_EQ(whelp->GetState(), DragonWhelp::kState_Fly);
    EXPECT_TRUE(whelp->GetCombat().IsAttackEnabled());
}

class DragonWhelpFireballTest : public ::testing::Test {
protected:
    DragonWhelpFireball* Shoot(const tbVector3& at, const tbVector3& velocity) {
        auto* ball = new DragonWhelpFireball(m_kit.ScreenEnv(), at, velocity);
        m_kit.AddToScreen(ball);
        return ball;
    }
    EnemyTestKit m_kit{false};
};

TEST_F(DragonWhelpFireballTest, BurstsOnEnteringGeometryNotOnStartingInIt) {
    m_kit.AddSolid(-2.0f, 2.0f, 0.0f, 2.0f);
    m_kit.AddSolid(6.0f, 8.0f, 0.0f, 2.0f);
    DragonWhelpFireball* ball = Shoot(tbVector3(0.0f, 1.0f, 0.0f), tbVector3(10.0f, 0.0f, 0.0f));
    EXPECT_TRUE(ball->IsInSolid());
    EXPECT_TRUE(ball->IsHorizontal());
    m_kit.Frames(5);
    EXPECT_EQ(ball->GetState(), DragonWhelpFireball::kState_Flying) << "it flies out of the block it starts in";
    for (int32 i = 0; i < 60 && ball->GetState() == DragonWhelpFireball::kState_Flying; ++i) m_kit.Frames(1);
    EXPECT_EQ(ball->GetState(), DragonWhelpFireball::kState_Burst);
    EXPECT_GT(ball->GetPosition().x, 5.0f);
    EXPECT_LT(ball->GetPosition().x, 6.5f);
}

TEST_F(DragonWhelpFireballTest, WithTheCullFlagItFliesUntilSeenThenBurstsLeavingTheScreen) {
    DragonWhelpFireball* ball = Shoot(tbVector3(-30.0f, 4.0f, 0.0f), tbVector3(30.0f, 0.0f, 0.0f));
    ball->SetCullScreen(true);
    tbActorWatch watch(ball);
    m_kit.Frames(3);
    EXPECT_EQ(ball->GetState(), DragonWhelpFireball::kState_Flying);
    EXPECT_FALSE(ball->WasSeenOnScreen());
    for (int32 i = 0; i < 150 && ball->GetState() == DragonWhelpFireball::kState_Flying; ++i) m_kit.Frames(1);
    EXPECT_TRUE(ball->WasSeenOnScreen());
    EXPECT_EQ(ball->GetState(), DragonWhelpFireball::kState_Burst);
    EXPECT_GT(ball->GetPosition().x, 20.0f) << "it bursts on the far side";
}

TEST_F(DragonWhelpFireballTest, ABatSendsItBackUpAfterATenthOfASecond) {
    DragonWhelpFireball* ball = Shoot(tbVector3(0.0f, 4.0f, 0.0f), tbVector3(-7.0f, -7.0f, 0.0f));
    EXPECT_FALSE(ball->IsHorizontal());
    AttackData bat = EnemyTestKit::Blow(5, tbVector3(), 1.0f);
    m_kit.Frames(2);
    ball->OnKilled(bat);
    EXPECT_EQ(ball->GetState(), DragonWhelpFireball::kState_Flying) << "too soon";
    m_kit.Frames(6);
    ball->OnKilled(EnemyTestKit::Blow(1, tbVector3()));
    EXPECT_EQ(ball->GetVelocity().x, -7.0f) << "only a bat sends it back";
    ball->OnKilled(bat);
    EXPECT_EQ(ball->GetVelocity().x, 20.0f);
    EXPECT_EQ(ball->GetVelocity().y, 20.0f);
    EXPECT_EQ(ball->GetAcceleration().y, -40.0f);
    m_kit.Frames(1);
    EXPECT_EQ(ball->GetState(), DragonWhelpFireball::kState_Reflected);
    EXPECT_EQ(ball->GetCombat().GetAttackMask(), 0x2u) << "it strikes enemies now";
    EXPECT_EQ(ball->GetHitFlags(EnemyTestKit::Blow(4, tbVector3())), 0u);
}

}  // namespace

}  // namespace DragonWhelpTests

namespace DragonWhelpTests {

namespace {

/// A rappel section's count of bound objects, as the whelp sees it.
class DragonWhelpTestSection final : public CameraBoundComponent::Counter {
public:
    void AddBoundObject() override { ++count; }
    void RemoveBoundObject() override { --count; }
    int32 GetBoundCount() const override { return count; }
    int32 count = 0;
};

TEST_F(DragonWhelpTest, ARappelWhelpOutOfItsBandJoinsOnceTheSectionHasABoundObject) {
    DragonWhelpTestSection section;
    CameraBoundComponent::SetCounter(&section);
    DragonWhelp* whelp = m_kit.Spawn<DragonWhelp>({}, tbVector3(0.0f, -40.0f, 0.0f), tbVector3(1.0f, 1.0f, 1.0f), 1);
    ASSERT_NE(whelp, nullptr);
    const CameraBoundComponent* bound = whelp->FindComponent<CameraBoundComponent>();
    ASSERT_NE(bound, nullptr);
    m_kit.Frames(3);
    EXPECT_FALSE(bound->IsRegistered()) << "far below the view and nothing else bound: it waits";
    section.count = 1;
    m_kit.Frames(2);
    EXPECT_TRUE(bound->IsRegistered());
    EXPECT_EQ(section.count, 2);
    CameraBoundComponent::SetCounter(nullptr);
}

}  // namespace

}  // namespace DragonWhelpTests
