// The mace knight: types and keys as data, the mace it carries; an engaging knight keeps 4 to
// 12 from its target; a stationary one never moves; a knight that loses its platform is
// disarmed into a hopper with the hopping shield rules (behind hurts, the face turns it, down
// blows stagger it, two hoppers turn away from each other).
#include <gtest/gtest.h>

#include <cmath>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "combat/AttackData.h"
#include "enemies/ChainMace.h"
#include "enemies/RuzezeMaceEnemy.h"
#include "framework/gkEnv.h"
#include "minigames/BattleSpawnerEntry.h"
#include "objects/AngleBouncer.h"
#include "objects/MacePlatformHooks.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"
#include "tbSampleRiders.h"

namespace RuzezeMaceEnemyTests {

namespace {

using M = RuzezeMaceEnemy;

class RuzezeMaceEnemyTest : public ::testing::Test {
protected:
    // The herders' bird platform is drawn from the riders' bundles.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleRiders::WriteBundles(".", &error)) << error;
    }
    M* Knight(const EnemyTestKit::Properties& keys, f32 x = 0.0f, f32 facing = 1.0f) {
        M* knight = m_kit.Spawn<M>(keys, tbVector3(x, 0.0f, 0.0f), tbVector3(facing, 1, 1));
        m_watch.emplace_back(new tbActorWatch(knight));
        return knight;
    }
    /// A herder from a spawn point of entity type 261.
    M* Herder(f32 x, f32 facing) {
        m_points.emplace_back(new tbSpawnPoint());
        m_points.back()->Init(&m_kit.Env(), tbSpawnPointDef(M::kHerderTypeKey));
        auto* knight =
            new M(m_kit.ScreenEnv(), m_points.back().get(), tbVector3(x, 0.0f, 0.0f), tbVector3(facing, 1, 1));
        m_kit.AddToScreen(knight);
        m_watch.emplace_back(new tbActorWatch(knight));
        return knight;
    }
    /// Runs until the knight hops on its own.
    void Disarm(M* knight) {
        knight->OnPlatformLost();
        for (int32 i = 0; i < 120 && knight->GetState() != M::kMaceState_Hop; ++i) m_kit.Frames(1);
        ASSERT_EQ(knight->GetState(), M::kMaceState_Hop);
    }
    // Spawn points outlive the screen whose actors point at them.
    std::vector<std::unique_ptr<tbSpawnPoint>> m_points;
    EnemyTestKit m_kit;
    std::vector<std::unique_ptr<tbActorWatch>> m_watch;
};

TEST_F(RuzezeMaceEnemyTest, TypesKeysAndTheMace) {
    const struct {
        EnemyTestKit::Properties keys;
        int32 behavior, firstState;
        uint16 palette;
        f32 engage, patrol, length, turn;
    } cases[] = {
        {{}, 0, M::kMaceState_Wait, 15, 16.0f, 0.0f, 6.4f, 3.75f},
        {{{"type", "patrolStart"}}, 1, M::kMaceState_Patrol, 15, 6.0f, 0.0f, 6.4f, 3.75f},
        {{{"type", "patrol"}, {"engageX", "9"}}, 2, M::kMaceState_Patrol, 18, 9.0f, 0.0f, 6.4f, 3.75f},
        {{{"type", "stationary"}, {"engageX", "1"}}, 3, M::kMaceState_Wait, 18, 1.6f, 0.0f, 6.4f, 3.75f},
        {{{"type", "noHit"}, {"engageX", "100"}, {"length", "1"}}, 4, M::kMaceState_Wait, 16, 40.0f, 0.0f, 3.2f, 3.75f},
        {{{"type", "engage"}, {"RANGE_X", "5"}, {"length", "10"}, {"swingSpeed", "-20"}},
         5,
         M::kMaceState_Wait,
         15,
         16.0f,
         8.0f,
         9.6f,
         -10.0f},
        {{{"swingDir", "back"}}, 0, M::kMaceState_Wait, 15, 16.0f, 0.0f, 6.4f, -3.75f},
    };
    for (const auto& c : cases) {
        M* knight = Knight(c.keys);
        m_kit.Frames(1);
        EXPECT_EQ(knight->GetBehavior(), c.behavior);
        EXPECT_EQ(knight->GetState(), c.firstState) << c.behavior;
        EXPECT_EQ(knight->GetPaletteIndex(), c.palette) << c.behavior;
        EXPECT_FLOAT_EQ(knight->GetEngageRange(), c.engage) << c.behavior;
        EXPECT_FLOAT_EQ(knight->GetPatrolRange(), c.patrol) << c.behavior;
        ASSERT_NE(knight->GetMace(), nullptr);
        EXPECT_NEAR(knight->GetMace()->GetLength(), c.length, 1e-4f) << c.behavior;
        EXPECT_FLOAT_EQ(knight->GetMace()->GetSwingDir() * knight->GetMace()->GetSwingSpeed(), c.turn) << c.behavior;
        knight->SetFlag(tbActor::kFlag_DestroyPending);
    }
    M* plain = Knight({{"noSpike", ""}});
    EXPECT_FALSE(plain->GetMace()->IsSpiked());
    M* herder = Herder(6.0f, 1.0f);
    EXPECT_TRUE(herder->IsHerder());
    EXPECT_EQ(herder->GetPaletteIndex(), 33);
    EXPECT_FLOAT_EQ(herder->GetCombat().GetHealth(), 2.0f);
    EXPECT_EQ(herder->GetMace()->GetVariant(), ChainMace::kVariant_Herder);
}

TEST_F(RuzezeMaceEnemyTest, TheMaceSwingsAboutTheKnight) {
    M* knight = Knight({}, -4.0f);
    m_kit.Frames(2);
    ChainMace* mace = knight->GetMace();
    const f32 before = mace->GetAngle();
    m_kit.Frames(30);
    EXPECT_NEAR(mace->GetAngle() - before, 0.5f * 3.75f, 0.05f);
    const tbVector3 mount = mace->GetPosition();
    EXPECT_NEAR(mount.x, knight->GetPosition().x + mace->GetMountOffset().x, 1e-3f);
    // The ball circles the knight's axis at the mount's height.
    const tbVector3 centre(knight->GetPosition().x, mount.y, mace->GetBallPosition().z);
    EXPECT_NEAR((mace->GetBallPosition() - centre).Length(), 6.4f, 1e-2f);
}

TEST(RuzezeMaceEngageTest, KeepsBetweenFourAndTwelve) {
    const struct {
        f32 distance;
        f32 walk;  // walking direction relative to the facing (-1 backs away)
    } cases[] = {{2.0f, -1.0f}, {14.0f, 1.0f}};
    for (const auto& c : cases) {
        EnemyTestKit kit;
        auto* knight = kit.Spawn<M>({{"type", "engage"}}, tbVector3(0.0f, 0.0f, 0.0f), tbVector3(1, 1, 1));
        tbActorWatch watch(knight);
        TestHero* hero = kit.AddHero(tbVector3(c.distance, 0.0f, 0.0f));
        tbActorWatch heroWatch(hero);
        for (int32 i = 0; i < 30; ++i) {
            hero->SetPosition(tbVector3(knight->GetPosition().x + c.distance, hero->GetPosition().y, 0.0f));
            kit.Frames(1);
        }
        ASSERT_EQ(knight->GetState(), M::kMaceState_Engage) << c.distance;
        EXPECT_TRUE(knight->IsFacingRight()) << "faces its target";
        EXPECT_EQ(knight->GetWalkDir(), c.walk) << c.distance;
    }
}

TEST_F(RuzezeMaceEnemyTest, AStationaryKnightNeverTurnsOrWalks) {
    M* knight = Knight({{"type", "stationary"}}, 0.0f, 1.0f);
    TestHero* hero = m_kit.AddHero(tbVector3(-6.0f, 0.0f, 0.0f));
    tbActorWatch heroWatch(hero);
    m_kit.RunFor(1.0f);
    EXPECT_EQ(knight->GetState(), M::kMaceState_Wait);
    EXPECT_TRUE(knight->IsFacingRight());
    EXPECT_NEAR(knight->GetPosition().x, 0.0f, 1e-3f);
}

TEST_F(RuzezeMaceEnemyTest, ADisarmedKnightHopsBehindItsShield) {
    M* knight = Knight({}, 0.0f, 1.0f);
    m_kit.Frames(1);
    knight->OnPlatformLost();
    m_kit.Frames(1);
    EXPECT_EQ(knight->GetState(), M::kMaceState_Disarm);
    EXPECT_TRUE(knight->IsDisarmed());
    EXPECT_EQ(knight->GetMace(), nullptr) << "the mace is let go";
    EXPECT_FLOAT_EQ(knight->GetCombat().GetHealth(), 1.0f);
    const tbVector3 at = knight->GetPosition();
    EXPECT_EQ(knight->GetHitFlags(EnemyTestKit::Blow(1, at - tbVector3(2, 0, 0))), 10u) << "no blow lands mid-disarm";
    Disarm(knight);

    // Down blows stagger it without damage, whatever their height.
    for (const int32 type : {4, 40}) {
        const uint32 flags = knight->GetHitFlags(EnemyTestKit::Blow(type, knight->GetPosition()));
        EXPECT_EQ(flags & 1u, 0u) << type;
        m_kit.Frames(1);
        EXPECT_EQ(knight->GetState(), M::kMaceState_Stagger) << type;
        m_kit.RunFor(0.15f);
    }
    // In the face: turned aside and spun round; then the same side is its back.
    const bool right = knight->IsFacingRight();
    const tbVector3 front = knight->GetPosition() + tbVector3(right ? 2.0f : -2.0f, 0.0f, 0.0f);
    knight->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, front, right ? -1.0f : 1.0f), 0);
    EXPECT_EQ(knight->IsFacingRight(), !right);
    EXPECT_FLOAT_EQ(knight->GetCombat().GetHealth(), 1.0f);
    knight->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, front, right ? -1.0f : 1.0f), 0);
    EXPECT_FLOAT_EQ(knight->GetCombat().GetHealth(), 0.0f);
}

