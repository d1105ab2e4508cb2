// The spell base: what it answers to charging and in flight, its charge and flight lifetimes,
// release and dissipation, a hero's shot made inside a wall, and a still spell keeping its push.
#include <gtest/gtest.h>

#include <cmath>

#include "EnemyTestKit.h"
#include "ObjectSoundLog.h"
#include "combat/AttackData.h"
#include "enemies/MagicProjectile.h"
#include "tbActorWatch.h"

namespace MagicProjectileTests {

namespace {

using MP = MagicProjectile;

class MagicProjectileTest : public ::testing::Test {
protected:
    MP* Cast(const tbVector3& at, const tbVector3& velocity, int32 kind = MP::kKind_Wizard) {
        auto* spell = new MP(m_kit.ScreenEnv(), at, velocity, kind);
        spell->Launch("objects/fireBall.anb", false, tbVector3(0.25f, 0.25f, 1.0f));
        m_kit.AddToScreen(spell);
        return spell;
    }
    EnemyTestKit m_kit{false};
};

TEST_F(MagicProjectileTest, ChargingItAnswersOnlyFireAndMagicInFlightAllButThrusts) {
    MP* charging = Cast(tbVector3(0.0f, 4.0f, 0.0f), tbVector3(10.0f, 0.0f, 0.0f));
    MP* flying = Cast(tbVector3(0.0f, 8.0f, 0.0f), tbVector3(10.0f, 0.0f, 0.0f));
    flying->Release();
    m_kit.Frames(1);
    ASSERT_EQ(charging->GetState(), MP::kState_Charging);
    ASSERT_EQ(flying->GetState(), MP::kState_Flying);
    const struct {
        int32 type;
        uint32 charging, flying;
    } cases[] = {{2, 1, 1}, {6, 1, 1}, {1, 0, 1}, {5, 0, 1}, {4, 0, 0}, {40, 0, 0}};
    for (const auto& c : cases) {
        const AttackData blow = EnemyTestKit::Blow(c.type, tbVector3());
        EXPECT_EQ(charging->GetHitFlags(blow), c.charging) << c.type;
        EXPECT_EQ(flying->GetHitFlags(blow), c.flying) << c.type;
    }
}

TEST_F(MagicProjectileTest, AnUnfiredSpellLastsTenSecondsAndAFiredOneFive) {
    MP* kept = Cast(tbVector3(0.0f, 4.0f, 0.0f), tbVector3(1.0f, 0.0f, 0.0f));
    MP* fired = Cast(tbVector3(0.0f, 8.0f, 0.0f), tbVector3(1.0f, 0.0f, 0.0f));
    tbActorWatch keptWatch(kept), firedWatch(fired);
    m_kit.Frames(1);
    fired->Release();
    m_kit.RunFor(4.9f);
    EXPECT_EQ(fired->GetState(), MP::kState_Flying);
    EXPECT_NEAR(fired->GetPosition().x, 4.9f, 0.1f) << "it flies with the velocity it was given";
    m_kit.RunFor(0.2f);
    EXPECT_TRUE(firedWatch.IsLeaving() || firedWatch.IsDeleted());
    EXPECT_EQ(kept->GetState(), MP::kState_Charging);
    m_kit.RunFor(4.8f);
    EXPECT_FALSE(keptWatch.IsLeaving() || keptWatch.IsDeleted());
    m_kit.RunFor(0.2f);
    EXPECT_TRUE(keptWatch.IsLeaving() || keptWatch.IsDeleted());
}

TEST_F(MagicProjectileTest, DissipateEndsOnlyACharge) {
    MP* charging = Cast(tbVector3(0.0f, 4.0f, 0.0f), tbVector3(1.0f, 0.0f, 0.0f));
    MP* flying = Cast(tbVector3(0.0f, 8.0f, 0.0f), tbVector3(1.0f, 0.0f, 0.0f));
    tbActorWatch watch(charging);
    m_kit.Frames(1);
    flying->Release();
    m_kit.Frames(1);
    charging->Dissipate();
    flying->Dissipate();
    m_kit.Frames(1);
    // An ended spell may be gone within the frame it ends.
    EXPECT_TRUE(watch.IsDeleted() || charging->GetState() == MP::kState_Ending);
    EXPECT_EQ(flying->GetState(), MP::kState_Flying);
    m_kit.Frames(1);
    EXPECT_TRUE(watch.IsLeaving() || watch.IsDeleted());
    flying->Release();
    EXPECT_EQ(flying->GetStateComponent().IsStatePending(), false) << "a flying spell is not released again";
}

TEST_F(MagicProjectileTest, AHeroShotMadeInsideAWallEndsAtOnceWithTheFireSound) {
    ObjectSoundLog::Start();
    m_kit.AddSolid(-2.0f, 2.0f, 0.0f, 6.0f);
    MP* inside = Cast(tbVector3(0.0f, 3.0f, 0.0f), tbVector3(20.0f, 0.0f, 0.0f), MP::kKind_Hero);
    MP* outside = Cast(tbVector3(10.0f, 3.0f, 0.0f), tbVector3(20.0f, 0.0f, 0.0f), MP::kKind_Hero);
    EXPECT_EQ(ObjectSoundLog::Count(MP::kSound_Fire), 1);
    tbActorWatch insideWatch(inside);
    m_kit.Frames(1);
    EXPECT_TRUE(insideWatch.IsDeleted() || inside->GetState() == MP::kState_Ending);
    EXPECT_EQ(outside->GetState(), MP::kState_Flying);
    EXPECT_EQ(outside->GetCombat().GetAttackMask(), MP::kHitsEnemies);
    ObjectSoundLog::Stop();
}

TEST_F(MagicProjectileTest, AStillSpellKeepsItsPush) {
    MP* spell = Cast(tbVector3(0.0f, 4.0f, 0.0f), tbVector3(-3.0f, 4.0f, 0.0f));
    spell->SetVelocity(tbVector3(-3.0f, 4.0f, 0.0f));
    const tbVector3 aimed = spell->GetCombat().GetAttackData().GetKnockbackDir();
    EXPECT_NEAR(aimed.x, -0.6f, 1e-5f);
    EXPECT_NEAR(aimed.y, 0.8f, 1e-5f);
    spell->SetVelocity(tbVector3());
    spell->OnHit(tbVector3());
    const tbVector3 kept = spell->GetCombat().GetAttackData().GetKnockbackDir();
    EXPECT_TRUE(std::isfinite(kept.x) && std::isfinite(kept.y));
    EXPECT_NEAR(kept.x, -0.6f, 1e-5f);
}

}  // namespace

}  // namespace MagicProjectileTests
