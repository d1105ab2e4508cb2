// Money values of the levels' objects: the rows of the value table, the spawn keys, the hero rules and the
// session's multipliers, with values that stop at the 32-bit limit.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "app/tbGameFlow.h"
#include "core/tbHash.h"
#include "framework/GameStateTable.h"
#include "framework/RivalUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkLevelHooks.h"
#include "minigames/FishingDefines.h"
#include "scene/tbPropertyList.h"
#include "scene/tbSpawnPoint.h"

namespace RivalUtilTests {

namespace {

/// A spawn point with the given keys; it keeps its own texts.
class KeyedPoint {
public:
    using Keys = std::vector<std::pair<std::string, std::string>>;
    explicit KeyedPoint(Keys keys) : m_keys(std::move(keys)) {
        for (const auto& key : m_keys) m_props.push_back({tbHash::HashString(key.first.c_str()), key.second.c_str()});
        m_point.Init(nullptr, tbSpawnPointDef(0).Properties(m_props.data(), uint32(m_props.size())));
    }
    const tbSpawnPoint* operator->() const { return &m_point; }
    const tbSpawnPoint* Get() const { return &m_point; }

private:
    std::vector<std::pair<std::string, std::string>> m_keys;
    std::vector<tbProperty> m_props;
    tbSpawnPoint m_point;
};

void GoToState(int32 state) {
    tbGameFlow::Reset();
    tbGameFlow::ChangeState(state, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
    for (int32 i = 0; i < 20 && (tbGameFlow::GetState() != state || tbGameFlow::IsChangingState()); ++i) {
        tbGameFlow::Update(0.05f);
    }
}

class RivalUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        GoToState(GAMESTATE_PLAINS);
        g_sessionManager.Reset();
        g_sessionManager.SetFlagsActive(true);
        g_saveSlot = SaveData();
        gkLevelHooks::Get().getFishingCatchKind = &FishingDefines::GetCatchKind;
    }
    void TearDown() override {
        g_sessionManager.ClearFlags();
        g_sessionManager.SetMoneyDoubling(0);
        gkLevelHooks::Get() = gkLevelHooks();
        tbGameFlow::Reset();
    }
};

using Keys = std::vector<std::pair<std::string, std::string>>;

TEST_F(RivalUtilTest, ValuesByTypeAndKeys) {
    const struct {
        int32 type;
        bool point;
        Keys keys;
        int32 value;
    } cases[] = {
        {6, false, {}, 5},
        {375, false, {}, 5},
        {350, false, {}, 10},
        {322, false, {}, 15},
        {72, false, {}, 500},
        {130, false, {}, 5000},
        {197, false, {}, 2000},
        {39, true, {{"MONEYDROP", "900"}}, 0},
        {9999, false, {}, 0},
        {2, false, {}, 0},
        {13, false, {}, 150},
        {13, true, {{"DIGTHROUGHFLOOR", "1"}}, 0},
        {18, false, {}, 100},
        {18, true, {{"type", "master"}}, 200},
        {18, true, {{"type", "dasher"}}, 120},
        {18, true, {{"type", "tosser"}}, 160},
        {18, true, {{"type", "MASTER"}}, 100},
        {20, false, {}, 0},
        {20, true, {{"MONEYDROP", "500"}, {"MERIT", "1"}}, 300},
        {20, true, {{"MONEYDROP", "150"}, {"MERIT", "1"}}, 150},
        {20, true, {{"MONEYDROP", "250"}, {"LOOTDROP", "decreeHeal"}}, 50},
        {331, true, {{"MONEYDROP", "250"}, {"LOOTDROP", "decreeFly"}}, 50},
        {256, true, {{"MONEYDROP", "250"}, {"LOOTDROP", "potion"}}, 0},
        {20, true, {{"MONEYDROP", "250"}}, 250},
        {25, false, {}, 0},
        {25, true, {{"VALUE", "3"}}, 500},
        {25, true, {{"VALUE", "0"}}, 210},
        {25, true, {{"VALUE", "6"}}, 0},
        {25, true, {{"VALUE", "-1"}}, 0},
        {25, true, {{"VALUE", "3"}, {"UNBREAKABLE", "TRUE"}}, 0},
        {137, true, {{"TYPE", "5"}}, 200},
        {137, true, {}, 1},
        {137, false, {}, 0},
        {373, true, {{"TYPE", "6"}}, 0},
        {112, false, {}, 45},
        {112, true, {{"MONEYDROP", "70"}}, 70},
        {445, true, {}, 150},
        {445, true, {{"MONEYDROP", "7"}}, 7},
        {142, true, {{"FIRE", "1"}}, 15},
        {142, false, {}, 10},
        {150, false, {}, 1000},
        {150, true, {{"bossType", "1"}}, 1500},
        {150, true, {{"bossType", "2"}}, 2500},
        {351, false, {}, 0},
        {351, true, {{"RESPAWN", "1"}, {"SPIT", "1"}}, 5},
        {351, true, {{"SPIT", "1"}}, 0},
        {351, true, {}, 5},
        {124, true, {{"bossType", "1"}}, 1500},
    };
    for (const auto& c : cases) {
        const KeyedPoint point(c.keys);
        EXPECT_EQ(RivalUtil::GetMoneyValue(c.type, c.point ? point.Get() : nullptr), c.value)
            << c.type << (c.keys.empty() ? "" : " " + c.keys[0].first + "=" + c.keys[0].second);
    }
}

TEST_F(RivalUtilTest, ValuesByHero) {
    const struct {
        int32 type;
        int32 values[4];  ///< first hero, alchemist, reaper, king
    } cases[] = {
        {176, {6000, 6000, 6000, 1500}}, {28, {1500, 1500, 1000, 1500}}, {122, {3500, 3500, 3000, 2500}},
        {87, {15, 15, 0, 15}},           {107, {0, 0, 200, 500}},        {160, {5000, 5000, 5000, 3500}},
    };
    for (const auto& c : cases) {
        for (uint32 hero = 0; hero < 4; ++hero) {
            g_saveSlot.uPlayerType = hero;
            EXPECT_EQ(RivalUtil::GetMoneyValue(c.type, nullptr), c.values[hero]) << c.type << " hero " << hero;
        }
    }
    const KeyedPoint boss(Keys{{"bossType", "1"}});
    const KeyedPoint doder(Keys{{"bossType", "2"}});
    g_saveSlot.uPlayerType = 3;
    EXPECT_EQ(RivalUtil::GetMoneyValue(124, boss.Get()), 2500);
    EXPECT_EQ(RivalUtil::GetMoneyValue(329, boss.Get()), 2500);
    EXPECT_EQ(RivalUtil::GetMoneyValue(124, nullptr), 1500);
    g_saveSlot.uPlayerType = 2;
    EXPECT_EQ(RivalUtil::GetMoneyValue(150, doder.Get()), 3000);
}

TEST_F(RivalUtilTest, MultipliersApplyInTurn) {
    const struct {
        std::vector<int32> flags;
        bool doubling;
        int32 state;
        int32 value;  ///< of a base value of 5
    } cases[] = {
        {{108, 112}, false, GAMESTATE_PLAINS, 100},
        {{109}, false, GAMESTATE_DREAM_SEQUENCE, 75},
        {{}, true, GAMESTATE_PLAINS, 10},
        {{108, 109, 110, 111, 112}, true, GAMESTATE_DREAM_SEQUENCE, 5 * 2 * 5 * 2 * 3 * 4 * 5 * 10},
        {{113}, false, GAMESTATE_PLAINS, 5},
    };
    for (const auto& c : cases) {
        GoToState(c.state);
        g_sessionManager.ClearFlags();
        for (int32 flag : c.flags) g_sessionManager.SetFlag(flag, true);
        g_sessionManager.SetMoneyDoubling(c.doubling ? 1 : 0);
        EXPECT_EQ(RivalUtil::GetMoneyValue(6, nullptr), c.value) << c.flags.size() << " flags in state " << c.state;
    }
}

TEST_F(RivalUtilTest, LargeValuesStopAtTheLimit) {
    for (int32 flag = 108; flag <= 112; ++flag) g_sessionManager.SetFlag(flag, true);
    const KeyedPoint rich(Keys{{"MONEYDROP", "2000000000"}});
    const KeyedPoint debt(Keys{{"MONEYDROP", "-2000000000"}});
    EXPECT_EQ(RivalUtil::GetMoneyValue(20, rich.Get()), INT_MAX);
    EXPECT_EQ(RivalUtil::GetMoneyValue(20, debt.Get()), INT_MIN);
    g_sessionManager.ClearFlags();
    EXPECT_EQ(RivalUtil::GetMoneyValue(20, rich.Get()), 2000000000);
}

TEST_F(RivalUtilTest, FishingPointsAreWorthTheirCatch) {
    const struct {
        Keys keys;
        uint32 hero;
        bool flag108;
        int32 value;
    } cases[] = {
        {{{"FISH", "golden"}}, 0, false, 350},
        {{{"FISH", "diamond"}}, 0, false, 200},
        {{{"FISH", "diamond"}}, 0, true, 800},  // 200 x 2 inside, x 2 again
        {{{"SONG", "3"}}, 0, false, 500},
        {{{"FISH", "devoveCoin"}}, 0, false, 0},
        {{{"FISH", "healthPotion"}}, 0, false, 350},  // a golden fish outside the alchemist's campaign
        {{{"FISH", "healthPotion"}}, 1, false, 0},
        {{{"FISH", "small"}, {"DVK_FISH", "golden"}}, 1, false, 350},
        {{{"FISH", "small"}, {"DVK_FISH", "golden"}}, 0, false, 0},
        {{{"FISH", "nothing"}}, 0, false, 0},
        {{}, 0, false, 0},
    };
    for (const auto& c : cases) {
        g_saveSlot.uPlayerType = c.hero;
        g_sessionManager.SetFlag(108, c.flag108);
        const KeyedPoint spot(c.keys);
        EXPECT_EQ(RivalUtil::GetMoneyValue(104, spot.Get()), c.value)
            << (c.keys.empty() ? "no keys" : c.keys[0].first + "=" + c.keys[0].second) << " hero " << c.hero;
    }
    EXPECT_EQ(RivalUtil::GetMoneyValue(104, nullptr), 0);
}

}  // namespace

}  // namespace RivalUtilTests
