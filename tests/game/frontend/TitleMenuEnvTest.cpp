// The campaign title over the sample data: its menu by progress, its notices in order, the
// leaving entries, the idle return, the logo choice and the hidden code.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "FrontendScreens.h"
#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "app/tbMain.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "frontend/TitleMenuEnv.h"
#include "menus/MessagePrompt.h"
#include "menus/OptionsMenu.h"
#include "minigames/ChallengeTable.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"
#include "versus/BattleUnlocks.h"
#include "tbTestFrame.h"

namespace TitleMenuEnvTests {

namespace {

class TitleMenuEnvTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        g_saveRecord = SaveRecord();
        TitleMenuEnv::ResetRunNotices();
        BattleUnlocks::SetContentUnlockedForRun(false);
        g_lastTitleSelection = 5;
    }
    void TearDown() override {
        tbMain::ClearQuitRequest();
        // A demonstration turns saving off for the rest of the run.
        tbPlatform::GetInstance().SetSavingEnabled(true);
        SampleGameTest::TearDown();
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

    TitleMenuEnv* OpenTitle() {
        Enter(GAMESTATE_MENU_TITLE, 60, kFrame);
        Frames(2);
        return CurrentScreen<TitleMenuEnv>();
    }

    /// Answers every notice the title opens and returns their kinds in order.
    std::vector<int32> AnswerNotices(TitleMenuEnv* title) {
        std::vector<int32> kinds;
        for (int32 guard = 0; guard < 40 && title->GetNoticeStep() < TitleMenuEnv::kNoticeStep_Done; ++guard) {
            Frames(1);
            if (MessagePrompt* prompt = title->GetMessagePrompt()) {
                kinds.push_back(prompt->GetKind());
                prompt->Close();
                Frames(40);
            }
        }
        return kinds;
    }

    static std::vector<uint32> Entries(TitleMenuEnv* title) {
        std::vector<uint32> ids;
        for (uint32 id = 5; id <= 15; ++id) {
            if (title->GetMenu()->FindItemById(id)) ids.push_back(id);
        }
        return ids;
    }
};

}  // namespace

TEST_F(TitleMenuEnvTest, SplashStateBuildsTheTitleAndItsMenuByProgress) {
    const struct {
        uint32 cleared;
        uint64 battleOther;
        std::vector<uint32> entries;
        std::vector<uint32> removed;
        f32 entryOffset;
    } cases[] = {
        // Nothing cleared: no challenges, no sound test; the entries close up by 1.3 each.
        {0u, 0u, {5, 6, 9, 10, 14}, {7, 8}, -0.5f},
        // The sound-test unlock of the versus mode alone keeps the sound test.
        {0u,
         uint64(1) << (BattleUnlocks::kUnlock_SoundTest - BattleUnlocks::kFirstOtherEntry),
         {5, 6, 8, 9, 10, 14},
         {7},
         -0.5f},
        // A cleared campaign keeps both.
        {1u, 0u, {5, 6, 7, 8, 9, 10, 14}, {}, 0.0f},
    };
    for (const auto& c : cases) {
        g_saveRecord.uCampaignsCleared = c.cleared;
        g_saveRecord.uBattleRevealUnlocked2 = c.battleOther;
        TitleMenuEnv* title = OpenTitle();
        ASSERT_NE(title, nullptr) << c.cleared;
        EXPECT_EQ(title->GetState(), TitleMenuEnv::kState_Menu);
        EXPECT_EQ(Entries(title), c.entries) << c.cleared << " " << c.battleOther;
        EXPECT_EQ(title->GetRemovedIds(), c.removed) << c.cleared;
        EXPECT_FLOAT_EQ(title->GetEntryOffset(), c.entryOffset) << c.cleared;
        // The collection logo moves the menu 0.2 down; each removed entry 1.3 up.
        EXPECT_NEAR(title->GetLogoOffset().y, 0.2f + 1.3f * f32(c.removed.size()), 1e-4f) << c.cleared;
        // Every entry's text ends above the footer's, which starts at its top edge and runs down.
        tbMenuItem* footer = title->GetMenu()->FindItemByName("footer");
        tbTextComponent* footerText = footer ? footer->FindComponent<tbTextComponent>() : nullptr;
        ASSERT_NE(footerText, nullptr);
        for (uint32 id : c.entries) {
            tbTextComponent* text = title->GetMenu()->FindItemById(id)->FindComponent<tbTextComponent>();
            ASSERT_NE(text, nullptr) << id;
            EXPECT_GT(text->GetPosition().y - text->GetTextHeight(), footerText->GetPosition().y)
                << "entry " << id << " with " << c.cleared << " cleared";
        }
        Enter(GAMESTATE_MENU_SPLASH, 20, kFrame);
    }
}

