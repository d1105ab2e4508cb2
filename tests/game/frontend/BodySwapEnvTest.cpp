// The body-swap screen over the sample data: its rows per language and co-op, what each option
// writes into the slot, key repeat and scrolling, and the three places it opens from: its own
// game state, a new first-hero file and the pause menu over the sample level.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "FrontendScreens.h"
#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/AssetManager.h"
#include "framework/BodySwap.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "framework/gkWorld.h"
#include "frontend/BodySwapEnv.h"
#include "frontend/BodySwapOption.h"
#include "frontend/BodySwapRow.h"
#include "frontend/CharacterSelectPrompt.h"
#include "frontend/FileSelectMenuEnv.h"
#include "math/tbRandom.h"
#include "menus/MenuVScrollBar.h"
#include "menus/MessagePrompt.h"
#include "menus/NameEntryPrompt.h"
#include "menus/PauseMenu.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuManager.h"
#include "tbTestFrame.h"

namespace BodySwapEnvTests {

namespace {

// Not a divisor of the repeat delays, so that no repeat falls on a rounding edge.
constexpr f32 kRepeatStep = 0.035f;
constexpr int32 kFirstEntryRow = 4;  ///< rows 0-3 are all, random, default and opposite
constexpr int32 kMale = BodySwap::kForm_First;
constexpr int32 kFemale = BodySwap::kForm_Second;
constexpr int32 kNeutral = BodySwap::kForm_Neutral;

class BodySwapEnvTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        g_saveRecord = SaveRecord();
        SetBodyWords(g_saveSlot, 0);
        tbPlatform::GetInstance().SetLanguage(kLanguage_English);
        g_sessionManager.SetCoop(false);
    }
    void TearDown() override {
        m_env.reset();
        tbPlatform::GetInstance().SetLanguage(kLanguage_English);
        g_sessionManager.SetCoop(false);
        SampleGameTest::TearDown();
    }

    static void SetBodyWords(SaveData& slot, uint64 value) {
        slot.uBodyType = slot.uBodyTypeP2 = slot.uBodyTextType = slot.uBodyTextTypeNeutral = value;
    }

    void Frames(int32 frames) {
        for (int32 i = 0; i < frames; ++i) {
            m_input.Frame(kFrame);
            tbGameFlow::Update(kFrame);
        }
    }

    /// An embedded screen the test updates itself, as the file select does.
    BodySwapEnv* Embedded(bool overPlay = false) {
        m_env.reset(new BodySwapEnv(true, overPlay));
        Step(3, kFrame);
        return m_env.get();
    }
    void Step(int32 frames, f32 dt) {
        for (int32 i = 0; i < frames; ++i) {
            m_input.Frame(dt);
            m_env->Update(dt);
        }
    }
    /// A press and release, and time for a scroll it starts to finish.
    void Tap(int32 scancode) {
        m_input.Key(scancode, true);
        Step(1, kFrame);
        m_input.Key(scancode, false);
        Step(8, kFrame);
    }

    std::unique_ptr<BodySwapEnv> m_env;
};

TEST_F(BodySwapEnvTest, RowsAndOptionsPerLanguageAndCoop) {
    const struct {
        int32 language;
        bool coop;
        int32 rows, entryOptions;
        bool pronounHeading;
    } cases[] = {
        {kLanguage_English, false, 16, 5, true},
        {kLanguage_English, true, 17, 5, true},
        {1, false, 16, 2, false},
    };
    for (const auto& c : cases) {
        tbPlatform::GetInstance().SetLanguage(c.language);
        g_sessionManager.SetCoop(c.coop);
        BodySwapEnv* env = Embedded();
        ASSERT_EQ(env->GetRowCount(), c.rows) << c.language << c.coop;
        EXPECT_EQ(env->GetPronounHeading() != nullptr, c.pronounHeading) << c.language;
        EXPECT_EQ(env->GetRow(0)->GetEntry(), int32(BodySwapRow::kEntry_All));
        EXPECT_EQ(env->GetRow(0)->GetOptionCount(), c.entryOptions) << "the all row has the entries' columns";
        for (int32 r = 1; r < kFirstEntryRow; ++r) EXPECT_EQ(env->GetRow(r)->GetOptionCount(), 1) << r;
        EXPECT_EQ(env->GetRow(kFirstEntryRow)->GetOptionCount(), c.entryOptions);
        const BodySwapRow* second = env->GetRow(kFirstEntryRow + 1);
        EXPECT_EQ(second->GetPlayer(), c.coop ? 1 : 0);
        EXPECT_EQ(second->GetEntry(), c.coop ? 0 : 1);
        if (c.coop) {
            EXPECT_EQ(second->GetOptionCount(), 2) << "the second player chooses a body only";
        }
        for (int32 r = 0; r < env->GetRowCount(); ++r) {
            EXPECT_NE(env->GetRow(r)->GetEntry(), BodySwap::kCharacterCount - 1) << "the last character has no row";
        }
        EXPECT_TRUE(env->GetRow(0)->GetOption(0)->IsHighlighted()) << "the first option starts selected";
    }
}

