// The file select over the sample data: a new file from the title into the first level, the
// slot actions by page and mode, delete, delete all, copy, new game plus with its hold, and
// where a started file goes first.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <functional>
#include <vector>

#include "FrontendScreens.h"
#include "GameTextTagsScope.h"
#include "GlyphActions.h"
#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "frontend/CharacterSelectPrompt.h"
#include "frontend/FileSelectMenuEnv.h"
#include "frontend/ProfileDisplay.h"
#include "frontend/StorybookIntroEnv.h"
#include "frontend/TitleMenuEnv.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbRandom.h"
#include "menus/FiglinkDisplay.h"
#include "menus/MessagePrompt.h"
#include "menus/NameEntryPrompt.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuManager.h"
#include "framework/TiledRectAnim.h"
#include "ui/tbMenuItem.h"
#include "tbTestFrame.h"

namespace FileSelectMenuEnvTests {

namespace {

using Env = FileSelectMenuEnv;

class FileSelectMenuEnvTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        g_saveRecord = SaveRecord();
        TitleMenuEnv::ResetRunNotices();
        g_lastTitleSelection = 5;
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

    Env* Open() {
        Enter(GAMESTATE_MENU_FILE_SELECT, 60, kFrame);
        Frames(2);
        Env* env = CurrentScreen<Env>();
        if (env) env->SetScreenTime(1.0f);
        return env;
    }

    /// A new first-hero file on the first slot, through its hero choice to the name entry.
    NameEntryPrompt* ToNameEntry(Env* env) {
        env->OnSelectAction(Env::kItem_FirstSlot);
        WaitFor(env, Env::kFileState_CharacterSelect);
        if (!env->GetCharacterSelect()) return nullptr;
        Frames(30);
        env->GetCharacterSelect()->OnSelectAction(100);
        WaitFor(env, Env::kFileState_NameEntry);
        return env->GetNameEntry();
    }

    /// Runs frames until the screen stands in `state` with nothing pending.
    void WaitFor(Env* env, int32 state, int32 frames = 400) {
        for (int32 i = 0; i < frames && (env->GetState() != state || env->IsStatePending()); ++i) Frames(1);
    }

