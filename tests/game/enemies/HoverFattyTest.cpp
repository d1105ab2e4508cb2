// The hover fatty through real frames: the trigger-range example (hidden and harmless until the
// hero passes the trigger point, the swoop from 15 above and 6.4 beside home in 0.75 s), the
// BOTTOM swoop, a swoop attack's trace of states against a hero on the floor, the knock-back
// speeds and side of a hit, the blow's wind following each blow, and the hit answers.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "EnemyTestKit.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "enemies/HoverFatty.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "tbActorWatch.h"
#include "world/tbGameCamera.h"
#include "tbTestFrame.h"

namespace HoverFattyTests {

namespace {

using F = HoverFatty;

class HoverFattyTest : public ::testing::Test {
protected:
    HoverFatty* Spawn(const EnemyTestKit::Properties& keys, const tbVector3& at, f32 facing = 1.0f) {
        return m_kit.Spawn<HoverFatty>(keys, at, tbVector3(facing, 1.0f, 1.0f));
    }
    EnemyTestKit m_kit{true};
};

TEST_F(HoverFattyTest, ATriggeredFattyWaitsUnseenThenSwoopsHome) {
    TestHero* hero = m_kit.AddHero(tbVector3(12.0f, 0.0f, 0.0f));
    HoverFatty* fatty = Spawn({{"TRIGGER_RANGE_X", "2"}}, tbVector3(10.0f, 2.0f, 0.0f));
    EXPECT_NEAR(fatty->GetTriggerPoint().x, 13.2f, 1e-4f);
    EXPECT_NEAR(fatty->GetTriggerPoint().y, 2.0f, 1e-4f) << "at the spawn height, not raised";
    EXPECT_EQ(fatty->Blower().m_blowDir, WindBlower::kBlowDir_Right);
    m_kit.Frames(20);
    EXPECT_EQ(fatty->GetState(), F::kState_Lurk);
    EXPECT_FALSE(fatty->GetAnim()->IsVisible());
    EXPECT_EQ(fatty->GetCombat().GetAttackMask(), 0u);

    hero->SetPosition(tbVector3(13.6f, hero->GetPosition().y, 0.0f));
    m_kit.Frames(2);
    ASSERT_EQ(fatty->GetState(), F::kState_SwoopIn);
    const tbVector3 home = fatty->GetHome();
    EXPECT_NEAR(fatty->GetSwoopStart().x, home.x - 6.4f, 1e-4f);
    EXPECT_NEAR(fatty->GetSwoopStart().y, home.y + 15.0f, 1e-4f);
    int32 frames = 0;
    while (fatty->GetState() == F::kState_SwoopIn && frames < 100) {
        m_kit.Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames * kFrame, 0.75f, 2.5f * kFrame);
    EXPECT_EQ(fatty->GetState(), F::kState_Hover);
    EXPECT_TRUE(fatty->GetAnim()->IsVisible());
}

TEST_F(HoverFattyTest, FromBelowAndWithoutKeys) {
    m_kit.AddHero(tbVector3(0.0f, 0.0f, 0.0f));
    HoverFatty* below = Spawn({{"TRIGGER_RANGE_X", "2"}, {"BOTTOM", "1"}}, tbVector3(10.0f, 4.0f, 0.0f), -1.0f);
    HoverFatty* plain = Spawn({}, tbVector3(8.0f, 6.0f, 0.0f));
    m_kit.Frames(2);
    ASSERT_EQ(below->GetState(), F::kState_SwoopIn);
    tbShape view;
    m_kit.Screen().Camera().GetViewBounds(view);
    EXPECT_NEAR(below->GetSwoopStart().x, below->GetHome().x, 1e-4f);
    EXPECT_NEAR(below->GetSwoopStart().y, below->GetHome().y + 15.0f - view.GetSize().y, 1e-4f);
    EXPECT_EQ(plain->GetState(), F::kState_Hover) << "no trigger key: it hovers at once";
    EXPECT_EQ(plain->Blower().m_triggerDir, WindBlower::kBlowDir_XDir);
}

TEST_F(HoverFattyTest, ASwoopAttackRunsItsChainAgainstAHeroOnTheFloor) {
    m_kit.AddHero(tbVector3(0.0f, 0.0f, 0.0f));
    // Every state the fatty may go to from each, over many seeds.
    const std::set<std::pair<int32, int32>> allowed = {
        {-1, F::kState_Hover},
        {F::kState_Hover, F::kState_SwoopRise},
        {F::kState_Hover, F::kState_BlowApproach},
        {F::kState_SwoopRise, F::kState_SlamWindUp},
        {F::kState_SlamWindUp, F::kState_SlamFall},
        {F::kState_SlamFall, F::kState_SlamImpact},
        {F::kState_SlamFall, F::kState_TiredRetreat},
        {F::kState_SlamImpact, F::kState_Reapproach},
        {F::kState_SlamImpact, F::kState_HopBack},
        {F::kState_SlamImpact, F::kState_TiredRetreat},
        {F::kState_Reapproach, F::kState_SlamWindUp},
        {F::kState_Reapproach, F::kState_Hover},
        {F::kState_HopBack, F::kState_Blow},
        {F::kState_TiredRetreat, F::kState_Hover},
        {F::kState_TiredRetreat, F::kState_HopBack},
        {F::kState_BlowApproach, F::kState_Blow},
        {F::kState_Blow, F::kState_Hover},
    };
    bool impact = false, blew = false;
    for (uint32 seed : {1u, 2u, 3u, 4u}) {
        tbRandom::Seed(seed);
        HoverFatty* fatty = Spawn({{"COOLDOWN", "0.2"}}, tbVector3(6.0f, 4.0f, 0.0f), -1.0f);
        int32 last = fatty->GetState();
        for (int32 i = 0; i < 600; ++i) {
            m_kit.Frames(1);
            const int32 state = fatty->GetState();
            if (state != last) {
                EXPECT_TRUE(allowed.count({last, state})) << last << " -> " << state << " seed " << seed;
                impact = impact || state == F::kState_SlamImpact;
                if (state == F::kState_Blow) {
                    blew = true;
                    m_kit.Frames(1);
                    const tbShape area = fatty->Blower().GetBlowArea(fatty->GetPosition());
                    EXPECT_TRUE(fatty->Blower().Wind().IsActive());
                    EXPECT_EQ(fatty->Blower().Wind().GetArea().GetMin().x, area.GetMin().x)
                        << "the wind follows the blow";
                }
                EXPECT_LE(fatty->GetSwoopsBeforeBlow(), 2);
                last = state;
            }
        }
        fatty->SetFlag(tbActor::kFlag_DestroyPending);
        m_kit.Frames(1);
    }
    EXPECT_TRUE(impact) << "a slam lands on the floor";
    EXPECT_TRUE(blew);
}

TEST_F(HoverFattyTest, TheSlamsExtraAttackBitEndsWithTheFall) {
    HoverFatty* fatty = Spawn({{"BEHAVIOR", "STRAIGHT"}}, tbVector3(0.0f, 6.0f, 0.0f));
    m_kit.Frames(1);
    const uint32 normal = fatty->GetCombat().GetAttackMask();
    fatty->GetStateComponent().SetState(F::kState_SlamFall);
    m_kit.Frames(2);
    ASSERT_EQ(fatty->GetState(), F::kState_SlamFall);
    ASSERT_NE(fatty->GetCombat().GetAttackMask(), normal) << "the fall strikes with its own bit";
    fatty->GetStateComponent().SetState(F::kState_SlamImpact);
    m_kit.Frames(1);
    ASSERT_EQ(fatty->GetState(), F::kState_SlamImpact);
    EXPECT_EQ(fatty->GetCombat().GetAttackMask(), normal);
}

TEST_F(HoverFattyTest, AHitKnocksItAwayFromTheAttacker) {
    const struct {
        f32 originDx;
        uint64 flags;
        f32 knockX;
        f32 dir;
    } cases[] = {{2.0f, 2, 1.0f, -1.0f}, {-2.0f, 2, -1.0f, 1.0f}, {2.0f, 0, 1.0f, 1.0f}, {-2.0f, 0, -1.0f, -1.0f}};
    for (const auto& c : cases) {
        HoverFatty* fatty = Spawn({{"BEHAVIOR", "STRAIGHT"}}, tbVector3(0.0f, 6.0f, 0.0f));
        m_kit.Frames(1);
        fatty->GetCombat().ReceiveHit(
            EnemyTestKit::Blow(1, fatty->GetPosition() + tbVector3(c.originDx, 0, 0), c.knockX, 1.0f, c.flags), 0);
        m_kit.Frames(1);
        ASSERT_EQ(fatty->GetState(), F::kState_Knockback) << c.originDx << " " << c.flags;
        EXPECT_EQ(fatty->GetKnockDir(), c.dir) << c.originDx << " " << c.flags;
        const f32 vx = fatty->GetVelocity().x;
        EXPECT_EQ(vx > 0.0f, c.dir > 0.0f);
        // The speed that a deceleration of 62 stops after 9.6 to 10.4.
        EXPECT_GE(std::fabs(vx), std::sqrt(2.0f * 62.0f * 9.6f) - 62.0f * kFrame * 2.0f);
        EXPECT_LE(std::fabs(vx), std::sqrt(2.0f * 62.0f * 10.4f));
        m_kit.RunFor(0.8f);
        EXPECT_NE(fatty->GetState(), F::kState_Knockback) << "the knock ends once the speed is spent";
        fatty->SetFlag(tbActor::kFlag_DestroyPending);
        m_kit.Frames(1);
    }
}

TEST_F(HoverFattyTest, HitAnswersAndDeath) {
    HoverFatty* fatty = Spawn({{"BEHAVIOR", "STRAIGHT"}}, tbVector3(0.0f, 6.0f, 0.0f));
    m_kit.Frames(1);
    const tbVector3 at = fatty->GetPosition();
    EXPECT_EQ(fatty->GetHitFlags(EnemyTestKit::Blow(4, at)), 65u);
    EXPECT_EQ(fatty->GetHitFlags(EnemyTestKit::Blow(40, at)), 65u);
    EXPECT_EQ(fatty->GetHitFlags(EnemyTestKit::Blow(1, at)), 1u);
    EXPECT_FLOAT_EQ(fatty->GetCombat().GetHealth(), 3.0f);
    EXPECT_FLOAT_EQ(fatty->GetCombat().GetAttackData().GetDamage(), 2.0f);
    tbActorWatch watch(fatty);
    fatty->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, at, 1.0f, 3.0f), 0);
    m_kit.Frames(2);
    EXPECT_EQ(fatty->GetState(), EnemyEntity::kState_Death);
    m_kit.RunFor(0.5f);
    EXPECT_TRUE(watch.IsDeleted());
}

}  // namespace

}  // namespace HoverFattyTests
