// The versus moves list: the move table, the page breaks per line height, the header places,
// the slot walk and the hold repeat, and the list built for a match (one slot, a changed practice
// fighter, a second page with its scroll bar, the greyed portraits of the slots not selected).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "MenuTestScope.h"
#include "anim/tbAnimComponent.h"
#include "framework/PaletteManager.h"
#include "framework/gkEnv.h"
#include "frontend/BattleMoveTable.h"
#include "frontend/BattleMovesMenu.h"
#include "frontend/MoveListPage.h"
#include "frontend/MoveListRow.h"
#include "menus/MenuVScrollBar.h"
#include "text/tbTextComponent.h"
#include "versus/BattleSettings.h"

namespace BattleMovesMenuTests {

namespace {

constexpr f32 kMovesFrame = 1.0f / 60.0f;

void MovesTestSlots(std::initializer_list<std::pair<int32, int32>> slots) {
    BattleSettings::Reset();
    for (int32 s = 0; s < BattleSettings::kSlotCount; ++s) BattleSettings::ClearSlot(s, false);
    for (const auto& slot : slots) {
        BattleSettings::GetSlot(slot.first)->character = slot.second;
        BattleSettings::GetSlot(slot.first)->activeCharacter = slot.second;
    }
}

}  // namespace

TEST(BattleMoveTableTest, EveryFighterHasOneRecordOpeningWithParryAndJump) {
    std::set<int32> fighters;
    for (const BattleMoveTable::Record& record : BattleMoveTable::kMoveTable) {
        EXPECT_TRUE(fighters.insert(record.fighter).second) << record.fighter;
        EXPECT_STREQ(record.moves[0].name, "battle_moves_general_parry");
        EXPECT_STREQ(record.moves[1].name, "battle_moves_general_jump");
        EXPECT_STREQ(record.moves[1].buttons, "battle_moves_general_jump_buttons");
        EXPECT_STREQ(record.moves[0].description, "");
    }
    EXPECT_EQ(fighters.size(), size_t(BattleMoveTable::kRecordCount));
    EXPECT_EQ(*fighters.begin(), 0);
    EXPECT_EQ(*fighters.rbegin(), 19);
    const struct { int32 fighter, moves; } counts[] = {{0, 6}, {2, 8}, {14, 11}, {19, 12}, {20, 0}, {-1, 0}};
    for (const auto& c : counts) EXPECT_EQ(BattleMoveTable::CountMoves(c.fighter), c.moves) << c.fighter;
}

TEST(BattleMovesLayoutTest, RowsBreakIntoAtMostThreePagesByLineHeight) {
    const struct {
        int32 count;
        bool cjk;
        int32 pages;
        int32 firstOnSecondPage;
    } cases[] = {
        {8, false, 1, -1},
        {12, false, 2, 9},
        {20, false, 3, 9},
        {12, true, 2, 6},
        // Three pages hold 18 CJK rows; the rest stay on the last page instead of a fourth.
        {20, true, 3, 6},
    };
    for (const auto& c : cases) {
        int32 lines[MoveListPage::kRowMax];
        for (int32& l : lines) l = 1;
        MoveListPage::Place places[MoveListPage::kRowMax];
        const f32 height = c.cjk ? BattleMovesMenu::kCjkLineHeight : BattleMovesMenu::kLineHeight;
        EXPECT_EQ(MoveListPage::Lay(lines, c.count, height, c.cjk, places), c.pages) << c.count << c.cjk;
        if (c.firstOnSecondPage < 0) continue;
        EXPECT_EQ(places[c.firstOnSecondPage - 1].page, 0);
        EXPECT_EQ(places[c.firstOnSecondPage].page, 1);
        EXPECT_EQ(places[c.firstOnSecondPage].lineOffset, 0);
        EXPECT_EQ(places[c.count - 1].page, c.pages - 1);
    }
    // A row of three lines pushes the next one down by two lines, and the page fills sooner.
    int32 lines[12] = {1, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    MoveListPage::Place places[12];
    EXPECT_EQ(MoveListPage::Lay(lines, 12, BattleMovesMenu::kLineHeight, false, places), 2);
    EXPECT_EQ(places[2].lineOffset, 4);
    EXPECT_EQ(places[7].page, 1);
}

TEST(BattleMovesLayoutTest, HeadersCentreOnTheScreenForOneToEightSlots) {
    for (int32 count = 1; count <= 8; ++count) {
        const f32 first = BattleMovesMenu::HeaderX(0, count), last = BattleMovesMenu::HeaderX(count - 1, count);
        EXPECT_FLOAT_EQ(first, -last) << count;
        EXPECT_FLOAT_EQ(last - first, 5.0f * f32(count - 1)) << count;
    }
    EXPECT_FLOAT_EQ(BattleMovesMenu::HeaderX(0, 1), 0.0f);
    EXPECT_FLOAT_EQ(BattleMovesMenu::HeaderX(0, 8), -17.5f);
}

TEST(BattleMovesLayoutTest, NextPlayingSlotWrapsAndEndsWhenNobodyPlays) {
    MovesTestSlots({{1, 0}, {4, 2}, {7, 3}});
    const struct {
        int32 from, step, to;
    } cases[] = {{1, 1, 4}, {4, 1, 7}, {7, 1, 1}, {1, -1, 7}, {4, -3, 1}, {4, 0, 4}, {0, 0, 1}, {3, 0, 4}};
    for (const auto& c : cases) EXPECT_EQ(BattleMovesMenu::NextPlayingSlot(c.from, c.step), c.to) << c.from << c.step;
    MovesTestSlots({});
    EXPECT_EQ(BattleMovesMenu::NextPlayingSlot(0, 0), -1);
    EXPECT_EQ(BattleMovesMenu::NextPlayingSlot(5, -1), -1);
}

TEST(BattleMovesLayoutTest, AHeldDirectionRepeatsAfterTheDelayThenSteadily) {
    BattleMovesMenu::KeyRepeat repeat;
    std::string acted;
    for (int32 frame = 0; frame < 48; ++frame) acted += repeat.Step(true, kMovesFrame) ? "x" : ".";
    // Frame 0, then 0.3 s (frame 18), then every 0.125 s (frames 26, 33, 41 or so).
    EXPECT_EQ(acted[0], 'x');
    EXPECT_EQ(acted.substr(1, 16), std::string(16, '.'));
    EXPECT_EQ(std::count(acted.begin(), acted.end(), 'x'), 5) << acted;
    EXPECT_FALSE(repeat.Step(false, kMovesFrame));
    EXPECT_TRUE(repeat.Step(true, kMovesFrame));
}

class BattleMovesMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scope.Ok()) << m_scope.Error();
        m_env = std::make_unique<gkEnv>(gkEnv::kMode_Battle);
    }
    void TearDown() override {
        m_menu.reset();
        m_env.reset();
    }
    void Open(int32 player) {
        m_menu = std::make_unique<BattleMovesMenu>(false, player, BattleMovesMenu::kState_List);
        Frames(2);
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) {
            m_scope.Frame();
            m_menu->Update(kMovesFrame);
        }
    }
    MenuTestScope m_scope;
    std::unique_ptr<gkEnv> m_env;
    std::unique_ptr<BattleMovesMenu> m_menu;
};