    static void UseSlot(int32 slot, const char* name, uint32 hero) {
        SaveData& record = g_saveRecord.rSaveSlots[slot];
        record.Reset(false);
        std::strncpy(record.m_rPlayerName, name, SaveData::kPlayerNameLength - 1);
        record.uPlayerType = hero;
    }
};

TEST_F(FileSelectMenuEnvTest, NewFirstHeroFileFromTheTitleStartsIntoTheFirstLevel) {
    g_saveRecord.uMessagePromptsViewed = ~0u;
    Enter(GAMESTATE_MENU_TITLE, 60, kFrame);
    Frames(2);
    TitleMenuEnv* title = CurrentScreen<TitleMenuEnv>();
    ASSERT_NE(title, nullptr);
    for (int32 guard = 0; guard < 60 && title->GetNoticeStep() < TitleMenuEnv::kNoticeStep_Done; ++guard) {
        Frames(1);
        if (MessagePrompt* prompt = title->GetMessagePrompt()) {
            prompt->Close();
            Frames(40);
        }
    }
    title->SetScreenTime(1.0f);
    title->OnSelectAction(TitleMenuEnv::kEntry_Start);
    RunUntil(GAMESTATE_MENU_FILE_SELECT, 400, kFrame);
    Frames(40);
    Env* env = CurrentScreen<Env>();
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(env->GetState(), Env::kFileState_Slots);
    EXPECT_EQ(env->GetSelectedId(), uint32(Env::kItem_FirstSlot));
    EXPECT_FALSE(env->GetProfile()->IsShown()) << "an empty slot shows no panel";
    for (int32 i = 0; i < 4; ++i) EXPECT_TRUE(env->GetHeroAnim(i) && env->GetHeroAnim(i)->IsVisible()) << i;

    // Driven by the keys: space confirms (start has its own meaning on this screen).
    env->SetScreenTime(1.0f);
    Press(SDL_SCANCODE_SPACE);
    WaitFor(env, Env::kFileState_CharacterSelect);
    ASSERT_EQ(env->GetState(), Env::kFileState_CharacterSelect);
    Frames(20);
    Press(SDL_SCANCODE_SPACE);
    WaitFor(env, Env::kFileState_NameEntry);
    ASSERT_EQ(env->GetState(), Env::kFileState_NameEntry);
    env->GetNameEntry()->OnSelectAction(NameEntryPrompt::kNameKey_End);
    WaitFor(env, Env::kFileState_BodyQuestion);
    ASSERT_EQ(env->GetState(), Env::kFileState_BodyQuestion);
    Frames(2);
    Press(SDL_SCANCODE_SPACE);
    EXPECT_EQ(env->GetState(), Env::kFileState_Slots) << "the question opens on no";
    const SaveData& made = g_saveRecord.rSaveSlots[0];
    EXPECT_STREQ(made.m_rPlayerName, "GORVIN");
    EXPECT_EQ(made.uPlayerType, 0u);
    EXPECT_EQ(made.m_rCheatName, 0u);
    EXPECT_EQ(made.uPlayerArmor, 1u);
    EXPECT_EQ(g_saveRecord.uProfCreated, 1u);
    Frames(2);
    EXPECT_TRUE(env->GetProfile()->IsShown()) << "the new file's panel";
    EXPECT_EQ(env->GetProfile()->GetSlot(), 0);
    EXPECT_STREQ(env->GetProfile()->GetNameText()->GetText(), "GORVIN");

    Press(SDL_SCANCODE_SPACE);
    WaitFor(env, Env::kFileState_Confirm);
    ASSERT_EQ(env->GetState(), Env::kFileState_Confirm);
    EXPECT_EQ(env->GetMenu()->GetSelectedId(), uint32(Env::kItem_Start));
    Frames(3);
    Press(SDL_SCANCODE_SPACE);
    EXPECT_TRUE(env->IsLocked());
    WaitFor(env, Env::kFileState_Start);
    EXPECT_EQ(g_saveManager.GetActiveSlotIndex(), 0u);
    EXPECT_STREQ(g_saveSlot.m_rPlayerName, "GORVIN");
    EXPECT_EQ(g_saveRecord.uProfEntered, 1u);
    Frames(50);
    ASSERT_NE(env->GetTitleLogo(), nullptr);
    EXPECT_TRUE(env->GetTitleLogo()->IsVisible()) << "the campaign's logo drops in after 0.7 s";
    RunUntil(GAMESTATE_MENU_STORYBOOK, 600, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_MENU_STORYBOOK) << "the opening has not been seen";
    EXPECT_NE(CurrentScreen<StorybookIntroEnv>(), nullptr);
    RunUntil(GAMESTATE_PLAINS, 600, kFrame);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_PLAINS);
}

TEST_F(FileSelectMenuEnvTest, SlotActionsByPageAndMode) {
    UseSlot(0, "USED", 0);
    UseSlot(12, "PAGE1", 1);
    const struct {
        int32 mode;
        int32 page;
        uint32 id;
        int32 state;  ///< the state asked for, -1 for none
        int32 sound;  ///< the last sound, -1 for none
    } cases[] = {
        {Env::kFileMode_Normal, 0, 24, Env::kFileState_Confirm, -1},
        {Env::kFileMode_Normal, 0, 25, Env::kFileState_CharacterSelect, Env::kSound_Confirm},
        {Env::kFileMode_Normal, 1, 26, Env::kFileState_Confirm, -1},
        {Env::kFileMode_Normal, 1, 24, Env::kFileState_CharacterSelect, Env::kSound_Confirm},
        {Env::kFileMode_Delete, 0, 24, Env::kFileState_Confirm, -1},
        {Env::kFileMode_Delete, 0, 25, -1, Env::kSound_Refused},
        {Env::kFileMode_CopySource, 0, 25, -1, Env::kSound_Refused},
        {Env::kFileMode_Delete, 0, 37, Env::kFileState_DeleteAllConfirm, -1},
    };
    for (const auto& c : cases) {
        Env* env = Open();
        ASSERT_NE(env, nullptr);
        if (c.page == 1) env->OnSelectAction(Env::kItem_Page);
        ASSERT_EQ(env->GetPage(), c.page);
        if (c.mode != Env::kFileMode_Normal) env->SetMode(c.mode);
        env->GetMenu()->SetSelection(c.id, true, false);
        Frames(1);
        const size_t sounds = env->GetSoundLog().size();
        env->OnSelectAction(c.id);
        if (c.state >= 0) {
            EXPECT_TRUE(env->IsStatePending()) << c.id << " mode " << c.mode;
            Frames(1);
            EXPECT_EQ(env->GetState(), c.state) << c.id << " mode " << c.mode;
        } else {
            EXPECT_FALSE(env->IsStatePending()) << c.id << " mode " << c.mode;
        }
        if (c.sound >= 0) {
            ASSERT_GT(env->GetSoundLog().size(), sounds);
            EXPECT_EQ(env->GetSoundLog().back(), c.sound) << c.id << " mode " << c.mode;
        }
        Enter(GAMESTATE_MENU_TITLE, 60, kFrame);
    }
    EXPECT_STREQ(g_saveRecord.rSaveSlots[0].m_rPlayerName, "USED") << "no action changed a file in use";
}

