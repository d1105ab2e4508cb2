// The bubble dragon: its volley of three bubbles with their speeds and heights, the first move
// that is always a volley, the steps forward it may take at most twice, the blows that drive it
// back or pull it forward, the pinned dragon that never moves, the frog kind with its cap of two
// live frogs, and the heart that falls in front of it.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "EnemyTestKit.h"
#include "enemies/BubbleDragon.h"
#include "enemies/BubbleEnemy.h"
#include "enemies/BubbleFrog.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "tbActorWatch.h"

namespace BubbleDragonTests {

namespace {

struct Shot {
    int32 typeKey;
    tbVector3 position, velocity;
};

class BubbleDragonTest : public ::testing::Test {
protected:
    /// Runs `frames` frames and notes every bubble and frog the first time it is seen.
    void Watch(int32 frames) {
        for (int32 i = 0; i < frames; ++i) {
            m_kit.Frames(1);
            m_kit.Env().GetRegistry(gkEnv::kRegistry_Enemies).ForEach<EnemyEntity>([&](EnemyEntity* e) {
                if (e->GetTypeKey() != BubbleEnemy::kTypeKey && e->GetTypeKey() != BubbleFrog::kTypeKey) return;
                if (!m_seen.insert(e).second) return;
                tbPhysicsComponentBox2D* body = e->GetPhysicsCharacter();
                m_shots.push_back({e->GetTypeKey(), e->GetPosition(), body ? body->GetLinearVelocity() : tbVector3()});
            });
        }
    }
    int32 LiveFrogs() {
        int32 n = 0;
        m_kit.Env().GetRegistry(gkEnv::kRegistry_Enemies).ForEach<EnemyEntity>([&](EnemyEntity* e) {
            n += e->GetTypeKey() == BubbleFrog::kTypeKey && !e->IsDestroyPending() ? 1 : 0;
        });
        return n;
    }
    EnemyTestKit m_kit;
    std::set<EnemyEntity*> m_seen;
    std::vector<Shot> m_shots;
};

TEST_F(BubbleDragonTest, AVolleyIsThreeBubblesAtTwentyTwentyFourAndAHalfAndTwenty) {
    BubbleDragon* dragon =
        m_kit.Spawn<BubbleDragon>({{"SHOTOFFSET", "0"}, {"MOVE", ""}}, tbVector3(0, 0, 0), tbVector3(-1, 1, 1));
    EXPECT_EQ(dragon->GetFirstVolleyDelay(), 0.0f);
    EXPECT_FALSE(dragon->CanAdvance());
    EXPECT_FALSE(dragon->CanRetreat());
    m_kit.Frames(2);
    EXPECT_EQ(dragon->GetState(), BubbleDragon::kDragonState_Volley) << "its first volley at once";
    Watch(60);
    ASSERT_EQ(m_shots.size(), 3u);
    const f32 speeds[] = {-20.0f, -24.5f, -20.0f};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(m_shots[i].typeKey, BubbleEnemy::kTypeKey);
        EXPECT_NEAR(m_shots[i].velocity.x, speeds[i], 0.01f) << i;
    }
    // Each one leaves the mouth 0.3 lower than the one before (it has flown one frame).
    EXPECT_NEAR(m_shots[0].position.y - m_shots[1].position.y, 0.3f, 0.02f);
    EXPECT_NEAR(m_shots[1].position.y - m_shots[2].position.y, 0.3f, 0.02f);
    Watch(120);
    EXPECT_EQ(m_shots.size(), 6u) << "a pinned dragon breathes volley after volley";
    EXPECT_NEAR(dragon->GetPosition().x, 5.0f, 0.05f) << "and never moves";
}

TEST_F(BubbleDragonTest, StepsForwardAtMostTwiceUntilDrivenBack) {
    BubbleDragon* dragon =
        m_kit.Spawn<BubbleDragon>({{"SHOTOFFSET", "0"}, {"SHOTTIME", "0"}}, tbVector3(-10, 0, 0), tbVector3(-1, 1, 1));
    tbActorWatch watch(dragon);
    m_kit.Frames(2);
    EXPECT_EQ(dragon->GetState(), BubbleDragon::kDragonState_Volley) << "the first move is a volley";
    int32 advances = 0;
    int32 previous = dragon->GetState();
    for (int32 i = 0; i < 60 * 10 && !watch.IsDeleted(); ++i) {
        m_kit.Frames(1);
        if (dragon->GetState() != previous && dragon->GetState() == BubbleDragon::kDragonState_Advance) ++advances;
        previous = dragon->GetState();
    }
    ASSERT_FALSE(watch.IsDeleted());
    EXPECT_EQ(advances, 2);
    EXPECT_EQ(dragon->GetStepsForward(), 2);
    EXPECT_FALSE(dragon->CanAdvance());
    // Two blows that drive it back let it advance again.
    for (int32 blow = 0; blow < 2; ++blow) {
        while (dragon->GetState() == BubbleDragon::kDragonState_Retreat) m_kit.Frames(1);
        dragon->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, dragon->GetPosition() - tbVector3(8, 0, 0), 1.0f, 0.1f),
                                       0);
        m_kit.Frames(1);
        EXPECT_EQ(dragon->GetState(), BubbleDragon::kDragonState_Retreat) << blow;
        m_kit.RunFor(0.3f);
    }
    EXPECT_EQ(dragon->GetStepsForward(), 0);
    EXPECT_TRUE(dragon->CanAdvance());
}

