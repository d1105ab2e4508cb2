// The alchemist boss: his tables (health, damage rounding, the choice of state 1, the block
// limit), his fight in a room with a hero from the wait to the level's end, his bombs, the
// floor flames they leave and the cane he drops.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "EnemyTestKit.h"
#include "FrameRun.h"
#include "SampleBundleCache.h"
#include "framework/gkEnv.h"
#include "StateTrace.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "bosses/RidizoZedoveBoss.h"
#include "bosses/RidizoZedoveBossBomb.h"
#include "bosses/RidizoZedoveCane.h"
#include "bosses/RidizoZedoveFloorCrawl.h"
#include "combat/AttackData.h"
#include "effects/Explosion.h"
#include "framework/FairyObjectLists.h"
#include "framework/SaveData.h"
#include "framework/gkEnvPlayer.h"
#include "framework/SessionManager.h"
#include "framework/PlayerUtil.h"
#include "bosses/ZidevBoss.h"
#include "framework/SaveManager.h"
#include "math/tbRandom.h"
#include "objects/DevoveBlockManager.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbRootChildren.h"
#include "tbSampleBlocks.h"
#include "tbSampleDevoveBombs.h"
#include "tbSampleDevoveBoss.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace RidizoZedoveBossTests {

using B = RidizoZedoveBoss;

// --- Tables ---------------------------------------------------------------------------------------

TEST(RidizoZedoveBossTablesTest, HealthByVariantAloneAndInCoop) {
    struct Row {
        int32 variant;
        bool coop;
        f32 health;
    };
    const Row rows[] = {{B::kVariant_Level, false, 20.0f},      {B::kVariant_Level, true, 30.0f},
                        {B::kVariant_Hesmalin, false, 20.0f},   {B::kVariant_Clone, true, 2.0f},
                        {B::kVariant_BombCarrier, false, 5.0f}, {B::kVariant_BombCarrier, true, 5.0f}};
    for (const Row& r : rows) EXPECT_FLOAT_EQ(B::HealthFor(r.variant, r.coop), r.health) << r.variant << r.coop;
}

TEST(RidizoZedoveBossTablesTest, SmallHitsAreRoundedUpToTwoAndBigOnesPass) {
    struct Row {
        f32 damage;
        int32 type;
        bool fixed;
        f32 dealt;
    };
    const Row rows[] = {{12.0f, 1, false, 12.0f}, {1.6f, 1, false, 2.0f},  {1.5f, 1, false, 1.5f},
                        {1.0f, 1, false, 1.0f},   {10.0f, 1, false, 2.0f}, {1.0f, 31, true, 2.0f},
                        {1.0f, 39, true, 3.0f},   {4.0f, 18, true, 1.0f},  {1.0f, 31, false, 1.0f},
                        {12.0f, 39, true, 12.0f}};
    for (const Row& r : rows) {
        EXPECT_FLOAT_EQ(B::RoundDamage(r.damage, r.type, r.fixed), r.dealt) << r.damage << " type " << r.type;
    }
}

TEST(RidizoZedoveBossTablesTest, BlockLimitAndBossesByHealth) {
    EXPECT_EQ(B::BlockLimit(1.0f, B::kVariant_Level, false), 2);
    EXPECT_EQ(B::BlockLimit(1.0f, B::kVariant_Hesmalin, false), 3);
    EXPECT_EQ(B::BlockLimit(1.0f, B::kVariant_Level, true), 3);
    EXPECT_EQ(B::BlockLimit(0.35f, B::kVariant_Level, false), 5);
    EXPECT_EQ(B::BlockLimit(0.3f, B::kVariant_Level, true), 4);
    EXPECT_EQ(B::MaxBossesAt(0.95f, false), 0);
    EXPECT_EQ(B::MaxBossesAt(0.9f, false), 2);
    EXPECT_EQ(B::MaxBossesAt(0.88f, true), 0) << "the king's second boss comes at 0.85";
    EXPECT_EQ(B::MaxBossesAt(0.2f, true), 3);
}

TEST(RidizoZedoveBossTablesTest, ActionCountAndCountersPickTheNextAction) {
    struct Row {
        const char* what;
        B::Choice c;
        int32 next;
    };
    auto with = [](auto change) {
        B::Choice c;
        change(c);
        return c;
    };
    const Row rows[] = {
        {"first action hops", with([](B::Choice&) {}), -1},
        {"second throws", with([](B::Choice& c) { c.actionCount = 1; }), B::kState_Throw},
        {"ninth summons", with([](B::Choice& c) { c.actionCount = 9; }), B::kState_Summon},
        {"ninth throws at the block limit", with([](B::Choice& c) { c.actionCount = 9, c.blocks = 2; }),
         B::kState_Throw},
        {"21st jumps high", with([](B::Choice& c) { c.actionCount = 21; }), B::kState_HighJump},
        {"21st throws while the clones are fresh",
         with([](B::Choice& c) { c.actionCount = 21, c.alt = true, c.soloTime = 2.0f; }), B::kState_Throw},
        {"low health summons once", with([](B::Choice& c) { c.healthFraction = 0.3f; }), B::kState_Summon},
        {"then it is done", with([](B::Choice& c) { c.healthFraction = 0.3f, c.lowSummonDone = true; }), -1},
        {"a request teleports", with([](B::Choice& c) { c.teleportRequest = true, c.actionCount = 1; }),
         B::kState_Vanish},
        {"two hits and a player near", with([](B::Choice& c) { c.hitCount = 2, c.playerNear = true; }),
         B::kState_Vanish},
        {"two hits and nobody near", with([](B::Choice& c) { c.hitCount = 2, c.actionCount = 3; }), B::kState_Throw},
        {"landings 5 of 7 and a player near", with([](B::Choice& c) { c.landings = 12, c.playerNear = true; }),
         B::kState_Vanish},
    };
    for (const Row& r : rows) EXPECT_EQ(B::ChooseAction(r.c), r.next) << r.what;
}

