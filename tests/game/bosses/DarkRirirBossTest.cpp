// The dark acolyte boss: his entry, jump and timer rules, the plan he shares with the
// boomerang boy and his boomerang's clods and beams as tables; his entrances, fight, teleports,
// throws, defeat and cameo in a room.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BossRoomTest.h"
#include "EnemyTestKit.h"
#include "TestHero.h"
#include "tbActorWatch.h"
#include "tbRootChildren.h"
#include "bosses/DarkRirirBoomerang.h"
#include "bosses/DarkRirirBoss.h"
#include "bosses/RirirBoss.h"
#include "bosses/RirirBossPlan.h"
#include "enemies/BoomerangBeam.h"
#include "enemies/DirtProjectile.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/gkEnv.h"
#include "tbSampleDarkRirir.h"
#include "world/tbEnv.h"

namespace DarkRirirBossTests {

using D = DarkRirirBoss;
using W = DarkRirirBoomerang;

// --- Tables ---------------------------------------------------------------------------------------

TEST(DarkRirirBossTablesTest, EachModeEntersItsWayAndTheIntroIsSkippedWhenSeenOrInAChallenge) {
    struct Row {
        int32 mode;
        uint32 progress;
        bool challenge;
        bool skipped;
        int32 first;
    };
    const uint32 seen = RirirBossPlan::kIntroSeenFlag;
    const Row rows[] = {
        {D::kMode_Encounter, 0, false, false, D::kState_Wait},
        {D::kMode_Encounter, seen, false, true, D::kState_Wait},
        {D::kMode_Encounter, 0, true, true, D::kState_Wait},
        {D::kMode_Transformation, 0, false, false, D::kState_SceneStart},
        {D::kMode_Transformation, seen, false, true, D::kState_SceneStart},
        {D::kMode_BurstIn, 0, false, true, D::kState_Arrive},
        {D::kMode_Cameo, 0, false, true, D::kState_CameoIgnite},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(D::SkipsIntro(r.mode, r.progress, r.challenge), r.skipped) << r.mode << " " << r.progress;
        EXPECT_EQ(D::FirstStateFor(r.mode), r.first) << r.mode;
    }
}

TEST(DarkRirirBossTablesTest, JumpsCycleThroughTheirKindsAndTheWaitFollowsHealthAndThrow) {
    // The cycle starts at 3: dive, throw, teleport, throw, and round again.
    std::vector<int32> kinds;
    for (uint8 cycle = 3, i = 0; i < 8; ++i, cycle = uint8((cycle + 1) & 3)) kinds.push_back(D::JumpKindFor(cycle));
    EXPECT_EQ(kinds, (std::vector<int32>{1, 0, 2, 0, 1, 0, 2, 0}));
    struct Row {
        uint8 kind;
        int32 throwMode;
        f32 health;
        f32 wait;
    };
    const Row rows[] = {{D::kJump_Dive, 0, 1.0f, 1.25f},      {D::kJump_Dive, 0, 0.4f, 0.9f},
                        {D::kJump_Teleport, 1, 0.41f, 1.25f}, {D::kJump_Throw, 1, 0.3f, 0.9f},
                        {D::kJump_Throw, 1, 1.0f, 1.25f},     {D::kJump_Throw, 0, 1.0f, 5.0f},
                        {D::kJump_Throw, 0, 0.1f, 5.0f}};
    for (const Row& r : rows) {
        EXPECT_FLOAT_EQ(D::JumpDelayFor(r.kind, r.throwMode, r.health), r.wait) << int(r.kind) << " " << r.health;
    }
}

TEST(DarkRirirBossTablesTest, AHitLowersTheAttackTimerOnlyFromItsFloorUp) {
    const struct { f32 before, after; } rows[] = {{10.0f, 8.0f}, {2.2f, 0.2f}, {2.1f, 2.1f}, {0.2f, 0.2f}};
    for (const auto& r : rows) EXPECT_NEAR(D::TimerAfterHit(r.before), r.after, 1e-5f) << r.before;
    const struct {
        f32 t;
        uint16 palette;
    } fades[] = {{0.0f, 467}, {0.1f, 468}, {0.2f, 469}, {0.25f, 470}, {0.3f, 471}, {0.34f, D::kPalette}};
    for (const auto& f : fades) EXPECT_EQ(D::TeleportPaletteAt(f.t), f.palette) << f.t;
}

TEST(DarkRirirBossTablesTest, TheTwoBoomerangBossesShareThePlanAndDifferWhereTheirRowsSay) {
    const RirirBossPlan::Row& boy = RirirBoss::kPlan;
    const RirirBossPlan::Row& dark = D::kPlan;
    EXPECT_EQ(boy.entityType, RirirBoss::kTypeKey);
    EXPECT_EQ(dark.entityType, D::kTypeKey);
    EXPECT_STREQ(dark.bundle, D::kBundle);
    const struct {
        const char* what;
        f32 boy, dark;
    } rows[] = {
        {"palette", boy.palette, dark.palette},
        {"music", f32(boy.music), f32(dark.music)},
        {"wall sides", f32(boy.wallSides), f32(dark.wallSides)},
        {"reward on replays", boy.rewardOnReplay, dark.rewardOnReplay},
        {"wait between jumps", boy.jumpWait, dark.jumpWait},
        {"dive x", boy.diveSpeed.x, dark.diveSpeed.x},
        {"dive y", boy.diveSpeed.y, dark.diveSpeed.y},
        {"death x", boy.deathKnock.x, dark.deathKnock.x},
        {"death y", boy.deathKnock.y, dark.deathKnock.y},
        {"first visit x", boy.firstVisitOffset.x, dark.firstVisitOffset.x},
        {"first visit y", boy.firstVisitOffset.y, dark.firstVisitOffset.y},
    };
    const f32 expected[][2] = {{94, 464},  {21, 753}, {4, 12},  {0, 1},     {1.2f, 1.25f}, {20, 22},
                               {-42, -36}, {20, 14},  {27, 36}, {-6.4f, 0}, {20, 20}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_FLOAT_EQ(rows[i].boy, expected[i][0]) << rows[i].what;
        EXPECT_FLOAT_EQ(rows[i].dark, expected[i][1]) << rows[i].what;
    }
}

TEST(DarkRirirBoomerangTablesTest, ClodsBeamsAndWhereAStuckBoomerangPulses) {
    // Five clods: counts 4 to 0 after the drop, each wait chosen by the count before it.
    const f32 waits[] = {0.1f, 1.0f / 6.0f, 0.1f, 1.0f / 6.0f, 0.1f};
    for (int32 left = W::kClodCount, i = 0; left > 0; --left, ++i) EXPECT_FLOAT_EQ(W::ClodWait(left), waits[i]) << left;
    EXPECT_FLOAT_EQ(W::ClodVelocity(4, 1.0f).x, 4.5f);
    EXPECT_FLOAT_EQ(W::ClodVelocity(3, -1.0f).x, -(15.0f + 0.0f + 3.0f));
    EXPECT_FLOAT_EQ(W::ClodVelocity(2, 1.0f).y, 40.0f);
    EXPECT_FLOAT_EQ(W::ClodOffset(3, -1.0f).x, -0.7f);
    // A wall and a floor met in one frame: the wall's pulse.
    EXPECT_EQ(W::StickStateFor(true, true), W::kState_WallPulse);
    EXPECT_EQ(W::StickStateFor(true, false), W::kState_WallPulse);
    EXPECT_EQ(W::StickStateFor(false, true), W::kState_FloorPulse);
    EXPECT_EQ(W::StickStateFor(false, false), W::kState_Flight);
    W::Beam floor[2], wall[2];
    W::BeamsFor(false, floor);
    W::BeamsFor(true, wall);
    EXPECT_FLOAT_EQ(floor[0].velocity.x, 18.0f);
    EXPECT_FLOAT_EQ(floor[1].velocity.x, -18.0f);
    EXPECT_FLOAT_EQ(wall[0].velocity.y, 18.0f);
    EXPECT_FLOAT_EQ(wall[1].velocity.y, -18.0f);
    EXPECT_FLOAT_EQ(wall[1].offset.y, -1.2f);
}

// --- The boss in a room -----------------------------------------------------------------------------

class DarkRirirBossTest : public BossRoomTest<D> {
protected:
    DarkRirirBossTest() : BossRoomTest<D>(11) {}
    void WriteBundles() override {
        std::string error;
        EXPECT_TRUE(tbSampleDarkRirir::WriteBundles(".", &error)) << error;
        m_kit->AddSolid(-20.0f, -18.4f, -1.0f, 24.0f);
        m_kit->AddSolid(18.4f, 20.0f, -1.0f, 24.0f);
    }
    D* Boss(f32 x, int32 mode = D::kMode_Encounter, f32 y = 0.0f) {
        D* boss = Kit().Spawn<D>({}, tbVector3(x, y, 0.0f), mode);
        m_watch.reset(new tbActorWatch(boss));
        return boss;
    }
    /// A second visit: he teleports in, readies and starts running.
    D* FightingBoss(f32 x = 8.0f) {
        g_saveSlot.uDialogueFlags |= RirirBossPlan::kIntroSeenFlag;
        D* boss = Boss(x);
        EXPECT_TRUE(RunUntilState(boss, D::kState_Run, 6.0f)) << Trace();
        return boss;
    }
    /// Seconds until `done`, at most `seconds`; negative when it never came.
    f32 SecondsUntil(D* boss, const std::function<bool()>& done, f32 seconds) {
        int32 frames = 0;
        const bool came = RunUntil(
            boss, [&] { return ++frames, done(); }, seconds);
        return came ? f32(frames - 1) / 60.0f : -1.0f;
    }
};

TEST_F(DarkRirirBossTest, ASecondVisitTeleportsInAndHisFightStartsRunning) {
    Hero(-12.0f);
    D* boss = FightingBoss();
    EXPECT_EQ(D::s_instance, boss);
    EXPECT_FLOAT_EQ(boss->GetCombat().GetMaxHealth(), RirirBossPlan::kHealth);
    EXPECT_EQ(Seen().count(D::kState_DropIn), 0u) << Trace();
    for (int32 s : {D::kState_Arrive, D::kState_Ready}) EXPECT_EQ(Seen().count(s), 1u) << s << Trace();
    EXPECT_NE(g_saveSlot.uDialogueFlags & RirirBossPlan::kIntroSeenFlag, 0u);
    EXPECT_FLOAT_EQ(boss->GetJumpDelay(), D::kJumpDelay);
    // Running, he jumps in his cycle: first the dive.
    ASSERT_TRUE(RunUntilState(boss, D::kState_Jump, 3.0f)) << Trace();
    EXPECT_EQ(boss->GetJumpKind(), D::kJump_Dive);
    boss->SetFlag(tbActor::kFlag_DestroyPending);
    Kit().Frames(1);
    EXPECT_EQ(D::s_instance, nullptr);
}

TEST_F(DarkRirirBossTest, AFirstVisitDropsHimOntoHisSpawnPosition) {
    Hero(-12.0f);
    D* boss = Boss(8.0f);
    EXPECT_FALSE(boss->IsIntroSkipped());
    ASSERT_TRUE(RunUntilState(boss, D::kState_Arrive, 3.0f)) << Trace();
    EXPECT_EQ(Seen().count(D::kState_DropIn), 1u) << Trace();
    EXPECT_NEAR(boss->GetPosition().x, boss->GetSpawnPosition().x, 0.05f);
    EXPECT_NEAR(boss->GetPosition().y, boss->GetSpawnPosition().y, 0.05f);
}

TEST_F(DarkRirirBossTest, HitsCutTheAttackTimerAndTeleportingOnlyOneBlowReachesHim) {
    Hero(-12.0f);
    D* boss = FightingBoss();
    boss->SetAttackTimer(2.2f);
    boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, boss->GetPosition() - tbVector3(1.0f, 0.0f, 0.0f)), 0);
    EXPECT_NEAR(boss->GetAttackTimer(), 0.2f, 0.02f);
    boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, boss->GetPosition() - tbVector3(1.0f, 0.0f, 0.0f)), 0);
    EXPECT_NEAR(boss->GetAttackTimer(), 0.2f, 0.02f) << "hits never run it out";
    // Left to run out, the timer sends him off: reset, with the next jump chosen.
    ASSERT_TRUE(RunUntilState(boss, D::kState_Teleport, 4.0f)) << Trace();
    EXPECT_FLOAT_EQ(boss->GetAttackTimer(), D::kAttackTime);
    EXPECT_EQ(boss->GetHitFlags(EnemyTestKit::Blow(1, boss->GetPosition())), 0u);
    EXPECT_NE(boss->GetHitFlags(EnemyTestKit::Blow(D::kTeleportHitType, boss->GetPosition())), 0u);
    Kit().RunFor(0.85f);
    EXPECT_EQ(boss->GetHitFlags(EnemyTestKit::Blow(D::kTeleportHitType, boss->GetPosition())), 0u) << "once hidden";
}