TEST_F(FileSelectMenuEnvTest, GuardsPagesAndLeaving) {
    UseSlot(10, "ELEVEN", 0);
    Env* env = Open();
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(Env::SlotOfItem(24, 1), 10);
    EXPECT_EQ(Env::SlotOfItem(33, 1), 19);
    for (uint32 id : {23u, 34u, 35u, 36u, 37u}) EXPECT_EQ(Env::SlotOfItem(id, 1), -1) << id;
    EXPECT_FALSE(env->CanChangeSelection(36, 37)) << "delete all only in delete mode";
    env->SetMode(Env::kFileMode_Delete);
    EXPECT_TRUE(env->CanChangeSelection(36, 37));
    env->SetMode(Env::kFileMode_Normal);

    env->SetScreenTime(0.2f);
    env->OnSelectAction(24);
    EXPECT_FALSE(env->IsStatePending()) << "input waits 0.5 s";
    env->SetScreenTime(1.0f);

    env->OnPageAction(1);
    EXPECT_EQ(env->GetPage(), 1);
    EXPECT_EQ(env->GetSelectedId(), 24u);
    EXPECT_EQ(env->GetSelectedSlot(), 10);
    EXPECT_TRUE(env->GetProfile()->IsShown()) << "the panel follows the slot of the other page";
    EXPECT_EQ(env->GetProfile()->GetSlot(), 10);
    EXPECT_NE(env->GetSoundLog().back(), Env::kSound_Move) << "a page flip swallows the move sound";

    env->OnSecondaryAction(24);
    EXPECT_TRUE(env->IsLocked());
    RunUntil(GAMESTATE_MENU_TITLE, 200, kFrame);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_MENU_TITLE);
}

