// The hesmalin's first fight: her rule tables (group clamping, floor break heights, choosers,
// volleys, dashes, phase thresholds, raise patterns, ball angles), construction by campaign,
// the block floor's traces (a full rise, a peek, crumbling and hand-over, the rebuild beside a
// hero), the energy ball's masks and reflection, and the fight itself through real frames
// from the window to her defeat: the first hero's three phases and the reaper's five, with the
// floor body of the reaper and king campaigns.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BossSpawn.h"
#include "EnemyTestKit.h"
#include "FrameRun.h"
#include "TestHero.h"
#include "anim/tbAnimComponent.h"
#include "bosses/HesmalinBoss.h"
#include "bosses/HesmalinProj.h"
#include "combat/AttackData.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/ZovaDefines.h"
#include "framework/gkEnv.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "objects/AnimTile.h"
#include "objects/BlockObject.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbSampleBlocks.h"
#include "tbSampleHesmalin.h"
#include "physics/tbActorComponent.h"
#include "world/tbGameCamera.h"
#include "tbTestFrame.h"

namespace HesmalinBossTests {

namespace {

using B = HesmalinBoss;
using Ball = HesmalinProj;

// --- Tables ------------------------------------------------------------------------------------

TEST(HesmalinTables, GroupsStayInsideTheGridAtBothWalls) {
    const struct {
        int32 target, width, base;
    } cases[] = {
        {12, 4, 12}, {0, 4, 2},    {1, 4, 2},    {-3, 4, 2}, {24, 4, 23}, {23, 4, 23},  {30, 4, 23},
        {0, 12, 6},  {24, 12, 19}, {12, 12, 12}, {2, 6, 3},  {22, 6, 22}, {23, 10, 20},
    };
    for (const auto& c : cases) {
        const int32 base = B::GroupBase(c.target, c.width);
        EXPECT_EQ(base, c.base) << c.target << " width " << c.width;
        // The group's relative columns -w/2 .. w/2-1 all land in the grid.
        EXPECT_GE(base - c.width / 2, 0) << c.target;
        EXPECT_LE(base + c.width / 2 - 1, B::kColumns - 1) << c.target;
    }
}

TEST(HesmalinTables, FloorRowsBreakAtTheirHeights) {
    const f32 heights[] = {8.32f, 6.72f, 5.12f, 3.52f};
    for (int32 row = 0; row < 4; ++row) EXPECT_NEAR(B::FloorBreakHeight(row), heights[row], 1e-4f) << row;
    EXPECT_NEAR(B::kRiseLimit, 8.8f, 1e-4f);
    EXPECT_NEAR(B::kLowRiseLimit, 7.2f, 1e-4f);
}

TEST(HesmalinTables, ChoosersCycleByPhase) {
    const std::vector<int32> main[] = {{0, 1, 2, 0, 1, 2}, {5, 5, 5, 2, 5, 5, 5, 2}, {7, 6, 3, 3, 7, 6, 3, 3}};
    for (int32 phase = 0; phase < 3; ++phase) {
        for (size_t c = 0; c < main[phase].size(); ++c)
            EXPECT_EQ(B::MainChoice(phase, int32(c)), main[phase][c]) << phase << " " << c;
    }
    const std::vector<int32> alt[] = {
        {0, 6, 1, 6}, {3, 3, 5, 3}, {7, 6, 7, 9, 7, 6, 7, 6}, {11, 7, 10, 12}, {7, 6, 3, 3}};
    for (int32 phase = 0; phase < 5; ++phase) {
        for (size_t c = 0; c < alt[phase].size(); ++c)
            EXPECT_EQ(B::AltChoice(phase, int32(c)), alt[phase][c]) << phase << " " << c;
    }
}

TEST(HesmalinTables, VolleysDashesAndThresholds) {
    const struct {
        int32 kind;
        bool alt;
        uint32 draw;
        int32 shots;
    } volleys[] = {{0, false, 2, 4}, {0, false, 3, 6}, {0, true, 3, 4}, {1, false, 4, 6}, {1, false, 5, 9},
                   {1, true, 5, 6},  {2, false, 1, 3}, {3, true, 0, 4}, {4, false, 1, 7}, {13, false, 1, 7}};
    for (const auto& v : volleys)
        EXPECT_EQ(B::PlannedShots(v.kind, v.alt, v.draw, 7), v.shots) << v.kind << " " << v.draw;

    const tbVector3 o;
    EXPECT_NEAR(B::DashDuration(o, tbVector3(3.0f, 4.0f, 0.0f)), 0.4f, 1e-5f);
    EXPECT_NEAR(B::DashDuration(o, tbVector3(std::sqrt(750.0f), 0.0f, 0.0f)), 0.7f, 1e-4f);
    EXPECT_NEAR(B::DashDuration(o, tbVector3(40.0f, 0.0f, 0.0f)), 0.7f, 1e-5f);
    EXPECT_NEAR(B::DashDuration(o, tbVector3(0.0f, 500.0f / 25.0f, 0.0f)), 0.4f + 0.3f * 0.3f, 1e-4f);

    const struct {
        uint32 campaign;
        f32 first, second;
    } phases[] = {{kPlayerType_Gorvin, 0.8f, 0.6f},
                  {kPlayerType_Devove, 0.8f, 0.6f},
                  {kPlayerType_Devedid, 0.95f, 0.75f},
                  {kPlayerType_Zova, 0.9f, 0.65f}};
    for (const auto& p : phases) {
        f32 a = 0.0f, b = 0.0f;
        B::PhaseThresholds(p.campaign, &a, &b);
        EXPECT_FLOAT_EQ(a, p.first) << p.campaign;
        EXPECT_FLOAT_EQ(b, p.second) << p.campaign;
    }
}

TEST(HesmalinTables, RaisePatternsByChoiceAndHealth) {
    const struct {
        int32 choice;
        bool alt;
        int32 phase;
        f32 health;
        int32 width, distinct, rows;
    } cases[] = {
        {3, false, 0, 0.9f, 4, 4, -1}, {3, false, 2, 0.5f, 8, 8, -1}, {3, false, 2, 0.25f, 12, 12, -1},
        {3, true, 4, 0.2f, 10, 10, 3}, {3, true, 1, 0.9f, 6, 6, 1},   {8, true, 0, 1.0f, 4, 4, 2},
        {9, true, 0, 1.0f, 0, 9, 2},   {10, true, 3, 0.4f, 0, 14, 2}, {11, true, 3, 0.4f, 0, 14, 2},
        {12, true, 3, 0.4f, 0, 16, 2}, {5, false, 0, 1.0f, 0, 0, 0},
    };
    for (const auto& c : cases) {
        int32 count = 0, width = -5;
        const B::RaiseCall* calls = B::RaisePattern(c.choice, c.alt, c.phase, c.health, &count, &width);
        EXPECT_EQ(width, c.width) << c.choice;
        std::set<int32> columns;
        for (int32 i = 0; i < count; ++i) {
            columns.insert(calls[i].column);
            EXPECT_EQ(calls[i].rows, c.rows) << c.choice;
        }
        // The 12- and 10-wide walls name -4 twice; the wall is still exactly that wide.
        EXPECT_EQ(int32(columns.size()), c.distinct) << c.choice;
        if (c.width > 0) {
            EXPECT_EQ(*columns.begin(), -c.width / 2) << c.choice;
            EXPECT_EQ(*columns.rbegin(), c.width / 2 - 1) << c.choice;
        }
    }
    int32 count = 0, width = 0;
    const B::RaiseCall* waves = B::RaisePattern(10, true, 3, 0.4f, &count, &width);
    ASSERT_EQ(count, 14);
    EXPECT_FLOAT_EQ(waves[0].rumbleExtra, 0.0f);
    EXPECT_FLOAT_EQ(waves[4].rumbleExtra, 0.6f);
    EXPECT_FLOAT_EQ(waves[13].rumbleExtra, 1.8f);
    EXPECT_EQ(waves[0].lowRise, 1);
}

TEST(HesmalinTables, BallSpriteAngles) {
    const struct {
        f32 vx, vy;
        bool angled;
        f32 angle;
    } cases[] = {
        {10, 10, true, kPi / 2},    {10, 0, true, kPi / 2}, {10, -10, true, 0},      {-10, 10, true, -kPi},
        {-10, -10, true, -kPi / 2}, {0, 0, true, -kPi / 2}, {20, 0, false, kPi / 2}, {-20, 0, false, -kPi / 2},
        {2, 20, false, kPi},        {2, -20, false, 0},     {0, 0, false, kPi},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(Ball::SpriteAngle(tbVector3(c.vx, c.vy, 0), c.angled), c.angle)
            << c.vx << " " << c.vy << " " << c.angled;
    }
}

// --- The boss in a kit -------------------------------------------------------------------------

class HesmalinTest : public ::testing::Test {
protected:
    tbGLTestContext m_gl;
    void SetUp() override {
        m_savedCampaign = g_saveSlot.uPlayerType;
        g_saveSlot.uPlayerType = kPlayerType_Gorvin;
        tbRandom::Seed(11);
    }
    void TearDown() override {
        m_watch.clear();
        m_kit.reset();
        g_saveSlot.uPlayerType = m_savedCampaign;
    }
    EnemyTestKit& Kit() {
        if (!m_kit) {
            m_kit.reset(new EnemyTestKit(false));
            std::string error;
            EXPECT_TRUE(tbSampleHesmalin::WriteBundles(".", &error)) << error;
            EXPECT_TRUE(tbSampleBlocks::WriteBundles(".", &error)) << error;
            // The pit's ground under her floor.
            m_kit->AddSolid(-20.0f, 20.0f, -20.0f, -18.0f);
        }
        return *m_kit;
    }
    void AddCandles(int32 count) {
        for (int32 i = 0; i < count; ++i) {
            auto* candle =
                Kit().Spawn<AnimTile>({{"animResource", tbSampleHesmalin::kCandlePath}, {"animSequence", "idle"}},
                                      tbVector3(-4.0f + 8.0f * f32(i), 6.4f, 0.0f), tbVector3(), 0);
            candle->SetTypeKey(B::kCandleTypeKey);
            candle->SetCullMode(0);
        }
    }
    B* Boss(f32 bossValue = 0.0f, uint32 campaign = kPlayerType_Gorvin) {
        EnemyTestKit& kit = Kit();
        g_saveSlot.uPlayerType = campaign;
        return BossSpawn::AtPoint<B>(kit, m_points, m_watch, tbVector3(0.0f, 8.0f, 0.0f), bossValue);
    }
    /// Frames until `state` (false when `seconds` pass first); every state seen is kept in order.
    bool RunUntilState(B* boss, int32 state, f32 seconds) {
        return FrameRun::LookThenStep(
            FrameRun::FramesIn(seconds), [&] { m_kit->Frames(1); },
            [&] {
                Note(boss->GetState());
                return boss->GetState() == state;
            });
    }
    /// Window sitting is left in her first update and the fight start in the frame it is entered,
    /// so between frames the trace shows the states that last a frame or more.
    void Note(int32 state) {
        if (state < 0) return;
        if (m_trace.empty() || m_trace.back() != state) m_trace.push_back(state);
    }
    /// Steps the floor alone, as her update does every frame.
    void StepFloor(B* boss, int32 frames) {
        for (int32 i = 0; i < frames; ++i) boss->UpdateFloorCells(kFrame);
    }
    static int32 Index(int32 row, int32 column) { return row * B::kColumns + column; }