TEST_F(BodySwapEnvTest, LabelsFollowThePronounsInEnglish) {
    // The speaker table comes with the boot archives, as in the game.
    AssetManager* assets = AssetManager::GetInstance();
    ASSERT_NE(assets, nullptr);
    assets->LoadPak("global.pak", 0);
    assets->LoadPak("loctext_global.pak", 0);
    Enter(GAMESTATE_MENU_BODYSWAP, 60, kFrame);
    BodySwapEnv* env = CurrentScreen<BodySwapEnv>();
    ASSERT_NE(env, nullptr);
    const BodySwapRow* first = env->GetRow(kFirstEntryRow);
    EXPECT_STREQ(first->GetLabel()->GetText(), "Gorvin") << m_log.Text();
    const struct {
        int32 option;
        const char* label;
    } cases[] = {{BodySwapOption::kType_FemaleBody, "Gorvina"},
                 {BodySwapOption::kType_NeutralPronouns, "Gor"},
                 {BodySwapOption::kType_MalePronouns, "Gorvin"}};
    for (const auto& c : cases) {
        env->Apply(kFirstEntryRow, c.option);
        Frames(1);
        EXPECT_STREQ(first->GetLabel()->GetText(), c.label) << c.option;
    }
}

TEST_F(BodySwapEnvTest, EachOptionWritesTheSlot) {
    BodySwapEnv* env = Embedded();
    // Entry 0 is male by default, entry 1 female.
    const struct {
        int32 row, option;
        int32 entry, body, pronouns;
    } cases[] = {
        {kFirstEntryRow, BodySwapOption::kType_FemaleBody, 0, kFemale, kFemale},
        {kFirstEntryRow, BodySwapOption::kType_NeutralPronouns, 0, kFemale, kNeutral},
        {kFirstEntryRow, BodySwapOption::kType_MaleBody, 0, kMale, kMale},
        {kFirstEntryRow, BodySwapOption::kType_FemalePronouns, 0, kMale, kFemale},
        {kFirstEntryRow + 1, BodySwapOption::kType_MaleBody, 1, kMale, kMale},
    };
    for (const auto& c : cases) {
        env->Apply(c.row, c.option);
        EXPECT_EQ(BodySwap::GetBodyType(c.entry, 0), c.body) << c.row << " " << c.option;
        EXPECT_EQ(BodySwap::GetTextForm(c.entry), c.pronouns) << c.row << " " << c.option;
    }
    EXPECT_EQ(g_saveSlot.uBodyType, 0x2ull) << "only the second entry differs from its default body";

    // The all row: bodies leave the pronouns alone; its symbol shows when every entry agrees.
    env->Apply(0, BodySwapOption::kType_FemaleBody);
    Step(1, kFrame);
    for (int32 e = 0; e < BodySwap::kCharacterCount; ++e) EXPECT_EQ(BodySwap::GetBodyType(e, 0), kFemale) << e;
    EXPECT_EQ(BodySwap::GetTextForm(0), kFemale) << "pronouns untouched";
    EXPECT_EQ(env->GetRow(0)->GetOption(BodySwapOption::kType_FemaleBody)->GetSymbol()->GetFrame(), 1);
    EXPECT_EQ(env->GetRow(0)->GetOption(BodySwapOption::kType_MaleBody)->GetSymbol()->GetFrame(), 0);
    env->Apply(0, BodySwapOption::kType_NeutralPronouns);
    for (int32 e = 0; e < BodySwap::kCharacterCount; ++e) EXPECT_EQ(BodySwap::GetTextForm(e), kNeutral) << e;

    // Opposite and default: every body and its matching pronouns.
    env->Apply(3, 0);
    for (int32 e = 0; e < BodySwap::kCharacterCount; ++e) {
        EXPECT_EQ(BodySwap::GetBodyType(e, 0), 1 - BodySwap::GetDefaultForm(e)) << e;
        EXPECT_EQ(BodySwap::GetTextForm(e), 1 - BodySwap::GetDefaultForm(e)) << e;
    }
    env->Apply(2, 0);
    EXPECT_EQ(g_saveSlot.uBodyType, 0ull);
    EXPECT_EQ(g_saveSlot.uBodyTextType, 0ull);
    EXPECT_EQ(g_saveSlot.uBodyTextTypeNeutral, 0ull);

    // Random: the first choice gives matching pronouns, the second random ones.
    tbRandom::Seed(1234);
    env->Apply(1, 0);
    for (int32 e = 0; e < BodySwap::kCharacterCount; ++e) {
        EXPECT_EQ(BodySwap::GetTextForm(e), BodySwap::GetBodyType(e, 0)) << e;
    }
    env->Apply(1, 0);
    EXPECT_EQ(env->GetRandomCount(), 2);
    int32 differing = 0;
    for (int32 e = 0; e < BodySwap::kCharacterCount; ++e) {
        differing += BodySwap::GetTextForm(e) != BodySwap::GetBodyType(e, 0) ? 1 : 0;
    }
    EXPECT_GT(differing, 0) << "pronouns drawn on their own";
}