TEST(RidizoZedoveBossTablesTest, EverySecondCloneOfTheKingCarriesABombWhileNoneIsAbout) {
    struct Row {
        int32 counter;
        bool carrier, king;
        int32 variant;
    };
    const Row rows[] = {{0, false, true, B::kVariant_Clone},       {1, false, true, B::kVariant_BombCarrier},
                        {3, false, true, B::kVariant_BombCarrier}, {1, true, true, B::kVariant_Clone},
                        {1, false, false, B::kVariant_Clone},      {2, false, true, B::kVariant_Clone}};
    for (const Row& r : rows)
        EXPECT_EQ(B::NextCloneVariant(r.counter, r.carrier, r.king), r.variant) << r.counter << r.carrier << r.king;
}

TEST(RidizoZedoveBossTablesTest, TheFlashLightEasesFromMagentaToTheDefault) {
    struct Row {
        f32 t;
        uint32 defaultColour, light;
    };
    const Row rows[] = {{0.0f, 0xff204060u, 0xffff00ffu},
                        {1.0f, 0xff204060u, 0xff204060u},
                        {0.5f, 0xff000000u, 0xff800080u},
                        {0.5f, 0xffffffffu, 0xffff7fffu}};
    for (const Row& r : rows) {
        EXPECT_EQ(B::FlashLightColour(r.t, r.defaultColour), r.light) << r.t << " " << std::hex << r.defaultColour;
    }
}

TEST(RidizoZedoveBossTablesTest, TheRevealSmokeRisesRowByRowSweepingInFromTheSideHeFaces) {
    struct Row {
        int32 column, row;
        bool facingLeft;
        f32 at;
    };
    const Row rows[] = {{7, 0, false, 0.1f},  {0, 0, false, 0.52f}, {0, 0, true, 0.1f},
                        {3, 2, false, 1.14f}, {7, 11, true, 4.92f}, {0, 11, false, 4.92f}};
    for (const Row& r : rows) {
        EXPECT_NEAR(B::RevealSmokeTime(r.column, r.row, r.facingLeft), r.at, 1e-5f)
            << r.column << " " << r.row << " " << r.facingLeft;
    }
}

TEST(RidizoZedoveBossTablesTest, FloorFlamesFollowTheSurface) {
    using F = RidizoZedoveFloorCrawl;
    F::Contacts none, ground, wallLeft, wallRight, ceiling;
    ground.ground = ground.any = true;
    wallLeft.left = wallLeft.any = true;
    wallRight.right = wallRight.any = true;
    ceiling.ceiling = ceiling.any = true;
    const tbVector3 keep(3.0f, 4.0f, 0.0f);
    struct Row {
        const char* what;
        bool leftward;
        F::Contacts now, before;
        tbVector3 v;
    };
    const Row rows[] = {
        {"right along a floor", false, ground, ground, {10.0f, -1.0f, 0.0f}},
        {"left along a floor", true, ground, ground, {-10.0f, -1.0f, 0.0f}},
        {"up a wall it meets", false, wallRight, ground, {1.0f, 10.0f, 0.0f}},
        {"round a floor's outer edge", false, none, ground, {-10.0f, -10.0f, 0.0f}},
        {"along a ceiling", false, ceiling, wallRight, {-10.0f, 1.0f, 0.0f}},
        {"nothing touched before or now", false, none, none, keep},
    };
    for (const Row& r : rows) {
        const tbVector3 v = F::CrawlVelocity(r.leftward, r.now, r.before, keep);
        EXPECT_FLOAT_EQ(v.x, r.v.x) << r.what;
        EXPECT_FLOAT_EQ(v.y, r.v.y) << r.what;
    }
}

// --- The boss in a room -----------------------------------------------------------------------------

