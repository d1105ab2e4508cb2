#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/tbGameFlow.h"
#include "data/tbFileReader.h"
#include "data/tbFileSettings.h"
#include "tbInputTestScope.h"
#include "tbLogCapture.h"
#include "tbTempFolder.h"
#include "text/tbFont.h"
#include "ui/tbDevMenu.h"
#include "ui/tbDevMenuLine.h"
#include "ui/tbDevMenuPage.h"
#include "ui/tbDevMenuSearch.h"
#include "ui/tbDevMenuStates.h"

namespace tbDevMenuTests {

namespace {

struct State {
    std::string name;
    std::string category;
    bool enterable = true;
};

class TestStates : public tbDevMenuStates {
public:
    std::vector<State> states;
    int32 GetCount() const override { return int32(states.size()); }
    const char* GetDisplayName(int32 s) const override { return states[size_t(s)].name.c_str(); }
    const char* GetCategory(int32 s) const override { return states[size_t(s)].category.c_str(); }
    bool CanEnter(int32 s) const override { return states[size_t(s)].enterable; }
};

// Root: Gyms (Mobility Gym, Combat Gym), Levels (Forest (Forest 1, Forest 2), Cave (Cave 1)),
// Menus (Title).
const std::vector<State> kStates = {
    {"Mobility Gym", "Gyms"},      {"Combat Gym", "Gyms"},    {"Forest 1", "Levels/Forest"},
    {"Forest 2", "Levels/Forest"}, {"Cave 1", "Levels/Cave"}, {"Title", "Menus"},
};

int32 NoWorlds(int32, int32) { return 0; }

class tbDevMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_input.Ok());
        // Each test's pin lives in its own folder's saves.
        tbFileReader::InitSaveFolder();
        m_states.states = kStates;
        tbDevMenu::SetStates(&m_states);
        tbDevMenu::ResetGlobals();
        tbGameFlow::Reset();
        tbGameFlow::SetWorldFactory(&NoWorlds);
    }
    void TearDown() override {
        m_menu.reset();
        tbGameFlow::Reset();
        tbDevMenu::SetStates(nullptr);
        tbDevMenu::ResetGlobals();
        tbFont::FreeAll();
    }

    tbDevMenu& Open() {
        m_menu.reset();
        m_menu.reset(new tbDevMenu());
        Frame();
        return *m_menu;
    }
    void Frame() {
        m_input.Frame();
        m_menu->Update(tbInputTestScope::kStep);
    }
    void Key(SDL_Scancode key, bool down) { m_input.Key(key, down); }
    void Tap(SDL_Scancode key) {
        Key(key, true);
        Frame();
        Key(key, false);
        Frame();
    }
    std::string Focus() const {
        const tbDevMenuLine* line = m_menu->GetFocusLine();
        return line ? line->GetName() : "(none)";
    }
    static std::string SettingsPath() { return std::string(tbFileReader::GetSaveFolder()) + tbDevMenu::kSettingsFile; }
    std::string StoredPin() {
        tbFileSettings file;
        if (file.Read(tbDevMenu::kSettingsFile, tbFileReader::kMode_ReadSave) != tbFileSettings::kRead_Ok)
            return "(no file)";
        const char* value = file.GetString("uAutoBootGameState");
        return value ? value : "(no key)";
    }
    void WritePin(const std::string& value) {
        tbFileSettings file;
        file.SetString("uAutoBootGameState", value.c_str());
        file.SetUInt("uGameType", 7);
        ASSERT_EQ(file.Write(tbDevMenu::kSettingsFile, tbFileReader::kMode_WriteSave, false),
                  tbFileSettings::kWrite_Ok);
    }
    /// Completes a change to the state with instant transitions.
    void EnterState(int32 state) {
        tbGameFlow::ChangeState(state, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f);
        for (int i = 0; i < 8; ++i) tbGameFlow::Update(0.1f);
        ASSERT_EQ(tbGameFlow::GetState(), state);
    }

    tbInputTestScope m_input;
    tbTempFolder m_folder;
    TestStates m_states;
    std::unique_ptr<tbDevMenu> m_menu;
};

}  // namespace