TEST_F(TitleMenuEnvTest, NoticesComeInOrderOncePerBitAndTheStoreNoticeOncePerRun) {
    // The first campaign cleared, nothing seen yet: the store notice (our store never runs), the
    // collection's two new-content notices, then the campaign's three unlock notices.
    g_saveRecord.uCampaignsCleared = 1;
    TitleMenuEnv* title = OpenTitle();
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->IsInputEnabled());
    const std::vector<int32> first = AnswerNotices(title);
    EXPECT_EQ(first, (std::vector<int32>{8, 32, 33, 19, 15, 23}));
    EXPECT_TRUE(title->IsInputEnabled());
    const uint32 viewed = g_saveRecord.uMessagePromptsViewed;
    EXPECT_EQ(viewed & (0x4u | 0x80u | 0x8u | 0x8000u), 0x4u | 0x80u | 0x8u | 0x8000u);

    // A second visit in the same run shows nothing again.
    Enter(GAMESTATE_MENU_SPLASH, 20, kFrame);
    title = OpenTitle();
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(AnswerNotices(title).empty());
    EXPECT_EQ(title->GetNoticeStep(), TitleMenuEnv::kNoticeStep_Done);
}

TEST_F(TitleMenuEnvTest, AllCampaignsClearedLeadsToTheCompleteScreenOnce) {
    g_saveRecord.uCampaignsCleared = 0xF;
    g_saveRecord.uMessagePromptsViewed = 0x4 | 0x7F8 | 0x78000;
    TitleMenuEnv::ResetRunNotices();
    TitleMenuEnv* title = OpenTitle();
    ASSERT_NE(title, nullptr);
    const std::vector<int32> kinds = AnswerNotices(title);
    EXPECT_EQ(kinds, (std::vector<int32>{8, 48}));
    Frames(5);
    EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_MENU_COMPLETE_MESSAGE);
    EXPECT_EQ(g_saveRecord.uGameTitleLogo, 0u);
    EXPECT_NE(g_saveRecord.uMessagePromptsViewed & TitleMenuEnv::kViewed_AllCleared, 0u);
}

TEST_F(TitleMenuEnvTest, SelectionGuardsAndWhereEachEntryLeads) {
    g_saveRecord.uCampaignsCleared = 1;
    g_saveRecord.uMessagePromptsViewed = ~0u;
    TitleMenuEnv* title = OpenTitle();
    ASSERT_NE(title, nullptr);
    // The store notice still opens once per run: nothing is chosen while it shows.
    ASSERT_NE(title->GetMessagePrompt(), nullptr);
    title->SetScreenTime(1.0f);
    title->OnSelectAction(TitleMenuEnv::kEntry_Start);
    EXPECT_FALSE(title->IsItemChosen()) << "a notice is open";
    AnswerNotices(title);
    title->SetScreenTime(0.2f);
    title->OnSelectAction(TitleMenuEnv::kEntry_Start);
    EXPECT_FALSE(title->IsItemChosen()) << "too soon after the screen opened";
    title->SetScreenTime(1.0f);
    title->OnSelectAction(TitleMenuEnv::kEntry_Start);
    EXPECT_TRUE(title->IsItemChosen());
    EXPECT_EQ(g_lastTitleSelection, 5);
    EXPECT_EQ(title->GetSoundLog().back(), 73);
    // The cursor runs off for 1.5 s first.
    Frames(85);
    EXPECT_FALSE(tbGameFlow::IsChangingState());
    RunUntil(GAMESTATE_MENU_FILE_SELECT, 300, kFrame);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_MENU_FILE_SELECT);

    const struct {
        uint32 id;
        int32 next;
    } atOnce[] = {{7, GAMESTATE_MENU_CHALLENGE}, {8, GAMESTATE_MENU_SOUNDTEST}, {9, GAMESTATE_MENU_ACHIEVEMENTS}};
    for (const auto& c : atOnce) {
        title = OpenTitle();
        ASSERT_NE(title, nullptr);
        title->SetScreenTime(1.0f);
        title->OnSelectAction(c.id);
        Frames(2);
        EXPECT_EQ(tbGameFlow::GetNextState(), c.next) << c.id;
        RunUntil(c.next, 120, kFrame);
    }
}