TEST_F(FileSelectMenuEnvTest, DeleteDeleteAllAndCopyOntoAUsedSlot) {
    UseSlot(0, "FIRST", 0);
    UseSlot(1, "SECOND", 1);
    UseSlot(15, "PAGETWO", 2);
    g_saveRecord.rSaveSlots[0].uPlayerMoney = 777;

    Env* env = Open();
    ASSERT_NE(env, nullptr);
    // Copy slot 1 (source) onto slot 2... first a refusal: the source onto itself.
    env->OnSelectAction(Env::kItem_Copy);
    EXPECT_EQ(env->GetMode(), Env::kFileMode_CopySource);
    env->GetMenu()->SetSelection(24, true, false);
    Frames(1);
    env->OnSelectAction(24);
    EXPECT_EQ(env->GetMode(), Env::kFileMode_CopyTarget);
    EXPECT_TRUE(env->IsArrowShown());
    env->OnSelectAction(24);
    EXPECT_EQ(env->GetSoundLog().back(), Env::kSound_Refused) << "a file is not copied onto itself";
    env->GetMenu()->SetSelection(25, true, false);
    Frames(1);
    env->OnSelectAction(25);
    WaitFor(env, Env::kFileState_Confirm);
    ASSERT_EQ(env->GetState(), Env::kFileState_Confirm);
    Frames(3);
    env->OnSelectAction(Env::kItem_CopyYes);
    WaitFor(env, Env::kFileState_Slots);
    EXPECT_STREQ(g_saveRecord.rSaveSlots[1].m_rPlayerName, "FIRST") << "the used target is replaced";
    EXPECT_EQ(g_saveRecord.rSaveSlots[1].uPlayerMoney, 777u);
    EXPECT_EQ(g_saveRecord.rSaveSlots[1].uPlayerType, 0u);
    EXPECT_EQ(env->GetMode(), Env::kFileMode_CopyTarget) << "the source stays picked";
    EXPECT_TRUE(env->IsArrowShown());
    env->OnSecondaryAction(25);
    env->OnSecondaryAction(25);
    EXPECT_EQ(env->GetMode(), Env::kFileMode_Normal);

    // Delete slot 1.
    env->OnSelectAction(Env::kItem_DeleteMode);
    EXPECT_EQ(env->GetMode(), Env::kFileMode_Delete);
    env->GetMenu()->SetSelection(25, true, false);
    Frames(1);
    env->OnSelectAction(25);
    WaitFor(env, Env::kFileState_Confirm);
    EXPECT_EQ(env->GetMenu()->GetSelectedId(), 42u) << "the delete question opens on back";
    Frames(3);
    env->OnSelectAction(Env::kItem_DeleteYes);
    Frames(2);
    EXPECT_EQ(env->GetState(), Env::kFileState_Delete);
    EXPECT_EQ(g_saveRecord.rSaveSlots[1].m_rPlayerName[0], 0);
    EXPECT_EQ(g_saveRecord.rSaveSlots[1].uPlayerMoney, 0u);
    EXPECT_STREQ(g_saveRecord.rSaveSlots[0].m_rPlayerName, "FIRST");
    WaitFor(env, Env::kFileState_Slots);
    EXPECT_EQ(env->GetMode(), Env::kFileMode_Normal);

    // Delete all, page 1 included.
    env->OnSelectAction(Env::kItem_DeleteMode);
    env->OnSelectAction(Env::kItem_DeleteAll);
    WaitFor(env, Env::kFileState_DeleteAllConfirm);
    ASSERT_EQ(env->GetState(), Env::kFileState_DeleteAllConfirm);
    Frames(3);
    env->OnSelectAction(Env::kItem_DeleteAllYes);
    Frames(2);
    EXPECT_EQ(env->GetState(), Env::kFileState_DeleteAll);
    for (int32 slot = 0; slot < kSaveSlot_Count; ++slot)
        EXPECT_EQ(g_saveRecord.rSaveSlots[slot].m_rPlayerName[0], 0) << slot;
    WaitFor(env, Env::kFileState_Slots);
    EXPECT_EQ(env->GetMode(), Env::kFileMode_Normal);
}

TEST_F(FileSelectMenuEnvTest, NewGamePlusNeedsAReleaseBeforeTheHold) {
    UseSlot(0, "CLEARED", 0);
    g_saveRecord.rSaveSlots[0].uProgressFlags = 1ull << 11;
    UseSlot(1, "NOTYET", 0);
    Env* env = Open();
    ASSERT_NE(env, nullptr);
    env->GetMenu()->SetSelection(25, true, false);
    Frames(1);
    env->OnCancelAction(25);
    EXPECT_FALSE(env->IsStatePending()) << "start on an uncleared file does nothing";
    env->GetMenu()->SetSelection(24, true, false);
    Frames(1);
    env->OnCancelAction(24);
    WaitFor(env, Env::kFileState_GamePlusConfirm);
    ASSERT_EQ(env->GetState(), Env::kFileState_GamePlusConfirm);
    Frames(3);
    // Return answers the question, and is still held when the hold dialog opens.
    env->GetMenu()->SetSelection(Env::kItem_GamePlusYes, true, false);
    Frames(1);
    m_input.Key(SDL_SCANCODE_RETURN, true);
    Frames(1);
    WaitFor(env, Env::kFileState_GamePlusHold);
    ASSERT_EQ(env->GetState(), Env::kFileState_GamePlusHold);
    Frames(90);
    EXPECT_EQ(env->GetHoldTime(), 0.0f) << "held since before the dialog: not counted";
    EXPECT_EQ(env->GetState(), Env::kFileState_GamePlusHold);
    m_input.Key(SDL_SCANCODE_RETURN, false);
    Frames(2);
    m_input.Key(SDL_SCANCODE_RETURN, true);
    Frames(30);
    EXPECT_GT(env->GetHoldTime(), 0.5f);
    EXPECT_EQ(env->GetState(), Env::kFileState_GamePlusHold) << "a full hold takes 0.925 s";
    Frames(40);
    m_input.Key(SDL_SCANCODE_RETURN, false);
    EXPECT_EQ(env->GetState(), Env::kFileState_GamePlus);
    EXPECT_EQ(g_saveRecord.rSaveSlots[0].uGameCompleteCount, 1u);
    WaitFor(env, Env::kFileState_Slots);
    EXPECT_TRUE(env->GetProfile()->GetGamePlusText()->IsVisible());
}