class RidizoZedoveBossTest : public ::testing::Test {
protected:
    tbGLTestContext m_gl;
    void SetUp() override {
        m_saved = g_saveSlot;
        g_saveSlot.uPlayerType = 0;
        B::s_devoveBombToggle = 0;
        tbRandom::Seed(11);
    }
    void TearDown() override {
        m_watches.clear();
        m_kit.reset();
        g_saveSlot = m_saved;
    }
    EnemyTestKit& Kit() {
        if (!m_kit) {
            m_kit.reset(new EnemyTestKit(true, 0));
            std::string error;
            EXPECT_TRUE(tbSampleDevoveBoss::WriteBundles(".", &error)) << error;
            EXPECT_TRUE(tbSampleDevoveBombs::WriteBundles(".", &error)) << error;
            EXPECT_TRUE(SampleBundleCache::Write(&tbSampleBlocks::WriteBundles, ".", &error)) << error;
        }
        return *m_kit;
    }
    B* Boss(f32 x = 8.0f) {
        B* boss = Kit().Spawn<B>({}, tbVector3(x, 0.0f, 0.0f), int32(B::kVariant_Level));
        m_watches.emplace_back(new tbActorWatch(boss));
        return boss;
    }
    TestHero* Hero(f32 x) { return Kit().AddHero(tbVector3(x, 0.0f, 0.0f)); }
    bool RunUntil(B* boss, const std::function<bool()>& done, f32 seconds) {
        return FrameRun::LookThenStep(
            FrameRun::FramesIn(seconds),
            [&] {
                Kit().Frames(1);
                if (m_watches.front()->Get()) m_trace.push_back(boss->GetState());
            },
            done);
    }
    bool RunUntilState(B* boss, int32 state, f32 seconds) {
        return RunUntil(
            boss, [&] { return boss->GetState() == state; }, seconds);
    }
    std::string Trace() const { return StateTrace::Text(m_trace); }
    std::set<int32> Seen() const { return std::set<int32>(m_trace.begin(), m_trace.end()); }
    template <class T>
    int32 Count() {
        return tbRootChildren::CountLiveOfClass<T>(Kit().Env());
    }

    SaveData m_saved;
    std::unique_ptr<EnemyTestKit> m_kit;
    std::vector<std::unique_ptr<tbActorWatch>> m_watches;
    std::vector<int32> m_trace;
};

TEST_F(RidizoZedoveBossTest, BuiltAsTheLevelBossWithHisGridAndTheGlobal) {
    B* boss = Boss();
    EXPECT_EQ(B::s_devoveBoss, boss);
    EXPECT_FLOAT_EQ(boss->GetCombat().GetMaxHealth(), 20.0f);
    ASSERT_NE(boss->GetBlockManager(), nullptr);
    EXPECT_EQ(boss->GetBlockManager()->GetGridMode(), DevoveBlockManager::kMode_Level);
    EXPECT_EQ(DevoveBlockManager::GetInstance(), boss->GetBlockManager()) << "the screen's hit test reads his grid";
    EXPECT_TRUE(Kit().Env().IsCameraFollowAfter()) << "his level room keeps the camera on the players";
    boss->SetFlag(tbActor::kFlag_DestroyPending);
    Kit().Frames(1);
    EXPECT_EQ(B::s_devoveBoss, nullptr);
    EXPECT_FALSE(DevoveBlockManager::Exists());
}

TEST_F(RidizoZedoveBossTest, InTheKingsStagingTheScientistFightsFirstAndHisDefeatBringsTheAlchemistIn) {
    // The room resets the save slot: the king's campaign is chosen once it stands.
    Kit();
    g_saveSlot.uPlayerType = 3;
    g_saveSlot.uDialogueFlags = 0;
    Hero(-12.0f);
    ZidevBoss* zidev = Kit().Spawn<ZidevBoss>({}, tbVector3(2.0f, 0.0f, 0.0f));
    tbActorWatch scientist(zidev);
    B* boss = Boss();
    EXPECT_FALSE(Kit().Env().IsCameraFollowAfter()) << "his sinking shaft keeps the camera after a room change";
    ASSERT_TRUE(RunUntilState(boss, B::kState_PartnerFight, 20.0f)) << Trace();
    for (int32 s : {B::kState_PartnerIntro, B::kState_PartnerThrow, B::kState_WalkIn}) {
        EXPECT_EQ(Seen().count(s), 1u) << s << " in " << Trace();
    }
    EXPECT_TRUE(boss->IsPartnerPending());
    EXPECT_FALSE(boss->GetAnim()->IsVisible()) << "he watches from out of sight";
    Kit().Frames(2);
    EXPECT_TRUE(zidev->IsFighting()) << "the scientist took the fight";
    EXPECT_EQ(g_saveSlot.uDialogueFlags & 0x1000000u, 0u) << "his own fight is not reached yet";

    zidev->GetCombat().SetHealth(1.0f);
    zidev->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, zidev->GetPosition() - tbVector3(1.0f, 0.0f, 0.0f)), 0);
    m_trace.clear();
    ASSERT_TRUE(RunUntilState(boss, B::kState_Decide, 20.0f)) << Trace();
    for (int32 s : {B::kState_PartnerBeaten, B::kState_PartnerTeleportIn, B::kState_MeterFill}) {
        EXPECT_EQ(Seen().count(s), 1u) << s << " in " << Trace();
    }
    EXPECT_FALSE(boss->IsPartnerPending());
    EXPECT_TRUE(boss->GetAnim()->IsVisible());
    EXPECT_NE(g_saveSlot.uDialogueFlags & 0x1000000u, 0u) << "a retry starts at his own fight";
    boss->GetCombat().SetHealth(1.0f);
    boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, boss->GetPosition() - tbVector3(1.0f, 0.0f, 0.0f)), 0);
    ASSERT_TRUE(RunUntilState(boss, B::kState_Defeat, 2.0f)) << Trace();
    EXPECT_NE(g_saveSlot.uMapEncounterFlags & 0x4000u, 0u) << "the king's save keeps him beaten";

    // The retry: the scientist leaves the scene and the alchemist teleports straight in.
    m_trace.clear();
    m_watches.clear();
    const uint32 flags = g_saveSlot.uDialogueFlags;
    m_kit.reset();
    Kit();
    g_saveSlot.uPlayerType = 3;
    g_saveSlot.uDialogueFlags = flags;
    Hero(-12.0f);
    ZidevBoss* again = Kit().Spawn<ZidevBoss>({}, tbVector3(2.0f, 0.0f, 0.0f));
    tbActorWatch second(again);
    B* retry = Boss();
    ASSERT_TRUE(RunUntilState(retry, B::kState_Decide, 20.0f)) << Trace();
    EXPECT_EQ(Seen().count(B::kState_KingRetry), 1u) << Trace();
    EXPECT_EQ(Seen().count(B::kState_PartnerIntro), 0u) << Trace();
    EXPECT_TRUE(!second.Get() || again->GetState() == ZidevBoss::kState_Gone);

    // His fight sinks the shaft in steps, and his walls and the floor far below go with it.
    for (int32 i = 0; i < 3; ++i) ASSERT_NE(retry->GetArenaBody(i), nullptr) << i;
    ASSERT_NE(retry->GetLevelLid(), nullptr);
    const f32 wallY = retry->GetArenaBody(0)->GetPosition().y;
    const f32 floorY = retry->GetArenaBody(2)->GetPosition().y;
    bool paused = false;
    ASSERT_TRUE(RunUntil(
        retry,
        [&] {
            paused = paused || retry->GetSinkDelay() > 0.0f;
            return wallY - retry->GetArenaBody(0)->GetPosition().y > 0.02f;
        },
        8.0f));
    EXPECT_TRUE(paused) << "it waits between its steps";
    EXPECT_NEAR(floorY - retry->GetArenaBody(2)->GetPosition().y, wallY - retry->GetArenaBody(0)->GetPosition().y,
                1e-3f);
}

