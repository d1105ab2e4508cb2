// The versus setup screen: the character grid's layout and cursor walks, the leader rules, the
// taken-controller list, and scripted runs over the sample data from the title's hand-over to
// the match's stage state.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "FrontendScreens.h"
#include "GameTextTagsScope.h"
#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "framework/AssetManager.h"
#include "framework/GameStateTable.h"
#include "framework/SaveRecord.h"
#include "framework/TiledRectAnim.h"
#include "framework/ButtonGlyphTag.h"
#include "framework/InputButtonAnim.h"
#include "frontend/BattleCharacterGrid.h"
#include "core/tbList.h"
#include "render/tbRenderPass.h"
#include "text/tbTextTag.h"
#include "frontend/BattleDifficultyMenu.h"
#include "frontend/BattleMenuScore.h"
#include "frontend/BattleOptionObject.h"
#include "frontend/BattleRoulettePage.h"
#include "frontend/BattleStageGrid.h"
#include "frontend/BattleTeamObject.h"
#include "frontend/BattleTeamPanel.h"
#include "frontend/BattlePlayerMenu.h"
#include "frontend/BattleSetupMenuEnv.h"
#include "frontend/TitleMenuBattle.h"
#include "input/tbInput.h"
#include "math/tbRandom.h"
#include "render/tbRenderDevice.h"
#include "render/tbTexture.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"
#include "anim/tbAnimComponent.h"
#include "versus/BattleCharacterTable.h"
#include "versus/BattleResults.h"
#include "versus/BattleSettings.h"
#include "versus/BattleStageTable.h"
#include "versus/BattleItemTable.h"
#include "versus/BattleRouletteRules.h"
#include "versus/BattleUnlocks.h"
#include "tbSampleBattleArenas.h"
#include "tbTestFrame.h"
#include "framework/MenuAnim.h"
#include "framework/PaletteManager.h"

namespace BattleSetupMenuEnvTests {

namespace {

std::vector<int32> Shown(int32 count) { return std::vector<int32>(size_t(count), BattleSettings::kAvailable); }

/// Every shown entry sits in exactly one cell, and random-from-all in the spare cell as well.
void ExpectEveryEntryOnce(const BattleCharacterGrid& grid, int32 count, bool randomRules) {
    for (int32 entry = 0; entry < count; ++entry) {
        int32 cells = 0;
        for (int32 c = 0; c < BattleCharacterGrid::kDim; ++c) {
            for (int32 r = 0; r < BattleCharacterGrid::kDim; ++r) cells += grid.GetCell(c, r) == entry ? 1 : 0;
        }
        const bool spare = entry == BattleCharacterGrid::kRandomAllEntry && grid.HasSpareCell();
        EXPECT_EQ(cells, spare ? 2 : 1) << "entry " << entry << " of " << count << " " << randomRules;
    }
}

class BattleSetupMenuEnvTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        AssetManager::GetInstance()->LoadPak("global.pak", 0);
        AssetManager::GetInstance()->LoadPak("loctext_global.pak", 0);
        g_saveRecord = SaveRecord();
        BattleUnlocks::SetContentUnlockedForRun(true);
        BattleSettings::ResetOptions();
        for (int32 i = 0; i < BattleSettings::kSlotCount; ++i) BattleSettings::ClearSlot(i, false);
        g_versusLeadPlayer = -1;
    }
    void TearDown() override {
        BattleSettings::ReleaseCharacterTables();
        BattleUnlocks::SetContentUnlockedForRun(false);
        SampleGameTest::TearDown();
    }

    void Frames(int32 frames) {
        for (int32 i = 0; i < frames; ++i) {
            m_input.Frame(kFrame);
            tbGameFlow::Update(kFrame);
        }
    }
    /// Holds the key for three frames, as a hand does: held times start at 0 on the first.
    void Press(int32 scancode, int32 after = 6) {
        m_input.Key(scancode, true);
        Frames(3);
        m_input.Key(scancode, false);
        Frames(after);
    }
    /// The setup screen of a kind, entered from the versus title as the title hands over.
    BattleSetupMenuEnv* OpenSetup(int32 kind) {
        Enter(GAMESTATE_BATTLE_TITLE, 60, kFrame);
        BattleSettings::SetMode(kind);
        Enter(GAMESTATE_BATTLE_SETUP, 120, kFrame);
        BattleSetupMenuEnv* setup = CurrentScreen<BattleSetupMenuEnv>();
        for (int32 i = 0; i < 120 && setup && setup->GetState() != BattleSetupMenuEnv::kState_Characters; ++i)
            Frames(1);
        return setup;
    }
    /// The keyboard joins box 0, a computer takes box 1 and both are ready.
    void JoinKeyboardAndComputer(BattleSetupMenuEnv* setup) {
        Frames(30);
        Press(kConfirmKey, 30);
        BattlePlayerMenu* first = setup->GetBox(0);
        ASSERT_TRUE(WaitForBox(first, BattlePlayerMenu::kState_Choosing));
        Press(SDL_SCANCODE_E, 30);
        BattlePlayerMenu* second = setup->GetBox(1);
        for (int32 i = 0; i < 12 && !second->IsReady(); ++i) {
            const bool noLevel =
                second->GetMenuState() == BattlePlayerMenu::kState_ComputerLevel && second->GetLevelCursor() < 1;
            Press(noLevel ? SDL_SCANCODE_RIGHT : kConfirmKey, 40);
        }
        ASSERT_TRUE(second->IsReady());
        for (int32 i = 0; i < 6 && !first->IsReady(); ++i) Press(kConfirmKey, 30);
        ASSERT_TRUE(first->IsReady());
    }
    /// The keyboard alone joins box 0 and is ready.
    void JoinKeyboard(BattleSetupMenuEnv* setup) {
        Frames(30);
        Press(kConfirmKey, 30);
        BattlePlayerMenu* first = setup->GetBox(0);
        for (int32 i = 0; i < 8 && !first->IsReady(); ++i) Press(kConfirmKey, 30);
        ASSERT_TRUE(first->IsReady()) << first->GetMenuState();
    }
    /// Start, then frames until the stage step runs.
    void StartToStageStep(BattleSetupMenuEnv* setup) {
        Press(SDL_SCANCODE_RETURN, 1);
        for (int32 i = 0; i < 120 && setup->GetState() != BattleSetupMenuEnv::kState_Stage; ++i) Frames(1);
        ASSERT_EQ(setup->GetState(), BattleSetupMenuEnv::kState_Stage);
    }
    /// A story set-up joined by the keyboard and started to its difficulty menu, the menu slid in.
    BattleDifficultyMenu* SlidInDifficultyMenu() {
        BattleSetupMenuEnv* setup = OpenSetup(BattleSettings::kKind_Story);
        if (!setup) return nullptr;
        JoinKeyboard(setup);
        Frames(2);
        StartToStageStep(setup);
        BattleDifficultyMenu* menu = setup->GetDifficultyMenu();
        if (menu) Frames(40);
        return menu;
    }
    /// Frames until the box reaches the state, at most `frames`.
    bool WaitForBox(BattlePlayerMenu* box, int32 state, int32 frames = 240) {
        for (int32 i = 0; i < frames && box->GetMenuState() != state; ++i) Frames(1);
        return box->GetMenuState() == state;
    }
    // Confirms on the box, answers "yes" to the bind question and opens the list of saved layouts.
    bool OpenLayoutList(BattlePlayerMenu* box) {
        Frames(30);
        Press(kConfirmKey, 30);
        if (!WaitForBox(box, BattlePlayerMenu::kState_BindQuestion)) return false;
        Frames(10);
        Press(SDL_SCANCODE_UP, 4);
        Press(kConfirmKey, 4);
        return box->GetMenuState() == BattlePlayerMenu::kState_LayoutList;
    }
};

}  // namespace

TEST(BattleCharacterGrid, LayoutHoldsEveryShownEntryForEveryCount) {
    for (bool randomRules : {false, true}) {
        for (int32 count = 3; count <= 30; ++count) {
            const std::vector<int32> availability = Shown(count);
            BattleCharacterGrid grid;
            grid.Build(availability.data(), count, randomRules);
            ExpectEveryEntryOnce(grid, count, randomRules);
            EXPECT_GE(grid.GetColumns(), BattleCharacterGrid::kMinColumns);
            EXPECT_LE(grid.GetColumns(), BattleCharacterGrid::kMaxColumns);
            EXPECT_EQ(grid.GetOverflow(), 0);
            // Nothing lies outside the grid's columns and rows.
            for (int32 c = 0; c < BattleCharacterGrid::kDim; ++c) {
                for (int32 r = 0; r < BattleCharacterGrid::kDim; ++r) {
                    if (grid.GetCell(c, r) < 0) continue;
                    EXPECT_LT(c, grid.GetColumns()) << count << " " << randomRules;
                    EXPECT_LT(r, grid.GetRows()) << count << " " << randomRules;
                }
            }
            if (!randomRules) {
                EXPECT_FALSE(grid.HasSpareCell()) << count;
            }
        }
    }
    // The twenty fighters and the two random entries fill five rows of four and two cells of a
    // sixth: no spare.
    const std::vector<int32> all = Shown(22);
    BattleCharacterGrid grid;
    grid.Build(all.data(), 22, true);
    EXPECT_FALSE(grid.HasSpareCell());
    EXPECT_EQ(grid.GetColumns(), 4);
    EXPECT_EQ(grid.GetRows(), 6);
    EXPECT_EQ(grid.GetPlacedCount(), 22);
    // One entry more leaves the last row a cell short: the spare fills it, random-from-all at its
    // end, and the last of the first twenty fighters trades cells with random-from-all.
    const std::vector<int32> more = Shown(23);
    grid.Build(more.data(), 23, true);
    ASSERT_TRUE(grid.HasSpareCell());
    EXPECT_EQ(grid.GetPlacedCount(), 24);
    EXPECT_EQ(grid.GetRows(), 6);
    EXPECT_EQ(grid.GetSpareColumn(), 3);
    EXPECT_EQ(grid.GetSpareRow(), 5);
    EXPECT_EQ(grid.GetCell(3, 5), BattleCharacterGrid::kRandomAllEntry);
    EXPECT_EQ(grid.GetCell(3, 4), BattleCharacterGrid::kRandomAllEntry) << "traded into the fighter's cell";
    EXPECT_EQ(grid.GetCell(1, 5), 19) << "the fighter in random-from-all's";
    EXPECT_EQ(grid.GetCell(0, 5), BattleCharacterGrid::kRandomEntry);
    EXPECT_EQ(grid.GetCell(2, 5), 22);
    // Entries that are not shown take no cell; locked ones do.
    std::vector<int32> some = Shown(22);
    some[3] = BattleSettings::kNotShown;
    some[4] = BattleSettings::kShownLocked;
    grid.Build(some.data(), 22, false);
    EXPECT_FALSE(grid.Find(3, nullptr, nullptr));
    EXPECT_TRUE(grid.Find(4, nullptr, nullptr));
}

TEST(BattleCharacterGrid, MoreEntriesThanCellsAreLeftOutNotWrittenPast) {
    const std::vector<int32> many = Shown(BattleCharacterGrid::kCellCount);
    BattleCharacterGrid grid;
    grid.Build(many.data(), BattleCharacterGrid::kCellCount, true);
    EXPECT_GT(grid.GetOverflow(), 0);
    EXPECT_LE(grid.GetColumns(), BattleCharacterGrid::kMaxColumns);
    EXPECT_EQ(grid.GetPlacedCount(), grid.GetColumns() * BattleCharacterGrid::kDim);
    for (int32 c = grid.GetColumns(); c < BattleCharacterGrid::kDim; ++c) EXPECT_EQ(grid.GetCell(c, 0), -1);
}

TEST(BattleCharacterGrid, CursorWalksWrapSkipEmptyCellsAndMeetTheSpareCell) {
    // Seven entries in three columns: two full rows and one entry in the middle of the last.
    const std::vector<int32> seven = Shown(7);
    BattleCharacterGrid grid;
    grid.Build(seven.data(), 7, false);
    ASSERT_EQ(grid.GetColumns(), 3);
    ASSERT_EQ(grid.GetCell(1, 2), 6);
    const struct {
        int32 column, row, action;
        int32 toColumn, toRow;
    } walks[] = {
        {0, 0, BattleCharacterGrid::kAction_Right, 1, 0},
        {2, 0, BattleCharacterGrid::kAction_Right, 0, 0},  // wraps to the row's first cell
        {0, 0, BattleCharacterGrid::kAction_Left, 2, 0},
        {0, 0, BattleCharacterGrid::kAction_Up, 0, 1},    // up from row 0: the column's last filled row
        {0, 1, BattleCharacterGrid::kAction_Down, 0, 0},  // the cell below is empty: back to row 0
        {1, 1, BattleCharacterGrid::kAction_Down, 1, 2},
        {1, 2, BattleCharacterGrid::kAction_Right, 1, 2},  // a lone cell in its row stays
        {1, 0, BattleCharacterGrid::kAction_Up, 1, 2},
    };
    for (const auto& w : walks) {
        int32 column = w.column, row = w.row;
        grid.Move(w.action, &column, &row, -1);
        EXPECT_EQ(column, w.toColumn) << w.column << "," << w.row << " action " << w.action;
        EXPECT_EQ(row, w.toRow) << w.column << "," << w.row << " action " << w.action;
    }

    const std::vector<int32> more = Shown(23);
    grid.Build(more.data(), 23, true);
    ASSERT_TRUE(grid.HasSpareCell());
    const int32 sc = grid.GetSpareColumn(), sr = grid.GetSpareRow();
    ASSERT_GT(sc, 0);
    // A wrapping move from the column left of the spare cell lands on it...
    int32 column = sc - 1, row = 0;
    grid.Move(BattleCharacterGrid::kAction_Up, &column, &row, -1);
    EXPECT_EQ(column, sc);
    EXPECT_EQ(row, sr);
    // ...and a move out of it goes on in the column the cursor came from.
    grid.Move(BattleCharacterGrid::kAction_Up, &column, &row, sc - 1);
    EXPECT_EQ(column, sc - 1);
    EXPECT_EQ(grid.GetCell(column, row) >= 0, true);
}