TEST_F(FileSelectMenuEnvTest, StartedFileGoesToItsFirstState) {
    const struct {
        uint32 hero;
        uint64 progress;
        int32 state;
        int32 fadeIn;
    } cases[] = {
        {0, 0, GAMESTATE_MENU_STORYBOOK, 6}, {1, 0, GAMESTATE_MENU_STORYBOOK, 6}, {0, 1, GAMESTATE_MENU_LEVELMAP, 6},
        {1, 1, GAMESTATE_MENU_LEVELMAP, 6},  {2, 1, GAMESTATE_TOWER_HUB, 6},      {3, 1, GAMESTATE_MENU_LEVELMAP, 6},
    };
    for (const auto& c : cases) {
        g_saveSlot.Reset(false);
        g_saveSlot.uPlayerType = c.hero;
        g_saveSlot.uProgressFlags = c.progress;
        int32 fadeIn = -1;
        EXPECT_EQ(Env::ChooseStartState(&fadeIn), c.state) << c.hero << " " << c.progress;
        EXPECT_EQ(fadeIn, c.fadeIn);
    }
    EXPECT_EQ(StorybookIntroEnv::GetEndState(GAMESTATE_MENU_STORYBOOK, 0), GAMESTATE_PLAINS);
    EXPECT_EQ(StorybookIntroEnv::GetEndState(GAMESTATE_MENU_STORYBOOK, 3), GAMESTATE_ZVK_WORLD1_PLAINS_1);
    EXPECT_EQ(StorybookIntroEnv::GetEndState(GAMESTATE_BATTLE_STORY_INTRO, 0), GAMESTATE_BATTLE_STORYCHAR_INTRO);

    // A file whose opening was seen starts on the level map.
    UseSlot(3, "SEEN", 0);
    g_saveRecord.rSaveSlots[3].uProgressFlags = 1;
    Env* env = Open();
    ASSERT_NE(env, nullptr);
    env->GetMenu()->SetSelection(27, true, false);
    Frames(1);
    env->OnSelectAction(27);
    WaitFor(env, Env::kFileState_Confirm);
    Frames(3);
    for (int32 p = 0; p < 2; ++p) g_sessionManager.SetPlayerHero(p, 3);
    env->OnSelectAction(Env::kItem_Start);
    for (int32 p = 0; p < 2; ++p)
        EXPECT_EQ(g_sessionManager.GetPlayerHero(p), 0) << "every player takes the file's hero";
    RunUntil(GAMESTATE_MENU_LEVELMAP, 600, kFrame);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_MENU_LEVELMAP);
    EXPECT_EQ(g_saveRecord.uLastCampaignTypePlayed, 0u);
}

TEST_F(FileSelectMenuEnvTest, TheCornerHintWaitsInTheSlotsAndTheStartSparklesOnTheLogo) {
    UseSlot(3, "SEEN", 0);
    g_saveRecord.rSaveSlots[3].uProgressFlags = 1;
    Env* env = Open();
    ASSERT_NE(env, nullptr);
    ASSERT_NE(env->GetFiglinkDisplay(), nullptr);
    EXPECT_TRUE(env->GetFiglinkDisplay()->IsActive()) << "shown on the slot list";
    ASSERT_NE(env->GetCoopIcon(), nullptr);
    EXPECT_FALSE(env->GetCoopIcon()->IsVisible());
    g_sessionManager.SetCoop(true);
    Frames(1);
    EXPECT_TRUE(env->GetCoopIcon()->IsVisible()) << "exactly while the session is co-op";
    g_sessionManager.SetCoop(false);
    Frames(1);
    EXPECT_FALSE(env->GetCoopIcon()->IsVisible());

    env->GetMenu()->SetSelection(27, true, false);
    Frames(1);
    env->OnSelectAction(27);
    WaitFor(env, Env::kFileState_Confirm);
    Frames(3);
    EXPECT_FALSE(env->GetFiglinkDisplay()->IsActive()) << "hidden outside the slot list";
    tbRandom::Seed(7);
    env->OnSelectAction(Env::kItem_Start);
    WaitFor(env, Env::kFileState_Start);
    ASSERT_EQ(env->GetState(), Env::kFileState_Start);
    // The three sparkles come one after another from 1.7 s, just in front of the logo.
    tbVector3 placed[Env::kSparkleCount];
    for (int32 k = 0; k < Env::kSparkleCount; ++k) {
        ASSERT_FALSE(env->GetSparkle(k)->IsVisible()) << k;
        for (int32 i = 0; i < 200 && !env->GetSparkle(k)->IsVisible() && env->GetState() == Env::kFileState_Start; ++i)
            Frames(1);
        ASSERT_TRUE(env->GetSparkle(k)->IsVisible()) << k;
        EXPECT_NEAR(env->GetStateTime(), 1.7f + 0.1f * f32(k), 0.04f) << k;
        placed[k] = env->GetSparkle(k)->GetPosition();
        EXPECT_FLOAT_EQ(placed[k].z, -7.1f);
    }
}