TEST(RidizoZedoveBossTablesTest, TheShaftSinksFasterAsHisHealthAndTheBlocksInViewGo) {
    const struct {
        f32 time, health;
        int32 blocks;
        f32 divisor, speed;
    } rows[] = {{0.0f, 1.0f, 200, 70.0f, 0.5f},  {7.9f, 0.5f, 200, 70.0f, 0.75f},  {8.0f, 0.5f, 80, 70.0f, 1.5f},
                {9.0f, 1.0f, 150, 70.0f, 0.25f}, {9.0f, 1.0f, 115, 70.0f, 0.875f}, {9.0f, 1.0f, 120, 80.0f, 0.875f},
                {9.0f, 1.0f, 0, 80.0f, 1.5f}};
    for (const auto& r : rows) {
        EXPECT_NEAR(B::SinkSpeed(r.time, r.health, r.blocks, r.divisor), r.speed, 1e-5f)
            << r.time << " " << r.health << " " << r.blocks;
    }
}

TEST_F(RidizoZedoveBossTest, FlashBackgroundOnlyWhenAskedAndNotAtTheRoundTable) {
    B* boss = Boss();
    boss->FlashBackground(false);
    EXPECT_FALSE(boss->IsBackgroundFlashing());
    boss->FlashBackground(true);
    EXPECT_TRUE(boss->IsBackgroundFlashing());
    Kit().RunFor(0.6f);
    EXPECT_FALSE(boss->IsBackgroundFlashing()) << "the flash lasts half a second";
}

TEST_F(RidizoZedoveBossTest, IntroThenHopsThenAThrowWithABomb) {
    Hero(-8.0f);
    B* boss = Boss();
    tbLogCapture log;
    ASSERT_TRUE(RunUntilState(boss, B::kState_Decide, 10.0f)) << Trace();
    EXPECT_TRUE(boss->IsFightActive());
    // The wait and the fight start hand on within their frame.
    for (int32 s : {B::kState_Intro, B::kState_TeleportIn, B::kState_MeterFill})
        EXPECT_EQ(Seen().count(s), 1u) << s << " in " << Trace();
    m_trace.clear();
    ASSERT_TRUE(RunUntilState(boss, B::kState_Throw, 15.0f)) << Trace();
    EXPECT_EQ(Seen().count(B::kState_HopUp), 1u) << "the first action is a hop series: " << Trace();
    EXPECT_EQ(Seen().count(B::kState_HopDown), 1u) << Trace();
    ASSERT_TRUE(RunUntil(
        boss, [&] { return Count<RidizoZedoveBossBomb>() > 0; }, 2.0f))
        << Trace();
}

TEST_F(RidizoZedoveBossTest, TheOneHeartModifierLeavesThePlayersOneHealthAsHisMeterFills) {
    Hero(-8.0f);
    B* boss = Boss();
    g_sessionManager.SetFlag(80, true);
    gkEnvPlayer* player = PlayerUtil::GetPlayerActive(0);
    ASSERT_NE(player, nullptr);
    ASSERT_GT(player->GetCombatHealth(), 1.0f);
    const bool reached = RunUntilState(boss, B::kState_MeterFill, 10.0f);
    const f32 health = player->GetCombatHealth();
    g_sessionManager.SetFlag(80, false);
    ASSERT_TRUE(reached) << Trace();
    EXPECT_FLOAT_EQ(health, 1.0f);
}

