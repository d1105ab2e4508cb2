// The challenge screen: tabs and counts by edition and finished campaigns, the entries' texts,
// colours and locks, the input repeat, scrolling with its refusals, the tabs' wrap, the start
// prompt opening, closing and starting its challenge with the keys it names, its texts inside its
// frame, and the medal of a first clear.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "GlyphActions.h"
#include "MenuTestScope.h"
#include "ScreenSweep.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/GameEdition.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/TiledRectAnim.h"
#include "input/tbInput.h"
#include "frontend/ChallengeEnv.h"
#include "frontend/ChallengeList.h"
#include "frontend/ChallengeListEntry.h"
#include "frontend/ChallengePrompt.h"
#include "minigames/ChallengeManager.h"
#include "minigames/ChallengeTable.h"
#include "render/tbRenderPass.h"
#include "text/tbTextComponent.h"

namespace ChallengeEnvTests {

namespace {

int32 ChallengeEnvNoWorlds(int32, int32) { return 0; }

int32 RowsOf(int32 campaign) {
    int32 n = 0;
    for (int32 i = 0; i < ChallengeTable::GetCount(); ++i) n += ChallengeTable::GetEntry(i)->campaign == campaign;
    return n;
}

/// Clears the row's challenge in the save data.
void Clear(int32 row) {
    const ChallengeEntry* e = ChallengeTable::GetEntry(row);
    SaveData::SetChallengeCleared(true, e->campaign, e->clearBit);
}

class ChallengeEnvTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scope.Ok()) << m_scope.Error();
        tbGameFlow::SetWorldFactory(&ChallengeEnvNoWorlds);
        m_edition = g_gameEdition;
        g_gameEdition = kGameEdition_Collection;
        g_saveRecord = SaveRecord();
        g_newChallengeClear = -1;
        GoTo(GAMESTATE_MENU_TITLE);
        GoTo(GAMESTATE_MENU_CHALLENGE);
    }
    void TearDown() override {
        m_env.reset();
        g_gameEdition = m_edition;
        g_saveRecord = SaveRecord();
        g_newChallengeClear = -1;
    }
    ChallengeEnv& Open() {
        m_env.reset();
        m_env = std::make_unique<ChallengeEnv>(false);
        Frame();
        m_scope.TakeSounds();
        return *m_env;
    }
    void Frame() {
        m_scope.Frame();
        m_env->Update(MenuTestScope::kStep);
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) Frame();
    }
    void Tap(SDL_Scancode key) {
        m_scope.Key(key, true);
        Frame();
        m_scope.Key(key, false);
        Frame();
    }
    /// Frames until the list stands still (or 200 frames).
    void Settle() {
        for (int32 i = 0; i < 200 && m_env->GetList() && m_env->GetList()->GetState() != ChallengeList::kState_Idle;
             ++i)
            Frame();
    }
    std::vector<int32> Events() {
        std::vector<int32> events;
        for (const MenuTestScope::Sound& s : m_scope.TakeSounds()) events.push_back(s.event);
        return events;
    }
    static bool Has(const std::vector<int32>& events, int32 event) {
        return std::find(events.begin(), events.end(), event) != events.end();
    }
    /// The flow comes back to the screen from a challenge, which keeps the selection.
    static void ReturnFromChallenge() {
        GoTo(GAMESTATE_CHALLENGE_01);
        GoTo(GAMESTATE_MENU_CHALLENGE);
    }
    static void GoTo(int32 state) {
        tbGameFlow::ChangeState(state, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f);
        for (int32 i = 0; i < 600 && (tbGameFlow::IsChangingState() || tbGameFlow::HasTransition()); ++i)
            tbGameFlow::Update(MenuTestScope::kStep);
    }

    MenuTestScope m_scope;
    std::unique_ptr<ChallengeEnv> m_env;
    int32 m_edition = 0;
};

