// The zombie: buried until a player enters its box (after the player leaves again with
// "onExitRange", after its appear time with "appearTime"), then walking, leaping and landing
// by its one-in-seven draw; a blow cuts its antic short; a high target makes a higher leap.
#include <gtest/gtest.h>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "enemies/ZombieEnemy.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "tbTestFrame.h"

namespace ZombieEnemyTests {

namespace {

/// The states a zombie passes from its first frame, one entry per change, for `frames`.
std::vector<int32> Trace(EnemyTestKit& kit, ZombieEnemy* z, int32 frames, std::vector<f32>* times = nullptr) {
    std::vector<int32> out = {z->GetStateComponent().IsStatePending() ? z->GetStateComponent().GetPendingState()
                                                                      : z->GetState()};
    for (int32 i = 1; i <= frames; ++i) {
        kit.Frames(1);
        if (z->GetState() == out.back()) continue;
        out.push_back(z->GetState());
        if (times) times->push_back(i * kFrame);
    }
    return out;
}

}  // namespace

TEST(ZombieEnemyTest, AppearTraces) {
    using Z = ZombieEnemy;
    const struct {
        EnemyTestKit::Properties keys;
        bool leaves;
        std::vector<int32> trace;
    } cases[] = {
        {{{"tileRange", "3"}}, false, {Z::kZombieState_Buried, Z::kZombieState_Emerge, Z::kZombieState_Walk}},
        {{{"onExitRange", "TRUE"}, {"tileRange", "3"}},
         true,
         {Z::kZombieState_Buried, Z::kZombieState_WaitExit, Z::kZombieState_Emerge, Z::kZombieState_Walk}},
        {{{"appearTime", "1"}, {"tileRange", "3"}},
         false,
         {Z::kZombieState_Buried, Z::kZombieState_WaitAppear, Z::kZombieState_Emerge, Z::kZombieState_Walk}},
        {{{"startOut", "1"}}, false, {Z::kZombieState_Idle, Z::kZombieState_Walk}},
    };
    for (const auto& c : cases) {
        EnemyTestKit kit;
        TestHero* hero = kit.AddHero(tbVector3(2.0f, 0.0f, 0.0f));
        auto* z = kit.Spawn<ZombieEnemy>(c.keys, tbVector3(0.0f, 0.0f, 0.0f), tbVector3(1, 1, 1));
        std::vector<int32> seen = Trace(kit, z, 20);
        if (c.leaves) {
            EXPECT_EQ(seen.back(), Z::kZombieState_WaitExit) << "buried while the hero stands over it";
            hero->SetPosition(tbVector3(9.0f, 0.0f, 0.0f));
        }
        std::vector<f32> times;
        const std::vector<int32> rest = Trace(kit, z, 150, &times);
        seen.insert(seen.end(), rest.begin() + (rest.front() == seen.back() ? 1 : 0), rest.end());
        seen.resize(std::min(seen.size(), c.trace.size()));
        EXPECT_EQ(seen, c.trace) << c.keys[0].first;
    }
}

TEST(ZombieEnemyTest, ABuriedZombieFallsOnlyOnceItHasRisen) {
    EnemyTestKit kit;
    kit.AddHero(tbVector3(2.0f, 0.0f, 0.0f));
    auto* z = kit.Spawn<ZombieEnemy>({{"tileRange", "3"}}, tbVector3(0.0f, 0.0f, 0.0f), tbVector3(1, 1, 1));
    auto gravity = [&] {
        auto* body = static_cast<tbPhysicsCharacterBox2D*>(z->GetPhysicsCharacter());
        return body ? body->m_acceleration.y : 1.0f;
    };
    bool emerged = false;
    for (int32 i = 0; i < 200 && z->GetState() != ZombieEnemy::kZombieState_Walk; ++i) {
        kit.Frames(1);
        if (z->GetState() != ZombieEnemy::kZombieState_Emerge) continue;
        emerged = true;
        ASSERT_EQ(gravity(), 0.0f) << "it rises out of the ground without falling back";
    }
    ASSERT_TRUE(emerged);
    ASSERT_EQ(z->GetState(), ZombieEnemy::kZombieState_Walk);
    EXPECT_EQ(gravity(), -96.0f) << "leaving the rise gives it its weight";
}

TEST(ZombieEnemyTest, LandingsDrawOneInSevenPausesAndOneInSevenLeaps) {
    int32 pause = 0, leap = 0, walk = 0;
    for (uint32 draw = 0; draw < 70; ++draw) {
        const int32 s = ZombieEnemy::LandingState(draw);
        pause += s == ZombieEnemy::kZombieState_Pause;
        leap += s == ZombieEnemy::kZombieState_Antic;
        walk += s == ZombieEnemy::kZombieState_Walk;
    }
    EXPECT_EQ(pause, 10);
    EXPECT_EQ(leap, 10);
    EXPECT_EQ(walk, 50);
}

TEST(ZombieEnemyTest, ABlowCutsTheAnticShortAndAHighTargetGetsAHighLeap) {
    for (const bool high : {false, true}) {
        EnemyTestKit kit;
        if (high) kit.AddSolid(-6.0f, -2.0f, 3.0f, 4.0f);
        TestHero* hero = kit.AddHero(tbVector3(-4.0f, high ? 4.0f : 0.0f, 0.0f));
        (void)hero;
        auto* z = kit.Spawn<ZombieEnemy>({{"startOut", "1"}}, tbVector3(0.0f, 0.0f, 0.0f), tbVector3(-1, 1, 1));
        z->SetJumpCooldown(0.0f);
        bool antic = false;
        for (int32 i = 0; i < 120 && !antic; ++i) {
            kit.Frames(1);
            antic = z->GetState() == ZombieEnemy::kZombieState_Antic;
        }
        ASSERT_TRUE(antic);
        kit.Frames(2);
        z->OnDamaged(EnemyTestKit::Blow(1, tbVector3(-1.0f, 1.0f, 0.0f), -1.0f, 0.5f));
        kit.Frames(1);
        EXPECT_EQ(z->GetState(), ZombieEnemy::kZombieState_Launch) << "it leaps at once";
        kit.Frames(2);
        while (z->GetState() == ZombieEnemy::kZombieState_Launch) kit.Frames(1);
        ASSERT_EQ(z->GetState(), ZombieEnemy::kZombieState_Rise);
        EXPECT_EQ(z->IsHighJump(), high);
        kit.Frames(1);
        EXPECT_NEAR(std::fabs(z->GetVelocity().x), high ? 8.4f : 11.0f, 0.01f);
        EXPECT_EQ(z->GetCombat().GetAttackData().GetDamage(), 2.0f) << "the leap hurts more";
    }
}

}  // namespace ZombieEnemyTests