TEST_F(RidizoZedoveBossTest, LowHealthThrowsComeInThrees) {
    Hero(-8.0f);
    B* boss = Boss();
    ASSERT_TRUE(RunUntilState(boss, B::kState_Decide, 10.0f)) << Trace();
    boss->GetCombat().SetHealth(boss->GetCombat().GetMaxHealth() * 0.6f);
    // Throws follow one another at 0.65 or less until the countdown reaches the triple throw.
    int32 most = 0;
    RunUntil(
        boss,
        [&] {
            most = std::max(most, Count<RidizoZedoveBossBomb>());
            return most >= 3;
        },
        30.0f);
    EXPECT_GE(most, 3) << Trace();
}

TEST_F(RidizoZedoveBossTest, BeatenHeDropsHisCaneClearsTheGridAndTheLevelEnds) {
    Hero(-8.0f);
    B* boss = Boss();
    ASSERT_TRUE(RunUntilState(boss, B::kState_Decide, 10.0f)) << Trace();
    DevoveBlockManager* grid = boss->GetBlockManager();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->PlaceBlock(6, 2, false));
    // Drawn dark as a figure before, he shows in his own colours once beaten.
    boss->GetMainAnim()->GetRenderObject().m_tint = 0xff000000u;
    boss->GetCombat().SetHealth(1.0f);
    boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, boss->GetPosition() - tbVector3(1.0f, 0.0f, 0.0f), 1.0f, 1.0f),
                                 0);
    ASSERT_TRUE(RunUntilState(boss, B::kState_Defeat, 1.0f)) << Trace();
    EXPECT_TRUE(boss->IsDefeated());
    EXPECT_EQ(boss->GetMainAnim()->GetRenderObject().m_tint, 0xffffffffu);
    EXPECT_FALSE(boss->IsSilhouette());
    EXPECT_EQ(boss->GetHitFlags(EnemyTestKit::Blow(1, boss->GetPosition())), 0u) << "no hits once beaten";
    Kit().Frames(1);
    EXPECT_EQ(grid->GetTileBlock(6, 2), nullptr) << "his blocks break";
    EXPECT_EQ(Count<RidizoZedoveCane>(), 1) << "his cane flies off";
    ASSERT_TRUE(RunUntilState(boss, B::kState_LevelEnd, 20.0f)) << Trace();
    EXPECT_EQ(Seen().count(B::kState_DefeatLanding), 1u) << Trace();
}

TEST_F(RidizoZedoveBossTest, ASummonCallsUpBlocksOnTheGrid) {
    Hero(-8.0f);
    B* boss = Boss();
    ASSERT_TRUE(RunUntilState(boss, B::kState_Decide, 10.0f)) << Trace();
    boss->GetCombat().SetHealth(boss->GetCombat().GetMaxHealth() * 0.3f);
    ASSERT_TRUE(RunUntilState(boss, B::kState_Summon, 2.0f)) << Trace();
    ASSERT_TRUE(RunUntilState(boss, B::kState_Decide, 3.0f)) << Trace();
    EXPECT_GT(boss->GetBlockManager()->GetBlockCount(), 0) << "the low-health summon places a full row";
}

TEST_F(RidizoZedoveBossTest, ATeleportLandsOnAColumnNoPlayerStandsIn) {
    TestHero* hero = Hero(-8.0f);
    B* boss = Boss();
    ASSERT_TRUE(RunUntilState(boss, B::kState_Decide, 10.0f)) << Trace();
    for (int32 i = 0; i < 8; ++i) {
        boss->GetStateComponent().SetState(B::kState_Vanish);
        ASSERT_TRUE(RunUntilState(boss, B::kState_Arrive, 2.0f)) << Trace();
        EXPECT_GT(std::fabs(boss->GetPosition().x - hero->GetPosition().x), 1.0f) << i;
        const tbShape& room = boss->GetRoom();
        EXPECT_GE(boss->GetPosition().x, room.GetMin().x + 2.8f - 1e-3f);
        EXPECT_LE(boss->GetPosition().x, room.GetMax().x - 2.8f + 1e-3f);
        ASSERT_TRUE(RunUntilState(boss, B::kState_Decide, 2.0f)) << Trace();
    }
}

namespace {
B* RidizoZedoveBossTestOtherBoss(tbEnv* env, const B* main) {
    tbActor* found[8];
    const uint32 count = env->FindActorsByType(8, found, B::kTypeKey);
    for (uint32 i = 0; i < count; ++i) {
        if (found[i] != main && !found[i]->HasFlag(tbActor::kFlag_DestroyPending)) return static_cast<B*>(found[i]);
    }
    return nullptr;
}
}  // namespace

