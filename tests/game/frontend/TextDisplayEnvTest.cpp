// The text display over the sample data's tables, driven by keys: the rows of each source with
// their info texts, the held-key paging and its wrap, the item sources that stop only at their
// lists, the tag search with its one-cycle stop, the language switch and a reload that keeps
// the source and every row.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <set>
#include <string>

#include "FrontendScreens.h"
#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "data/tbStringTable.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SubWeaponUtil.h"
#include "frontend/BodySwapEnv.h"
#include "frontend/TextDisplayEnv.h"
#include "menus/ItemInfoPrompt.h"
#include "menus/ShopMenu.h"
#include "menus/ShopMenuItem.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "tbTestFrame.h"

namespace TextDisplayEnvTests {

namespace {

class TextDisplayEnvTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        TextDisplayEnv::ResetKept();
        m_language = tbPlatform::GetInstance().GetLanguage();
    }
    void TearDown() override {
        SampleGameTest::TearDown();
        TextDisplayEnv::ResetKept();
        tbPlatform::GetInstance().SetLanguage(m_language);
    }
    void Frames(int32 frames) {
        for (int32 i = 0; i < frames; ++i) {
            m_input.Frame(kFrame);
            tbGameFlow::Update(kFrame);
        }
    }
    void Press(int32 scancode) {
        m_input.Key(scancode, true);
        Frames(1);
        m_input.Key(scancode, false);
        Frames(1);
    }
    TextDisplayEnv* Open() {
        Enter(GAMESTATE_MENU_CALIBRATE, 60, kFrame);
        Enter(GAMESTATE_TEXT_DISPLAY, 60, kFrame);
        Frames(1);
        return CurrentScreen<TextDisplayEnv>();
    }
    static std::string Info(TextDisplayEnv* screen) { return screen->GetInfoText()->GetText(); }
    /// The info text's fourth line: the row's key.
    static std::string KeyLine(TextDisplayEnv* screen) {
        std::string info = Info(screen);
        for (int32 i = 0; i < 3; ++i) info.erase(0, info.find('\n') + 1);
        return info.substr(0, info.find('\n'));
    }
    int32 m_language = 0;
};

TEST_F(TextDisplayEnvTest, RowsOfEachSourceWithTheirInfo) {
    TextDisplayEnv* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(TextDisplayEnv::GetSource(), TextDisplayEnv::kSource_Dialogue);
    EXPECT_EQ(TextDisplayEnv::GetRow(TextDisplayEnv::kSource_ItemInfo), 30);
    EXPECT_EQ(TextDisplayEnv::GetRow(TextDisplayEnv::kSource_ShopOffer), 12);
    EXPECT_NE(Info(screen).find("Language: English\nFile: loctext/dialogue.stb\nLine: 0\n"), std::string::npos)
        << Info(screen);
    EXPECT_NE(Info(screen).find("Guess name: 1"), std::string::npos);
    // The help names the keys the player's controller binds, not the actions behind them.
    EXPECT_NE(Info(screen).find("Up/Down: line  Q/E, M: language\nL: next question"), std::string::npos)
        << Info(screen);
    EXPECT_NE(Info(screen).find("Tab: next file"), std::string::npos) << Info(screen);

    Press(SDL_SCANCODE_TAB);
    EXPECT_EQ(TextDisplayEnv::GetSource(), TextDisplayEnv::kSource_Speakers) << "fly steps the source";
    screen->SwitchSource(1);
    ASSERT_GT(screen->GetRowCount(TextDisplayEnv::kSource_Menus), 3);
    EXPECT_NE(Info(screen).find("File: loctext/menus.stb\nLine: 0\n"), std::string::npos) << Info(screen);
    Press(SDL_SCANCODE_DOWN);
    EXPECT_EQ(TextDisplayEnv::GetRow(TextDisplayEnv::kSource_Menus), 1);
    EXPECT_NE(std::strlen(screen->GetMainText()->GetText()), 0u);
    Press(SDL_SCANCODE_UP);
    Press(SDL_SCANCODE_UP);
    EXPECT_EQ(TextDisplayEnv::GetRow(TextDisplayEnv::kSource_Menus),
              screen->GetRowCount(TextDisplayEnv::kSource_Menus) - 1)
        << "up from the first row wraps to the last";

    screen->SwitchSource(1);
    ASSERT_EQ(TextDisplayEnv::GetSource(), TextDisplayEnv::kSource_ItemInfo);
    EXPECT_STREQ(screen->GetMainText()->GetText(), "---");
    EXPECT_NE(Info(screen).find("Item: 30\n"), std::string::npos) << Info(screen);
    ASSERT_NE(screen->GetPrompt(), nullptr) << "the item shows in the real information prompt";
    screen->SwitchSource(1);
    EXPECT_NE(screen->GetMenu(), nullptr) << "the offer shows in a shop";
    screen->SwitchSource(1);
    EXPECT_EQ(TextDisplayEnv::GetSource(), TextDisplayEnv::kSource_Dialogue) << "sources wrap";
}