TEST_F(DarkRirirBossTest, ASlashDashTeleportWaitsForAHeroOnTheGroundAtMostThreeSeconds) {
    for (const bool grounded : {true, false}) {
        m_trace.clear();
        m_watch.reset();
        m_kit.reset();
        TestHero* hero = Hero(-12.0f);
        D* boss = FightingBoss();
        boss->SetJumpCycle(1);
        boss->ChooseNextJump();
        ASSERT_EQ(boss->GetJumpKind(), D::kJump_Teleport);
        boss->RequestState(D::kState_Teleport);
        Kit().Frames(1);
        const f32 waited = SecondsUntil(
            boss,
            [&] {
                // Held up in the air, the hero gives him no footing to dash at.
                if (!grounded) hero->SetPosition(tbVector3(-12.0f, 12.0f, 0.0f));
                return boss->GetState() != D::kState_Teleport;
            },
            4.0f);
        EXPECT_NEAR(waited, grounded ? 1.6f : D::kGroundWait, 0.05f) << grounded;
        EXPECT_EQ(boss->GetState(), D::kState_SlashDash) << Trace();
    }
}

TEST_F(DarkRirirBossTest, AGroundThrowWhoseBoomerangIsGoneStillEndsAtSixAndAHalfSeconds) {
    Hero(-12.0f);
    D* boss = FightingBoss(0.0f);
    boss->SetThrowMode(1);  // the throw toggles it: a ground throw
    boss->RequestState(D::kState_Throw);
    ASSERT_TRUE(RunUntil(
        boss, [&] { return Count<W>() > 0; }, 1.0f))
        << Trace();
    EXPECT_EQ(boss->GetThrowMode(), 0);
    std::vector<tbActor*> found(1);
    ASSERT_EQ(Kit().Env().FindActorsByType(1, found.data(), W::kTypeKey), 1u);
    EXPECT_EQ(static_cast<W*>(found[0])->GetMode(), W::kMode_Grind);
    found[0]->SetFlag(tbActor::kFlag_DestroyPending);
    const f32 t = SecondsUntil(
        boss, [&] { return boss->GetState() != D::kState_Throw; }, 8.0f);
    EXPECT_GT(t, 6.0f) << Trace();
    EXPECT_EQ(boss->GetState(), D::kState_Fall);
}

