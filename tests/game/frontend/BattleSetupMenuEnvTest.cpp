// The versus setup screen: the character grid's layout and cursor walks, the leader rules, the
// taken-controller list, and scripted runs over the sample data from the title's hand-over to
// the match's stage state.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "FrontendScreens.h"
#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "framework/AssetManager.h"
#include "framework/GameStateTable.h"
#include "framework/SaveRecord.h"
#include "frontend/BattleCharacterGrid.h"
#include "frontend/BattlePlayerMenu.h"
#include "frontend/BattleSetupMenuEnv.h"
#include "input/tbInput.h"
#include "math/tbRandom.h"
#include "text/tbTextComponent.h"
#include "versus/BattleSettings.h"
#include "versus/BattleStageTable.h"
#include "versus/BattleUnlocks.h"
#include "tbTestFrame.h"

namespace BattleSetupMenuEnvTests {

namespace {

std::vector<int32> Shown(int32 count) { return std::vector<int32>(size_t(count), BattleSettings::kAvailable); }

/// Every shown entry but random-from-all sits in exactly one cell; random-from-all only as the
/// spare cell.
void ExpectEveryEntryOnce(const BattleCharacterGrid& grid, int32 count, bool randomRules) {
    for (int32 entry = 0; entry < count; ++entry) {
        int32 cells = 0;
        for (int32 c = 0; c < BattleCharacterGrid::kDim; ++c) {
            for (int32 r = 0; r < BattleCharacterGrid::kDim; ++r) cells += grid.GetCell(c, r) == entry ? 1 : 0;
        }
        if (entry == BattleCharacterGrid::kRandomAllEntry) {
            EXPECT_EQ(cells, grid.HasSpareCell() ? 1 : 0) << count << " " << randomRules;
        } else {
            EXPECT_EQ(cells, 1) << "entry " << entry << " of " << count << " " << randomRules;
        }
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
    /// Frames until the box reaches the state, at most `frames`.
    bool WaitForBox(BattlePlayerMenu* box, int32 state, int32 frames = 240) {
        for (int32 i = 0; i < frames && box->GetMenuState() != state; ++i) Frames(1);
        return box->GetMenuState() == state;
    }
};

}  // namespace

TEST(BattleCharacterGrid, LayoutHoldsEveryShownEntryForEveryCount) {
    for (bool randomRules : {false, true}) {
        for (int32 count = 3; count <= 22; ++count) {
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
    // Counts whose last row falls one short take random-from-all as a spare cell.
    const std::vector<int32> all = Shown(22);
    BattleCharacterGrid grid;
    grid.Build(all.data(), 22, true);
    EXPECT_TRUE(grid.HasSpareCell());
    EXPECT_EQ(grid.GetCell(grid.GetSpareColumn(), grid.GetSpareRow()), BattleCharacterGrid::kRandomAllEntry);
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
        {0, 0, BattleCharacterGrid::kAction_Up, 0, 1},     // up from row 0: the column's last filled row
        {0, 1, BattleCharacterGrid::kAction_Down, 0, 0},   // the cell below is empty: back to row 0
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

    const std::vector<int32> all = Shown(22);
    grid.Build(all.data(), 22, true);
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
        {BattleSettings::kLeader_First, {0, 1, 2, 3}, -1, {2}},   // the starter (2) leads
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

    // The keyboard joins the first box and takes its controller.
    Press(kConfirmKey, 30);
    ASSERT_TRUE(WaitForBox(first, BattlePlayerMenu::kState_Choosing)) << first->GetMenuState();
    EXPECT_EQ(setup->GetTakenCount(), 1);
    EXPECT_TRUE(setup->IsControllerTaken(tbInput::kKeyboardChannel));
    EXPECT_TRUE(setup->IsGridCursorShown(0));
    // The box's plate names the fighter under the cursor by its speaker's name.
    EXPECT_STREQ(BattleSettings::GetCharacterName(0), "Gorvin");
    ASSERT_NE(setup->GetNamePlate(0), nullptr);
    EXPECT_STREQ(setup->GetNamePlate(0)->GetText(), BattleSettings::GetCharacterName(setup->GetCursorCharacter(0)));

    // buttonR adds a computer player, whose fighter the human picks.
    Press(SDL_SCANCODE_E, 30);
    BattlePlayerMenu* second = setup->GetBox(1);
    ASSERT_NE(second, nullptr);
    for (int32 i = 0; i < 12 && !second->IsReady(); ++i) {
        // The first computer of a run has no level yet: one step right gives it level 1.
        const bool noLevel = second->GetMenuState() == BattlePlayerMenu::kState_ComputerLevel && second->GetLevelCursor() < 1;
        Press(noLevel ? SDL_SCANCODE_RIGHT : kConfirmKey, 40);
    }
    EXPECT_TRUE(second->IsReady()) << second->GetMenuState();
    EXPECT_TRUE(second->IsComputer());
    EXPECT_GT(BattleSettings::GetSlot(1)->computerLevel, 0);

    // The human picks a fighter and is ready.
    for (int32 i = 0; i < 6 && !first->IsReady(); ++i) Press(kConfirmKey, 30);
    ASSERT_TRUE(first->IsReady()) << first->GetMenuState();
    EXPECT_NE(BattleSettings::GetSlot(0)->character, BattleSettings::GetSlot(1)->character);

    // Start: the intro, then the stage's game state.
    Press(SDL_SCANCODE_RETURN, 1);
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
    tbGameFlow::ChangeState(GAMESTATE_BATTLE_SETUP, 0, 0);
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

}  // namespace BattleSetupMenuEnvTests
