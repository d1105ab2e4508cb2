// The sample level entered through the game flow: Escape opens the pause menu that player 0's
// HUD owns, which holds the level; its resume entry gives play back. Key presses drive it as a
// player would: each press is one step, a confirmation waits for a press of its own, and
// Escape goes back one page at a time.
#include <gtest/gtest.h>

#include <SDL.h>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "framework/DialogueManager.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "input/tbInput.h"
#include "menus/OptionsMenu.h"
#include "menus/PauseMenu.h"
#include "tbTestFrame.h"
#include "ui/tbMenuAction.h"
#include "ui/tbMenuInput.h"
#include "ui/tbMenuManager.h"

namespace PauseMenuLevelTests {

namespace {

using PauseMenuLevelTest = SampleGameTest;

void Frames(tbInputTestScope& input, int32 frames) {
    for (int32 i = 0; i < frames; ++i) {
        input.Frame(kFrame);
        tbGameFlow::Update(kFrame);
    }
}

}  // namespace

TEST_F(PauseMenuLevelTest, EscapeInTheSampleLevelPausesItAndResumeGivesItBack) {
    Enter(13, 40, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), 13);
    gkWorld* world = World();
    ASSERT_NE(world, nullptr);
    Frames(m_input, 30);
    ASSERT_TRUE(world->IsPauseAllowed());
    ASSERT_EQ(world->GetPauseState(), 0);
    m_input.Key(SDL_SCANCODE_ESCAPE, true);
    Frames(m_input, 1);
    m_input.Key(SDL_SCANCODE_ESCAPE, false);
    Frames(m_input, 40);
    EXPECT_EQ(world->GetPauseState(), 1);
    auto* menu = static_cast<PauseMenu*>(world->GetPauseComponent());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetContext(), PauseMenu::kContext_Stage);
    EXPECT_EQ(menu->GetState(), PauseMenu::kState_Main);
    menu->OnSelectAction(3);
    Frames(m_input, 40);
    EXPECT_EQ(world->GetPauseState(), 0);
    EXPECT_FALSE(menu->IsOpen());
}

// A hub, a shop and an encounter start the hero in place instead of walking him in: the pause
// is his from the first frames there too, so that a player can always leave through it.
TEST_F(PauseMenuLevelTest, EscapeOpensThePauseInTheHubsAndEncountersTheHeroStartsIn) {
    BuildHeroes();
    for (const int32 state : {117, 118, 137}) {
        SCOPED_TRACE(testing::Message() << "game state " << state);
        Enter(state, 40, kFrame);
        ASSERT_EQ(tbGameFlow::GetState(), state);
        gkWorld* world = World();
        ASSERT_NE(world, nullptr);
        ASSERT_NE(Screen()->GetPlayer(0), nullptr);
        Frames(m_input, 30);
        EXPECT_TRUE(world->IsPauseAllowed());
        m_input.Key(SDL_SCANCODE_ESCAPE, true);
        Frames(m_input, 1);
        m_input.Key(SDL_SCANCODE_ESCAPE, false);
        Frames(m_input, 40);
        EXPECT_EQ(world->GetPauseState(), 1);
        auto* menu = static_cast<PauseMenu*>(world->GetPauseComponent());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->GetState(), PauseMenu::kState_Main);
    }
}

// An encounter's opening lines own Start, which skips them: neither it nor Escape opens the
// pause menu over them, not even on the press that skips them, and once they are gone the pause
// opens as before.
TEST_F(PauseMenuLevelTest, StartOverAnEncountersOpeningLinesSkipsThemWithoutPausing) {
    LoadMenuAssets();
    BuildHeroes();
    Enter(137, 40, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), 137);
    gkWorld* world = World();
    ASSERT_NE(world, nullptr);
    const DialogueManager& dialogue = DialogueManager::GetInstance();
    for (int32 i = 0; i < 600 && !dialogue.IsRunning(); ++i) Frames(m_input, 1);
    ASSERT_TRUE(dialogue.IsRunning()) << m_log.Text();
    // Escape, which pauses but leaves the lines alone, then Return, the keyboard's Start.
    for (const int32 key : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_RETURN}) {
        ASSERT_TRUE(dialogue.IsRunning()) << "key " << key;
        m_input.Key(key, true);
        Frames(m_input, 1);
        m_input.Key(key, false);
        Frames(m_input, 40);
        EXPECT_EQ(world->GetPauseState(), 0) << "key " << key;
        EXPECT_EQ(world->GetPauseComponent(), nullptr) << "key " << key;
    }
    for (int32 i = 0; i < 600 && dialogue.IsRunning(); ++i) Frames(m_input, 1);
    ASSERT_FALSE(dialogue.IsRunning());
    Frames(m_input, 30);
    ASSERT_TRUE(world->IsPauseAllowed());
    m_input.Key(SDL_SCANCODE_ESCAPE, true);
    Frames(m_input, 1);
    m_input.Key(SDL_SCANCODE_ESCAPE, false);
    Frames(m_input, 40);
    EXPECT_EQ(world->GetPauseState(), 1);
}

namespace {

class PauseMenuPressTest : public SampleGameTest {
protected:
    /// Enters the sample level and opens its pause menu with Escape, up to its main page.
    PauseMenu* OpenPause() {
        Enter(13, 40, kFrame);
        if (tbGameFlow::GetState() != 13 || !World()) return nullptr;
        Frames(m_input, 30);
        Press(SDL_SCANCODE_ESCAPE);
        auto* menu = static_cast<PauseMenu*>(World()->GetPauseComponent());
        for (int32 i = 0; i < 120 && menu && menu->GetState() != PauseMenu::kState_Main; ++i) Frame();
        return menu && menu->GetState() == PauseMenu::kState_Main ? menu : nullptr;
    }
    /// Presses Down until `id` is selected, at most ten times; the presses it took.
    int32 MoveTo(PauseMenu* menu, uint32 id) {
        int32 presses = 0;
        while (presses < 10 && menu->GetMenuManager()->GetSelectedId() != id) {
            Press(SDL_SCANCODE_DOWN);
            ++presses;
        }
        return presses;
    }
    static uint32 Below(const PauseMenu* menu, uint32 id) {
        const tbMenuAction* action = menu->GetMenuManager()->FindActionById(id);
        return action ? action->GetTarget(kMenuInput_Down) : 0;
    }
};

}  // namespace

