// The two-player card menu: which decks and themes a slot offers, how the rows wrap and refuse,
// what a random board and a random deck become, and a visit from opening through a match and
// back to closed; over the sample layout, its windows, rows, texts and keys.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../menus/ShopTestDriver.h"
#include "CardDataScope.h"
#include "MenuTestScope.h"
#include "SaveSlotScope.h"
#include "anim/tbAnimComponent.h"
#include "cards/CardDataManager.h"
#include "cards/CardDeckManager.h"
#include "cards/CardGameManager.h"
#include "cards/CardMatchParams.h"
#include "cards/VantrixMultiplayerMenu.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/CornerCursor.h"
#include "framework/MenuAnim.h"
#include "framework/SessionManager.h"
#include "framework/TiledRectAnim.h"
#include "framework/ZovaDefines.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "render/tbRenderPass.h"
#include "tbInputTestScope.h"
#include "text/tbFont.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"

namespace VantrixMultiplayerMenuTests {

namespace {

using Menu = VantrixMultiplayerMenu;
constexpr f32 kMenuStep = 1.0f / 30.0f;

struct MenuScope {
    tbInputTestScope input;
    CardDataScope data;
    SaveSlotScope slot;
    MenuScope() {
        g_sessionManager.Reset();
        SaveManager::GetSaveSlot().uPlayerType = kPlayerType_Zova;
        tbRandom::Seed(5);
    }
    ~MenuScope() {
        g_sessionManager.Reset();
        tbFont::FreeAll();
    }
};

template <typename F>
bool RunMenuUntil(MenuScope& s, Menu& menu, F done, int32 limit = 600) {
    for (int32 i = 0; i < limit; ++i) {
        if (done()) return true;
        s.input.Frame();
        menu.Update(kMenuStep);
    }
    return done();
}

void OpenToBrowsing(MenuScope& s, Menu& menu) {
    menu.Open();
    ASSERT_TRUE(
        RunMenuUntil(s, menu, [&] { return menu.GetState() == Menu::kState_Browsing && !menu.IsStatePending(); }));
    // Past the first 0.3 s, in which playing and leaving are not taken.
    for (int32 i = 0; i < 12; ++i) menu.Update(kMenuStep);
}

std::vector<int32> Decks(const Menu& m) {
    std::vector<int32> out;
    for (int32 i = 0; i < m.GetDeckCount(); ++i) out.push_back(m.GetDeck(i));
    return out;
}

std::vector<int32> Themes(const Menu& m) {
    std::vector<int32> out;
    for (int32 i = 0; i < m.GetThemeCount(); ++i) out.push_back(m.GetTheme(i));
    return out;
}

void ClearCardHouse(SaveData& slot, int32 level) {
    const int32 stage = SaveData::GetStageIndex(gkEnv::GetLevelProgressMask(level));
    ASSERT_GE(stage, 0) << level;
    slot.rStageCollectables[stage] |= 1u << 4;
}

}  // namespace

TEST(VantrixMultiplayerMenu, DecksAndThemesFollowTheSlot) {
    const struct {
        const char* what;
        uint64 won;
        std::vector<int32> houses;
        bool crown;
        bool all;
        std::vector<int32> decks;
        std::vector<int32> themes;
    } cases[] = {
        {"fresh save", 0, {}, false, false, {0, 1}, {0}},
        // Battle 5 is no deck battle; 36 comes before 29 in the list.
        {"some won",
         (1ull << 5) | (1ull << 6) | (1ull << 29) | (1ull << 36) | (1ull << 46),
         {68},
         true,
         false,
         {0, 1, 6, 36, 29, 46},
         {0, 2, 4}},
        {"houses", 0, {55, 78}, false, false, {0, 1}, {0, 1, 3}},
    };
    for (const auto& c : cases) {
        MenuScope s;
        SaveData& slot = SaveManager::GetSaveSlot();
        slot.rCardBattleWon = c.won;
        for (int32 level : c.houses) ClearCardHouse(slot, level);
        if (c.crown) slot.uPlayerUpgrades |= ZovaDefines::GetAbilityMask(222);
        Menu menu;
        EXPECT_EQ(Decks(menu), c.decks) << c.what;
        EXPECT_EQ(Themes(menu), c.themes) << c.what;
    }
    // The session flag offers everything.
    MenuScope s;
    g_sessionManager.SetFlag(Menu::kAllUnlockedFlag, true);
    Menu menu;
    EXPECT_EQ(menu.GetDeckCount(), 2 + Menu::kDeckBattleCount);
    EXPECT_EQ(Themes(menu), (std::vector<int32>{0, 1, 2, 3, 4}));
}

TEST(VantrixMultiplayerMenu, RowsWrapAndRandomBoardsDraw) {
    const struct {
        int32 from, direction, count, deck, theme;
    } steps[] = {
        {0, -1, 2, 2, 2}, {2, 1, 2, 0, 0}, {1, 1, 2, 2, 2}, {0, 1, 4, 1, 1}, {4, 1, 4, 0, 0}, {7, 1, 4, 0, 0},
    };
    for (const auto& c : steps) {
        EXPECT_EQ(Menu::StepChoice(c.from, c.direction, c.count), c.deck) << c.from << " " << c.direction;
        EXPECT_EQ(Menu::StepTheme(c.from, c.direction, c.count), c.theme) << c.from << " " << c.direction;
    }
    const struct {
        int32 from, direction, to;
    } boards[] = {{1, -1, 14}, {14, 1, 1}, {13, 1, 14}, {14, -1, 13}, {0, 1, 1}, {0, -1, 1}, {5, -1, 4}};
    for (const auto& c : boards) EXPECT_EQ(Menu::StepBoard(c.from, c.direction), c.to) << c.from << " " << c.direction;

    const struct {
        uint32 first, second;
        int32 board;
    } draws[] = {{0, 99, 1}, {2, 99, 1}, {13, 99, 1}, {3, 99, 4}, {4, 99, 5}, {5, 0, 1}, {10, 12, 13}, {16, 25, 13}};
    for (const auto& c : draws) EXPECT_EQ(Menu::RandomBoard(c.first, c.second), c.board) << c.first << " " << c.second;
}

TEST(VantrixMultiplayerMenu, RefusalsHintsAndTheCrownTheme) {
    MenuScope s;
    SaveData& slot = SaveManager::GetSaveSlot();
    Menu menu;
    OpenToBrowsing(s, menu);
    CardMultiplayerSettings& settings = g_sessionManager.RefCardMultiplayer();

    // A fresh save has one theme: the row refuses.
    menu.SelectItem(Menu::kItem_Theme);
    EXPECT_FALSE(menu.MoveSelection(1));
    EXPECT_EQ(settings.theme, 0);
    EXPECT_FALSE(menu.IsDeckHintShown());

    // A fresh session gives player 2 the second own deck and the first board. The deck hint
    // shows on a player row while it holds one of the own decks.
    EXPECT_EQ(settings.deckChoice[0], 0);
    EXPECT_EQ(settings.deckChoice[1], 1);
    EXPECT_EQ(settings.board, 1);
    EXPECT_STREQ(menu.GetText(Menu::kText_Board), "credits_stats_stage: 1");
    menu.SelectItem(Menu::kItem_Player2Deck);
    EXPECT_TRUE(menu.IsDeckHintShown());
    ASSERT_TRUE(menu.MoveSelection(-1));
    EXPECT_EQ(settings.deckChoice[1], 0);
    EXPECT_TRUE(menu.IsDeckHintShown());
    ASSERT_TRUE(menu.MoveSelection(1));
    ASSERT_TRUE(menu.MoveSelection(1));
    EXPECT_EQ(settings.deckChoice[1], 2) << "random";
    EXPECT_FALSE(menu.IsDeckHintShown());
    EXPECT_STREQ(menu.GetText(Menu::kText_P2Name), "bodyswap_random");
    ASSERT_NE(menu.GetPortrait(1), nullptr);
    EXPECT_STREQ(menu.GetPortrait(1), "dialogue/charRandom.anb");
    menu.SelectItem(Menu::kItem_Board);
    EXPECT_FALSE(menu.IsDeckHintShown());
    EXPECT_TRUE(menu.MoveSelection(-1));
    EXPECT_EQ(settings.board, Menu::kRandomBoard);
    EXPECT_STREQ(menu.GetText(Menu::kText_Board), "credits_stats_stage: bodyswap_random");

    // With the crown theme the board is 1, shown so, and its row refuses.
    slot.uPlayerUpgrades |= ZovaDefines::GetAbilityMask(222);
    Menu crowned;
    OpenToBrowsing(s, crowned);
    ASSERT_EQ(Themes(crowned), (std::vector<int32>{0, 4}));
    crowned.SelectItem(Menu::kItem_Theme);
    ASSERT_TRUE(crowned.MoveSelection(-1)) << "from 0 left is the random theme";
    EXPECT_EQ(settings.theme, 2);
    EXPECT_STREQ(crowned.GetText(Menu::kText_Theme), "deck_info_crystal_location bodyswap_random");
    ASSERT_TRUE(crowned.MoveSelection(-1));
    EXPECT_EQ(settings.theme, 1);
    EXPECT_STREQ(crowned.GetText(Menu::kText_Theme), "deck_info_crystal_location cardBattleTheme_cardia");
    EXPECT_STREQ(crowned.GetText(Menu::kText_Board), "credits_stats_stage: 1");
    crowned.SelectItem(Menu::kItem_Board);
    EXPECT_FALSE(crowned.MoveSelection(1));
    EXPECT_EQ(settings.board, Menu::kRandomBoard);
    EXPECT_EQ(crowned.MatchBoard(), 1);
}

TEST(VantrixMultiplayerMenu, TheOwnDeckShowsTheHeroInTheSlotsArmourUnlessTheKingsPortraitIsAsked) {
    constexpr int32 kKingPortraitFlag = 258;
    const struct {
        uint32 armour;
        bool kingPortrait;
        int32 palette;
    } cases[] = {{2, false, 536}, {5, false, 537}, {0, false, 414}, {2, true, 414}};
    for (const auto& c : cases) {
        MenuScope s;
        SaveManager::GetSaveSlot().uPlayerArmor = c.armour;
        g_sessionManager.SetFlag(kKingPortraitFlag, c.kingPortrait);
        CardMultiplayerSettings& settings = g_sessionManager.RefCardMultiplayer();
        settings.deckChoice[0] = 0;
        Menu menu;
        OpenToBrowsing(s, menu);
        EXPECT_EQ(settings.palette[0], c.palette) << "armour " << c.armour << " king portrait " << c.kingPortrait;
        g_sessionManager.SetFlag(kKingPortraitFlag, false);
    }
}

TEST(VantrixMultiplayerMenu, ARandomSecondDeckIsTheSessionDeckOnlyOnceEdited) {
    for (const bool edited : {false, true}) {
        MenuScope s;
        SaveData& slot = SaveManager::GetSaveSlot();
        CardMultiplayerSettings& settings = g_sessionManager.RefCardMultiplayer();
        for (int32 i = 0; i < 16; ++i) {
            slot.rCardsDeck[i] = uint32(1 + i % 4);
            settings.sessionDeck[i] = uint32(5 + i % 3);
        }
        settings.sessionDeckValid = edited ? 1 : 0;
        Menu menu;
        ASSERT_EQ(menu.GetDeckCount(), 2);
        settings.deckChoice[0] = 2;  // random
        settings.deckChoice[1] = 0;
        settings.board = 3;
        // Seeds until player 1's draw is the second own deck.
        CardMatchParams params;
        bool drewSecond = false;
        for (uint32 seed = 1; seed < 64 && !drewSecond; ++seed) {
            tbRandom::Seed(seed);
            params = menu.BuildMatchParams();
            drewSecond = settings.palette[0] == 539;
        }
        ASSERT_TRUE(drewSecond);
        EXPECT_EQ(params.battleIndex, CardMatchParams::kBattleTwoPlayer);
        EXPECT_EQ(params.sideController[1], 0) << "two people";
        EXPECT_TRUE(params.ownerLeaves);
        EXPECT_EQ(params.boardIndex, 3);
        for (int32 i = 0; i < 16; ++i) {
            EXPECT_EQ(params.decks[0][i], edited ? int32(5 + i % 3) : int32(1 + i % 4)) << edited << " " << i;
            EXPECT_EQ(params.decks[1][i], int32(1 + i % 4)) << "player 2's own deck";
        }
    }
}

TEST(VantrixMultiplayerMenu, AVisitPlaysAMatchAndComesBackClosed) {
    MenuScope s;
    Menu menu;
    EXPECT_TRUE(menu.IsClosed());
    OpenToBrowsing(s, menu);
    EXPECT_FALSE(menu.IsClosed());
    EXPECT_TRUE(menu.HasOptions());

    menu.OnSelectAction(0);
    ASSERT_TRUE(RunMenuUntil(s, menu, [&] { return menu.GetMatch() != nullptr; }));
    EXPECT_EQ(menu.GetState(), Menu::kState_Playing);
    EXPECT_TRUE(menu.IsWorldPaused());
    EXPECT_FALSE(menu.HasOptions()) << "the options are gone while the match plays";
    EXPECT_TRUE(menu.GetMatch()->IsTwoPlayer());

    menu.GetMatch()->GetStateMachine().SetState(CardGameManager::kMatchStateLeave);
    ASSERT_TRUE(RunMenuUntil(s, menu, [&] { return menu.GetState() == Menu::kState_BackFromMatch; }));
    ASSERT_TRUE(
        RunMenuUntil(s, menu, [&] { return menu.GetState() == Menu::kState_Browsing && !menu.IsStatePending(); }));
    EXPECT_EQ(menu.GetMatch(), nullptr);
    EXPECT_TRUE(menu.HasOptions());

    // Player 2's second own deck opens the editor on the session deck, which then counts.
    for (int32 i = 0; i < 12; ++i) menu.Update(kMenuStep);
    menu.SelectItem(Menu::kItem_Board);
    EXPECT_FALSE(menu.OnEditAction()) << "the board row edits nothing";
    menu.SelectItem(Menu::kItem_Player2Deck);
    ASSERT_EQ(g_sessionManager.RefCardMultiplayer().deckChoice[1], 1);
    ASSERT_TRUE(menu.OnEditAction());
    ASSERT_TRUE(RunMenuUntil(s, menu, [&] { return menu.GetDeckEditor() != nullptr; }));
    EXPECT_EQ(menu.GetState(), Menu::kState_EditDeck);
    EXPECT_TRUE(g_sessionManager.RefCardMultiplayer().sessionDeckValid);
    menu.GetDeckEditor()->m_done = true;
    ASSERT_TRUE(
        RunMenuUntil(s, menu, [&] { return menu.GetState() == Menu::kState_Browsing && !menu.IsStatePending(); }));
    EXPECT_EQ(menu.GetDeckEditor(), nullptr);

    // Leaving is refused in the first 0.3 s back, then taken.
    menu.OnSecondaryAction(0);
    EXPECT_FALSE(menu.IsStatePending());
    for (int32 i = 0; i < 12; ++i) menu.Update(kMenuStep);
    menu.OnSecondaryAction(0);
    ASSERT_TRUE(RunMenuUntil(s, menu, [&] { return menu.IsClosed(); }));
    EXPECT_FALSE(menu.IsWorldPaused());
    EXPECT_FALSE(menu.HasOptions());
}

TEST(VantrixMultiplayerMenu, TheLayoutsWindowsRowsAndTextsFollowTheVisit) {
    using ShopTestDriver::Frames;
    using ShopTestDriver::Tap;
    MenuTestScope scope;
    ASSERT_TRUE(scope.Ok()) << scope.Error();
    struct FrameHooks {
        FrameHooks() {
            tbMenuManager::GameHooks hooks;
            hooks.createFrame = &TiledRectAnim::Create;
            tbMenuManager::SetGameHooks(hooks);
        }
        ~FrameHooks() { tbMenuManager::SetGameHooks(tbMenuManager::GameHooks()); }
    } frames;
    SaveSlotScope slot;
    g_sessionManager.Reset();
    SaveManager::GetSaveSlot().uPlayerType = kPlayerType_Zova;
    g_cardData.LoadCardData();
    Menu menu;
    menu.Open();
    Frames(scope, menu, 1);

    // Opening: the five windows stand closed, the rows and texts wait.
    ASSERT_EQ(menu.GetState(), Menu::kState_Opening);
    ASSERT_NE(menu.GetMenuManager(), nullptr);
    for (int32 i = 0; i < Menu::kWindowCount; ++i) {
        ASSERT_NE(menu.GetWindow(i), nullptr) << Menu::kWindowNames[i];
        EXPECT_FALSE(menu.GetWindow(i)->IsVisible()) << i;
        EXPECT_FLOAT_EQ(menu.GetWindow(i)->m_stepInterval, Menu::kWindowStep);
    }
    EXPECT_EQ(menu.GetWindow(3)->GetPalette(), MenuAnim::GetPalette(447));
    EXPECT_EQ(menu.GetWindow(4)->GetPalette(), MenuAnim::GetPalette(448));
    EXPECT_EQ(menu.GetTextView(Menu::kText_P1Name), nullptr);

    // Browsing: every window shows, the second grows open row by row; the rows, texts,
    // portraits and cursor stand, on player 1's deck.
    for (int32 i = 0; i < 40 && menu.GetState() != Menu::kState_Browsing; ++i) Frames(scope, menu, 1);
    ASSERT_EQ(menu.GetState(), Menu::kState_Browsing);
    TiledRectAnim* rows = menu.GetWindow(Menu::kOpeningWindow);
    EXPECT_TRUE(rows->IsAnimating());
    EXPECT_LT(rows->m_rowsShown, rows->GetHeight());
    for (int32 i = 0; i < Menu::kWindowCount; ++i) EXPECT_TRUE(menu.GetWindow(i)->IsVisible()) << i;
    Frames(scope, menu, 20);
    EXPECT_FALSE(rows->IsAnimating());
    // The players' windows draw in their side colours.
    scope.Draw({&passMenu});
    EXPECT_GT(scope.CountLit(-15.8f, 2.6f, -11.4f, 7.0f), 0);
    EXPECT_GT(scope.CountLit(-15.8f, -2.2f, -11.4f, 2.2f), 0);
    EXPECT_EQ(menu.GetMenuManager()->GetSelectedId(), uint32(Menu::kItem_Player1Deck));
    for (int32 t = 0; t < Menu::kTextCount; ++t) ASSERT_NE(menu.GetTextView(t), nullptr) << Menu::kTextNames[t];
    tbTextComponent* p1 = menu.GetTextView(Menu::kText_P1Name);
    EXPECT_STREQ(p1->GetText(), menu.GetText(Menu::kText_P1Name));
    EXPECT_EQ(p1->GetColor(), 0xfffc7800u);
    EXPECT_EQ(menu.GetTextView(Menu::kText_P2Name)->GetColor(), 0xff0010acu);
    EXPECT_STREQ(menu.GetTextView(Menu::kText_DeckHint)->GetText(), "Select: edit");
    EXPECT_STREQ(menu.GetTextView(Menu::kText_Board)->GetText(), "STAGE: 1");
    ASSERT_NE(menu.GetCursor(), nullptr);
    scope.TakeSounds();

    // Down moves to player 2's row with the cursor sound; right steps its deck; the random
    // deck hides the hint.
    Tap(scope, menu, SDL_SCANCODE_DOWN);
    EXPECT_EQ(menu.GetSelectedItem(), Menu::kItem_Player2Deck);
    Tap(scope, menu, SDL_SCANCODE_RIGHT);
    Tap(scope, menu, SDL_SCANCODE_LEFT);
    Tap(scope, menu, SDL_SCANCODE_RIGHT);
    EXPECT_EQ(g_sessionManager.RefCardMultiplayer().deckChoice[1], 2);
    EXPECT_STREQ(menu.GetTextView(Menu::kText_P2Name)->GetText(), "RANDOM");
    EXPECT_STREQ(menu.GetTextView(Menu::kText_DeckHint)->GetText(), " ");
    // The random face stands where the layout puts player 2's portrait.
    ASSERT_NE(menu.GetPortraitAnim(1), nullptr);
    const tbMenuItem* place = menu.GetMenuManager()->FindItemByName("p2portrait");
    ASSERT_NE(place, nullptr);
    EXPECT_NEAR(menu.GetPortraitAnim(1)->GetPosition().y, place->GetVisualPosition().y, 1e-4f);
    std::vector<int32> events;
    for (const MenuTestScope::Sound& sound : scope.TakeSounds()) events.push_back(sound.event);
    EXPECT_EQ(events, (std::vector<int32>{72, 82, 82, 82}));
    // Up past the first row wraps to the theme.
    Tap(scope, menu, SDL_SCANCODE_UP);
    Tap(scope, menu, SDL_SCANCODE_UP);
    EXPECT_EQ(menu.GetSelectedItem(), Menu::kItem_Theme);

    // Leaving: the menu goes at once, the second window shrinks shut, the others hide; then
    // the windows go too.
    Tap(scope, menu, SDL_SCANCODE_ESCAPE);
    ASSERT_EQ(menu.GetState(), Menu::kState_Leaving);
    EXPECT_EQ(menu.GetMenuManager(), nullptr);
    EXPECT_EQ(menu.GetTextView(Menu::kText_P1Name), nullptr);
    ASSERT_NE(menu.GetWindow(Menu::kOpeningWindow), nullptr);
    EXPECT_TRUE(menu.GetWindow(Menu::kOpeningWindow)->IsAnimating());
    EXPECT_FALSE(menu.GetWindow(0)->IsVisible());
    for (int32 i = 0; i < 40 && !menu.IsClosed(); ++i) Frames(scope, menu, 1);
    EXPECT_TRUE(menu.IsClosed());
    for (int32 i = 0; i < Menu::kWindowCount; ++i) EXPECT_EQ(menu.GetWindow(i), nullptr) << i;
    g_cardData.Release();
    g_sessionManager.Reset();
}

}  // namespace VantrixMultiplayerMenuTests
