// The pumbis knight's chase in the reaper's and king's campaigns: beaten on his gear, his machine
// assembles from the left, he rides the gear up onto it and the arena scrolls right while the
// ground is laid ahead; the stages by health, the throws from the machine, the world shift, the
// retry and the wreck that stops the arena.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "BossSpawn.h"
#include "EnemyTestKit.h"
#include "TestHero.h"
#include "PumbisTestKit.h"
#include "bosses/Platter.h"
#include "anim/tbAnimComponent.h"
#include "anim/tbAnimRenderObject.h"
#include "combat/AttackData.h"
#include "bosses/ZidizoDovazuBoss.h"
#include "bosses/ZidizoDovazuGround.h"
#include "bosses/ZidizoDovazuTrundleCog.h"
#include "core/tbList.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "render/tbTexture.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"
#include "tbLogCapture.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace ZidizoDovazuChaseTests {

namespace {

using Z = ZidizoDovazuBoss;

TEST(ZidizoDovazuCrumbleTable, RowsStartLateFirstAndNarrowToNothingWithinTheirOwnBytes) {
    tbRandom::Seed(3);
    constexpr int32 kWidth = 60, kRows = 8, kGuard = 16;
    Z::Crumble crumble;
    Z::StartCrumble(kWidth, kRows, &crumble);
    ASSERT_EQ(crumble.widths, std::vector<int32>(kRows, kWidth));
    for (int32 row = 0; row < kRows; ++row) {
        const f32 base = (1.0f - f32(row) / f32(kRows)) * 0.4f;
        if (row % 5 == 0) {
            EXPECT_FLOAT_EQ(crumble.starts[size_t(row)], base * 0.5f) << row;
        } else {
            EXPECT_GE(crumble.starts[size_t(row)], base) << row;
            EXPECT_LT(crumble.starts[size_t(row)], base + 0.2f) << row;
        }
    }
    // Two bytes a pixel; guards on both sides of the rows catch a write outside them.
    constexpr int32 kBpp = 2, kPitch = kWidth * kBpp;
    std::vector<uint8> buffer(size_t(kGuard + kPitch * kRows + kGuard), 0xAB);
    uint8* pixels = buffer.data() + kGuard;
    // Only the rows that have started narrow, the late rows by 48, the middle by 24, the early by 12.
    crumble.elapsed = crumble.starts[7] + 0.001f;
    const std::vector<f32> starts = crumble.starts;
    Z::CrumbleStep(pixels, kPitch, kBpp, &crumble);
    for (int32 row = 0; row < kRows; ++row) {
        const f32 late = 1.0f - f32(row) / f32(kRows);
        const int32 shrink = late < 0.25f ? 48 : (late < 0.5f ? 24 : 12);
        const bool started = starts[size_t(row)] < crumble.elapsed;
        EXPECT_EQ(crumble.widths[size_t(row)], started ? kWidth - shrink : kWidth) << row;
    }
    EXPECT_EQ(crumble.widths[7], kWidth - 48);
    // Every row narrows to nothing and stays there; nothing outside the rows is written.
    crumble.elapsed = 10.0f;
    for (int32 i = 0; i < 10; ++i) Z::CrumbleStep(pixels, kPitch, kBpp, &crumble);
    EXPECT_EQ(crumble.widths, std::vector<int32>(kRows, 0));
    EXPECT_TRUE(std::all_of(pixels, pixels + kPitch * kRows, [](uint8 b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.begin() + kGuard, [](uint8 b) { return b == 0xAB; }));
    EXPECT_TRUE(std::all_of(buffer.end() - kGuard, buffer.end(), [](uint8 b) { return b == 0xAB; }));
}

class ZidizoDovazuChaseTest : public PumbisKitTest {
protected:
    /// The reaper's knight (or the king's) beaten off his gear, through the assembly to the
    /// chase; with `retry` the spawn point already holds the machine-reached value.
    Z* Chasing(uint32 hero, bool retry) {
        m_hero = Kit().AddHero(tbVector3(-12.0f, 0.0f, 0.0f));
        g_saveSlot.uPlayerType = hero;
        Z* boss = BossSpawn::AtPoint<Z>(Kit(), m_points, m_watches, tbVector3(8.0f, 0.0f, 0.0f), 1.0f);
        if (retry) {
            m_points.back()->SetKeptValue(1, 1.0f);
            EXPECT_TRUE(RunUntilState(boss, Z::kState_ChaseStart, 3.0f)) << Trace();
        } else {
            EXPECT_TRUE(RunUntilState(boss, Z::kState_GearDrive, 10.0f)) << Trace();
            Strike(boss, 100.0f);
            EXPECT_TRUE(RunUntilState(boss, Z::kState_ChaseStart, 20.0f)) << Trace();
        }
        return boss;
    }
    std::vector<ZidizoDovazuGround*> Blocks() {
        std::vector<ZidizoDovazuGround*> blocks;
        tbActor* root = Kit().Env().GetRootActor();
        tbListIterator it(root->GetChildren());
        while (tbActor* actor = it.NextItem<tbActor>())
            if (auto* block = dynamic_cast<ZidizoDovazuGround*>(actor)) blocks.push_back(block);
        return blocks;
    }
    tbGameCamera* Camera() { return Kit().Env().GetGameCamera(); }

    TestHero* m_hero = nullptr;
    BossSpawn::Points m_points;
    BossSpawn::Watches m_watches;
};

TEST_F(ZidizoDovazuChaseTest, BeatenOnHisGearHeRidesUpOntoTheAssembledMachineAndTheArenaScrolls) {
    tbLogCapture log;
    Z* boss = Chasing(2, false);
    EXPECT_TRUE(log.Contains("no collision layer \"collision_hard_boss\"")) << "a room without the door says so";
    EXPECT_TRUE(boss->IsMachinePhase());
    ASSERT_NE(boss->GetGear(), nullptr);
    EXPECT_GT(boss->GetGear()->GetPosition().y, -1.0f) << "left by its rider, the gear still stands on the floor";
    for (int32 i = 0; i < 3; ++i) EXPECT_NE(boss->GetArenaBody(i), nullptr) << "walls and floor of the arena " << i;
    ASSERT_NE(boss->GetPlatter(), nullptr) << "the first assembly brings the food platter";
    const f32 platterFrom = boss->GetPlatter()->GetPosition().x;
    EXPECT_FALSE(Kit().Env().IsDeathHandlingSuppressed());
    const f32 left = boss->GetArenaBounds().GetMin().x;
    EXPECT_NEAR(boss->GetMachinePosition().x, left - 6.4f, 0.5f) << "it walks in from beyond the left edge";

    m_trace.clear();
    // The machine walks in, he runs to his gear and jumps on; the gear rides up onto the machine.
    ASSERT_TRUE(RunUntilState(boss, Z::kState_ToGear, 2.0f)) << Trace();
    EXPECT_NEAR(boss->GetMachinePosition().x, left + 9.6f, 1.1f) << "walked in to its base (give or take its sway)";
    EXPECT_TRUE(boss->IsArmoured()) << "until the machine has closed round him no hit counts";
    const f32 health = boss->GetCombat().GetHealth();
    Strike(boss, 5.0f);
    EXPECT_EQ(boss->GetCombat().GetHealth(), health);
    ASSERT_TRUE(RunUntilState(boss, Z::kState_Chase, 12.0f)) << Trace();
    const std::vector<int32> path = {Z::kState_ChaseStart, Z::kState_ToGear, Z::kState_JumpOnGear,
                                     Z::kState_MachineCloses, Z::kState_Chase};
    EXPECT_EQ(Path(), path) << Trace();
    EXPECT_FALSE(boss->IsArmoured());
    EXPECT_TRUE(boss->IsRiding());
    EXPECT_EQ(boss->GetCombat().GetHealth(), 20.0f);
    EXPECT_EQ(m_points.back()->GetKeptValue(1), 1.0f) << "a retry starts at the machine";
    auto* gear = static_cast<ZidizoDovazuTrundleCog*>(boss->GetGear());
    ASSERT_NE(gear, nullptr);
    EXPECT_EQ(gear->GetState(), ZidizoDovazuTrundleCog::kState_Wheel);
    EXPECT_NEAR(gear->GetPosition().x, boss->GetRigTarget().x, 1.7f) << "the rig holds it at the machine's top";
    EXPECT_NEAR(boss->GetPosition().x, gear->GetRiderPosition().x, 0.05f);

    // The arena moves right with the scroll, and the ground is laid ahead of the view.
    EXPECT_LT(boss->GetScrollSpeed(), -5.0f);
    EXPECT_GT(boss->GetArenaBounds().GetMin().x, left + 10.0f);
    EXPECT_NEAR(Camera()->GetBoundsOverride().GetMin().x, boss->GetArenaBounds().GetMin().x, 0.01f);
    const std::vector<ZidizoDovazuGround*> blocks = Blocks();
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(int32(blocks.size()), boss->GetBlockCount());
    EXPECT_EQ(blocks.front()->GetRows(), 2 + blocks.front()->GetHiddenRows()) << "the first block is two rows high";
    for (const ZidizoDovazuGround* block : blocks)
        EXPECT_GE(block->GetCrumblePoint().x, left + 20.0f) << "blocks lie beyond the fight room";
    ASSERT_NE(boss->GetPlatter(), nullptr);
    EXPECT_GT(boss->GetPlatter()->GetPosition().x, platterFrom + 20.0f) << "it slid in";
}

TEST_F(ZidizoDovazuChaseTest, AStageChangeHoldsTheFireUntilTheArenaIsFastAgain) {
    Z* boss = Chasing(2, false);
    ASSERT_TRUE(RunUntilState(boss, Z::kState_Chase, 12.0f)) << Trace();
    // Cruising, the tubes fire.
    const uint32 before = boss->GetMissileCount();
    Kit().RunFor(2.0f);
    EXPECT_GT(boss->GetMissileCount(), before);
    EXPECT_EQ(boss->GetChaseStage(), 0);

    // Below 0.9 the stage changes: the arena slows to -0.5, sprints to -10 and cruises at -6.
    boss->GetCombat().SetHealth(0.9f * boss->GetCombat().GetMaxHealth());
    Strike(boss, 0.5f);
    EXPECT_EQ(boss->GetChaseStage(), 1);
    EXPECT_TRUE(boss->IsAdvancing());
    EXPECT_EQ(boss->GetMissileCount(), 0u) << "a new round of fire";
    std::vector<f32> targets = {boss->GetScrollTarget()};
    bool held = true;
    // It falls back fast in the odd stage: blows then carry a flag of their own.
    const AttackData blow = EnemyTestKit::Blow(1, boss->GetPosition() - tbVector3(2.0f, 0, 0));
    bool fastFlag = false;
    for (int32 i = 0; i < 60 * 6; ++i) {
        Step(boss);
        if (std::fabs(boss->GetMachineSpeed()) > 5.0f) fastFlag = (boss->GetHitFlags(blow) & 0x100000u) != 0;
        if (boss->GetScrollTarget() != targets.back()) targets.push_back(boss->GetScrollTarget());
        if (boss->GetScrollSpeed() > Z::ChaseFireSpeed(false) && targets.size() < 3)
            held = held && boss->GetMissileCount() == 0u;
    }
    EXPECT_TRUE(held) << "no missile while the arena is slow";
    EXPECT_TRUE(fastFlag);
    EXPECT_EQ(boss->GetHitFlags(blow) & 0x100000u, 0u) << "at rest at its base";
    EXPECT_EQ(targets, (std::vector<f32>{-0.5f, -10.0f, -6.0f}));
    EXPECT_FLOAT_EQ(boss->GetScrollSpeed(), -6.0f) << "a later stage's cruise holds";
    EXPECT_GT(boss->GetMissileCount(), 0u);
    EXPECT_FALSE(boss->IsAdvancing()) << "the machine came back to its base";
}

TEST_F(ZidizoDovazuChaseTest, FromTheMachineHeThrowsThreeThenThreeAndRestsLong) {
    Z* boss = Chasing(2, false);
    ASSERT_TRUE(RunUntilState(boss, Z::kState_Chase, 12.0f)) << Trace();
    // The gaps between throws of one sequence of six, and the rest before the next begins.
    std::vector<f32> at;
    int32 last = boss->GetSequenceCount();
    f32 clock = 0.0f;
    for (int32 i = 0; i < 60 * 16 && at.size() < 8; ++i) {
        Step(boss);
        clock += 1.0f / 60.0f;
        // Each throw moves the count on (the sixth back to 0); a start from -1 is no throw
        // unless the first throw follows in the same frame.
        const int32 count = boss->GetSequenceCount();
        if (count != last && (last >= 0 || count > 0)) at.push_back(clock);
        last = count;
    }
    ASSERT_GE(at.size(), 7u);
    const f32 gaps[] = {0.4f, 0.4f, 2.0f, 0.4f, 0.4f, 5.25f};
    for (int32 k = 0; k < 6; ++k) EXPECT_NEAR(at[k + 1] - at[k], gaps[k], 0.05f) << "throw " << k + 1;
}

TEST_F(ZidizoDovazuChaseTest, AThousandUnitsOfTravelShiftTheWorldBackOnceWithEveryPoint) {
    Z* boss = Chasing(3, false);
    ASSERT_TRUE(RunUntilState(boss, Z::kState_Chase, 12.0f)) << Trace();
    // A frame without time moves nothing.
    const tbVector3 machine = boss->GetMachinePosition();
    boss->UpdateChaseScroll(-7.0f, 0.0f);
    EXPECT_EQ(boss->GetMachinePosition().x, machine.x);

    // Travel up to just short of the mark: no shift yet; the next frame's scroll crosses it.
    const f32 mark = Z::kShiftEvery - 0.01f;
    for (f32 run = boss->GetTravelled(); run < mark; run += 100.0f)
        boss->UpdateChaseScroll(-std::fmin(100.0f, mark - run), 1.0f);
    EXPECT_NEAR(boss->GetTravelled(), mark, 0.01f);
    Kit().Frames(1);
    EXPECT_LT(boss->GetTravelled(), 1.0f) << "the count starts again";
    struct Point {
        const char* name;
        f32 x;
    };
    const auto points = [&] {
        return std::vector<Point>{{"machine", boss->GetMachineBase().x},
                                  {"rig", boss->GetRigTarget().x},
                                  {"rest left", boss->GetRestLeft().x},
                                  {"rest right", boss->GetRestRight().x},
                                  {"bounds", boss->GetArenaBounds().GetCenterRef().x},
                                  {"camera", Camera()->GetPosition().x},
                                  {"wall", boss->GetArenaBody(0)->GetPosition().x},
                                  {"next block", boss->GetNextBlockX()},
                                  {"gear", boss->GetGear()->GetPosition().x},
                                  {"knight", boss->GetPosition().x}};
    };
    // The screen moves the world back at the start of the next frame.
    const std::vector<Point> from = points();
    const f32 step = -boss->GetScrollSpeed() / 60.0f;
    Kit().Frames(1);
    const std::vector<Point> to = points();
    for (size_t i = 0; i < from.size(); ++i)
        EXPECT_NEAR(to[i].x - from[i].x, Z::kShiftBy, 2.0f * step + 0.05f) << from[i].name;
}

TEST_F(ZidizoDovazuChaseTest, WithoutHisGearTheMachineStillClosesAndChases) {
    Z* boss = Chasing(2, false);
    ASSERT_NE(boss->GetGear(), nullptr);
    boss->GetGear()->SetFlag(tbActor::kFlag_DestroyPending);
    m_trace.clear();
    ASSERT_TRUE(RunUntilState(boss, Z::kState_Chase, 12.0f)) << Trace();
    EXPECT_EQ(boss->GetGear(), nullptr);
    EXPECT_FALSE(boss->IsRiding());
    Kit().RunFor(1.0f);
    EXPECT_LT(boss->GetScrollSpeed(), 0.0f);
}

TEST_F(ZidizoDovazuChaseTest, ARetryStartsAtTheMachineWithoutAPlatterAndWaitsLess) {
    Z* boss = Chasing(2, true);
    EXPECT_EQ(boss->GetPlatter(), nullptr);
    Step(boss);
    EXPECT_TRUE(m_hero->IsFacingRight()) << "on a retry the players face the way of the chase";
    m_trace.clear();
    ASSERT_TRUE(RunUntilState(boss, Z::kState_Chase, 12.0f)) << Trace();
    EXPECT_NE(boss->GetGear(), nullptr) << "a new gear for the retry";
    const int32 closing = int32(std::count(m_trace.begin(), m_trace.end(), int32(Z::kState_MachineCloses)));
    // Rig 1.4 s after 0.5 s, and the wait of 1.0 s plus 1.9 s: about 2.9 s.
    EXPECT_LT(closing, 60 * 3 + 10);
    EXPECT_GT(closing, 60 * 2);
}

TEST_F(ZidizoDovazuChaseTest, AWreckedMachineStopsTheArenaAtOnceAndTheFightEnds) {
    Z* boss = Chasing(2, false);
    ASSERT_TRUE(RunUntilState(boss, Z::kState_Chase, 12.0f)) << Trace();
    ASSERT_LT(boss->GetScrollSpeed(), 0.0f);
    tbActor* gear = boss->GetGear();
    tbActorWatch gearWatch(gear);
    Strike(boss, 100.0f);
    Step(boss);
    EXPECT_EQ(boss->GetScrollSpeed(), 0.0f);
    EXPECT_TRUE(boss->IsMachineDestroyed());
    EXPECT_FALSE(boss->IsRiding());
    EXPECT_EQ(boss->GetGear(), nullptr);
    const f32 x = Camera()->GetBoundsOverride().GetMin().x;
    // The reaper's wreck crumbles away: its upper body's own texture loses its pixels.
    const auto drawn = [&] {
        const tbTexture* texture = boss->GetUpperBody() ? boss->GetUpperBody()->GetRenderObject().m_texture : nullptr;
        if (!texture || !texture->GetData()) return -1;
        const int32 bytes = texture->GetPitch() * texture->GetHeight();
        return int32(std::count_if(texture->GetData(), texture->GetData() + bytes, [](uint8 b) { return b != 0; }));
    };
    Step(boss);
    const int32 before = drawn();
    EXPECT_TRUE(boss->GetCrumble(0).switched) << "the upper body shows its own frames";
    ASSERT_GT(before, 0);
    for (int32 i = 0; i < 30; ++i) Step(boss);
    EXPECT_LT(drawn(), before);
    ASSERT_TRUE(RunUntilState(boss, Z::kState_End, 30.0f)) << Trace();
    EXPECT_EQ(Camera()->GetBoundsOverride().GetMin().x, x) << "the arena stays where it stopped";
    EXPECT_TRUE(gearWatch.IsDeleted() || gearWatch.IsLeaving()) << "the gear is blown up with the machine";
}

}  // namespace

}  // namespace ZidizoDovazuChaseTests