TEST_F(DarkRirirBossTest, AGroundThrowGrindsToTheWallAndComesBackToHisHand) {
    Hero(-12.0f);
    D* boss = FightingBoss(0.0f);
    boss->SetThrowMode(1);
    boss->RequestState(D::kState_Throw);
    Kit().Frames(1);
    ASSERT_EQ(boss->GetState(), D::kState_Throw);
    std::vector<int32> states;
    tbActorWatch* boomerang = nullptr;
    std::unique_ptr<tbActorWatch> watch;
    const f32 t = SecondsUntil(
        boss,
        [&] {
            tbActor* found[1] = {};
            if (!watch && Kit().Env().FindActorsByType(1, found, W::kTypeKey) == 1u) {
                watch.reset(new tbActorWatch(found[0]));
                boomerang = watch.get();
            }
            if (boomerang && boomerang->Get()) {
                const int32 s = static_cast<W*>(boomerang->Get())->GetState();
                if (states.empty() || states.back() != s) states.push_back(s);
            }
            return boss->GetState() != D::kState_Throw;
        },
        8.0f);
    EXPECT_GT(t, 2.0f);
    EXPECT_LT(t, D::kThrowGiveUp) << "caught, not given up on";
    EXPECT_EQ(states, (std::vector<int32>{W::kState_Flight, W::kState_Grind, W::kState_Bounce, W::kState_Return}));
    ASSERT_NE(boomerang, nullptr);
    EXPECT_EQ(boomerang->Get(), nullptr) << "caught in his hand";
}