TEST_F(BattleSetupMenuEnvTest, LeaderRulesDrawAmongTiesAndSkipComputers) {
    BattleSettings::SetMode(BattleSettings::kKind_Versus);
    const struct {
        int32 rule;
        int32 placements[4];
        int32 computer;  ///< the slot that is a computer player (-1 none)
        std::vector<int32> allowed;
    } cases[] = {
        {BattleSettings::kLeader_First, {0, 1, 2, 3}, -1, {2}},  // the starter (2) leads
        {BattleSettings::kLeader_Loser, {0, 3, 3, 1}, -1, {1, 2}},
        {BattleSettings::kLeader_Winner, {-1, 2, 1, 1}, -1, {2, 3}},
        {BattleSettings::kLeader_Winner, {-1, -1, -1, -1}, -1, {0, 1, 2, 3}},
        {BattleSettings::kLeader_Random, {0, 0, 0, 0}, 3, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        BattleSettings::GetOptions().leaderRule = c.rule;
        std::vector<bool> seen(4, false);
        for (uint32 seed = 1; seed <= 24; ++seed) {
            tbRandom::Seed(seed);
            for (int32 i = 0; i < 4; ++i) {
                BattleSettings::Slot* slot = BattleSettings::GetSlot(i);
                slot->character = i;
                slot->computerLevel = i == c.computer ? 3 : 0;
                slot->lastPlacement = c.placements[i];
            }
            const int32 leader = BattleSetupMenuEnv::ChooseLeader(2, -1);
            ASSERT_GE(leader, 0) << c.rule;
            ASSERT_LT(leader, 4) << c.rule;
            seen[size_t(leader)] = true;
        }
        std::vector<int32> got;
        for (int32 i = 0; i < 4; ++i) {
            if (seen[size_t(i)]) got.push_back(i);
        }
        EXPECT_EQ(got, c.allowed) << "rule " << c.rule;
    }
    // A leader set for the visit keeps leading under rules 1 to 4.
    BattleSettings::GetSlot(3)->computerLevel = 0;
    BattleSettings::GetOptions().leaderRule = BattleSettings::kLeader_Loser;
    EXPECT_EQ(BattleSetupMenuEnv::ChooseLeader(0, 3), 3);
}

TEST_F(BattleSetupMenuEnvTest, TheKeyboardJoinsAComputerIsAddedAndTheMatchReachesItsStage) {
    BattleSetupMenuEnv* setup = OpenSetup(BattleSettings::kKind_Versus);
    ASSERT_NE(setup, nullptr);
    ASSERT_FALSE(setup->IsBroken());
    ASSERT_EQ(setup->GetState(), BattleSetupMenuEnv::kState_Characters);
    EXPECT_EQ(setup->GetGrid().GetCell(0, 0), 0);
    BattlePlayerMenu* first = setup->GetBox(0);
    ASSERT_NE(first, nullptr);
    Frames(30);
    ASSERT_NE(first->GetJoinLabel(), nullptr);
    EXPECT_STRNE(first->GetJoinLabel()->GetText(), "") << "an open box calls a player to join";

    // The keyboard joins the first box and takes its controller; the call to join goes.
    Press(kConfirmKey, 30);
    ASSERT_TRUE(WaitForBox(first, BattlePlayerMenu::kState_Choosing)) << first->GetMenuState();
    EXPECT_STREQ(first->GetJoinLabel()->GetText(), "");
    EXPECT_EQ(setup->GetTakenCount(), 1);
    EXPECT_TRUE(setup->IsControllerTaken(tbInput::kKeyboardChannel));
    EXPECT_TRUE(setup->IsGridCursorShown(0));
    // The box's plate names the fighter under the cursor by its speaker's name.
    EXPECT_STREQ(BattleSettings::GetCharacterName(0), "Gorvin");
    ASSERT_NE(setup->GetNamePlate(0), nullptr);
    EXPECT_STREQ(setup->GetNamePlate(0)->GetText(), BattleSettings::GetCharacterName(setup->GetCursorCharacter(0)));

    // buttonR adds a computer player, whose fighter the human picks.
    Press(SDL_SCANCODE_E, 30);
    // The owner's call to set the computer up stays inside his 12-unit frame, centred on it,
    // instead of running on under the grid.
    ASSERT_EQ(first->GetMenuState(), BattlePlayerMenu::kState_AddingComputer);
    ASSERT_NE(first->GetPrompt(), nullptr);
    EXPECT_NE(std::string(first->GetPrompt()->GetText()).find("P1"), std::string::npos);
    EXPECT_GT(first->GetPrompt()->GetTextWidth(), 0.0f);
    EXPECT_LE(first->GetPrompt()->GetTextWidth(), 12.0f);
    EXPECT_GE(first->GetPrompt()->GetTextHeight(), first->GetPlayerLabel()->GetTextHeight());
    BattlePlayerMenu* second = setup->GetBox(1);
    ASSERT_NE(second, nullptr);
    for (int32 i = 0; i < 12 && !second->IsReady(); ++i) {
        // The first computer of a run has no level yet: one step right gives it level 1.
        const bool noLevel =
            second->GetMenuState() == BattlePlayerMenu::kState_ComputerLevel && second->GetLevelCursor() < 1;
        Press(noLevel ? SDL_SCANCODE_RIGHT : kConfirmKey, 40);
    }
    EXPECT_TRUE(second->IsReady()) << second->GetMenuState();
    EXPECT_TRUE(second->IsComputer());
    EXPECT_GT(BattleSettings::GetSlot(1)->computerLevel, 0);

    // The human picks a fighter and is ready.
    for (int32 i = 0; i < 6 && !first->IsReady(); ++i) Press(kConfirmKey, 30);
    ASSERT_TRUE(first->IsReady()) << first->GetMenuState();
    EXPECT_NE(BattleSettings::GetSlot(0)->character, BattleSettings::GetSlot(1)->character);
    // The start bar over the ready boxes names its key and what the key does: a key alone read
    // as a call to press something for nothing said.
    ASSERT_NE(setup->GetPressStartText(), nullptr);
    const std::string bar = setup->GetPressStartText()->GetText();
    const size_t key = bar.find("menuaction=start");
    ASSERT_NE(key, std::string::npos) << bar;
    const size_t after = bar.find("</b>", key);
    ASSERT_NE(after, std::string::npos) << bar;
    EXPECT_NE(bar.find_first_not_of(' ', after + 4), std::string::npos) << "the bar says what the key does: " << bar;
    // It stands in the middle of the bar, which spans the screen, not from its middle rightwards.
    EXPECT_NE(setup->GetPressStartText()->GetAlignFlags() & tbRenderObjectFont::kAlign_Centre, 0u);
    EXPECT_FLOAT_EQ(setup->GetPressStartText()->GetPosition().x, 0.0f);

    // Start: the stage grid, whose confirm starts the intro, then the stage's game state.
    Press(SDL_SCANCODE_RETURN, 1);
    for (int32 i = 0; i < 120 && setup->GetState() != BattleSetupMenuEnv::kState_Stage; ++i) Frames(1);
    ASSERT_EQ(setup->GetState(), BattleSetupMenuEnv::kState_Stage);
    Frames(10);
    // One title at the top: the step's, with the screen's own title hidden beneath it and no
    // page title of the layout drawn in the same place.
    ASSERT_NE(setup->GetStepTitle(), nullptr);
    EXPECT_TRUE(setup->GetStepTitle()->IsVisible());
    EXPECT_STREQ(setup->GetStepTitle()->GetText(), setup->GetText("battle_option_stage"));
    const tbMenuItem* screenTitle = setup->GetMenu()->FindItemByName("title");
    ASSERT_NE(screenTitle, nullptr);
    EXPECT_FALSE(screenTitle->IsVisible());
    EXPECT_EQ(setup->GetMenu()->FindItemByName("stage_title"), nullptr);
    // The leader, who starts the match, chooses the stage, and the step says so, on the screen
    // and clear of the character grid that stays shown behind the step.
    const tbTextComponent* leader = setup->GetLeaderLine();
    EXPECT_TRUE(leader->IsVisible());
    EXPECT_STREQ(leader->GetText(), "Leader: P1");
    const BattleCharacterGrid& grid = setup->GetGrid();
    const f32 half = leader->GetTextWidth() * 0.5f;
    EXPECT_LE(leader->GetPosition().x + half, grid.GetCellPosition(0, 0).x - BattleCharacterGrid::kCellStep * 0.5f);
    EXPECT_GE(leader->GetPosition().x - half, -20.0f);
    // The stage grid takes the middle alone: the fighters' grid and their hints are put away.
    for (int32 cell = 0; cell < BattleCharacterGrid::kCellCount; ++cell) {
        const tbAnimComponent* art = setup->GetCellArt(cell);
        EXPECT_TRUE(!art || !art->IsVisible()) << "cell " << cell;
    }
    for (const char* name : {"battle_options", "battle_ai"}) {
        const tbMenuItem* item = setup->GetMenu()->FindItemByName(name);
        EXPECT_TRUE(!item || !item->IsVisible()) << name;
    }
    Press(kConfirmKey, 1);
    bool intro = false;
    for (int32 i = 0; i < 600 && tbGameFlow::GetState() == GAMESTATE_BATTLE_SETUP; ++i) {
        if (CurrentScreen<BattleSetupMenuEnv>() == setup && setup->GetState() == BattleSetupMenuEnv::kState_Intro)
            intro = true;
        Frames(1);
    }
    EXPECT_TRUE(intro);
    const int32 stage = BattleSettings::FindStageByState(tbGameFlow::GetState());
    EXPECT_GT(stage, 0) << tbGameFlow::GetState();
    EXPECT_EQ(BattleSettings::GetSlot(0)->computerLevel, 0);
}

TEST_F(BattleSetupMenuEnvTest, TheStageGridNamesTheKeysThatPickAndGoBack) {
    GameTextTagsScope tags;
    BattleSetupMenuEnv* setup = OpenSetup(BattleSettings::kKind_Versus);
    ASSERT_NE(setup, nullptr);
    JoinKeyboardAndComputer(setup);
    StartToStageStep(setup);
    ASSERT_FALSE(HasFatalFailure());
    Frames(10);
    const tbTextComponent* line = setup->GetStageKeys();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->IsVisible());
    // The key caps of the menu actions every other versus screen names for going on and back,
    // beside what each does.
    const std::string keys = line->GetText();
    EXPECT_NE(keys.find("<b menuaction=selectMenu></b> Fight here"), std::string::npos) << keys;
    EXPECT_NE(keys.find("<b menuaction=cancelMenu></b> Back"), std::string::npos) << keys;
    // A versus match's rules open from here too, by the key the fighters' step names for them.
    EXPECT_NE(keys.find("<b menuaction=select></b> Rules"), std::string::npos) << keys;
    EXPECT_EQ(keys.find("buttonA"), std::string::npos) << keys;
    // Within the view, whose half width is twenty units, and its caps clear of its foot.
    EXPECT_LE(line->GetTextWidth() * 0.5f, 20.0f) << keys;
    EXPECT_GE(line->GetPosition().y - line->GetLineHeight(), -11.25f) << keys;
    // The key it names for going back leads to the fighters, and the line goes with the grid.
    Press(SDL_SCANCODE_ESCAPE, 1);
    for (int32 i = 0; i < 240 && setup->GetState() != BattleSetupMenuEnv::kState_Characters; ++i) Frames(1);
    ASSERT_EQ(setup->GetState(), BattleSetupMenuEnv::kState_Characters);
    EXPECT_FALSE(line->IsVisible());
}

TEST_F(BattleSetupMenuEnvTest, EachKeyTheRulesNameForDoneClosesThePageFromAnyRow) {
    // Return and Escape both close the rules; the line names both, and each, pressed on a row
    // further down the page, leads back to the fighters.
    for (int32 key : {int32(SDL_SCANCODE_RETURN), int32(SDL_SCANCODE_ESCAPE)}) {
        BattleSetupMenuEnv* setup = OpenSetup(BattleSettings::kKind_Versus);
        ASSERT_NE(setup, nullptr);
        JoinKeyboard(setup);
        Frames(30);
        Press(SDL_SCANCODE_M, 1);
        for (int32 i = 0; i < 120 && setup->GetState() != BattleSetupMenuEnv::kState_Options; ++i) Frames(1);
        ASSERT_EQ(setup->GetState(), BattleSetupMenuEnv::kState_Options);
        Frames(30);
        const std::string keys = setup->GetRulesKeys()->GetText();
        EXPECT_NE(keys.find("[Return][Escape] Done"), std::string::npos) << keys;
        Press(SDL_SCANCODE_DOWN, 10);
        Press(SDL_SCANCODE_DOWN, 10);
        Press(key, 1);
        for (int32 i = 0; i < 240 && setup->GetState() != BattleSetupMenuEnv::kState_Characters; ++i) Frames(1);
        EXPECT_EQ(setup->GetState(), BattleSetupMenuEnv::kState_Characters) << key;
    }
}

TEST_F(BattleSetupMenuEnvTest, EveryKeyOfTheNamedGoOnActionFightsOnTheChosenStage) {
    // Return is the key whose cap the line shows; K and Space are the same action's other keys.
    for (int32 key : {int32(SDL_SCANCODE_RETURN), int32(SDL_SCANCODE_K), int32(SDL_SCANCODE_SPACE)}) {
        BattleSetupMenuEnv* setup = OpenSetup(BattleSettings::kKind_Versus);
        ASSERT_NE(setup, nullptr);
        JoinKeyboardAndComputer(setup);
        StartToStageStep(setup);
        ASSERT_FALSE(HasFatalFailure());
        Frames(10);
        Press(key, 1);
        bool intro = false;
        for (int32 i = 0; i < 240 && !intro; ++i) {
            intro = setup->GetState() == BattleSetupMenuEnv::kState_Intro;
            Frames(1);
        }
        EXPECT_TRUE(intro) << key;
    }
}

TEST_F(BattleSetupMenuEnvTest, TheKeyboardsHintsNameTheirKeys) {
    ASSERT_NE(OpenSetup(BattleSettings::kKind_Versus), nullptr);
    const tbController* keyboard = tbInput::GetController(tbInput::kKeyboardChannel);
    ASSERT_NE(keyboard, nullptr);
    const struct {
        const char* text;
        bool named;
        const char* expected;
    } cases[] = {
        {"<b menuaction=buttonR></b> Add a computer", true, "[E] Add a computer"},
        {"<b action=buttonR></b> or <b menuaction=nosuchaction></b>", true, "[E] or <b menuaction=nosuchaction></b>"},
        {"Add a computer", false, ""},
        {"<b menuaction=nosuchaction></b> Nothing", false, ""},
    };
    for (const auto& c : cases) {
        char out[96] = {};
        EXPECT_EQ(BattleSetupMenuEnv::NameKeysInHint(c.text, *keyboard, out, int32(sizeof(out))), c.named) << c.text;
        if (c.named) {
            EXPECT_STREQ(out, c.expected);
        }
    }
    char small[8];
    EXPECT_FALSE(BattleSetupMenuEnv::NameKeysInHint(cases[0].text, *keyboard, small, int32(sizeof(small))))
        << "a hint too long for its room is left alone";
}

TEST_F(BattleSetupMenuEnvTest, TheOptionsHintNamesItsKeyAndTheRulesPageLeavesTheFightersAsTheyWere) {
    BattleSetupMenuEnv* setup = OpenSetup(BattleSettings::kKind_Versus);
    ASSERT_NE(setup, nullptr);
    ASSERT_EQ(setup->GetState(), BattleSetupMenuEnv::kState_Characters);
    Frames(30);
    Press(kConfirmKey, 30);
    ASSERT_TRUE(WaitForBox(setup->GetBox(0), BattlePlayerMenu::kState_Choosing));
    tbMenuItem* hint = setup->GetMenu()->FindItemByName("battle_options");
    ASSERT_NE(hint, nullptr);
    const auto* label = static_cast<const tbTextComponent*>(hint->FindComponent(tbTextComponent::GetStaticTypeId()));
    ASSERT_NE(label, nullptr);
    const std::string text = label->GetText();
    ASSERT_EQ(text.rfind("[", 0), 0u) << text;
    ASSERT_EQ(text.substr(2, 2), "] ") << text;
    // The key the hint names, pressed, opens the match rules.
    ASSERT_TRUE(std::isalpha(static_cast<unsigned char>(text[1]))) << text;
    Press(SDL_SCANCODE_A + (std::tolower(static_cast<unsigned char>(text[1])) - 'a'));
    bool opened = false;
    for (int32 i = 0; i < 120 && !opened; ++i) {
        opened = setup->GetState() == BattleSetupMenuEnv::kState_Options;
        Frames(1);
    }
    EXPECT_TRUE(opened) << "after " << text;
    // The rules name the keyboard's keys that change a rule and close the page.
    ASSERT_NE(setup->GetRulesKeys(), nullptr);
    EXPECT_TRUE(setup->GetRulesKeys()->IsVisible());
    const std::string keys = setup->GetRulesKeys()->GetText();
    EXPECT_EQ(keys.find("<b"), std::string::npos) << keys;
    EXPECT_NE(keys.find("Done"), std::string::npos) << keys;
    // Beside the title, the line that says whose keys change the rules, in his colour.
    ASSERT_NE(setup->GetLeaderLine(), nullptr);
    EXPECT_TRUE(setup->GetLeaderLine()->IsVisible());
    EXPECT_STREQ(setup->GetLeaderLine()->GetText(), "Leader: P1");
    EXPECT_EQ(setup->GetLeaderLine()->GetColor(), BattleSettings::GetPlayerColor(0));

    // Walking and changing the rules leaves the fighter cursor where it was; back on the
    // fighters, the screen's own title shows again, not the rules' one.
    const int32 character = setup->GetCursorCharacter(0);
    Press(SDL_SCANCODE_DOWN, 10);
    Press(SDL_SCANCODE_RIGHT, 10);
    Press(SDL_SCANCODE_ESCAPE, 10);
    for (int32 i = 0; i < 240 && setup->GetState() != BattleSetupMenuEnv::kState_Characters; ++i) Frames(1);
    ASSERT_EQ(setup->GetState(), BattleSetupMenuEnv::kState_Characters);
    Frames(30);
    EXPECT_EQ(setup->GetCursorCharacter(0), character);
    EXPECT_FALSE(setup->GetRulesKeys()->IsVisible()) << "the rules' keys go with the page";
    EXPECT_FALSE(setup->GetLeaderLine()->IsVisible()) << "and the leader's line";
    const tbMenuItem* title = setup->GetMenu()->FindItemByName("title");
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->IsVisible());
    EXPECT_FALSE(setup->GetStepTitle()->IsVisible()) << setup->GetStepTitle()->GetText();
}