    uint32 m_savedCampaign = 0;
    std::unique_ptr<EnemyTestKit> m_kit;
    std::vector<std::unique_ptr<tbSpawnPoint>> m_points;
    std::vector<std::unique_ptr<tbActorWatch>> m_watch;
    std::vector<int32> m_trace;
};

TEST_F(HesmalinTest, ConstructionByCampaign) {
    const struct {
        uint32 campaign;
        int32 blockType;
        f32 contactDamage, zovaHeight;
        bool alt;
        int32 floorBlocks;
        f32 gridLift;
    } cases[] = {
        {kPlayerType_Gorvin, 11, 1.0f, 8.25f, false, 100, 0.0f},
        {kPlayerType_Devove, 11, 1.0f, 8.25f, false, 100, 0.0f},
        {kPlayerType_Devedid, 12, 2.0f, 8.25f, true, 0, 6.4f},
        {kPlayerType_Zova, 13, 1.0f, 6.45f, true, 0, 6.4f},
    };
    for (const auto& c : cases) {
        B* boss = Boss(0.0f, c.campaign);
        EXPECT_EQ(s_hesmalinBoss, boss);
        EXPECT_EQ(boss->GetBlockType(), c.blockType) << c.campaign;
        EXPECT_FLOAT_EQ(boss->GetContactAttack().m_damage, c.contactDamage) << c.campaign;
        EXPECT_FLOAT_EQ(boss->GetZovaHeight(), c.zovaHeight) << c.campaign;
        EXPECT_EQ(boss->IsAltCampaign(), c.alt) << c.campaign;
        EXPECT_EQ(boss->CountBlocks(), c.floorBlocks) << c.campaign;
        EXPECT_EQ(boss->GetStateComponent().GetPendingState(), B::kState_WindowSitting);
        EXPECT_FLOAT_EQ(boss->GetCombat().GetHealth(), B::kHealth);
        EXPECT_NEAR(boss->GetGridOrigin().y, boss->GetArena().GetMin().y + 3.2f + c.gridLift, 1e-4f);
        EXPECT_NEAR(boss->GetPosition().y, 8.0f - 1.6f, 1e-4f);
        boss->Destroy();
        Kit().Frames(1);
        EXPECT_EQ(s_hesmalinBoss, nullptr) << c.campaign;
    }
}

TEST_F(HesmalinTest, BossValueSkipsOrStartsLateAndHitsAreFiltered) {
    B* plain = Boss(0.0f);
    EXPECT_FALSE(plain->SkipsIntro());
    B* retry = Boss(1.0f);
    EXPECT_TRUE(retry->SkipsIntro());
    EXPECT_FALSE(retry->StartsLate());
    B* late = Boss(2.0f);
    EXPECT_TRUE(late->StartsLate());
    EXPECT_EQ(late->CountBlocks(), 0);
    // Only the boss the global points at clears it.
    EXPECT_EQ(s_hesmalinBoss, late);
    retry->Destroy();
    Kit().Frames(1);
    EXPECT_EQ(s_hesmalinBoss, late);

    plain->GetCombat().SetMasks(2, 1);
    const AttackData blow = EnemyTestKit::Blow(5, plain->GetPosition());
    EXPECT_NE(plain->GetHitFlags(blow), 0u);
    EXPECT_EQ(plain->GetHitFlags(EnemyTestKit::Blow(32, plain->GetPosition())), 0u);
    plain->SetUntouchable(true);
    EXPECT_EQ(plain->GetHitFlags(blow), 0u);
    tbVector3 drop(0, 0, 0);
    plain->SetPosition(tbVector3(0.0f, plain->GetArena().GetMin().y + 2.0f, 0.0f));
    EXPECT_TRUE(plain->AdjustDropPosition(&drop));
    EXPECT_FLOAT_EQ(drop.y, 1.6f);
    // The enemy base places its heart drops through the same rule; higher up nothing moves.
    EnemyEntity* asEnemy = plain;
    for (const f32 above : {2.0f, 6.0f}) {
        plain->SetPosition(tbVector3(0.0f, plain->GetArena().GetMin().y + above, 0.0f));
        tbVector3 heart(0, 0, 0);
        f32 direction = 1.0f;
        EXPECT_TRUE(asEnemy->CanSpawnHeart(&direction, &heart, 0)) << above;
        EXPECT_FLOAT_EQ(heart.y, above <= 4.8f ? 1.6f : 0.0f) << above;
    }
}

TEST_F(HesmalinTest, ARiseBreaksTheColumnRowByRowAndTakesItsPlace) {
    B* boss = Boss();
    Kit().Frames(1);
    StepFloor(boss, 60);
    const int32 column = 6;
    for (int32 r = 0; r < 4; ++r) ASSERT_NE(boss->GetFloorCell(Index(r, column)).block, nullptr);
    boss->RaiseBlocks(column, 0, -1, 0.0f, 0.0f, 0);
    boss->RaiseBlocks(column, 0, -1, 0.0f, 0.0f, 0);  // a repeated column makes one stack
    EXPECT_EQ(boss->CountBlocks(), 104);
    EXPECT_EQ(boss->GetRaisedCell(Index(0, column)).state, B::kCell_Waiting);
    boss->LaunchRaisedBlocks();
    EXPECT_EQ(boss->GetRaisedCell(Index(0, column)).state, B::kCell_Rumbling);
    BlockObject* top = boss->GetRaisedCell(Index(0, column)).block;
    const BlockObject* original[4];
    for (int32 j = 0; j < 4; ++j) original[j] = boss->GetFloorCell(Index(j, column)).block;
    f32 brokeAt[4] = {-1, -1, -1, -1};
    for (int32 i = 0; i < 240 && boss->GetRaisedCell(Index(0, column)).block; ++i) {
        StepFloor(boss, 1);
        const B::FloorCell& cell = boss->GetRaisedCell(Index(0, column));
        for (int32 j = 0; j < 4; ++j) {
            if (brokeAt[j] < 0.0f && boss->GetFloorCell(Index(j, column)).block != original[j]) {
                brokeAt[j] = cell.block ? cell.height : 99.0f;
            }
        }
    }
    const f32 expected[4] = {8.32f, 6.72f, 5.12f, 3.52f};
    for (int32 j = 0; j < 4; ++j) {
        EXPECT_GE(brokeAt[j], expected[j]) << j;
        EXPECT_LT(brokeAt[j], expected[j] + 22.0f * kFrame + 1e-3f) << j;
    }
    // The top block stops at 8.8 and is the floor's now, 0.8 above the grid's top row.
    EXPECT_EQ(boss->GetRaisedCell(Index(0, column)).block, nullptr);
    EXPECT_EQ(boss->GetFloorCell(Index(0, column)).block, top);
    EXPECT_NEAR(top->GetPosition().y, boss->GetGridOrigin().y + 0.8f, 1e-3f);
    EXPECT_EQ(boss->CountBlocks(), 100);
}

TEST_F(HesmalinTest, APeekBreaksNothingWaitsAndRisesLow) {
    B* boss = Boss();
    Kit().Frames(1);
    StepFloor(boss, 60);
    const int32 column = 10;
    boss->RaiseBlocks(column, 0, 1, 1.0f, 0.0f, 0);
    boss->LaunchRaisedBlocks();
    f32 peak = 0.0f;
    bool delayed = false;
    for (int32 i = 0; i < 120 && !delayed; ++i) {
        StepFloor(boss, 1);
        const B::FloorCell& cell = boss->GetRaisedCell(Index(0, column));
        if (cell.state == B::kCell_Peeking) peak = std::max(peak, cell.height);
        delayed = cell.state == B::kCell_Delayed;
    }
    ASSERT_TRUE(delayed);
    EXPECT_LE(peak, B::kPeekHeight);
    EXPECT_EQ(boss->GetRaisedCell(Index(0, column)).lowRise, 1);
    for (int32 r = 0; r < 4; ++r) EXPECT_NE(boss->GetFloorCell(Index(r, column)).block, nullptr) << r;
    // After its wait it rumbles again and rises, stopping at 7.2.
    f32 last = 0.0f;
    for (int32 i = 0; i < 240 && boss->GetRaisedCell(Index(0, column)).block; ++i) {
        StepFloor(boss, 1);
        const B::FloorCell& cell = boss->GetRaisedCell(Index(0, column));
        if (cell.state == B::kCell_Rising) last = cell.height;
    }
    EXPECT_EQ(boss->GetRaisedCell(Index(0, column)).block, nullptr);
    EXPECT_LT(last, B::kLowRiseLimit);
    EXPECT_GT(last, B::kLowRiseLimit - 22.0f * kFrame - 1e-3f);
    EXPECT_NE(boss->GetFloorCell(Index(0, column)).block, nullptr);
}

TEST_F(HesmalinTest, BrokenBlocksGoToTheScreenAndTheRebuildSparesTheHero) {
    B* boss = Boss();
    TestHero* hero = Kit().AddHero(tbVector3(-12.0f, -7.0f, 0.0f));
    Kit().Frames(1);
    StepFloor(boss, 60);
    // Break the whole floor: every block is handed over the next step and the cells forget them.
    std::vector<std::unique_ptr<tbActorWatch>> watches;
    for (int32 i = 0; i < B::kCells; ++i) {
        BlockObject* block = boss->GetFloorCell(i).block;
        ASSERT_NE(block, nullptr);
        block->RequestBreak(false);
        watches.emplace_back(new tbActorWatch(block));
    }
    StepFloor(boss, 1);
    EXPECT_EQ(boss->CountBlocks(), 0);
    Kit().Frames(120);
    // The hero now stands in the pit below the grid: the rebuild refills only rows below its feet.
    hero->SetPosition(tbVector3(boss->GetGridOrigin().x + 1.6f * 3.0f, boss->GetGridOrigin().y - 1.6f, 0.0f));
    int32 feet[B::kColumns], head[B::kColumns];
    boss->FindPlayerRows(feet, head);
    int32 heroColumns = 0;
    for (int32 c = 0; c < B::kColumns; ++c) heroColumns += feet[c] >= 0 ? 1 : 0;
    ASSERT_GT(heroColumns, 0);
    boss->RebuildFloor(1.0f);
    for (int32 c = 0; c < B::kColumns; ++c) {
        for (int32 r = 0; r < 4; ++r) {
            const bool spared = feet[c] >= 0 && r <= feet[c];
            EXPECT_EQ(boss->GetFloorCell(Index(r, c)).block == nullptr, spared) << r << " " << c;
        }
    }
    // Rebuilt blocks form, burn their crumble time and stand solid.
    const int32 sample = Index(0, 20);
    ASSERT_NE(boss->GetFloorCell(sample).block, nullptr);
    EXPECT_GE(boss->GetFloorCell(sample).rumbleTime, 2.5f);
    EXPECT_EQ(boss->GetFloorCell(sample).block->GetState(), BlockObject::kState_Form);
    StepFloor(boss, 60 * 4);
    EXPECT_EQ(boss->GetFloorCell(sample).block->GetState(), BlockObject::kState_Solid);
    // Half a chance leaves about half the free cells empty, on a fixed stream.
    B* other = Boss();
    for (int32 i = 0; i < B::kCells; ++i) other->GetFloorCell(i).block->RequestBreak(false);
    StepFloor(other, 1);
    other->RebuildFloor(0.5f);
    EXPECT_GT(other->CountBlocks(), 25);
    EXPECT_LT(other->CountBlocks(), 75);
}

TEST_F(HesmalinTest, ATrackingWallFollowsTheTargetInsideTheGrid) {
    B* boss = Boss();
    TestHero* hero = Kit().AddHero(tbVector3(-12.0f, -7.0f, 0.0f));
    Kit().Frames(1);
    boss->SetTarget(hero);
    boss->PlaceRaisePattern(3);
    EXPECT_EQ(boss->GetRaiseWidth(), 4);
    auto groupColumns = [&]() {
        std::set<int32> columns;
        for (int32 c = 0; c < B::kColumns; ++c) {
            if (boss->GetRaisedCell(Index(0, c)).block) columns.insert(c);
        }
        return columns;
    };
    const std::set<int32> before = groupColumns();
    ASSERT_EQ(before.size(), 4u);
    // The hero runs to the left wall: the wall of blocks follows it and stops at column 0.
    hero->SetPosition(tbVector3(-19.5f, -7.0f, 0.0f));
    StepFloor(boss, 2);
    const std::set<int32> after = groupColumns();
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(*after.begin(), 0);
    EXPECT_EQ(*after.rbegin(), 3);
    for (int32 c : after) {
        const BlockObject* b = boss->GetRaisedCell(Index(0, c)).block;
        EXPECT_NEAR(b->GetPosition().x, boss->GetGridOrigin().x + 1.6f * f32(c), 1e-3f);
    }
    EXPECT_EQ(boss->CountBlocks(), 100 + 16);
}

TEST_F(HesmalinTest, DashesNeverEndOutsideTheView) {
    B* boss = Boss(1.0f);
    Kit().AddHero(tbVector3(-14.0f, -7.0f, 0.0f));
    ASSERT_TRUE(RunUntilState(boss, B::kState_Choose, 10.0f));
    const tbGameCamera* camera = Kit().ScreenEnv()->GetGameCamera();
    ASSERT_NE(camera, nullptr);
    // From near either wall, above and below the centre, on several streams.
    const f32 xs[] = {-18.0f, 18.0f, 0.0f};
    const f32 ys[] = {-0.6f, -15.6f};
    for (uint32 seed = 1; seed <= 6; ++seed) {
        for (f32 x : xs) {
            for (f32 y : ys) {
                tbRandom::Seed(seed);
                boss->SetPosition(tbVector3(x, y, 0.0f));
                boss->GetStateComponent().SetState(B::kState_DashWindUp, true);
                Kit().Frames(1);
                ASSERT_EQ(boss->GetState(), B::kState_DashWindUp);
                const tbVector3 goal = boss->GetGoal();
                EXPECT_FALSE(camera->IsRightOfView(goal.x, 0.0f, 1.0f, true)) << seed << " " << x << " " << y;
                EXPECT_FALSE(camera->IsLeftOfView(goal.x, 0.0f, 1.0f, true)) << seed << " " << x << " " << y;
                // The dash crosses the centre line: down from above, up from below.
                EXPECT_EQ(goal.y<y, y> boss->GetArena().GetCenterRef().y)
                    << seed << " " << x << " " << y << " goal " << goal.x << "," << goal.y << " from "
                    << boss->GetFrom().x << "," << boss->GetFrom().y;
            }
        }
    }
}

// --- The energy ball ---------------------------------------------------------------------------

TEST_F(HesmalinTest, TheBallArmsReflectsAndBursts) {
    Kit();
    auto* ball =
        new Ball(Kit().ScreenEnv(), tbVector3(0, 0, 0), tbVector3(-20, -10, 0), tbVector3(), Ball::kVariant_Plain);
    Kit().AddToScreen(ball);
    tbActorWatch watch(ball);
    Kit().Frames(1);
    EXPECT_EQ(ball->GetCombat().GetAttackMask(), Ball::kArmedAttack);
    EXPECT_EQ(ball->GetCombat().GetDefenseMask(), Ball::kArmedDefense);
    EXPECT_TRUE(ball->IsAngled());
    // A bat within its first 0.1 s does nothing; later it turns the ball along the knockback.
    ball->OnKilled(EnemyTestKit::Blow(5, tbVector3(), 1.0f));
    EXPECT_EQ(ball->GetState(), Ball::kState_Fly);
    Kit().Frames(10);
    EXPECT_EQ(ball->GetHitFlags(EnemyTestKit::Blow(4, tbVector3())), 0u);
    EXPECT_EQ(ball->GetHitFlags(EnemyTestKit::Blow(28, tbVector3())), 0u);
    EXPECT_EQ(ball->GetHitFlags(EnemyTestKit::Blow(5, tbVector3())), 1u);
    const tbVector3 v = ball->GetVelocity();
    ball->OnKilled(EnemyTestKit::Blow(5, tbVector3(), 1.0f));
    EXPECT_NEAR(ball->GetVelocity().x, -v.x * 1.35f, 1e-3f);
    EXPECT_NEAR(ball->GetVelocity().y, -v.y * 1.35f, 1e-3f);
    Kit().Frames(1);
    EXPECT_EQ(ball->GetState(), Ball::kState_Reflected);
    EXPECT_EQ(ball->GetCombat().GetAttackMask(), Ball::kReflectedAttack);
    EXPECT_EQ(ball->GetCombat().GetDefenseMask(), 0u);
    // A landed hit bursts it; the burst plays out and the ball is gone.
    ball->OnAttackLanded(nullptr, 0x4000);
    Kit().Frames(30);
    EXPECT_TRUE(watch.IsDeleted() || watch.IsLeaving());

    // A slow ball switches to the axis sprite at once; a disarmed one stays harmless.
    auto* slow =
        new Ball(Kit().ScreenEnv(), tbVector3(0, 0, 0), tbVector3(0, 2, 0), tbVector3(0, 0, 0), Ball::kVariant_Lantern);
    Kit().AddToScreen(slow);
    slow->Disarm();
    Kit().Frames(1);
    EXPECT_FALSE(slow->IsAngled());
    EXPECT_EQ(slow->GetCombat().GetAttackMask(), 0u);
    EXPECT_EQ(slow->GetCombat().GetDefenseMask(), 0u);
    EXPECT_EQ(slow->GetHitFlags(EnemyTestKit::Blow(28, tbVector3())), 1u);
    // The midpoint rule: after one frame the ball moved by v dt + a dt^2 / 2.
    auto* falling =
        new Ball(Kit().ScreenEnv(), tbVector3(0, 0, 0), tbVector3(6, 0, 0), tbVector3(0, -60, 0), Ball::kVariant_Plain);
    Kit().AddToScreen(falling);
    Kit().Frames(1);
    EXPECT_NEAR(falling->GetPosition().y, -0.5f * 60.0f * kFrame * kFrame, 1e-4f);
    EXPECT_NEAR(falling->GetVelocity().y, -60.0f * kFrame, 1e-4f);
}

TEST_F(HesmalinTest, AltCampaignBallsDealMoreAndBurstOnHeavyBlows) {
    Kit();
    g_saveSlot.uPlayerType = kPlayerType_Devedid;
    auto* ball =
        new Ball(Kit().ScreenEnv(), tbVector3(0, 0, 1), tbVector3(-20, -10, 0), tbVector3(), Ball::kVariant_Plain);
    Kit().AddToScreen(ball);
    Kit().Frames(1);
    EXPECT_FLOAT_EQ(ball->GetCombat().GetAttackData().GetDamage(), 2.0f);
    EXPECT_FLOAT_EQ(ball->GetPosition().z, 0.0f);
    ball->OnKilled(EnemyTestKit::Blow(27, tbVector3()));
    Kit().Frames(1);
    EXPECT_EQ(ball->GetState(), Ball::kState_Contact);
    EXPECT_FLOAT_EQ(ball->GetVelocity().x, 0.0f);
    g_saveSlot.uPlayerType = kPlayerType_Zova;
    EXPECT_EQ(ball->GetHitFlags(EnemyTestKit::Blow(5, tbVector3())), 0u);
}

// --- The fight through real frames -------------------------------------------------------------

TEST_F(HesmalinTest, TheFirstFightRunsFromTheWindowToHerDefeat) {
    tbLogCapture log;
    AddCandles(2);
    TestHero* hero = Kit().AddHero(tbVector3(-14.0f, -7.0f, 0.0f));
    B* boss = Boss();
    (void)hero;
    ASSERT_TRUE(RunUntilState(boss, B::kState_Choose, 30.0f));
    const std::vector<int32> intro = {B::kState_WalkIn,  B::kState_CameraToWindow, B::kState_FirstWords,
                                      B::kState_Blow,    B::kState_Descend,        B::kState_SecondWords,
                                      B::kState_ToArena, B::kState_Choose};
    EXPECT_EQ(m_trace, intro);
    EXPECT_TRUE(boss->HasFightStarted());
    ASSERT_NE(boss->GetCandle(0), nullptr);
    ASSERT_NE(boss->GetCandle(1), nullptr);
    EXPECT_EQ(boss->GetCombat().GetDefenseMask(), 2u);
    // Her floor can be struck once the fight is on.
    EXPECT_EQ(boss->GetFloorCell(0).block->GetCombat()->GetDefenseMask(), 4u);

    // Phase 0 cycles shots, shots and a block cast.
    std::vector<int32> choices;
    std::set<int32> seen;
    for (int32 i = 0; i < 60 * 60 && choices.size() < 3; ++i) {
        const int32 before = boss->GetAttackCount();
        Kit().Frames(1);
        seen.insert(boss->GetState());
        if (boss->GetAttackCount() != before) choices.push_back(boss->GetAttackChoice());
    }
    EXPECT_EQ(choices, (std::vector<int32>{0, 1, 2}));
    for (int32 s : {B::kState_ChargeIntro, B::kState_Charge, B::kState_Shoot}) EXPECT_TRUE(seen.count(s)) << s;

    // Heavy blows (type 27) take her through phases 1 and 2; type 32 never hurts her.
    const f32 full = boss->GetCombat().GetHealth();
    boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(32, boss->GetPosition(), 1.0f, 3.0f), 0);
    EXPECT_FLOAT_EQ(boss->GetCombat().GetHealth(), full);
    std::vector<int32> phases = {boss->GetPhase()};
    for (int32 i = 0; i < 400 && boss->GetPhase() < 2; ++i) {
        boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(27, boss->GetPosition(), 1.0f, 1.0f), 0);
        Kit().Frames(20);
        if (phases.back() != boss->GetPhase()) phases.push_back(boss->GetPhase());
    }
    EXPECT_EQ(phases, (std::vector<int32>{0, 1, 2}));
    EXPECT_GE(boss->GetCombat().GetHealthFraction(), 0.3f);
    // Phase 2 opens with a chain of dashes.
    seen.clear();
    for (int32 i = 0; i < 60 * 30 && !seen.count(B::kState_Dash); ++i) {
        Kit().Frames(1);
        seen.insert(boss->GetState());
    }
    EXPECT_TRUE(seen.count(B::kState_DashWindUp));
    EXPECT_TRUE(seen.count(B::kState_Dash));
    // To her last health point: her first defeat, which she survives.
    tbActorWatch watch(boss);
    bool defeated = false;
    for (int32 i = 0; i < 400 && !defeated; ++i) {
        boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(34, boss->GetPosition(), 1.0f, 1.0f), 0);
        Kit().Frames(12);
        defeated = boss->GetState() == EnemyEntity::kState_Death;
    }
    EXPECT_TRUE(defeated);
    EXPECT_FALSE(watch.IsLeaving());
}