TEST_F(ChallengeEnvTest, TabsAndCountsFollowTheEditionAndTheFinishedCampaigns) {
    const int32 first = RowsOf(0), alchemist = RowsOf(1);
    const struct {
        int32 edition;
        uint32 cleared;
        int32 tabs;
        int32 available;
        int32 firstCampaign;
    } cases[] = {
        {kGameEdition_Collection, 0x3u, 2, first + alchemist, 0},
        {kGameEdition_Collection, 0x2u, 1, alchemist, 1},
        {kGameEdition_Gorvin, 0xFu, 1, first, 0},
        {kGameEdition_Collection, 0x0u, 0, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edition * 100 + int32(c.cleared));
        g_gameEdition = c.edition;
        g_saveRecord = SaveRecord();
        g_saveRecord.uCampaignsCleared = c.cleared;
        Clear(0);
        Clear(1);
        Clear(30);  // campaign 1
        Clear(60);  // campaign 2: counted as cleared though its campaign has no tab
        ChallengeEnv& env = Open();
        EXPECT_EQ(env.GetTabCount(), c.tabs);
        EXPECT_EQ(env.GetAvailable(), c.available);
        EXPECT_EQ(env.GetCleared(), 4);
        EXPECT_EQ(env.GetArrows() != nullptr, c.tabs > 1);
        EXPECT_EQ(env.GetTotal() != nullptr, c.tabs > 1);
        EXPECT_STREQ(env.GetTitle()->GetText(), "CHALLENGES");
        if (c.tabs == 0) {
            EXPECT_EQ(env.GetList(), nullptr) << "no finished campaign, no list";
            ASSERT_NE(env.GetEmptyNote(), nullptr) << "a note says why the screen is empty";
            EXPECT_STREQ(env.GetEmptyNote()->GetText(),
                         "Finish a campaign to open its challenges.\n\n<b menuaction=cancelMenu></b> Back");
            Tap(SDL_SCANCODE_J);
            EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_MENU_TITLE) << "back still leaves";
            GoTo(GAMESTATE_MENU_CHALLENGE);
            continue;
        }
        ASSERT_NE(env.GetList(), nullptr);
        EXPECT_EQ(env.GetEmptyNote(), nullptr);
        EXPECT_EQ(env.GetList()->GetCampaign(), c.firstCampaign);
        const int32 rows = RowsOf(c.firstCampaign);
        const int32 clearedHere = c.firstCampaign == 0 ? 2 : 1;
        EXPECT_STREQ(env.GetSubtitle()->GetText(), (std::to_string(clearedHere) + " / " + std::to_string(rows) + " (" +
                                                    std::to_string(ChallengeEnv::Percent(clearedHere, rows)) + "%)")
                                                       .c_str());
        if (c.tabs > 1) {
            EXPECT_STREQ(env.GetTotal()->GetText(), ("Total 4 / " + std::to_string(c.available) + " (" +
                                                     std::to_string(ChallengeEnv::Percent(4, c.available)) + "%)")
                                                        .c_str());
        }
    }
    EXPECT_EQ(ChallengeEnv::Percent(3, 0), 0) << "an empty denominator shows 0";
}

TEST_F(ChallengeEnvTest, BackFromAChallengeListsItsCampaignThoughNoneIsFinished) {
    g_saveRecord.uCampaignsCleared = 0;
    ReturnFromChallenge();
    ChallengeEnv& env = Open();
    const int32 campaign = ChallengeTable::FindByState(GAMESTATE_CHALLENGE_01)->campaign;
    EXPECT_EQ(env.GetTabCount(), 1);
    ASSERT_NE(env.GetList(), nullptr) << "not the title alone";
    EXPECT_EQ(env.GetList()->GetCampaign(), campaign);
    EXPECT_EQ(env.GetList()->GetEntryCount(), RowsOf(campaign));
}