TEST_F(RuzezeMaceEnemyTest, AHerderWhosePlatformDiesIsDisarmed) {
    MacePlatformHooks::Install();
    M* herder = Herder(0.0f, 1.0f);
    m_kit.Frames(2);
    ChainMace* mace = herder->GetMace();
    ASSERT_NE(mace, nullptr);
    auto* platform = static_cast<AngleBouncer*>(mace->GetPlatform());
    ASSERT_NE(platform, nullptr);
    tbActorWatch platformWatch(platform);
    EXPECT_EQ(platform->GetState(), AngleBouncer::kState_Held);
    EXPECT_EQ(mace->GetHitFlags(EnemyTestKit::Blow(1, tbVector3())), 0u) << "a hanging platform shields the chain";
    m_kit.Frames(10);
    const tbVector3 ball = mace->GetBallPosition();
    EXPECT_NEAR(platform->GetPosition().x, ball.x, 0.5f) << "the platform rides the ball";
    platform->GetStateComponent().SetState(EnemyEntity::kState_Death, true);
    m_kit.Frames(2);
    EXPECT_TRUE(herder->IsDisarmed());
    EXPECT_EQ(herder->GetState(), M::kMaceState_Disarm);
    EXPECT_EQ(herder->GetMace(), nullptr);
}