// The tables find rows by hash alone: each listed name must be the row's own key (found back at
// that row), never its first cell (a dialogue row's speaker, a menu row's English text).
TEST_F(TextDisplayEnvTest, EachRowListsItsOwnKeyAndPlaysItsLine) {
    ASSERT_TRUE(LoadDialogue());
    TextDisplayEnv* screen = Open();
    ASSERT_NE(screen, nullptr);
    const struct {
        int32 source;
        const char* path;
        const char* firstKey;
    } tables[] = {{TextDisplayEnv::kSource_Dialogue, "loctext/dialogue.stb", "DEF_Village_Greeter_01"},
                  {TextDisplayEnv::kSource_Speakers, "dialogue/speakers.stb", "Speaker"},
                  {TextDisplayEnv::kSource_Menus, "loctext/menus.stb", "GAMESTATE_MOBILITY_GYM"}};
    for (const auto& t : tables) {
        while (TextDisplayEnv::GetSource() != t.source) screen->SwitchSource(1);
        EXPECT_EQ(KeyLine(screen), t.firstKey) << Info(screen);
        tbStringTable table;
        table.Load(t.path, tbPlatform::GetInstance().GetLanguage());
        const int32 rows = screen->GetRowCount(t.source);
        ASSERT_GT(rows, 3);
        for (int32 row = 0; row < rows; row += rows / 7 + 1) {
            while (TextDisplayEnv::GetRow(t.source) != row) screen->Step(1);
            const std::string key = KeyLine(screen);
            EXPECT_EQ(table.FindRow(key.c_str()), row) << t.path << " lists \"" << key << "\" at row " << row;
        }
        table.Release();
    }

    while (TextDisplayEnv::GetSource() != TextDisplayEnv::kSource_Dialogue) screen->SwitchSource(1);
    while (TextDisplayEnv::GetRow(TextDisplayEnv::kSource_Dialogue) != 0) screen->Step(1);
    DialogueManager& dialogue = DialogueManager::GetInstance();
    ASSERT_TRUE(dialogue.IsRunning()) << "the row's line plays, with name guessing on";
    ASSERT_NE(dialogue.GetLine(0), nullptr);
    EXPECT_EQ(dialogue.GetLine(0)->row, 0);
    screen->SwitchSource(1);
    EXPECT_FALSE(dialogue.IsRunning()) << "the line goes with its source";
    UnloadDialogue();
}

TEST_F(TextDisplayEnvTest, CardOffersShowInTheCardShopAlone) {
    TextDisplayEnv* screen = Open();
    ASSERT_NE(screen, nullptr);
    while (TextDisplayEnv::GetSource() != TextDisplayEnv::kSource_ShopOffer) screen->SwitchSource(1);
    for (int32 i = 0;
         i < TextDisplayEnv::kItemIdCount && TextDisplayEnv::GetRow(TextDisplayEnv::kSource_ShopOffer) != 170; ++i)
        screen->Step(1);
    ASSERT_EQ(TextDisplayEnv::GetRow(TextDisplayEnv::kSource_ShopOffer), 170);
    Frames(2);
    const ShopMenu* shop = static_cast<const ShopMenu*>(screen->GetMenu());
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->GetCurrencyMode(), ShopMenu::kCurrency_Card);
    ASSERT_NE(shop->GetEntry(0), nullptr);
    EXPECT_EQ(shop->GetEntry(0)->GetItemType(), 170) << "the offer stands alone in the first cell";
    for (int32 i = 1; i < shop->GetEntryCount(); ++i)
        EXPECT_EQ(shop->GetEntry(i)->GetKind(), ShopMenuItem::kKind_Empty) << "cell " << i;
}