TEST_F(ChallengeEnvTest, EntriesShowNumbersBossNamesMedalsAndLocks) {
    g_saveRecord.uCampaignsCleared = 0x1u;
    Clear(0);
    ChallengeEnv& env = Open();
    ChallengeList* list = env.GetList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetEntryCount(), RowsOf(0));
    const ChallengeListEntry* numbered = list->GetEntry(1);
    const ChallengeListEntry* boss = list->GetEntry(10);
    const ChallengeListEntry* locked = list->GetEntry(26);
    EXPECT_EQ(std::string(numbered->GetText()->GetText()).rfind("2 - ", 0), 0u) << numbered->GetText()->GetText();
    EXPECT_EQ(std::string(boss->GetText()->GetText()).find(" - "), std::string::npos) << boss->GetText()->GetText();
    EXPECT_TRUE(locked->IsLocked());
    EXPECT_STREQ(locked->GetText()->GetText(), "???");
    // The name and the frame are drawn in the entry's colour.
    const auto drawnIn = [](const ChallengeListEntry* entry, uint32 colour) {
        EXPECT_EQ(entry->GetColour(), colour);
        EXPECT_EQ(entry->GetText()->GetColor(), colour);
        EXPECT_EQ(entry->GetFrame()->GetRenderObject().m_tint, colour);
    };
    drawnIn(locked, ChallengeListEntry::kLockedColour);
    EXPECT_EQ(list->GetEntry(0)->GetMedal()->GetFrame(), 1) << "a cleared row's medal is lit";
    EXPECT_EQ(numbered->GetMedal()->GetFrame(), 0);
    drawnIn(list->GetEntry(0), list->GetHighlightColour());
    drawnIn(numbered, ChallengeListEntry::kWhite);
    // A locked entry's highlight is its colour dimmed toward black.
    ChallengeListEntry* lockedEntry = list->GetEntry(26);
    lockedEntry->SetHighlight(0xFF0000FFu, true);
    drawnIn(lockedEntry, ChallengeListEntry::Dim(0xFF0000FFu, 0.6f));
    lockedEntry->SetHighlight(0xFF0000FFu, false);
    drawnIn(lockedEntry, ChallengeListEntry::kLockedColour);

    // The unlock bit opens the three guest challenges; the king's card challenge has its own.
    g_saveRecord.uChallengeUnlocked = kChallengeUnlock_Gorvin;
    ChallengeEnv& again = Open();
    for (int32 i = 26; i <= 28; ++i) EXPECT_FALSE(again.GetList()->GetEntry(i)->IsLocked()) << i;
}

TEST_F(ChallengeEnvTest, AnEntrysNameIsDrawnInsideItsFrame) {
    g_saveRecord.uCampaignsCleared = 0x1u;
    ChallengeEnv& env = Open();
    ChallengeListEntry* entry = env.GetList()->GetEntry(1);
    ASSERT_NE(entry, nullptr);
    // Light grey or brighter over the frame's inside left of the medal (the frame's own
    // colours are darker), the name shown and hidden.
    const tbVector3 at = entry->GetPosition();
    const auto brightInFrame = [&](bool nameShown) {
        entry->GetText()->SetVisible(nameShown);
        Frame();
        m_scope.Draw({&passScreenOverlay});
        int32 bright = 0;
        for (f32 y = at.y - 3.0f; y < at.y - 0.2f; y += 0.1f) {
            for (f32 x = at.x + 1.6f; x < at.x + 24.0f; x += 0.1f) {
                const uint32 p = m_scope.At(x, y);
                const uint32 darkest = std::min({p >> 16, (p >> 8) & 0xFFu, p & 0xFFu});
                bright += darkest > 0x90u ? 1 : 0;
            }
        }
        return bright;
    };
    const int32 without = brightInFrame(false);
    EXPECT_GT(brightInFrame(true), without + 20) << "the name shows on the frame";
}

TEST_F(ChallengeEnvTest, TheRowScrolledAboveTheListIsHiddenUnderTheTitleBand) {
    g_saveRecord.uCampaignsCleared = 0x1u;
    ChallengeEnv& env = Open();
    for (int32 i = 0; i < 4; ++i) Tap(SDL_SCANCODE_DOWN);
    Settle();
    ASSERT_EQ(ChallengeList::GetTopRow(0), 1);
    ChallengeListEntry* above = env.GetList()->GetEntry(0);
    ASSERT_TRUE(above->IsShown()) << "the row above stays shown for the next scroll";
    // Over the band (down to 6.72) the row adds nothing; the top row in view shows.
    const tbVector3 at = above->GetPosition();
    const auto lit = [&](bool rowShown) {
        above->Show(rowShown);
        Frame();
        m_scope.Draw({&passScreenOverlay});
        return std::make_pair(m_scope.CountLit(-20.0f, 6.8f, 20.0f, at.y),
                              m_scope.CountLit(-20.0f, at.y - 6.8f, 20.0f, at.y - 3.6f));
    };
    const auto hidden = lit(false);
    const auto shown = lit(true);
    EXPECT_EQ(shown.first, hidden.first);
    EXPECT_GT(shown.second, 0) << "the top row in view is drawn";
}