TEST_F(BattleMovesMenuTest, OneSlotShowsNoSlotArrowsAndAnUnknownFighterAnEmptyList) {
    MovesTestSlots({{0, 0}});
    Open(0);
    ASSERT_EQ(m_menu->GetState(), BattleMovesMenu::kState_List);
    EXPECT_EQ(m_menu->GetPlayerIndex(), 0);
    EXPECT_FALSE(m_menu->IsSlotArrowShown());
    EXPECT_EQ(m_menu->GetMovePage()->GetRowCount(), 6);
    m_menu->SelectPlayer(1);
    EXPECT_EQ(m_menu->GetPlayerIndex(), 0);

    MovesTestSlots({{0, 25}});
    Open(0);
    EXPECT_EQ(m_menu->GetMovePage()->GetRowCount(), 0);
    EXPECT_FALSE(m_menu->IsDownArrowShown());
}

TEST_F(BattleMovesMenuTest, EachSlotNamesItsOwnFighterAndListsItsMovesInRealWords) {
    // The first player on the fighters that share the middle of the table, and a neighbour.
    const struct {
        int32 fighter;
        const char* name;
    } cases[] = {{4, "Ruzeze"}, {5, "Hesmalin"}, {6, "Nalket"}, {0, "Gorvin"}};
    for (const auto& c : cases) {
        MovesTestSlots({{0, c.fighter}, {1, c.fighter == 6 ? 0 : 6}});
        Open(0);
        ASSERT_NE(m_menu->GetNameText(), nullptr);
        EXPECT_STREQ(m_menu->GetNameText()->GetText(), c.name) << c.fighter;
        const MoveListPage* page = m_menu->GetMovePage();
        ASSERT_NE(page, nullptr);
        ASSERT_GT(page->GetRowCount(), 2) << c.fighter;
        for (int32 r = 0; r < page->GetRowCount(); ++r) {
            const MoveListRow* row = page->GetRow(r);
            for (const tbTextComponent* text : {row->GetName(), row->GetButtons(), row->GetDescription()}) {
                if (!text) continue;
                const std::string words = text->GetText();
                // A text the table lacks shows its key; a stand-in reads "move 3" or "MOVE".
                EXPECT_EQ(words.find("battle_moves"), std::string::npos) << c.fighter << " " << words;
                EXPECT_EQ(words.find("_"), std::string::npos) << c.fighter << " " << words;
                EXPECT_EQ(words.find("MOVE "), std::string::npos) << c.fighter << " " << words;
                EXPECT_EQ(words.find("Move "), std::string::npos) << c.fighter << " " << words;
            }
            ASSERT_NE(row->GetName(), nullptr);
            EXPECT_GT(std::string(row->GetName()->GetText()).size(), 2u) << c.fighter << " row " << r;
        }
    }
}

