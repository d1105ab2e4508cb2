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
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "combat/CombatEnv.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "objects/BlockObject.h"
#include "objects/DevoveBlockManager.h"
#include "scene/tbActorRef.h"
#include "tbGLTestContext.h"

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
        auto* block = new BlockObject(&m_screen->Env(), nullptr, tbVector3(x, -0.8f, 0.0f), BlockObject::kKind_Devove,
                                      BlockObject::kVariant_Small, 0, nullptr);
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
    BlockObject* last = new BlockObject(&m_screen->Env(), nullptr, tbVector3(0.5f, -0.8f, 0.0f),
                                        BlockObject::kKind_Devove, BlockObject::kVariant_Small, 0, nullptr);
    m_screen->Env().AddActor(last);
    m_manager->SetBlock(1, DevoveBlockManager::kColumnCells - 1, last, 1);
    m_screen->Frame();
    EXPECT_TRUE(Struck(last)) << "the last row of the columns is walked";
}

}  // namespace

}  // namespace DevoveBlockManagerTests