TEST_F(TextDisplayEnvTest, HeldDownStepsAtOnceThenRepeats) {
    TextDisplayEnv* screen = Open();
    ASSERT_NE(screen, nullptr);
    screen->SwitchSource(2);
    m_input.Key(SDL_SCANCODE_DOWN, true);
    Frames(1);
    EXPECT_EQ(TextDisplayEnv::GetRow(TextDisplayEnv::kSource_Menus), 1);
    Frames(20);
    EXPECT_EQ(TextDisplayEnv::GetRow(TextDisplayEnv::kSource_Menus), 1) << "not before 0.4 s";
    Frames(5);
    EXPECT_EQ(TextDisplayEnv::GetRow(TextDisplayEnv::kSource_Menus), 2);
    Frames(20);
    const int32 stepped = TextDisplayEnv::GetRow(TextDisplayEnv::kSource_Menus) - 2;
    EXPECT_GE(stepped, 9);
    EXPECT_LE(stepped, 11);
    m_input.Key(SDL_SCANCODE_DOWN, false);
    Frames(1);
}

TEST_F(TextDisplayEnvTest, ItemSourcesStopOnlyAtTheirLists) {
    TextDisplayEnv* screen = Open();
    ASSERT_NE(screen, nullptr);
    for (int32 source : {TextDisplayEnv::kSource_ItemInfo, TextDisplayEnv::kSource_ShopOffer}) {
        while (TextDisplayEnv::GetSource() != source) screen->SwitchSource(1);
        std::set<int32> stops;
        int32 listed = 0;
        for (int32 item = 0; item < TextDisplayEnv::kItemIdCount; ++item)
            listed += TextDisplayEnv::IsListedItem(source, item) ? 1 : 0;
        for (int32 i = 0; i < listed + 3; ++i) {
            screen->Step(1);
            const int32 row = TextDisplayEnv::GetRow(source);
            EXPECT_TRUE(TextDisplayEnv::IsListedItem(source, row)) << source << " " << row;
            stops.insert(row);
        }
        EXPECT_EQ(int32(stops.size()), listed) << "every listed item, and round again";
        screen->Step(-1);
        EXPECT_TRUE(TextDisplayEnv::IsListedItem(source, TextDisplayEnv::GetRow(source)));
    }
    const struct {
        int32 source, item;
        bool listed;
    } cases[] = {{3, 30, true}, {3, 31, false}, {3, 222, true}, {3, 228, true},  {3, 229, false}, {3, 12, false},
                 {4, 12, true}, {4, 20, false}, {4, 233, true}, {4, 234, false}, {4, 170, true},  {2, 30, false}};
    for (const auto& c : cases)
        EXPECT_EQ(TextDisplayEnv::IsListedItem(c.source, c.item), c.listed) << c.source << " " << c.item;
}

TEST_F(TextDisplayEnvTest, EqualsTogglesARelicsCurioUpgrade) {
    TextDisplayEnv* screen = Open();
    ASSERT_NE(screen, nullptr);
    while (TextDisplayEnv::GetSource() != TextDisplayEnv::kSource_ItemInfo) screen->SwitchSource(1);
    while (TextDisplayEnv::GetRow(TextDisplayEnv::kSource_ItemInfo) != 149) screen->Step(1);
    const int32 slot = SubWeaponUtil::GetSubWeaponIndex(149);
    ASSERT_GE(slot, 0);
    const uint32 saved = g_saveSlot.rSubWeaponUpgradeLevel[slot];
    g_saveSlot.rSubWeaponUpgradeLevel[slot] = 0;
    Press(SDL_SCANCODE_EQUALS);
    EXPECT_EQ(g_saveSlot.rSubWeaponUpgradeLevel[slot], 1u);
    Press(SDL_SCANCODE_EQUALS);
    EXPECT_EQ(g_saveSlot.rSubWeaponUpgradeLevel[slot], 0u);
    g_saveSlot.rSubWeaponUpgradeLevel[slot] = saved;
}