TEST_F(TitleMenuEnvTest, BackFromAPageTheCursorStandsOnTheEntryLeftFrom) {
    g_saveRecord.uCampaignsCleared = 1;
    g_saveRecord.uMessagePromptsViewed = ~0u;
    const struct {
        uint32 id;
        int32 page;
    } cases[] = {{TitleMenuEnv::kEntry_Achievements, GAMESTATE_MENU_ACHIEVEMENTS},
                 {TitleMenuEnv::kEntry_Challenges, GAMESTATE_MENU_CHALLENGE}};
    for (const auto& c : cases) {
        TitleMenuEnv* title = OpenTitle();
        ASSERT_NE(title, nullptr);
        AnswerNotices(title);
        title->SetScreenTime(1.0f);
        title->GetMenu()->SetSelection(c.id, true, false);
        Press(SDL_SCANCODE_SPACE);
        RunUntil(c.page, 200, kFrame);
        ASSERT_EQ(tbGameFlow::GetState(), c.page) << c.id;
        // Back once the page takes input.
        for (int32 guard = 0; guard < 20 && !tbGameFlow::IsChangingState(); ++guard) {
            Frames(10);
            Press(SDL_SCANCODE_ESCAPE);
        }
        RunUntil(GAMESTATE_MENU_TITLE, 200, kFrame);
        ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_MENU_TITLE) << c.id;
        Frames(2);
        title = CurrentScreen<TitleMenuEnv>();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->GetMenu()->GetSelectedId(), c.id);
    }
}

TEST_F(TitleMenuEnvTest, IdleReturnsToTheSplashAndEscapeQuits) {
    g_saveRecord.uMessagePromptsViewed = ~0u;
    TitleMenuEnv* title = OpenTitle();
    ASSERT_NE(title, nullptr);
    AnswerNotices(title);
    title->SetIdleTime(299.0f);
    Frames(2);
    EXPECT_FALSE(tbGameFlow::IsChangingState());
    title->SetIdleTime(300.5f);
    Frames(2);
    EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_MENU_SPLASH);
    RunUntil(GAMESTATE_MENU_SPLASH, 120, kFrame);

    title = OpenTitle();
    ASSERT_NE(title, nullptr);
    AnswerNotices(title);
    EXPECT_FALSE(tbMain::IsQuitRequested());
    Press(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(tbMain::IsQuitRequested());
}

TEST_F(TitleMenuEnvTest, UnlockCodeNeedsTheCancelButtonHeldAndRestartsOnAWrongDirection) {
    g_saveRecord.uMessagePromptsViewed = ~0u & ~TitleMenuEnv::kViewed_AllCleared;
    TitleMenuEnv* title = OpenTitle();
    ASSERT_NE(title, nullptr);
    AnswerNotices(title);
    ASSERT_TRUE(title->IsUnlockCodeAllowed());
    auto key = [](const char* direction) {
        if (direction[0] == 'u') return SDL_SCANCODE_UP;
        if (direction[0] == 'd') return SDL_SCANCODE_DOWN;
        if (direction[0] == 'l') return SDL_SCANCODE_LEFT;
        return SDL_SCANCODE_RIGHT;
    };
    // Without the cancel button nothing counts.
    Press(key(TitleMenuEnv::GetUnlockCodeStep(0)));
    EXPECT_EQ(title->GetUnlockCodeStepCount(), 0);
    // Held: two right steps, then a wrong one starts again.
    m_input.Key(SDL_SCANCODE_J, true);
    Frames(1);
    Press(key(TitleMenuEnv::GetUnlockCodeStep(0)));
    Press(key(TitleMenuEnv::GetUnlockCodeStep(1)));
    EXPECT_EQ(title->GetUnlockCodeStepCount(), 2);
    Press(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(title->GetUnlockCodeStepCount(), 0);
    for (int32 i = 0; i < TitleMenuEnv::kUnlockCodeLength; ++i) Press(key(TitleMenuEnv::GetUnlockCodeStep(i)));
    EXPECT_EQ(title->GetUnlockCodeStepCount(), TitleMenuEnv::kUnlockCodeLength);
    m_input.Key(SDL_SCANCODE_J, false);
    Frames(2);
    EXPECT_EQ(title->GetState(), TitleMenuEnv::kState_LeavingAfterCode);
    EXPECT_EQ(g_saveRecord.uCampaignsCleared, 0xFu);
    // The bits the challenge screen and the save upgrade read: the first campaign's, the king's.
    EXPECT_EQ(g_saveRecord.uChallengeUnlocked, uint64(kChallengeUnlock_Gorvin | kChallengeUnlock_Zova));
    EXPECT_EQ(g_saveRecord.uGameTitleLogo, 0u);
    Frames(70);
    EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_MENU_SPLASH);
}