TEST_F(ChallengeEnvTest, HeldInputsRepeatAfterTheirFirstDelay) {
    g_saveRecord.uCampaignsCleared = 0x1u;
    ChallengeEnv& env = Open();
    std::vector<int32> counted;
    for (int32 frame = 1; frame <= 40; ++frame) {
        if (env.FilterRepeat(ChallengeEnv::kInput_Down, true, MenuTestScope::kStep)) counted.push_back(frame);
    }
    // Eighteen frames of 1/60 s run just past 0.3 s, seven and a half past 0.125 s.
    EXPECT_EQ(counted, (std::vector<int32>{1, 19, 27, 35}));
    EXPECT_FALSE(env.FilterRepeat(ChallengeEnv::kInput_Down, false, MenuTestScope::kStep));
    EXPECT_TRUE(env.FilterRepeat(ChallengeEnv::kInput_Down, true, MenuTestScope::kStep)) << "a release starts over";
}

TEST_F(ChallengeEnvTest, ScrollingRefusesPastTheEndsAndTabsWrap) {
    g_saveRecord.uCampaignsCleared = 0x3u;
    ChallengeEnv& env = Open();
    ChallengeList* list = env.GetList();
    Tap(SDL_SCANCODE_UP);
    EXPECT_TRUE(Has(Events(), 253)) << "the first row refuses up";
    for (int32 i = 0; i < 3; ++i) Tap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(list->GetState(), int32(ChallengeList::kState_Idle));
    EXPECT_EQ(ChallengeList::GetSelectedRow(0), 3);
    Tap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(list->GetState(), int32(ChallengeList::kState_ScrollDown)) << "the fifth row scrolls the list";
    Settle();
    EXPECT_EQ(ChallengeList::GetTopRow(0), 1);
    for (int32 i = 0; i < 3; ++i) Tap(SDL_SCANCODE_UP);
    EXPECT_EQ(ChallengeList::GetSelectedRow(0), 1);
    Tap(SDL_SCANCODE_UP);
    EXPECT_EQ(list->GetState(), int32(ChallengeList::kState_ScrollUp));
    Settle();
    EXPECT_EQ(ChallengeList::GetTopRow(0), 0);
    Events();

    // Two tabs: right twice comes back to the first.
    Tap(SDL_SCANCODE_RIGHT);
    EXPECT_TRUE(Has(Events(), ChallengeEnv::kTabSound));
    EXPECT_EQ(ChallengeEnv::GetSelectedTab(), 1);
    EXPECT_EQ(list->GetState(), int32(ChallengeList::kState_LeaveLeft));
    EXPECT_EQ(env.GetList()->GetCampaign(), 1);
    Settle();
    Tap(SDL_SCANCODE_RIGHT);
    Settle();
    EXPECT_EQ(ChallengeEnv::GetSelectedTab(), 0);
    EXPECT_EQ(env.GetList()->GetCampaign(), 0);
    EXPECT_TRUE(env.GetPortrait(0) != nullptr);

    // The last row refuses down; the kept row comes back on the next visit.
    for (int32 i = 0; i < RowsOf(0) + 2; ++i) {
        Tap(SDL_SCANCODE_DOWN);
        Settle();
    }
    EXPECT_EQ(ChallengeList::GetSelectedRow(0), RowsOf(0) - 1);
    EXPECT_TRUE(Has(Events(), 253));
    ReturnFromChallenge();
    Open();
    EXPECT_EQ(ChallengeList::GetSelectedRow(0), RowsOf(0) - 1);
    const ChallengeList* kept = m_env->GetList();
    EXPECT_EQ(kept->GetEntry(RowsOf(0) - 1)->GetColour(), ChallengeListEntry::Dim(kept->GetHighlightColour(), 0.6f))
        << "the last row is a locked one: its highlight is dimmed";
}