TEST_F(RidizoZedoveBossTest, InTheReaperCampaignClonesArriveWithHimGatherWithHimAndFallWithHim) {
    Kit();
    g_saveSlot.uPlayerType = kPlayerType_Devedid;
    Hero(-8.0f);
    B* boss = Boss();
    ASSERT_TRUE(RunUntilState(boss, B::kState_Decide, 10.0f)) << Trace();
    tbEnv* env = &Kit().Env();
    auto hit = [&](B* who, f32 health) {
        who->GetCombat().SetHealth(health);
        who->GetCombat().ReceiveHit(EnemyTestKit::Blow(1, who->GetPosition() - tbVector3(1.0f, 0.0f, 0.0f), 1.0f, 1.0f),
                                    0);
    };
    // Below nine tenths a second boss is allowed; the next teleport brings him.
    hit(boss, 18.5f);
    EXPECT_EQ(boss->GetMaxBosses(), 2);
    m_trace.clear();
    B* clone = nullptr;
    ASSERT_TRUE(RunUntil(
        boss, [&] { return (clone = RidizoZedoveBossTestOtherBoss(env, boss)) != nullptr; }, 5.0f))
        << Trace();
    EXPECT_EQ(Seen().count(B::kState_Gather), 1u) << "every vanish of this campaign gathers first: " << Trace();
    EXPECT_EQ(clone->GetVariant(), B::kVariant_Clone) << "the first clone carries no bomb";
    EXPECT_EQ(clone->GetCloneIndex(), 1);
    EXPECT_FLOAT_EQ(clone->GetCombat().GetMaxHealth(), 2.0f);
    EXPECT_EQ(clone->GetState(), B::kState_Arrive) << "it arrives with him";
    EXPECT_EQ(clone->GetActionCount(), boss->GetActionCount());
    EXPECT_EQ(clone->GetBlockManager(), boss->GetBlockManager()) << "clones share his grid";
    tbActorWatch cloneWatch(clone);

    // His teleport takes the clone along: it gathers too before either vanishes.
    ASSERT_TRUE(RunUntilState(boss, B::kState_Decide, 3.0f)) << Trace();
    boss->GetStateComponent().SetState(B::kState_Vanish);
    bool cloneGathered = false;
    ASSERT_TRUE(RunUntil(
        boss,
        [&] {
            cloneGathered = cloneGathered || (cloneWatch.Get() && clone->GetState() == B::kState_Gather);
            return boss->GetState() == B::kState_Arrive;
        },
        8.0f))
        << Trace();
    EXPECT_TRUE(cloneGathered);

    // Struck down alone, the clone drops its cane and leaves; he fights on.
    ASSERT_NE(cloneWatch.Get(), nullptr);
    const int32 canes = Count<RidizoZedoveCane>();
    // Flung from the middle of the room it lands on the floor before it goes.
    clone->SetPosition(tbVector3(2.0f, 0.5f, 0.0f));
    hit(clone, 1.0f);
    ASSERT_TRUE(RunUntil(
        boss, [&] { return cloneWatch.Get() && clone->GetState() == B::kState_CloneDefeat; }, 1.0f));
    EXPECT_TRUE(clone->IsDefeated());
    EXPECT_FLOAT_EQ(Kit().Env().GetDeathTimeFactor(), 1.0f / 6.0f) << "a beaten clone hurries the deaths on";
    // Struck, it shakes a step off its rest, and stands still again as it leaps away.
    Kit().Frames(1);
    const tbVector3 shaken = clone->GetMainAnim()->GetOffset() - clone->GetAnimRest();
    EXPECT_NEAR(std::fabs(shaken.x) + std::fabs(shaken.y), 0.08f, 1e-4f);
    ASSERT_TRUE(RunUntil(
        boss, [&] { return cloneWatch.Get() && clone->GetState() == B::kState_CloneExit; }, 1.0f));
    EXPECT_NEAR(clone->GetMainAnim()->GetOffset().x, clone->GetAnimRest().x, 1e-5f);
    EXPECT_NEAR(clone->GetMainAnim()->GetOffset().y, clone->GetAnimRest().y, 1e-5f);
    EXPECT_EQ(Count<RidizoZedoveCane>(), canes + 1);
    bool vanished = false;
    ASSERT_TRUE(RunUntil(
        boss,
        [&] {
            if (cloneWatch.Get() && clone->GetState() == B::kState_CloneExit && clone->GetMainAnim() &&
                !clone->GetMainAnim()->IsVisible()) {
                vanished = true;
                EXPECT_GE(clone->GetPosition().y, -1.0f) << "it vanishes where it lands";
            }
            return cloneWatch.Get() == nullptr;
        },
        6.0f))
        << "the beaten clone goes";
    EXPECT_TRUE(vanished);
    EXPECT_FALSE(boss->IsDefeated());

    // The timer brings another clone; beating him then takes it down with him.
    ASSERT_TRUE(RunUntil(
        boss, [&] { return (clone = RidizoZedoveBossTestOtherBoss(env, boss)) != nullptr; }, 15.0f))
        << Trace();
    tbActorWatch secondWatch(clone);
    ASSERT_TRUE(RunUntilState(boss, B::kState_Decide, 3.0f)) << Trace();
    hit(boss, 1.0f);
    ASSERT_TRUE(RunUntilState(boss, B::kState_Defeat, 1.0f)) << Trace();
    ASSERT_TRUE(RunUntil(
        boss, [&] { return !secondWatch.Get() || clone->IsDefeated(); }, 1.0f));
    ASSERT_TRUE(RunUntil(
        boss, [&] { return secondWatch.Get() == nullptr; }, 6.0f))
        << "the clone falls with him";
}