TEST_F(BodySwapEnvTest, CoopSetsTheSecondPlayerAndPronounColumnsSkipItsRow) {
    g_sessionManager.SetCoop(true);
    BodySwapEnv* env = Embedded();
    env->Apply(kFirstEntryRow + 1, BodySwapOption::kType_FemaleBody);
    EXPECT_EQ(BodySwap::GetBodyType(0, 1), kFemale);
    EXPECT_EQ(BodySwap::GetBodyType(0, 0), kMale) << "the first player's body stays";
    EXPECT_EQ(BodySwap::GetTextForm(0), kMale) << "the second player's row leaves the pronouns";
    env->Apply(3, 0);
    EXPECT_EQ(BodySwap::GetBodyType(0, 1), kFemale) << "opposite gives the second player the other body too";

    for (int32 i = 0; i < kFirstEntryRow; ++i) Tap(SDL_SCANCODE_DOWN);
    ASSERT_EQ(env->GetSelectedRow(), kFirstEntryRow);
    Tap(SDL_SCANCODE_RIGHT);
    Tap(SDL_SCANCODE_RIGHT);
    ASSERT_EQ(env->GetSelectedColumn(), 2);
    Tap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(env->GetSelectedRow(), kFirstEntryRow + 2) << "a pronoun column passes the second player's row";
    Tap(SDL_SCANCODE_UP);
    EXPECT_EQ(env->GetSelectedRow(), kFirstEntryRow);
    Tap(SDL_SCANCODE_LEFT);
    Tap(SDL_SCANCODE_LEFT);
    Tap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(env->GetSelectedRow(), kFirstEntryRow + 1) << "a body column stops on it";
}