TEST_F(tbDevMenuTest, StatesAreGroupedByCategoryWithPagesClosedAndTheCursorOnTheFirst) {
    tbDevMenu& menu = Open();
    tbDevMenuPage* root = menu.GetRoot();
    EXPECT_STREQ(root->GetName(), "DevMenu");
    std::vector<std::string> top;
    for (tbDevMenuLine* l = root->GetFirstChild(); l; l = l->GetNext()) top.push_back(l->GetName());
    EXPECT_EQ(top, (std::vector<std::string>{"Gyms", "Levels", "Menus"}));

    auto* levels = static_cast<tbDevMenuPage*>(root->GetFirstChild()->GetNext());
    auto* forest = static_cast<tbDevMenuPage*>(levels->GetFirstChild());
    EXPECT_STREQ(forest->GetName(), "Forest");
    EXPECT_STREQ(forest->GetNext()->GetName(), "Cave");
    EXPECT_EQ(forest->GetChildCount(), 2);
    EXPECT_STREQ(forest->GetLastChild()->GetName(), "Forest 2");

    EXPECT_EQ(Focus(), "Gyms");
    EXPECT_EQ(root->GetColour(), tbDevMenuPage::kColourRoot);
    EXPECT_EQ(root->GetFirstChild()->GetColour(), tbDevMenuLine::kColourHighlight);
    EXPECT_EQ(levels->GetColour(), tbDevMenuPage::kColourTop);
    EXPECT_FALSE(forest->IsActive());  // under a closed page
    EXPECT_STREQ(menu.GetPinnedLabel(), "None");
    EXPECT_STREQ(menu.GetPinned(), "");
}

TEST_F(tbDevMenuTest, NavigationOpensClosesWrapsAndLeavesSubPages) {
    tbDevMenu& menu = Open();
    Tap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(Focus(), "Levels");
    Tap(SDL_SCANCODE_RETURN);  // opens, cursor stays on the page's line
    EXPECT_EQ(Focus(), "Levels");
    auto* levels = static_cast<tbDevMenuPage*>(menu.GetRoot()->GetFirstChild()->GetNext());
    EXPECT_TRUE(levels->IsOpen());
    const tbDevMenuLine* forest = levels->GetFirstChild();
    EXPECT_TRUE(forest->IsActive());
    EXPECT_FLOAT_EQ(forest->GetPosition().x, levels->GetPosition().x + tbDevMenuPage::kIndent);
    EXPECT_FLOAT_EQ(forest->GetPosition().y, levels->GetPosition().y - tbDevMenuPage::kLineStep);
    EXPECT_EQ(forest->GetColour(), tbDevMenuPage::kColourDeep);

    const struct {
        SDL_Scancode key;
        const char* focus;
    } steps[] = {
        {SDL_SCANCODE_DOWN, "Forest"},   {SDL_SCANCODE_RIGHT, "Forest"},  // opens Forest
        {SDL_SCANCODE_DOWN, "Forest 1"}, {SDL_SCANCODE_DOWN, "Forest 2"},
        {SDL_SCANCODE_DOWN, "Cave"},                                       // last of Forest: the line after the page
        {SDL_SCANCODE_DOWN, "Menus"},                                      // last of Levels: the line after Levels
        {SDL_SCANCODE_DOWN, "Gyms"},                                       // last of the root wraps to the first
        {SDL_SCANCODE_UP, "Menus"},                                        // and back
        {SDL_SCANCODE_UP, "Cave"},                                         // into the open page from its end
        {SDL_SCANCODE_UP, "Forest 2"},   {SDL_SCANCODE_ESCAPE, "Forest"},  // back on an entry closes its page
        {SDL_SCANCODE_LEFT, "Levels"},                                     // the deepest open page closes
        {SDL_SCANCODE_LEFT, "Levels"},                                     // the root never closes
        {SDL_SCANCODE_DOWN, "Menus"},
    };
    for (const auto& step : steps) {
        Tap(step.key);
        EXPECT_EQ(Focus(), step.focus) << SDL_GetScancodeName(step.key);
    }
    EXPECT_EQ(menu.GetRoot()->FindFocus(nullptr, true)->GetColour(), tbDevMenuLine::kColourHighlight);
}

TEST_F(tbDevMenuTest, SelectingAnEntryChangesToItsStateAndSelectOnAnOpenPageCollapsesIt) {
    tbDevMenu& menu = Open();
    Tap(SDL_SCANCODE_RETURN);
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(Focus(), "Combat Gym");
    Tap(SDL_SCANCODE_UP);
    Tap(SDL_SCANCODE_UP);
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(static_cast<tbDevMenuPage*>(menu.GetRoot()->GetFirstChild())->IsOpen());
    EXPECT_FALSE(tbGameFlow::IsChangingState());

    Tap(SDL_SCANCODE_RETURN);
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_EQ(tbGameFlow::GetNextState(), 1);
}

