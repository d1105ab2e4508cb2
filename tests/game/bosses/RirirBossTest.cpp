// The boomerang boy boss: his hop and dive rules, his boomerangs' ricochets and the player
// blocker's box as tables; his fight in a room from the wait to the throw of two boomerangs, the
// hop a hit gives, the fire summon below 40 % health and his defeat to the level's end.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "BossRoomTest.h"
#include "EnemyTestKit.h"
#include "TestHero.h"
#include "bosses/PlayerBlocker.h"
#include "bosses/RirirBoomerang.h"
#include "bosses/RirirBoss.h"
#include "enemies/OrbitProjectile.h"
#include "framework/SaveData.h"
#include "framework/gkEnv.h"
#include "pickups/ItemPickup.h"
#include "tbSampleRirir.h"
#include "world/tbEnv.h"

namespace RirirBossTests {

using R = RirirBoss;
using B = RirirBoomerang;

// --- Tables ---------------------------------------------------------------------------------------

TEST(RirirBossTablesTest, AHitHopsHimAwayFromTheBlowOrBackTowardTheCentre) {
    struct Row {
        f32 bossX;
        bool fromLeft;
        f32 hop;
    };
    // Centre 0: nearer than 14.4 the blow's side decides; from 14.4 out he is thrown inward.
    const Row rows[] = {{0.0f, true, 15.0f},   {0.0f, false, -15.0f},  {14.3f, true, 15.0f},
                        {14.4f, true, -15.0f}, {-14.4f, false, 15.0f}, {-20.0f, false, 15.0f}};
    for (const Row& r : rows)
        EXPECT_FLOAT_EQ(R::HitHopX(r.bossX, 0.0f, r.fromLeft), r.hop) << r.bossX << " " << r.fromLeft;
}

TEST(RirirBossTablesTest, TheDiveKickStartsOnlyInItsWindowFacingTheTarget) {
    struct Row {
        f32 dx;
        bool facing;
        f32 below;
        bool dives;
    };
    const Row rows[] = {{2.39f, true, 0.0f, false}, {2.4f, true, 0.0f, true},  {4.8f, true, 0.0f, true},
                        {4.81f, true, 0.0f, false}, {-3.0f, true, 0.0f, true}, {3.0f, false, 0.0f, false},
                        {3.0f, true, 3.2f, true},   {3.0f, true, 3.21f, false}};
    for (const Row& r : rows) EXPECT_EQ(R::IsInDiveWindow(r.dx, r.facing, r.below), r.dives) << r.dx << " " << r.below;
    EXPECT_FLOAT_EQ(R::DelayAfterHit(1.2f), 0.4f);
    EXPECT_FLOAT_EQ(R::DelayAfterHit(0.3f), 0.3f);
}

TEST(RirirBoomerangTablesTest, RicochetsStraightenThePathByTheSteeringFlag) {
    struct Row {
        const char* what;
        tbVector3 before;
        uint8 bounces;
        bool steer;
        B::Contacts contacts;
        tbVector3 after;
    };
    B::Contacts wallRight, wallLeft, floor, ceiling, above;
    wallRight.wallRight = true;
    wallLeft.wallLeft = true;
    floor.ground = true;
    ceiling.ceiling = true;
    above.aboveView = true;
    const Row rows[] = {
        {"first wall, flat throw", {1.5f, -0.1f, 0.0f}, 0, false, wallRight, {-1.5f, 1.1f, 0.0f}},
        {"first wall, steep throw", {1.0f, -0.9f, 0.0f}, 0, true, wallRight, {-1.0f, 1.9f, 0.0f}},
        {"a wall it flies away from", {1.5f, -0.1f, 0.0f}, 0, false, wallLeft, {1.5f, -0.1f, 0.0f}},
        {"first floor halves y", {-1.5f, -1.1f, 0.0f}, 0, false, floor, {-1.0f, 0.55f, 0.0f}},
        {"later wall, steering", {-1.0f, 1.9f, 0.0f}, 1, true, wallLeft, {1.0f, 0.5f, 0.0f}},
        {"later wall, steering, shallow", {-0.5f, 1.9f, 0.0f}, 1, true, wallLeft, {0.5f, 1.0f, 0.0f}},
        {"later wall, no steering keeps y", {-1.5f, 1.1f, 0.0f}, 1, false, wallLeft, {1.5f, 1.1f, 0.0f}},
        {"later ceiling, steering keeps x", {-1.5f, 1.1f, 0.0f}, 3, true, ceiling, {-1.5f, -1.1f, 0.0f}},
        {"fourth bounce, no steering", {-1.5f, 1.1f, 0.0f}, 3, false, ceiling, {-0.5f, -1.1f, 0.0f}},
        {"third bounce, no steering keeps x", {-1.5f, 1.1f, 0.0f}, 2, false, ceiling, {-1.5f, -1.1f, 0.0f}},
        {"above the view without a ceiling", {1.0f, 0.5f, 0.0f}, 1, true, above, {1.0f, -0.5f, 0.0f}},
        {"above the view on its way down", {1.0f, -0.5f, 0.0f}, 1, true, above, {1.0f, -0.5f, 0.0f}},
    };
    for (const Row& r : rows) {
        tbVector3 d = r.before;
        uint8 bounces = r.bounces;
        B::Ricochet(d, bounces, r.steer, r.contacts);
        EXPECT_NEAR(d.x, r.after.x, 1e-5f) << r.what;
        EXPECT_NEAR(d.y, r.after.y, 1e-5f) << r.what;
        const bool hit = r.before.x != r.after.x || r.before.y != r.after.y;
        EXPECT_EQ(bounces, r.bounces + (hit ? 1 : 0)) << r.what;
    }
}

TEST(PlayerBlockerTablesTest, TheBoxIgnoresTheSignsOfItsSize) {
    for (const tbVector3& size : {tbVector3(16.0f, 240.0f, 0.0f), tbVector3(-16.0f, 240.0f, 0.0f),
                                  tbVector3(16.0f, -240.0f, 0.0f), tbVector3(-16.0f, -240.0f, 0.0f)}) {
        const tbVector3 half = PlayerBlocker::HalfExtentsFor(size);
        EXPECT_FLOAT_EQ(half.x, 0.8f) << size.x;
        EXPECT_FLOAT_EQ(half.y, 12.0f) << size.y;
    }
}

// --- The boss in a room -----------------------------------------------------------------------------

class RirirBossTest : public BossRoomTest<R> {
protected:
    RirirBossTest() : BossRoomTest<R>(7) {}
    void WriteBundles() override {
        std::string error;
        EXPECT_TRUE(tbSampleRirir::WriteBundles(".", &error)) << error;
        m_kit->AddSolid(-20.0f, -18.4f, -1.0f, 24.0f);
        m_kit->AddSolid(18.4f, 20.0f, -1.0f, 24.0f);
    }
    R* Boss(f32 x = 8.0f) { return BossRoomTest<R>::Boss(x); }
    /// A second visit: no drop-in, straight through his ready state to the fight.
    R* FightingBoss(f32 x = 8.0f) {
        g_saveSlot.uDialogueFlags |= R::kIntroSeenFlag;
        R* boss = Boss(x);
        EXPECT_TRUE(boss->IsIntroSkipped());
        EXPECT_TRUE(RunUntilState(boss, R::kState_Idle, 6.0f)) << Trace();
        return boss;
    }
};

TEST_F(RirirBossTest, ASecondVisitSkipsTheDropInAndHeThrowsTwoBoomerangsHeCatchesAgain) {
    Hero(-12.0f);
    R* boss = FightingBoss();
    EXPECT_EQ(R::s_instance, boss);
    EXPECT_FLOAT_EQ(boss->GetCombat().GetMaxHealth(), R::kHealth);
    EXPECT_EQ(Seen().count(R::kState_DropIn), 0u) << Trace();
    EXPECT_EQ(Seen().count(R::kState_Ready), 1u) << Trace();
    EXPECT_NEAR(boss->GetPosition().x, 8.0f, 0.01f) << "he fights from his spawn position";
    ASSERT_TRUE(RunUntilState(boss, R::kState_Throw, 3.0f)) << Trace();
    ASSERT_TRUE(RunUntil(
        boss, [&] { return boss->GetState() != R::kState_Throw; }, 2.0f))
        << Trace();
    EXPECT_EQ(Count<B>(), 2) << "the two hands throw one each";
    EXPECT_FALSE(boss->HasBoomerang());
    // Back in his idle without them, the next jump dives; they come back once none is out.
    ASSERT_TRUE(RunUntil(
        boss, [&] { return boss->HasBoomerang(); }, 20.0f))
        << Trace();
    Kit().Frames(2);
    EXPECT_EQ(Count<B>(), 0);
    boss->SetFlag(tbActor::kFlag_DestroyPending);
    Kit().Frames(1);
    EXPECT_EQ(R::s_instance, nullptr);
}

TEST_F(RirirBossTest, AThrownBoomerangRicochetsOffTheRoomsWallAndStillBites) {
    R* boss = Boss();
    // Thrown at the right wall as his upper hand throws: flat and fast, not steering.
    B* boomerang = Kit().Shoot<B>(boss, tbVector3(14.0f, 3.0f, 0.0f), tbVector3(1.5f, -0.1f, 0.0f), false);
    tbActorWatch watch(boomerang);
    f32 furthest = boomerang->GetPosition().x;
    for (int32 i = 0; i < 60 && watch.Get() && boomerang->GetBounces() == 0; ++i) {
        Kit().Frames(1);
        if (watch.Get()) furthest = std::max(furthest, boomerang->GetPosition().x);
    }
    ASSERT_NE(watch.Get(), nullptr);
    EXPECT_EQ(boomerang->GetState(), B::kState_Flight);
    EXPECT_GE(boomerang->GetBounces(), 1) << "flew on to " << furthest;
    EXPECT_LT(furthest, 18.4f) << "it went into the wall";
    EXPECT_NEAR(boomerang->GetDirection().x, -1.5f, 1e-4f);
    EXPECT_NEAR(boomerang->GetDirection().y, 1.1f, 1e-4f) << "the first wall turns it up";
    EXPECT_TRUE(boomerang->GetCombat().IsAttackEnabled()) << "in flight it hurts a hero it meets";
}

TEST_F(RirirBossTest, AFirstVisitDropsHimInAndMovesTheHeroesAside) {
    TestHero* hero = Hero(-4.0f);
    R* boss = Boss();
    EXPECT_FALSE(boss->IsIntroSkipped());
    EXPECT_NEAR(boss->GetPosition().x, boss->GetSpawnPosition().x - 6.4f, 0.01f);
    EXPECT_NEAR(boss->GetPosition().y, boss->GetSpawnPosition().y + 20.0f, 0.01f);
    EXPECT_NEAR(hero->GetPosition().x, -11.8f, 0.01f) << "alone, the hero steps 7.8 left";
    ASSERT_TRUE(RunUntilState(boss, R::kState_IntroTalk, 3.0f)) << Trace();
    EXPECT_EQ(Seen().count(R::kState_DropIn), 1u) << Trace();
    EXPECT_NEAR(boss->GetPosition().x, 8.0f, 0.05f) << "the drop-in ends on his spawn position";
}

TEST_F(RirirBossTest, AHitInHisWaitHopsHimAndCutsTheNextJump) {
    Hero(-12.0f);
    R* boss = FightingBoss();
    boss->SetJumpDelay(1.2f);
    boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, boss->GetPosition() - tbVector3(1.0f, 0.0f, 0.0f)), 0);
    Kit().Frames(1);
    EXPECT_EQ(boss->GetState(), R::kState_Hit) << Trace();
    EXPECT_LE(boss->GetJumpDelay(), R::kHitJumpDelay);
    EXPECT_GT(boss->GetVelocity().x, 0.0f) << "hit from his left, he hops right";
    ASSERT_TRUE(RunUntilState(boss, R::kState_Idle, 2.0f)) << Trace();
    m_trace.clear();
    ASSERT_TRUE(RunUntilState(boss, R::kState_Jump, 0.5f)) << "at most 0.4 s: " << Trace();
}

