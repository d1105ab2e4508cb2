// The developer totals: each column on fixture levels, treasure-id cells and collision lines,
// unreadable levels, and the 5 s hold before any key leaves.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "MenuTestScope.h"
#include "app/tbGameFlow.h"
#include "devscreens/MoneyTotalEnv.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "tbLevelWriter.h"
#include "tbLogCapture.h"
#include "text/tbTextComponent.h"

namespace MoneyTotalEnvTests {

namespace {

using Point = tbLevelWriter::SpawnPoint;

int32 NoWorlds(int32, int32) { return 0; }

Point Entry(uint16 type, std::vector<tbLevelWriter::Property> properties = {}, uint8 flags = 0) {
    Point p;
    p.type = type;
    p.flags = flags;
    p.properties = std::move(properties);
    return p;
}

class MoneyTotalEnvTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scope.Ok()) << m_scope.Error();
        tbGameFlow::SetWorldFactory(&NoWorlds);
        g_saveSlot.uPlayerType = 0;
    }
    std::string WriteLevel(const std::string& name, const std::vector<Point>& points,
                           const std::vector<tbLevelWriter::Shape>& rooms = {}) {
        tbLevelWriter writer;
        for (const Point& p : points) writer.AddSpawnPoint(p);
        if (!rooms.empty()) writer.AddCollisionLayer({"rooms", 0, 4, rooms});
        const std::string path = "levels/fixture_" + name + ".lvb";
        std::string error;
        EXPECT_TRUE(writer.WriteFile(m_scope.Folder() + "/" + path, &error)) << error;
        return path;
    }
    MoneyTotalEnv::LevelTotals Read(const std::string& path, int32 campaign) {
        MoneyTotalEnv::LevelTotals totals;
        EXPECT_TRUE(MoneyTotalEnv::ReadLevel(path.c_str(), campaign, &totals)) << path;
        return totals;
    }
    MenuTestScope m_scope;
};

}  // namespace

TEST_F(MoneyTotalEnvTest, ColumnsCountTheirEntriesOnAFixtureLevel) {
    const std::string path =
        WriteLevel("columns",
                   {Entry(20, {{"MONEYDROP", "500"}, {"MERIT", "1"}}), Entry(25), Entry(25), Entry(72, {{"SONG", "3"}}),
                    Entry(20, {{"SONG", "5"}}), Entry(196), Entry(196), Entry(104, {{"FISH", "devoveCoin"}}),
                    Entry(104, {{"FISH", "trout"}}), Entry(242), Entry(366), Entry(323), Entry(323),
                    Entry(269, {{"ORDER", "2"}}), Entry(269, {{"ORDER", "3"}}),
                    // Only in the alchemist's campaign: the first hero's totals skip it.
                    Entry(242, {}, 0x8)},
                   {{0, 0, 800, 240, 0, 0}, {0, 240, 400, 720, 0, 1}});
    const MoneyTotalEnv::LevelTotals totals = Read(path, 1);
    EXPECT_EQ(totals.value[MoneyTotalEnv::kColumn_Checkpoints], 2);
    EXPECT_EQ(totals.value[MoneyTotalEnv::kColumn_Songs], 2);
    EXPECT_EQ(totals.songs, (std::vector<uint32>{3, 5}));
    EXPECT_EQ(totals.value[MoneyTotalEnv::kColumn_Coins], 3);
    EXPECT_EQ(totals.value[MoneyTotalEnv::kColumn_Skulls], 1);
    EXPECT_EQ(MoneyTotalEnv::FormatCell(MoneyTotalEnv::kColumn_Warps, totals), "BS");
    EXPECT_EQ(MoneyTotalEnv::FormatCell(MoneyTotalEnv::kColumn_OrderedCoins, totals), "2");
    EXPECT_EQ(totals.value[MoneyTotalEnv::kColumn_Screens], 2 + 3);
    EXPECT_EQ(Read(path, 2).value[MoneyTotalEnv::kColumn_Skulls], 2);

    // A chest dropping 500 with a merit is worth 300 of the money column.
    const std::string chest = WriteLevel("chest", {Entry(20, {{"MONEYDROP", "500"}, {"MERIT", "1"}})});
    EXPECT_EQ(Read(chest, 1).value[MoneyTotalEnv::kColumn_Money], 300);
}

TEST_F(MoneyTotalEnvTest, WarpAndOrderCellsByCase) {
    const struct {
        const char* name;
        std::vector<Point> points;
        int32 column;
        const char* cell;
    } cases[] = {
        {"none", {}, MoneyTotalEnv::kColumn_Warps, "--"},
        {"back", {Entry(366)}, MoneyTotalEnv::kColumn_Warps, "B-"},
        {"bonus1", {Entry(366), Entry(323)}, MoneyTotalEnv::kColumn_Warps, "B-"},
        {"bonus2", {Entry(323), Entry(323)}, MoneyTotalEnv::kColumn_Warps, "-S"},
        {"repeat",
         {Entry(269, {{"ORDER", "1"}}), Entry(269, {{"ORDER", "2"}}), Entry(269, {{"ORDER", "2"}})},
         MoneyTotalEnv::kColumn_OrderedCoins,
         "3!!!"},
        {"zero",
         {Entry(269, {{"ORDER", "1"}}), Entry(269, {{"ORDER", "0"}})},
         MoneyTotalEnv::kColumn_OrderedCoins,
         "2!!!"},
        {"merit",
         {Entry(269, {{"ORDER", "4"}}), Entry(331, {{"MERIT", "4"}})},
         MoneyTotalEnv::kColumn_OrderedCoins,
         "1!!!"},
        {"fine",
         {Entry(269, {{"ORDER", "1"}}), Entry(269, {{"ORDER", "2"}})},
         MoneyTotalEnv::kColumn_OrderedCoins,
         "2"},
    };
    for (const auto& c : cases) {
        const std::string path = WriteLevel(c.name, c.points);
        EXPECT_EQ(MoneyTotalEnv::FormatCell(c.column, Read(path, 4)), c.cell) << c.name;
    }
}

