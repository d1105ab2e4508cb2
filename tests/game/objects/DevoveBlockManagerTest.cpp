// The block grid's attack test, run by the gameplay screen each frame after its combat
// registry: the 1.04 margin around attack boxes, the manager's mask and active word, mode 10
// and the heroes' attacks, probes that only test, skipped cells and a row count past the
// columns' 25 cells.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BlockTestKit.h"
#include "CombatFighter.h"
#include "ObjectTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatEnv.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "objects/BlockObject.h"
#include "objects/DevoveBlockManager.h"
#include "scene/tbActorRef.h"
#include "tbGLTestContext.h"
#include "world/tbGameCamera.h"

namespace DevoveBlockManagerTests {

namespace {

/// A mask the blocks' own defence does not share: only the grid test can strike them.
constexpr uint32 kGridMask = 0x100;

class DevoveBlockManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        BlockTestKit::WriteBundles();
        m_screen = std::make_unique<ObjectTestScreen>(0, BlockTestKit::Layers());
        m_manager = DevoveBlockManager::Create();
        m_manager->SetGrid(2, 1);
        m_manager->SetAttackMask(kGridMask);
        m_manager->SetActive(1);
        m_attacker = new CombatFighter(&m_screen->Env(), "attacker", &m_log, 1.0f, 0, kGridMask);
        m_screen->Env().AddActor(m_attacker);
        AttackDef blast;
        blast.m_damage = 1.0f;
        blast.m_type = 7;
        blast.m_damageTimeout = 1.0f;
        m_attacker->Core().SetAttack(blast);
        m_attacker->SetAttackBox(tbVector3(), 1.0f, 1.0f);
    }
    void TearDown() override {
        m_screen.reset();
        DevoveBlockManager::Destroy();
    }
    /// A small devove block centred at (x, 0) in a cell of the grid.
    BlockObject* Place(int32 column, f32 x) {
        BlockObject::Def def;
        def.kind = BlockObject::kKind_Devove;
        def.variant = BlockObject::kVariant_Small;
        auto* block = new BlockObject(&m_screen->Env(), nullptr, tbVector3(x, -0.8f, 0.0f), def);
        m_screen->Env().AddActor(block);
        m_manager->SetBlock(column, 0, block, 1);
        return block;
    }
    bool Struck(BlockObject* block) const { return block->IsBreakPending() || block->IsBreaking(); }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    DevoveBlockManager* m_manager = nullptr;
    std::vector<std::string> m_log;
    CombatFighter* m_attacker = nullptr;
};

TEST_F(DevoveBlockManagerTest, BlocksWithinTheMarginOfAnAttackBoxAreStruck) {
    // The box reaches 1.0 either side: a block 1.0 beyond its edge is struck, 1.1 beyond is not.
    BlockObject* near = Place(0, 2.0f);
    BlockObject* far = Place(1, -2.1f);
    m_screen->Frame();
    EXPECT_TRUE(Struck(near));
    EXPECT_FALSE(Struck(far));
    EXPECT_EQ(m_attacker->landedCount, 1) << "the attacker hears of its hit";
    EXPECT_EQ(m_attacker->lastLandedTarget, near->GetCombat());
}

TEST_F(DevoveBlockManagerTest, TheMaskTheActiveWordAndModeTenKeepAttacksAway) {
    BlockObject* block = Place(0, 1.5f);
    m_manager->SetAttackMask(0);
    m_screen->Frame();
    EXPECT_FALSE(Struck(block));
    m_manager->SetAttackMask(kGridMask);
    m_manager->SetActive(0);
    m_screen->Frame();
    EXPECT_FALSE(Struck(block));
    m_manager->SetActive(1);
    m_manager->SetMode(DevoveBlockManager::kMode_NoPlayerAttacks);
    m_attacker->Core().SetAttackPlayerIndex(0);
    m_screen->Frame();
    EXPECT_FALSE(Struck(block)) << "a hero's attack";
    m_attacker->Core().SetAttackPlayerIndex(-1);
    m_screen->Frame();
    EXPECT_TRUE(Struck(block));
}