TEST_F(RirirBossTest, BelowFortyPercentHeSummonsFiveFireballsOnceAndAnyHitIsDeflected) {
    Hero(-12.0f);
    R* boss = FightingBoss();
    boss->GetCombat().SetHealth(boss->GetCombat().GetMaxHealth() * 0.4f);
    Kit().Frames(2);
    EXPECT_NE(boss->GetState(), R::kState_FireSummon) << "not at exactly 40 %";
    boss->GetCombat().SetHealth(boss->GetCombat().GetMaxHealth() * 0.39f);
    ASSERT_TRUE(RunUntilState(boss, R::kState_FireSummon, 3.0f)) << Trace();
    EXPECT_EQ(boss->GetHitFlags(EnemyTestKit::Blow(1, boss->GetPosition())), R::kSummonHitFlags);
    ASSERT_TRUE(RunUntil(
        boss, [&] { return boss->IsOrbitActive(); }, 3.0f))
        << Trace();
    EXPECT_EQ(boss->GetFireballsMade(), R::kFireballCount);
    EXPECT_EQ(Count<OrbitProjectile>(), R::kFireballCount);
    // A fireball the screen removes while it orbits leaves its slot empty; he goes on with the rest.
    ASSERT_NE(boss->GetFireball(0), nullptr);
    boss->GetFireball(0)->SetFlag(tbActor::kFlag_DestroyPending);
    Kit().Frames(2);
    EXPECT_EQ(boss->GetFireball(0), nullptr);
    ASSERT_TRUE(RunUntilState(boss, R::kState_Idle, 3.0f)) << Trace();
    m_trace.clear();
    Kit().RunFor(2.0f);
    EXPECT_EQ(Seen().count(R::kState_FireSummon), 0u) << "once only: " << Trace();
}

TEST_F(RirirBossTest, BeatenInAChallengeHeKeepsGatheringThePlayersAndNeverTalks) {
    Kit(gkEnv::kMode_Challenge);
    Hero(-12.0f);
    R* boss = FightingBoss();
    boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, boss->GetPosition(), 1.0f, 100.0f), 0);
    // His death plays in the slowed time of a boss's fall.
    ASSERT_TRUE(RunUntilState(boss, R::kState_Defeated, 12.0f)) << Trace();
    EXPECT_TRUE(Kit().Env().IsDeathHandlingSuppressed());
    Kit().RunFor(9.0f);
    EXPECT_EQ(boss->GetState(), R::kState_Defeated) << Trace();
}

}  // namespace RirirBossTests