TEST_F(FileSelectMenuEnvTest, CommandsShowTheirKeysAndTheCornerHintStaysInItsPanel) {
    Env* env = Open();
    ASSERT_NE(env, nullptr);
    env->OnSelectAction(36);  // delete mode: all four commands stand in their row
    Frames(2);
    auto textOf = [&](uint32 id) -> const char* {
        const tbMenuItem* item = env->GetMenu()->FindItemById(id);
        const tbTextComponent* text = item ? item->FindComponent<tbTextComponent>() : nullptr;
        return text ? text->GetText() : nullptr;
    };
    // The page buttons flip from anywhere: the page command names them.
    ASSERT_NE(textOf(Env::kItem_Page), nullptr);
    EXPECT_NE(std::strstr(textOf(Env::kItem_Page), "<b menuaction=buttonR>"), nullptr) << textOf(Env::kItem_Page);
    // Copy, delete and delete all are run by select with the cursor on them, and select on a
    // file starts it: their labels name no key, their help panels (shown only while the cursor
    // rests there) name select, as this screen reads it.
    constexpr struct {
        uint32 command, panel;
    } kCursorCommands[] = {{Env::kItem_Copy, 10}, {Env::kItem_DeleteMode, 9}, {Env::kItem_DeleteAll, 12}};
    for (const auto& c : kCursorCommands) {
        ASSERT_NE(textOf(c.command), nullptr) << c.command;
        EXPECT_EQ(std::strstr(textOf(c.command), "<b "), nullptr) << c.command << ": " << textOf(c.command);
        env->GetMenu()->SetSelection(c.command, true, true);
        Frames(2);
        ASSERT_NE(textOf(c.panel), nullptr) << c.panel;
        EXPECT_TRUE(env->GetMenu()->FindItemById(c.panel)->IsVisible()) << c.panel;
        EXPECT_NE(std::strstr(textOf(c.panel), "<b menuaction=selectMenuBPadOnly>"), nullptr)
            << c.panel << ": " << textOf(c.panel);
    }
    // The corner hint's key and caption end before the panel's right border tile.
    const FiglinkDisplay* corner = env->GetFiglinkDisplay();
    ASSERT_NE(corner, nullptr);
    tbTextComponent* hint = corner->GetHintText();
    hint->LayOutNow();
    const TiledRectAnim* panel = corner->GetFrame();
    const f32 innerRight = panel->GetPosition().x + 1.6f * f32(panel->GetWidth() - 1);
    EXPECT_LE(hint->GetPosition().x + 0.5f * hint->GetTextWidth(), innerRight) << hint->GetText();
}

