// The versus title over the sample data: its entries per edition, the remembered entry and
// selector choice, the guards and sounds of a confirmation, the way into the setup screen per
// kind, the idle return and the unlock-all sequence with its prompt.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "FrontendScreens.h"
#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "app/tbMain.h"
#include "framework/AssetManager.h"
#include "framework/GameEdition.h"
#include "framework/GameStateTable.h"
#include "framework/SaveRecord.h"
#include "frontend/TitleMenuBattle.h"
#include "input/tbInput.h"
#include "menus/MessagePrompt.h"
#include "menus/OptionMenuObject.h"
#include "menus/OptionsMenu.h"
#include "anim/tbAnimComponent.h"
#include "text/tbTextComponent.h"
#include "anim/tbAnimComponent.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuAction.h"
#include "ui/tbMenuInput.h"
#include "ui/tbMenuManager.h"
#include "versus/BattleSettings.h"
#include "versus/BattleUnlocks.h"
#include "tbTestFrame.h"

namespace TitleMenuBattleTests {

namespace {

class TitleMenuBattleTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        // The character entries and the texts come with the boot archives, as in the game.
        AssetManager::GetInstance()->LoadPak("global.pak", 0);
        AssetManager::GetInstance()->LoadPak("loctext_global.pak", 0);
        m_edition = g_gameEdition;
        g_gameEdition = kGameEdition_Battle;
        g_saveRecord = SaveRecord();
        // The store notices of a fresh save are not what these tests look at.
        g_saveRecord.uMessagePromptsViewed = TitleMenuBattle::kViewed_NoStore | TitleMenuBattle::kViewed_NoCloudSave;
        BattleUnlocks::SetContentUnlockedForRun(false);
        g_versusLeadPlayer = -1;
        g_lastVersusTitleSelection = 5;
        g_lastVersusModeChoice = 0;
    }
    void TearDown() override {
        tbMain::ClearQuitRequest();
        BattleSettings::ReleaseCharacterTables();
        BattleUnlocks::SetContentUnlockedForRun(false);
        g_gameEdition = m_edition;
        // A lead player left behind would join the next set-up screen's first box by itself.
        g_versusLeadPlayer = -1;
        SampleGameTest::TearDown();
    }

    void Frames(int32 frames, f32 step = kFrame) {
        for (int32 i = 0; i < frames; ++i) {
            m_input.Frame(step);
            tbGameFlow::Update(step);
        }
    }
    void Press(int32 scancode) {
        m_input.Key(scancode, true);
        Frames(1);
        m_input.Key(scancode, false);
        Frames(1);
    }
    TitleMenuBattle* OpenTitle() {
        Enter(GAMESTATE_BATTLE_TITLE, 60, kFrame);
        Frames(2);
        return CurrentScreen<TitleMenuBattle>();
    }
    /// Confirms the selected entry with the confirm key and waits for the state it leads to.
    void ConfirmAndRunUntil(int32 state) {
        Frames(30);
        Press(kConfirmKey);
        RunUntil(state, 200, kFrame);
    }
    static std::vector<uint32> Entries(TitleMenuBattle* title) {
        std::vector<uint32> ids;
        for (uint32 id = 5; id <= 12; ++id) {
            if (title->HasEntry(id)) ids.push_back(id);
        }
        return ids;
    }

    int32 m_edition = 0;
};

}  // namespace

