// The bubble diamond: its hit answers by form and state, its glide velocities by form, the
// queries the versus opponents read, and its lives: a boss diamond bursts on contact, a rising
// one drops and bounces four times, a fighter's kicked by its owner bounces once.
#include <gtest/gtest.h>

#include <string>

#include "EnemyTestKit.h"
#include "bosses/RirozudoRuzezeFloatProjectile.h"
#include "combat/AttackData.h"
#include "tbActorWatch.h"
#include "tbSampleRirozudoBoss.h"

namespace RirozudoRuzezeFloatProjectileTests {

namespace {

using Diamond = RirozudoRuzezeFloatProjectile;

class RirozudoRuzezeFloatProjectileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleRirozudoBoss::Write(".", &error)) << error;
    }
    Diamond* Fire(f32 floatTime, bool rising, bool fighter, const tbVector3& at = tbVector3(0.0f, 8.0f, 0.0f)) {
        return m_kit.Shoot<Diamond>(at, 1.0f, floatTime, rising, fighter);
    }
    EnemyTestKit m_kit;
};

TEST_F(RirozudoRuzezeFloatProjectileTest, BossDiamondHitAnswersByTypeAndState) {
    const struct {
        int32 type;
        uint64 flags;
        bool dropped;
        uint32 answer;
    } cases[] = {
        {57, 0, false, 0}, {2, 0, false, 1},     {27, 0, false, 1}, {4, 0, false, 0}, {5, 0, false, 0},
        {40, 0, false, 0}, {34, 0, false, 0},    {28, 0, false, 1}, {57, 0, true, 0}, {2, 0, true, 0x106},
        {28, 0, true, 0},  {2, 0x1000, true, 0}, {35, 0, true, 0},
    };
    for (const auto& c : cases) {
        Diamond* d = Fire(0.5f, true, false);
        m_kit.Frames(1);
        if (c.dropped) {
            d->OnKilled(EnemyTestKit::Blow(27, tbVector3()));
            m_kit.Frames(1);
            ASSERT_EQ(d->GetState(), Diamond::kState_Dropped);
        }
        EXPECT_EQ(d->GetHitFlags(EnemyTestKit::Blow(c.type, tbVector3(), 1.0f, 1.0f, c.flags)), c.answer)
            << c.type << (c.dropped ? " dropped" : " floating");
        d->SetFlag(tbActor::kFlag_DestroyPending);
    }
}

TEST_F(RirozudoRuzezeFloatProjectileTest, GlideVelocitiesByForm) {
    // On the first update the tween stands at 0: full glide speed.
    const struct {
        bool rising, fighter;
        f32 vx, vy;
    } cases[] = {{false, false, 42.0f, 0.0f}, {true, false, 42.0f, 3.0f}, {false, true, 11.0f, 0.0f}};
    for (const auto& c : cases) {
        Diamond* d = Fire(0.05f, c.rising, c.fighter, tbVector3(0.0f, 8.0f + (c.rising ? 0.0f : 4.0f), 0.0f));
        m_kit.Frames(1);
        EXPECT_NEAR(d->GetVelocity().x, c.vx, 1.0f) << c.rising << c.fighter;
        EXPECT_NEAR(d->GetVelocity().y, c.vy, 0.5f) << c.rising << c.fighter;
        d->SetFlag(tbActor::kFlag_DestroyPending);
    }
    Diamond* d = Fire(0.05f, false, false);
    m_kit.Frames(6);
    EXPECT_NEAR(d->GetVelocity().x, 0.0f, 1e-3f) << "slowed to 0 at the end of a 0.05 s tween";
    EXPECT_NEAR(d->GetVelocity().y, 4.0f, 1e-3f);
}

TEST_F(RirozudoRuzezeFloatProjectileTest, TheQueriesTheVersusOpponentsRead) {
    Diamond* boss = Fire(1.0f, false, false);
    Diamond* fighter = Fire(1.0f, false, true, tbVector3(0.0f, 4.0f, 0.0f));
    m_kit.Frames(6);
    EXPECT_NEAR(boss->GetTimeLeft(), 0.3f, 0.02f);
    EXPECT_EQ(fighter->GetTimeLeft(), 0.5f);
    m_kit.Frames(30);
    EXPECT_NEAR(boss->GetTimeLeft(), 2.5f - 0.6f, 0.02f);
    EXPECT_EQ(boss->GetExpectedVelocity().x, 0.0f) << "after 0.4 s only its vertical part";
    const struct {
        f32 x, y, vx, vy;
    } kicks[] = {
        {0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 0.0f, 8.5f, 0.0f}, {0.0f, 0.5f, 8.5f, 20.0f}, {-0.5f, 0.2f, 8.5f, 0.0f}};
    for (const auto& k : kicks) {
        const tbVector3 v = boss->GetKickVelocity(k.x, k.y);
        EXPECT_EQ(v.x, k.vx) << k.x << " " << k.y;
        EXPECT_EQ(v.y, k.vy) << k.x << " " << k.y;
    }
}

TEST_F(RirozudoRuzezeFloatProjectileTest, ARisingDiamondDropsAndBurstsAtItsFourthBounce) {
    // Walled in, it turns at the wall it meets instead of leaving the floor.
    m_kit.AddSolid(10.0f, 12.0f, -2.0f, 20.0f);
    m_kit.AddSolid(-12.0f, -10.0f, -2.0f, 20.0f);
    Diamond* d = Fire(0.5f, true, false, tbVector3(0.0f, 6.0f, 0.0f));
    tbActorWatch watch(d);
    m_kit.Frames(1);
    bool turned = false;
    d->OnKilled(EnemyTestKit::Blow(27, tbVector3()));
    int32 maxBounces = 0;
    for (int32 f = 0; f < 60 * 8 && !watch.IsLeaving(); ++f) {
        m_kit.Frames(1);
        if (watch.IsLeaving()) break;
        maxBounces = d->GetBounces() > maxBounces ? d->GetBounces() : maxBounces;
        turned = turned || d->IsFacingLeft();
    }
    EXPECT_TRUE(watch.IsLeaving());
    EXPECT_EQ(maxBounces, 4);
    EXPECT_TRUE(turned) << "the wall ahead turned it";
}

TEST_F(RirozudoRuzezeFloatProjectileTest, AFighterDiamondKickedByItsOwnerDropsStruckByAnotherBursts) {
    Diamond* own = Fire(1.0f, false, true, tbVector3(0.0f, 6.0f, 0.0f));
    own->GetCombat().SetAttackPlayerIndex(0);
    AttackData kick = EnemyTestKit::Blow(2, tbVector3(), -1.0f);
    kick.SetPlayerIndex(0);
    own->OnKilled(kick);
    m_kit.Frames(1);
    EXPECT_EQ(own->GetState(), Diamond::kState_Dropped);
    EXPECT_TRUE(own->IsKicked());
    EXPECT_TRUE(own->IsFacingLeft()) << "turned away from the kick";
    Diamond* other = Fire(1.0f, false, true, tbVector3(6.0f, 6.0f, 0.0f));
    other->GetCombat().SetAttackPlayerIndex(0);
    AttackData strike = EnemyTestKit::Blow(2, tbVector3());
    strike.SetPlayerIndex(1);
    other->OnKilled(strike);
    m_kit.Frames(1);
    EXPECT_EQ(other->GetState(), Diamond::kState_Burst);
}

}  // namespace

}  // namespace RirozudoRuzezeFloatProjectileTests