TEST_F(BattleSetupMenuEnvTest, FromTheVersusTitleAMatchPlaysToItsTallyAndComesBackToTheSetUp) {
    // The versus title's first entry with the selector on versus opens the set-up.
    g_lastVersusTitleSelection = 5;
    g_lastVersusModeChoice = 0;
    Enter(GAMESTATE_BATTLE_TITLE, 60, kFrame);
    Frames(30);
    Press(kConfirmKey, 1);
    RunUntil(GAMESTATE_BATTLE_SETUP, 300, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_BATTLE_SETUP);
    ASSERT_EQ(BattleSettings::GetMode(), BattleSettings::kKind_Versus);
    BattleSetupMenuEnv* setup = CurrentScreen<BattleSetupMenuEnv>();
    ASSERT_NE(setup, nullptr);
    for (int32 i = 0; i < 120 && setup->GetState() != BattleSetupMenuEnv::kState_Characters; ++i) Frames(1);
    // The keyboard that chose versus on the title leads: it holds the first box already.
    BattlePlayerMenu* first = setup->GetBox(0);
    BattlePlayerMenu* second = setup->GetBox(1);
    Frames(30);
    if (first->GetMenuState() != BattlePlayerMenu::kState_Choosing) Press(kConfirmKey, 30);
    ASSERT_TRUE(WaitForBox(first, BattlePlayerMenu::kState_Choosing)) << first->GetMenuState();
    Press(SDL_SCANCODE_E, 30);
    for (int32 i = 0; i < 12 && !second->IsReady(); ++i) {
        const bool noLevel =
            second->GetMenuState() == BattlePlayerMenu::kState_ComputerLevel && second->GetLevelCursor() < 1;
        Press(noLevel ? SDL_SCANCODE_RIGHT : kConfirmKey, 40);
    }
    ASSERT_TRUE(second->IsReady() && second->IsComputer());
    for (int32 i = 0; i < 6 && !first->IsReady(); ++i) Press(kConfirmKey, 30);
    ASSERT_TRUE(first->IsReady());
    ASSERT_NE(first->GetTopLabel(), nullptr);
    ASSERT_NE(second->GetTopLabel(), nullptr);
    const std::string names[2] = {first->GetTopLabel()->GetText(), second->GetTopLabel()->GetText()};
    // A short clock and no sudden death: the match ends by its time as a draw whoever fights.
    BattleSettings::Options& options = BattleSettings::GetOptions();
    options.timeLimit = 0.1f;
    options.suddenDeath = 0;
    StartToStageStep(setup);
    ASSERT_FALSE(HasFatalFailure());
    Frames(10);
    Press(kConfirmKey, 1);
    int32 stage = -1;
    for (int32 i = 0; i < 900 && stage < 0; ++i) {
        Frames(1);
        if (!tbGameFlow::IsChangingState() && BattleSettings::FindStageByState(tbGameFlow::GetState()) > 0)
            stage = tbGameFlow::GetState();
    }
    ASSERT_GT(stage, 0) << "the stage's game state";
    RunUntil(GAMESTATE_BATTLE_TALLY, 60 * 60, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_BATTLE_TALLY) << "the match ended by itself";
    EXPECT_TRUE(BattleResults::IsWinner(0) || BattleResults::IsWinner(1));
    EXPECT_GT(BattleResults::Get(0)->runTime, 5.9f);
    // The tally waits for the person to confirm, then hands back to the set-up.
    for (int32 i = 0; i < 120 && tbGameFlow::GetState() != GAMESTATE_BATTLE_SETUP; ++i) Press(kConfirmKey, 30);
    ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_BATTLE_SETUP);
    // Back for a rematch, both boxes stand ready under their fighters' names, as they left.
    setup = CurrentScreen<BattleSetupMenuEnv>();
    ASSERT_NE(setup, nullptr);
    for (int32 i = 0; i < 240 && setup->GetState() != BattleSetupMenuEnv::kState_Characters; ++i) Frames(1);
    Frames(30);
    for (int32 box = 0; box < 2; ++box) {
        EXPECT_TRUE(setup->GetBox(box)->IsReady()) << box;
        ASSERT_NE(setup->GetBox(box)->GetTopLabel(), nullptr);
        EXPECT_EQ(setup->GetBox(box)->GetTopLabel()->GetText(), names[box]) << box;
        // In the open box again, its name at the top and the player's on its bottom line: the
        // closed tag keeps both on one line, where the fighter's art stands over them.
        ASSERT_NE(setup->GetBox(box)->GetPlayerLabel(), nullptr);
        EXPECT_GT(
            setup->GetBox(box)->GetTopLabel()->GetPosition().y - setup->GetBox(box)->GetPlayerLabel()->GetPosition().y,
            2.0f)
            << box;
    }
}

TEST_F(BattleSetupMenuEnvTest, AComputerAddedSlowlyFromAReadyBoxStaysAndFreesTheOwner) {
    // The human is ready first, then adds a computer and takes his time over each step: the box
    // he fills in plays on no pad of its own, so it is no lost pad and never empties under him.
    BattleSetupMenuEnv* setup = OpenSetup(BattleSettings::kKind_Versus);
    ASSERT_NE(setup, nullptr);
    BattlePlayerMenu* first = setup->GetBox(0);
    BattlePlayerMenu* second = setup->GetBox(1);
    Frames(30);
    Press(kConfirmKey, 30);
    ASSERT_TRUE(WaitForBox(first, BattlePlayerMenu::kState_Choosing));
    Press(kConfirmKey, 30);
    ASSERT_TRUE(first->IsReady());
    Press(SDL_SCANCODE_E, 90);
    EXPECT_EQ(first->GetMenuState(), BattlePlayerMenu::kState_AddingComputer);
    EXPECT_EQ(second->GetMenuState(), BattlePlayerMenu::kState_ComputerJoin);
    ASSERT_NE(second->GetJoinLabel(), nullptr);
    EXPECT_NE(std::string(second->GetJoinLabel()->GetText()).find("menuaction="), std::string::npos)
        << "the box waiting for a computer names the key that takes it: " << second->GetJoinLabel()->GetText();
    for (int32 i = 0; i < 12 && !second->IsReady(); ++i) {
        const bool noLevel =
            second->GetMenuState() == BattlePlayerMenu::kState_ComputerLevel && second->GetLevelCursor() < 1;
        ASSERT_NE(second->GetJoinLabel(), nullptr);
        std::string line = second->GetJoinLabel()->GetText();
        for (char& c : line) c = char(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(line.find("join"), std::string::npos)
            << "a box set up for a computer asks for its level or fighter, in state " << second->GetMenuState();
        Press(noLevel ? SDL_SCANCODE_RIGHT : kConfirmKey, 90);
        ASSERT_TRUE(second->IsJoined()) << "the computer's box emptied in state " << second->GetMenuState();
    }
    EXPECT_TRUE(second->IsReady());
    EXPECT_TRUE(second->IsComputer());
    ASSERT_TRUE(WaitForBox(first, BattlePlayerMenu::kState_Ready)) << "the owner goes back to where he was";

    // A second computer goes into the next empty box, past the one just set up; a box being
    // set up that goes away all the same lets its owner go.
    Press(SDL_SCANCODE_E, 30);
    BattlePlayerMenu* third = setup->GetBox(2);
    EXPECT_FALSE(second->IsComputerSetup()) << "the computer set up stays as it is";
    ASSERT_TRUE(third->IsComputerSetup()) << "the next empty box is set up";
    ASSERT_EQ(first->GetMenuState(), BattlePlayerMenu::kState_AddingComputer);
    setup->ClearPlayerSlot(2);
    third->SetComputerPlayer(false, false, -1);
    EXPECT_TRUE(WaitForBox(first, BattlePlayerMenu::kState_Ready));
}

TEST_F(BattleSetupMenuEnvTest, TheControllerListTakesFourAndHoldingBackLeaves) {
    BattleSetupMenuEnv* setup = OpenSetup(BattleSettings::kKind_Versus);
    ASSERT_NE(setup, nullptr);
    for (int32 channel = 0; channel < 4; ++channel) EXPECT_TRUE(setup->AssignController(channel, channel));
    EXPECT_FALSE(setup->AssignController(3, 7));
    EXPECT_FALSE(setup->AssignController(0, 1));  // taken already
    EXPECT_EQ(setup->GetTakenCount(), 4);
    setup->ReleaseController(2);
    EXPECT_EQ(setup->GetTakenCount(), 3);
    EXPECT_FALSE(setup->IsControllerTaken(2));
    for (int32 p = 0; p < 4; ++p) setup->ReleaseController(p);

    // The keyboard joins, then holding cancel for 1.5 s goes back to the title.
    Frames(30);
    Press(kConfirmKey, 30);
    m_input.Key(SDL_SCANCODE_J, true);
    bool shown = false;
    for (int32 i = 0; i < 240 && tbGameFlow::GetState() == GAMESTATE_BATTLE_SETUP && !tbGameFlow::IsChangingState();
         ++i) {
        Frames(1);
        shown = shown || setup->GetHoldTime() > BattleSetupMenuEnv::kHoldBarFrom;
    }
    m_input.Key(SDL_SCANCODE_J, false);
    EXPECT_TRUE(shown);
    RunUntil(GAMESTATE_BATTLE_TITLE, 200, kFrame);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_BATTLE_TITLE);
}

TEST_F(BattleSetupMenuEnvTest, WithoutTheEntryTableTheScreenGoesBackToTheTitle) {
    // The entry table is data from disk: without it the screen reads no cell and leaves.
    BattleSettings::ReleaseCharacterTables();
    AssetManager::GetInstance()->UnloadPak("global.pak");
    Enter(GAMESTATE_BATTLE_TITLE, 60, kFrame);
    BattleSettings::SetMode(BattleSettings::kKind_Versus);
    tbGameFlow::ChangeState(GAMESTATE_BATTLE_SETUP, kTransition_FadeClose, kTransition_FadeClose);
    RunUntil(GAMESTATE_BATTLE_SETUP, 120, kFrame);
    RunUntil(GAMESTATE_BATTLE_TITLE, 240, kFrame);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_BATTLE_TITLE);
    EXPECT_NE(m_log.Text().find("m_colSpeaker != tbStringTableFormat::kInvalidIndex"), std::string::npos);
}

TEST_F(BattleSetupMenuEnvTest, StoryAndTargetsKindsOpenWithTheirBoxes) {
    for (int32 kind : {BattleSettings::kKind_Story, BattleSettings::kKind_Targets, BattleSettings::kKind_Practice}) {
        BattleSetupMenuEnv* setup = OpenSetup(kind);
        ASSERT_NE(setup, nullptr) << kind;
        EXPECT_EQ(setup->GetKind(), kind);
        EXPECT_EQ(setup->GetState(), BattleSetupMenuEnv::kState_Characters) << kind;
        // The story and target kinds lay the grid without the random-entry spare cell.
        if (kind != BattleSettings::kKind_Practice) {
            EXPECT_FALSE(setup->GetGrid().HasSpareCell()) << kind;
        }
    }
}

// ---- the stage step, roulette, options, teams, difficulty and record boxes ------------------

namespace {
std::vector<int32> StageStatus(int32 available) {
    std::vector<int32> status(size_t(BattleStageTable::kStageCount), 0);
    for (int32 i = 0; i < available; ++i) status[size_t(i)] = 1;
    return status;
}
}  // namespace

TEST(BattleStageGrid, LayoutForEveryCountCentresThePartialLastRow) {
    for (bool demo : {false, true}) {
        for (int32 count = 1; count <= BattleStageTable::kStageCount; ++count) {
            BattleStageGrid grid;
            grid.Build(StageStatus(count).data(), demo);
            const int32 r0 = demo ? 3 : 4;
            const int32 c = (count + r0 - 1) / r0;
            ASSERT_EQ(grid.GetCount(), count);
            EXPECT_EQ(grid.GetColumns(), c) << count;
            EXPECT_EQ(grid.GetRows(), (count + c - 1) / c) << count;
            // Every icon has a place of its own inside the columns.
            for (int32 i = 0; i < count; ++i) {
                EXPECT_LT(grid.GetColumn(i), c) << count << " " << i;
                for (int32 j = 0; j < i; ++j) {
                    const tbVector3 a = grid.GetIconPosition(i), b = grid.GetIconPosition(j);
                    EXPECT_FALSE(a.x == b.x && a.y == b.y) << count << ": " << i << " and " << j;
                }
            }
            if (count % c == 0) {
                EXPECT_EQ(grid.GetLastRowIndex(), -1) << count;
            }
        }
    }
    // Ten stages: three columns, four rows, the lone last icon in the middle column.
    BattleStageGrid grid;
    grid.Build(StageStatus(10).data(), false);
    EXPECT_EQ(grid.GetColumns(), 3);
    EXPECT_EQ(grid.GetRows(), 4);
    EXPECT_EQ(grid.GetLastRowIndex(), 3);
    EXPECT_EQ(grid.GetLastRowOffset(), 1);
    EXPECT_EQ(grid.GetColumn(9), 1);
    EXPECT_FLOAT_EQ(grid.GetIconPosition(9).x, grid.GetIconPosition(1).x);
    EXPECT_TRUE(grid.AreAllStagesAvailable());
    // A counted stage that is not available leaves the completion border off.
    std::vector<int32> status = StageStatus(10);
    status[12] = 2;
    grid.Build(status.data(), false);
    EXPECT_FALSE(grid.AreAllStagesAvailable());
}