TEST_F(FileSelectMenuEnvTest, ReturnAnswersTheQuestionsWhoseKeyLineNamesIt) {
    GameTextTagsScope gameTags;
    tbController* controller = tbInput::GetControllerForPlayer(0);
    ASSERT_NE(controller, nullptr);
    Env* env = Open();
    ASSERT_NE(env, nullptr);
    // A first-hero file up to its body question.
    NameEntryPrompt* name = ToNameEntry(env);
    ASSERT_NE(name, nullptr);
    name->OnSelectAction(NameEntryPrompt::kNameKey_End);
    WaitFor(env, Env::kFileState_BodyQuestion);
    ASSERT_EQ(env->GetState(), Env::kFileState_BodyQuestion);
    Frames(2);
    ASSERT_TRUE(env->GetKeyLine()->IsVisible());
    EXPECT_EQ(GlyphActions(*env->GetKeyLine(), *controller), "left right selectMenuBPadOnly start");
    Press(SDL_SCANCODE_RETURN);
    WaitFor(env, Env::kFileState_Slots);
    EXPECT_EQ(env->GetState(), Env::kFileState_Slots) << "Return answered the question's no";
    EXPECT_STRNE(g_saveRecord.rSaveSlots[0].m_rPlayerName, "");

    // The start confirmation: Return answers with the answer under the cursor.
    Frames(2);
    env->OnSelectAction(Env::kItem_FirstSlot);
    WaitFor(env, Env::kFileState_Confirm);
    ASSERT_EQ(env->GetState(), Env::kFileState_Confirm);
    Frames(3);
    Press(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(env->IsLocked()) << "Return started the file";
}

TEST_F(FileSelectMenuEnvTest, EveryQuestionNamesItsKeysUnderItsAnswersFollowingTheBindings) {
    GameTextTagsScope gameTags;
    tbController* controller = tbInput::GetControllerForPlayer(0);
    ASSERT_NE(controller, nullptr);
    UseSlot(0, "CLEARED", 0);
    g_saveRecord.rSaveSlots[0].uProgressFlags = 1ull << 11;
    UseSlot(1, "SECOND", 1);
    Env* env = Open();
    ASSERT_NE(env, nullptr);
    auto pick = [&](uint32 id) {
        env->GetMenu()->SetSelection(id, true, false);
        Frames(1);
        env->OnSelectAction(id);
    };
    const struct {
        const char* name;
        std::function<void()> open;
        int32 state;
    } cases[] = {
        {"start", [&] { pick(25); }, Env::kFileState_Confirm},
        {"copy here",
         [&] {
             env->OnSelectAction(Env::kItem_Copy);
             pick(24);
             pick(25);
         },
         Env::kFileState_Confirm},
        {"delete",
         [&] {
             env->OnSelectAction(Env::kItem_DeleteMode);
             pick(25);
         },
         Env::kFileState_Confirm},
        {"delete all",
         [&] {
             env->OnSelectAction(Env::kItem_DeleteMode);
             env->OnSelectAction(Env::kItem_DeleteAll);
         },
         Env::kFileState_DeleteAllConfirm},
        {"new game plus",
         [&] {
             env->GetMenu()->SetSelection(24, true, false);
             Frames(1);
             env->OnCancelAction(24);
         },
         Env::kFileState_GamePlusConfirm},
    };
    const tbTextComponent* line = env->GetKeyLine();
    ASSERT_NE(line, nullptr);
    for (const auto& c : cases) {
        EXPECT_FALSE(line->IsVisible()) << c.name << ": the slots ask nothing";
        c.open();
        WaitFor(env, c.state);
        ASSERT_EQ(env->GetState(), c.state) << c.name;
        Frames(2);
        ASSERT_TRUE(line->IsVisible()) << c.name;
        EXPECT_EQ(GlyphActions(*line, *controller), "left right selectMenuBPadOnly start") << c.name;
        const tbMenuItem* answer = env->GetMenu()->GetSelectedItem();
        ASSERT_NE(answer, nullptr) << c.name;
        EXPECT_LT(line->GetPosition().y, answer->GetVisualPosition().y - 1.0f) << c.name << ": under the answers";
        // Back to the slots, out of any mode.
        env->OnSecondaryAction(env->GetMenu()->GetSelectedId());
        WaitFor(env, Env::kFileState_Slots);
        while (env->GetMode() != Env::kFileMode_Normal) env->OnSecondaryAction(24);
        Frames(2);
    }

    // A key bound anew shows on the next frame.
    pick(25);
    WaitFor(env, Env::kFileState_Confirm);
    Frames(2);
    const int32 before = controller->GetBindingCode("selectMenuBPadOnly", true, 0);
    controller->SetBinding("selectMenuBPadOnly", SDL_SCANCODE_U, true, 0, false);
    ASSERT_NE(controller->GetBindingCode("selectMenuBPadOnly", true, 0), before);
    Frames(1);
    EXPECT_EQ(GlyphActions(*line, *controller), "left right selectMenuBPadOnly start");
    controller->SetBinding("selectMenuBPadOnly", before, true, 0, false);
}

TEST_F(FileSelectMenuEnvTest, TheCheatsMessageNamesTheKeysThatGoOnAndReturnIsOne) {
    GameTextTagsScope gameTags;
    tbController* controller = tbInput::GetControllerForPlayer(0);
    ASSERT_NE(controller, nullptr);
    Env* env = Open();
    ASSERT_NE(env, nullptr);
    NameEntryPrompt* name = ToNameEntry(env);
    ASSERT_NE(name, nullptr);
    name->SetName("MOD042");
    name->OnSelectAction(NameEntryPrompt::kNameKey_End);
    WaitFor(env, Env::kFileState_CheatConfirm);
    ASSERT_EQ(env->GetState(), Env::kFileState_CheatConfirm);
    Frames(2);
    const tbTextComponent* line = env->GetKeyLine();
    ASSERT_TRUE(line->IsVisible());
    EXPECT_EQ(GlyphActions(*line, *controller), "left right selectMenuBPadOnly start");

    env->OnSelectAction(Env::kItem_CheatYes);
    WaitFor(env, Env::kFileState_CheatActivated);
    ASSERT_EQ(env->GetState(), Env::kFileState_CheatActivated);
    Frames(2);
    EXPECT_FALSE(line->IsVisible()) << "the message takes no answer yet";
    WaitFor(env, Env::kFileState_CheatActivated, 0);
    for (int32 i = 0; i < 120 && !line->IsVisible(); ++i) Frames(1);
    ASSERT_TRUE(line->IsVisible());
    EXPECT_EQ(GlyphActions(*line, *controller), "selectMenuBPadOnly start");
    const tbMenuItem* last = env->GetMenu()->FindItemById(79);
    ASSERT_NE(last, nullptr);
    EXPECT_LT(line->GetPosition().y, last->GetVisualPosition().y - 1.0f) << "under the message";
    Press(SDL_SCANCODE_RETURN);
    WaitFor(env, Env::kFileState_NameEntry);
    EXPECT_EQ(env->GetState(), Env::kFileState_NameEntry) << "Return went on from the message";
    EXPECT_FALSE(line->IsVisible());
}

TEST_F(FileSelectMenuEnvTest, OtherHeroesSkipTheBodyQuestionAndBackReturns) {
    Env* env = Open();
    ASSERT_NE(env, nullptr);
    env->GetMenu()->SetSelection(26, true, false);
    Frames(1);
    env->OnSelectAction(26);
    WaitFor(env, Env::kFileState_CharacterSelect);
    ASSERT_NE(env->GetCharacterSelect(), nullptr);
    env->OnSecondaryAction(26);
    EXPECT_FALSE(env->IsStatePending()) << "back waits until the prompt has opened";
    Frames(20);
    env->GetCharacterSelect()->ChangeSelection(false);
    Frames(30);
    env->GetCharacterSelect()->OnSelectAction(100);
    WaitFor(env, Env::kFileState_NameEntry);
    ASSERT_NE(env->GetNameEntry(), nullptr);
    EXPECT_EQ(g_saveRecord.rSaveSlots[2].uPlayerType, 1u);
    EXPECT_EQ(g_saveRecord.uLastCampaignTypePlayed, 1u);
    env->GetNameEntry()->OnSelectAction(NameEntryPrompt::kNameKey_End);
    WaitFor(env, Env::kFileState_Slots);
    EXPECT_EQ(env->GetState(), Env::kFileState_Slots);
    EXPECT_STRNE(g_saveRecord.rSaveSlots[2].m_rPlayerName, "") << "committed without the body question";
    EXPECT_TRUE(env->GetProfile()->IsShown());

    // Back from the name entry of a fresh file returns to the hero choice.
    env->GetMenu()->SetSelection(27, true, false);
    Frames(1);
    env->OnSelectAction(27);
    WaitFor(env, Env::kFileState_CharacterSelect);
    Frames(20);
    env->GetCharacterSelect()->OnSelectAction(100);
    WaitFor(env, Env::kFileState_NameEntry);
    env->OnSecondaryAction(0);
    WaitFor(env, Env::kFileState_CharacterSelect);
    EXPECT_EQ(env->GetState(), Env::kFileState_CharacterSelect);
    EXPECT_FALSE(env->GetMenu()->FindItemById(Env::kItem_Header)->IsVisible())
        << "the hero choice's own heading takes the file header's place";
    Frames(20);
    env->OnSecondaryAction(0);
    WaitFor(env, Env::kFileState_Slots);
    EXPECT_EQ(env->GetState(), Env::kFileState_Slots);
    EXPECT_TRUE(env->GetMenu()->FindItemById(Env::kItem_Header)->IsVisible()) << "back on the files";
    EXPECT_EQ(g_saveRecord.rSaveSlots[3].m_rPlayerName[0], 0) << "a file given up is not made";
}

}  // namespace

}  // namespace FileSelectMenuEnvTests