TEST_F(TitleMenuBattleTest, EntriesFollowTheEditionAndTheSoundTestUnlock) {
    const struct {
        int32 edition;
        bool soundTest;
        std::vector<uint32> entries;
        f32 quitRise;  ///< how far the quit entry closed up
    } cases[] = {
        {kGameEdition_Battle, false, {5, 6, 7, 9, 12}, 2.4f},
        {kGameEdition_Battle, true, {5, 6, 7, 8, 9, 12}, 1.2f},
        // The collection has no sound test and no quit, but the way back to its title.
        {kGameEdition_Collection, true, {5, 6, 7, 9, 10}, 0.0f},
    };
    for (const auto& c : cases) {
        g_gameEdition = c.edition;
        g_saveRecord.uBattleUnlocked = c.soundTest ? uint64(1) << BattleUnlocks::kUnlock_SoundTest : 0;
        TitleMenuBattle* title = OpenTitle();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->GetState(), TitleMenuBattle::kState_Menu);
        EXPECT_EQ(Entries(title), c.entries) << c.edition << " " << c.soundTest;
        if (c.quitRise > 0.0f) {
            // The layout puts the entries 1.2 apart, quit (12) seven rows below versus (5).
            const f32 rows = (title->GetEntryPosition(5).y - title->GetEntryPosition(12).y) / 1.2f;
            EXPECT_NEAR(rows, 7.0f - c.quitRise / 1.2f, 0.01f) << c.edition << " " << c.soundTest;
        }
        ASSERT_NE(title->GetModeSelector(), nullptr);
        {
            // The arrows flank the mode's whole text, measured as it now reads.
            OptionMenuObject* w = title->GetModeSelector();
            const tbTextComponent* t = w->GetLabel();
            ASSERT_TRUE(w->GetArrow(0) && w->GetArrow(1));
            const f32 left = t->GetPosition().x + t->GetLinePosition(0).x, right = left + t->GetTextWidth();
            EXPECT_GT(t->GetTextWidth(), 1.0f) << t->GetText();
            EXPECT_LT(w->GetArrow(0)->GetPosition().x, left) << t->GetText();
            EXPECT_GT(w->GetArrow(1)->GetPosition().x, right) << t->GetText();
        }
        // The selector stands between versus and unlocks.
        tbMenuAction* versus = title->GetMenu()->FindActionById(5);
        ASSERT_NE(versus, nullptr);
        EXPECT_EQ(versus->GetTarget(kMenuInput_Down), 6u);
        EXPECT_EQ(title->GetMenu()->FindActionById(6)->GetTarget(kMenuInput_Down), 7u);
    }
}

TEST_F(TitleMenuBattleTest, ReturnsSelectVersusAndAStrayChoiceShowsTheFirst) {
    for (int32 last : {9, 10}) {
        g_lastVersusTitleSelection = last;
        g_lastVersusModeChoice = 7;
        TitleMenuBattle* title = OpenTitle();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(g_lastVersusTitleSelection, 5);
        EXPECT_EQ(title->GetMenu()->GetSelection()->GetValue(), 5u) << last;
        EXPECT_EQ(title->GetModeSelector()->GetValue(), 0) << last;
    }
}

TEST_F(TitleMenuBattleTest, ConfirmationsWaitForTheScreenAndPlayTheirSound) {
    const struct {
        uint32 id;
        int32 sound;
    } cases[] = {{5, 73}, {6, 73}, {7, 78}, {9, 78}, {12, 78}};
    for (const auto& c : cases) {
        TitleMenuBattle* title = OpenTitle();
        ASSERT_NE(title, nullptr);
        // Within the first 0.4 s on the screen nothing is taken.
        m_input.Key(kConfirmKey, true);
        m_input.Frame(kFrame);
        title->OnSelectAction(c.id);
        m_input.Key(kConfirmKey, false);
        m_input.Frame(kFrame);
        EXPECT_FALSE(title->IsEntryAccepted()) << c.id;
        Frames(30);
        // Without a press nothing is taken either.
        title->OnSelectAction(c.id);
        EXPECT_FALSE(title->IsEntryAccepted()) << c.id;
        m_input.Key(kConfirmKey, true);
        m_input.Frame(kFrame);
        title->OnSelectAction(c.id);
        m_input.Key(kConfirmKey, false);
        m_input.Frame(kFrame);
        EXPECT_TRUE(title->IsEntryAccepted()) << c.id;
        EXPECT_EQ(g_versusLeadPlayer, tbInput::kKeyboardChannel) << c.id;
        EXPECT_EQ(g_lastVersusTitleSelection, int32(c.id));
        EXPECT_EQ(title->GetLastSound(), c.sound) << c.id;
        // Taken once only.
        g_lastVersusTitleSelection = 99;
        title->OnSelectAction(c.id);
        EXPECT_EQ(g_lastVersusTitleSelection, 99) << c.id;
        Enter(GAMESTATE_MENU_SPLASH, 60, kFrame);
    }
}

