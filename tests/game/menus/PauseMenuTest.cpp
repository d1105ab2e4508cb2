// The pause menu: which stage entries go and how the column closes up, a keyboard pause
// opened with Escape and closed with the back input, the options sub-screen, and exit to map
// dropping the stage's unsaved progress.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "MenuTestScope.h"
#include "tbLogCapture.h"
#include "tbVirtualPad.h"
#include "input/tbController.h"
#include "input/tbControllerDevicePC.h"
#include "input/tbInput.h"
#include "app/tbGameFlow.h"
#include "app/tbMain.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "framework/TiledRectAnim.h"
#include "framework/gkPauseHooks.h"
#include "game/PauseScreens.h"
#include "menus/OptionsMenu.h"
#include "menus/PauseMenu.h"
#include "ui/tbMenuItem.h"
#include "versus/BattleSettings.h"
#include "ui/tbMenuManager.h"
#include "tbTestFrame.h"

namespace PauseMenuTests {

namespace {

using Sounds = std::vector<MenuTestScope::Sound>;
using Ids = std::vector<uint32>;

Ids Distinct(Ids ids) {
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

class PauseMenuTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scope.Ok()) << m_scope.Error(); }
    void Frames(PauseMenu& menu, int32 count) {
        for (int32 i = 0; i < count; ++i) {
            m_scope.Frame();
            menu.Update(kFrame);
        }
    }
    void Tap(PauseMenu& menu, int32 scancode) {
        m_scope.Key(scancode, true);
        Frames(menu, 1);
        m_scope.Key(scancode, false);
        Frames(menu, 3);
    }
    MenuTestScope m_scope;
};

}  // namespace

TEST(PauseMenuRemoval, EntriesGoByHeroPlayerChallengeAndFlag) {
    using In = PauseMenu::RemovalInputs;
    auto make = [](uint32 hero, int32 player, bool challenge, bool coop, bool noExtras, int32 context) {
        In in;
        in.heroType = hero;
        in.pausingPlayer = player;
        in.challenge = challenge;
        in.coop = coop;
        in.noExtras = noExtras;
        in.context = context;
        return in;
    };
    const struct {
        In in;
        Ids removed;
    } cases[] = {
        {make(0, 0, false, false, false, 0), {4, 8, 9, 10, 12}},
        {make(1, 0, false, false, false, 0), {4, 6, 8, 9, 10, 12}},
        {make(0, 0, true, false, false, 0), {4, 6, 7, 9, 11, 12}},
        {make(1, 0, true, false, false, 0), {4, 6, 7, 9, 11, 12}},
        {make(0, 1, false, true, false, 0), {4, 6, 7, 8, 10, 12}},
        {make(0, 1, true, true, false, 0), {4, 6, 7, 9, 11, 12}},
        {make(0, 0, false, false, true, 0), {4, 5, 7, 8, 9, 10, 12}},
        {make(0, 0, false, false, false, PauseMenu::kContext_Cards), {4, 8, 9, 10}},
        {make(0, 0, false, false, false, PauseMenu::kContext_CardChallenge), {4, 6, 7, 9, 11, 12}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Distinct(PauseMenu::RemovalList(c.in)), c.removed) << c.in.heroType << c.in.challenge << c.in.coop;
    }
}