TEST_F(MoneyTotalEnvTest, TreasureIdsCountAcrossLevelsAndLogCollisions) {
    const std::string a = WriteLevel("idsA", {Entry(11, {{"RIROZUDOID", "7"}}), Entry(137, {{"RIROZUDOID", "40"}}),
                                              Entry(30, {{"RIROZUDOID", "3"}})});
    const std::string b = WriteLevel("idsB", {Entry(373, {{"RIROZUDOID", "7"}}), Entry(269, {{"RIROZUDOID", "0"}})});
    uint8 counts[MoneyTotalEnv::kTreasureIdCount] = {};
    tbLogCapture log;
    EXPECT_TRUE(MoneyTotalEnv::CountTreasureIds(a.c_str(), "Level A", 1, counts));
    EXPECT_FALSE(log.Contains("Collision"));
    EXPECT_TRUE(MoneyTotalEnv::CountTreasureIds(b.c_str(), "Level B", 1, counts));
    EXPECT_EQ(counts[7], 2);
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(counts[3], 0) << "type 30 carries no treasure id";
    EXPECT_TRUE(log.Contains("RIROZUDOID Collision(7) - Found again in Level B\n"));
    EXPECT_TRUE(log.Contains("Level A RIROZUDOIDs :  7 40\n"));

    // A level that cannot be read gives an empty row and a log line.
    tbLogCapture missing;
    MoneyTotalEnv::LevelTotals totals;
    EXPECT_FALSE(MoneyTotalEnv::ReadLevel("levels/fixture/absent.lvb", 1, &totals));
    EXPECT_FALSE(MoneyTotalEnv::CountTreasureIds("levels/fixture/absent.lvb", "Absent", 1, counts));
    EXPECT_TRUE(missing.Contains("could not read levels/fixture/absent.lvb"));
    EXPECT_EQ(MoneyTotalEnv::FormatCell(MoneyTotalEnv::kColumn_Money, totals), "");
}

TEST_F(MoneyTotalEnvTest, ScreensOverTheSampleDataDrawAndHoldTheirKeysForFiveSeconds) {
    {
        MoneyTotalEnv money(MoneyTotalEnv::kMode_Money);
        EXPECT_NE(money.FindText("MONEY"), nullptr);
        EXPECT_NE(money.FindText("SONGS"), nullptr);
        EXPECT_NE(money.FindText("Plains Intro"), nullptr);
        // The first stage's archive is mounted for the read: its row has figures (the rival
        // knight at its end is worth 1000 of them).
        EXPECT_NE(money.FindText("3172"), nullptr);
        EXPECT_NE(money.FindText("Game Total"), nullptr);
        money.Update(MenuTestScope::kStep);
    }
    {
        g_saveSlot.uPlayerType = 3;
        MoneyTotalEnv ids(MoneyTotalEnv::kMode_TreasureIds);
        EXPECT_EQ(ids.GetCampaign(), 4);
        EXPECT_NE(ids.FindText("Zuvazudu Indexes\nID(Count)"), nullptr);
        const tbTextComponent* cell = ids.FindText("31(0)");
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetColor(), 0xff404040u);
        g_saveSlot.uPlayerType = 0;
    }
    MoneyTotalEnv cards(MoneyTotalEnv::kMode_Cards);
    EXPECT_EQ(cards.GetTexts().size(), 1u) << "no card data: the header alone";
    m_scope.Key(SDL_SCANCODE_RETURN, true);
    for (int32 i = 0; i < 290; ++i) {
        m_scope.Frame();
        cards.Update(MenuTestScope::kStep);
    }
    EXPECT_FALSE(tbGameFlow::IsChangingState()) << "a key held from the start is only a press once";
    m_scope.Key(SDL_SCANCODE_RETURN, false);
    m_scope.Frame();
    cards.Update(MenuTestScope::kStep);
    for (int32 i = 0; i < 20; ++i) {
        m_scope.Frame();
        cards.Update(MenuTestScope::kStep);
    }
    EXPECT_FALSE(tbGameFlow::IsChangingState());
    m_scope.Key(SDL_SCANCODE_RETURN, true);
    m_scope.Frame();
    cards.Update(MenuTestScope::kStep);
    EXPECT_TRUE(tbGameFlow::IsChangingState());
    EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_MENU_SPLASH);
}

}  // namespace MoneyTotalEnvTests
