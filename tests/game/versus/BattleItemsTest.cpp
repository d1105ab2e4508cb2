// The versus match's items as the battle core deals them: the spawner's drops by item
// frequency and the set-up's item bits, where they land, the platters' loot draw and what the
// roulette rules change in the set-up and in their match.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <set>

#include "ObjectTestScreen.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "scene/tbActor.h"
#include "tbGLTestContext.h"
#include "versus/BattleItemSpawner.h"
#include "versus/BattleItemTable.h"
#include "versus/BattleManager.h"
#include "versus/BattlePlatterLoot.h"
#include "versus/BattleRouletteEffects.h"
#include "versus/BattleRouletteRules.h"
#include "versus/BattleSettings.h"

namespace BattleItemsTests {

namespace {

constexpr f32 kStep = 1.0f / 60.0f;
constexpr int32 kPotionRow = 7, kMagnetRow = 8, kChickenRow = 0, kAppleRow = 2;

/// Keeps only the given rows of the item table in play.
void KeepRows(std::initializer_list<int32> rows) {
    BattleSettings::GetOptions().itemEnableMask = 0;
    for (int32 row : rows) BattleSettings::SetItemEnabled(BattleItemTable::Get(row)->itemId, true);
}

class BattleItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        BattleSettings::Reset();
        BattleSettings::ResetOptions();
        BattleRouletteEffects::RestoreSetup();
        m_screen = std::make_unique<ObjectTestScreen>(gkEnv::kMode_Battle);
        s_made.clear();
        s_rows.clear();
        BattleItemSpawner::SetItemMaker(&CountingMaker);
    }
    void TearDown() override {
        BattleItemSpawner::SetItemMaker(m_installed);
        m_screen.reset();
        BattleSettings::ResetOptions();
        g_sessionManager.Reset();
    }
    /// Runs the spawner for `seconds` of a running match; the rows it dropped.
    std::vector<int32> Run(BattleItemSpawner& spawner, f32 seconds) {
        for (f32 t = 0.0f; t < seconds; t += kStep) spawner.Update(&m_screen->Env(), kStep, true);
        return s_rows;
    }
    static tbActor* CountingMaker(gkEnv* env, int32 row, const tbVector3& position) {
        auto* actor = new tbActor(env, nullptr);
        actor->SetPosition(position);
        env->AddActor(actor);
        s_made.push_back(actor);
        s_rows.push_back(row);
        return actor;
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    BattleItemSpawner::ItemMaker m_installed = BattleItemSpawner::GetItemMaker();
    static std::vector<tbActor*> s_made;
    static std::vector<int32> s_rows;
};
std::vector<tbActor*> BattleItemsTest::s_made;
std::vector<int32> BattleItemsTest::s_rows;

TEST_F(BattleItemsTest, ItemsDropByFrequencyOnlyWithTheSwitchOnAndABitInPlay) {
    const tbVector3 floor[2] = {{-6.0f, -5.0f, 0.0f}, {6.0f, -5.0f, 0.0f}};
    const struct {
        int32 frequency;
        bool itemsOn;
        bool anyRow;
        int32 drops;  ///< in 30 s of match, the drops kept in play
    } cases[] = {
        {3, true, true, 4},   // every 7 s, up to the four in play at once
        {2, true, true, 2},   // every 14 s
        {1, true, true, 1},   // every 24 s
        {0, true, true, 0},   // never
        {3, false, true, 0},  // the items switch is off
        {3, true, false, 0},  // no row has both bits
    };
    for (const auto& c : cases) {
        BattleSettings::Options& o = BattleSettings::GetOptions();
        o.itemFrequency = c.frequency;
        o.itemsOn = c.itemsOn;
        if (c.anyRow) {
            KeepRows({kPotionRow});
        } else {
            KeepRows({});
        }
        s_rows.clear();
        BattleItemSpawner spawner;
        spawner.Setup(nullptr, floor, 2);
        EXPECT_EQ(int32(Run(spawner, 30.0f).size()), c.drops) << c.frequency << " " << c.itemsOn << " " << c.anyRow;
        EXPECT_EQ(spawner.GetLiveCount(), c.drops);
    }
}

TEST_F(BattleItemsTest, NothingDropsBeforeTheMatchRunsAndATakenItemFreesItsPlace) {
    BattleSettings::GetOptions().itemFrequency = 3;
    KeepRows({kPotionRow});
    BattleItemSpawner spawner;
    const tbVector3 floor(0.0f, -5.0f, 0.0f);
    spawner.Setup(nullptr, &floor, 1);
    for (int32 i = 0; i < 60 * 30; ++i) spawner.Update(&m_screen->Env(), kStep, false);
    EXPECT_TRUE(s_rows.empty()) << "the line-up and a decided match drop nothing";
    Run(spawner, 7.5f);
    ASSERT_EQ(s_rows.size(), 1u) << "the first comes one interval into the fight";
    // Over the floor: above a respawner, within the spread to either side.
    const tbVector3 at = s_made[0]->GetPosition();
    EXPECT_NEAR(at.y, floor.y + BattleItemSpawner::kFloorLift, 1e-4f);
    EXPECT_LE(std::fabs(at.x - floor.x), BattleItemSpawner::kFloorSpread);
    Run(spawner, 25.0f);
    ASSERT_EQ(s_rows.size(), 4u);
    Run(spawner, 10.0f);
    EXPECT_EQ(s_rows.size(), 4u) << "a full arena skips its drops";
    s_made[0]->SetFlag(tbActor::kFlag_DestroyPending);
    Run(spawner, 7.5f);
    EXPECT_EQ(s_rows.size(), 5u) << "a taken item makes room for the next";
}

TEST_F(BattleItemsTest, ARowWithEitherBitClearedIsNeverDrawn) {
    BattleSettings::Options& o = BattleSettings::GetOptions();
    o.itemEnableMask = o.itemAvailableMask = 0xFFFFFFFFu;
    BattleSettings::SetItemEnabled(BattleItemTable::Get(kPotionRow)->itemId, false);
    o.itemAvailableMask &= ~(1u << uint32(BattleItemTable::Get(kMagnetRow)->itemId));
    std::set<int32> drawn;
    for (int32 i = 0; i < 1000; ++i) drawn.insert(BattleItemSpawner::PickRow(f32(i) / 1000.0f));
    EXPECT_EQ(drawn.size(), size_t(BattleItemTable::kItemCount - 2)) << "every other row comes up";
    EXPECT_EQ(drawn.count(kPotionRow), 0u) << "its enable bit is clear";
    EXPECT_EQ(drawn.count(kMagnetRow), 0u) << "its availability bit is clear";
    KeepRows({});
    EXPECT_EQ(BattleItemSpawner::PickRow(0.5f), -1);
}

TEST_F(BattleItemsTest, APlatterDrawsItsLootFromThePlatterItemsInPlay) {
    const int32 kApple = 0, kChicken = 2, kBomb = 3, kFlyingChicken = 8;
    KeepRows({kChickenRow, kAppleRow});
    // Chicken 4 against apple 5: the chicken below 4/9, the apple above.
    const struct {
        f32 unit;
        bool targets;
        int32 kind;
    } cases[] = {{0.0f, false, kChicken}, {0.44f, false, kChicken}, {0.45f, false, kApple}, {1.0f, false, kApple},
                 {0.8f, true, kApple},    {0.84f, true, 9},         {1.0f, true, 9}};
    for (const auto& c : cases)
        EXPECT_EQ(BattlePlatterLoot::Choose(c.unit, c.targets), c.kind) << c.unit << " " << c.targets;
    KeepRows({});
    EXPECT_EQ(BattlePlatterLoot::Choose(0.5f, false), BattlePlatterLoot::kNoLoot) << "no platter item: it opens empty";
    EXPECT_EQ(BattlePlatterLoot::Choose(0.5f, true), BattlePlatterLoot::kNoLoot);
    // Every platter row in play: each of its kinds comes up, nothing else.
    BattleSettings::GetOptions().itemEnableMask = 0xFFFFFFFFu;
    std::set<int32> kinds;
    for (int32 i = 0; i <= 100; ++i) kinds.insert(BattlePlatterLoot::Choose(f32(i) / 100.0f, false));
    EXPECT_EQ(kinds, (std::set<int32>{kApple, kChicken, kBomb, kFlyingChicken}));
    EXPECT_NE(m_screen->Env().GetBattleManager(), nullptr);
    auto* manager = static_cast<BattleManager*>(m_screen->Env().GetBattleManager());
    EXPECT_NE(manager->ChoosePlatterLoot(tbVector3()), BattleManager::kNoPlatterLoot);
}

TEST_F(BattleItemsTest, RouletteRulesChangeTheSetUpAndPutItBack) {
    BattleSettings::Options& o = BattleSettings::GetOptions();
    o.stock = 5;
    o.itemFrequency = 1;
    // One stock: the stock alone changes.
    BattleSettings::SetRouletteRule(5);
    EXPECT_EQ(o.stock, 1);
    EXPECT_EQ(o.itemFrequency, 1);
    // Only magnets: the next rule first puts the stock back, then keeps the magnet alone, often.
    BattleSettings::SetRouletteRule(13);
    EXPECT_EQ(o.stock, 5);
    EXPECT_EQ(o.itemFrequency, 3);
    for (int32 row = 0; row < BattleItemTable::kItemCount; ++row)
        EXPECT_EQ(BattleItemSpawner::IsRowInPlay(row), row == kMagnetRow) << row;
    // No items and no hazards.
    BattleSettings::SetRouletteRule(BattleRouletteRules::kRule_Omega);
    EXPECT_FALSE(o.itemsOn);
    EXPECT_EQ(BattleSettings::GetHazardOption(), BattleSettings::kHazards_Off);
    EXPECT_EQ(o.itemEnableMask, 0xFFFFFFFFu) << "the magnets-only mask went back";
    // A field the screens changed since stays as they left it.
    BattleSettings::SetRouletteRule(5);
    o.stock = 0;
    BattleSettings::SetRouletteRule(0);
    EXPECT_EQ(o.stock, 0);
    EXPECT_TRUE(o.itemsOn);
    EXPECT_EQ(BattleSettings::GetHazardOption(), BattleSettings::kHazards_On);
    // The save keeps the player's own options, never a rule's.
    BattleSettings::SetMode(BattleSettings::kKind_Versus);
    BattleSettings::SetRouletteRule(13);
    BattleSettings::SetRouletteRule(5);
    BattleSettings::StoreOptionsInSave(false);
    EXPECT_EQ(g_saveRecord.sBattleStock, 0) << "the stock the screens left, not the rule's one";
    EXPECT_EQ(g_saveRecord.uItemRate, 1u);
    BattleSettings::SetRouletteRule(0);
}

TEST_F(BattleItemsTest, BackInTheRouletteAfterAMatchTheSetUpShowsThePlayersOwnStockAndTime) {
    BattleSettings::Options& o = BattleSettings::GetOptions();
    o.stock = 4;
    o.timeLimit = 2.0f;
    BattleSettings::EnterRouletteMode();
    BattleSettings::SetRouletteRule(BattleRouletteRules::kRule_SuddenDeath);
    EXPECT_EQ(o.stock, 1) << "the rule's, for its match";
    // The set-up comes back after the match: its greyed rows show what the player left there.
    BattleSettings::ResetForRoulette();
    EXPECT_TRUE(BattleSettings::IsRouletteActive());
    EXPECT_EQ(o.stock, 4);
    EXPECT_FLOAT_EQ(o.timeLimit, 2.0f);
}

TEST_F(BattleItemsTest, ARouletteRuleHoldsForItsMatchOnly) {
    BattleSettings::EnterRouletteMode();
    const struct {
        int32 rule;
        int32 flag;
        bool hud;
        bool quick;
    } cases[] = {
        {2, BattleRouletteEffects::kFlag_Giant, true, false},
        {18, BattleRouletteEffects::kFlag_HeavyDamage, true, false},
        {BattleRouletteRules::kRule_Hud, -1, false, false},
        {9, -1, true, true},
    };
    for (const auto& c : cases) {
        BattleSettings::SetRouletteRule(c.rule);
        m_screen.reset();
        m_screen = std::make_unique<ObjectTestScreen>(gkEnv::kMode_Battle);
        {
            auto* manager = static_cast<BattleManager*>(m_screen->Env().GetBattleManager());
            ASSERT_NE(manager, nullptr);
            manager->SetupArena(&m_screen->Env(), nullptr, nullptr);
            if (c.flag >= 0) {
                EXPECT_TRUE(g_sessionManager.IsFlagSet(c.flag)) << c.rule;
            }
            EXPECT_EQ(manager->IsHudVisible(), c.hud) << c.rule;
            EXPECT_EQ(BattleSettings::IsDisplayOn(), c.hud) << c.rule;
            EXPECT_EQ(manager->IsQuickRespawn(), c.quick) << c.rule;
        }
        m_screen.reset();
        if (c.flag >= 0) {
            EXPECT_FALSE(g_sessionManager.IsFlagSet(c.flag)) << "gone with its match: " << c.rule;
        }
        EXPECT_TRUE(BattleSettings::IsDisplayOn()) << c.rule;
    }
    // The pace rule runs the arena faster while nothing else slows it.
    BattleSettings::SetRouletteRule(3);
    m_screen = std::make_unique<ObjectTestScreen>(gkEnv::kMode_Battle);
    auto* manager = static_cast<BattleManager*>(m_screen->Env().GetBattleManager());
    manager->SetupArena(&m_screen->Env(), nullptr, nullptr);
    EXPECT_FLOAT_EQ(m_screen->Env().GetTimeScale(), 1.5f);
    EXPECT_TRUE(m_screen->Env().IsUsingTimeScale());
    manager->SetResult(true);
    manager->UpdateMatch(kStep);
    EXPECT_FALSE(m_screen->Env().IsUsingTimeScale()) << "a decided match runs at its own pace again";
    BattleSettings::SetRouletteRule(0);
}

}  // namespace

}  // namespace BattleItemsTests
