// The scientist boss: his tables (fuse speed, the action cycle, the rain slots), his fight alone
// in a room from the wait to the level's end, the bomb he holds, the pillar he comes back on and
// the science objects he rains down.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BossRoomTest.h"
#include "EnemyTestKit.h"
#include "FrameRun.h"
#include "SampleBundleCache.h"
#include "StateTrace.h"
#include "TestHero.h"
#include "bosses/ZidevBoss.h"
#include "bosses/ZidevScienceThing.h"
#include "effects/AnimEffect.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "heroes/RidizoZedoveBomb.h"
#include "math/tbRandom.h"
#include "objects/PotionPillar.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbRootChildren.h"
#include "tbSampleBlocks.h"
#include "tbSampleDevoveBombs.h"
#include "tbSampleDevoveBoss.h"
#include "world/tbEnv.h"

namespace ZidevBossTests {

using Z = ZidevBoss;

// --- Tables ---------------------------------------------------------------------------------------

TEST(ZidevBossTablesTest, TheFuseBurnsFasterAsItShortens) {
    struct Row {
        f32 left, speed;
    };
    // Thresholds are strict: at exactly 0.6 and 0.3 of the fuse the next speed applies.
    const Row rows[] = {{5.0f, 1.0f}, {3.01f, 1.0f}, {3.0f, 2.0f}, {1.51f, 2.0f}, {1.5f, 4.0f}, {0.0f, 4.0f}};
    for (const Row& r : rows) EXPECT_FLOAT_EQ(Z::FuseSpeed(r.left, 5.0f), r.speed) << r.left;
}

TEST(ZidevBossTablesTest, ActionsCycleEverySix) {
    const int32 cycle[] = {Z::kState_Walk,    Z::kState_BombPickup, Z::kState_Walk,
                           Z::kState_Excited, Z::kState_Walk,       Z::kState_Catapult};
    for (int32 n = 0; n < 12; ++n) EXPECT_EQ(Z::ActionFor(n), cycle[n % 6]) << n;
}

TEST(ZidevBossTablesTest, RainSlotsSpanTheRoomInsideItsEdges) {
    f32 slots[16];
    Z::ScienceRainSlots(-20.0f, 20.0f, slots);
    EXPECT_FLOAT_EQ(slots[0], -17.6f);
    EXPECT_FLOAT_EQ(slots[15], 17.6f);
    for (int32 i = 1; i < 16; ++i) EXPECT_NEAR(slots[i] - slots[i - 1], 35.2f / 15.0f, 1e-4f) << i;
}

// --- The boss in a room -----------------------------------------------------------------------------

class ZidevBossTest : public BossRoomTest<Z> {
protected:
    ZidevBossTest() : BossRoomTest<Z>(5) {}
    void WriteBundles() override {
        std::string error;
        EXPECT_TRUE(tbSampleDevoveBoss::WriteBundles(".", &error)) << error;
        EXPECT_TRUE(tbSampleDevoveBombs::WriteBundles(".", &error)) << error;
        EXPECT_TRUE(SampleBundleCache::Write(&tbSampleBlocks::WriteBundles, ".", &error)) << error;
    }
    Z* Boss(f32 x = 8.0f) { return BossRoomTest<Z>::Boss(x); }
    /// Alone in his room, through his intro to his first decision.
    Z* FightingBoss(f32 x = 8.0f) {
        Z* boss = Boss(x);
        EXPECT_TRUE(RunUntil(
            boss, [&] { return boss->IsFighting(); }, 5.0f))
            << Trace();
        return boss;
    }
};

TEST_F(ZidevBossTest, AloneHeStartsHisFightAndFirstWalksThenPicksUpABomb) {
    Hero(-12.0f);
    Z* boss = Boss();
    EXPECT_EQ(Z::s_pInstance, boss);
    EXPECT_FLOAT_EQ(boss->GetCombat().GetMaxHealth(), Z::kHealth);
    ASSERT_TRUE(RunUntil(
        boss, [&] { return boss->IsFighting(); }, 5.0f))
        << Trace();
    EXPECT_EQ(Seen().count(Z::kState_ExcitedIntro), 1u) << Trace();
    ASSERT_TRUE(RunUntilState(boss, Z::kState_BombPickup, 15.0f)) << Trace();
    EXPECT_EQ(Seen().count(Z::kState_Walk), 1u) << "the first action walks: " << Trace();
    ASSERT_TRUE(RunUntil(
        boss, [&] { return boss->IsHoldingBomb(); }, 2.0f))
        << Trace();
    EXPECT_GE(boss->GetFuseTotal(), 4.0f);
    EXPECT_LE(boss->GetFuseTotal(), 6.0f);
    boss->SetFlag(tbActor::kFlag_DestroyPending);
    Kit().Frames(1);
    EXPECT_EQ(Z::s_pInstance, nullptr);
}

TEST_F(ZidevBossTest, AFuseThatRunsOutInTheAirGoesOffWhenHeLands) {
    Hero(-12.0f);
    Z* boss = FightingBoss();
    ASSERT_TRUE(RunUntilState(boss, Z::kState_Idle, 5.0f)) << Trace();
    // Held, the bomb makes him hop; its fuse runs out long before he comes down.
    boss->HoldBomb(0.9f);
    ASSERT_TRUE(RunUntilState(boss, Z::kState_Hop, 1.0f)) << Trace();
    EXPECT_EQ(boss->GetCombat().GetDefenseMask(), 2u);
    ASSERT_TRUE(RunUntil(
        boss, [&] { return boss->GetFuseLeft() <= 0.02f; }, 2.0f))
        << Trace();
    EXPECT_TRUE(boss->IsSweating()) << "he sweats in the fuse's last 0.75 s";
    ASSERT_FALSE(boss->IsOnGround()) << "the hop outlasts the fuse";
    Kit().Frames(3);
    EXPECT_NE(boss->GetState(), Z::kState_BlownUp) << "not while airborne";
    ASSERT_TRUE(RunUntilState(boss, Z::kState_BlownUp, 3.0f)) << Trace();
    EXPECT_TRUE(boss->IsOnGround());
    EXPECT_FALSE(boss->IsHoldingBomb());
    EXPECT_FALSE(boss->IsSweating());
}

TEST_F(ZidevBossTest, BlownOffHeComesBackOnAPillarAndAHitInHisVolleysDropsHim) {
    Hero(-12.0f);
    Z* boss = FightingBoss();
    boss->GetStateComponent().SetState(Z::kState_BlownUp);
    ASSERT_TRUE(RunUntilState(boss, Z::kState_PillarRise, 6.0f)) << "he flies below the view first: " << Trace();
    ASSERT_NE(boss->GetPillar(), nullptr);
    ASSERT_TRUE(RunUntilState(boss, Z::kState_BombVolleys, 6.0f)) << Trace();
    ASSERT_TRUE(RunUntil(
        boss, [&] { return Count<RidizoZedoveBomb>() >= 2; }, 1.0f))
        << "bombs both ways";
    const f32 health = boss->GetCombat().GetHealth();
    boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, boss->GetPosition() - tbVector3(1.0f, 0.0f, 0.0f)), 0);
    Kit().Frames(1);
    EXPECT_LT(boss->GetCombat().GetHealth(), health);
    ASSERT_EQ(boss->GetState(), Z::kState_Fall) << Trace();
    EXPECT_EQ(boss->GetPillar(), nullptr) << "the pillar goes when he falls";
    ASSERT_TRUE(RunUntilState(boss, Z::kState_Idle, 4.0f)) << Trace();
}

