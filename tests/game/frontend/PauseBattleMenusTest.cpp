// The pause menu of a versus match with its sub-menus: the moves list and the rules review open
// from the main page and close back to it, a practice match pauses straight into the practice
// menu that opens on its resume row each pause, and leaving the battle passes through the unlock reveal.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "MenuTestScope.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/SaveRecord.h"
#include "framework/gkEnv.h"
#include "frontend/BattleMovesMenu.h"
#include "frontend/BattlePauseOptions.h"
#include "frontend/BattlePracticeMenu.h"
#include "game/PauseScreens.h"
#include "input/tbInput.h"
#include "menus/PauseMenu.h"
#include "framework/PlayerIndicator.h"
#include "framework/SessionManager.h"
#include "framework/TiledRectAnim.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"
#include "versus/BattleSettings.h"
#include "versus/BattleUnlocks.h"

namespace PauseBattleMenusTests {

namespace {

constexpr f32 kPauseBattleFrame = 1.0f / 60.0f;

class PauseBattleMenusTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scope.Ok()) << m_scope.Error();
        PauseScreens::Install();
        // The player is on the keyboard, which is never lost.
        tbInput::SetPlayerChannel(0, tbInput::kKeyboardChannel);
        tbGameFlow::Reset();
        g_saveRecord = SaveRecord();
        BattleSettings::Reset();
        for (int32 s = 0; s < BattleSettings::kSlotCount; ++s) BattleSettings::ClearSlot(s, false);
        BattleSettings::GetSlot(0)->character = 0;
        BattleSettings::GetSlot(1)->character = 3;
        BattleSettings::GetSlot(1)->computerLevel = 2;
        BattlePracticeMenu::SetLastPage(BattlePracticeMenu::kState_Options);
        m_env = std::make_unique<gkEnv>(gkEnv::kMode_Battle);
    }
    void TearDown() override {
        m_menu.reset();
        m_env.reset();
        tbGameFlow::Reset();
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) {
            m_scope.Frame();
            m_menu->Update(kPauseBattleFrame);
        }
    }
    void OpenWithEscape(int32 context) {
        m_menu = std::make_unique<PauseMenu>(context, false);
        Frames(2);
        m_scope.Key(SDL_SCANCODE_ESCAPE, true);
        Frames(1);
        m_scope.Key(SDL_SCANCODE_ESCAPE, false);
        Frames(40);
    }
    MenuTestScope m_scope;
    std::unique_ptr<gkEnv> m_env;
    std::unique_ptr<PauseMenu> m_menu;
};

}  // namespace

TEST_F(PauseBattleMenusTest, TheMovesListAndTheRulesReviewOpenAndCloseBackToTheMainPage) {
    OpenWithEscape(PauseMenu::kContext_Battle);
    ASSERT_EQ(m_menu->GetState(), PauseMenu::kState_Main);
    const struct {
        uint32 entry;
        int32 state;
    } cases[] = {{26, PauseMenu::kState_Moves}, {29, PauseMenu::kState_BattleOptions}};
    for (const auto& c : cases) {
        m_menu->OnSelectAction(c.entry);
        Frames(3);
        ASSERT_EQ(m_menu->GetState(), c.state) << c.entry;
        tbComponent* sub = m_menu->GetBattleMenu();
        ASSERT_NE(sub, nullptr) << c.entry;
        if (auto* moves = dynamic_cast<BattleMovesMenu*>(sub)) {
            EXPECT_EQ(moves->GetState(), BattleMovesMenu::kState_List);
            moves->OnSecondaryAction(0);
        } else {
            auto* options = dynamic_cast<BattlePauseOptions*>(sub);
            ASSERT_NE(options, nullptr);
            EXPECT_EQ(options->GetState(), BattlePauseOptions::kState_Options);
            options->OnSelectAction(BattlePauseOptions::kReturnItem);
        }
        m_scope.TakeSounds();
        Frames(3);
        EXPECT_EQ(m_menu->GetState(), PauseMenu::kState_Main) << c.entry;
        EXPECT_EQ(m_menu->GetBattleMenu(), nullptr);
        EXPECT_EQ(m_menu->GetMenuManager()->GetSelectedId(), c.entry);
    }
}