TEST_F(TitleMenuBattleTest, TheLogoStepsAsideWhileTheOptionsAreOpen) {
    TitleMenuBattle* title = OpenTitle();
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->GetLogoAnim(), nullptr);
    EXPECT_TRUE(title->GetLogoAnim()->IsVisible());
    Frames(30);
    m_input.Key(kConfirmKey, true);
    m_input.Frame(kFrame);
    title->OnSelectAction(TitleMenuBattle::kEntry_Options);
    m_input.Key(kConfirmKey, false);
    Frames(60);
    ASSERT_NE(title->GetOptionsMenu(), nullptr);
    EXPECT_FALSE(title->GetLogoAnim()->IsVisible()) << "not over the options' texts";
    title->GetOptionsMenu()->OnSecondaryAction(0);
    for (int32 i = 0; i < 240 && title->GetOptionsMenu(); ++i) Frames(1);
    EXPECT_EQ(title->GetOptionsMenu(), nullptr);
    EXPECT_TRUE(title->GetLogoAnim()->IsVisible());
}

TEST_F(TitleMenuBattleTest, VersusAndTheModeSelectorChooseTheKindOfTheSetup) {
    const struct {
        int32 downs;   ///< presses of down from versus
        int32 rights;  ///< steps of the selector
        int32 kind;
    } cases[] = {{0, 0, BattleSettings::kKind_Versus},
                 {1, 0, BattleSettings::kKind_Story},
                 {1, 1, BattleSettings::kKind_Targets},
                 {1, 2, BattleSettings::kKind_Practice}};
    for (const auto& c : cases) {
        BattleSettings::SetMode(-1);
        BattleSettings::SetBattleMode(BattleSettings::kGameMode_Targets);
        g_lastVersusTitleSelection = 5;
        g_lastVersusModeChoice = 0;
        TitleMenuBattle* title = OpenTitle();
        ASSERT_NE(title, nullptr);
        Frames(30);
        for (int32 i = 0; i < c.downs; ++i) Press(SDL_SCANCODE_DOWN);
        Frames(30);
        for (int32 i = 0; i < c.rights; ++i) {
            Press(SDL_SCANCODE_RIGHT);
            Frames(20);
        }
        ConfirmAndRunUntil(GAMESTATE_BATTLE_SETUP);
        EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_BATTLE_SETUP) << c.downs << " " << c.rights;
        EXPECT_EQ(BattleSettings::GetMode(), c.kind) << c.downs << " " << c.rights;
        if (c.downs == 1) {
            EXPECT_EQ(g_lastVersusModeChoice, c.rights);
        } else {
            // A versus match does not keep the target mode's rule.
            EXPECT_EQ(BattleSettings::GetBattleMode(), BattleSettings::kGameMode_Treasure);
        }
    }
}

TEST_F(TitleMenuBattleTest, FiveIdleMinutesReturnToTheSplash) {
    TitleMenuBattle* title = OpenTitle();
    ASSERT_NE(title, nullptr);
    Frames(59, 5.0f);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_BATTLE_TITLE);
    Frames(2, 5.0f);
    RunUntil(GAMESTATE_MENU_SPLASH, 100, kFrame);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_MENU_SPLASH);
}