TEST_F(tbDevMenuTest, HeldDirectionMovesAtOnceThenAfterTheDelayThenEveryTwentiethSecond) {
    tbDevMenu& menu = Open();
    Tap(SDL_SCANCODE_RETURN);  // Gyms open: six lines to cycle through below the root
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_UP);
    std::vector<int> moves;
    std::string last = Focus();
    Key(SDL_SCANCODE_DOWN, true);
    for (int frame = 0; frame < 31; ++frame) {
        Frame();
        if (Focus() != last) moves.push_back(frame);
        last = Focus();
    }
    Key(SDL_SCANCODE_DOWN, false);
    Frame();
    ASSERT_GE(moves.size(), 4u);
    EXPECT_EQ(moves[0], 0);
    EXPECT_NEAR(moves[1], 19, 1);  // 0.3167 s of holding
    EXPECT_EQ(moves[2] - moves[1], 3);
    EXPECT_EQ(moves[3] - moves[2], 3);
    (void)menu;

    // Released: the next hold waits the full delay again.
    moves.clear();
    last = Focus();
    Key(SDL_SCANCODE_DOWN, true);
    for (int frame = 0; frame < 10; ++frame) {
        Frame();
        if (Focus() != last) moves.push_back(frame);
        last = Focus();
    }
    Key(SDL_SCANCODE_DOWN, false);
    EXPECT_EQ(moves, std::vector<int>{0});
}

TEST_F(tbDevMenuTest, PinWritesTheHashFormOnceAndUnpinClearsIt) {
    tbDevMenu& menu = Open();
    Tap(SDL_SCANCODE_RETURN);
    Tap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(Focus(), "Mobility Gym");
    Key(SDL_SCANCODE_P, true);
    Frame();
    EXPECT_EQ(StoredPin(), "Gyms|Mobility#Gym");
    EXPECT_STREQ(menu.GetPinned(), "Gyms|Mobility Gym");
    EXPECT_STREQ(menu.GetPinnedLabel(), "Mobility Gym");

    // Holding the key (or pressing it again) on the same entry leaves the file alone.
    std::remove(SettingsPath().c_str());
    ASSERT_EQ(StoredPin(), "(no file)");
    for (int i = 0; i < 30; ++i) Frame();
    Key(SDL_SCANCODE_P, false);
    Tap(SDL_SCANCODE_P);
    EXPECT_EQ(StoredPin(), "(no file)");

    Key(SDL_SCANCODE_U, true);
    Frame();
    EXPECT_EQ(StoredPin(), "");
    EXPECT_STREQ(menu.GetPinnedLabel(), "None");
    std::remove(SettingsPath().c_str());
    for (int i = 0; i < 10; ++i) Frame();
    Key(SDL_SCANCODE_U, false);
    Frame();
    EXPECT_EQ(StoredPin(), "(no file)");  // nothing to clear: no rewrite while held
}

TEST_F(tbDevMenuTest, PinnedStateBootsAfterHalfASecondAndPutsTheCursorOnIt) {
    WritePin("Gyms|Combat#Gym");
    tbDevMenu& menu = Open();
    EXPECT_STREQ(menu.GetPinned(), "Gyms|Combat Gym");
    EXPECT_EQ(menu.GetGameType(), 7u);
    EXPECT_EQ(Focus(), "Combat Gym");
    for (int i = 0; i < 25; ++i) Frame();
    EXPECT_FALSE(tbGameFlow::IsChangingState());
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(tbGameFlow::GetNextState(), 1);
}

TEST_F(tbDevMenuTest, AStateWithNoWorldIsNeitherEnteredNorBootedAndSaysWhy) {
    m_states.states[1].enterable = false;
    WritePin("Gyms|Combat#Gym");
    tbLogCapture log;
    Open();
    for (int i = 0; i < 35; ++i) Frame();
    EXPECT_FALSE(tbGameFlow::IsChangingState());
    EXPECT_EQ(Focus(), "Combat Gym");
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(tbGameFlow::IsChangingState());
    EXPECT_NE(log.Text().find("\"Combat Gym\" has no world to enter"), std::string::npos);
    Tap(SDL_SCANCODE_UP);
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_EQ(tbGameFlow::GetNextState(), 0);
}

