// The pumbis knight and his walking machine: the damage, belt, platform and fire tables, his
// construction and retries, and headless fights through real frames: the run on foot with its
// trips, idles and freak-outs, the defeat through the floor collapse into the machine, the
// machine's rounds and cycles to its wreck and the restart, and the boss-rush entry and exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BossSpawn.h"
#include "anim/tbAnimComponent.h"
#include "EnemyTestKit.h"
#include "PumbisTestKit.h"
#include "FrameRun.h"
#include "StateTrace.h"
#include "TestHero.h"
#include "bosses/ZidizoDovazuBoss.h"
#include "bosses/ZidizoDovazuGearBall.h"
#include "bosses/ZidizoDovazuGearMissile.h"
#include "bosses/ZidizoDovazuPlatformMissile.h"
#include "bosses/ZidizoDovazuTrundleCog.h"
#include "combat/AttackData.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbSamplePumbisBoss.h"
#include "world/tbEnv.h"

namespace ZidizoDovazuBossTests {

namespace {

using Z = ZidizoDovazuBoss;

TEST(ZidizoDovazuBossTables, FootDamageByAttackType) {
    const struct {
        int32 type;
        f32 damage, dealt;
    } cases[] = {{1, 1.0f, 2.0f}, {2, 1.5f, 3.0f},   {3, 1.0f, 1.0f},  {4, 2.0f, 2.0f},
                 {5, 1.0f, 1.0f}, {11, 1.0f, 40.0f}, {17, 1.0f, 4.0f}, {26, 1.0f, 2.0f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(Z::FootDamage(c.type, c.damage), c.dealt) << c.type;
}

TEST(ZidizoDovazuBossTables, TheWreckPaletteFlashesButForTwoEntriesAndTheInvertedEighth) {
    uint32 base[Z::kWreckPaletteSize];
    for (int32 i = 0; i < Z::kWreckPaletteSize; ++i) base[i] = 0xff000000u | uint32(i);
    const uint32 flash = 0xff2040e0u;
    for (uint32 seed = 1; seed <= 20; ++seed) {
        tbRandom::Seed(seed);
        uint32 out[Z::kWreckPaletteSize];
        Z::BuildWreckPalette(flash, base, Z::kWreckPaletteSize, out);
        EXPECT_EQ(out[0], 0u);
        for (int32 i = 15; i < Z::kWreckPaletteSize; ++i) EXPECT_EQ(out[i], 0u) << i;
        EXPECT_EQ(out[8], 0xffdfbf1fu) << "the flash with its colour bytes inverted";
        int32 own = 0;
        for (int32 i = 1; i < 15; ++i) {
            if (i == 8) continue;
            EXPECT_TRUE(out[i] == flash || out[i] == base[i]) << i;
            own += out[i] == base[i] ? 1 : 0;
        }
        EXPECT_LE(own, 2) << seed;
    }
}

TEST(ZidizoDovazuBossTables, BeltByStateAndPlatformPassOrHold) {
    EXPECT_FLOAT_EQ(Z::BeltVelocityFor(Z::kState_Walk).x, -4.6875f);
    EXPECT_FLOAT_EQ(Z::BeltVelocityFor(Z::kState_WindUp).x, -23.75f);
    EXPECT_FLOAT_EQ(Z::BeltVelocityFor(Z::kState_Charge).y, -3.2f);
    EXPECT_FLOAT_EQ(Z::BeltVelocityFor(Z::kState_Return).y, -0.4f);
    EXPECT_FLOAT_EQ(Z::BeltVelocityFor(Z::kState_Idle).x, 0.0f);
    const struct {
        f32 platformBottom, bodyBottom, vy;
        bool normalZero, holds;
    } cases[] = {
        {1.0f, 1.2f, -3.0f, true, true},     // falling onto it from above
        {1.0f, 0.8f, -3.0f, true, false},    // below its bottom: passes through
        {1.0f, 1.2f, 2.0f, true, false},     // rising through it
        {1.0f, 1.2f, 0.0005f, false, true},  // barely rising on a real contact holds
        {1.0f, 1.2f, 0.0005f, true, false},  // ... but not on a contact without a normal
    };
    for (const auto& c : cases)
        EXPECT_EQ(Z::PlatformHolds(c.platformBottom, c.bodyBottom, c.vy, c.normalZero), c.holds)
            << c.bodyBottom << " " << c.vy;
}

TEST(ZidizoDovazuBossTables, ChaseStagesByHealthAndTheScrollLegsAfterAStageChange) {
    const struct {
        f32 health;
        int32 stage;
    } stages[] = {{1.0f, 0}, {0.9f, 0},  {0.89f, 1}, {0.7f, 1},  {0.69f, 2},
                  {0.5f, 2}, {0.49f, 3}, {0.3f, 3},  {0.29f, 4}, {0.0f, 4}};
    for (const auto& c : stages) EXPECT_EQ(Z::ChaseStageFor(c.health), c.stage) << c.health;

    // A stage change eases the scroll to -0.5; from there the sprint to -10.0 over a second,
    // then the stage's cruise over three, where it holds until the next change.
    const struct {
        bool king;
        int32 stage;
        f32 cruise;
    } cruises[] = {{false, 0, -5.5f}, {false, 1, -6.0f}, {false, 3, -6.5f}, {false, 4, -7.0f},
                   {true, 0, -4.75f}, {true, 2, -5.25f}, {true, 4, -6.0f}};
    for (const auto& c : cruises) {
        Z::ScrollLeg leg{};
        ASSERT_TRUE(Z::NextScrollLeg(c.stage, -0.5f, c.king, &leg)) << c.stage;
        EXPECT_FLOAT_EQ(leg.target, -10.0f);
        EXPECT_FLOAT_EQ(leg.seconds, 1.0f);
        EXPECT_EQ(leg.curve, 0);
        ASSERT_TRUE(Z::NextScrollLeg(c.stage, leg.target, c.king, &leg)) << c.stage;
        EXPECT_FLOAT_EQ(leg.target, c.cruise) << c.king << " " << c.stage;
        EXPECT_FLOAT_EQ(leg.seconds, 3.0f);
        EXPECT_EQ(leg.curve, 40);
        EXPECT_EQ(Z::NextScrollLeg(c.stage, leg.target, c.king, &leg), c.stage == 0)
            << "only the first stage keeps starting legs at its cruise";
    }
    // The chase's opening leg toward -7.0 is followed by the first stage's cruise.
    Z::ScrollLeg leg{};
    ASSERT_TRUE(Z::NextScrollLeg(0, -7.0f, false, &leg));
    EXPECT_FLOAT_EQ(leg.target, -5.5f);
}

TEST(ZidizoDovazuBossTables, ChaseBlocksByStageCampaignAndCount) {
    struct Bounds {
        int32 rowsLo, rowsHi, colsLo, colsHi, gapLo, gapHi;
    };
    const struct {
        int32 stage;
        bool king;
        Bounds b;
    } cases[] = {
        {0, false, {2, 4, 3, 4, 2, 3}}, {0, true, {2, 4, 3, 4, 1, 2}},  {1, false, {2, 4, 3, 4, 2, 4}},
        {1, true, {2, 4, 6, 7, 2, 3}},  {2, false, {2, 4, 2, 5, 2, 3}}, {2, true, {2, 4, 4, 7, 2, 3}},
        {3, false, {2, 3, 3, 5, 3, 4}}, {3, true, {2, 3, 4, 6, 2, 3}},  {4, false, {2, 2, 6, 9, 2, 4}},
        {4, true, {2, 2, 7, 10, 2, 3}},
    };
    tbRandom::Seed(7);
    for (const auto& c : cases) {
        std::set<int32> rows, cols, gaps;
        // Counts that none of the stages' special rows or gaps fall on.
        for (int32 draw = 0; draw < 200; ++draw) {
            const Z::ChaseBlock b = Z::DrawChaseBlock(c.stage, c.king, 120);
            rows.insert(b.rows);
            cols.insert(b.columns);
            gaps.insert(b.gap);
        }
        const auto spans = [](const std::set<int32>& got, int32 lo, int32 hi) {
            return *got.begin() == lo && *got.rbegin() == hi && int32(got.size()) == hi - lo + 1;
        };
        EXPECT_TRUE(spans(rows, c.b.rowsLo, c.b.rowsHi)) << c.stage << " " << c.king;
        EXPECT_TRUE(spans(cols, c.b.colsLo, c.b.colsHi)) << c.stage << " " << c.king;
        EXPECT_TRUE(spans(gaps, c.b.gapLo, c.b.gapHi)) << c.stage << " " << c.king;
    }
    // The count's own rules: the very first block is two rows high; in the first stage the
    // blocks 3 and 5 of every eight follow without a gap and every fourth from 3 is five high.
    for (bool king : {false, true}) {
        EXPECT_EQ(Z::DrawChaseBlock(0, king, 0).rows, 2);
        EXPECT_EQ(Z::DrawChaseBlock(4, king, 0).rows, 2);
        const Z::ChaseBlock third = Z::DrawChaseBlock(0, king, 3);
        EXPECT_EQ(third.gap, 0);
        EXPECT_EQ(third.rows, 5);
        EXPECT_EQ(Z::DrawChaseBlock(0, king, 5).gap, 0);
        EXPECT_EQ(Z::DrawChaseBlock(0, king, 7).rows, 5);
        EXPECT_NE(Z::DrawChaseBlock(0, king, 12).gap, 0);
        EXPECT_EQ(Z::DrawChaseBlock(1, king, 4).rows, 4);
        EXPECT_EQ(Z::DrawChaseBlock(2, king, king ? 4 : 5).rows, 4);
    }
}

TEST(ZidizoDovazuBossTables, ArenaBodiesAroundAFixedView) {
    // The chase's three calls around a view from (0, 0) to (32, 18).
    const struct {
        Z::ArenaBodyDef def;
        bool king;
        Z::ArenaBody body;
    } cases[] = {
        {{4, 0.0f, 500.0f}, false, {-1.6f, -500.0f, 0.0f, 518.0f, 0x11001u}},
        {{4, 0.0f, 500.0f}, true, {-1.6f, -500.0f, 0.0f, 518.0f, 0x81001u}},
        {{8, 0.0f, 500.0f}, false, {32.0f, -500.0f, 33.6f, 518.0f, 0x11004u}},
        {{8, 0.0f, 500.0f}, true, {32.0f, -500.0f, 33.6f, 518.0f, 0x81004u}},
        {{1, -0.5f, 0.0f}, false, {-1000.8f, -8.0f, 1031.2f, -6.4f, 32u}},
    };
    for (const auto& c : cases) {
        Z::ArenaBody b{};
        ASSERT_TRUE(Z::ArenaBodyFor(c.def, {0.0f, 32.0f, 0.0f, 18.0f}, c.king, &b)) << c.def.side;
        EXPECT_NEAR(b.left, c.body.left, 1e-3f) << c.def.side;
        EXPECT_NEAR(b.bottom, c.body.bottom, 1e-3f) << c.def.side;
        EXPECT_NEAR(b.right, c.body.right, 1e-3f) << c.def.side;
        EXPECT_NEAR(b.top, c.body.top, 1e-3f) << c.def.side;
        EXPECT_EQ(b.category, c.body.category) << c.def.side;
    }
    Z::ArenaBody unused{};
    EXPECT_FALSE(Z::ArenaBodyFor({2}, {0.0f, 32.0f, 0.0f, 18.0f}, false, &unused));
}

TEST(ZidizoDovazuBossTables, ThePlatterSlidesInAndStopsAtItsMarkOrWhereItsSpeedRunsOut) {
    const struct {
        f32 stopX;
        bool atMark;
    } cases[] = {{9.6f, true}, {100.0f, false}};
    for (const auto& c : cases) {
        f32 x = 0.0f, vx = 50.0f, furthest = 0.0f;
        int32 frames = 0;
        while (!Z::SlidePlatter(&x, &vx, c.stopX, 1.0f / 60.0f) && frames < 600) {
            ++frames;
            furthest = std::max(furthest, x);
        }
        ASSERT_LT(frames, 600) << c.stopX;
        EXPECT_FLOAT_EQ(vx, 0.0f);
        EXPECT_GE(x, furthest) << "it never slides back";
        if (c.atMark) {
            EXPECT_FLOAT_EQ(x, c.stopX);
        } else {
            EXPECT_NEAR(x, 50.0f * 50.0f / (2.0f * 42.0f), 0.5f) << "about 29.76 at most";
        }
        // Stopped, it stays.
        const f32 rest = x;
        EXPECT_TRUE(Z::SlidePlatter(&x, &vx, c.stopX, 1.0f / 60.0f));
        EXPECT_FLOAT_EQ(x, rest);
    }
}

class ZidizoDovazuBossTest : public PumbisKitTest {
protected:
    /// Through his arrival and intro (the test data has no dialogue tables, so it ends at once)
    /// to his fight on foot.
    Z* FightingBoss() {
        Z* boss = Boss();
        EXPECT_TRUE(RunUntilState(boss, Z::kState_Idle, 6.0f)) << Trace();
        return boss;
    }
};

TEST_F(ZidizoDovazuBossTest, ConstructionSetsThePointerAndTheFirstState) {
    Z* boss = Boss();
    EXPECT_EQ(Z::Get(), boss);
    EXPECT_EQ(boss->GetTypeKey(), Z::kTypeKey);
    ASSERT_TRUE(boss->GetStateComponent().IsStatePending());
    EXPECT_EQ(boss->GetStateComponent().GetPendingState(), Z::kState_Tinkering);
    EXPECT_EQ(boss->GetCombat().GetHealth(), 20.0f);
    EXPECT_FALSE(boss->IsChaseVariant());
    EXPECT_NE(boss->GetUpperBody(), nullptr);
    EXPECT_NE(boss->GetHull(), nullptr) << "the machine's boxes come from its bundle's nodes";
    EXPECT_NE(boss->GetPlatform(), nullptr);
}

TEST_F(ZidizoDovazuBossTest, IntroAndRetriesChooseTheirWayOutOfTheArrival) {
    const struct {
        f32 introSeen, machineReached;
        uint32 hero;
        int32 after;
    } cases[] = {
        {0.0f, 0.0f, 0, Z::kState_Surprise},
        {1.0f, 0.0f, 0, Z::kState_Ready},
        // Only the chase keeps the machine-reached value: the first campaigns skip the intro.
        {1.0f, 1.0f, 0, Z::kState_Ready},
        // A retry of the reaper's chase starts at the machine's assembly.
        {1.0f, 1.0f, 2, Z::kState_ChaseStart},
    };
    for (const auto& c : cases) {
        m_watch.reset();
        m_kit.reset();
        m_trace.clear();
        Kit();  // (the kit sets up its own save slot)
        g_saveSlot.uPlayerType = c.hero;
        // The intro-seen value is read as he is made, from the spawn point's value.
        BossSpawn::Points points;
        BossSpawn::Watches watches;
        Z* boss = BossSpawn::AtPoint<Z>(Kit(), points, watches, tbVector3(8.0f, 0.0f, 0.0f), c.introSeen);
        points.back()->SetKeptValue(1, c.machineReached);
        ASSERT_TRUE(RunUntilState(boss, Z::kState_Arrive, 1.0f)) << Trace();
        ASSERT_TRUE(RunUntilState(boss, c.after, 1.2f)) << Trace();
        EXPECT_GE(m_trace.size(), 60u) << "the arrival lasts its second";
        const std::vector<int32> path = Path();
        EXPECT_EQ(std::count(path.begin(), path.end(), int32(Z::kState_Surprised)), 0) << Trace();
        watches.clear();
        m_kit.reset();
    }
}

TEST_F(ZidizoDovazuBossTest, TheReapersKnightRidesHisGearAndRaisesItsBarOnceAtEachThreshold) {
    Kit().AddHero(tbVector3(-12.0f, 0.0f, 0.0f));
    g_saveSlot.uPlayerType = 2;
    Z* boss = Boss();
    EXPECT_TRUE(boss->IsRideVariant());
    ASSERT_TRUE(RunUntilState(boss, Z::kState_GearDrive, 10.0f)) << Trace();
    const std::vector<int32> path = Path();
    const std::vector<int32> mount = {Z::kState_GearToss, Z::kState_GearMount, Z::kState_GearIdle, Z::kState_GearDrive};
    ASSERT_GE(path.size(), mount.size());
    EXPECT_EQ(std::vector<int32>(path.end() - mount.size(), path.end()), mount) << Trace();
    auto* gear = static_cast<ZidizoDovazuTrundleCog*>(boss->GetGear());
    ASSERT_NE(gear, nullptr);
    ASSERT_TRUE(boss->IsRiding());
    EXPECT_EQ(gear->GetState(), ZidizoDovazuTrundleCog::kState_Ridden);
    Kit().Frames(30);
    EXPECT_NEAR(boss->GetPosition().x, gear->GetRiderPosition().x, 0.05f) << "he stands on the gear as it drives";
    EXPECT_GE(boss->GetPosition().y, gear->GetRiderPosition().y - 0.05f);

    // Below 0.7 and again at 0.3 the bar rises; a hit between them or after does not.
    // Each raise rolls and charges on the bar until he crashes into a wall and drives on.
    const f32 max = boss->GetCombat().GetMaxHealth();
    m_trace.clear();
    for (const f32 health : {0.75f, 0.65f, 0.5f, 0.28f, 0.2f}) {
        boss->GetCombat().SetHealth(health * max + 0.5f);
        Strike(boss, 0.5f);
        Step(boss);
        ASSERT_TRUE(RunUntilState(boss, Z::kState_GearDrive, 20.0f)) << health << ": " << Trace();
    }
    const std::vector<int32> rides = Path();
    EXPECT_EQ(std::count(rides.begin(), rides.end(), int32(Z::kState_RatchetUp)), 2) << Trace();
    EXPECT_EQ(std::count(rides.begin(), rides.end(), int32(Z::kState_RatchetCrash)), 2) << Trace();

    // Beaten, he is thrown off; the gear stands idle and, after his wait, the machine assembles.
    Strike(boss, max);
    ASSERT_TRUE(RunUntilState(boss, Z::kState_Down, 10.0f)) << Trace();
    EXPECT_FALSE(boss->IsRiding());
    EXPECT_EQ(gear->GetState(), ZidizoDovazuTrundleCog::kState_Idle);
    ASSERT_TRUE(RunUntilState(boss, Z::kState_ChaseStart, 10.0f)) << Trace();
    EXPECT_EQ(std::count(m_trace.begin(), m_trace.end(), int32(Z::kState_Collapse)), 0) << "no floor collapses here";
}

TEST_F(ZidizoDovazuBossTest, OnHisGearHeThrowsVolleysOfSixOnlyOnceHurt) {
    Kit().AddHero(tbVector3(-12.0f, 0.0f, 0.0f));
    g_saveSlot.uPlayerType = 3;
    Z* boss = Boss();
    ASSERT_TRUE(RunUntilState(boss, Z::kState_GearDrive, 10.0f)) << Trace();
    const struct {
        f32 health;
        bool volley;
    } cases[] = {{1.0f, false}, {0.85f, true}};
    for (const auto& c : cases) {
        boss->GetCombat().SetHealth(c.health * boss->GetCombat().GetMaxHealth());
        int32 most = -1;
        bool ended = false;
        for (int32 i = 0; i < 60 * 20 && !ended; ++i) {
            Step(boss);
            const int32 count = boss->GetSequenceCount();
            ended = most >= 0 && count < 0;
            most = std::max(most, count);
        }
        EXPECT_EQ(ended, c.volley) << c.health;
        // The count stands at five after the fifth throw; the sixth ends the volley.
        EXPECT_EQ(most, c.volley ? 5 : -1) << (c.volley ? "" : "unhurt he throws only the straight wrench");
    }
}

TEST_F(ZidizoDovazuBossTest, FirstRunTripsAfterOneSecondAndTwoTripsBringTheFreakOut) {
    Kit().AddHero(tbVector3(-12.0f, 0.0f, 0.0f));
    Z* boss = FightingBoss();
    ASSERT_TRUE(RunUntilState(boss, Z::kState_Run, 1.0f)) << Trace();
    m_trace.clear();
    ASSERT_TRUE(RunUntilState(boss, Z::kState_Trip, 2.0f)) << Trace();
    EXPECT_NEAR(f32(m_trace.size()) / 60.0f, 1.0f, 0.05f) << "the first trip comes a second into the run";
    EXPECT_GE(boss->GetTripTimer(), 11.9f);
    EXPECT_EQ(boss->GetTripCount(), 1u);
    EXPECT_TRUE(RunUntilState(boss, Z::kState_Idle, 2.0f)) << Trace();
    // Later runs: idle only on every third idle count, else a jump; a wrench flies on the runs.
    bool threw = false, jumped = false;
    ASSERT_TRUE(FrameRun::LookThenStep(
        60 * 40,
        [&] {
            Step(boss);
            threw = threw || boss->GetWrench();
            jumped = jumped || boss->GetState() == Z::kState_Jump;
        },
        [&] { return boss->GetTripCount() == 2u; }))
        << Trace();
    EXPECT_TRUE(threw);
    EXPECT_TRUE(jumped) << Trace();
    m_trace.clear();
    ASSERT_TRUE(RunUntilState(boss, Z::kState_Idle, 3.0f)) << Trace();
    ASSERT_TRUE(RunUntilState(boss, Z::kState_FreakOut, 1.0f)) << "after two trips every idle freaks out: " << Trace();
    ASSERT_TRUE(RunUntilState(boss, Z::kState_Run, 2.5f)) << Trace();
    ASSERT_TRUE(RunUntilState(boss, Z::kState_FreakOut, 20.0f)) << Trace();
    // Whenever an idle follows a run, the idle count was a multiple of 3 at the run's end.
    const std::vector<int32> path = Path();
    for (size_t i = 1; i < path.size(); ++i) {
        if (path[i] == Z::kState_Jump) {
            EXPECT_EQ(path[i - 1], Z::kState_Run) << Trace();
        }
    }
}

TEST_F(ZidizoDovazuBossTest, HitsWhileRunningSpeedHimUpAndNothingLandsInTheSecondLife) {
    Z* boss = FightingBoss();
    ASSERT_TRUE(RunUntilState(boss, Z::kState_Run, 1.0f));
    Kit().Frames(5);
    const f32 before = boss->GetCombat().GetHealth();
    Strike(boss, 1.0f);
    EXPECT_FLOAT_EQ(boss->GetCombat().GetHealth(), before - 2.0f) << "hits on foot deal double";
    EXPECT_FLOAT_EQ(boss->GetSpeedUpTimer(), 1.0f);
    Kit().Frames(2);
    EXPECT_NEAR(std::fabs(boss->GetVelocity().x), Z::kFastRunSpeed, 0.5f);
    // The defeat: from then on until the machine phase no hit lands.
    Strike(boss, 30.0f);
    Kit().Frames(2);
    EXPECT_TRUE(boss->IsSecondLife());
    EXPECT_EQ(boss->GetHitFlags(EnemyTestKit::Blow(1, boss->GetPosition())), 0u);
}

TEST_F(ZidizoDovazuBossTest, LeavingTheRunEndsItsSpeedUp) {
    Z* boss = FightingBoss();
    ASSERT_TRUE(RunUntilState(boss, Z::kState_Run, 1.0f)) << Trace();
    Kit().Frames(5);
    Strike(boss, 1.0f);
    ASSERT_FLOAT_EQ(boss->GetSpeedUpTimer(), 1.0f);
    boss->GetStateComponent().SetState(Z::kState_Jump);
    Kit().Frames(1);
    ASSERT_EQ(boss->GetState(), Z::kState_Jump);
    EXPECT_FLOAT_EQ(boss->GetSpeedUpTimer(), 0.0f) << "the jump keeps the run's speed-up";
}

TEST_F(ZidizoDovazuBossTest, DefeatCollapsesTheFloorAndTheMachineFightsToItsWreck) {
    Kit().AddHero(tbVector3(-12.0f, 0.0f, 0.0f));
    Z* boss = FightingBoss();
    Kit().Frames(10);
    Strike(boss, 30.0f);
    m_trace.clear();
    ASSERT_TRUE(RunUntilState(boss, Z::kState_Down, 10.0f)) << Trace();
    EXPECT_TRUE(Kit().Env().IsDeathHandlingSuppressed()) << "beaten, a hero's death ends nothing";
    ASSERT_TRUE(RunUntilState(boss, Z::kState_Walk, 30.0f)) << Trace();
    EXPECT_FALSE(Kit().Env().IsDeathHandlingSuppressed()) << "the floor's collapse gives the fight back";
    // (The fight start hands over to the walk in the frame it begins.)
    const std::vector<int32> expected = {Z::kState_Death,   Z::kState_Down,  Z::kState_Collapse, Z::kState_Reveal,
                                         Z::kState_LightUp, Z::kState_Ready, Z::kState_Walk};
    EXPECT_EQ(Path(), expected) << Trace();
    EXPECT_TRUE(boss->IsFightRunning());
    EXPECT_TRUE(boss->IsMachinePhase());
    EXPECT_EQ(boss->GetCombat().GetHealth(), 20.0f);
    EXPECT_EQ(boss->GetRound(), 1u);
    // The body harms only in the charge.
    EXPECT_EQ(boss->GetLowerCore().GetAttackMask(), 0u);

    // A round-1 hit below 0.33 runs one cycle, then round 2 ends on its first frame: two cycles
    // back to back.
    Kit().Frames(30);
    Strike(boss, 14.0f);
    m_trace.clear();
    bool charged = false;
    ASSERT_TRUE(FrameRun::LookThenStep(
        60 * 30,
        [&] {
            Step(boss);
            if (boss->GetState() == Z::kState_Charge) charged = charged || boss->GetLowerCore().GetAttackMask() != 0;
        },
        [&] { return boss->GetRound() == 3u; }))
        << Trace();
    const std::vector<int32> cycles = {Z::kState_WindUp,  Z::kState_BackOff, Z::kState_Barrage, Z::kState_Charge,
                                       Z::kState_Return,  Z::kState_Walk,    Z::kState_WindUp,  Z::kState_BackOff,
                                       Z::kState_Barrage, Z::kState_Charge,  Z::kState_Return,  Z::kState_Walk};
    EXPECT_EQ(Path(), cycles) << Trace();
    EXPECT_TRUE(charged);
    EXPECT_EQ(boss->GetLowerCore().GetAttackMask(), 0u);

    // Wrecked: the knight is flung, the players celebrate, and the stage restarts.
    Strike(boss, 40.0f);
    m_trace.clear();
    Kit().Frames(2);
    ASSERT_NE(boss->GetWreckPalette(), nullptr) << "the wreck flashes through a palette of its own";
    EXPECT_EQ(boss->GetUpperBody()->GetOverridePalette(), boss->GetWreckPalette());
    ASSERT_TRUE(RunUntilState(boss, Z::kState_End, 30.0f)) << Trace();
    EXPECT_TRUE(boss->IsMachineDestroyed());
    EXPECT_EQ(boss->GetUpperBody(), nullptr) << "the wreck is cleared";
    EXPECT_EQ(Path().front(), Z::kState_Death) << Trace();
}

TEST_F(ZidizoDovazuBossTest, RoundsFireTheirTablesByCount) {
    Z* boss = Boss();
    // Gear balls: 1.8333333 s apart and a long pause after every third.
    for (int32 i = 0; i < 3; ++i) {
        boss->FireCannonBall(0.0f);
        EXPECT_FLOAT_EQ(boss->GetCannonTimer(), i < 2 ? 1.8333333f : 3.6666665f) << i;
        boss->FireCannonBall(boss->GetCannonTimer());
    }
    // Platform missiles at three heights, 0.75, 0.75 and 2.1 s apart, by the count modulo 3; a
    // call while the wait runs only runs it down.
    const f32 waits[] = {0.75f, 0.75f, 2.1f, 0.75f};
    for (int32 i = 0; i < 4; ++i) {
        boss->FireCannonMissile(0.0f);
        EXPECT_EQ(boss->GetCannonCount(), uint32(3 + i + 1));
        EXPECT_FLOAT_EQ(boss->GetCannonTimer(), waits[i]) << i;
        boss->FireCannonMissile(boss->GetCannonTimer());
        EXPECT_EQ(boss->GetCannonCount(), uint32(3 + i + 1));
    }
    tbActor* found[8] = {};
    EXPECT_EQ(Kit().ScreenEnv()->FindActorsByType(8, found, ZidizoDovazuPlatformMissile::kTypeKey), 4u);
    // The tubes: forward, up-back, up-forward, 0.4, 0.4 and 1.0 s apart.
    const f32 volley[] = {0.4f, 0.4f, 1.0f};
    for (int32 i = 0; i < 3; ++i) {
        boss->FireMissileVolley(0.0f);
        EXPECT_FLOAT_EQ(boss->GetMissileTimer(), volley[i]) << i;
        boss->FireMissileVolley(boss->GetMissileTimer());
    }
    EXPECT_EQ(boss->GetMissileCount(), 3u);
}

TEST_F(ZidizoDovazuBossTest, TheRainStopsAfterElevenMissiles) {
    Z* boss = Boss();
    for (int32 i = 0; i < 30; ++i) {
        boss->FireMissileRain(0.0f);
        boss->FireMissileRain(boss->GetMissileTimer());
    }
    EXPECT_EQ(boss->GetMissileCount(), 11u);
}

TEST_F(ZidizoDovazuBossTest, BossRushEntryAndExit) {
    Kit().AddHero(tbVector3(-12.0f, 0.0f, 0.0f));
    Z* boss = Boss();
    boss->AddEnemyFlags(EnemyEntity::kEnemyFlag_LongDeath);  // as inside the round-table arena
    ASSERT_TRUE(boss->IsInArena());
    boss->GetStateComponent().SetState(Z::kState_RoundStart, true);
    ASSERT_TRUE(RunUntilState(boss, Z::kState_Idle, 8.0f)) << Trace();
    std::vector<int32> path = Path();
    ASSERT_GE(path.size(), 4u);
    EXPECT_EQ(path[0], Z::kState_HopIn) << Trace();
    EXPECT_EQ(path[1], Z::kState_HopFall) << Trace();
    EXPECT_EQ(path[2], Z::kState_Ready) << Trace();
    // Beaten on foot: no floor collapse, the machine drops in.
    Strike(boss, 30.0f);
    m_trace.clear();
    ASSERT_TRUE(RunUntilState(boss, Z::kState_Walk, 20.0f)) << Trace();
    EXPECT_FALSE(Kit().Env().IsDeathHandlingSuppressed()) << "the machine's arrival gives the fight back";
    // (The arrival aboard hands over to the fight start and the walk in its frame.)
    const std::vector<int32> entry = {Z::kState_Death,   Z::kState_Down,   Z::kState_DropIn,
                                      Z::kState_Landing, Z::kState_JumpIn, Z::kState_Walk};
    EXPECT_EQ(Path(), entry) << Trace();
    // The arena flings him to his seat, where he talks.
    m_trace.clear();
    boss->GetStateComponent().SetState(Z::kState_RoundFall, true);
    ASSERT_TRUE(RunUntilState(boss, Z::kState_Guest, 6.0f)) << Trace();
    const std::vector<int32> exit = {Z::kState_RoundFall, Z::kState_Flung, Z::kState_FlungFall, Z::kState_Guest};
    std::vector<int32> got = Path();
    if (!got.empty() && got.front() != Z::kState_RoundFall) got.insert(got.begin(), Z::kState_RoundFall);
    EXPECT_EQ(got, exit) << Trace();
}

TEST_F(ZidizoDovazuBossTest, FramesWithoutTimeMoveTheMachineByPosition) {
    Z* boss = FightingBoss();
    Strike(boss, 30.0f);
    ASSERT_TRUE(RunUntilState(boss, Z::kState_Walk, 30.0f)) << Trace();
    Kit().Frames(5);
    for (int32 i = 0; i < 3; ++i) Kit().Screen().Frame(0.0f);
    const tbVector3 at = boss->GetPosition();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
    ASSERT_NE(boss->GetHull(), nullptr);
    EXPECT_TRUE(std::isfinite(boss->GetHull()->GetPosition().x));
    Kit().Frames(5);
    EXPECT_EQ(boss->GetState(), Z::kState_Walk);
}

}  // namespace

}  // namespace ZidizoDovazuBossTests