TEST_F(PauseBattleMenusTest, APracticeMatchPausesIntoThePracticeMenuAndResumesFromIt) {
    BattleSettings::SetMode(BattleSettings::kKind_Practice);
    OpenWithEscape(PauseMenu::kContext_BattlePractice);
    ASSERT_EQ(m_menu->GetState(), PauseMenu::kState_Practice);
    auto* practice = dynamic_cast<BattlePracticeMenu*>(m_menu->GetBattleMenu());
    ASSERT_NE(practice, nullptr);
    EXPECT_EQ(practice->GetState(), BattlePracticeMenu::kState_Options);
    // A row picked in one pause is forgotten by the next pause menu: it opens on resume again.
    const uint32 row = BattlePracticeMenu::kFirstRowId + 2;
    practice->GetMenu()->SetSelection(row, true, false);
    practice->OnSelectionChanged(row);
    ASSERT_EQ(BattlePracticeMenu::GetLastSelection(), row);
    practice->OnSelectAction(BattlePracticeMenu::kResumeItem);
    Frames(60);
    EXPECT_FALSE(m_menu->IsOpen());
    EXPECT_EQ(m_menu->GetBattleMenu(), nullptr);

    OpenWithEscape(PauseMenu::kContext_BattlePractice);
    practice = dynamic_cast<BattlePracticeMenu*>(m_menu->GetBattleMenu());
    ASSERT_NE(practice, nullptr);
    EXPECT_EQ(BattlePracticeMenu::GetLastSelection(), BattlePracticeMenu::kResumeItem);
    EXPECT_EQ(practice->GetMenu()->GetSelectedId(), BattlePracticeMenu::kResumeItem);
}

TEST_F(PauseBattleMenusTest, LeavingTheBattleWithAnUnseenUnlockGoesToTheReveal) {
    ASSERT_TRUE(BattleUnlocks::Unlock(0, true));
    OpenWithEscape(PauseMenu::kContext_Battle);
    ASSERT_EQ(m_menu->GetState(), PauseMenu::kState_Main);
    m_menu->OnSelectAction(30);
    Frames(2);
    ASSERT_EQ(m_menu->GetState(), PauseMenu::kState_Confirm);
    m_menu->OnSelectAction(17);
    EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_BATTLE_UNLOCKS_SHOW);
    EXPECT_EQ(BattleSettings::GetUnlockShowReturnState(), GAMESTATE_BATTLE_SETUP);
}

TEST_F(PauseBattleMenusTest, ThePlayersPlateStandsAboveTheFirstEntryAndItsCursor) {
    g_sessionManager.SetCoop(true);
    g_sessionManager.SetPlayerCount(2);
    OpenWithEscape(PauseMenu::kContext_Battle);
    ASSERT_EQ(m_menu->GetState(), PauseMenu::kState_Main);
    PlayerIndicator* plate = m_menu->GetPlayerIndicator();
    ASSERT_NE(plate, nullptr);
    EXPECT_TRUE(plate->IsShown()) << "a pause among several people names who paused";
    // The plate's rows are 1.6 high, placed by the middle of the top one; the cursor's corners
    // reach about 0.9 above the entry's middle.
    tbMenuItem* first = m_menu->GetMenuManager()->GetSelectedItem();
    ASSERT_NE(first, nullptr);
    const f32 top = plate->GetBox()->GetPosition().y + 0.8f;
    const f32 bottom = top - TiledRectAnim::kTileSize * f32(plate->GetBox()->GetHeight());
    EXPECT_GE(bottom, first->GetVisualPosition().y + 0.9f);
    EXPECT_LE(top, 11.25f) << "inside the screen's top";
    g_sessionManager.SetCoop(false);
    g_sessionManager.SetPlayerCount(1);
}

}  // namespace PauseBattleMenusTests