TEST_F(DevoveBlockManagerTest, ProbesOnlyTestAndSkippedOrGoneCellsAreLeftAlone) {
    BlockObject* probed = Place(0, 1.0f);
    m_attacker->Core().GetAttackData().AddFlags(0x20);
    m_screen->Frame();
    EXPECT_FALSE(Struck(probed)) << "tested, not applied";
    EXPECT_EQ(m_attacker->landedCount, 1);
    m_attacker->Core().GetAttackData().RemoveFlags(0x20);

    m_manager->SetBlock(0, 0, probed, 0);
    m_screen->Frame();
    EXPECT_FALSE(Struck(probed)) << "a cell whose present word is 0";

    // A row count past the columns' cells reads no further than they go; a deleted block
    // empties its cell.
    m_manager->SetBlock(0, 0, probed, 1);
    m_manager->SetRowCount(40);
    probed->SetFlag(tbActor::kFlag_DestroyPending);
    m_screen->Frame();
    EXPECT_EQ(m_manager->GetBlock(0, 0), nullptr);
    BlockObject::Def def;
    def.kind = BlockObject::kKind_Devove;
    def.variant = BlockObject::kVariant_Small;
    BlockObject* last = new BlockObject(&m_screen->Env(), nullptr, tbVector3(0.5f, -0.8f, 0.0f), def);
    m_screen->Env().AddActor(last);
    m_manager->SetBlock(1, DevoveBlockManager::kColumnCells - 1, last, 1);
    m_screen->Frame();
    EXPECT_TRUE(Struck(last)) << "the last row of the columns is walked";
}

// --- The grid's own rules: set-up by mode, placing and clearing, summons and the sinking tower.

class DevoveBlockGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        tbRandom::Seed(7);
        BlockTestKit::WriteBundles();
        m_screen = std::make_unique<ObjectTestScreen>(0, BlockTestKit::Layers());
        m_room.GetCenterRef() = tbVector3(0.0f, 0.0f, 0.0f);
        m_room.GetHalfExtentsRef() = tbVector3(20.0f, 12.0f, 0.0f);
        m_grid = DevoveBlockManager::Create();
    }
    void TearDown() override {
        DevoveBlockManager::Destroy();
        m_screen.reset();
    }
    int32 CountBlocks(bool owned) const {
        int32 count = 0;
        for (int32 r = 0; r < DevoveBlockManager::kTilesRow; ++r) {
            for (int32 c = 0; c < DevoveBlockManager::kTilesCol; ++c) {
                if (m_grid->GetTileBlock(r, c) && m_grid->IsTileOwned(r, c) == owned) ++count;
            }
        }
        return count;
    }
    static bool Breaking(BlockObject* block) { return block->IsBreakPending() || block->IsBreaking(); }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    tbShape m_room;
    DevoveBlockManager* m_grid = nullptr;
};

TEST_F(DevoveBlockGridTest, SetupShapesTheGridByMode) {
    struct Case {
        bool arena, hesmalin, king;
        int32 mode, rows, cols, floor;
        f32 originX, originY;
        bool renderer;
    };
    const Case cases[] = {
        {false, false, false, 8, 9, 23, 5 * 23, -17.6f, 5.6f, false},
        {true, false, false, 8, 8, 23, 0, -17.6f, 5.6f, false},
        {false, true, false, 9, 17, 25, 13 * 25, -19.2f, 5.6f, true},
        {false, true, true, 10, 17, 25, 13 * 25, -19.2f, -2.4f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 10 + c.arena);
        m_grid->Setup(&m_screen->Env(), m_room, c.arena, c.hesmalin, false, c.king);
        EXPECT_EQ(m_grid->GetGridMode(), c.mode);
        EXPECT_EQ(m_grid->GetRows(), c.rows);
        EXPECT_EQ(m_grid->GetCols(), c.cols);
        EXPECT_EQ(CountBlocks(true), c.floor);
        EXPECT_NEAR(m_grid->GetOrigin().x, c.originX, 1e-4f);
        EXPECT_NEAR(m_grid->GetOrigin().y, c.originY, 1e-4f);
        EXPECT_EQ(m_grid->GetRenderer() != nullptr, c.renderer);
        EXPECT_TRUE(m_grid->IsFullRowRequested());
        if (c.floor > 0) {
            BlockObject* floor = m_grid->GetTileBlock(4, 0);
            ASSERT_NE(floor, nullptr);
            EXPECT_EQ(floor->GetParent(), nullptr) << "floor blocks stay off the screen";
            EXPECT_EQ(floor->GetKind(), c.mode);
            EXPECT_NEAR(floor->GetPosition().y, c.originY - 6.4f + floor->GetHalfExtents().y, 1e-4f);
        }
    }
}

