// The pacers and leapers on a small screen: the sumo knight's ledge stop and its bounce off a
// goo block, the fimpalt walled in and bounced on, the clone's hop-out start, the viking's
// throws and its spear breaking on a wall, and the minion that keeps out of a missing airship.
#include <gtest/gtest.h>

#include <cmath>

#include "EnemyTestKit.h"
#include "TestEnemy.h"
#include "combat/AttackData.h"
#include "enemies/Fimpalt.h"
#include "enemies/Projectile.h"
#include "enemies/PropellerMinion.h"
#include "enemies/SlimeClone.h"
#include "enemies/SpearViking.h"
#include "enemies/SpearVikingProjectile.h"
#include "enemies/SumoRuzezeEnemy.h"
#include "framework/AirshipHubState.h"
#include "framework/gkEnv.h"
#include "tbActorWatch.h"

namespace PacerBehaviourTests {

namespace {

const tbVector3 kRight(1.0f, 1.0f, 1.0f), kLeft(-1.0f, 1.0f, 1.0f);

class PacerBehaviourTest : public ::testing::Test {
protected:
    EnemyTestKit m_kit;
};

}  // namespace

TEST(PacerBehaviourLedgeTest, SumoLungeStopsAtALedgeUnlessNoEdge) {
    // A shelf ending 2 ahead of each knight; the hero stands below, in lunge reach.
    for (const bool noEdge : {false, true}) {
        EnemyTestKit kit(false);
        kit.AddSolid(-20.0f, 2.0f, -1.0f, 0.0f);
        kit.AddSolid(-20.0f, 20.0f, -3.0f, -2.0f);
        kit.AddHero(tbVector3(4.5f, -2.0f, 0.0f));
        EnemyTestKit::Properties keys = {{"idleTime", "0"}};
        if (noEdge) keys.push_back({"noEdge", "1"});
        auto* sumo = kit.Spawn<SumoRuzezeEnemy>(keys, tbVector3(0.5f, 0.0f, 0.0f), kRight);
        kit.Frames(2);
        sumo->SetCooldowns(0.0f, 5.0f);
        sumo->GetStateComponent().SetState(SumoRuzezeEnemy::kSumoState_Lunge, true);
        bool backedOff = false, idled = false;
        for (int32 i = 0; i < 30; ++i) {
            kit.Frames(1);
            backedOff = backedOff || sumo->GetState() == SumoRuzezeEnemy::kSumoState_BackOff;
            idled = idled || sumo->GetState() == 1;
        }
        if (noEdge) {
            EXPECT_FALSE(backedOff) << "no ledge stop";
        } else {
            EXPECT_TRUE(backedOff) << "stopped at the ledge, it backs off";
            EXPECT_FALSE(idled);
            EXPECT_LT(sumo->GetPosition().x, 2.0f) << "it stayed on the shelf";
        }
    }
}

TEST_F(PacerBehaviourTest, SumoSlamBouncesOffAGooBlockOnly) {
    // High above the floor, so the slam is still falling when it lands its blows.
    auto* sumo = m_kit.Spawn<SumoRuzezeEnemy>({{"type", "shock"}}, tbVector3(0.0f, 9.0f, 0.0f), kRight);
    auto* block = m_kit.Spawn<TestEnemy>({}, tbVector3(8.0f, 0.0f, 0.0f), 5.0f);
    auto* other = m_kit.Spawn<TestEnemy>({}, tbVector3(-8.0f, 0.0f, 0.0f), 5.0f);
    block->SetTypeKey(262);
    m_kit.Frames(1);
    sumo->GetStateComponent().SetState(SumoRuzezeEnemy::kSumoState_ButtSlam, true);
    m_kit.Frames(1);
    sumo->OnAttackLanded(&other->GetCombat(), 0x80);
    EXPECT_EQ(sumo->GetStateComponent().IsStatePending(), false) << "a slam on anything else only re-arms";
    sumo->OnAttackLanded(&block->GetCombat(), 0x80);
    EXPECT_EQ(sumo->GetStateComponent().GetPendingState(), SumoRuzezeEnemy::kSumoState_Bounce);
    EXPECT_GE(sumo->GetAttackCooldown(), 0.53333f);
}

TEST_F(PacerBehaviourTest, OnlyTheShockKindSendsWavesOnLanding) {
    const struct {
        const char* type;
        size_t waves;
    } cases[] = {{"shock", 2}, {"normal", 0}, {"cloud", 0}};
    f32 x = -12.0f;
    for (const auto& c : cases) {
        const size_t before = m_kit.Env().CountActorsByType(Projectile::kTypeKey);
        auto* sumo = m_kit.Spawn<SumoRuzezeEnemy>({{"type", c.type}}, tbVector3(x, 3.0f, 0.0f), kRight);
        x += 10.0f;
        m_kit.Frames(1);
        EXPECT_EQ(m_kit.Env().CountActorsByType(Projectile::kTypeKey), before) << "none before the slam";
        sumo->GetStateComponent().SetState(SumoRuzezeEnemy::kSumoState_ButtSlam, true);
        bool landed = false;
        for (int32 i = 0; i < 60 && !landed; ++i) {
            m_kit.Frames(1);
            landed = sumo->GetState() == SumoRuzezeEnemy::kSumoState_Landing;
        }
        ASSERT_TRUE(landed) << c.type;
        EXPECT_EQ(m_kit.Env().CountActorsByType(Projectile::kTypeKey) - before, c.waves) << c.type;
        m_kit.Frames(30);
    }
}

TEST_F(PacerBehaviourTest, SumoHitInAnAirAttackDrops) {
    auto* sumo = m_kit.Spawn<SumoRuzezeEnemy>({}, tbVector3(0.0f, 0.0f, 0.0f), kRight);
    m_kit.Frames(1);
    sumo->GetStateComponent().SetState(SumoRuzezeEnemy::kSumoState_HighJump, true);
    m_kit.Frames(1);
    sumo->GetStateComponent().SetState(SumoRuzezeEnemy::kSumoState_AttackReady, true);
    m_kit.Frames(1);
    ASSERT_TRUE(sumo->IsAirAttack());
    sumo->GetStateComponent().SetState(SumoRuzezeEnemy::kSumoState_Lunge, true);
    m_kit.Frames(1);
    sumo->OnDamaged(EnemyTestKit::Blow(1, tbVector3(-2.0f, 1.0f, 0.0f), 1.0f));
    EXPECT_EQ(sumo->GetStateComponent().GetPendingState(), SumoRuzezeEnemy::kSumoState_Fall);
    EXPECT_TRUE(sumo->GetKnockback().IsRunning());
    EXPECT_GT(sumo->GetKnockback().GetSpeed(), 0.0f) << "pushed away from a blow on its left";
}

TEST_F(PacerBehaviourTest, FimpaltWalledInWatchesAndABounceHoldsTheWhip) {
    // Walls 0.2 beyond each side of the body.
    m_kit.AddSolid(-2.0f, -0.98f, 0.0f, 4.0f);
    m_kit.AddSolid(0.98f, 2.0f, 0.0f, 4.0f);
    m_kit.AddHero(tbVector3(15.0f, 0.0f, 0.0f));
    auto* fimpalt = m_kit.Spawn<Fimpalt>({{"type", "patrol"}}, tbVector3(0.0f, 0.0f, 0.0f), kRight);
    EXPECT_FLOAT_EQ(fimpalt->GetEngageX(), 6.0f) << "a patroller without ENGAGE_Y";
    bool watched = false;
    for (int32 i = 0; i < 30 && !watched; ++i) {
        m_kit.Frames(1);
        watched = fimpalt->GetState() == Fimpalt::kFimpaltState_Watch;
    }
    EXPECT_TRUE(watched);
    EXPECT_EQ(fimpalt->GetWatchMode(), 2);
    const bool facing = fimpalt->IsFacingLeft();
    m_kit.Frames(10);
    EXPECT_EQ(fimpalt->IsFacingLeft(), facing) << "no turning every frame";

    fimpalt->SetWhipCooldown(0.0f);
    const AttackData bounce = EnemyTestKit::Blow(4, fimpalt->GetPosition() + tbVector3(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(fimpalt->GetHitFlags(bounce), 34u);
    EXPECT_GE(fimpalt->GetWhipCooldown(), 0.7f);
    EXPECT_FALSE(fimpalt->TryWhip(2.0f, 0.0f));
}

TEST_F(PacerBehaviourTest, AFimpaltHitTakesItsOwnPushNotTheCommonOne) {
    m_kit.AddHero(tbVector3(15.0f, 0.0f, 0.0f));
    const struct {
        uint64 flags;
        f32 speed;
    } cases[] = {{0, 30.0f}, {0x20000, 50.0f}, {0x100000, 0.0f}};
    for (const auto& c : cases) {
        auto* fimpalt = m_kit.Spawn<Fimpalt>({{"type", "patrol"}}, tbVector3(0.0f, 0.0f, 0.0f), kRight);
        m_kit.Frames(1);
        fimpalt->OnDamaged(EnemyTestKit::Blow(1, tbVector3(-2.0f, 0.0f, 0.0f), 1.0f, 1.0f, c.flags));
        EXPECT_FLOAT_EQ(fimpalt->GetKnockback().GetSpeed(), c.speed) << std::hex << c.flags;
        EXPECT_FLOAT_EQ(fimpalt->GetKnockback().GetDeceleration(), 300.0f) << std::hex << c.flags;
        fimpalt->SetFlag(tbActor::kFlag_DestroyPending);
        m_kit.Frames(1);
    }
}

TEST_F(PacerBehaviourTest, CloneHopsOutBeforeItRuns) {
    auto* clone = new SlimeClone(m_kit.ScreenEnv(), nullptr, tbVector3(0.0f, 0.5f, 0.0f), kLeft, true);
    m_kit.AddToScreen(clone);
    EXPECT_TRUE(clone->IsHopOut());
    m_kit.Frames(1);
    EXPECT_EQ(clone->GetState(), SlimeClone::kCloneState_HopOut);
    EXPECT_GT(clone->GetVelocity().y, 0.0f);
    EXPECT_LE(clone->GetVelocity().x, 0.0f) << "out to its facing side";
    bool ran = false;
    for (int32 i = 0; i < 180 && !ran; ++i) {
        m_kit.Frames(1);
        ran = clone->GetState() == SlimeClone::kCloneState_Run;
    }
    EXPECT_TRUE(ran);
}

TEST_F(PacerBehaviourTest, NoJumpVikingThrowsAtOnceThenEveryWait) {
    m_kit.AddHero(tbVector3(-10.0f, 0.0f, 0.0f));
    auto* viking = m_kit.Spawn<SpearViking>({{"NO_JUMP", "1"}, {"TIME", "0.5"}}, tbVector3(4.0f, 1.4f, 0.0f), kRight);
    EXPECT_FLOAT_EQ(viking->GetRangeX(), 22.0f);
    int32 firstThrow = -1, secondThrow = -1;
    bool jumped = false;
    for (int32 i = 0; i < 90 && secondThrow < 0; ++i) {
        m_kit.Frames(1);
        jumped = jumped || viking->GetState() == SpearViking::kVikingState_JumpBack;
        if (viking->GetThrows() == 1 && firstThrow < 0) firstThrow = i;
        if (viking->GetThrows() == 2) secondThrow = i;
    }
    EXPECT_FALSE(jumped);
    EXPECT_TRUE(viking->IsFacingLeft()) << "turned to the hero";
    // The first wait is 0.2 s, the next the throw's 0.3 s and then TIME.
    EXPECT_NEAR(firstThrow, 13, 2);
    EXPECT_NEAR(secondThrow - firstThrow, 48, 2);
}

TEST_F(PacerBehaviourTest, SpearBreaksOnAWall) {
    m_kit.AddSolid(5.0f, 6.0f, 0.0f, 6.0f);
    auto* spear =
        new SpearVikingProjectile(m_kit.ScreenEnv(), tbVector3(0.0f, 2.0f, 0.0f), SpearVikingProjectile::kDir_Right);
    m_kit.AddToScreen(spear);
    m_kit.Frames(1);
    EXPECT_EQ(spear->GetState(), SpearVikingProjectile::kSpear_Flying);
    EXPECT_NEAR(spear->GetVelocity().x, 30.0f, 0.1f);
    bool broke = false;
    for (int32 i = 0; i < 20 && !broke; ++i) {
        m_kit.Frames(1);
        broke = spear->GetState() == SpearVikingProjectile::kSpear_Broken;
    }
    EXPECT_TRUE(broke);
    EXPECT_LT(spear->GetPosition().x, 5.0f);

    // Stuck by other code, it stays 1.5 s, then blinks out over 1 s.
    auto* stuck =
        new SpearVikingProjectile(m_kit.ScreenEnv(), tbVector3(-8.0f, 6.0f, 0.0f), SpearVikingProjectile::kDir_Up);
    m_kit.AddToScreen(stuck);
    tbActorWatch watch(stuck);
    m_kit.Frames(1);
    stuck->SetSpearState(SpearVikingProjectile::kSpear_Stuck);
    m_kit.Frames(2);
    EXPECT_EQ(stuck->GetState(), SpearVikingProjectile::kSpear_Stuck);
    EXPECT_EQ(stuck->GetVelocity().y, 0.0f);
    m_kit.RunFor(1.5f);
    EXPECT_EQ(stuck->GetState(), SpearVikingProjectile::kSpear_Fading);
    m_kit.RunFor(1.1f);
    EXPECT_TRUE(watch.IsDeleted());
}

TEST_F(PacerBehaviourTest, AirshipMinionNeedsTheHubScene) {
    const uint8 saved = g_airshipHubFlag;
    g_airshipHubFlag = 0;
    auto* gone = m_kit.Spawn<PropellerMinion>({{"AIRSHIP", "1"}}, tbVector3(0.0f, 0.0f, 0.0f), kRight);
    EXPECT_TRUE(gone->IsDestroyPending());
    g_airshipHubFlag = 1;
    auto* kept = m_kit.Spawn<PropellerMinion>({{"AIRSHIP", "1"}}, tbVector3(4.0f, 0.0f, 0.0f), kRight);
    EXPECT_FALSE(kept->IsDestroyPending());
    EXPECT_TRUE(kept->IsAirship());
    EXPECT_TRUE(kept->IsFloorCheck());
    g_airshipHubFlag = saved;
    auto* plain = new PropellerMinion(m_kit.ScreenEnv(), nullptr, tbVector3(-4.0f, 0.0f, 0.0f), kLeft);
    m_kit.AddToScreen(plain);
    EXPECT_FALSE(plain->IsAirship() || plain->IsFloorCheck()) << "no spawn point: every key absent";
    m_kit.Frames(2);
}

}  // namespace PacerBehaviourTests