TEST_F(HesmalinTest, TheReaperFightRunsThroughItsFivePhasesToHerDefeat) {
    static_assert(kPlayerType_Devedid == 2, "the reaper campaign is the slot of hero type 2");
    tbLogCapture log;
    Kit().AddHero(tbVector3(-14.0f, -7.0f, 0.0f));
    B* boss = Boss(0.0f, kPlayerType_Devedid);
    ASSERT_TRUE(RunUntilState(boss, B::kState_Choose, 30.0f));
    // No candles and no camera glide: her first words follow the walk-in at once.
    const std::vector<int32> intro = {B::kState_WalkInAlt, B::kState_CameraToWindow, B::kState_FirstWords,
                                      B::kState_Blow,      B::kState_Descend,        B::kState_SecondWords,
                                      B::kState_ToArena,   B::kState_Choose};
    EXPECT_EQ(m_trace, intro);
    EXPECT_TRUE(boss->HasFightStarted());
    EXPECT_EQ(boss->GetCombat().GetDefenseMask(), 2u);
    EXPECT_EQ(boss->CountBlocks(), 0);
    // She takes up the fight where her float to the arena ended, high above her floor body.
    EXPECT_NEAR(boss->GetPosition().y, boss->GetGoal().y, 1e-3f);
    EXPECT_GT(boss->GetPosition().y, boss->GetArena().GetMin().y);

    // What each phase chose and did, frame by frame.
    struct Entered {
        int32 phase, state, frame;
    };
    std::vector<Entered> entered;
    std::vector<int32> choices[5];
    std::map<int32, f32> phase3Waits;
    std::set<int32> raisedKinds;
    std::vector<std::pair<int32, std::vector<int32>>> launchedRows;  // (phase, blocks per row) of each cast
    bool lanternBall = false, lowHover = false;
    uint32 deathFlags = 0;
    int32 frame = 0, lastPhase = 0, lastCount = 0, lastState = B::kState_Choose;
    auto step = [&]() {
        Kit().Frames(1);
        ++frame;
        const int32 phase = boss->GetPhase(), count = boss->GetAttackCount(), state = boss->GetState();
        if ((phase != lastPhase || count != lastCount) && count > 0) choices[phase].push_back(boss->GetAttackChoice());
        if (state != lastState) entered.push_back({phase, state, frame});
        if (state == B::kState_Cast && lastState != B::kState_Cast) {
            std::vector<int32> rows(B::kRows, 0);
            for (int32 i = 0; i < B::kCells; ++i) {
                const B::FloorCell& cell = boss->GetRaisedCell(i);
                if (cell.block && cell.state == B::kCell_Rumbling) ++rows[i / B::kColumns];
            }
            launchedRows.emplace_back(phase, rows);
        }
        lastPhase = phase;
        lastCount = count;
        lastState = state;
        if (phase == 3 && state == B::kState_Choose) phase3Waits[count] = boss->GetWaitTime();
        lowHover |= phase == 4 && boss->GetAttackChoice() == 13;
        for (int32 i = 0; i < B::kCells; ++i) {
            if (const BlockObject* block = boss->GetRaisedCell(i).block) raisedKinds.insert(block->GetKind());
        }
        tbActor* balls[16] = {};
        const uint32 n = Kit().ScreenEnv()->FindActorsByType(16, balls, Ball::kTypeKey);
        for (uint32 i = 0; i < n; ++i)
            lanternBall |= static_cast<Ball*>(balls[i])->GetVariant() == Ball::kVariant_Lantern;
        deathFlags |= boss->GetDeathFlags();
    };
    auto runUntil = [&](const std::function<bool()>& done, f32 seconds) {
        for (int32 i = 0; i < int32(seconds * 60.0f) && !done(); ++i) step();
        return done();
    };
    // Heavy blows until the phase moves on: the blow that moves it breaks off her attack.
    auto strikeUntilPhase = [&](int32 phase) {
        for (int32 i = 0; i < 20 && boss->GetPhase() < phase; ++i) {
            boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(27, boss->GetPosition(), 1.0f, 1.0f), 0);
            if (boss->GetPhase() == phase) {
                EXPECT_EQ(boss->GetStateComponent().GetPendingState(), B::kState_Choose) << phase;
                EXPECT_EQ(boss->GetAttackKind(), 13) << phase;
                EXPECT_EQ(boss->GetShotsLeft(), 0) << phase;
            }
            for (int32 f = 0; f < 20; ++f) step();
        }
        return boss->GetPhase() == phase;
    };

    // Phase 0: shots from the far side and from over or under the hero, by turns.
    ASSERT_TRUE(runUntil([&]() { return choices[0].size() >= 4; }, 60.0f));
    EXPECT_EQ(choices[0], (std::vector<int32>{0, 6, 1, 6}));
    // Phase 1 below 95%: walls that follow the hero, and shots from over or under her.
    ASSERT_TRUE(strikeUntilPhase(1));
    EXPECT_LT(boss->GetCombat().GetHealthFraction(), 0.95f);
    EXPECT_GE(boss->GetCombat().GetHealthFraction(), 0.9f - 1e-4f);
    ASSERT_TRUE(runUntil([&]() { return choices[1].size() >= 3; }, 60.0f));
    EXPECT_EQ(choices[1], (std::vector<int32>{3, 3, 5}));
    // Phase 2 below 75%: chains of three dashes between shots and the fixed peeking groups.
    ASSERT_TRUE(strikeUntilPhase(2));
    EXPECT_LT(boss->GetCombat().GetHealthFraction(), 0.75f);
    ASSERT_TRUE(runUntil([&]() { return choices[2].size() >= 4; }, 60.0f));
    EXPECT_EQ(choices[2], (std::vector<int32>{7, 6, 7, 9}));
    // Below half health her own chooser moves on to phase 3 once no raised block is left, and
    // to phase 4 after four attacks there.
    for (int32 i = 0; i < 20 && boss->GetCombat().GetHealthFraction() >= 0.5f; ++i) {
        boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(27, boss->GetPosition(), 1.0f, 1.0f), 0);
        for (int32 f = 0; f < 20; ++f) step();
    }
    EXPECT_EQ(boss->GetPhase(), 2);
    ASSERT_TRUE(runUntil([&]() { return choices[4].size() >= 4; }, 120.0f)) << boss->GetPhase();
    EXPECT_EQ(choices[3], (std::vector<int32>{11, 7, 10, 12}));
    EXPECT_EQ(choices[4], (std::vector<int32>{7, 6, 3, 3}));
    EXPECT_EQ(phase3Waits, (std::map<int32, f32>{{1, 1.0f}, {2, 1.0f}, {3, 3.0f}, {4, 0.0f}}));
    EXPECT_EQ(boss->GetAttackKind(), 4);
    EXPECT_TRUE(lowHover);

    // The first cast of phase 1 launches a wall 6 wide and 1 deep, that of phase 4 one 10 wide
    // and 3 deep (a later cast skips the cells of a wall still on its way up); all of them are
    // the reaper's blocks.
    const std::vector<int32>* firstCast[5] = {};
    for (const auto& cast : launchedRows) {
        if (!firstCast[cast.first]) firstCast[cast.first] = &cast.second;
    }
    ASSERT_NE(firstCast[1], nullptr);
    ASSERT_NE(firstCast[4], nullptr);
    EXPECT_EQ(*firstCast[1], (std::vector<int32>{6, 0, 0, 0}));
    EXPECT_EQ(*firstCast[4], (std::vector<int32>{10, 10, 10, 0}));
    EXPECT_EQ(raisedKinds, (std::set<int32>{BlockObject::kKind_HesmalinEX}));
    EXPECT_TRUE(lanternBall);
    // Each dash chain is three dashes; the first wind-up of a chain trembles 0.5 s, the others 0.2 s.
    std::vector<f32> windUps;
    for (size_t i = 0; i + 1 < entered.size() && windUps.size() < 3; ++i) {
        if (entered[i].phase == 2 && entered[i].state == B::kState_DashWindUp) {
            windUps.push_back(f32(entered[i + 1].frame - entered[i].frame) * kFrame);
        }
    }
    ASSERT_EQ(windUps.size(), 3u);
    EXPECT_NEAR(windUps[0], 0.5f, 2.0f * kFrame);
    EXPECT_NEAR(windUps[1], 0.2f, 2.0f * kFrame);
    EXPECT_NEAR(windUps[2], 0.2f, 2.0f * kFrame);
    int32 dashes = 0;
    for (const Entered& e : entered) {
        if (e.phase != 2) continue;
        if (e.state == B::kState_ChargeIntro) break;
        dashes += e.state == B::kState_Dash ? 1 : 0;
    }
    EXPECT_EQ(dashes, 3);

    // To her last health point: her first defeat, which she survives.
    tbActorWatch watch(boss);
    bool defeated = false;
    for (int32 i = 0; i < 40 && !defeated; ++i) {
        boss->GetCombat().ReceiveHit(EnemyTestKit::Blow(34, boss->GetPosition(), 1.0f, 1.0f), 0);
        for (int32 f = 0; f < 12 && !defeated; ++f) {
            step();
            defeated = boss->GetState() == EnemyEntity::kState_Death;
        }
    }
    EXPECT_TRUE(defeated);
    EXPECT_EQ(boss->GetPhase(), 4);
    EXPECT_FLOAT_EQ(boss->GetCombat().GetHealth(), 0.0f);
    // Only blows brought her down: nothing on the way killed her outright.
    EXPECT_EQ(deathFlags, 0u);
    EXPECT_FALSE(watch.IsLeaving());
}