TEST(BattleStageGrid, CursorWalksWrapWithinRowsAndKeepColumnsAtThePartialRow) {
    BattleStageGrid grid;
    grid.Build(StageStatus(10).data(), false);  // rows 0-2 full (3), row 3 holds index 9 in column 1
    using G = BattleStageGrid;
    const struct {
        int32 from, direction, to;
    } cases[] = {
        {0, G::kLeft, 2},  {2, G::kRight, 0}, {1, G::kRight, 2}, {4, G::kLeft, 3}, {0, G::kUp, 0},
        {7, G::kDown, 9},  {6, G::kDown, 6},  {8, G::kDown, 8},  {9, G::kUp, 7},   {9, G::kLeft, 9},
        {9, G::kRight, 9}, {9, G::kDown, 9},  {3, G::kDown, 6},  {5, G::kUp, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(grid.Move(c.from, c.direction), c.to) << c.from << " dir " << c.direction;
    // Eleven stages: the last row holds two icons, unshifted; left from its first wraps to the last.
    grid.Build(StageStatus(11).data(), false);
    EXPECT_EQ(grid.GetLastRowOffset(), 0);
    EXPECT_EQ(grid.Move(9, G::kLeft), 10);
    EXPECT_EQ(grid.Move(10, G::kRight), 9);
    EXPECT_EQ(grid.Move(8, G::kDown), 8);
}

TEST_F(BattleSetupMenuEnvTest, RouletteCandidatesFollowUseCountsWeightsAndTheHudWords) {
    BattleSettings::Options& options = BattleSettings::GetOptions();
    const auto draw = [](std::vector<int32>* out) {
        int32 picks[BattleRouletteRules::kCandidateCount];
        BattleRoulettePage::DrawCandidates(picks);
        out->assign(picks, picks + BattleRouletteRules::kCandidateCount);
        std::sort(out->begin(), out->end());
    };
    // Equal counts: four different rules of the table; rule 24 only with a save word set.
    std::vector<bool> seen(BattleRouletteRules::kRuleCount, false);
    for (uint32 seed = 1; seed <= 200; ++seed) {
        tbRandom::Seed(seed);
        std::vector<int32> picks;
        draw(&picks);
        for (size_t i = 0; i < picks.size(); ++i) {
            ASSERT_GE(picks[i], 1);
            ASSERT_LT(picks[i], BattleRouletteRules::kRuleCount);
            if (i > 0) {
                ASSERT_NE(picks[i], picks[i - 1]);
            }
            seen[size_t(picks[i])] = true;
        }
    }
    EXPECT_FALSE(seen[BattleRouletteRules::kRule_Hud]);
    EXPECT_TRUE(seen[7]);  // the heaviest rule
    g_saveRecord.uBattleMiniHUDEnabled = 1;
    bool hud = false;
    for (uint32 seed = 1; seed <= 200 && !hud; ++seed) {
        tbRandom::Seed(seed);
        std::vector<int32> picks;
        draw(&picks);
        hud = std::find(picks.begin(), picks.end(), BattleRouletteRules::kRule_Hud) != picks.end();
    }
    EXPECT_TRUE(hud);
    g_saveRecord.uBattleMiniHUDEnabled = 0;

    // Rules used more often wait until the others catch up.
    const struct {
        std::vector<int32> unused;  // every other rule was used twice
        std::vector<int32> expected;
    } cases[] = {
        {{1, 2, 3, 5}, {1, 2, 3, 5}},
        // Rule 24 qualifies but is taken out: the fourth is the lowest rule left that weighs.
        {{1, 2, 3, 24}, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        for (int32 k = 0; k < BattleRouletteRules::kRuleCount; ++k) options.rouletteUses[k] = 2;
        for (int32 k : c.unused) options.rouletteUses[k] = 0;
        for (uint32 seed = 1; seed <= 10; ++seed) {
            tbRandom::Seed(seed);
            std::vector<int32> picks;
            draw(&picks);
            EXPECT_EQ(picks, c.expected) << "seed " << seed;
        }
    }
    // A broken count (negative) counts as unused; nothing divides by a zero weight.
    for (int32 k = 0; k < BattleRouletteRules::kRuleCount; ++k) options.rouletteUses[k] = k == 9 ? -5 : 0;
    std::vector<int32> picks;
    draw(&picks);
    EXPECT_EQ(picks.size(), 4u);
    for (int32& uses : options.rouletteUses) uses = 0;
}

TEST_F(BattleSetupMenuEnvTest, TwoPlayersOnOneFighterKeepBothTagsInSight) {
    BattleSetupMenuEnv* setup = OpenSetup(BattleSettings::kKind_Versus);
    ASSERT_NE(setup, nullptr);
    // The person takes the first fighter, then a computer of level 0 is given the same one.
    JoinKeyboard(setup);
    Press(SDL_SCANCODE_E, 30);
    BattlePlayerMenu* computer = setup->GetBox(1);
    bool moved = false;
    for (int32 i = 0; i < 12 && !computer->IsReady(); ++i) {
        const int32 state = computer->GetMenuState();
        if (state == BattlePlayerMenu::kState_ComputerLevel && computer->GetLevelCursor() < 1) {
            Press(SDL_SCANCODE_RIGHT, 40);
        } else if (state == BattlePlayerMenu::kState_Choosing && !moved) {
            // Its cursor starts on a free fighter, the one right of the person's.
            Press(SDL_SCANCODE_LEFT, 40);
            moved = true;
        } else {
            Press(kConfirmKey, 40);
        }
    }
    Frames(2);
    ASSERT_EQ(setup->GetCursorStack(1), 1);
    const tbAnimComponent* first = setup->GetCursorTag(0);
    const tbAnimComponent* second = setup->GetCursorTag(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(first->IsVisible() && second->IsVisible());
    const tbVector3 size = first->GetFrameSize() * 0.1f;
    ASSERT_GT(size.y, 0.0f);
    const tbVector3 a = first->GetPosition() + first->GetFrameCenter() * 0.1f;
    const tbVector3 b = second->GetPosition() + second->GetFrameCenter() * 0.1f;
    EXPECT_TRUE(std::fabs(a.x - b.x) >= size.x - 1e-3f || std::fabs(a.y - b.y) >= size.y - 1e-3f)
        << "the tags overlap: (" << a.x << ", " << a.y << ") and (" << b.x << ", " << b.y << ")";

    // What a player reads is the drawn "P1" and "CPU2": the glyphs as the text lays them out
    // for drawing must stand in their own tag's band, clear of the cursor frame and of the
    // other player's tag.
    const tbTextComponent* texts[2] = {setup->GetCursorTagText(0), setup->GetCursorTagText(1)};
    const tbVector3 centres[2] = {a, b};
    for (int32 p = 0; p < 2; ++p) {
        ASSERT_NE(texts[p], nullptr);
        ASSERT_TRUE(texts[p]->IsVisible());
        const int32 chars = texts[p]->GetRenderObject().GetRenderCharCount();
        ASSERT_GT(chars, 0);
        const tbVector3 at = texts[p]->GetPosition();
        const f32 top = at.y + texts[p]->GetCharPosition(0).y, bottom = top - texts[p]->GetLineHeight();
        const f32 left = at.x + texts[p]->GetCharPosition(0).x, right = at.x + texts[p]->GetCharPositionOrEnd(chars).x;
        EXPECT_LE(top, centres[p].y + size.y * 0.5f + 1e-3f) << "tag text " << p << " rises over its tag";
        EXPECT_GE(bottom, centres[p].y - size.y * 0.5f - 1e-3f) << "tag text " << p << " hangs under its tag";
        EXPECT_LT(left, centres[p].x) << "tag text " << p << " starts right of its tag's middle";
        EXPECT_GT(right, centres[p].x) << "tag text " << p << " ends left of its tag's middle";
        const tbVector3& other = centres[1 - p];
        const bool apart = bottom >= other.y + size.y * 0.5f - 1e-3f || top <= other.y - size.y * 0.5f + 1e-3f ||
                           right <= other.x - size.x * 0.5f + 1e-3f || left >= other.x + size.x * 0.5f - 1e-3f;
        EXPECT_TRUE(apart) << "tag text " << p << " covers the other player's tag";
    }
}

TEST_F(BattleSetupMenuEnvTest, WhatAStateShowsLeavesWithIt) {
    BattleSetupMenuEnv* setup = OpenSetup(BattleSettings::kKind_Versus);
    ASSERT_NE(setup, nullptr);
    Frames(30);
    Press(kConfirmKey, 0);
    BattlePlayerMenu* box = setup->GetBox(0);
    ASSERT_TRUE(WaitForBox(box, BattlePlayerMenu::kState_Joined)) << box->GetMenuState();
    Frames(2);
    ASSERT_NE(box->GetDeviceIcon(), nullptr);
    EXPECT_TRUE(box->GetDeviceIcon()->IsVisible()) << "the joined box shows what it joined with";
    ASSERT_TRUE(WaitForBox(box, BattlePlayerMenu::kState_Choosing)) << box->GetMenuState();
    Frames(2);
    EXPECT_FALSE(box->GetDeviceIcon()->IsVisible()) << "the device picture stays behind on the grid's edge";
    // The fighter under the cursor stands in the box while it is chosen.
    const tbAnimComponent* icon = box->GetIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->IsVisible());
    EXPECT_TRUE(icon->IsPlaying(BattleSetupMenuEnv::kArtSequence)) << "the icon has a picture to show";
    EXPECT_GT(icon->GetFrameSize().x, 0.0f);
    // Ready, then back to choosing: the ready word goes with the ready state.
    Press(kConfirmKey, 10);
    ASSERT_TRUE(box->IsReady());
    ASSERT_STRNE(box->GetJoinLabel()->GetText(), "");
    for (int32 i = 0; i < 60 && box->IsReady(); ++i) Press(SDL_SCANCODE_ESCAPE, 2);
    ASSERT_EQ(box->GetMenuState(), BattlePlayerMenu::kState_Choosing);
    Frames(2);
    EXPECT_STREQ(box->GetJoinLabel()->GetText(), "") << "a choosing box still reads as ready";
}

TEST_F(BattleSetupMenuEnvTest, HoldingThePaletteButtonShowsArrowsRoundTheFighter) {
    BattleSetupMenuEnv* setup = OpenSetup(BattleSettings::kKind_Versus);
    ASSERT_NE(setup, nullptr);
    Frames(30);
    Press(kConfirmKey, 0);
    BattlePlayerMenu* box = setup->GetBox(0);
    ASSERT_TRUE(WaitForBox(box, BattlePlayerMenu::kState_Choosing)) << box->GetMenuState();
    Frames(10);
    const auto shown = [&](int32 i) { return box->GetPaletteArrow(i) && box->GetPaletteArrow(i)->IsVisible(); };
    for (int32 i = 0; i < 4; ++i) EXPECT_FALSE(shown(i)) << "arrow " << i << " before the hold";
    int32 count = 0, variants = 0;
    const int32 c = BattleSettings::GetSlot(0)->character;
    BattleSettings::GetPaletteCounts(0, c, &count, &variants, false);
    // buttonC counts as held after half a second.
    m_input.Key(SDL_SCANCODE_L, true);
    Frames(45);
    ASSERT_FALSE(tbGameFlow::IsChangingState()) << "the palette button leaves the screen as a cancel would";
    EXPECT_TRUE(shown(0) && shown(1)) << "left and right step the palette";
    EXPECT_EQ(shown(2), variants >= 2) << "up only with variants (" << variants << ")";
    EXPECT_EQ(shown(3), variants >= 2) << "down only with variants (" << variants << ")";
    const tbVector3 icon = box->GetIcon()->GetPosition();
    EXPECT_LT(box->GetPaletteArrow(0)->GetPosition().x, icon.x);
    EXPECT_GT(box->GetPaletteArrow(1)->GetPosition().x, icon.x);
    m_input.Key(SDL_SCANCODE_L, false);
    Frames(3);
    for (int32 i = 0; i < 4; ++i) EXPECT_FALSE(shown(i)) << "arrow " << i << " after the hold";
}

TEST_F(BattleSetupMenuEnvTest, AComputersLevelStandsBetweenTwoBlinkingArrowPictures) {
    BattleSetupMenuEnv* setup = OpenSetup(BattleSettings::kKind_Versus);
    ASSERT_NE(setup, nullptr);
    JoinKeyboard(setup);
    Press(SDL_SCANCODE_E, 1);
    BattlePlayerMenu* computer = setup->GetBox(1);
    // From the join prompt to the level choice; returns on the state's first frames.
    const auto toLevel = [&]() {
        for (int32 i = 0; i < 240 && computer->GetMenuState() != BattlePlayerMenu::kState_ComputerLevel; ++i) {
            if (computer->GetMenuState() == BattlePlayerMenu::kState_ComputerJoin && !computer->IsStatePending() &&
                i > 4)
                Press(kConfirmKey, 0);
            else
                Frames(1);
        }
        return computer->GetMenuState() == BattlePlayerMenu::kState_ComputerLevel;
    };
    ASSERT_TRUE(toLevel()) << computer->GetMenuState();
    const tbTextComponent* value = computer->GetLevelValue();
    const tbAnimComponent* left = computer->GetLevelArrow(0);
    const tbAnimComponent* right = computer->GetLevelArrow(1);
    ASSERT_TRUE(value && left && right);
    const auto edges = [](const tbAnimComponent* arrow, f32* from, f32* to) {
        const f32 centre = arrow->GetPosition().x + arrow->GetFrameCenter().x * 0.1f;
        *from = centre - arrow->GetFrameSize().x * 0.05f;
        *to = centre + arrow->GetFrameSize().x * 0.05f;
    };
    // Each level from 1 to 9 and back round: the value is the number alone, the arrows are
    // pictures on either side of it, shown in the first half of every 1.5 s and hidden after.
    for (int32 step = 0; step < 10; ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        Frames(2);
        const std::string shown = value->GetText() ? value->GetText() : "";
        EXPECT_EQ(shown, std::to_string(computer->GetLevelCursor()));
        EXPECT_TRUE(value->IsVisible());
        ASSERT_GT(left->GetFrameSize().x, 0.0f);
        f32 a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;
        edges(left, &a, &b);
        edges(right, &c, &d);
        const int32 chars = value->GetRenderObject().GetRenderCharCount();
        ASSERT_GT(chars, 0);
        const f32 textLeft = value->GetPosition().x + value->GetCharPosition(0).x;
        const f32 textRight = value->GetPosition().x + value->GetCharPositionOrEnd(chars).x;
        EXPECT_LT(b, textLeft) << "the left arrow stands clear left of the value";
        EXPECT_GT(c, textRight) << "the right arrow stands clear right of the value";
        Press(SDL_SCANCODE_RIGHT, 1);
    }
    // The blink by the box's own clock: count frames from a fresh entry into the state.
    Press(SDL_SCANCODE_ESCAPE, 1);
    ASSERT_TRUE(WaitForBox(computer, BattlePlayerMenu::kState_ComputerJoin)) << computer->GetMenuState();
    ASSERT_TRUE(toLevel()) << computer->GetMenuState();
    Frames(20);
    EXPECT_TRUE(left->IsVisible() && right->IsVisible()) << "shown early in the blink";
    Frames(40);
    EXPECT_FALSE(left->IsVisible() || right->IsVisible()) << "hidden in its second half";
    EXPECT_TRUE(value->IsVisible()) << "the value itself does not blink";
    Frames(40);
    EXPECT_TRUE(left->IsVisible() && right->IsVisible()) << "shown again from 1.5 s";
    // A confirmed level leaves the choice, and the arrows with it.
    if (computer->GetLevelCursor() < 1) Press(SDL_SCANCODE_RIGHT, 2);
    Press(kConfirmKey, 2);
    EXPECT_FALSE(left->IsVisible() || right->IsVisible());
    ASSERT_TRUE(WaitForBox(computer, BattlePlayerMenu::kState_Choosing)) << computer->GetMenuState();
    EXPECT_FALSE(left->IsVisible() || right->IsVisible() || value->IsVisible());
}

TEST_F(BattleSetupMenuEnvTest, TheStageGridMovesShowsAndConfirmsARandomStageAwayFromRecentOnes) {
    BattleSetupMenuEnv* setup = OpenSetup(BattleSettings::kKind_Versus);
    ASSERT_NE(setup, nullptr);
    JoinKeyboardAndComputer(setup);
    StartToStageStep(setup);
    const BattleStageGrid& grid = setup->GetStageGrid();
    ASSERT_GT(grid.GetCount(), 3);
    // The random stage: no size indicator; its name plate shows the random record's name.
    setup->ShowSelectedStage(0);
    EXPECT_EQ(setup->GetStageCursor(), 0);
    EXPECT_FALSE(setup->IsSizeIndicatorShown());
    EXPECT_STREQ(setup->GetStageNameText(), setup->GetText("map_random"));
    // Right moves one on with the cursor sound; the stage shows its size.
    Press(SDL_SCANCODE_RIGHT, 2);
    EXPECT_EQ(setup->GetStageCursor(), 1);
    EXPECT_EQ(setup->GetPreviousStageCursor(), 0);
    EXPECT_EQ(BattleSettings::GetOptions().selectedStage, grid.GetStage(1));
    EXPECT_TRUE(setup->IsSizeIndicatorShown());
    // The selection frame stands around the chosen icon's picture, not beside it.
    for (int32 cursor : {1, 0}) {
        setup->ShowSelectedStage(grid.GetStage(cursor));
        const tbAnimComponent* icon = setup->GetStageIcon(cursor);
        const tbAnimComponent* frame = setup->GetStageFrame();
        ASSERT_NE(icon, nullptr);
        ASSERT_NE(frame, nullptr);
        const tbVector3 iconMid = icon->GetPosition() + icon->GetFrameCenter() * 0.1f;
        const tbVector3 frameMid = frame->GetPosition() + frame->GetFrameCenter() * 0.1f;
        const tbVector3 iconSize = icon->GetFrameSize() * 0.1f, frameSize = frame->GetFrameSize() * 0.1f;
        ASSERT_GT(iconSize.x, 0.0f);
        EXPECT_LE(std::fabs(frameMid.x - iconMid.x), (frameSize.x - iconSize.x) * 0.5f + 1e-3f) << "cursor " << cursor;
        EXPECT_LE(std::fabs(frameMid.y - iconMid.y), (frameSize.y - iconSize.y) * 0.5f + 1e-3f) << "cursor " << cursor;
    }
    setup->ShowSelectedStage(grid.GetStage(1));
    // Up from the first row goes nowhere and refuses.
    Press(SDL_SCANCODE_UP, 2);
    EXPECT_EQ(setup->GetStageCursor(), 1);
    EXPECT_EQ(setup->GetLastSound(), 253);
    // Back to random, with every stage but one recently played: the draw takes that one.
    Press(SDL_SCANCODE_LEFT, 2);
    ASSERT_EQ(setup->GetStageCursor(), 0);
    BattleSettings::Options& options = BattleSettings::GetOptions();
    const int32 fresh = grid.GetStage(2);
    options.recentStageCount = 0;
    for (int32 i = 1; i < grid.GetCount() && options.recentStageCount < BattleSettings::kRecentStageMax; ++i) {
        if (grid.GetStage(i) != fresh) options.recentStages[options.recentStageCount++] = grid.GetStage(i);
    }
    Press(kConfirmKey, 1);
    EXPECT_EQ(setup->GetState(), BattleSetupMenuEnv::kState_Intro);
    const int32 target = setup->GetTargetState();
    const int32 stage = BattleSettings::FindStageByState(target);
    EXPECT_GT(stage, 0);
    for (int32 r = 1; r < options.recentStageCount; ++r) EXPECT_NE(options.recentStages[r], stage);
    RunUntil(target, 400, kFrame);
    EXPECT_EQ(tbGameFlow::GetState(), target);
}

TEST_F(BattleSetupMenuEnvTest, TheRulesOpenedFromTheStageStepStandAloneAndGiveTheBoxesBack) {
    BattleSetupMenuEnv* setup = OpenSetup(BattleSettings::kKind_Versus);
    ASSERT_NE(setup, nullptr);
    JoinKeyboardAndComputer(setup);
    // The key the fighters' page names for the rules opens them from the stage step too.
    tbMenuItem* hint = setup->GetMenu()->FindItemByName("battle_options");
    ASSERT_NE(hint, nullptr);
    const auto* label = static_cast<const tbTextComponent*>(hint->FindComponent(tbTextComponent::GetStaticTypeId()));
    ASSERT_NE(label, nullptr);
    const std::string text = label->GetText();
    ASSERT_TRUE(text.size() > 1 && std::isalpha(static_cast<unsigned char>(text[1]))) << text;
    StartToStageStep(setup);
    ASSERT_TRUE(setup->GetBox(0)->IsVisible());
    Press(SDL_SCANCODE_A + (std::tolower(static_cast<unsigned char>(text[1])) - 'a'));
    for (int32 i = 0; i < 240 && setup->GetState() != BattleSetupMenuEnv::kState_Options; ++i) Frames(1);
    ASSERT_EQ(setup->GetState(), BattleSetupMenuEnv::kState_Options);
    Frames(60);
    EXPECT_FALSE(setup->IsGridShown());
    for (int32 i = 0; i < BattleSetupMenuEnv::kBoxCount; ++i) {
        EXPECT_FALSE(setup->GetBox(i)->IsVisible()) << "box " << i;
        EXPECT_FALSE(setup->IsGridCursorShown(i)) << "cursor " << i;
    }
    Press(SDL_SCANCODE_ESCAPE, 10);
    for (int32 i = 0; i < 240 && setup->GetState() != BattleSetupMenuEnv::kState_Stage; ++i) Frames(1);
    ASSERT_EQ(setup->GetState(), BattleSetupMenuEnv::kState_Stage);
    EXPECT_TRUE(setup->GetBox(0)->IsVisible()) << "the stage step shows the boxes again";
}

TEST_F(BattleSetupMenuEnvTest, TheRouletteSpinsByItselfAndConfirmsAfterItsTimeout) {
    g_saveRecord.sBattleGoal = BattleSettings::kGameMode_Roulette;
    BattleSetupMenuEnv* setup = OpenSetup(BattleSettings::kKind_Versus);
    ASSERT_NE(setup, nullptr);
    ASSERT_TRUE(BattleSettings::IsRouletteActive());
    JoinKeyboardAndComputer(setup);
    StartToStageStep(setup);
    BattleRoulettePage* roulette = setup->GetRoulette();
    ASSERT_NE(roulette, nullptr);
    EXPECT_EQ(roulette->GetPhase(), BattleRoulettePage::kPhase_Waiting);
    // The merchant leaps and lands.
    Frames(60);
    EXPECT_FLOAT_EQ(roulette->GetMerchantHeight(), 1.0f);
    // The spin starts by itself at 8 s and lasts 2.0 to 3.0 s.
    int32 frames = 0;
    while (roulette->GetPhase() == BattleRoulettePage::kPhase_Waiting && frames < 600) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(roulette->GetPhase(), BattleRoulettePage::kPhase_Spinning);
    EXPECT_NEAR(f32(frames + 60) * kFrame, BattleRoulettePage::kAutoSpin, 3.0f * kFrame);
    const f32 spin = roulette->GetSpinTime();
    EXPECT_GE(spin, 2.0f);
    EXPECT_LE(spin, 3.0f);
    // Cancel is refused once the spin runs.
    setup->OnSecondaryAction(0);
    EXPECT_EQ(setup->GetLastSound(), 253);
    for (int32 i = 0; i < 400 && roulette->GetPhase() < BattleRoulettePage::kPhase_Confirm; ++i) Frames(1);
    ASSERT_EQ(roulette->GetPhase(), BattleRoulettePage::kPhase_Confirm);
    // The lit frame's rule is the match's; the keyboard leader is never "unplugged".
    EXPECT_EQ(BattleSettings::GetOptions().rouletteRule, roulette->GetChosenRule());
    EXPECT_TRUE(BattleRouletteRules::IsRule(roulette->GetChosenRule()));
    Frames(120);
    EXPECT_EQ(setup->GetState(), BattleSetupMenuEnv::kState_Stage);
    // Select shows the information view and back.
    Press(SDL_SCANCODE_M, 2);
    EXPECT_EQ(roulette->GetPhase(), BattleRoulettePage::kPhase_Info);
    for (int32 i = 0; i < 1000 && setup->GetState() == BattleSetupMenuEnv::kState_Stage; ++i) Frames(1);
    EXPECT_EQ(setup->GetState(), BattleSetupMenuEnv::kState_Intro);
    EXPECT_GE(roulette->GetConfirmTimer(), BattleRoulettePage::kAutoConfirm);
    EXPECT_GT(BattleSettings::FindStageByState(setup->GetTargetState()), 0);
}

TEST_F(BattleSetupMenuEnvTest, OptionRowsGreyFollowTheModeAndKeepItemsAndCheatsConsistent) {
    // Greying by mode: roulette leaves mode and auto-balance; gems only in treasure.
    using O = BattleOptionObject;
    const struct {
        int32 mode;
        std::vector<int32> enabled;
    } modes[] = {
        {BattleSettings::kGameMode_Treasure, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {BattleSettings::kGameMode_Survival, {0, 1, 2, 4, 5, 6, 7, 8, 9, 10}},
        {BattleSettings::kGameMode_Roulette, {0, 6}},
    };
    for (const auto& m : modes) {
        BattleSettings::SetBattleMode(m.mode);
        std::vector<int32> enabled;
        for (int32 kind = 0; kind <= O::kKind_Cheats; ++kind) {
            if (O::IsKindEnabled(kind)) enabled.push_back(kind);
        }
        EXPECT_EQ(enabled, m.enabled) << "mode " << m.mode;
    }
    BattleSettings::SetBattleMode(BattleSettings::kGameMode_Treasure);

    BattleSetupMenuEnv* setup = OpenSetup(BattleSettings::kKind_Versus);
    ASSERT_NE(setup, nullptr);
    JoinKeyboardAndComputer(setup);
    // Select opens the options page with its eleven rows.
    Press(SDL_SCANCODE_M, 2);
    for (int32 i = 0; i < 120 && setup->GetState() != BattleSetupMenuEnv::kState_Options; ++i) Frames(1);
    ASSERT_EQ(setup->GetState(), BattleSetupMenuEnv::kState_Options);
    Frames(2);
    for (int32 kind = 0; kind < BattleSetupMenuEnv::kOptionRowCount; ++kind)
        ASSERT_NE(setup->GetOptionRow(kind), nullptr) << kind;
    BattleOptionObject* mode = setup->GetOptionRow(O::kKind_Mode);
    BattleOptionObject* stock = setup->GetOptionRow(O::kKind_Stock);
    // Survival: 3 minutes, and the stock the player set; its stock list has no "unlimited".
    BattleSettings::Options& options = BattleSettings::GetOptions();
    options.stock = 4;
    mode->SetValue(1);
    Frames(2);
    EXPECT_EQ(BattleSettings::GetBattleMode(), BattleSettings::kGameMode_Survival);
    EXPECT_EQ(options.stock, 4) << "a mode change keeps the player's stock";
    EXPECT_FLOAT_EQ(options.timeLimit, 3.0f);
    EXPECT_EQ(stock->GetValue(), 4);
    stock->SetValue(0);
    EXPECT_EQ(options.stock, 1);
    EXPECT_FALSE(setup->GetOptionRow(O::kKind_Gems)->IsEnabled());
    // Roulette greys the rest; the shoulder reset then only turns auto-balance off.
    options.autoBalance = true;
    mode->SetValue(2);
    Frames(2);
    EXPECT_TRUE(BattleSettings::IsRouletteActive());
    EXPECT_FALSE(stock->IsEnabled());
    EXPECT_TRUE(setup->GetOptionRow(O::kKind_AutoBalance)->IsEnabled());
    Press(SDL_SCANCODE_Q, 2);
    EXPECT_FALSE(options.autoBalance);
    EXPECT_EQ(BattleSettings::GetBattleMode(), BattleSettings::kGameMode_Roulette);
    mode->SetValue(0);
    Frames(2);
    EXPECT_EQ(options.stock, 1) << "kept through the roulette and back";
    // An unlimited stock has no place in survival's list: it takes survival's own 3.
    options.stock = 0;
    mode->SetValue(1);
    Frames(2);
    EXPECT_EQ(options.stock, 3);
    mode->SetValue(0);
    Frames(2);

    // The items page: frequency none disables every item; an enabled item brings it back to 2.
    BattleOptionObject* items = setup->GetOptionRow(O::kKind_Items);
    items->SetValue(1 - items->GetIndex());  // any change of the row opens its page
    EXPECT_EQ(setup->GetOpenOptionRow(), items);
    for (int32 i = 0; i < 60 && !items->GetPopupMenu(); ++i) Frames(1);
    ASSERT_NE(items->GetPopupMenu(), nullptr);
    // The rows scroll in a window of eight: the ninth shows once the selection walks to it.
    Frames(2);
    tbMenuManager* popup = items->GetPopupMenu();
    ASSERT_NE(popup->FindItemById(1008), nullptr);
    EXPECT_TRUE(popup->FindItemById(1000)->IsVisible());
    EXPECT_FALSE(popup->FindItemById(1008)->IsVisible());
    for (int32 i = 0; i < 8; ++i) Press(SDL_SCANCODE_DOWN, 3);
    Frames(10);
    EXPECT_EQ(popup->GetSelectedItem(), popup->FindItemById(1008));
    EXPECT_TRUE(popup->FindItemById(1008)->IsVisible());
    EXPECT_FALSE(popup->FindItemById(1000)->IsVisible());
    // Walking back up scrolls the first row into the window again.
    for (int32 i = 0; i < 8; ++i) {
        Press(SDL_SCANCODE_UP, 3);
        Frames(10);
    }
    EXPECT_EQ(popup->GetSelectedItem(), popup->FindItemById(1000));
    EXPECT_TRUE(popup->FindItemById(1000)->IsVisible());
    EXPECT_FALSE(popup->FindItemById(1008)->IsVisible());
    EXPECT_FLOAT_EQ(popup->FindItemById(1000)->GetVisualPosition().y, 6.5f);
    auto* frequency = static_cast<BattleOptionObject*>(items->GetPopupMenu()->FindItemById(1000));
    ASSERT_NE(frequency, nullptr);
    EXPECT_EQ(frequency->GetKind(), O::kKind_ItemFrequency);
    frequency->SetValue(0);
    EXPECT_FALSE(IsAnyBattlePowerupEnabled());
    EXPECT_FALSE(IsAnyBattleBubbleEnabled());
    Frames(1);  // the group rows read the items back
    auto* powerups = static_cast<BattleOptionObject*>(items->GetPopupMenu()->FindItemById(1001));
    ASSERT_EQ(powerups->GetIndex(), 0);
    powerups->SetValue(1);
    EXPECT_TRUE(IsAnyBattlePowerupEnabled());
    EXPECT_FALSE(IsAnyBattlePlatterEnabled());
    Frames(2);
    EXPECT_EQ(options.itemFrequency, 2);
    items->ClosePopup();
    for (int32 i = 0; i < 60 && setup->GetOpenOptionRow(); ++i) Frames(1);
    EXPECT_EQ(setup->GetOpenOptionRow(), nullptr);
    EXPECT_EQ(items->GetValue(), 1);

    // The cheats page: slow and fast never stay on together.
    BattleOptionObject* cheats = setup->GetOptionRow(O::kKind_Cheats);
    cheats->SetValue(1 - cheats->GetIndex());
    for (int32 i = 0; i < 60 && !cheats->GetPopupMenu(); ++i) Frames(1);
    ASSERT_NE(cheats->GetPopupMenu(), nullptr);
    auto* slow = static_cast<BattleOptionObject*>(cheats->GetPopupMenu()->FindItemById(1000 + 8));
    auto* fast = static_cast<BattleOptionObject*>(cheats->GetPopupMenu()->FindItemById(1000 + 9));
    ASSERT_EQ(slow->GetKind(), O::kKind_FirstCheat + 8);
    slow->SetValue(1);
    EXPECT_TRUE(BattleSettings::IsCheatSet(O::kCheat_Slow));
    fast->SetValue(1);
    EXPECT_TRUE(BattleSettings::IsCheatSet(O::kCheat_Fast));
    EXPECT_FALSE(BattleSettings::IsCheatSet(O::kCheat_Slow));
    // The shoulder clears every cheat.
    Press(SDL_SCANCODE_E, 2);
    EXPECT_FALSE(BattleSettings::IsAnyCheatSet());
    Press(SDL_SCANCODE_ESCAPE, 2);  // the pop-up's own menu and the screen both see the cancel
    for (int32 i = 0; i < 60 && setup->GetOpenOptionRow(); ++i) Frames(1);
    EXPECT_EQ(setup->GetOpenOptionRow(), nullptr);
    EXPECT_EQ(setup->GetState(), BattleSetupMenuEnv::kState_Options);
    // Confirm leaves for the character step.
    Press(kConfirmKey, 2);
    for (int32 i = 0; i < 120 && setup->GetState() != BattleSetupMenuEnv::kState_Characters; ++i) Frames(1);
    EXPECT_EQ(setup->GetState(), BattleSetupMenuEnv::kState_Characters);
    EXPECT_EQ(setup->GetOptionRow(0), nullptr);
}

TEST_F(BattleSetupMenuEnvTest, TheTeamPageStartsInTheMiddleWrapsAndWalksComputerEditors) {
    BattleSetupMenuEnv* setup = OpenSetup(BattleSettings::kKind_Versus);
    ASSERT_NE(setup, nullptr);
    JoinKeyboardAndComputer(setup);
    // A second computer in slot 2 (set up directly: the team page reads the record).
    BattleSettings::GetSlot(2)->character = 5;
    BattleSettings::GetSlot(2)->computerLevel = 2;
    Press(SDL_SCANCODE_M, 2);
    for (int32 i = 0; i < 120 && setup->GetState() != BattleSetupMenuEnv::kState_Options; ++i) Frames(1);
    Frames(2);
    BattleOptionObject* teams = setup->GetOptionRow(BattleOptionObject::kKind_Teams);
    ASSERT_NE(teams, nullptr);
    teams->SetValue(2);
    for (int32 i = 0; i < 60 && !teams->GetTeamPanel(); ++i) Frames(1);
    BattleTeamPanel* panel = teams->GetTeamPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(BattleSettings::GetOptions().teamPageOpen);
    for (int32 i = 0; i < 3; ++i) EXPECT_EQ(BattleSettings::GetSlot(i)->team, 1) << i;
    Frames(2);
    EXPECT_STREQ(panel->GetStatusText(), setup->GetText("battle_team_off"));
    ASSERT_TRUE(panel->IsComputerEditing());
    EXPECT_EQ(panel->GetCursorTarget(0), 0);
    // Left twice: team 0, then round to team 2.
    Frames(10);
    Press(SDL_SCANCODE_LEFT, 2);
    EXPECT_EQ(BattleSettings::GetSlot(0)->team, 0);
    Press(SDL_SCANCODE_LEFT, 2);
    EXPECT_EQ(BattleSettings::GetSlot(0)->team, 2);
    EXPECT_STREQ(panel->GetStatusText(), setup->GetText("battle_team_on"));
    // Down walks the cursor to the first computer, then the next; right there moves that one.
    Press(SDL_SCANCODE_DOWN, 3);
    EXPECT_EQ(panel->GetCursorTarget(0), 1);
    EXPECT_EQ(panel->GetWidget(1)->GetEditor(), 0);
    Press(SDL_SCANCODE_DOWN, 3);
    EXPECT_EQ(panel->GetCursorTarget(0), 2);
    EXPECT_FALSE(panel->GetWidget(1)->IsTaken());
    Press(SDL_SCANCODE_RIGHT, 2);
    EXPECT_EQ(BattleSettings::GetSlot(2)->team, 2);
    EXPECT_EQ(BattleSettings::GetSlot(0)->team, 2);
    // Past the last computer the cursor comes home.
    Press(SDL_SCANCODE_DOWN, 3);
    EXPECT_EQ(panel->GetCursorTarget(0), 0);
    // Cancel closes the page; with teams in force the row stays on.
    Press(SDL_SCANCODE_ESCAPE, 2);
    for (int32 i = 0; i < 60 && setup->GetOpenOptionRow(); ++i) Frames(1);
    EXPECT_EQ(teams->GetValue(), 2);
    EXPECT_FALSE(BattleSettings::GetOptions().teamPageOpen);
    // Reopening starts everyone in the middle again: closing untouched leaves teams off.
    teams->SetValue(0);
    teams->SetValue(2);
    for (int32 i = 0; i < 60 && !teams->GetTeamPanel(); ++i) Frames(1);
    teams->ClosePopup();
    for (int32 i = 0; i < 60 && setup->GetOpenOptionRow(); ++i) Frames(1);
    EXPECT_FALSE(BattleSettings::AreTeamsActive());
    EXPECT_EQ(teams->GetValue(), 0);
}

TEST_F(BattleSetupMenuEnvTest, TheStoryDifficultyStartsOnMediumRepeatsWhileHeldAndLeadsToTheRun) {
    g_saveRecord.uBattleArcadeCharsClearedMedium = 1u << 0;
    g_saveRecord.uBattleArcadeBestTimes[0] = 83.25f;
    BattleSettings::GetOptions().storyDifficulty = BattleSettings::kStory_Hard;
    BattleSetupMenuEnv* setup = OpenSetup(BattleSettings::kKind_Story);
    ASSERT_NE(setup, nullptr);
    // The record box shows the first fighter's clear and best time.
    BattleMenuScore* score = setup->GetScoreDisplay(0);
    ASSERT_NE(score, nullptr);
    JoinKeyboard(setup);
    Frames(2);
    ASSERT_EQ(score->GetCharacter(), 0);
    EXPECT_NE(std::string(score->GetTitle()->GetText()).find(setup->GetText("battle_cpu_2")), std::string::npos);
    EXPECT_NE(std::string(score->GetValue()->GetText()).find("01:23:25"), std::string::npos);
    ASSERT_NE(score->GetIcon(), nullptr);
    EXPECT_TRUE(score->GetIcon()->IsVisible());
    StartToStageStep(setup);
    BattleDifficultyMenu* menu = setup->GetDifficultyMenu();
    ASSERT_NE(menu, nullptr);
    Frames(2);
    EXPECT_EQ(BattleSettings::GetOptions().storyDifficulty, BattleSettings::kStory_Medium);
    // Held down: once at once, again at 0.3 s, then every 0.125 s, wrapping hard to easy.
    std::vector<int32> changes;
    int32 last = BattleSettings::GetOptions().storyDifficulty;
    m_input.Key(SDL_SCANCODE_DOWN, true);
    for (int32 frame = 0; frame < 40; ++frame) {
        Frames(1);
        const int32 now = BattleSettings::GetOptions().storyDifficulty;
        if (now != last) changes.push_back(frame);
        last = now;
    }
    m_input.Key(SDL_SCANCODE_DOWN, false);
    Frames(2);
    ASSERT_GE(changes.size(), 3u);
    EXPECT_EQ(changes[0], 0);
    EXPECT_NEAR(f32(changes[1] - changes[0]) * kFrame, 0.3f, 2.0f * kFrame);
    EXPECT_NEAR(f32(changes[2] - changes[1]) * kFrame, 0.125f, 2.0f * kFrame);
    // Each step goes one down from medium, wrapping from hard to easy.
    EXPECT_EQ(BattleSettings::GetOptions().storyDifficulty, int32(1 + changes.size()) % 3);
    // Confirm and cancel together: confirm wins; the run's intro follows.
    m_input.Key(kConfirmKey, true);
    m_input.Key(SDL_SCANCODE_J, true);
    Frames(1);
    m_input.Key(kConfirmKey, false);
    m_input.Key(SDL_SCANCODE_J, false);
    Frames(1);
    EXPECT_EQ(menu->GetState(), BattleDifficultyMenu::kState_Confirmed);
    for (int32 i = 0; i < 120 && setup->GetState() == BattleSetupMenuEnv::kState_Stage; ++i) Frames(1);
    EXPECT_EQ(setup->GetState(), BattleSetupMenuEnv::kState_MatchStarting);
    RunUntil(GAMESTATE_BATTLE_STORY_INTRO, 200, kFrame);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_BATTLE_STORY_INTRO);
}

TEST_F(BattleSetupMenuEnvTest, RecordBoxesAreOutlinedInTheThemeColourRoundTheirFirstFrame) {
    // Each box stands at (13, y, -3); the outline is 0.1 clear of its first frame (7 tiles
    // wide), and in the story kind it reaches down round the name's frame under it too.
    const struct {
        int32 kind, box;
        f32 bottom, top;
    } cases[] = {
        {BattleSettings::kKind_Story, 0, -0.4f - 5.1f, -0.4f + 3.3f},
        {BattleSettings::kKind_Targets, 0, -0.4f - 3.3f, -0.4f + 3.3f},
        {BattleSettings::kKind_Targets, 1, -6.8f - 3.3f, -6.8f + 3.3f},
    };
    for (const auto& c : cases) {
        BattleSetupMenuEnv* setup = OpenSetup(c.kind);
        ASSERT_NE(setup, nullptr) << c.kind;
        JoinKeyboard(setup);
        Frames(2);
        BattleMenuScore* score = setup->GetScoreDisplay(c.box);
        ASSERT_NE(score, nullptr) << c.kind << " " << c.box;
        ASSERT_NE(score->GetOutline(), nullptr);
        const DrawnOutline outline = ReadDrawnOutline(score->GetOutline());
        ASSERT_TRUE(outline.drawn) << c.kind << " " << c.box;
        EXPECT_NEAR(outline.minX, 13.0f - 5.7f, 1e-4f) << c.kind << " " << c.box;
        EXPECT_NEAR(outline.maxX, 13.0f + 5.7f, 1e-4f) << c.kind << " " << c.box;
        EXPECT_NEAR(outline.minY, c.bottom, 1e-4f) << c.kind << " " << c.box;
        EXPECT_NEAR(outline.maxY, c.top, 1e-4f) << c.kind << " " << c.box;
        EXPECT_NEAR(outline.z, -3.0f + 0.2f, 1e-4f);
        EXPECT_EQ(outline.colour, setup->GetThemeColor()) << c.kind;
        EXPECT_EQ(score->GetOutline()->GetDrawnLineVertCount(), 8) << "one closed rectangle";
        // The story box's frames stand apart, each inside the outline: none lies across
        // another's edge.
        if (c.kind != BattleSettings::kKind_Story) continue;
        std::vector<std::pair<f32, f32>> spans;
        for (int32 i = 0; i < 3; ++i) {
            const TiledRectAnim* frame = score->GetFrame(i);
            ASSERT_NE(frame, nullptr);
            if (!frame->IsVisible()) continue;
            const f32 top = frame->GetPosition().y;
            const f32 bottom = top - TiledRectAnim::kTileSize * f32(frame->GetHeight());
            EXPECT_LE(top, outline.maxY) << c.kind << " frame " << i;
            EXPECT_GE(bottom, outline.minY) << c.kind << " frame " << i;
            for (const auto& other : spans)
                EXPECT_TRUE(bottom >= other.first - 1e-4f || top <= other.second + 1e-4f)
                    << c.kind << " frame " << i << " overlaps another";
            spans.push_back({top, bottom});
        }
        EXPECT_EQ(spans.size(), 2u) << "the clear and time over the name";
    }
}

TEST(BattleMenuScore, BestTimesAndClearsReadSafely) {
    char text[32];
    const struct {
        f32 seconds;
        const char* shown;
    } times[] = {{83.25f, "01:23:25"}, {0.0f, "00:00:00"},   {59.999f, "00:59:99"},
                 {-1.0f, "-"},         {std::nanf(""), "-"}, {INFINITY, "-"}};
    for (const auto& t : times) {
        BattleMenuScore::FormatBestTime(t.seconds, text, sizeof(text));
        EXPECT_STREQ(text, t.shown) << t.seconds;
    }
    g_saveRecord = SaveRecord();
    g_saveRecord.uBattleArcadeCharsClearedEasy = 0xFFFFFFFFu;
    g_saveRecord.uBattleArcadeCharsClearedHard = 1u << 31;
    EXPECT_EQ(BattleMenuScore::GetHardestClear(31), BattleSettings::kStory_Hard);
    EXPECT_EQ(BattleMenuScore::GetHardestClear(3), BattleSettings::kStory_Easy);
    EXPECT_EQ(BattleMenuScore::GetHardestClear(32), -1);
    EXPECT_EQ(BattleMenuScore::GetHardestClear(-1), -1);
    g_saveRecord = SaveRecord();
}

TEST(BattlePlayerMenuLayouts, BindableInputsPerDeviceKindChordsAndLayoutFit) {
    const int32 chosen[] = {-2, -1, 40, 7};
    const struct {
        int32 input;
        bool keyboard;
        int32 kind;
        bool bindable;
    } cases[] = {
        {0, true, -1, false},   {4, true, -1, false},  {97, true, -1, false}, {110, true, -1, false},
        {131, true, -1, false}, {111, true, -1, true}, {44, true, -1, true},  {40, true, -1, false},  // chosen
        {26, false, 0, false},  {31, false, 0, false}, {25, false, 0, true},  {8, false, 3, false},
        {13, false, 3, false},  {14, false, 3, true},  {9, false, 4, false},  {11, false, 4, true},
        {12, false, 8, false},  {10, false, 8, true},  {9, false, 9, false},  {8, false, 9, true},
        {9, false, 0, true},    {7, false, 0, false},  {-1, false, 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BattlePlayerMenu::IsBindableInput(c.input, c.keyboard, c.kind, chosen, 4), c.bindable)
            << c.input << (c.keyboard ? " key" : " button") << " kind " << c.kind;
    }
    // Chords: within 0.2 s of each other, a different and bindable second input.
    EXPECT_TRUE(BattlePlayerMenu::IsChord(5, 0.50f, 6, 0.31f, true));
    EXPECT_FALSE(BattlePlayerMenu::IsChord(5, 0.50f, 6, 0.29f, true));
    EXPECT_FALSE(BattlePlayerMenu::IsChord(5, 0.50f, 5, 0.50f, true));
    EXPECT_FALSE(BattlePlayerMenu::IsChord(5, 0.50f, 6, 0.45f, false));
    EXPECT_FALSE(BattlePlayerMenu::IsChord(5, 0.50f, -1, 0.0f, true));

    // Which saved layouts fit the device in hand, as the boxes ask it.
    g_saveRecord = SaveRecord();
    ResetBattleSettings(g_saveRecord);
    EXPECT_EQ(BattlePlayerMenu::CountSavedLayouts(), 0);
    int32 first[11], second[11];
    for (int32 k = 0; k < 11; ++k) {
        first[k] = k;
        second[k] = -1;
    }
    const int32 kinds[] = {-1, 0, 3, 4, 8};
    for (int32 i = 0; i < 5; ++i) {
        const char name[4] = {char('A' + i), 'A', 'A', '\0'};
        ASSERT_EQ(g_saveRecord.AddBattleInputLayout(name, kinds[i], first, second), i);
    }
    EXPECT_EQ(BattlePlayerMenu::CountSavedLayouts(), 5);
    const struct {
        int32 place, inHand;
        bool fits;
    } fits[] = {{0, -1, true}, {0, 0, false}, {1, 0, true},  {1, 5, true}, {1, 3, false}, {2, 8, true},
                {2, 9, true},  {3, 4, true},  {3, 0, false}, {4, 3, true}, {7, 0, false}};
    for (const auto& f : fits)
        EXPECT_EQ(BattlePlayerMenu::CanLoadLayout(f.place, f.inHand), f.fits) << f.place << " " << f.inHand;
    // A chosen layout outside the places counts as none; a chosen one is in use.
    BattleSettings::GetSlot(1)->inputLayout = 2;
    BattleSettings::GetSlot(2)->inputLayout = 40;
    EXPECT_EQ(BattlePlayerMenu::GetChosenLayout(2), -1);
    EXPECT_TRUE(BattlePlayerMenu::IsLayoutInUse(2));
    EXPECT_FALSE(BattlePlayerMenu::IsLayoutInUse(3));
    BattleSettings::GetSlot(1)->inputLayout = -1;
    BattleSettings::GetSlot(2)->inputLayout = -1;
    g_saveRecord = SaveRecord();
}

TEST_F(BattleSetupMenuEnvTest, AKeyboardLayoutIsCapturedNamedStoredAndPickedAgain) {
    ResetBattleSettings(g_saveRecord);
    g_saveRecord.sBattleInputConfig = 1;
    BattleSetupMenuEnv* setup = OpenSetup(BattleSettings::kKind_Versus);
    ASSERT_NE(setup, nullptr);
    BattlePlayerMenu* box = setup->GetBox(0);
    // "yes", then the list: "new" and a greyed "delete".
    ASSERT_TRUE(OpenLayoutList(box));
    ASSERT_EQ(box->GetLayoutRowCount(), 2);
    EXPECT_EQ(box->GetLayoutRow(0), BattlePlayerMenu::kLayoutRowNew);
    EXPECT_TRUE(box->IsLayoutRowEnabled(0));
    EXPECT_FALSE(box->IsLayoutRowEnabled(1));
    Frames(4);
    Press(kConfirmKey, 4);
    ASSERT_EQ(box->GetMenuState(), BattlePlayerMenu::kState_Capture);
    // One key per captured action, each held past 0.6 s; select and buttonR are skipped.
    const int32 keys[] = {SDL_SCANCODE_Z, SDL_SCANCODE_X, SDL_SCANCODE_C, SDL_SCANCODE_V, SDL_SCANCODE_B,
                          SDL_SCANCODE_N, SDL_SCANCODE_T, SDL_SCANCODE_Y, SDL_SCANCODE_U};
    // The hold meter: an outline in the slot colour from the box's x, growing to 8.9 at a full
    // hold, on the top-row box's capture row (-2.3 below the box, 0.7 down and 1.4 up).
    const tbVector3 at = box->GetLargePosition();
    const auto expectMeter = [&](f32 bottom, f32 top) {
        const DrawnOutline meter = ReadDrawnOutline(box->GetMeter());
        ASSERT_TRUE(meter.drawn);
        ASSERT_GT(box->GetHoldTime(), 0.0f);
        EXPECT_NEAR(meter.minX, at.x, 1e-4f);
        EXPECT_NEAR(meter.maxX - meter.minX, 8.9f * box->GetHoldTime() / 0.6f, 1e-3f);
        EXPECT_NEAR(meter.minY, at.y + bottom, 1e-4f);
        EXPECT_NEAR(meter.maxY, at.y + top, 1e-4f);
        EXPECT_EQ(meter.colour, BattleSettings::GetPlayerColor(0));
    };
    for (int32 key : keys) {
        m_input.Key(key, true);
        if (key == SDL_SCANCODE_Z) {
            EXPECT_FALSE(ReadDrawnOutline(box->GetMeter()).drawn) << "empty before a hold";
            Frames(18);
            expectMeter(-2.3f - 0.7f, -2.3f + 1.4f);
            Frames(27);
        } else {
            Frames(45);
        }
        if (key == SDL_SCANCODE_U) break;  // start stays held into the confirm step
        m_input.Key(key, false);
        Frames(3);
        EXPECT_FALSE(ReadDrawnOutline(box->GetMeter()).drawn) << "emptied once the action is stored";
    }
    ASSERT_EQ(box->GetMenuState(), BattlePlayerMenu::kState_ConfirmLayout) << box->GetCaptureIndex();
    // The start held from the capture does nothing until it is pressed again.
    Frames(60);
    EXPECT_EQ(box->GetMenuState(), BattlePlayerMenu::kState_ConfirmLayout);
    m_input.Key(SDL_SCANCODE_U, false);
    Frames(3);
    EXPECT_EQ(box->GetCapturedInput(8, false), -1);  // buttonR
    EXPECT_EQ(box->GetCapturedInput(9, false), -1);  // select
    for (int32 i = 0; i < 8; ++i) EXPECT_GE(box->GetCapturedInput(i, false), 0) << i;
    // Holding its own start (U) confirms: the naming.
    Frames(10);
    m_input.Key(SDL_SCANCODE_U, true);
    Frames(18);
    // The confirm meter stands on its own row, -9.7 below a top-row box (1.1 down, 1.8 up).
    expectMeter(-9.7f - 1.1f, -9.7f + 1.8f);
    Frames(27);
    m_input.Key(SDL_SCANCODE_U, false);
    Frames(3);
    ASSERT_EQ(box->GetMenuState(), BattlePlayerMenu::kState_Naming);
    EXPECT_FALSE(ReadDrawnOutline(box->GetMeter()).drawn) << "no meter while naming";
    EXPECT_STREQ(box->GetLayoutName(), "AAA");
    Press(SDL_SCANCODE_RIGHT, 3);
    Press(SDL_SCANCODE_DOWN, 3);
    Press(SDL_SCANCODE_RIGHT, 3);
    Press(SDL_SCANCODE_UP, 3);  // A wraps back to Z
    EXPECT_STREQ(box->GetLayoutName(), "ABZ");
    Press(SDL_SCANCODE_DOWN, 3);
    Press(SDL_SCANCODE_DOWN, 3);
    Press(SDL_SCANCODE_DOWN, 3);
    EXPECT_STREQ(box->GetLayoutName(), "ABC");
    Press(SDL_SCANCODE_RETURN, 3);
    ASSERT_EQ(box->GetMenuState(), BattlePlayerMenu::kState_Stored);
    EXPECT_EQ(BattleSettings::GetSlot(0)->inputLayout, 0);
    char name[kBattlePresetNameLength];
    g_saveRecord.GetBattleInputLayoutName(0, name);
    EXPECT_STREQ(name, "ABC");
    EXPECT_EQ(g_saveRecord.rBattleInputType[0], BattlePlayerMenu::kLayoutKeyboardKind);
    int32 first = 0, second = 0;
    g_saveRecord.GetBattleInputBinding(0, 8, &first, &second);
    EXPECT_EQ(first, box->GetCapturedInput(10, false));
    ASSERT_TRUE(WaitForBox(box, BattlePlayerMenu::kState_Choosing, 120));

    // A second layout under the same name is refused (316), then stored once renamed.
    box->SetMenuState(BattlePlayerMenu::kState_LayoutList);
    Frames(4);
    Press(SDL_SCANCODE_DOWN, 2);  // "new"
    Press(kConfirmKey, 4);
    ASSERT_EQ(box->GetMenuState(), BattlePlayerMenu::kState_Capture);
    for (int32 key : keys) {
        m_input.Key(key, true);
        Frames(45);
        m_input.Key(key, false);
        Frames(3);
    }
    m_input.Key(SDL_SCANCODE_U, true);
    Frames(45);
    m_input.Key(SDL_SCANCODE_U, false);
    Frames(3);
    ASSERT_EQ(box->GetMenuState(), BattlePlayerMenu::kState_Naming);
    for (int32 scancode :
         {SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN, SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN})
        Press(scancode, 3);
    ASSERT_STREQ(box->GetLayoutName(), "ABC");
    Press(SDL_SCANCODE_RETURN, 3);
    EXPECT_EQ(box->GetMenuState(), BattlePlayerMenu::kState_Naming);
    EXPECT_EQ(box->GetLastSound(), 316);
    Press(SDL_SCANCODE_DOWN, 3);
    Press(SDL_SCANCODE_RETURN, 3);
    ASSERT_EQ(box->GetMenuState(), BattlePlayerMenu::kState_Stored);
    EXPECT_EQ(BattleSettings::GetSlot(0)->inputLayout, 1);
    EXPECT_EQ(BattlePlayerMenu::CountSavedLayouts(), 2);
    ASSERT_TRUE(WaitForBox(box, BattlePlayerMenu::kState_Choosing, 120));

    // Back at the bind prompt: the list offers "ABC", which loads and is picked with its start.
    BattleSettings::GetSlot(0)->inputLayout = -1;
    box->SetMenuState(BattlePlayerMenu::kState_BindQuestion);
    Frames(10);
    Press(SDL_SCANCODE_UP, 4);
    Press(kConfirmKey, 4);
    ASSERT_EQ(box->GetMenuState(), BattlePlayerMenu::kState_LayoutList);
    ASSERT_EQ(box->GetLayoutRowCount(), 4);
    EXPECT_EQ(box->GetLayoutRow(0), 0);
    EXPECT_EQ(box->GetLayoutRow(1), 1);
    Frames(4);
    Press(kConfirmKey, 4);
    ASSERT_EQ(box->GetMenuState(), BattlePlayerMenu::kState_ConfirmLayout);
    Frames(10);
    m_input.Key(SDL_SCANCODE_U, true);
    Frames(45);
    m_input.Key(SDL_SCANCODE_U, false);
    Frames(3);
    EXPECT_EQ(box->GetMenuState(), BattlePlayerMenu::kState_Stored);
    EXPECT_EQ(BattleSettings::GetSlot(0)->inputLayout, 0);

    // A layout in use is never deleted; once free, deleting the last one leads to the prompt.
    ASSERT_TRUE(WaitForBox(box, BattlePlayerMenu::kState_Choosing, 120));
    box->SetMenuState(BattlePlayerMenu::kState_LayoutList);
    Frames(4);
    for (int32 i = 0; i < 3; ++i) Press(SDL_SCANCODE_DOWN, 2);
    Press(kConfirmKey, 2);
    EXPECT_TRUE(box->IsDeleteMode());
    for (int32 i = 0; i < 3; ++i) Press(SDL_SCANCODE_UP, 2);
    Press(kConfirmKey, 2);
    EXPECT_EQ(box->GetLastSound(), 253);
    EXPECT_GT(box->GetMessageTime(), 0.0f);
    BattleSettings::GetSlot(0)->inputLayout = -1;
    Frames(60);
    Press(kConfirmKey, 2);
    ASSERT_EQ(box->GetMenuState(), BattlePlayerMenu::kState_Deleted);
    EXPECT_FALSE(g_saveRecord.IsBattleInputLayoutUsable(0));
    // One layout is left: back to the list, where "ABD" goes too; then the bind prompt.
    ASSERT_TRUE(WaitForBox(box, BattlePlayerMenu::kState_LayoutList, 120));
    EXPECT_EQ(box->GetLayoutRowCount(), 3);
    Frames(4);
    Press(SDL_SCANCODE_DOWN, 2);
    Press(SDL_SCANCODE_DOWN, 2);
    Press(kConfirmKey, 2);
    Press(SDL_SCANCODE_UP, 2);
    Press(SDL_SCANCODE_UP, 2);
    Press(kConfirmKey, 2);
    ASSERT_EQ(box->GetMenuState(), BattlePlayerMenu::kState_Deleted);
    EXPECT_TRUE(WaitForBox(box, BattlePlayerMenu::kState_BindQuestion, 120));
    EXPECT_EQ(BattlePlayerMenu::CountSavedLayouts(), 0);
    g_saveRecord.sBattleInputConfig = 0;
}

TEST_F(BattleSetupMenuEnvTest, TheNinthLayoutIsMadeByOneBoxAtATimeAndTheListFollowsTheSave) {
    ResetBattleSettings(g_saveRecord);
    g_saveRecord.sBattleInputConfig = 1;
    int32 first[11], second[11];
    for (int32 k = 0; k < 11; ++k) {
        first[k] = 44 + k;
        second[k] = -1;
    }
    for (int32 i = 0; i < 7; ++i) {
        const char name[4] = {char('A' + i), 'Q', 'Q', '\0'};
        ASSERT_EQ(g_saveRecord.AddBattleInputLayout(name, -1, first, second), i);
    }
    BattleSetupMenuEnv* setup = OpenSetup(BattleSettings::kKind_Versus);
    ASSERT_NE(setup, nullptr);
    BattlePlayerMenu* box = setup->GetBox(0);
    ASSERT_TRUE(OpenLayoutList(box));
    EXPECT_EQ(box->GetLayoutRowCount(), 9);
    // Another box saves the eighth: the list is rebuilt with it.
    ASSERT_EQ(g_saveRecord.AddBattleInputLayout("HQQ", -1, first, second), 7);
    Frames(2);
    ASSERT_EQ(box->GetLayoutRowCount(), 10);
    // With eight saved, "new" refuses while another box captures; then it opens the capture.
    for (int32 i = 0; i < 8; ++i) Press(SDL_SCANCODE_DOWN, 2);
    ASSERT_EQ(box->GetLayoutRow(box->GetLayoutCursor()), BattlePlayerMenu::kLayoutRowNew);
    // (The second box has no pad of its own here: its capture is only asked for, which counts.)
    setup->GetBox(1)->SetMenuState(BattlePlayerMenu::kState_Capture);
    Press(kConfirmKey, 2);
    EXPECT_EQ(box->GetLastSound(), 253);
    EXPECT_EQ(box->GetMenuState(), BattlePlayerMenu::kState_LayoutList);
    for (int32 i = 0; i < 120 && setup->GetBox(1)->GetMenuState() >= BattlePlayerMenu::kState_Capture; ++i) Frames(1);
    ASSERT_LT(setup->GetBox(1)->GetMenuState(), BattlePlayerMenu::kState_Capture);
    Press(kConfirmKey, 2);
    EXPECT_EQ(box->GetMenuState(), BattlePlayerMenu::kState_Capture);
    // A broken place from disk is neither listed nor counted.
    g_saveRecord.rBattleInputType[3] = -9;
    EXPECT_EQ(BattlePlayerMenu::CountSavedLayouts(), 7);
    g_saveRecord.sBattleInputConfig = 0;
}

TEST_F(BattleSetupMenuEnvTest, TheStoryDifficultyArrowStandsBeforeTheChosenLine) {
    // The panel has slid in; the arrow follows the choices' lines, set as the panel's texts are.
    BattleDifficultyMenu* menu = SlidInDifficultyMenu();
    ASSERT_NE(menu, nullptr);
    tbTextComponent* choices = menu->GetChoices();
    tbAnimComponent* arrow = menu->GetCursorArrow();
    ASSERT_NE(choices, nullptr);
    ASSERT_NE(arrow, nullptr);
    f32 rise = 0.0f;
    for (int32 line : {1, 2, 0}) {
        BattleSettings::GetOptions().storyDifficulty = line;
        Frames(1);
        const tbVector3 at = arrow->GetPosition();
        const tbVector3 start = choices->GetPosition() + choices->GetLinePosition(line);
        // Just before the line's badge, at the line's height, as near the viewer as the text.
        EXPECT_LT(at.x, start.x) << line;
        EXPECT_GT(at.x, start.x - 1.5f) << line;
        if (line == 1) rise = at.y - start.y;
        EXPECT_NEAR(at.y - start.y, rise, 0.01f) << line;
        EXPECT_LT(std::fabs(rise), choices->GetLineHeight()) << line;
        EXPECT_FLOAT_EQ(at.z, choices->GetPosition().z) << line;
    }
    EXPECT_TRUE(menu->IsCursorVisible());
}

TEST_F(BattleSetupMenuEnvTest, EachDifficultyBadgeStandsClearOfItsWord) {
    GameTextTagsScope tags;
    BattleDifficultyMenu* menu = SlidInDifficultyMenu();
    ASSERT_NE(menu, nullptr);
    tbTextComponent* choices = menu->GetChoices();
    ASSERT_NE(choices, nullptr);
    RenderFrame();
    // The badges' colours (red lowest), easy to hard; anything else but the panel is a letter.
    constexpr uint32 kBadges[] = {0x30c030u, 0x30c0f0u, 0x3030e0u};
    auto isBadge = [&](uint32 c) { return std::find(std::begin(kBadges), std::end(kBadges), c) != std::end(kBadges); };
    for (int32 line = 0; line < 3; ++line) {
        const tbVector3 start = choices->GetPosition() + choices->GetLinePosition(line);
        const uint32 panel = ScreenColour(start.x + 5.5f, start.y - 0.5f);
        // Across the line's letters, the badge's right edge and the word's first letter.
        f32 badgeRight = -1e9f, firstLetter = 1e9f;
        for (f32 y = start.y - 0.9f; y <= start.y - 0.1f; y += 0.05f) {
            for (f32 x = start.x; x <= start.x + 5.0f; x += 0.05f) {
                const uint32 c = ScreenColour(x, y);
                if (c == kBadges[line]) {
                    badgeRight = std::max(badgeRight, x);
                } else if (c != panel && !isBadge(c)) {
                    firstLetter = std::min(firstLetter, x);
                }
            }
        }
        ASSERT_GT(badgeRight, start.x) << "line " << line << " shows its badge";
        ASSERT_LT(firstLetter, start.x + 5.0f) << "line " << line << " shows its word";
        EXPECT_LT(badgeRight, firstLetter) << "line " << line << ": the badge covers the word's first letters";
    }
}

TEST_F(BattleSetupMenuEnvTest, EachOpenBoxShowsTheKeysOfItsOwnPlayer) {
    // The game's tags, so that the boxes' texts hold their button glyphs.
    GameTextTagsScope tags;
    BattleSetupMenuEnv* setup = OpenSetup(BattleSettings::kKind_Versus);
    ASSERT_NE(setup, nullptr);
    Frames(2);
    for (int32 i = 0; i < BattleSetupMenuEnv::kBoxCount; ++i) {
        BattlePlayerMenu* box = setup->GetBox(i);
        ASSERT_NE(box, nullptr);
        int32 glyphs = 0;
        for (tbTextComponent* text : {box->GetTopLabel(), box->GetJoinLabel(), box->GetPrompt()}) {
            tbList* tags = text ? text->GetFormatTags() : nullptr;
            if (!tags) continue;
            tags->ForEach<tbTextTag>([&](tbTextTag* tag) {
                if (tag->m_type != tbTextTag::kType_Game) return;
                ++glyphs;
                InputButtonAnim* glyph = static_cast<ButtonGlyphTag*>(tag)->GetGlyph();
                EXPECT_EQ(glyph->GetPlayer(), i) << "box " << i << ": " << text->GetText();
                EXPECT_EQ(glyph->GetController(), tbInput::GetControllerForPlayer(i)) << "box " << i;
            });
        }
        EXPECT_GE(glyphs, 1) << "box " << i << " names the key that joins it";
    }
}

TEST_F(BattleSetupMenuEnvTest, TheBoxesLabelsStandClearOfTheCharacterGrid) {
    BattleSetupMenuEnv* setup = OpenSetup(BattleSettings::kKind_Versus);
    ASSERT_NE(setup, nullptr);
    Frames(2);
    const BattleCharacterGrid& grid = setup->GetGrid();
    const f32 right = grid.GetCellPosition(grid.GetColumns() - 1, 0).x + BattleCharacterGrid::kCellStep * 0.5f;
    const f32 left = grid.GetCellPosition(0, 0).x - BattleCharacterGrid::kCellStep * 0.5f;
    int32 w = 0, h = 0;
    ASSERT_TRUE(tbRenderDevice::Exists());
    tbRenderDevice::GetInstance()->GetGameResolution(&w, &h);
    const f32 half = f32(w) * 0.05f;
    for (int32 i = 0; i < BattleSetupMenuEnv::kBoxCount; ++i) {
        BattlePlayerMenu* box = setup->GetBox(i);
        ASSERT_NE(box, nullptr);
        for (tbTextComponent* label : {box->GetPlayerLabel(), box->GetLevelLabel()}) {
            ASSERT_NE(label, nullptr);
            // A label beside the grid begins right of it or ends left of it: the player's name
            // runs right from the frame's left side, the level ends at its right side.
            const f32 width = std::max(label->GetTextWidth(), 3.2f);  // "CPU2" or "LV1" at the least
            const bool toLeft = (label->GetAlignFlags() & 0x02) != 0;
            const f32 start = toLeft ? label->GetPosition().x - width : label->GetPosition().x;
            EXPECT_TRUE(start >= right || start + width <= left) << "box " << i << " label at " << start;
            // and on the screen, a tenth of a unit to a pixel about the middle.
            EXPECT_GE(start, -half) << "box " << i << " at " << start;
            EXPECT_LE(start + width, half) << "box " << i;
        }
    }
}

/// Where a text of the setup screen is drawn across: [left, right] by its alignment.
void TextSpan(const tbTextComponent* text, f32* left, f32* right) {
    const f32 x = text->GetPosition().x, width = text->GetTextWidth();
    const uint32 align = text->GetAlignFlags();
    const bool centre = (align & 0x04) != 0, toRight = (align & 0x02) != 0 && !centre;
    *left = centre ? x - width * 0.5f : (toRight ? x - width : x);
    *right = *left + width;
}

TEST_F(BattleSetupMenuEnvTest, ThreeComputersFillTheEmptyBoxesAndEveryBoxTextStaysOnTheScreen) {
    // The game's tags, so that the texts measure their key glyphs, not the markup.
    GameTextTagsScope tags;
    BattleSetupMenuEnv* setup = OpenSetup(BattleSettings::kKind_Versus);
    ASSERT_NE(setup, nullptr);
    Frames(30);
    Press(kConfirmKey, 30);
    BattlePlayerMenu* first = setup->GetBox(0);
    ASSERT_TRUE(WaitForBox(first, BattlePlayerMenu::kState_Choosing)) << first->GetMenuState();
    int32 w = 0, h = 0;
    ASSERT_TRUE(tbRenderDevice::Exists());
    tbRenderDevice::GetInstance()->GetGameResolution(&w, &h);
    const f32 halfW = f32(w) * 0.05f, halfH = f32(h) * 0.05f;
    const BattleCharacterGrid& grid = setup->GetGrid();
    // The hint line: each hint's text where its item stands.
    struct Hint {
        const tbTextComponent* text;
        tbVector3 at;
    };
    std::vector<Hint> hints;
    for (const char* name : {"battle_options", "battle_ai"}) {
        tbMenuItem* item = setup->GetMenu()->FindItemByName(name);
        ASSERT_NE(item, nullptr) << name;
        const auto* text = static_cast<const tbTextComponent*>(item->FindComponent(tbTextComponent::GetStaticTypeId()));
        ASSERT_NE(text, nullptr) << name;
        hints.push_back({text, item->GetVisualPosition()});
    }
    // Every shown text of every box lies on the screen, clear of the grid's columns when it
    // stands beside them, and off the hint line at the screen's foot.
    const auto checkTexts = [&](const char* when) {
        const f32 gridLeft = grid.GetCellPosition(0, 0).x - BattleCharacterGrid::kCellStep * 0.5f;
        const f32 gridRight = grid.GetCellPosition(grid.GetColumns() - 1, 0).x + BattleCharacterGrid::kCellStep * 0.5f;
        for (int32 i = 0; i < BattleSetupMenuEnv::kBoxCount; ++i) {
            BattlePlayerMenu* box = setup->GetBox(i);
            for (const tbTextComponent* text :
                 {box->GetTopLabel(), box->GetPlayerLabel(), box->GetLevelLabel(), box->GetJoinLabel()}) {
                if (!text->IsVisible() || text->GetTextWidth() <= 0.0f) continue;
                SCOPED_TRACE(testing::Message() << when << ": box " << i << " \"" << text->GetText() << "\"");
                f32 left = 0.0f, right = 0.0f;
                TextSpan(text, &left, &right);
                EXPECT_GE(left, -halfW);
                EXPECT_LE(right, halfW);
                EXPECT_TRUE(right <= gridLeft || left >= gridRight) << left << " .. " << right;
                const f32 y = text->GetPosition().y;
                EXPECT_LT(std::fabs(y), halfH);
                for (const Hint& hint : hints) {
                    f32 hl = 0.0f, hr = 0.0f;
                    TextSpan(hint.text, &hl, &hr);
                    hl += hint.at.x - hint.text->GetPosition().x;
                    hr += hint.at.x - hint.text->GetPosition().x;
                    if (right <= hl || left >= hr) continue;
                    EXPECT_GE(std::fabs(y - hint.at.y), text->GetLineHeight())
                        << "meets \"" << hint.text->GetText() << "\"";
                }
            }
        }
    };
    // Each computer added goes into the next box nobody has joined, however many are set up.
    const int32 levels[3] = {2, 5, 9};
    for (int32 k = 1; k <= 3; ++k) {
        SCOPED_TRACE(testing::Message() << "computer " << k);
        Press(SDL_SCANCODE_E, 30);
        ASSERT_EQ(first->GetMenuState(), BattlePlayerMenu::kState_AddingComputer);
        BattlePlayerMenu* box = setup->GetBox(k);
        ASSERT_TRUE(box->IsComputerSetup()) << "box " << k << " is set up";
        EXPECT_EQ(box->GetOwner(), 0);
        EXPECT_EQ(box->GetMenuState(), BattlePlayerMenu::kState_ComputerJoin);
        for (int32 i = 0; i < 30 && !box->IsReady(); ++i) {
            if (box->GetMenuState() == BattlePlayerMenu::kState_ComputerLevel &&
                box->GetLevelCursor() != levels[k - 1]) {
                Press(SDL_SCANCODE_RIGHT, 20);
            } else if (box->GetMenuState() == BattlePlayerMenu::kState_Choosing) {
                checkTexts("choosing a computer's fighter");
                // Next to the fighters the others took, each computer its own.
                for (int32 step = 0; step < k; ++step) Press(SDL_SCANCODE_RIGHT, 20);
                Press(kConfirmKey, 40);
            } else {
                Press(kConfirmKey, 40);
            }
        }
        ASSERT_TRUE(box->IsReady()) << box->GetMenuState();
        EXPECT_EQ(BattleSettings::GetSlot(k)->computerLevel, levels[k - 1]);
        ASSERT_TRUE(WaitForBox(first, BattlePlayerMenu::kState_Choosing, 120)) << first->GetMenuState();
    }
    for (int32 i = 0; i < 6 && !first->IsReady(); ++i) Press(kConfirmKey, 30);
    ASSERT_TRUE(first->IsReady());
    Frames(30);
    checkTexts("all ready");
    // The whole grid stands on the screen, its last row too (the image's top rows are cut off
    // the shown screen).
    tbVector3 crop;
    tbRenderDevice::GetInstance()->GetScreenOffset(&crop);
    ASSERT_GE(grid.GetRows(), 6) << "the sample's 22 entries take six rows";
    for (int32 row = 0; row < grid.GetRows(); ++row) {
        const f32 y = grid.GetCellPosition(0, row).y;
        EXPECT_LE(y + BattleCharacterGrid::kCellStep * 0.5f, halfH + crop.y) << "row " << row;
        EXPECT_GE(y - BattleCharacterGrid::kCellStep * 0.5f, -halfH) << "row " << row;
    }

    // With every box taken, a fourth asks to edit the computer next to the owner.
    Press(SDL_SCANCODE_E, 30);
    EXPECT_EQ(setup->GetBox(1)->GetMenuState(), BattlePlayerMenu::kState_ComputerEdit);
}

TEST_F(BattleSetupMenuEnvTest, AComputerBeingSetUpMovesAlongItsLineAndTheOwnersBoxKeepsItsFighterInSight) {
    BattleSetupMenuEnv* setup = OpenSetup(BattleSettings::kKind_Versus);
    ASSERT_NE(setup, nullptr);
    Frames(30);
    Press(kConfirmKey, 30);
    BattlePlayerMenu* owner = setup->GetBox(0);
    ASSERT_TRUE(WaitForBox(owner, BattlePlayerMenu::kState_Choosing)) << owner->GetMenuState();
    Press(SDL_SCANCODE_E, 30);
    ASSERT_EQ(owner->GetMenuState(), BattlePlayerMenu::kState_AddingComputer);
    // The owner's box still shows its fighter; the call to set up the computer stands clear
    // of that picture, every laid-out glyph line of it.
    const tbAnimComponent* icon = owner->GetIcon();
    const tbTextComponent* prompt = owner->GetPrompt();
    ASSERT_TRUE(icon->IsVisible());
    ASSERT_GT(icon->GetFrameSize().y, 0.0f);
    ASSERT_TRUE(prompt->IsVisible());
    const int32 chars = prompt->GetRenderObject().GetRenderCharCount();
    ASSERT_GT(chars, 0);
    const f32 iconFoot = icon->GetPosition().y + icon->GetFrameCenter().y * 0.1f - icon->GetFrameSize().y * 0.05f;
    const f32 iconHead = iconFoot + icon->GetFrameSize().y * 0.1f;
    const f32 promptTop = prompt->GetPosition().y + prompt->GetCharPosition(0).y;
    const f32 promptFoot = prompt->GetPosition().y + prompt->GetCharPosition(chars - 1).y - prompt->GetLineHeight();
    EXPECT_TRUE(promptTop <= iconFoot + 1e-3f || promptFoot >= iconHead - 1e-3f)
        << "\"" << prompt->GetText() << "\" spans " << promptFoot << " .. " << promptTop << ", the icon " << iconFoot
        << " .. " << iconHead;
    EXPECT_GT(promptFoot, owner->GetPlayerLabel()->GetPosition().y) << "above the player label";

    // A direction tries its line first and goes on to the next box that way when the line has
    // none: beside box 1 there is only the owner, so right goes on to box 2; left from there
    // keeps to its row (box 3) and up to its column (box 1).
    BattlePlayerMenu* computer = setup->GetBox(1);
    ASSERT_EQ(computer->GetMenuState(), BattlePlayerMenu::kState_ComputerJoin);
    const struct { int32 key, box; } walk[] = {{SDL_SCANCODE_RIGHT, 2}, {SDL_SCANCODE_LEFT, 3}, {SDL_SCANCODE_UP, 1}};
    for (const auto& step : walk) {
        Press(step.key, 10);
        for (int32 i = 1; i < BattleSetupMenuEnv::kBoxCount; ++i)
            EXPECT_EQ(setup->GetBox(i)->IsComputerSetup(), i == step.box) << "key " << step.key << ", box " << i;
        EXPECT_EQ(setup->GetBox(step.box)->GetOwner(), 0);
    }
}

TEST_F(BattleSetupMenuEnvTest, LockedFightersStandDimmedInTheGrid) {
    // A fresh save: the fighters still to be won are shown, and their boxes refuse them.
    BattleUnlocks::SetContentUnlockedForRun(false);
    BattleSetupMenuEnv* setup = OpenSetup(BattleSettings::kKind_Versus);
    ASSERT_NE(setup, nullptr);
    Frames(2);
    int32 locked = 0, open = 0;
    for (int32 cell = 0; cell < BattleCharacterGrid::kCellCount; ++cell) {
        const tbAnimComponent* art = setup->GetCellArt(cell);
        const int32 entry =
            setup->GetGrid().GetCell(cell / BattleCharacterGrid::kDim, cell % BattleCharacterGrid::kDim);
        if (entry < 0) continue;
        ASSERT_NE(art, nullptr) << "entry " << entry;
        const bool isLocked = BattleSettings::GetCharacterAvailability(entry) == BattleSettings::kShownLocked;
        (isLocked ? locked : open) += 1;
        const auto& look = art->GetRenderObject();
        // Dimmed: tinted, or drawn with another palette than its bundle gives (its greyed copy).
        const char* bundle = BattleCharacterTable::GetEntryCell(entry, BattleCharacterTable::kAnimColumn);
        tbAnimComponent* fresh = MenuAnim::Make(&passMenu, bundle ? bundle : "", "Default", tbVector3());
        const bool dimmed = look.m_tint != 0xFFFFFFFFu || look.m_palette != fresh->GetRenderObject().m_palette;
        delete fresh;
        EXPECT_EQ(dimmed, isLocked) << "entry " << entry;
    }
    EXPECT_GT(locked, 0);
    EXPECT_GT(open, 0);
}

TEST_F(BattleSetupMenuEnvTest, ALockedPortraitsOwnPaletteIsRemappedToItsGreyStep) {
    // The sample's palettes, as the game holds them once it runs.
    std::unique_ptr<PaletteManager> held;
    if (!PaletteManager::Exists()) held.reset(new PaletteManager());
    PaletteManager* palettes = PaletteManager::GetInstance();
    // A portrait palette of four colours: a clear one, two the global palette holds (at places
    // 2 and 5) and one it does not.
    const uint32 global2 = palettes->GetColor(PaletteManager::kGlobalPaletteIndex, 2);
    const uint32 global5 = palettes->GetColor(PaletteManager::kGlobalPaletteIndex, 5);
    const uint32 grey2 = palettes->GetColor(PaletteManager::kGreyPaletteIndex, 2);
    const uint32 grey5 = palettes->GetColor(PaletteManager::kGreyPaletteIndex, 5);
    ASSERT_NE(global2, grey2) << "the sample's grey step differs from the global colour";
    const uint32 foreign = 0xFF123456u;
    const std::vector<uint32> colours = {0x00000000u, global2, foreign, global5};
    tbTexture own;
    own.CreateFromPixels(colours.data(), int32(colours.size()), 1, tbTexture::kFormat_RGBA8888, nullptr, 0);
    own.SetPaletteLength(4.0f);

    tbAnimComponent art(&passMenu);
    art.GetRenderObject().m_palette = &own;
    tbTexture* greyed = BattleSetupMenuEnv::DimLockedPortrait(&art);
    ASSERT_NE(greyed, nullptr);
    EXPECT_EQ(art.GetRenderObject().m_palette, greyed) << "the portrait draws with the remapped copy";
    EXPECT_NE(greyed, palettes->GetPalette(PaletteManager::kGreyPaletteIndex, true)) << "not the grey palette itself";
    EXPECT_EQ(art.GetRenderObject().m_tint, 0xFFFFFFFFu) << "its greys are not darkened again";
    EXPECT_EQ(PaletteManager::GetTextureColor(greyed, 0), 0x00000000u);
    EXPECT_EQ(PaletteManager::GetTextureColor(greyed, 1), grey2);
    EXPECT_EQ(PaletteManager::GetTextureColor(greyed, 2), foreign) << "a colour outside the global palette stays";
    EXPECT_EQ(PaletteManager::GetTextureColor(greyed, 3), grey5);
    EXPECT_EQ(PaletteManager::GetTextureColor(&own, 1), global2) << "the bundle's own palette is left as it was";
    art.GetRenderObject().m_palette = nullptr;
    PaletteManager::FreeOwnedPalette(greyed);

    // Art in its own colours has nothing to remap: it is dimmed instead.
    tbAnimComponent plain(&passMenu);
    EXPECT_EQ(BattleSetupMenuEnv::DimLockedPortrait(&plain), nullptr);
    EXPECT_NE(plain.GetRenderObject().m_tint, 0xFFFFFFFFu);
}

// The stage grid's previews read back from the screen: every stage of the stage select shown in
// the stage step draws the picture of its own arena (the sample arenas' table draws it: its
// backdrop, pieces, platforms, springs and hazards), and no two stages draw alike.
TEST_F(BattleSetupMenuEnvTest, EveryStageOfTheGridShowsThePictureOfItsOwnArena) {
    BattleSetupMenuEnv* setup = OpenSetup(BattleSettings::kKind_Versus);
    ASSERT_NE(setup, nullptr);
    JoinKeyboardAndComputer(setup);
    StartToStageStep(setup);
    // The preview's middle in the menus' units, and every how many of its pixels one is read.
    constexpr f32 kPreviewX = 0.0f, kPreviewY = 4.0f;
    constexpr int32 kSampleStep = 4;
    std::vector<std::vector<uint32>> shown;
    for (int32 index = 1; index < BattleStageTable::kStageCount; ++index) {
        const BattleStage& stage = BattleStageTable::GetStage(index);
        if (!stage.battleData) continue;
        SCOPED_TRACE(testing::Message() << "stage " << stage.nameKey);
        const tbSampleBattleArenas::ArenaDef* arena = tbSampleBattleArenas::Find(stage.state);
        ASSERT_NE(arena, nullptr);
        setup->ShowSelectedStage(index);
        ASSERT_EQ(BattleSettings::GetOptions().selectedStage, index) << "the stage is in the grid";
        Frames(2);
        RenderFrame();
        const tbAnbBundleWriter::Picture picture = tbSampleBattleArenas::PreviewPicture(*arena);
        const auto at = [&picture](int32 px, int32 py) {
            px = std::clamp(px, 0, picture.width - 1);
            py = std::clamp(py, 0, picture.height - 1);
            return picture.pixels[size_t(py * picture.width + px)] & 0xFFFFFFu;
        };
        // A sample matches where the picture shows its colour there or at a pixel beside, as the
        // screen's pixels fall between the picture's.
        std::vector<uint32> drawn;
        int32 matching = 0;
        for (int32 py = kSampleStep / 2; py < picture.height; py += kSampleStep) {
            for (int32 px = kSampleStep / 2; px < picture.width; px += kSampleStep) {
                const uint32 c = ScreenColour(kPreviewX + (f32(px) + 0.5f - picture.width * 0.5f) * 0.1f,
                                              kPreviewY - (f32(py) + 0.5f - picture.height * 0.5f) * 0.1f);
                drawn.push_back(c);
                bool match = false;
                for (int32 dy = -1; dy <= 1; ++dy) {
                    for (int32 dx = -1; dx <= 1; ++dx) match = match || at(px + dx, py + dy) == c;
                }
                matching += match ? 1 : 0;
            }
        }
        EXPECT_GE(matching * 10, int32(drawn.size()) * 9) << matching << " of " << drawn.size();
        shown.push_back(drawn);
    }
    EXPECT_EQ(shown.size(), 29u);
    for (size_t i = 0; i < shown.size(); ++i) {
        for (size_t j = i + 1; j < shown.size(); ++j) EXPECT_NE(shown[i], shown[j]) << i << " and " << j << " alike";
    }
}

}  // namespace BattleSetupMenuEnvTests