TEST_F(TitleMenuEnvTest, UnlockCodeIsOfferedWhileACampaignOrAChallengeBitIsMissing) {
    const uint64 both = kChallengeUnlock_Gorvin | kChallengeUnlock_Zova;
    const struct {
        uint32 cleared;
        uint64 unlocked;
        bool allowed;
    } cases[] = {
        {0xF, both, false}, {0xF, kChallengeUnlock_Gorvin, true}, {0xF, kChallengeUnlock_Zova, true},
        {0xF, 0x14, true},  // no first-campaign bit among them
        {0x7, both, true},
    };
    for (const auto& c : cases) {
        g_saveRecord.uCampaignsCleared = c.cleared;
        g_saveRecord.uChallengeUnlocked = c.unlocked;
        g_saveRecord.uMessagePromptsViewed = ~0u;
        TitleMenuEnv* title = OpenTitle();
        ASSERT_NE(title, nullptr);
        AnswerNotices(title);
        EXPECT_EQ(title->IsUnlockCodeAllowed(), c.allowed) << c.cleared << " 0x" << std::hex << c.unlocked;
        Enter(GAMESTATE_MENU_SPLASH, 20, kFrame);
    }
}

TEST(TitleMenuEnvLogic, LogoIndexWrapsPastLockedLogoZero) {
    const struct {
        int32 index, direction;
        bool unlocked;
        int32 next;
    } cases[] = {
        {6, +1, false, 1}, {1, -1, false, 6}, {6, +1, true, 0}, {0, -1, true, 6},
        {1, -1, true, 0},  {3, +1, false, 4}, {0, +1, true, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TitleMenuEnv::NextLogoIndex(c.index, c.direction, c.unlocked), c.next)
            << c.index << " " << c.direction << " " << c.unlocked;
    }
}

TEST(TitleMenuEnvLogic, ChallengesClearedNeedEveryBitOfTheCampaign) {
    g_saveRecord = SaveRecord();
    EXPECT_FALSE(TitleMenuEnv::AreChallengesCleared(0));
    int32 last = -1;
    for (int32 i = 0; i < ChallengeTable::GetCount(); ++i) {
        const ChallengeEntry& entry = *ChallengeTable::GetEntry(i);
        if (entry.campaign != 0) continue;
        uint64& word = entry.clearBit < 64 ? g_saveRecord.uChallengeGKFlags : g_saveRecord.uChallengeGKFlags2;
        word |= uint64(1) << (entry.clearBit % 64);
        last = entry.clearBit;
    }
    ASSERT_GE(last, 0);
    EXPECT_TRUE(TitleMenuEnv::AreChallengesCleared(0));
    EXPECT_FALSE(TitleMenuEnv::AreChallengesCleared(1));
    uint64& word = last < 64 ? g_saveRecord.uChallengeGKFlags : g_saveRecord.uChallengeGKFlags2;
    word &= ~(uint64(1) << (last % 64));
    EXPECT_FALSE(TitleMenuEnv::AreChallengesCleared(0));
    g_saveRecord = SaveRecord();
}