TEST_F(BattleMovesMenuTest, APracticeFighterNotYetAppliedShowsItsMoves) {
    MovesTestSlots({{0, 0}, {1, 1}});
    BattleSettings::SetMode(BattleSettings::kKind_Practice);
    BattleSettings::GetPracticeOptions().chosen[1] = 14;
    Open(1);
    EXPECT_EQ(BattleMovesMenu::GetSlotFighter(1), 14);
    EXPECT_EQ(m_menu->GetMovePage()->GetRowCount(), 11);
    EXPECT_TRUE(m_menu->IsSlotArrowShown());
    BattleSettings::GetPracticeOptions().chosen[1] = BattleSettings::kNoCharacter;
}

TEST_F(BattleMovesMenuTest, OnlyTheSelectedSlotsPortraitKeepsItsColoursAndItsBorderTakesThePlayersColour) {
    ASSERT_TRUE(PaletteManager::Exists());
    MovesTestSlots({{0, 0}, {2, 1}, {5, 3}});
    Open(0);
    for (int32 slot : {0, 2, 5}) ASSERT_NE(m_menu->GetDimmedPalette(slot), nullptr) << slot;
    const tbTexture* own0 = m_menu->GetPortraitPalette(0);
    EXPECT_NE(own0, m_menu->GetDimmedPalette(0));
    EXPECT_EQ(m_menu->GetPortraitPalette(2), m_menu->GetDimmedPalette(2));
    EXPECT_EQ(m_menu->GetPortraitPalette(5), m_menu->GetDimmedPalette(5));
    // Walking left from the first slot wraps to the last: it lights up and the first greys.
    m_menu->SelectPlayer(-1);
    ASSERT_EQ(m_menu->GetPlayerIndex(), 5);
    EXPECT_EQ(m_menu->GetPortraitPalette(0), m_menu->GetDimmedPalette(0));
    EXPECT_NE(m_menu->GetPortraitPalette(5), m_menu->GetDimmedPalette(5));
    EXPECT_EQ(m_menu->GetPortraitPalette(2), m_menu->GetDimmedPalette(2));
    EXPECT_EQ(m_menu->GetBorderTint(5), BattleSettings::GetPlayerColor(5));
    EXPECT_EQ(m_menu->GetBorderTint(0), 0xFFFFFFFFu);
    m_menu->SelectPlayer(6);
    ASSERT_EQ(m_menu->GetPlayerIndex(), 0);
    EXPECT_EQ(m_menu->GetPortraitPalette(0), own0);
    EXPECT_EQ(m_menu->GetBorderTint(0), BattleSettings::GetPlayerColor(0));
    EXPECT_EQ(m_menu->GetBorderTint(5), 0xFFFFFFFFu);
}

TEST_F(BattleMovesMenuTest, ALongListGetsASecondPageThatDownSlidesIn) {
    MovesTestSlots({{0, 19}, {2, 0}});
    Open(0);
    ASSERT_EQ(m_menu->GetPageCount(), 2);
    EXPECT_TRUE(m_menu->IsDownArrowShown());
    EXPECT_FALSE(m_menu->IsUpArrowShown());
    const MenuVScrollBar* bar = m_menu->GetScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->GetSlider()->IsVisible());
    EXPECT_FLOAT_EQ(bar->GetFraction(), 0.0f);
    const MoveListRow* last = m_menu->GetMovePage()->GetRow(11);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetPage(), 1);
    EXPECT_FALSE(last->IsVisible());
    m_menu->SetPage(1);
    Frames(30);
    EXPECT_FLOAT_EQ(last->GetY(), MoveListRow::LineY(last->GetLineOffset(), BattleMovesMenu::kLineHeight, false));
    EXPECT_TRUE(last->IsVisible());
    EXPECT_FALSE(m_menu->GetMovePage()->GetRow(0)->IsVisible());
    EXPECT_TRUE(m_menu->IsUpArrowShown());
    EXPECT_FALSE(m_menu->IsDownArrowShown());
    EXPECT_FLOAT_EQ(bar->GetFraction(), 1.0f);
    // Another slot starts on its first page, and a single page has no slider.
    m_menu->SelectPlayer(2);
    EXPECT_EQ(m_menu->GetPlayerIndex(), 2);
    EXPECT_EQ(m_menu->GetPage(), 0);
    EXPECT_EQ(m_menu->GetPageCount(), 1);
    EXPECT_FLOAT_EQ(bar->GetFraction(), 0.0f);
    EXPECT_FALSE(bar->GetSlider()->IsVisible());
}

}  // namespace BattleMovesMenuTests