TEST_F(TitleMenuBattleTest, TheShortSequenceOpensEverythingForTheRun) {
    TitleMenuBattle* title = OpenTitle();
    ASSERT_NE(title, nullptr);
    Frames(30);
    int32 length = 0;
    const char* const* sequence = TitleMenuBattle::GetSequence(false, &length);
    auto key = [](const char* direction) {
        if (direction[0] == 'u') return SDL_SCANCODE_UP;
        if (direction[0] == 'd') return SDL_SCANCODE_DOWN;
        if (direction[0] == 'l') return SDL_SCANCODE_LEFT;
        return SDL_SCANCODE_RIGHT;
    };
    // Without the cancel key held nothing counts; a wrong direction starts over.
    Press(key(sequence[0]));
    EXPECT_EQ(title->GetSequenceStep(false), 0);
    m_input.Key(SDL_SCANCODE_J, true);
    Frames(1);
    Press(key(sequence[0]));
    Press(key(sequence[1]));
    EXPECT_EQ(title->GetSequenceStep(false), 2);
    Press(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(title->GetSequenceStep(false), 0);
    for (int32 i = 0; i < length; ++i) Press(key(sequence[i]));
    EXPECT_EQ(title->GetSequenceStep(false), length);
    EXPECT_EQ(title->GetPrompt(), nullptr);
    m_input.Key(SDL_SCANCODE_J, false);
    Frames(1);
    ASSERT_NE(title->GetPrompt(), nullptr);
    EXPECT_EQ(title->GetPrompt()->GetKind(), TitleMenuBattle::kNotice_UnlockAllRun);
    EXPECT_EQ(title->GetState(), TitleMenuBattle::kState_UnlockPrompt);
    EXPECT_EQ(title->GetLastSound(), TitleMenuBattle::kSound_Sequence);

    for (int32 i = 0; i < 120 && !title->GetPrompt()->IsWaiting(); ++i) Frames(1);
    ASSERT_TRUE(title->GetPrompt()->IsWaiting());
    Press(kConfirmKey);
    // The title comes anew.
    for (int32 i = 0; i < 200 && CurrentScreen<TitleMenuBattle>() == title; ++i) Frames(1);
    EXPECT_NE(CurrentScreen<TitleMenuBattle>(), title);
    EXPECT_TRUE(BattleUnlocks::IsContentUnlockedForRun());
    EXPECT_TRUE(BattleUnlocks::AreAllUnlocked());
    EXPECT_TRUE(BattleUnlocks::IsEntryUnlocked(BattleUnlocks::kUnlock_AllSequences));
    EXPECT_EQ(BattleUnlocks::FindUnrevealed(0, 0), -1);
    // The run's flag alone: the save keeps no mark of it.
    EXPECT_EQ(g_saveRecord.uMessagePromptsViewed & TitleMenuBattle::kViewed_UnlockAllSave, 0u);
}

TEST_F(TitleMenuBattleTest, SilentSelectionChangesPlayNoSound) {
    TitleMenuBattle* title = OpenTitle();
    ASSERT_NE(title, nullptr);
    const int32 before = title->GetLastSound();
    title->SetSilentSelectionChanges(2);
    title->OnSelectionChanged(6);
    title->OnSelectionChanged(7);
    EXPECT_EQ(title->GetLastSound(), before);
    title->OnSelectionChanged(8);
    EXPECT_EQ(title->GetLastSound(), TitleMenuBattle::kSound_CursorMove);
    EXPECT_EQ(TitleMenuBattle::CursorOffset(10).y, -0.8f);
    EXPECT_EQ(TitleMenuBattle::CursorOffset(5).y, -0.5f);
    EXPECT_EQ(TitleMenuBattle::CursorOffset(0).y, -0.3f);
}

TEST_F(TitleMenuBattleTest, EveryEntryIsCentredAndTheCursorTipStandsOffItsFirstLetter) {
    TitleMenuBattle* title = OpenTitle();
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->GetCursor(), nullptr);
    ASSERT_NE(title->GetModeSelector(), nullptr);
    // The mode selector's label stands in the column of centred entries like the others, with
    // each of its choices.
    for (int32 choice = 0; choice < 3; ++choice) {
        title->GetModeSelector()->SetValue(choice);
        for (uint32 id : {5u, 6u, 7u, 9u, 12u}) {
            title->GetMenu()->SetSelection(id, true, false);
            Frames(2);
            const tbTextComponent* text = id == 6
                                              ? title->GetModeSelector()->GetLabel()
                                              : title->GetMenu()->FindItemById(id)->FindComponent<tbTextComponent>();
            ASSERT_NE(text, nullptr) << id;
            const f32 left = title->EntryTextLeft(id);
            EXPECT_LT(left, -0.5f) << id;
            EXPECT_NEAR(left + text->GetTextWidth() * 0.5f, 0.0f, 0.15f) << id << " " << choice;
            const f32 tip = title->GetCursor()->GetPosition().x - title->GetEntryPosition(id).x;
            EXPECT_LE(tip, left - 0.3f + 0.001f) << id;
        }
    }
}

}  // namespace TitleMenuBattleTests