TEST_F(ChallengeEnvTest, ThePromptOpensClosesAndStartsItsChallenge) {
    g_saveRecord.uCampaignsCleared = 0x1u;
    ChallengeEnv& env = Open();
    ChallengeList* list = env.GetList();
    Tap(SDL_SCANCODE_K);
    ChallengePrompt* prompt = list->GetPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(list->IsBusy());
    EXPECT_EQ(prompt->GetState(), int32(ChallengePrompt::kState_Opening));
    Tap(SDL_SCANCODE_K);
    EXPECT_FALSE(tbGameFlow::IsChangingState()) << "a confirm while the frame opens does nothing";
    for (int32 i = 0; i < 120 && prompt->GetState() == ChallengePrompt::kState_Opening; ++i) Frame();
    ASSERT_EQ(prompt->GetState(), int32(ChallengePrompt::kState_Waiting));
    ASSERT_NE(prompt->GetTitle(), nullptr);
    Tap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(ChallengeList::GetSelectedRow(0), 0) << "the list takes no input under the prompt";

    Tap(SDL_SCANCODE_J);
    EXPECT_EQ(prompt->GetState(), int32(ChallengePrompt::kState_Closing));
    EXPECT_FALSE(tbGameFlow::IsChangingState()) << "back starts nothing, nor leaves the screen";
    for (int32 i = 0; i < 120 && list->GetPrompt(); ++i) Frame();
    EXPECT_EQ(list->GetPrompt(), nullptr) << "a closed prompt is deleted";
    EXPECT_FALSE(list->IsBusy());

    Tap(SDL_SCANCODE_K);
    prompt = list->GetPrompt();
    ASSERT_NE(prompt, nullptr);
    for (int32 i = 0; i < 120 && prompt->GetState() == ChallengePrompt::kState_Opening; ++i) Frame();
    Tap(SDL_SCANCODE_K);
    EXPECT_EQ(prompt->GetState(), int32(ChallengePrompt::kState_Starting));
    EXPECT_EQ(tbGameFlow::GetNextState(), ChallengeTable::GetEntry(0)->state);
}

TEST_F(ChallengeEnvTest, ThePromptsTextsStandInsideItsFrameAndTheKeysItNamesDoWhatTheySay) {
    g_saveRecord.uCampaignsCleared = 0x1u;
    ChallengeEnv& env = Open();
    ChallengeList* list = env.GetList();
    tbController* controller = tbInput::GetControllerForPlayer(0);
    ASSERT_NE(controller, nullptr);
    const auto open = [&] {
        Tap(SDL_SCANCODE_K);
        ChallengePrompt* prompt = list->GetPrompt();
        for (int32 i = 0; i < 120 && prompt && prompt->GetState() == ChallengePrompt::kState_Opening; ++i) Frame();
        Frames(2);
        return prompt;
    };
    ChallengePrompt* prompt = open();
    ASSERT_NE(prompt, nullptr);
    ASSERT_EQ(prompt->GetState(), int32(ChallengePrompt::kState_Waiting));
    // Only the prompt's own frame and texts: the list behind it is the screen's.
    std::vector<const tbRenderObject*> own = {&prompt->GetFrame()->GetRenderObject()};
    for (tbTextComponent* text :
         {prompt->GetTitle(), prompt->GetDescription(), prompt->GetConfirmHint(), prompt->GetBackHint()})
        own.push_back(&text->GetRenderObject());
    std::vector<ScreenSweep::Item> items;
    for (const ScreenSweep::Item& item : ScreenSweep::Collect()) {
        if (std::find(own.begin(), own.end(), item.object) != own.end()) items.push_back(item);
    }
    ASSERT_EQ(items.size(), own.size()) << "the frame and its four texts are drawn";
    EXPECT_EQ(ScreenSweep::Report("the challenge prompt", ScreenSweep::Faults(items)), "");
    // Each text stands inside the frame's border, a tile in from its outline.
    const ScreenSweep::Item& frame = items[0];
    const f32 tile = (frame.rect.right - frame.rect.left) / f32(prompt->GetFrame()->GetWidth());
    for (size_t i = 1; i < items.size(); ++i) {
        const ScreenSweep::Rect& r = items[i].rect;
        EXPECT_GE(r.left, frame.rect.left + tile) << items[i].label;
        EXPECT_LE(r.right, frame.rect.right - tile) << items[i].label;
        EXPECT_GE(r.bottom, frame.rect.bottom + tile) << items[i].label;
        EXPECT_LE(r.top, frame.rect.top - tile) << items[i].label;
    }
    // The hints name the menu's confirm key (Return, "ENT") and the back key (J); each does it.
    EXPECT_EQ(GlyphActions(*prompt->GetConfirmHint(), *controller), "selectMenu");
    EXPECT_EQ(GlyphActions(*prompt->GetBackHint(), *controller), "buttonB");
    Tap(SDL_SCANCODE_J);
    EXPECT_EQ(prompt->GetState(), int32(ChallengePrompt::kState_Closing)) << "J goes back";
    for (int32 i = 0; i < 120 && list->GetPrompt(); ++i) Frame();
    prompt = open();
    ASSERT_NE(prompt, nullptr);
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_EQ(prompt->GetState(), int32(ChallengePrompt::kState_Starting)) << "Return starts the challenge";
    EXPECT_EQ(tbGameFlow::GetNextState(), ChallengeTable::GetEntry(0)->state);
}