TEST_F(tbDevMenuTest, HoldingUnpinAtStartStopsTheBootAndClearsThePin) {
    WritePin("Gyms|Combat#Gym");
    Key(SDL_SCANCODE_U, true);
    m_input.Frame();
    tbDevMenu& menu = Open();
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_FALSE(tbGameFlow::IsChangingState());
    EXPECT_STREQ(menu.GetPinned(), "");
    EXPECT_EQ(StoredPin(), "");
    Key(SDL_SCANCODE_U, false);
}

TEST_F(tbDevMenuTest, BadPinsNeverBoot) {
    const struct {
        std::string stored;
        const char* kept;
    } cases[] = {
        {"Gyms|No#Such#Gym", ""},  // names no state: cleared
        {"Nowhere", ""},
        {std::string(300, 'a'), ""},     // too long: ignored
        {"Levels/Cave", "Levels/Cave"},  // a bare category picks its first state
    };
    for (const auto& c : cases) {
        WritePin(c.stored);
        tbGameFlow::Reset();
        tbGameFlow::SetWorldFactory(&NoWorlds);
        tbDevMenu& menu = Open();
        for (int i = 0; i < 40; ++i) Frame();
        EXPECT_STREQ(menu.GetPinned(), c.kept) << c.stored.substr(0, 20);
        if (c.kept[0])
            EXPECT_EQ(tbGameFlow::GetNextState(), 4);
        else
            EXPECT_FALSE(tbGameFlow::IsChangingState());
    }
    m_menu.reset();
    std::remove(SettingsPath().c_str());
    EXPECT_EQ(Open().ResolvePinned("Gyms|Mobility Gym"), 0);
    EXPECT_STREQ(m_menu->GetPinned(), "");  // no file: nothing pinned
    EXPECT_EQ(m_menu->GetGameType(), 0u);
}

TEST_F(tbDevMenuTest, ReturningFromALevelDoesNotBootAndShowsTheStateJustLeft) {
    Open();  // the run's first menu remembers its line
    m_menu.reset();
    WritePin("Gyms|Mobility#Gym");
    EnterState(3);    // Forest 2
    EnterState(100);  // back to the developer menu's own state
    Open();
    EXPECT_EQ(Focus(), "Forest 2");
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_FALSE(tbGameFlow::IsChangingState());

    // The line under the cursor is what the next menu would reopen on.
    Tap(SDL_SCANCODE_UP);
    EXPECT_EQ(Focus(), "Forest 1");
    EXPECT_EQ(tbDevMenu::GetRememberedSelection(), m_menu->GetFocusLine()->GetId());
}

TEST_F(tbDevMenuTest, SaveKeepsGameTypeAndInfo) {
    tbDevMenu& menu = Open();
    menu.SetGameType(3);
    menu.GetGameInfo()[15] = 2.5f;
    menu.SaveSettings();
    Open();
    EXPECT_EQ(m_menu->GetGameType(), 3u);
    EXPECT_FLOAT_EQ(m_menu->GetGameInfo()[15], 2.5f);
    EXPECT_FLOAT_EQ(m_menu->GetGameInfo()[0], 0.0f);
}

TEST_F(tbDevMenuTest, ADamagedSettingsFileIsLoggedAndPinsNothing) {
    const struct {
        std::string file;
        const char* logged;
    } cases[] = {
        {"", "\"devmenu.bin\" is damaged: it is empty; its defaults are used"},
        {"TBFS=1\nuAutoBoot\xc7"
         "ameState=Gyms|Mobility#Gym\n",
         "\"devmenu.bin\" holds no uAutoBootGameState"},
        {"TBFS=1\nuAutoBootGameState=\nuGameType=two\n", "devmenu.bin: uGameType holds \"two\", which does not read"},
        {"uAutoBootGameState=Gyms|Mobility#Gym\n", "\"devmenu.bin\" is damaged: it does not begin as a settings file"},
        {"TBFS=1\nuCheck=2 00000000\nuAutoBootGameState=Gyms|Mobility#Gym\nuSealed=1\n",
         "\"devmenu.bin\" is damaged: it does not read or no longer matches its check line"},
    };
    for (const auto& c : cases) {
        m_menu.reset();
        std::ofstream(SettingsPath(), std::ios::binary) << c.file;
        tbLogCapture log;
        tbDevMenu& menu = Open();
        EXPECT_STREQ(menu.GetPinned(), "");
        EXPECT_EQ(menu.GetGameType(), 0u);
        EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
    }
}