TEST_F(PauseMenuPressTest, EachPressOfACursorKeyMovesOneRow) {
    PauseMenu* menu = OpenPause();
    ASSERT_NE(menu, nullptr);
    const tbMenuManager* manager = menu->GetMenuManager();
    ASSERT_EQ(manager->GetSelectedId(), 3u);
    // Down through the whole column and round to its top, one row a press.
    uint32 expected = 3;
    do {
        expected = Below(menu, expected);
        ASSERT_NE(expected, 0u);
        Press(SDL_SCANCODE_DOWN);
        ASSERT_EQ(manager->GetSelectedId(), expected);
    } while (expected != 3);
    Press(SDL_SCANCODE_UP);
    EXPECT_EQ(Below(menu, manager->GetSelectedId()), 3u);
    Press(SDL_SCANCODE_UP);
    EXPECT_EQ(Below(menu, Below(menu, manager->GetSelectedId())), 3u);
}

TEST_F(PauseMenuPressTest, ALeavingEntryAsksAndWaitsForANewPress) {
    PauseMenu* menu = OpenPause();
    ASSERT_NE(menu, nullptr);
    const tbMenuManager* manager = menu->GetMenuManager();
    for (const uint32 entry : {11u, 13u}) {
        SCOPED_TRACE(entry);
        ASSERT_LT(MoveTo(menu, entry), 10);
        Press(kConfirmKey);
        for (int32 i = 0; i < 30; ++i) Frame();
        ASSERT_EQ(menu->GetState(), PauseMenu::kState_Confirm);
        EXPECT_EQ(menu->GetConfirmKind(), int32(entry));
        EXPECT_EQ(manager->GetSelectedId(), 20u) << "the page opens on its no";
        // No, with a press of its own: back to the entry that asked.
        Press(kConfirmKey);
        Frames(m_input, 2);
        ASSERT_EQ(menu->GetState(), PauseMenu::kState_Main);
        EXPECT_EQ(manager->GetSelectedId(), entry);
    }
    // Yes on quit to title leaves the level.
    Press(kConfirmKey);
    Frames(m_input, 2);
    ASSERT_EQ(menu->GetState(), PauseMenu::kState_Confirm);
    Press(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(manager->GetSelectedId(), 21u);
    Press(kConfirmKey);
    EXPECT_EQ(tbGameFlow::GetNextState(), 289);
}

TEST_F(PauseMenuPressTest, ReturnPicksTheEntryAndItsAnswerAsTheConfirmKeyDoes) {
    PauseMenu* menu = OpenPause();
    ASSERT_NE(menu, nullptr);
    const tbMenuManager* manager = menu->GetMenuManager();
    ASSERT_LT(MoveTo(menu, 13u), 10);
    Press(SDL_SCANCODE_RETURN);
    for (int32 i = 0; i < 30; ++i) Frame();
    ASSERT_EQ(menu->GetState(), PauseMenu::kState_Confirm);
    Press(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(manager->GetSelectedId(), 21u);
    Press(SDL_SCANCODE_RETURN);
    EXPECT_EQ(tbGameFlow::GetNextState(), 289);
}

TEST_F(PauseMenuPressTest, EscapeOnAnOptionsPageGoesBackOnePage) {
    PauseMenu* menu = OpenPause();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(MoveTo(menu, 5), 1);
    Press(kConfirmKey);
    auto optionsUp = [menu] {
        return menu->GetOptionsMenu() && menu->GetOptionsMenu()->GetState() == OptionsMenu::kState_Main;
    };
    for (int32 i = 0; i < 60 && !optionsUp(); ++i) Frame();
    ASSERT_EQ(menu->GetState(), PauseMenu::kState_Options);
    OptionsMenu* options = menu->GetOptionsMenu();
    ASSERT_NE(options, nullptr);
    ASSERT_EQ(options->GetState(), OptionsMenu::kState_Main);
    // Its first entry opens the game page (a page takes input once it has stood a moment).
    Frames(m_input, 10);
    Press(kConfirmKey);
    Frames(m_input, 10);
    ASSERT_EQ(options->GetState(), OptionsMenu::kState_Game);
    Press(SDL_SCANCODE_ESCAPE);
    Frames(m_input, 10);
    EXPECT_EQ(menu->GetState(), PauseMenu::kState_Options);
    EXPECT_EQ(options->GetState(), OptionsMenu::kState_Main);
    // On the options' own main page Escape leaves them for the pause page, and there closes it.
    Press(SDL_SCANCODE_ESCAPE);
    for (int32 i = 0; i < 60 && menu->GetState() != PauseMenu::kState_Main; ++i) Frame();
    EXPECT_EQ(menu->GetState(), PauseMenu::kState_Main);
    EXPECT_EQ(menu->GetMenuManager()->GetSelectedId(), 5u);
    Frames(m_input, 10);
    Press(SDL_SCANCODE_ESCAPE);
    for (int32 i = 0; i < 60 && menu->IsOpen(); ++i) Frame();
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_EQ(World()->GetPauseState(), 0);
}

}  // namespace PauseMenuLevelTests