TEST(PauseMenuRemoval, EachRemovedEntryLeavesOneGap) {
    PauseMenu::RemovalInputs in;
    in.heroType = 1;
    in.challenge = true;
    const Ids removed = PauseMenu::RemovalList(in);
    // Entry 6 is named twice here; the column still closes by one row for it.
    ASSERT_EQ(std::count(removed.begin(), removed.end(), 6u), 2);
    const struct {
        uint32 id;
        f32 shift;
    } cases[] = {{3, 0.0f}, {5, 1.6f}, {8, 4.8f}, {10, 6.4f}, {13, 9.6f}, {14, 9.6f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(PauseMenu::ShiftFor(c.id, removed), c.shift) << c.id;
    // The plain case: with 4 and 6 gone, everything below 6 moves up two rows.
    EXPECT_FLOAT_EQ(PauseMenu::ShiftFor(7, {4, 6}), 3.2f);
    EXPECT_FALSE(PauseMenu::StartClosesOnKeyboard(3, 3));
    EXPECT_TRUE(PauseMenu::StartClosesOnKeyboard(6, 3));
}

TEST_F(PauseMenuTest, EscapeOpensTheMapPauseAndBackClosesIt) {
    PauseMenu menu(PauseMenu::kContext_Map, true);
    EXPECT_FALSE(g_holdOnFocusLoss);
    Frames(menu, 3);
    EXPECT_FALSE(menu.IsOpen());
    Tap(menu, SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(menu.GetState(), PauseMenu::kState_Main);
    EXPECT_EQ(m_scope.TakeSounds().front(), (MenuTestScope::Sound{74, 1}));
    const tbMenuManager* manager = menu.GetMenuManager();
    EXPECT_EQ(manager->GetSelectedId(), 3u);
    EXPECT_EQ(manager->FindItemById(4), nullptr);
    ASSERT_NE(manager->FindItemById(5), nullptr);
    EXPECT_NEAR(manager->FindItemById(5)->GetVisualPosition().y, 3.8f + 1.6f, 0.01f);
    Frames(menu, 3);
    EXPECT_TRUE(g_holdOnFocusLoss);

    // Return is the first key of both start and select: it picks the chosen entry, here resume.
    Tap(menu, SDL_SCANCODE_RETURN);
    Frames(menu, 30);
    EXPECT_FALSE(menu.IsOpen()) << "Return on resume resumes";
    Tap(menu, SDL_SCANCODE_ESCAPE);
    ASSERT_EQ(menu.GetState(), PauseMenu::kState_Main);
    Frames(menu, 3);
    m_scope.TakeSounds();
    // Escape is also the back input, which closes it.
    Tap(menu, SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(menu.IsOpen());
    EXPECT_EQ(m_scope.TakeSounds().front(), (MenuTestScope::Sound{77, 1}));
}

TEST_F(PauseMenuTest, OptionsOpenAsASubScreenAndReturnToTheirEntry) {
    PauseMenu menu(PauseMenu::kContext_Map, true);
    Frames(menu, 2);
    Tap(menu, SDL_SCANCODE_ESCAPE);
    ASSERT_EQ(menu.GetState(), PauseMenu::kState_Main);
    menu.OnSelectAction(5);
    Frames(menu, 3);
    ASSERT_EQ(menu.GetState(), PauseMenu::kState_Options);
    ASSERT_NE(menu.GetOptionsMenu(), nullptr);
    EXPECT_EQ(menu.GetOptionsMenu()->GetState(), OptionsMenu::kState_Main);
    // Select is ignored while the options are up; their own close returns to the main page.
    menu.OnSelectAction(3);
    menu.GetOptionsMenu()->OnSecondaryAction(0);
    Frames(menu, 3);
    EXPECT_EQ(menu.GetState(), PauseMenu::kState_Main);
    EXPECT_EQ(menu.GetOptionsMenu(), nullptr);
    EXPECT_EQ(menu.GetMenuManager()->GetSelectedId(), 5u);
}

TEST_F(PauseMenuTest, TheFeatsHideThePausePanelUntilTheyClose) {
    PauseScreens::Install();
    // The layout's frames are made as the game makes them.
    const tbMenuManager::GameHooks saved = tbMenuManager::GetGameHooks();
    tbMenuManager::GameHooks hooks = saved;
    hooks.createFrame = &TiledRectAnim::Create;
    tbMenuManager::SetGameHooks(hooks);
    struct Restore {
        tbMenuManager::GameHooks hooks;
        ~Restore() { tbMenuManager::SetGameHooks(hooks); }
    } restore{saved};
    PauseMenu menu(PauseMenu::kContext_Stage, true);
    Frames(menu, 2);
    Tap(menu, SDL_SCANCODE_ESCAPE);
    for (int32 i = 0; i < 120 && menu.GetState() != PauseMenu::kState_Main; ++i) Frames(menu, 1);
    ASSERT_EQ(menu.GetState(), PauseMenu::kState_Main);
    ASSERT_NE(menu.GetPanel(), nullptr);
    menu.OnSelectAction(7);
    Frames(menu, 3);
    ASSERT_EQ(menu.GetState(), PauseMenu::kState_Achievements);
    EXPECT_FALSE(menu.GetPanel()->IsVisible()) << "the list is not drawn under the panel";
    Tap(menu, SDL_SCANCODE_ESCAPE);
    Frames(menu, 60);
    EXPECT_EQ(menu.GetState(), PauseMenu::kState_Main);
    EXPECT_TRUE(menu.GetPanel()->IsVisible());
}

TEST_F(PauseMenuTest, ExitToMapDropsTheStagesProgress) {
    g_saveManager.SetActiveSlot(0);
    g_saveRecord.rSaveSlots[0].uProgressFlags = 1;
    g_saveRecord.rSaveSlots[0].fPlayTime = 10.0;
    SaveManager::GetSaveSlot().uProgressFlags = 7;
    SaveManager::GetSaveSlot().fPlayTime = 50.0;
    SaveManager::GetSaveSlot().uPlayerType = 0;
    g_sessionManager.GetJoinRecord(0).m_moneyMultiplier = 3;

    PauseMenu menu(PauseMenu::kContext_Stage, true);
    Frames(menu, 2);
    Tap(menu, SDL_SCANCODE_ESCAPE);
    ASSERT_EQ(menu.GetState(), PauseMenu::kState_Main);
    ASSERT_NE(menu.GetMenuManager()->FindItemById(11), nullptr);
    menu.OnSelectAction(11);
    Frames(menu, 3);
    ASSERT_EQ(menu.GetState(), PauseMenu::kState_Confirm);
    EXPECT_EQ(menu.GetMenuManager()->GetSelectedId(), 20u);
    menu.OnSelectAction(21);

    EXPECT_EQ(SaveManager::GetSaveSlot().uProgressFlags, 1u);
    EXPECT_DOUBLE_EQ(SaveManager::GetSaveSlot().fPlayTime, 50.0);
    EXPECT_EQ(g_sessionManager.GetJoinRecord(0).m_moneyMultiplier, 0);
    EXPECT_EQ(tbGameFlow::GetNextState(), 116);
    g_saveManager.ClearActiveSlot();
}

TEST_F(PauseMenuTest, WithoutExitPermissionTheEntryGoesWithoutAShift) {
    PauseMenu menu(PauseMenu::kContext_Stage, false);
    Frames(menu, 2);
    Tap(menu, SDL_SCANCODE_ESCAPE);
    ASSERT_EQ(menu.GetState(), PauseMenu::kState_Main);
    const tbMenuManager* manager = menu.GetMenuManager();
    EXPECT_EQ(manager->FindItemById(11), nullptr);
    ASSERT_NE(manager->FindItemById(13), nullptr);
    // 13 moved up for 4, 8, 9, 10 and 12 only.
    EXPECT_NEAR(manager->FindItemById(13)->GetVisualPosition().y, -9.0f + 8.0f, 0.01f);
}

TEST_F(PauseMenuTest, LosingTheFocusPausesOnlyWhenPausingIsPossible) {
    const auto focus = [](bool gained) {
        SDL_Event event = {};
        event.type = SDL_WINDOWEVENT;
        event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        tbMain::OnSdlEvent(nullptr, &event);
    };
    g_saveRecord.uPauseOnLostFocus = 1;
    {
        PauseMenu menu(PauseMenu::kContext_Stage, true);
        menu.SetFlag(false);
        focus(false);
        Frames(menu, 3);
        EXPECT_FALSE(menu.IsOpen());
        // It cannot open: the game's own hold takes the focus loss.
        EXPECT_TRUE(g_holdOnFocusLoss);
        menu.SetFlag(true);
        Frames(menu, 3);
        EXPECT_TRUE(menu.IsOpen());
        EXPECT_EQ(menu.GetPlayerIndex(), 0);
    }
    EXPECT_TRUE(g_holdOnFocusLoss);
    focus(true);
    g_saveRecord.uPauseOnLostFocus = 0;
    {
        PauseMenu menu(PauseMenu::kContext_Stage, true);
        focus(false);
        Frames(menu, 3);
        EXPECT_FALSE(menu.IsOpen()) << "the option is off";
        EXPECT_FALSE(g_holdOnFocusLoss);
        focus(true);
    }
}

TEST_F(PauseMenuTest, TheDemoPausesWithABareLabel) {
    const bool wasActive = g_sessionManager.AreFlagsActive();
    g_sessionManager.SetFlagsActive(true);
    g_sessionManager.SetFlag(PauseMenu::kDemoFlag, true);
    {
        PauseMenu menu(PauseMenu::kContext_Map, true);
        ASSERT_TRUE(menu.IsTextOnly());
        Frames(menu, 2);
        Tap(menu, SDL_SCANCODE_ESCAPE);
        // Straight to the label: no frame, no entries, and the back input does nothing.
        EXPECT_EQ(menu.GetState(), PauseMenu::kState_Main);
        EXPECT_TRUE(menu.GetPauseText().IsVisible());
        EXPECT_EQ(menu.GetMenuManager()->FindItemById(3), nullptr);
        Frames(menu, 10);
        m_scope.TakeSounds();
        // Return is "start": it closes at once.
        Tap(menu, SDL_SCANCODE_RETURN);
        EXPECT_FALSE(menu.IsOpen());
        EXPECT_FALSE(menu.GetPauseText().IsVisible());
        EXPECT_EQ(m_scope.TakeSounds(), (Sounds{{77, 1}}));
        // The inventory button quits the demo to the splash screen.
        Tap(menu, SDL_SCANCODE_ESCAPE);
        ASSERT_EQ(menu.GetState(), PauseMenu::kState_Main);
        Tap(menu, SDL_SCANCODE_M);
        EXPECT_EQ(tbGameFlow::GetNextState(), 288);
    }
    g_sessionManager.SetFlag(PauseMenu::kDemoFlag, false);
    g_sessionManager.SetFlagsActive(wasActive);
}

namespace {

class PauseMenuPadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scope.Ok()) << m_scope.Error();
        ASSERT_TRUE(m_pad->IsAttached());
        for (int32 i = 0; i < 16; ++i) tbInput::SetPlayerChannel(i, 0);
        m_scope.Frame();
        m_pad->SetButton(5, true);
        m_scope.Frame();
        for (int32 c = 0; c < tbInput::kKeyboardChannel && m_channel < 0; ++c) {
            if (tbInput::GetController(c)->ActionPressed("buttonA") != 0.0f) m_channel = c;
        }
        m_pad->SetButton(5, false);
        m_scope.Frame();
        ASSERT_GE(m_channel, 0);
    }
    void TearDown() override {
        g_sessionManager.SetCoop(false);
        g_sessionManager.SetPlayerCount(1);
        for (int32 i = 0; i < 16; ++i) tbInput::SetPlayerChannel(i, 0);
    }
    void Frames(PauseMenu& menu, int32 count) {
        for (int32 i = 0; i < count; ++i) {
            m_scope.Frame();
            menu.Update(kFrame);
        }
    }
    MenuTestScope m_scope;
    std::unique_ptr<tbVirtualPad> m_pad = std::make_unique<tbVirtualPad>();
    int32 m_channel = -1;
};

}  // namespace

TEST_F(PauseMenuPadTest, ACoopPlayersLostPadOpensTheMenuForThatPlayer) {
    PauseScreens::Install();
    g_sessionManager.SetCoop(true);
    g_sessionManager.SetPlayerCount(2);
    tbInput::SetPlayerChannel(1, m_channel);
    PauseMenu menu(PauseMenu::kContext_Map, true);
    Frames(menu, 3);
    ASSERT_FALSE(menu.IsOpen());
    m_pad->Detach();
    // Gone for less than half a second: nothing yet.
    Frames(menu, 20);
    EXPECT_FALSE(menu.IsOpen());
    Frames(menu, 20);
    ASSERT_TRUE(menu.IsOpen());
    EXPECT_EQ(menu.GetPlayerIndex(), 1);
    // The opening leads to the controller sync, which asks the players for their pads again.
    Frames(menu, 40);
    EXPECT_EQ(menu.GetState(), PauseMenu::kState_BattleOptionsLeave);
    EXPECT_NE(menu.GetBattleMenu(), nullptr);
    // The loss lasting is answered once: the sync stays and nothing more plays.
    m_scope.TakeSounds();
    Frames(menu, 30);
    EXPECT_EQ(menu.GetState(), PauseMenu::kState_BattleOptionsLeave);
    EXPECT_TRUE(m_scope.TakeSounds().empty());
}

TEST_F(PauseMenuPadTest, AVersusMatchPausesOnlyForTheLostPadOfAPersonWhoHasNoKeyboard) {
    PauseScreens::Install();
    g_sessionManager.SetPlayerCount(2);
    const struct {
        bool computer, merged, opens;
        const char* why;
    } cases[] = {
        {false, false, true, "a person's pad went"},
        {false, true, false, "the person's controller hears every channel, the keyboard too"},
        {true, false, false, "a computer plays the slot"},
    };
    for (const auto& c : cases) {
        BattleSettings::SetSlotCharacter(0, 0);
        BattleSettings::SetSlotCharacter(1, 2);
        BattleSettings::SetSlotComputerLevel(1, c.computer ? 3 : 0);
        if (!m_pad->IsAttached()) m_pad = std::make_unique<tbVirtualPad>();
        tbInput::SetPlayerChannel(0, tbInput::kKeyboardChannel);
        tbInput::SetPlayerChannel(1, m_channel);
        tbController* controller = tbInput::GetController(m_channel);
        controller->SetMergeAllChannels(c.merged);
        PauseMenu menu(PauseMenu::kContext_Battle, false);
        Frames(menu, 3);
        ASSERT_FALSE(menu.IsOpen()) << c.why;
        m_pad->Detach();
        Frames(menu, 60);
        EXPECT_EQ(menu.IsOpen(), c.opens) << c.why;
        controller->SetMergeAllChannels(false);
    }
    BattleSettings::Reset();
}

}  // namespace PauseMenuTests