TEST_F(ZidevBossTest, NearTheHeroHeKicksOnceThenWaitsOutTheCooldown) {
    Hero(4.0f);
    Z* boss = FightingBoss(9.0f);
    ASSERT_TRUE(RunUntilState(boss, Z::kState_Kick, 6.0f)) << Trace();
    ASSERT_TRUE(RunUntil(
        boss, [&] { return boss->GetState() != Z::kState_Kick; }, 2.0f))
        << Trace();
    EXPECT_NEAR(boss->GetKickCooldown(), Z::kKickCooldown, 0.05f);
    m_trace.clear();
    Kit().RunFor(3.0f);
    EXPECT_EQ(Seen().count(Z::kState_Kick), 0u) << "the cooldown holds: " << Trace();
}

TEST_F(ZidevBossTest, ExcitedHeDarkensTheRoomAndItFlickersBackWhenHeActs) {
    Hero(-12.0f);
    Z* boss = FightingBoss();
    boss->GetStateComponent().SetState(Z::kState_Excited);
    ASSERT_TRUE(RunUntilState(boss, Z::kState_Excited, 0.1f)) << Trace();
    Kit().RunFor(0.3f);
    EXPECT_EQ(boss->GetBlackoutMode(), 2) << "not before 0.4 s";
    // Blinks: runs of frames the black rectangle covers the view, from `shown` before.
    auto blinksWhile = [&](const std::function<bool()>& going, bool* shown) {
        int32 runs = 0;
        bool was = *shown;
        RunUntil(
            boss,
            [&] {
                if (!going()) return true;
                const bool now = boss->IsBlackoutShown();
                if (now && !was) ++runs;
                was = now;
                return false;
            },
            2.0f);
        *shown = was;
        return runs;
    };
    bool darkAtEnd = false;
    // Darkening blinks twice, then the room stays dark until he acts.
    EXPECT_EQ(blinksWhile([&] { return boss->GetState() == Z::kState_Excited; }, &darkAtEnd), 3);
    EXPECT_TRUE(darkAtEnd);
    ASSERT_EQ(boss->GetState(), Z::kState_BombRow) << "the first excitement lays the bomb row: " << Trace();
    // Back in: three blinks, then the light stays.
    EXPECT_EQ(blinksWhile([&] { return boss->GetBlackoutMode() != 2; }, &darkAtEnd), 3);
    Kit().Frames(2);
    EXPECT_FALSE(boss->IsBlackoutShown());
}