TEST_F(HesmalinTest, TheAltCampaignsFloorBodyLeavesHerWhereSheFloatsAndNeverKillsHer) {
    tbLogCapture log;
    for (const uint32 campaign : {kPlayerType_Devedid, kPlayerType_Zova}) {
        m_watch.clear();
        m_kit.reset();
        m_trace.clear();
        Kit().AddHero(tbVector3(-14.0f, -7.0f, 0.0f));
        B* boss = Boss(1.0f, campaign);
        ASSERT_TRUE(RunUntilState(boss, B::kState_Choose, 10.0f)) << campaign;
        // The fight starts where her float to the arena ended, not on top of her floor body.
        EXPECT_NEAR(boss->GetPosition().x, boss->GetGoal().x, 1e-3f) << campaign;
        EXPECT_NEAR(boss->GetPosition().y, boss->GetGoal().y, 1e-3f) << campaign;
        // Sunk into her floor body, whose category is the one that kills enemies on contact,
        // she lives on and floats back up.
        const f32 floorTop = boss->GetArena().GetMin().y - 4.0f;
        boss->SetPosition(tbVector3(boss->GetPosition().x, floorTop, 0.0f));
        Kit().Frames(30);
        EXPECT_NE(boss->GetState(), EnemyEntity::kState_Death) << campaign;
        EXPECT_EQ(boss->GetDeathFlags(), 0u) << campaign;
        EXPECT_FLOAT_EQ(boss->GetCombat().GetHealthFraction(), 1.0f) << campaign;
        EXPECT_GT(boss->GetPosition().y, floorTop) << campaign;
    }
}