TEST_F(DevoveBlockGridTest, PlacingReplacesOlderBlocksAndCheckFreeRefusesCoveredSpans) {
    m_grid->Setup(&m_screen->Env(), m_room, true, false, false, false);
    ASSERT_TRUE(m_grid->PlaceBlock(5, 4, false));
    BlockObject* older = m_grid->GetTileBlock(5, 4);
    ASSERT_NE(older, nullptr);
    EXPECT_EQ(older->GetParent() != nullptr, true) << "summoned blocks are on the screen";
    for (int32 r : {5, 4}) {
        for (int32 c : {4, 5}) EXPECT_TRUE(m_grid->IsCovered(r, c));
    }
    int32 tops[DevoveBlockManager::kTilesCol];
    m_grid->GetColumnTops(tops);
    EXPECT_EQ(tops[3], 8);
    EXPECT_EQ(tops[4], 4);
    EXPECT_EQ(tops[5], 4);

    // With checkFree a block is refused when a tile from one row below to two above is covered.
    struct Case {
        int32 row, col;
        bool placed;
    };
    const Case cases[] = {{3, 4, false}, {6, 4, false}, {7, 5, false}, {5, 3, false},
                          {8, 4, true},  {2, 4, true},  {5, 6, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(m_grid->PlaceBlock(c.row, c.col, true), c.placed) << c.row << ", " << c.col;
    }
    // Those placed did not touch the older block: its footprint is not theirs.
    EXPECT_FALSE(Breaking(older));

    // A block over the older block's own tile replaces it: the older one breaks and frees its
    // footprint's tiles that hold no block.
    ASSERT_TRUE(m_grid->PlaceBlock(5, 4, false));
    EXPECT_TRUE(Breaking(older));
    EXPECT_NE(m_grid->GetTileBlock(5, 4), older);
    EXPECT_TRUE(m_grid->IsCovered(4, 5));

    // Tiles outside the grid are refused, not written.
    EXPECT_FALSE(m_grid->PlaceBlock(0, 2, false)) << "the footprint's upper row would be -1";
    EXPECT_FALSE(m_grid->PlaceBlock(6, DevoveBlockManager::kTilesCol - 1, false));
    EXPECT_FALSE(m_grid->PlaceBlock(DevoveBlockManager::kTilesRow, 2, false));
}

TEST_F(DevoveBlockGridTest, SummonedBlocksBreakFloorBlocksAndClearingHandsEveryBlockOver) {
    m_grid->Setup(&m_screen->Env(), m_room, false, false, false, false);
    BlockObject* floor = m_grid->GetTileBlock(4, 1);
    ASSERT_TRUE(m_grid->PlaceBlock(5, 0, false));
    EXPECT_TRUE(Breaking(floor));
    EXPECT_NE(floor->GetParent(), nullptr) << "a broken floor block goes to the screen";
    EXPECT_EQ(CountBlocks(true), 5 * 23 - 4);

    m_grid->ClearSummoned();
    EXPECT_EQ(CountBlocks(false), 0);
    EXPECT_EQ(CountBlocks(true), 5 * 23 - 4) << "the floor stays";
    EXPECT_FALSE(m_grid->GetTileBlock(4, 2)->GetAnim()->IsVisible()) << "and is hidden";

    BlockObject* kept = m_grid->GetTileBlock(8, 22);
    m_grid->ClearAll();
    EXPECT_EQ(CountBlocks(true), 0);
    EXPECT_TRUE(Breaking(kept));
    EXPECT_NE(kept->GetParent(), nullptr);
    int32 tops[DevoveBlockManager::kTilesCol];
    m_grid->GetColumnTops(tops);
    for (int32 c = 0; c < 23; ++c) EXPECT_EQ(tops[c], 9);
    // The screen now owns the blocks: its frames break them and delete them.
    BlockTestKit::RunFor(*m_screen, 2.0f);
}

TEST_F(DevoveBlockGridTest, ABrokenBlockLeavesTheGridAtItsUpdate) {
    m_grid->Setup(&m_screen->Env(), m_room, false, false, false, false);
    BlockObject* floor = m_grid->GetTileBlock(6, 3);
    floor->RequestBreak(false);
    EXPECT_FALSE(m_grid->HasChanged());
    m_grid->Update(1.0f / 60.0f);
    EXPECT_TRUE(m_grid->HasChanged());
    EXPECT_EQ(m_grid->GetTileBlock(6, 3), nullptr);
    EXPECT_NE(floor->GetParent(), nullptr);
}

TEST_F(DevoveBlockGridTest, SummonsFillTheRowFirstThenDrawColumnsAndGiveUpOnRefusedOnes) {
    m_grid->Setup(&m_screen->Env(), m_room, true, false, false, false);
    m_grid->SummonBlocks(false, tbVector3(100.0f, 100.0f, 0.0f), tbVector3(0.5f, 0.5f, 0.0f));
    EXPECT_FALSE(m_grid->IsFullRowRequested());
    EXPECT_EQ(m_grid->GetBlockCount(), 8) << "columns 0, 3, ... 21";
    for (int32 c = 0; c < 22; c += 3) EXPECT_NE(m_grid->GetTileBlock(7, c), nullptr) << c;

    m_grid->ClearAll();
    EXPECT_EQ(m_grid->GetBlockCount(), 0);
    // Two blocks, one in each half of the columns; three in the thirds in front.
    m_grid->SummonBlocks(false, tbVector3(100.0f, 100.0f, 0.0f), tbVector3(0.5f, 0.5f, 0.0f));
    EXPECT_EQ(CountBlocks(false), 2);
    int32 tops[DevoveBlockManager::kTilesCol];
    m_grid->GetColumnTops(tops);
    int32 left = 0, right = 0;
    for (int32 c = 0; c < 11; ++c) left += tops[c] < 8;
    for (int32 c = 11; c < 23; ++c) right += tops[c] < 8;
    EXPECT_GE(left, 1);
    EXPECT_GE(right, 1);
    m_grid->ClearAll();
    m_grid->SummonBlocks(true, tbVector3(100.0f, 100.0f, 0.0f), tbVector3(0.5f, 0.5f, 0.0f));
    EXPECT_EQ(CountBlocks(false), 3);

    // A box standing low in every column refuses them all: the summon gives its blocks up.
    m_grid->ClearAll();
    const tbVector3 low(m_grid->GetOrigin().x + 0.8f + 1.6f * 11.0f, m_grid->GetOrigin().y - 1.6f - 1.6f * 7.0f, 0.0f);
    m_grid->SummonBlocks(true, low, tbVector3(40.0f, 0.5f, 0.0f));
    EXPECT_EQ(CountBlocks(false), 0);
}

TEST_F(DevoveBlockGridTest, ASummonNeverLandsABlockAboveAStandingBox) {
    m_grid->Setup(&m_screen->Env(), m_room, true, false, false, false);
    m_grid->SummonBlocks(false, tbVector3(100.0f, 100.0f, 0.0f), tbVector3());
    m_grid->ClearAll();
    // A box over every column whose lower edge is in row 3: blocks go to row 5 or lower.
    const tbVector3 at(m_grid->GetOrigin().x + 0.8f + 1.6f * 11.0f, m_grid->GetOrigin().y - 1.6f - 1.6f * 3.0f, 0.0f);
    int32 bottom[DevoveBlockManager::kTilesCol], top[DevoveBlockManager::kTilesCol];
    m_grid->FindColumnSpans(bottom, top, at, tbVector3(40.0f, 0.5f, 0.0f));
    EXPECT_EQ(bottom[0], 3);
    EXPECT_EQ(top[0], 3);
    m_grid->SummonBlocks(false, at, tbVector3(40.0f, 0.5f, 0.0f));
    // The first block takes the lower of the column top and two below the box; the second
    // goes two below the box itself.
    std::vector<int32> rows;
    for (int32 c = 0; c < DevoveBlockManager::kTilesCol; ++c) {
        for (int32 r = 0; r < DevoveBlockManager::kTilesRow; ++r) {
            if (m_grid->GetTileBlock(r, c)) rows.push_back(r);
        }
    }
    EXPECT_EQ(rows, (std::vector<int32>{7, 5}));
}

TEST_F(DevoveBlockGridTest, TheTowerDropsOneRowEachTimeTheCameraSinksPastItsTop) {
    m_grid->Setup(&m_screen->Env(), m_room, false, true, false, false);
    const tbGameCamera* camera = m_screen->Env().GetGameCamera();
    ASSERT_NE(camera, nullptr);
    // Lowers the camera in steps of 0.1 until row 0 lies less than 1.6 below its top edge.
    f32 cameraY = 0.0f;
    auto sink = [&]() {
        while (!camera->IsAboveView(m_grid->GetOrigin().y, -1.6f, 1.0f, false) && cameraY > -100.0f) {
            cameraY -= 0.1f;
            m_screen->MoveCamera(0.0f, cameraY);
        }
    };
    m_grid->Update(0.0f);
    const f32 originY = m_grid->GetOrigin().y;
    EXPECT_FLOAT_EQ(m_grid->GetOrigin().y, originY) << "the camera sees the grid's top";
    EXPECT_GT(m_grid->GetVisibleBlocks(), 0);

    BlockObject* firstFloor = m_grid->GetTileBlock(4, 7);
    BlockObject* secondFloor = m_grid->GetTileBlock(5, 7);
    for (int32 drop = 1; drop <= 4; ++drop) {
        SCOPED_TRACE(drop);
        sink();
        m_grid->Update(0.0f);
        EXPECT_NEAR(m_grid->GetOrigin().y, originY - 1.6f * f32(drop), 1e-3f) << "one row per update";
        EXPECT_EQ(m_grid->GetTileBlock(4 - drop, 7), firstFloor) << "the rows moved up";
        EXPECT_EQ(CountBlocks(true), (13 + drop) * 25) << "a fresh row at the bottom";
        EXPECT_EQ(m_grid->GetTileBlock(16, 7)->GetParent(), nullptr);
    }
    EXPECT_EQ(m_grid->GetTileBlock(16, 7)->GetInstanced(), nullptr)
        << "past the renderer's 400 slots a block draws itself";
    EXPECT_EQ(m_grid->GetTileBlock(15, 7)->GetInstanced(), m_grid->GetRenderer());
    m_grid->Update(0.0f);
    EXPECT_NEAR(m_grid->GetOrigin().y, originY - 6.4f, 1e-3f) << "no drop while the camera stands";

    sink();
    m_grid->Update(0.0f);
    EXPECT_TRUE(Breaking(firstFloor)) << "the row dropping off the top breaks";
    EXPECT_NE(firstFloor->GetParent(), nullptr) << "and goes to the screen";
    EXPECT_EQ(m_grid->GetTileBlock(0, 7), secondFloor);
}

}  // namespace

}  // namespace DevoveBlockManagerTests