TEST_F(TextDisplayEnvTest, TagSearchAndLanguageSwitch) {
    TextDisplayEnv* screen = Open();
    ASSERT_NE(screen, nullptr);
    screen->SwitchSource(2);
    Press(SDL_SCANCODE_T);
    const char* found = screen->GetMainText()->GetText();
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(std::strchr(found, '<') || std::strchr(found, '>')) << found;
    const int32 first = TextDisplayEnv::GetRow(TextDisplayEnv::kSource_Menus);
    EXPECT_GT(first, 0);

    Press(SDL_SCANCODE_E);
    EXPECT_EQ(tbPlatform::GetInstance().GetLanguage(), (m_language + 1) % TextDisplayEnv::kLanguageCount);
    EXPECT_NE(Info(screen).find("Language: French"), std::string::npos) << Info(screen);
    EXPECT_EQ(TextDisplayEnv::GetRow(TextDisplayEnv::kSource_Menus), first) << "the row stays";
    Press(SDL_SCANCODE_Q);
    EXPECT_EQ(tbPlatform::GetInstance().GetLanguage(), m_language);
}

TEST_F(TextDisplayEnvTest, F8OpensTheBodySwapScreenAndItsCloseReloads) {
    TextDisplayEnv* screen = Open();
    ASSERT_NE(screen, nullptr);
    screen->SwitchSource(2);
    Press(SDL_SCANCODE_DOWN);
    Press(SDL_SCANCODE_F8);
    ASSERT_NE(screen->GetBodySwap(), nullptr);
    Press(SDL_SCANCODE_DOWN);
    EXPECT_EQ(TextDisplayEnv::GetRow(TextDisplayEnv::kSource_Menus), 1) << "the body swap screen takes the keys";
    ASSERT_EQ(tbGameFlow::GetPreviousState(), GAMESTATE_MENU_CALIBRATE);
    Press(SDL_SCANCODE_J);
    RunUntil(GAMESTATE_TEXT_DISPLAY, 120, kFrame);
    Frames(2);
    ASSERT_NE(CurrentScreen<TextDisplayEnv>(), nullptr);
    EXPECT_EQ(tbGameFlow::GetPreviousState(), GAMESTATE_TEXT_DISPLAY) << "closing it reloads the screen";
    EXPECT_EQ(CurrentScreen<TextDisplayEnv>()->GetBodySwap(), nullptr);
    EXPECT_EQ(TextDisplayEnv::GetRow(TextDisplayEnv::kSource_Menus), 1);
}

TEST_F(TextDisplayEnvTest, AReloadKeepsTheSourceAndRows) {
    TextDisplayEnv* screen = Open();
    ASSERT_NE(screen, nullptr);
    screen->SwitchSource(2);
    Press(SDL_SCANCODE_DOWN);
    Press(SDL_SCANCODE_DOWN);
    screen->SwitchSource(1);
    screen->Step(1);
    const int32 item = TextDisplayEnv::GetRow(TextDisplayEnv::kSource_ItemInfo);
    EXPECT_EQ(item, 32);
    Press(SDL_SCANCODE_F10);
    RunUntil(GAMESTATE_TEXT_DISPLAY, 120, kFrame);
    Frames(2);
    TextDisplayEnv* again = CurrentScreen<TextDisplayEnv>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(tbGameFlow::GetPreviousState(), GAMESTATE_TEXT_DISPLAY) << "the screen was built again";
    EXPECT_EQ(TextDisplayEnv::GetSource(), TextDisplayEnv::kSource_ItemInfo);
    EXPECT_EQ(TextDisplayEnv::GetRow(TextDisplayEnv::kSource_Menus), 2);
    EXPECT_EQ(TextDisplayEnv::GetRow(TextDisplayEnv::kSource_ItemInfo), item);
    EXPECT_FALSE(TextDisplayEnv::IsNameGuessing()) << "F10 flips name guessing and reloads";
    EXPECT_NE(Info(again).find("Item: 32\n"), std::string::npos) << Info(again);
}

}  // namespace

}  // namespace TextDisplayEnvTests