TEST_F(DarkRirirBossTest, AGrindingBoomerangThrowsFiveClodsOnItsBeat) {
    Hero(-12.0f);
    D* boss = Boss(0.0f);
    boss->RequestState(D::kState_Wait);
    W* boomerang = Kit().Shoot<W>(boss, tbVector3(0.0f, 4.0f, 0.0f), tbVector3(1.0f, -1.0f, 0.0f), W::kMode_Grind);
    tbActorWatch watch(boomerang);
    ASSERT_TRUE(RunUntil(
        boss, [&] { return boomerang->GetState() == W::kState_Grind; }, 1.0f));
    std::vector<f32> times;
    int32 frame = 0, seen = 0;
    while (watch.Get() && frame < 120 && times.size() < 5u) {
        Kit().Frames(1);
        ++frame;
        const int32 now = tbRootChildren::CountLiveOfClass<DirtProjectile>(Kit().Env());
        for (; seen < now; ++seen) times.push_back(f32(frame) / 60.0f);
        seen = now;
    }
    ASSERT_EQ(times.size(), 5u);
    const f32 gaps[] = {0.1f, 1.0f / 6.0f, 0.1f, 1.0f / 6.0f};
    EXPECT_NEAR(times[0], 1.0f / 15.0f, 1.5f / 60.0f);
    // Each wait is a whole number of frames, to the frame.
    for (int32 i = 0; i < 4; ++i) EXPECT_NEAR(times[i + 1] - times[i], gaps[i], 0.5f / 60.0f) << i;
    EXPECT_EQ(boomerang->GetClodsLeft(), 0);
}