TEST_F(BodySwapEnvTest, HeldKeysRepeatAndTheListScrolls) {
    BodySwapEnv* env = Embedded();
    Tap(SDL_SCANCODE_UP);
    EXPECT_EQ(env->GetSelectedRow(), 0) << "nothing above the first row";
    Tap(SDL_SCANCODE_LEFT);
    EXPECT_EQ(env->GetSelectedColumn(), 4) << "left from the first column wraps to the last";
    Tap(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(env->GetSelectedColumn(), 0);

    const f32 topY = env->GetRow(0)->GetLocalPosition().y;
    std::vector<int32> moves;
    m_input.Key(SDL_SCANCODE_DOWN, true);
    for (int32 frame = 0; frame < 22; ++frame) {
        const int32 before = env->GetSelectedRow();
        Step(1, kRepeatStep);
        if (env->GetSelectedRow() != before) moves.push_back(frame);
    }
    m_input.Key(SDL_SCANCODE_DOWN, false);
    // At once, after more than 0.3 s (9 frames of 35 ms), then every 0.125 s (4 frames).
    EXPECT_EQ(moves, (std::vector<int32>{0, 9, 13, 17, 21}));
    EXPECT_EQ(env->GetSelectedRow(), 5);
    EXPECT_EQ(env->GetTopRow(), 1) << "the sixth row scrolls the list";
    EXPECT_TRUE(env->IsScrolling());
    Step(5, kRepeatStep);
    EXPECT_FALSE(env->IsScrolling());
    EXPECT_NEAR(env->GetRow(0)->GetLocalPosition().y, topY + BodySwapEnv::kRowSpacing, 1e-3f);
    EXPECT_NEAR(env->GetScrollBar()->GetFraction(), 1.0f / f32(env->GetRowCount() - BodySwapEnv::kVisibleRows), 1e-4f);

    for (int32 i = 0; i < 20; ++i) Tap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(env->GetSelectedRow(), env->GetRowCount() - 1) << "nothing below the last row";
}

TEST_F(BodySwapEnvTest, OwnStateChangesABodyWithTheKeysAndReturnsToTheTitle) {
    Enter(GAMESTATE_MENU_BODYSWAP, 60, kFrame);
    Frames(3);
    BodySwapEnv* env = CurrentScreen<BodySwapEnv>();
    ASSERT_NE(env, nullptr);
    EXPECT_FALSE(passMenu.IsEnabled()) << "the screen covers what is under it";
    auto press = [&](int32 scancode) {
        m_input.Key(scancode, true);
        Frames(1);
        m_input.Key(scancode, false);
        Frames(8);
    };
    for (int32 i = 0; i < kFirstEntryRow + 1; ++i) press(SDL_SCANCODE_DOWN);
    press(SDL_SCANCODE_SPACE);
    EXPECT_EQ(BodySwap::GetBodyType(1, 0), kMale) << "the second character changed with the keys";
    press(SDL_SCANCODE_J);
    EXPECT_TRUE(env->IsClosed());
    EXPECT_EQ(g_saveSlot.uBodyType, 0x2ull) << "kept in the working slot";
    RunUntil(GAMESTATE_MENU_TITLE, 400, kFrame);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_MENU_TITLE);
    EXPECT_TRUE(passMenu.IsEnabled()) << "the screen gave back the passes it hid";
}

TEST_F(BodySwapEnvTest, NewFirstHeroFileKeepsTheChosenBodies) {
    Enter(GAMESTATE_MENU_FILE_SELECT, 60, kFrame);
    Frames(2);
    FileSelectMenuEnv* files = CurrentScreen<FileSelectMenuEnv>();
    ASSERT_NE(files, nullptr);
    files->SetScreenTime(1.0f);
    const uint64 before = 0x5ull;
    SetBodyWords(g_saveSlot, before);
    auto waitFor = [&](int32 state) {
        for (int32 i = 0; i < 400 && (files->GetState() != state || files->IsStatePending()); ++i) Frames(1);
        return files->GetState() == state;
    };
    files->GetMenu()->SetSelection(FileSelectMenuEnv::kItem_FirstSlot, true, false);
    Frames(1);
    files->OnSelectAction(FileSelectMenuEnv::kItem_FirstSlot);
    ASSERT_TRUE(waitFor(FileSelectMenuEnv::kFileState_CharacterSelect));
    Frames(30);
    files->GetCharacterSelect()->OnSelectAction(100);
    ASSERT_TRUE(waitFor(FileSelectMenuEnv::kFileState_NameEntry));
    files->GetNameEntry()->OnSelectAction(NameEntryPrompt::kNameKey_End);
    ASSERT_TRUE(waitFor(FileSelectMenuEnv::kFileState_BodyQuestion));
    Frames(2);
    files->OnSelectAction(FileSelectMenuEnv::kItem_BodyYes);
    ASSERT_TRUE(waitFor(FileSelectMenuEnv::kFileState_BodySwap));
    BodySwapEnv* swap = files->GetBodySwap();
    ASSERT_NE(swap, nullptr);
    EXPECT_TRUE(swap->IsEmbedded());
    EXPECT_EQ(g_saveSlot.uBodyType, 0ull) << "the screen starts from the default bodies";
    swap->Apply(kFirstEntryRow, BodySwapOption::kType_FemaleBody);
    Frames(5);
    m_input.Key(SDL_SCANCODE_J, true);
    Frames(1);
    m_input.Key(SDL_SCANCODE_J, false);
    ASSERT_TRUE(waitFor(FileSelectMenuEnv::kFileState_Slots));
    EXPECT_EQ(files->GetBodySwap(), nullptr);
    const SaveData& made = g_saveRecord.rSaveSlots[0];
    EXPECT_EQ(made.uPlayerType, 0u);
    EXPECT_EQ(made.uBodyType, 0x1ull) << "the new file has the chosen body";
    EXPECT_EQ(made.uBodyTextType, 0x1ull) << "and the pronouns that followed it";
    EXPECT_EQ(g_saveSlot.uBodyType, before) << "the current record is as it was";
    EXPECT_EQ(g_saveSlot.uBodyTextTypeNeutral, before);
}