TEST_F(RuzezeMaceEnemyTest, AFallenHerderLetsItsPlatformFlyAndItsChainScatter) {
    M* herder = Herder(0.0f, 1.0f);
    m_kit.Frames(2);
    tbActorWatch maceWatch(herder->GetMace());
    tbActorWatch platformWatch(herder->GetMace()->GetPlatform());
    tbActorWatch herderWatch(herder);
    herder->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, herder->GetPosition() - tbVector3(2, 0, 0), 1.0f, 5.0f), 0);
    m_kit.Frames(1);
    EXPECT_TRUE(herderWatch.IsDeleted() || herder->GetState() == EnemyEntity::kState_Death);
    m_kit.Frames(1);
    ASSERT_FALSE(maceWatch.IsDeleted());
    auto* mace = static_cast<ChainMace*>(maceWatch.Get());
    EXPECT_EQ(mace->GetStateComponent().GetState(), ChainMace::kState_Scatter);
    ASSERT_FALSE(platformWatch.IsDeleted());
    EXPECT_EQ(static_cast<AngleBouncer*>(platformWatch.Get())->GetState(), AngleBouncer::kState_Moving) << "set free";
    m_kit.RunFor(2.0f);
    EXPECT_FALSE(maceWatch.IsDeleted()) << "the links fall for 6 s after the knight is gone";
    m_kit.RunFor(4.5f);
    EXPECT_TRUE(maceWatch.IsDeleted() || maceWatch.IsLeaving());
}

TEST_F(RuzezeMaceEnemyTest, TwoDisarmedHoppersTurnAwayOncePerBump) {
    M* a = Knight({}, -3.0f, 1.0f);
    M* b = Knight({}, 3.0f, -1.0f);
    m_kit.Frames(1);
    Disarm(a);
    Disarm(b);
    AttackData touch = EnemyTestKit::Blow(1, b->GetPosition());
    touch.SetAttacker(b);
    const bool facing = a->IsFacingRight();
    EXPECT_EQ(a->GetHitFlags(touch), 0u);
    EXPECT_EQ(a->IsFacingRight(), !facing);
    EXPECT_FLOAT_EQ(a->GetBumpCooldown(), 0.4f);
    m_kit.Frames(1);
    EXPECT_NE(a->GetHitFlags(touch), 0u) << "inside the cooldown the touch is an ordinary blow";
    EXPECT_LT(a->GetBumpCooldown(), 0.4f);
}

TEST_F(RuzezeMaceEnemyTest, ABattleSpawnerSendsItEngagingOrLeapingIn) {
    for (const int32 leapIn : {0, 1}) {
        BattleSpawnerEntry::s_leapIn = leapIn;
        M* knight = Knight({});
        m_kit.Frames(1);
        knight->OnSpawnedBySpawner();
        m_kit.Frames(1);
        EXPECT_EQ(knight->GetState(), leapIn ? M::kMaceState_LeapIn : M::kMaceState_Engage);
        knight->SetFlag(tbActor::kFlag_DestroyPending);
    }
    BattleSpawnerEntry::s_leapIn = 0;
}

}  // namespace

}  // namespace RuzezeMaceEnemyTests
