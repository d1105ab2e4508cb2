// The bubble: its top limit by key and maker, the rise speed key with its bounds, the co-op
// health that lets a blow push it down and its rise come back, the launch, the removal above
// the view and the endless spawner that counts it.
#include <gtest/gtest.h>

#include "EnemyTestKit.h"
#include "enemies/BubbleEnemy.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "minigames/EndlessSpawner.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"

namespace BubbleEnemyTests {

namespace {

class BubbleEnemyTest : public ::testing::Test {
protected:
    EnemyTestKit m_kit{false};
};

TEST_F(BubbleEnemyTest, TopLimitAndRiseSpeedByKeysAndMaker) {
    const struct {
        EnemyTestKit::Properties keys;
        f32 speed;
        bool limited;
    } cases[] = {
        {{{"ROOM", ""}}, 3.0f, true},     {{{"SPEED", "0"}}, 3.0f, true}, {{{"SPEED", "-2"}}, 3.0f, true},
        {{{"SPEED", "40"}}, 15.0f, true}, {{{"SPEED", "5"}}, 5.0f, true}, {{{"NOLIMIT", ""}}, 3.0f, false},
    };
    f32 x = -15.0f;
    for (const auto& c : cases) {
        BubbleEnemy* bubble = m_kit.Spawn<BubbleEnemy>(c.keys, tbVector3(x, -5.0f, 0.0f));
        x += 5.0f;
        EXPECT_FLOAT_EQ(bubble->GetRiseSpeed(), c.speed);
        // The test screen's spawn points stand at the origin with their flag set.
        EXPECT_NEAR(bubble->GetTopLimit(), c.limited ? 1.4f : 995.0f, 1e-4f);
        EXPECT_EQ(bubble->GetCombat().GetMaxHealth(), 1.0f) << "single player";
    }
    tbSpawnPoint* feet = m_kit.Screen().MakePoint({{"ROOM", ""}});
    feet->SetFlag(false);
    auto* byFeet = new BubbleEnemy(&m_kit.Env(), feet, tbVector3(10.0f, -5.0f, 0.0f));
    m_kit.AddToScreen(byFeet);
    EXPECT_NEAR(byFeet->GetTopLimit(), 0.6f, 1e-4f) << "a point without its flag stands 0.8 lower";
    BubbleEnemy* built = m_kit.Spawn<BubbleEnemy>({}, tbVector3(0.0f, -5.0f, 0.0f));
    EXPECT_NEAR(built->GetTopLimit(), 995.0f, 1e-4f) << "a bubble built by code rises 1000";
    m_kit.RunFor(2.0f);
    EXPECT_GT(built->GetPosition().y, -5.0f + 5.0f);
    EXPECT_NEAR(built->GetPosition().x, 0.0f, 0.41f) << "it sways about its start";
}

TEST_F(BubbleEnemyTest, StopsAtItsLimitAndLeavesAboveTheView) {
    BubbleEnemy* limited = m_kit.Spawn<BubbleEnemy>({{"ROOM", ""}}, tbVector3(-4.0f, -5.0f, 0.0f));
    BubbleEnemy* free = m_kit.Spawn<BubbleEnemy>({{"NOLIMIT", ""}, {"SPEED", "15"}}, tbVector3(4.0f, -5.0f, 0.0f));
    tbActorWatch keep(limited), gone(free);
    m_kit.RunFor(4.0f);
    ASSERT_FALSE(keep.IsDeleted());
    EXPECT_NEAR(limited->GetPosition().y, limited->GetTopLimit(), 0.1f);
    EXPECT_TRUE(gone.IsDeleted() || gone.IsLeaving()) << "a free bubble leaves the view and goes";
}

TEST_F(BubbleEnemyTest, CoopHealthLetsABlowPushItDown) {
    g_sessionManager.SetCoop(true);
    BubbleEnemy* bubble = m_kit.Spawn<BubbleEnemy>({{"ROOM", ""}}, tbVector3(0.0f, -8.0f, 0.0f));
    BubbleEnemy* free = m_kit.Spawn<BubbleEnemy>({{"NOLIMIT", ""}}, tbVector3(4.0f, -8.0f, 0.0f));
    g_sessionManager.SetCoop(false);
    EXPECT_EQ(free->GetCombat().GetMaxHealth(), 1.0f) << "a free bubble pops at the first blow even in co-op";
    tbActorWatch watch(bubble);
    m_kit.Frames(2);
    ASSERT_EQ(bubble->GetCombat().GetMaxHealth(), 2.0f);
    bubble->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, bubble->GetPosition() + tbVector3(1, 0, 0)), 0);
    m_kit.Frames(1);
    ASSERT_FALSE(watch.IsDeleted());
    EXPECT_EQ(bubble->GetState(), BubbleEnemy::kBubbleState_Rise);
    const f32 y = bubble->GetPosition().y;
    m_kit.RunFor(0.25f);
    const f32 low = bubble->GetPosition().y;
    EXPECT_LT(low, y) << "pushed down";
    m_kit.RunFor(1.0f);
    EXPECT_GT(bubble->GetPosition().y, low) << "and rising again";
}

TEST_F(BubbleEnemyTest, LaunchedItFliesThenRisesFromWhereItIs) {
    BubbleEnemy* bubble = m_kit.Spawn<BubbleEnemy>({}, tbVector3(0.0f, -5.0f, 0.0f));
    m_kit.Frames(1);
    bubble->Launch(tbVector3(6.0f, 0.0f, 0.0f));
    m_kit.Frames(1);
    EXPECT_EQ(bubble->GetState(), BubbleEnemy::kBubbleState_Launched);
    m_kit.RunFor(0.6f);
    EXPECT_EQ(bubble->GetState(), BubbleEnemy::kBubbleState_Rise);
    EXPECT_NEAR(bubble->GetHomeX(), 3.0f, 0.5f) << "it sways about where the launch took it";
}

TEST_F(BubbleEnemyTest, DestructionReleasesItsSpawnerCount) {
    auto* spawner = new EndlessSpawner(&m_kit.Env(), nullptr);
    m_kit.AddToScreen(spawner);
    tbActorWatch spawnerWatch(spawner);
    BubbleEnemy* a = m_kit.Spawn<BubbleEnemy>({}, tbVector3(-2.0f, -5.0f, 0.0f));
    BubbleEnemy* b = m_kit.Spawn<BubbleEnemy>({}, tbVector3(2.0f, -5.0f, 0.0f));
    for (BubbleEnemy* bubble : {a, b}) {
        spawner->AddSpawn(bubble);
        bubble->SetSpawner(spawner);
    }
    ASSERT_EQ(spawner->GetLiveCount(), 2);
    tbActorWatch watch(a);
    a->GetStateComponent().SetState(EnemyEntity::kState_Death);
    m_kit.RunFor(0.3f);
    ASSERT_TRUE(watch.IsDeleted());
    ASSERT_FALSE(spawnerWatch.IsDeleted());
    EXPECT_EQ(spawner->GetLiveCount(), 1);
    EXPECT_EQ(spawner->CountLinkedSpawns(), 1);
    b->SetSpawner(nullptr);
    spawner->ReleaseOne();
    spawner->ReleaseOne();
    EXPECT_EQ(spawner->GetLiveCount(), 0) << "the count never drops below 0";
}

}  // namespace

}  // namespace BubbleEnemyTests