TEST_F(DarkRirirBossTest, AStuckBoomerangFiresItsBeamPairsOnEverySecondMark) {
    Hero(-12.0f);
    D* boss = Boss(0.0f);
    W* boomerang = Kit().Shoot<W>(boss, tbVector3(-6.0f, 6.0f, 0.0f), tbVector3(0.0f, -1.0f, 0.0f), W::kMode_Stick);
    ASSERT_TRUE(RunUntil(
        boss, [&] { return boomerang->GetState() == W::kState_FloorPulse; }, 1.0f));
    std::vector<int32> firedAt;
    int32 beams = 0;
    for (int32 i = 0; i < 90 && firedAt.size() < 3u; ++i) {
        const int32 count = boomerang->GetPulseCount();
        Kit().Frames(1);
        const int32 now = tbRootChildren::CountLiveOfClass<BoomerangBeam>(Kit().Env());
        if (now > beams) firedAt.push_back(count);
        beams = now;
    }
    EXPECT_EQ(firedAt, (std::vector<int32>{1, 3, 5}));
}

TEST_F(DarkRirirBossTest, TheMirrorBringsTheSceneOrTheBurstAndTheBurstKeepsTheHubCheckpoint) {
    Hero(-12.0f);
    Kit();
    D* scene = D::SpawnBustIn(tbVector3());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->GetMode(), D::kMode_Transformation);
    Kit().Frames(2);
    EXPECT_EQ(scene->GetState(), D::kState_SceneStart);
    Kit().RunFor(0.2f);
    EXPECT_EQ(scene->GetState(), D::kState_SceneEnter);
    EXPECT_TRUE(scene->IsFireForm());
    scene->SetFlag(tbActor::kFlag_DestroyPending);
    Kit().Frames(1);

    D* burst = D::SpawnBustIn(tbVector3(6.0f, 0.0f, 0.0f));
    ASSERT_NE(burst, nullptr);
    m_watch.reset(new tbActorWatch(burst));
    EXPECT_EQ(burst->GetMode(), D::kMode_Transformation) << "the burst plays on as the transformation's fight";
    ASSERT_TRUE(RunUntilState(burst, D::kState_Run, 6.0f)) << Trace();
    EXPECT_EQ(Seen().count(D::kState_SceneStart), 0u) << Trace();
    const CheckpointRecord& checkpoint = g_sessionManager.RefCheckpoint();
    EXPECT_TRUE(checkpoint.m_valid);
    EXPECT_NEAR(checkpoint.m_position.x, D::kHubCheckpointX, 0.01f);
    EXPECT_NEAR(checkpoint.m_position.y, D::kHubCheckpointY, 0.01f);
    EXPECT_EQ(checkpoint.m_word, -3);
}