TEST_F(TitleMenuEnvTest, AnsweredAllClearedNoticeWaitsWhileAnotherChangeRuns) {
    g_saveRecord.uCampaignsCleared = 0xF;
    g_saveRecord.uMessagePromptsViewed = 0x4 | 0x7F8 | 0x78000;
    TitleMenuEnv* title = OpenTitle();
    ASSERT_NE(title, nullptr);
    for (int32 guard = 0; guard < 200; ++guard) {
        MessagePrompt* prompt = title->GetMessagePrompt();
        if (prompt && prompt->GetKind() == TitleMenuEnv::kNotice_AllCleared) break;
        if (prompt) prompt->Close();
        Frames(1);
    }
    ASSERT_NE(title->GetMessagePrompt(), nullptr);
    ASSERT_EQ(title->GetMessagePrompt()->GetKind(), TitleMenuEnv::kNotice_AllCleared);
    // Another change is under way when the notice is answered: the step waits (the update
    // ends instead of asking again and again) and the complete screen is not asked for.
    tbGameFlow::ChangeState(GAMESTATE_MENU_SPLASH, kTransition_SidesOpen, kTransition_SidesClose);
    title->GetMessagePrompt()->Close();
    Frames(3);
    EXPECT_EQ(title->GetNoticeStep(), 7);
    EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_MENU_SPLASH);
    RunUntil(GAMESTATE_MENU_SPLASH, 200, kFrame);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_MENU_SPLASH);
}

TEST_F(TitleMenuEnvTest, DemoModeStartsFromDefaultsWithItsCheatAndSavesNothing) {
    g_sessionManager.SetFlag(233, true);
    g_saveRecord.uCampaignsCleared = 0xF;
    g_saveRecord.uAchievementPopupAllowed = 1;
    g_saveRecord.uPauseOnLostFocus = 1;
    g_saveSlot.m_rCheatName = 0x1234u;
    g_saveManager.GetInputConfig().bValid = 1;
    TitleMenuEnv* title = OpenTitle();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(g_saveRecord.uCampaignsCleared, 0u);
    EXPECT_EQ(g_saveRecord.uAchievementPopupAllowed, 0u);
    EXPECT_EQ(g_saveRecord.uPauseOnLostFocus, 0u);
    EXPECT_NE(g_saveRecord.uMessagePromptsViewed & TitleMenuEnv::kViewed_Demo, 0u);
    EXPECT_EQ(g_saveManager.GetSlot(0).m_rCheatName, 0x1234u);
    EXPECT_EQ(g_saveManager.GetActiveSlotIndex(), 0u);
    EXPECT_EQ(g_saveManager.GetInputConfig().bValid, 0u);
    EXPECT_FALSE(tbPlatform::GetInstance().IsSavingEnabled());
    g_sessionManager.SetFlag(233, false);
}

TEST_F(TitleMenuEnvTest, TheOptionsMenuKnowsItsTitle) {
    g_saveRecord.uMessagePromptsViewed = ~0u;
    TitleMenuEnv* title = OpenTitle();
    ASSERT_NE(title, nullptr);
    AnswerNotices(title);
    title->SetScreenTime(1.0f);
    title->OnSelectAction(TitleMenuEnv::kEntry_Options);
    Frames(3);
    ASSERT_NE(title->GetOptionsMenu(), nullptr);
    EXPECT_EQ(title->GetOptionsMenu()->GetTitleMenu(), static_cast<tbMenuImplementor*>(title));
    // The logo stands in front of the menus: it goes while the options are up and comes back.
    ASSERT_NE(title->GetLogoAnim(), nullptr);
    // Its sparkles go with it: none is drawn over the pages however long they stay open (each
    // waits at most 3.5 s before it twinkles).
    auto sparkleShown = [&] {
        for (int32 k = 0; k < TitleMenuEnv::kSparkleCount; ++k) {
            const tbAnimComponent* sparkle = title->GetSparkle(k);
            if (sparkle && sparkle->IsVisible() && (sparkle->GetRenderObject().m_tint >> 24) != 0) return true;
        }
        return false;
    };
    bool shownWhileOpen = false;
    for (int32 i = 0; i < 300; ++i) {
        Frames(1);
        shownWhileOpen = shownWhileOpen || sparkleShown();
    }
    EXPECT_FALSE(title->GetLogoAnim()->IsVisible()) << "not over the options' texts";
    EXPECT_FALSE(shownWhileOpen) << "no sparkle over the options' texts";
    title->GetOptionsMenu()->OnSecondaryAction(0);
    for (int32 i = 0; i < 240 && title->GetOptionsMenu(); ++i) Frames(1);
    EXPECT_EQ(title->GetOptionsMenu(), nullptr);
    EXPECT_TRUE(title->GetLogoAnim()->IsVisible());
    bool shownAfter = false;
    for (int32 i = 0; i < 300 && !shownAfter; ++i) {
        Frames(1);
        shownAfter = sparkleShown();
    }
    EXPECT_TRUE(shownAfter) << "the sparkles twinkle again once the options close";
}

}  // namespace TitleMenuEnvTests