TEST_F(HesmalinTest, TheKingsCourtiersWalkInTakeTheirPlacesAndReact) {
    // The lantern courtiers 4 to 6 always come; courtier 8's condition is not met.
    constexpr int32 kFloating = 6;
    ZovaDefines::ConditionRow rows[B::kCrowdSlots];
    for (int32 slot : {4, 5, 6, 8}) rows[slot].bundle = B::kActorBundle;
    struct RowsScope {
        explicit RowsScope(const ZovaDefines::ConditionRow* r) { ZovaDefines::SetConditionRows(r, B::kCrowdSlots); }
        ~RowsScope() { ZovaDefines::SetConditionRows(nullptr, 0); }
    } scope(rows);
    Kit().AddHero(tbVector3(-14.0f, -7.0f, 0.0f));
    B* boss = Boss(0.0f, kPlayerType_Zova);
    ASSERT_TRUE(RunUntilState(boss, B::kState_Courtiers, 20.0f));
    Kit().Frames(1);
    const f32 left = boss->GetArena().GetMin().x, floorY = boss->GetArena().GetCenterRef().y - 5.52f;
    // Each row without a condition moves the cursor 1.6 left; the slot's own offset follows.
    const struct {
        int32 slot;
        f32 x, y, dx;
    } cases[] = {{4, left - 1.6f - 0.2f, floorY, 19.2f - 0.64f * 4},
                 {5, left - 3.2f - 1.6f, floorY, 19.2f - 0.64f * 5 + 1.6f},
                 {6, left - 4.8f - 3.8f, floorY + 6.0f, 19.2f - 0.64f * 6}};
    for (int32 i = 0; i < 3; ++i) EXPECT_EQ(boss->GetCrowdMember(i), boss->GetCourtier(cases[i].slot)) << i;
    EXPECT_EQ(boss->GetCourtier(8), nullptr);
    EXPECT_EQ(boss->GetCrowdMember(3), nullptr);
    for (const auto& c : cases) {
        ASSERT_NE(boss->GetCourtier(c.slot), nullptr) << c.slot;
        EXPECT_NEAR(boss->GetCourtierSlot(c.slot).x, c.x, 1e-4f) << c.slot;
        EXPECT_NEAR(boss->GetCourtierSlot(c.slot).y, c.y, 1e-4f) << c.slot;
        EXPECT_FALSE(boss->HasCourtierReacted(c.slot)) << c.slot;
    }
    // They walk in; those that have arrived when she sends them off step back and take their
    // places (courtier 4 is quick enough; a slower one keeps where its walk ended), and each
    // reacts once it stands.
    ASSERT_TRUE(RunUntilState(boss, B::kState_Choose, 30.0f));
    Kit().RunFor(4.0f);
    for (const auto& c : cases) {
        tbActor* courtier = boss->GetCourtier(c.slot);
        ASSERT_NE(courtier, nullptr) << c.slot;
        if (c.slot == kFloating) {
            // The floating courtier drifts slowly to its place.
            EXPECT_NEAR(courtier->FindComponent<tbActorComponent>()->GetTarget().x, c.x + c.dx, 1e-3f);
            continue;
        }
        EXPECT_TRUE(boss->HasCourtierReacted(c.slot)) << c.slot;
        EXPECT_TRUE(courtier->FindComponent<tbActorComponent>()->IsStopped()) << c.slot;
        if (c.slot == 4) {
            EXPECT_NEAR(courtier->GetPosition().x, c.x + c.dx, 0.05f);
        }
        EXPECT_FALSE(courtier->IsFacingLeft()) << c.slot;
    }
    // Her first defeat hides them while the death flash runs.
    boss->GetStateComponent().SetState(EnemyEntity::kState_Death, true);
    Kit().Frames(3);
    EXPECT_FALSE(boss->GetCourtier(4)->FindComponent<tbAnimComponent>()->IsVisible());
    // Her king ending opens with them walking back in toward the throne.
    ASSERT_TRUE(RunUntilState(boss, 39, 10.0f)) << boss->GetState();
    Kit().Frames(1);
    for (const auto& c : cases) {
        EXPECT_NEAR(boss->GetCourtier(c.slot)->FindComponent<tbActorComponent>()->GetTarget().x, c.x + 19.2f, 1e-3f)
            << c.slot;
    }
}

TEST_F(HesmalinTest, ARetrySkipsTheIntroAndMissingCandlesAreLogged) {
    tbLogCapture log;
    AddCandles(1);
    Kit().AddHero(tbVector3(-14.0f, -7.0f, 0.0f));
    B* boss = Boss(1.0f);
    ASSERT_TRUE(RunUntilState(boss, B::kState_Choose, 10.0f));
    const std::vector<int32> skipped = {B::kState_WalkIn, B::kState_ToArena, B::kState_Choose};
    EXPECT_EQ(m_trace, skipped);
    EXPECT_TRUE(boss->HasFightStarted());
    EXPECT_NE(log.Text().find("1 candles"), std::string::npos);
    EXPECT_NE(boss->GetCandle(0), nullptr);
    EXPECT_EQ(boss->GetCandle(1), nullptr);
}

}  // namespace

}  // namespace HesmalinBossTests