TEST_F(ChallengeEnvTest, AFirstClearPlaysTheMedalAndSavesOnce) {
    g_saveRecord.uCampaignsCleared = 0x1u;
    ReturnFromChallenge();
    ChallengeList::SetSelection(0, 4, 1);
    Clear(4);
    g_newChallengeClear = 4;
    ChallengeEnv& env = Open();
    EXPECT_EQ(g_newChallengeClear, -1) << "the screen takes the clear once";
    ChallengeList* list = env.GetList();
    ChallengeListEntry* entry = list->GetEntry(4);
    EXPECT_EQ(list->GetState(), int32(ChallengeList::kState_NewClear));
    EXPECT_EQ(entry->GetMedal()->GetFrame(), 0) << "the medal starts unlit";
    ASSERT_NE(list->GetSparkle(0), nullptr);
    EXPECT_TRUE(list->GetSparkle(5)->IsVisible());
    std::vector<int32> events;
    for (int32 i = 0; i < 150 && list->GetState() == ChallengeList::kState_NewClear; ++i) {
        Frame();
        for (int32 e : Events()) events.push_back(e);
    }
    EXPECT_EQ(list->GetState(), int32(ChallengeList::kState_Idle));
    EXPECT_TRUE(Has(events, 163));
    EXPECT_TRUE(Has(events, 384));
    EXPECT_TRUE(entry->GetMedal()->IsPlaying("gold"));
    EXPECT_FALSE(list->GetSparkle(0)->IsVisible());
    EXPECT_EQ(entry->GetColour(), list->GetHighlightColour());

    Open();
    EXPECT_EQ(m_env->GetList()->GetState(), int32(ChallengeList::kState_Idle)) << "the next visit plays nothing";

    // A clear of a challenge not picked from the list (the selection elsewhere) plays on its
    // own row, which the list selects and scrolls to.
    ReturnFromChallenge();
    ChallengeList::SetSelection(0, 0, 0);
    Clear(4);
    g_newChallengeClear = 4;
    Open();
    EXPECT_EQ(ChallengeList::GetSelectedRow(0), 4);
    EXPECT_EQ(m_env->GetList()->GetState(), int32(ChallengeList::kState_NewClear));
    EXPECT_EQ(m_env->GetList()->GetEntry(4)->GetMedal()->GetFrame(), 0) << "the cleared row's medal plays";

    // A row outside the table plays nothing and is dropped.
    g_newChallengeClear = ChallengeTable::GetCount();
    Open();
    EXPECT_EQ(m_env->GetList()->GetState(), int32(ChallengeList::kState_Idle));
    EXPECT_EQ(g_newChallengeClear, -1);
}

}  // namespace

}  // namespace ChallengeEnvTests