TEST_F(tbDevMenuTest, StoredGameInfoThatIsNotANumberKeepsItsDefault) {
    f32 stored[tbDevMenu::kGameInfoCount] = {};
    stored[1] = std::nanf("");
    stored[2] = INFINITY;
    stored[3] = -INFINITY;
    stored[4] = -7.25f;
    stored[5] = 1e30f;
    {
        tbFileSettings file;
        file.SetFloatArray("rGameInfo", stored, tbDevMenu::kGameInfoCount);
        ASSERT_EQ(file.Write(tbDevMenu::kSettingsFile, tbFileReader::kMode_WriteSave, false),
                  tbFileSettings::kWrite_Ok);
    }
    tbLogCapture log;
    const f32* info = Open().GetGameInfo();
    for (int32 i = 1; i <= 3; ++i) EXPECT_EQ(info[i], 0.0f) << i;
    EXPECT_FLOAT_EQ(info[4], -7.25f);  // finite values are the game's to judge
    EXPECT_FLOAT_EQ(info[5], 1e30f);
    EXPECT_TRUE(log.Contains("game information 1 is not a finite number")) << log.Text();
}

namespace {

class tbDevMenuSearchKeysTest : public tbDevMenuTest {
protected:
    tbDevMenuSearch& OpenSearch() {
        Open();
        Tap(SDL_SCANCODE_TAB);
        EXPECT_NE(m_menu->GetSearch(), nullptr);
        return *m_menu->GetSearch();
    }
    void Type(const char* keys) {
        for (const char* c = keys; *c; ++c) Tap(SDL_GetScancodeFromKey(SDL_Keycode(*c)));
    }
    std::vector<int32> Results() const {
        std::vector<int32> out;
        const tbDevMenuSearch* search = m_menu->GetSearch();
        for (int32 i = 0; i < search->GetResultCount(); ++i) out.push_back(search->GetResult(i));
        return out;
    }
};

}  // namespace

TEST_F(tbDevMenuSearchKeysTest, TypingFiltersByNameOrCategoryAndTheTreeTakesNoInput) {
    tbDevMenuSearch& search = OpenSearch();
    EXPECT_TRUE(search.IsVisible());
    Type("gym");
    EXPECT_STREQ(search.GetText(), "gym");
    EXPECT_EQ(Results(), (std::vector<int32>{0, 1}));
    EXPECT_STREQ(search.GetNameRow(1).GetText(), "Combat Gym");
    Tap(SDL_SCANCODE_BACKSPACE);
    Tap(SDL_SCANCODE_BACKSPACE);
    Tap(SDL_SCANCODE_BACKSPACE);
    EXPECT_EQ(Results(), std::vector<int32>{});  // empty text lists nothing
    Type("cave");
    EXPECT_EQ(Results(), std::vector<int32>{4});  // by category
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_P);
    EXPECT_EQ(Focus(), "Gyms");                               // the arrow moved the panel's selection, not the tree
    EXPECT_STREQ(m_menu->GetPinned(), "Levels/Cave|Cave 1");  // p pinned the selected result

    Tap(SDL_SCANCODE_TAB);
    EXPECT_FALSE(search.IsVisible());
    Tap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(Focus(), "Levels");
}

TEST_F(tbDevMenuSearchKeysTest, SelectionWrapsUpClearsPastTheEndAndStartsOrPins) {
    tbDevMenuSearch& search = OpenSearch();
    Type("gym");
    Tap(SDL_SCANCODE_UP);
    EXPECT_EQ(search.GetSelection(), 1);
    Tap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(search.GetSelection(), -1);
    Tap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(search.GetSelection(), 0);
    Tap(SDL_SCANCODE_P);  // with a selection p pins instead of typing
    EXPECT_STREQ(search.GetText(), "gym");
    EXPECT_EQ(StoredPin(), "Gyms|Mobility#Gym");
    Tap(SDL_SCANCODE_U);
    EXPECT_EQ(StoredPin(), "");
    Tap(SDL_SCANCODE_LEFT);
    EXPECT_EQ(search.GetSelection(), -1);
    search.SetText("mobility");
    Tap(SDL_SCANCODE_SPACE);  // no selection: a blank
    EXPECT_STREQ(search.GetText(), "mobility ");
    EXPECT_EQ(Results(), std::vector<int32>{0});
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_EQ(tbGameFlow::GetNextState(), 0);
}