TEST_F(BodySwapEnvTest, PauseMenuWarnsAfterAChangeAndKeepsItInTheStoredSlot) {
    g_saveManager.SetActiveSlot(0);
    Enter(13, 40, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), 13);
    gkWorld* world = World();
    ASSERT_NE(world, nullptr);
    Frames(30);
    m_input.Key(SDL_SCANCODE_ESCAPE, true);
    Frames(1);
    m_input.Key(SDL_SCANCODE_ESCAPE, false);
    Frames(40);
    auto* menu = static_cast<PauseMenu*>(world->GetPauseComponent());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetState(), PauseMenu::kState_Main);
    const int32 savedWord = g_sessionManager.GetLevelState().m_returnMenu;

    auto back = [&] {
        m_input.Key(SDL_SCANCODE_J, true);
        Frames(1);
        m_input.Key(SDL_SCANCODE_J, false);
        Frames(1);
    };
    // Leaving without a change closes at once and keeps nothing.
    menu->OnSelectAction(6);
    Frames(3);
    ASSERT_EQ(menu->GetState(), PauseMenu::kState_BodySwap);
    EXPECT_EQ(g_sessionManager.GetLevelState().m_returnMenu, 1);
    back();
    Frames(2);
    EXPECT_EQ(menu->GetState(), PauseMenu::kState_Main);
    EXPECT_EQ(g_sessionManager.GetLevelState().m_returnMenu, savedWord);

    // After a change: the warning first, then the stored slot has the new bodies.
    Frames(20);
    menu->OnSelectAction(6);
    Frames(3);
    ASSERT_EQ(menu->GetState(), PauseMenu::kState_BodySwap);
    const SaveData& stored = g_saveManager.GetSlot(0);
    const uint64 storedBefore = stored.uBodyType;
    g_sessionManager.SetCoop(true);
    BodySwap::SetBodyType(0, kFemale, 1);
    BodySwap::SetBodyType(1, kMale, 0);
    auto* swap = dynamic_cast<BodySwapEnv*>(menu->GetBodySwap());
    ASSERT_NE(swap, nullptr);
    EXPECT_TRUE(swap->IsOverPlay());
    back();
    EXPECT_EQ(menu->GetState(), PauseMenu::kState_BodySwap) << "the warning holds the screen";
    ASSERT_NE(swap->GetWarning(), nullptr);
    EXPECT_EQ(swap->GetWarning()->GetKind(), BodySwapEnv::kWarningKind);
    EXPECT_TRUE(swap->HasChanged());
    EXPECT_EQ(stored.uBodyType, storedBefore);
    bool warned = false;
    for (int32 i = 0; i < 120 && menu->GetState() == PauseMenu::kState_BodySwap; ++i) {
        Frames(1);
        if (i == 30) {
            m_input.Key(SDL_SCANCODE_SPACE, true);
            Frames(1);
            m_input.Key(SDL_SCANCODE_SPACE, false);
            warned = true;
        }
    }
    EXPECT_TRUE(warned);
    EXPECT_EQ(menu->GetState(), PauseMenu::kState_Main);
    EXPECT_EQ(stored.uBodyType, 0x2ull) << "kept in the stored slot";
    EXPECT_EQ(stored.uBodyTypeP2, 0x1ull) << "the second player's body is kept with it";
}

}  // namespace

}  // namespace BodySwapEnvTests