TEST_F(DarkRirirBossTest, BeatenHeIsTakenAwayAndLeavesTheRoom) {
    Hero(-12.0f);
    D* boss = FightingBoss();
    boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, boss->GetPosition(), 1.0f, 100.0f), 0);
    ASSERT_TRUE(RunUntilState(boss, D::kState_Defeated, 12.0f)) << Trace();
    EXPECT_TRUE(Kit().Env().IsDeathHandlingSuppressed());
    EXPECT_FALSE(g_sessionManager.RefCheckpoint().m_valid) << "the checkpoint is cleared";
    ASSERT_TRUE(RunUntilState(boss, D::kState_Leave, 12.0f)) << Trace();
    for (int32 s : {D::kState_HesmalinReturns, D::kState_OutroTalk}) EXPECT_EQ(Seen().count(s), 1u) << s << Trace();
    ASSERT_TRUE(RunUntil(
        boss, [&] { return m_watch->Get() == nullptr; }, 4.0f))
        << Trace();
    EXPECT_EQ(D::s_instance, nullptr);
    EXPECT_FALSE(Kit().Env().IsDeathHandlingSuppressed());
}

TEST_F(DarkRirirBossTest, HisCameoBurnsHoversAndCollapsesWhenAskedHarmingNoOne) {
    Hero(-12.0f);
    D* boss = D::SpawnAt(&Kit().Env(), tbVector3(4.0f, 6.0f, 0.0f), D::kMode_Cameo);
    ASSERT_NE(boss, nullptr);
    m_watch.reset(new tbActorWatch(boss));
    ASSERT_TRUE(RunUntilState(boss, D::kState_CameoHover, 6.0f)) << Trace();
    EXPECT_EQ(Seen().count(D::kState_CameoBurning), 1u) << Trace();
    EXPECT_EQ(boss->GetCombat().GetAttackMask(), 0u);
    const f32 hoverY = boss->GetPosition().y;
    Kit().RunFor(1.0f);
    EXPECT_NEAR(boss->GetPosition().y, hoverY - 0.8f, 0.2f) << "he sinks into his bob";
    boss->RequestState(D::kState_Collapse);
    ASSERT_TRUE(RunUntilState(boss, D::kState_Collapsed, 2.0f)) << Trace();
    EXPECT_EQ(D::s_instance, boss);
}

}  // namespace DarkRirirBossTests
