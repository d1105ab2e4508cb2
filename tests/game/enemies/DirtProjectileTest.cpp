// The dirt clod: its hit answers by kind, attack type, hold and flags; the throw's knock-back
// side; the bat-back of a reflectable clod and the pop-up of another; lifetimes that run only
// when positive and never while held; the flight to a holder; the versus clod's fall cap and
// its take-over by a projectile, which drops it quietly when the carrier goes.
#include <gtest/gtest.h>

#include <cmath>

#include "EnemyTestKit.h"
#include "combat/AttackData.h"
#include "combat/AttackDefs.h"
#include "effects/AnimEffect.h"
#include "enemies/DirtProjectile.h"
#include "enemies/Projectile.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "tbActorWatch.h"
#include "tbSamplePickups.h"

namespace DirtProjectileTests {

namespace {

class DirtProjectileTest : public ::testing::Test {
protected:
    DirtProjectile* Throw(int32 kind, bool reflectable, f32 lifetime, const tbVector3& velocity,
                          const tbVector3& at = tbVector3(0.0f, 6.0f, 0.0f)) {
        auto* clod = new DirtProjectile(m_kit.ScreenEnv(), nullptr, at, reflectable, kind, lifetime);
        clod->Launch(velocity);
        m_kit.AddToScreen(clod);
        return clod;
    }
    static AttackData Hit(int32 type, uint64 flags = 0, int32 player = -1, f32 knockX = 1.0f) {
        AttackData attack = EnemyTestKit::Blow(type, tbVector3(), knockX, 1.0f, flags);
        attack.SetPlayerIndex(player);
        return attack;
    }
    /// Puffs made since the fixture was built.
    int32 Puffs() { return int32(AnimEffect::GetCreatedCount() - m_puffsAtStart); }
    EnemyTestKit m_kit{false};
    uint32 m_puffsAtStart = AnimEffect::GetCreatedCount();
};

TEST_F(DirtProjectileTest, TheVersusClodCarriesTheSharedDefaultKnockback) {
    // Built from the constant itself: no clod ever carries a copy taken before it was set.
    EXPECT_EQ(DirtProjectile::kBattleDirtAttack.m_knockbackDir.x, AttackDefs::kDefault.m_knockbackDir.x);
    EXPECT_EQ(DirtProjectile::kBattleDirtAttack.m_knockbackDir.y, 2.75f);
    DirtProjectile* clod = Throw(DirtProjectile::kKind_BattleDirt, false, 1.0f, tbVector3(-3.0f, 0.0f, 0.0f));
    EXPECT_EQ(clod->GetCombatCore().GetAttackData().GetKnockbackDir().y, 2.75f);
}

TEST_F(DirtProjectileTest, HitAnswersByKindTypeHoldAndFlags) {
    const struct {
        int32 kind, type;
        uint64 flags;
        uint32 answer;
    } cases[] = {
        {0, 5, 0, 0x102}, {0, 2, 0, 0x2},  {0, 1, 0, 0},    {1, 5, 0, 0x102}, {1, 4, 0, 0},
        {2, 5, 0, 0x102}, {2, 4, 0, 0x41}, {2, 1, 0, 1},    {2, 2, 0, 1},     {2, 34, 0, 1},
        {2, 35, 0, 1},    {2, 7, 0, 0},    {2, 2, 0x20, 0}, {2, 5, 0x20, 0},
    };
    for (const auto& c : cases) {
        DirtProjectile* clod = Throw(c.kind, true, 1.0f, tbVector3(1.0f, 0.0f, 0.0f));
        EXPECT_EQ(clod->GetHitFlags(Hit(c.type, c.flags)), c.answer) << "kind " << c.kind << " type " << c.type;
    }
}

TEST_F(DirtProjectileTest, TheThrowSetsTheKnockbackSideWithZeroCountingRight) {
    const struct { f32 vx, knockX; } cases[] = {{0.0f, 1.0f}, {4.0f, 1.0f}, {-0.5f, -1.0f}};
    for (const auto& c : cases) {
        DirtProjectile* clod = Throw(DirtProjectile::kKind_Dirt, false, -1.0f, tbVector3(c.vx, 5.0f, 0.0f));
        EXPECT_EQ(clod->GetCombatCore().GetAttackData().GetKnockbackDir().x, c.knockX) << c.vx;
        EXPECT_EQ(clod->GetVelocity().x, c.vx);
    }
}

TEST_F(DirtProjectileTest, ABatSendsAReflectableClodBackAndPopsUpAnother) {
    const struct {
        bool reflectable;
        tbVector3 before, after;
        uint32 maskAfter;
    } cases[] = {
        {true, {0.0f, -6.0f, 0.0f}, {1.0f, 6.0f, 0.0f}, 0x2},
        {true, {-5.0f, 2.0f, 0.0f}, {6.0f, -2.0f, 0.0f}, 0x2},
        {false, {-5.0f, 2.0f, 0.0f}, {0.0f, 34.0f, 0.0f}, 0x1},
    };
    for (const auto& c : cases) {
        DirtProjectile* clod = Throw(DirtProjectile::kKind_Dirt, c.reflectable, 0.5f, c.before);
        clod->OnInvulnerabilityHit(Hit(5));
        EXPECT_EQ(clod->GetVelocity().x, c.after.x) << c.before.x;
        EXPECT_EQ(clod->GetVelocity().y, c.after.y) << c.before.x;
        EXPECT_EQ(clod->GetCombatCore().GetAttackMask(), c.maskAfter);
        if (c.reflectable) {
            EXPECT_EQ(clod->GetLifetime(), 1.5f) << "a batted clod flies on for at least 1.5 s";
            EXPECT_TRUE(clod->GetCombatCore().GetAttackData().HasFlags(0x80000));
        }
    }
    // A blow of another type on a story clod answers 2 and changes nothing.
    DirtProjectile* clod = Throw(DirtProjectile::kKind_Dirt, true, 0.5f, tbVector3(-5.0f, 2.0f, 0.0f));
    clod->OnInvulnerabilityHit(Hit(2));
    EXPECT_EQ(clod->GetVelocity().x, -5.0f);
    EXPECT_EQ(clod->GetCombatCore().GetAttackMask(), 0x1u);
}

TEST_F(DirtProjectileTest, OnlyAPositiveLifetimeRunsOutAndEndsInAPuff) {
    DirtProjectile* timed = Throw(DirtProjectile::kKind_Dirt, false, 0.1f, tbVector3(0.0f, 0.0f, 0.0f));
    DirtProjectile* zero = Throw(DirtProjectile::kKind_Dirt, false, 0.0f, tbVector3(0.0f, 0.0f, 0.0f));
    DirtProjectile* endless = Throw(DirtProjectile::kKind_Dirt, false, -1.0f, tbVector3(0.0f, 0.0f, 0.0f));
    tbActorWatch timedWatch(timed), zeroWatch(zero), endlessWatch(endless);
    // Without gravity, so that none leaves the view.
    for (DirtProjectile* c : {timed, zero, endless}) c->GetBody()->m_acceleration.y = 0.0f;
    for (int32 i = 0; i < 30 && !timedWatch.IsLeaving(); ++i) m_kit.Frames(1);
    EXPECT_TRUE(timedWatch.IsLeaving());
    EXPECT_EQ(Puffs(), 1);
    m_kit.Frames(20);
    EXPECT_FALSE(zeroWatch.IsLeaving()) << "a lifetime of exactly 0 never counts down";
    EXPECT_FALSE(endlessWatch.IsLeaving());
}

TEST_F(DirtProjectileTest, AVersusClodFallsNoFasterThan34AndKeepsItsSideSpeed) {
    DirtProjectile* clod = Throw(DirtProjectile::kKind_BattleDirt, false, -1.0f, tbVector3(3.0f, -50.0f, 0.0f));
    m_kit.Frames(1);
    EXPECT_GE(clod->GetVelocity().y, -34.0f - 1e-3f);
    EXPECT_EQ(clod->GetVelocity().x, 3.0f);
}

TEST_F(DirtProjectileTest, AClodFliesToItsHolderAndSticksWithinTheSpread) {
    auto* holder = new tbActor(m_kit.ScreenEnv(), nullptr);
    holder->SetPosition(tbVector3(-6.0f, 4.0f, 0.0f));
    m_kit.AddToScreen(holder);
    tbActorWatch holderWatch(holder);
    DirtProjectile* clod =
        Throw(DirtProjectile::kKind_Dirt, false, 0.05f, tbVector3(0.0f, 10.0f, 0.0f), tbVector3(4.0f, 4.0f, 0.0f));
    tbActorWatch watch(clod);
    const f32 spread = 2.0f;
    clod->AttachTo(holder, spread);
    // The holder lies left of the clod: the spot lies right of the holder.
    EXPECT_GE(clod->GetHoldOffset().x, spread * 0.5f);
    EXPECT_LE(clod->GetHoldOffset().x, spread);
    EXPECT_GE(clod->GetHoldOffset().y, -spread);
    EXPECT_LE(clod->GetHoldOffset().y, spread);
    for (int32 i = 0; i < 120 && !clod->HasArrived(); ++i) m_kit.Frames(1);
    ASSERT_TRUE(clod->HasArrived());
    holder->SetPosition(tbVector3(-2.0f, 5.0f, 0.0f));
    m_kit.Frames(30);
    ASSERT_FALSE(watch.IsLeaving()) << "a held clod never times out";
    const tbVector3 stuck = clod->GetPosition() - holder->GetPosition();
    EXPECT_NEAR(stuck.x, clod->GetHoldOffset().x, 0.05f);
    EXPECT_NEAR(stuck.y, clod->GetHoldOffset().y, 0.05f);
}

TEST_F(DirtProjectileTest, AProjectileTakesOverAVersusClodAndDropsItQuietlyWhenItGoes) {
    std::string error;
    ASSERT_TRUE(tbSamplePickups::WriteBundles(".", &error)) << error;
    ProjectileParams params;
    params.anbPath = tbSamplePickups::kLightningBallPath;
    params.animName = "lightningBallSmall";
    params.size = tbVector3(0.4f, 0.4f, 0.5f);
    params.attackMask = 1;
    params.flags = 0x0001 | 0x2000 | 0x8000 | 0x10;
    auto* carrier =
        new Projectile(m_kit.ScreenEnv(), tbVector3(2.0f, 6.0f, 0.0f), tbVector3(-6.0f, 0.0f, 0.0f), params);
    m_kit.AddToScreen(carrier);
    tbActorWatch carrierWatch(carrier);
    DirtProjectile* clod = Throw(DirtProjectile::kKind_BattleDirt, false, 1.0f, tbVector3(0.0f, 0.0f, 0.0f));
    tbActorWatch watch(clod);

    // The special hit alone does nothing unless the attacker is a projectile.
    AttackData plain = Hit(2, 0, 0);
    clod->OnSpecialHit(plain);
    EXPECT_FALSE(clod->IsHeld());

    AttackData caught = Hit(2, 0, 0);
    caught.SetAttacker(carrier);
    clod->OnSpecialHit(caught);
    ASSERT_TRUE(clod->IsHeld());
    EXPECT_EQ(carrier->GetFlags(), 0x10u) << "the carrier drops the rules that would end it";
    EXPECT_EQ(clod->GetCombatCore().GetAttackData().GetSubKind(), 18);
    EXPECT_EQ(clod->GetCombatCore().GetAttackData().GetId(), carrier->GetCombat().GetAttackData().GetId());
    EXPECT_TRUE(clod->IsFacingLeft()) << "it turns with its carrier";
    EXPECT_EQ(clod->GetHitFlags(Hit(1)), 0u) << "a carried clod answers only downward thrusts";
    EXPECT_EQ(clod->GetHitFlags(Hit(4)), 0x41u);
    m_kit.Frames(3);
    EXPECT_NEAR(clod->GetPosition().x, carrier->GetPosition().x - 0.8f, 0.05f) << "carried ahead of the carrier";

    const int32 puffsBefore = Puffs();
    carrier->SetFlag(tbActor::kFlag_DestroyPending);
    m_kit.Frames(1);
    EXPECT_FALSE(clod->IsHeld());
    m_kit.Frames(2);
    EXPECT_TRUE(watch.IsLeaving()) << "free again with 1/60 s left";
    EXPECT_EQ(Puffs(), puffsBefore) << "no puff: the carry already showed it";
}

TEST(DirtProjectileParamsTest, OnlyTheVersusClodGivesTheBattleAIThrowPairs) {
    f32 first[2] = {-1.0f, -1.0f}, second[2] = {-1.0f, -1.0f};
    DirtProjectile::GetBattleAIThrowParams(DirtProjectile::kKind_Dirt, first, second);
    EXPECT_EQ(first[0], -1.0f);
    DirtProjectile::GetBattleAIThrowParams(DirtProjectile::kKind_BattleDirt, first, second);
    EXPECT_EQ(first[0], 4.0f);
    EXPECT_EQ(first[1], 9.5f);
    EXPECT_EQ(second[0], 17.0f);
    EXPECT_EQ(second[1], -30.0f);
}

}  // namespace

}  // namespace DirtProjectileTests