TEST_F(BubbleDragonTest, ADownwardBlowPullsItForward) {
    BubbleDragon* dragon = m_kit.Spawn<BubbleDragon>({}, tbVector3(0, 0, 0), tbVector3(-1, 1, 1));
    m_kit.Frames(2);
    ASSERT_EQ(dragon->GetState(), BubbleDragon::kDragonState_Start);
    dragon->GetCombat().ReceiveHit(EnemyTestKit::Blow(4, dragon->GetPosition() + tbVector3(0, 4, 0), 1.0f, 0.1f), 0);
    m_kit.Frames(1);
    EXPECT_EQ(dragon->GetState(), BubbleDragon::kDragonState_Advance);
    EXPECT_EQ(dragon->GetStepsForward(), 1);
    dragon->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, dragon->GetPosition() - tbVector3(8, 0, 0), 1.0f, 0.1f), 0);
    m_kit.Frames(1);
    EXPECT_EQ(dragon->GetState(), BubbleDragon::kDragonState_Advance)
        << "a blow during a step forward does not drive it back";
}

TEST_F(BubbleDragonTest, AFrogDragonKeepsAtMostTwoFrogsAlive) {
    BubbleDragon* dragon = m_kit.Spawn<BubbleDragon>(
        {{"FROG", ""}, {"MOVE", ""}, {"SHOTOFFSET", "0"}, {"SHOTTIME", "0"}}, tbVector3(10, 0, 0), tbVector3(-1, 1, 1));
    tbActorWatch watch(dragon);
    EXPECT_EQ(dragon->GetMaxFrogs(), 2);
    EXPECT_EQ(dragon->GetCombat().GetMaxHealth(), 8.0f);
    int32 maxLive = 0;
    for (int32 volley = 0; volley < 6; ++volley) {
        const size_t before = m_shots.size();
        Watch(75);
        int32 frogs = 0;
        for (size_t i = before; i < m_shots.size(); ++i) frogs += m_shots[i].typeKey == BubbleFrog::kTypeKey ? 1 : 0;
        EXPECT_LE(frogs, 1) << "a volley makes at most one frog";
        maxLive = std::max(maxLive, LiveFrogs());
        EXPECT_LE(dragon->GetFrogCount(), 2);
    }
    EXPECT_EQ(maxLive, 2);
}

TEST_F(BubbleDragonTest, ADefeatedDragonFlashesThenGoes) {
    BubbleDragon* dragon = m_kit.Spawn<BubbleDragon>({{"MOVE", ""}}, tbVector3(0, 0, 0), tbVector3(-1, 1, 1));
    tbActorWatch watch(dragon);
    m_kit.Frames(2);
    dragon->GetStateComponent().SetState(EnemyEntity::kState_Death);
    m_kit.Frames(1);
    EXPECT_TRUE(dragon->GetCombat().IsDead());
    EXPECT_EQ(dragon->GetCombat().GetAttackMask(), 0u);
    m_kit.RunFor(1.5f);
    EXPECT_FALSE(watch.IsDeleted() || watch.IsLeaving()) << "it flashes for 1.8 s first";
    m_kit.RunFor(0.5f);
    EXPECT_TRUE(watch.IsDeleted() || watch.IsLeaving());
}

TEST_F(BubbleDragonTest, HeartsFallInFrontOfIt) {
    BubbleDragon* dragon = m_kit.Spawn<BubbleDragon>({}, tbVector3(0, 0, 0), tbVector3(-1, 1, 1));
    f32 direction = 0.0f;
    tbVector3 at(1.0f, 10.0f, 0.0f);
    EXPECT_TRUE(dragon->CanSpawnHeart(&direction, &at, 0));
    EXPECT_EQ(direction, -1.0f);
    EXPECT_NEAR(at.x, -4.0f, 1e-5f);
    EXPECT_NEAR(at.y, 5.0f, 1e-5f);
}

}  // namespace

}  // namespace BubbleDragonTests