TEST_F(ZidevBossTest, TheCatapultThrowsHimUpAndThirtyTwoScienceObjectsFall) {
    Hero(-12.0f);
    Z* boss = FightingBoss();
    boss->GetStateComponent().SetState(Z::kState_Catapult);
    ASSERT_TRUE(RunUntilState(boss, Z::kState_ScienceRain, 3.0f)) << Trace();
    Kit().Frames(1);
    const std::vector<ZidevScienceThing*> things = tbRootChildren::LiveOfClass<ZidevScienceThing>(Kit().Env());
    ASSERT_EQ(things.size(), size_t(Z::kScienceThings));
    for (ZidevScienceThing* thing : things) {
        EXPECT_GT(thing->GetPosition().y, EnemyTestKit::kRoomHalfY) << "above the room";
        EXPECT_EQ(thing->GetHitFlags(EnemyTestKit::Blow(1, thing->GetPosition())), 0u) << "nothing hits them";
    }
    ASSERT_TRUE(RunUntilState(boss, Z::kState_Idle, 6.0f)) << "he hops back in: " << Trace();
}

TEST_F(ZidevBossTest, BeatenAloneHeClearsTheRainWalksOffAndEndsTheLevel) {
    Hero(-12.0f);
    Z* boss = FightingBoss();
    boss->GetStateComponent().SetState(Z::kState_Catapult);
    ASSERT_TRUE(RunUntilState(boss, Z::kState_ScienceRain, 3.0f)) << Trace();
    Kit().Frames(1);
    ASSERT_GT(Count<ZidevScienceThing>(), 0);
    boss->GetCombat().SetHealth(1.0f);
    boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, boss->GetPosition() - tbVector3(1.0f, 0.0f, 0.0f)), 0);
    ASSERT_TRUE(RunUntilState(boss, Z::kState_Defeat, 1.0f)) << Trace();
    EXPECT_EQ(boss->GetHitFlags(EnemyTestKit::Blow(1, boss->GetPosition())), 0u) << "no hits once beaten";
    Kit().Frames(1);
    EXPECT_EQ(Count<ZidevScienceThing>(), 0) << "the rain goes with him";
    ASSERT_TRUE(RunUntilState(boss, Z::kState_LevelEnd, 15.0f)) << Trace();
    for (int32 s : {Z::kState_Aftermath, Z::kState_WalkOff}) EXPECT_EQ(Seen().count(s), 1u) << Trace();
}

// --- Science objects ------------------------------------------------------------------------------

TEST_F(ZidevBossTest, AScienceObjectWaitsForItsDelayThenFallsAndAMissGoesWithoutAPuff) {
    auto* thing = Kit().Shoot<ZidevScienceThing>(tbVector3(-15.0f, 14.0f, 0.0f), tbVector3(0.0f, -12.0f, 0.0f), 0.5f);
    tbActorWatch watch(thing);
    Kit().RunFor(0.4f);
    EXPECT_FLOAT_EQ(thing->GetPosition().y, 14.0f) << "still waiting";
    EXPECT_EQ(thing->GetCombat().GetAttackMask(), 0u) << "harmless while it waits";
    Kit().RunFor(0.3f);
    EXPECT_EQ(thing->GetState(), ZidevScienceThing::kState_Falling);
    EXPECT_LT(thing->GetPosition().y, 14.0f);
    // Through the floor and 2.4 below the room it goes quietly.
    ASSERT_TRUE(FrameRun::LookThenStep(
        FrameRun::FramesIn(4.0f), [&] { Kit().Frames(1); }, [&] { return watch.Get() == nullptr; }));
    EXPECT_EQ(Count<AnimEffect>(), 0) << "no puff for a miss";
}

TEST_F(ZidevBossTest, AScienceObjectThatStrikesBurstsInAPuff) {
    auto* thing = Kit().Shoot<ZidevScienceThing>(tbVector3(0.0f, 8.0f, 0.0f), tbVector3(0.0f, -12.0f, 0.0f), 0.0f);
    tbActorWatch watch(thing);
    Kit().Frames(2);
    ASSERT_EQ(thing->GetState(), ZidevScienceThing::kState_Falling);
    EXPECT_EQ(thing->GetCombat().GetAttackMask(), 1u) << "falling it strikes players";
    thing->OnAttackLanded(nullptr, 0);
    Kit().Frames(1);
    EXPECT_TRUE(watch.IsLeaving());
    EXPECT_EQ(Count<AnimEffect>(), 1) << "a puff where it struck";
}

}  // namespace ZidevBossTests