TEST_F(tbDevMenuSearchKeysTest, EditingKeysAndShiftedCharacters) {
    tbDevMenuSearch& search = OpenSearch();
    Type("ab");
    Tap(SDL_SCANCODE_HOME);
    Key(SDL_SCANCODE_LSHIFT, true);
    Type("1x-");
    Key(SDL_SCANCODE_LSHIFT, false);
    EXPECT_STREQ(search.GetText(), "!X_ab");
    Tap(SDL_SCANCODE_DELETE);
    Tap(SDL_SCANCODE_LEFT);
    Tap(SDL_SCANCODE_BACKSPACE);
    EXPECT_STREQ(search.GetText(), "!_b");
    EXPECT_EQ(search.GetCursor(), 1);
    Tap(SDL_SCANCODE_END);
    Tap(SDL_SCANCODE_DELETE);  // at the end: nothing to delete
    EXPECT_STREQ(search.GetText(), "!_b");

    search.SetText(std::string(70, 'q').c_str());
    EXPECT_EQ(std::string(search.GetText()), std::string(64, 'q'));
    Type("z");
    EXPECT_EQ(std::string(search.GetText()), std::string(64, 'q'));  // full: nothing typed
}

TEST_F(tbDevMenuSearchKeysTest, HeldBackspaceDeletesOnceThenRepeatsAfterTheDelay) {
    tbDevMenuSearch& search = OpenSearch();
    search.SetText(std::string(40, 'a').c_str());
    std::vector<int> deletions;
    Key(SDL_SCANCODE_BACKSPACE, true);
    for (int frame = 0; frame < 40; ++frame) {
        const int before = int(std::string(search.GetText()).size());
        Frame();
        if (int(std::string(search.GetText()).size()) < before) deletions.push_back(frame);
    }
    Key(SDL_SCANCODE_BACKSPACE, false);
    ASSERT_GE(deletions.size(), 3u);
    EXPECT_EQ(deletions[0], 0);
    EXPECT_NEAR(deletions[1], 24, 1);           // 0.4 s held
    EXPECT_LE(deletions[2] - deletions[1], 3);  // then every 0.04 s
}

TEST_F(tbDevMenuSearchKeysTest, AtMost128ResultsAndTheSearchCarriesOverToTheNextMenu) {
    m_states.states.clear();
    for (int i = 0; i < 130; ++i) m_states.states.push_back({"Room " + std::to_string(i), "Rooms"});
    tbDevMenuSearch& search = OpenSearch();
    Type("room");
    ASSERT_EQ(search.GetResultCount(), tbDevMenuSearch::kResultMax);
    EXPECT_EQ(search.GetResult(127), 127);
    for (int i = 0; i < 25; ++i) Tap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(search.GetSelection(), 24);
    // The selected row stays in view once it is past the twentieth.
    EXPECT_FLOAT_EQ(search.GetNameRow(24).GetPosition().y, search.GetNameRow(0).GetPosition().y - 24 * 0.8f);
    EXPECT_FLOAT_EQ(search.GetNameRow(0).GetPosition().y, 8.8f + 4 * 0.8f);

    Open();  // the old menu goes with its panel shown
    ASSERT_NE(m_menu->GetSearch(), nullptr);
    EXPECT_TRUE(m_menu->GetSearch()->IsVisible());
    EXPECT_STREQ(m_menu->GetSearch()->GetText(), "room");
    EXPECT_EQ(m_menu->GetSearch()->GetSelection(), 24);
}

TEST_F(tbDevMenuSearchKeysTest, PasteTypesAndAReturnStartsTheSelection) {
    tbDevMenuSearch& search = OpenSearch();
    search.Paste("for\nest");
    EXPECT_STREQ(search.GetText(), "forest");
    EXPECT_EQ(Results(), (std::vector<int32>{2, 3}));
    search.Select(-2);
    search.Paste("\r");
    EXPECT_EQ(tbGameFlow::GetNextState(), 3);
}

}  // namespace tbDevMenuTests