TEST_F(RidizoZedoveBossTest, TheBombCarriersFuseBlinksFasterAndGoesOffInHisHandsOnceHeLands) {
    Kit();
    g_saveSlot.uPlayerType = 3;
    Hero(-8.0f);
    const int32 bursts = Count<Explosion>();
    B* carrier = Kit().Spawn<B>({}, tbVector3(6.0f, 0.0f, 0.0f), int32(B::kVariant_BombCarrier));
    m_watches.emplace_back(new tbActorWatch(carrier));
    EXPECT_FLOAT_EQ(carrier->GetCombat().GetMaxHealth(), 5.0f);
    EXPECT_EQ(FairyObjectLists::Get(B::kFairySlot), carrier) << "the fairy looks out for him";
    ASSERT_NE(carrier->GetHeldBomb(), nullptr);
    EXPECT_FALSE(carrier->GetHeldBomb()->IsVisible());
    EXPECT_FLOAT_EQ(carrier->GetFuse(), B::kCarrierFuse);

    // Fighting he holds the bomb up; its fuse burns at twice the speed, four times under
    // three tenths, and he sweats through its last second.
    carrier->GetStateComponent().SetState(B::kState_Decide);
    Kit().Frames(2);
    EXPECT_TRUE(carrier->GetHeldBomb()->IsVisible());
    EXPECT_LT(carrier->GetFuse(), B::kCarrierFuse);
    EXPECT_FLOAT_EQ(carrier->GetMainAnim()->GetSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(carrier->GetHeldBomb()->GetSpeed(), 2.0f);
    EXPECT_FALSE(carrier->IsSweating());
    carrier->SetFuse(2.0f);
    Kit().Frames(1);
    EXPECT_FLOAT_EQ(carrier->GetHeldBomb()->GetSpeed(), 4.0f);
    EXPECT_FALSE(carrier->IsSweating());
    carrier->SetFuse(1.0f);
    Kit().Frames(1);
    EXPECT_TRUE(carrier->IsSweating());

    // Spent in the air, it waits for his landing, then goes off in six bursts.
    carrier->SetFuse(5.0f);
    ASSERT_TRUE(RunUntilState(carrier, B::kState_HopUp, 3.0f)) << Trace();
    Kit().Frames(2);
    carrier->SetFuse(0.005f);
    Kit().Frames(2);
    EXPECT_NE(carrier->GetState(), B::kState_CarrierFall) << "not in the air";
    EXPECT_FLOAT_EQ(carrier->GetFuse(), 0.01f);
    m_trace.clear();
    ASSERT_TRUE(RunUntilState(carrier, B::kState_CarrierFall, 3.0f)) << Trace();
    EXPECT_EQ(Seen().count(B::kState_HopDown), 1u) << Trace();
    EXPECT_TRUE(carrier->HasBlownUp());
    EXPECT_TRUE(carrier->IsDefeated());
    EXPECT_FALSE(carrier->GetHeldBomb()->IsVisible());
    EXPECT_FALSE(carrier->IsSweating());
    EXPECT_EQ(Count<Explosion>(), bursts + 6);

    // Struck down instead, a carrier falls without a blast.
    B* second = Kit().Spawn<B>({}, tbVector3(6.0f, 0.0f, 0.0f), int32(B::kVariant_BombCarrier));
    tbActorWatch secondWatch(second);
    second->GetStateComponent().SetState(B::kState_Decide);
    Kit().Frames(2);
    const int32 before = Count<Explosion>();
    second->GetCombat().SetHealth(1.0f);
    second->GetCombat().ReceiveHit(
        EnemyTestKit::Blow(1, second->GetPosition() - tbVector3(1.0f, 0.0f, 0.0f), 1.0f, 1.0f), 0);
    ASSERT_TRUE(RunUntil(
        second, [&] { return second->GetState() == B::kState_CarrierFall; }, 1.0f));
    EXPECT_FALSE(second->HasBlownUp());
    EXPECT_EQ(Count<Explosion>(), before);
    EXPECT_FLOAT_EQ(second->GetFuse(), 0.0f);
}

// --- Bombs, flames and the cane -----------------------------------------------------------------

TEST_F(RidizoZedoveBossTest, BombsBurstOnContactAndAStruckFloorCrawlBombLeavesNoFlames) {
    Kit();
    auto* plain = Kit().Shoot<RidizoZedoveBossBomb>(tbVector3(0.0f, 4.0f, 0.0f), tbVector3(), 0);
    tbActorWatch plainWatch(plain);
    Kit().RunFor(1.0f);
    EXPECT_EQ(plainWatch.Get(), nullptr) << "a bomb that lands bursts";
    EXPECT_EQ(Count<RidizoZedoveFloorCrawl>(), 0) << "a plain bomb leaves no flames";

    auto* struck = Kit().Shoot<RidizoZedoveBossBomb>(tbVector3(0.0f, 8.0f, 0.0f), tbVector3(), 1);
    tbActorWatch struckWatch(struck);
    Kit().Frames(1);
    // In its first 0.1 s a hit neither reflects nor detonates.
    struck->OnKilled(EnemyTestKit::Blow(27, struck->GetPosition()));
    EXPECT_EQ(struck->GetState(), RidizoZedoveBossBomb::kState_Flying);
    Kit().RunFor(0.15f);
    ASSERT_NE(struckWatch.Get(), nullptr);
    struck->OnKilled(EnemyTestKit::Blow(27, struck->GetPosition()));
    EXPECT_TRUE(struck->WasStruck());
    Kit().Frames(2);
    EXPECT_EQ(struckWatch.Get(), nullptr);
    EXPECT_EQ(Count<RidizoZedoveFloorCrawl>(), 0) << "a bomb a player set off leaves no flames";
}

TEST_F(RidizoZedoveBossTest, AReflectedBombTurnsBackAndHurtsEnemies) {
    Kit();
    auto* bomb = Kit().Shoot<RidizoZedoveBossBomb>(tbVector3(0.0f, 8.0f, 0.0f), tbVector3(-10.0f, 5.0f, 0.0f), 0);
    Kit().RunFor(0.15f);
    const tbVector3 before = bomb->GetVelocity();
    AttackData bat = EnemyTestKit::Blow(5, bomb->GetPosition(), 1.0f);
    bomb->OnKilled(bat);
    EXPECT_EQ(bomb->GetStateComponent().GetPendingState(), RidizoZedoveBossBomb::kState_Reflected);
    EXPECT_FLOAT_EQ(bomb->GetVelocity().x, before.x * -0.5f);
    EXPECT_FLOAT_EQ(bomb->GetVelocity().y, -before.y);
    Kit().Frames(1);
    EXPECT_EQ(bomb->GetCombat().GetAttackMask(), 3u) << "a batted bomb strikes enemies too";
}

TEST_F(RidizoZedoveBossTest, FloorFlamesLeaveAFloorCrawlBombAndBurnOut) {
    Kit();
    Kit().Shoot<RidizoZedoveBossBomb>(tbVector3(0.0f, 2.0f, 0.0f), tbVector3(), 1);
    ASSERT_TRUE(FrameRun::LookThenStep(
        FrameRun::FramesIn(2.0f), [&] { Kit().Frames(1); }, [&] { return Count<RidizoZedoveFloorCrawl>() > 0; }));
    std::vector<RidizoZedoveFloorCrawl*> flames = tbRootChildren::LiveOfClass<RidizoZedoveFloorCrawl>(Kit().Env());
    ASSERT_EQ(flames.size(), 2u);
    EXPECT_TRUE(flames[0]->IsLeftward());
    EXPECT_FALSE(flames[1]->IsLeftward());
    const f32 startX = flames[0]->GetPosition().x;
    tbActorWatch left(flames[0]), right(flames[1]);
    Kit().RunFor(1.0f);
    ASSERT_NE(left.Get(), nullptr);
    ASSERT_NE(right.Get(), nullptr);
    EXPECT_LT(flames[0]->GetPosition().x, startX - 1.0f) << "the first runs left";
    EXPECT_GT(flames[1]->GetPosition().x, startX + 1.0f) << "the second runs right";
    Kit().RunFor(8.0f);
    EXPECT_EQ(left.Get(), nullptr) << "burned out";
    EXPECT_EQ(right.Get(), nullptr);
}

TEST_F(RidizoZedoveBossTest, AFlameThatStallsTwiceGoesOut) {
    Kit();
    auto* flame = Kit().Shoot<RidizoZedoveFloorCrawl>(tbVector3(0.0f, 0.5f, 0.0f), false);
    tbActorWatch watch(flame);
    // Walls right beside it: it cannot move once on the floor.
    Kit().AddSolid(-0.31f, -0.3f, 0.0f, 2.0f);
    Kit().AddSolid(0.3f, 0.31f, 0.0f, 2.0f);
    Kit().RunFor(0.5f);
    EXPECT_EQ(watch.Get(), nullptr) << "standing still more than 0.25 s in all";
}

TEST_F(RidizoZedoveBossTest, TheCaneSpinsThroughWallsAndGoesOffTheView) {
    Kit();
    Kit().AddSolid(4.0f, 6.0f, -10.0f, 20.0f);
    auto* cane =
        new RidizoZedoveCane(Kit().ScreenEnv(), nullptr, tbVector3(0.0f, 4.0f, 0.0f), tbVector3(20.0f, 0.0f, 0.0f));
    Kit().AddToScreen(cane);
    tbActorWatch watch(cane);
    ASSERT_NE(cane->GetAnim(), nullptr);
    f32 angle = cane->GetAnim()->GetAngle();
    Kit().Frames(20);
    EXPECT_LT(cane->GetAnim()->GetAngle(), angle) << "it spins";
    EXPECT_GT(cane->GetPosition().x, 6.0f) << "through the wall";
    Kit().RunFor(3.0f);
    EXPECT_EQ(watch.Get(), nullptr);
}

}  // namespace RidizoZedoveBossTests
