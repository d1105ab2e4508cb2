// The achievements checklist per edition and language: tabs, counts, the pages' slide states,
// scrolling with repeat under a heading and scroll bar that stay put, back from the menu state
// and from the pause menu.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "MenuTestScope.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "devscreens/AchievementPage.h"
#include "devscreens/AchievementRow.h"
#include "devscreens/AchievementsEnv.h"
#include "framework/AchievementDefines.h"
#include "framework/GameEdition.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "menus/MenuVScrollBar.h"
#include "render/tbCamera.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"

namespace AchievementsEnvTests {

namespace {

int32 NoWorlds(int32, int32) { return 0; }

int32 CountKind(uint32 kind) {
    int32 n = 0;
    for (const AchievementDef& def : AchievementDefines::kAchievementTable) n += def.kind == kind ? 1 : 0;
    return n;
}

class AchievementsEnvTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scope.Ok()) << m_scope.Error();
        tbGameFlow::SetWorldFactory(&NoWorlds);
        m_edition = g_gameEdition;
        for (uint32& u : g_saveRecord.uAchievementUnlocked) u = 0;
        g_saveSlot.uPlayerType = 0;
    }
    void TearDown() override {
        m_env.reset();
        g_gameEdition = m_edition;
        for (uint32& u : g_saveRecord.uAchievementUnlocked) u = 0;
        tbPlatform::GetInstance().SetLanguage(0);
    }
    AchievementsEnv& Open(bool fromPause = false) {
        m_env.reset();
        m_env = std::make_unique<AchievementsEnv>(fromPause);
        Frame();
        return *m_env;
    }
    void Frame() {
        m_scope.Frame();
        m_env->Update(MenuTestScope::kStep);
    }
    void Tap(SDL_Scancode key) {
        m_scope.Key(key, true);
        Frame();
        m_scope.Key(key, false);
        Frame();
    }
    void Settle() {
        for (int32 i = 0; i < 120 && m_env->GetPage()->IsSliding(); ++i) Frame();
    }
    static void GoTo(int32 state) {
        tbGameFlow::ChangeState(state, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f);
        Finish();
    }
    static void Finish() {
        for (int32 i = 0; i < 600 && (tbGameFlow::IsChangingState() || tbGameFlow::HasTransition()); ++i)
            tbGameFlow::Update(MenuTestScope::kStep);
    }
    MenuTestScope m_scope;
    std::unique_ptr<AchievementsEnv> m_env;
    int32 m_edition = 0;
};

}  // namespace

TEST_F(AchievementsEnvTest, TabsAndCountsFollowTheEdition) {
    const int32 first = CountKind(0);
    const int32 campaigns = CountKind(0) + CountKind(1) + CountKind(2) + CountKind(3);
    const struct {
        int32 edition;
        int32 tabs;
        int32 editionTotal;
        int32 firstKind;
    } cases[] = {
        {kGameEdition_Collection, 4, campaigns, 0},
        {kGameEdition_Gorvin, 1, first, 0},
        {kGameEdition_Devedid, 1, CountKind(2), 2},
        {kGameEdition_Battle, 0, 0, -1},
    };
    g_saveRecord.uAchievementUnlocked[0] = 1;
    for (const auto& c : cases) {
        g_gameEdition = c.edition;
        AchievementsEnv& env = Open();
        EXPECT_EQ(env.GetTabCount(), c.tabs) << c.edition;
        EXPECT_EQ(env.GetEditionTotal(), c.editionTotal) << c.edition;
        EXPECT_EQ(env.GetArrows() != nullptr, c.tabs > 1) << c.edition;
        EXPECT_EQ(env.GetTotalText() != nullptr, c.tabs > 1) << c.edition;
        EXPECT_STREQ(env.GetTitle()->GetText(), "Feats");
        EXPECT_EQ(env.GetTotal(AchievementsEnv::kBattleSlot), CountKind(AchievementDefines::kKindBattle));
        if (c.tabs == 0) {
            EXPECT_EQ(env.GetPage(), nullptr) << "no campaign, no page";
            Tap(SDL_SCANCODE_RIGHT);
            continue;
        }
        ASSERT_NE(env.GetPage(), nullptr);
        EXPECT_EQ(env.GetPage()->GetKind(), c.firstKind);
        if (c.tabs == 1) {
            EXPECT_FLOAT_EQ(env.GetSubtitle()->GetPosition().y, -10.16f);
            AchievementPage* page = env.GetPage();
            Tap(SDL_SCANCODE_RIGHT);
            EXPECT_EQ(env.GetPage(), page) << "one tab: left and right do nothing";
        } else {
            EXPECT_STREQ(env.GetTotalText()->GetText(), ("Total 1 / " + std::to_string(campaigns) + " (" +
                                                         std::to_string(int32(100.0f / f32(campaigns))) + "%)")
                                                            .c_str());
            EXPECT_STREQ(
                env.GetSubtitle()->GetText(),
                ("1 / " + std::to_string(first) + " (" + std::to_string(int32(100.0f / f32(first))) + "%)").c_str());
        }
    }
}

TEST_F(AchievementsEnvTest, EachCampaignsPageIsHeadedWithItsHerosName) {
    g_gameEdition = kGameEdition_Collection;
    AchievementsEnv& env = Open();
    ASSERT_EQ(env.GetTabCount(), 4);
    const char* const heroes[] = {"Gorvin", "Devove", "Devedid", "Zova"};
    for (int32 kind = 0; kind < 4; ++kind) {
        ASSERT_NE(env.GetPage(), nullptr);
        ASSERT_EQ(env.GetPage()->GetKind(), kind);
        const std::string title = env.GetPage()->GetTitle()->GetText();
        EXPECT_NE(title.find(heroes[kind]), std::string::npos) << "kind " << kind << " headed \"" << title << "\"";
        Tap(SDL_SCANCODE_RIGHT);
        Settle();
    }
}

TEST_F(AchievementsEnvTest, RowsPagesAndScreensByLanguage) {
    const struct {
        int32 language;
        int32 rows;
    } cases[] = {{0, 4}, {9, 3}, {11, 3}, {5, 4}};
    for (const auto& c : cases) {
        tbPlatform::GetInstance().SetLanguage(c.language);
        AchievementsEnv& env = Open();
        EXPECT_EQ(env.GetRowsPerPage(), c.rows) << c.language;
        EXPECT_EQ(env.GetScreens(0), (CountKind(0) + c.rows - 1) / c.rows) << c.language;
        EXPECT_EQ(env.GetPage()->GetRowCount(), c.rows);
    }
    tbPlatform::GetInstance().SetLanguage(0);
    g_saveRecord.uAchievementUnlocked[0] = 1;
    AchievementsEnv& env = Open();
    const AchievementRow* unlocked = env.GetPage()->GetRow(0);
    const AchievementRow* locked = env.GetPage()->GetRow(1);
    EXPECT_EQ(unlocked->GetName()->GetColor(), AchievementRow::kNameUnlocked);
    EXPECT_TRUE(
        unlocked->GetIcon()->IsPlaying(AchievementDefines::kAchievementTable[unlocked->GetIndex()].iconSequence));
    EXPECT_TRUE(locked->GetIcon()->IsPlaying("empty"));
    EXPECT_EQ(locked->GetName()->GetColor(), AchievementRow::kNameLocked);
    EXPECT_EQ(locked->GetDescription()->GetColor(), AchievementRow::kTextLocked);
    EXPECT_TRUE(locked->IsVisible());
}

TEST_F(AchievementsEnvTest, ScrollingWrapsAndPagesSlideThroughTheirStates) {
    AchievementsEnv& env = Open();
    const int32 screens = env.GetScreens(0);
    ASSERT_GT(screens, 1);
    AchievementPage* first = env.GetPage();
    EXPECT_EQ(first->GetState(), AchievementPage::kState_Shown);

    // Up from screen 0 wraps to the last screen, which enters from above.
    Tap(SDL_SCANCODE_UP);
    EXPECT_EQ(env.GetTabScroll(0), screens - 1);
    AchievementPage* last = env.GetPage();
    EXPECT_NE(last, first);
    EXPECT_EQ(last->GetScroll(), screens - 1);
    EXPECT_EQ(last->GetState(), AchievementPage::kState_InFromAbove);
    Settle();
    EXPECT_EQ(last->GetState(), AchievementPage::kState_Shown);
    EXPECT_FLOAT_EQ(last->GetFirstRowPosition().y, AchievementPage::GetFirstRowY());

    // Down on the last screen shows screen 0 entering from below; the old page slides up.
    Tap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(env.GetTabScroll(0), 0);
    EXPECT_EQ(last->GetState(), AchievementPage::kState_OutUp);
    EXPECT_EQ(env.GetPage()->GetState(), AchievementPage::kState_InFromBelow);
    // A press while the page slides is refused.
    AchievementPage* sliding = env.GetPage();
    Tap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(env.GetPage(), sliding);
    Settle();

    // Right moves to the next tab, which slides in from the right.
    Tap(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(env.GetCurrentTab(), 1);
    EXPECT_EQ(env.GetPage()->GetKind(), 1);
    EXPECT_EQ(env.GetPage()->GetState(), AchievementPage::kState_InFromRight);
    Settle();
    Tap(SDL_SCANCODE_LEFT);
    Settle();
    Tap(SDL_SCANCODE_LEFT);
    EXPECT_EQ(env.GetCurrentTab(), 3) << "left from the first tab wraps";
    Settle();
    EXPECT_EQ(env.GetPage()->GetKind(), 3);
}

TEST_F(AchievementsEnvTest, ScrollingMovesOnlyTheRowsTheHeadingAndScrollBarStayPut) {
    AchievementsEnv& env = Open();
    ASSERT_GT(env.GetScreens(0), 2);
    const tbVector3 title = env.GetPage()->GetTitle()->GetPosition();
    const tbVector3 bar = env.GetPage()->GetScrollBar()->GetTransform().GetPosition();
    ASSERT_GT(bar.x, -20.0f) << "a page of several screens shows its bar on the screen";
    for (SDL_Scancode key : {SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_UP}) {
        SCOPED_TRACE(key);
        Tap(key);
        AchievementPage* page = env.GetPage();
        for (int32 i = 0; i < 120 && page->IsSliding(); ++i) {
            EXPECT_EQ(page->GetTitle()->GetPosition(), title) << "frame " << i << " of the slide";
            EXPECT_EQ(page->GetScrollBar()->GetTransform().GetPosition(), bar) << "frame " << i;
            Frame();
        }
        ASSERT_EQ(page->GetState(), AchievementPage::kState_Shown);
        EXPECT_EQ(page->GetTitle()->GetPosition(), title);
        EXPECT_TRUE(page->GetTitle()->IsVisible());
        EXPECT_EQ(page->GetScrollBar()->GetTransform().GetPosition(), bar);
        EXPECT_TRUE(page->GetScrollBar()->IsVisible());
    }
    EXPECT_EQ(env.GetTabScroll(0), 1);
    // A tab's page slides in sideways with its heading and comes to rest at the same place.
    Tap(SDL_SCANCODE_RIGHT);
    Settle();
    EXPECT_EQ(env.GetPage()->GetTitle()->GetPosition(), title);
}

TEST_F(AchievementsEnvTest, RepeatPassesOnceThenAfterTheDelayThenEveryStep) {
    AchievementsEnv& env = Open();
    std::vector<int32> passes;
    for (int32 frame = 0; frame < 60; ++frame)
        if (env.ApplyRepeat(AchievementsEnv::kDown, true, MenuTestScope::kStep)) passes.push_back(frame);
    // Frame 0, then past 0.3 s (about frame 18), then every 0.125 s (7.5 frames).
    ASSERT_GE(passes.size(), 4u);
    EXPECT_EQ(passes[0], 0);
    EXPECT_NEAR(passes[1], 18, 1);
    EXPECT_NEAR(passes[2] - passes[1], 8, 1);
    EXPECT_NEAR(passes[3] - passes[2], 7.5, 1);
    EXPECT_FALSE(env.ApplyRepeat(AchievementsEnv::kDown, false, MenuTestScope::kStep));
    EXPECT_TRUE(env.ApplyRepeat(AchievementsEnv::kDown, true, MenuTestScope::kStep)) << "a release starts over";
}

TEST_F(AchievementsEnvTest, BackLeavesToTheScreenItCameFrom) {
    GoTo(GAMESTATE_BATTLE_TITLE);
    GoTo(GAMESTATE_MENU_ACHIEVEMENTS);
    Open();
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(m_env->IsExiting());
    EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_BATTLE_TITLE);
    Finish();

    GoTo(GAMESTATE_MENU_SPLASH);
    GoTo(GAMESTATE_MENU_ACHIEVEMENTS);
    Open();
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_MENU_TITLE);
    Finish();

    // From the pause menu while playing the reaper: the reaper's page first, and back only
    // raises the flag the pause menu polls.
    g_saveSlot.uPlayerType = 2;
    AchievementsEnv& paused = Open(true);
    EXPECT_EQ(paused.GetPage()->GetKind(), 2);
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(paused.IsExiting());
    EXPECT_FALSE(tbGameFlow::IsChangingState());

    // With no campaign at all, back still leaves.
    g_gameEdition = kGameEdition_Battle;
    Open();
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(m_env->IsExiting());
}

TEST_F(AchievementsEnvTest, TheTextsBuiltInCodeStandOnWholePixels) {
    // Filtered glyphs off the pixel grid blur white letters into greys on the magnified screen.
    g_gameEdition = kGameEdition_Gorvin;
    for (uint32& u : g_saveRecord.uAchievementUnlocked) u = ~0u;
    AchievementsEnv& env = Open();
    ASSERT_NE(env.GetPage(), nullptr);
    Settle();
    for (int32 i = 0; i < 3; ++i) Frame();
    m_scope.Draw({&passScreenOverlay});
    const auto greyAround = [&](const tbTextComponent* text, int32* white) {
        const tbVector3 at = text->GetPosition();
        const f32 left = at.x - text->GetTextWidth() - 0.5f, right = at.x + text->GetTextWidth() + 0.5f;
        const f32 bottom = at.y - text->GetTextHeight() - 0.3f, top = at.y + text->GetTextHeight() + 0.3f;
        *white = m_scope.CountColour(left, bottom, right, top, 0xFFFFFF);
        return m_scope.CountGrey(left, bottom, right, top);
    };
    const struct {
        const char* what;
        const tbTextComponent* text;
    } cases[] = {
        {"the page's heading", env.GetPage()->GetTitle()},
        {"the page's count", env.GetSubtitle()},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.text, nullptr) << c.what;
        int32 white = 0;
        EXPECT_EQ(greyAround(c.text, &white), 0) << c.what;
        EXPECT_GT(white, 20) << c.what << ": drawn";
    }
}

TEST_F(AchievementsEnvTest, OverAMapThePageStandsWhereTheTitleShowsIt) {
    // A map binds its own camera, looking off the origin, to the overlay pass; the page opened
    // from its pause menu must still be laid out on the screen's view, or its left arrow is cut
    // off at the screen's edge.
    g_gameEdition = kGameEdition_Collection;
    tbCamera* const before[] = {passScreenOverlay.GetCamera(0), passScreenOverlay.GetCamera(1)};
    const auto drawn = [&](int32* arrow, int32* heading) {
        Settle();
        for (int32 i = 0; i < 3; ++i) Frame();
        m_scope.Draw({&passScreenOverlay});
        *arrow = m_scope.CountLit(-20.0f, -2.5f, -17.0f, 2.5f);
        const tbTextComponent* title = m_env->GetPage()->GetTitle();
        const tbVector3 at = title->GetPosition();
        *heading =
            m_scope.CountColour(at.x - title->GetTextWidth() - 0.5f, at.y - title->GetTextHeight() - 0.3f,
                                at.x + title->GetTextWidth() + 0.5f, at.y + title->GetTextHeight() + 0.3f, 0xFFFFFF);
    };
    for (int32 slot = 0; slot < 2; ++slot) passScreenOverlay.SetCamera(&screenCamera, slot);
    ASSERT_NE(Open().GetArrows(), nullptr);
    int32 titleArrow = 0, titleHeading = 0;
    drawn(&titleArrow, &titleHeading);
    ASSERT_GT(titleArrow, 0) << "the left arrow is drawn";
    ASSERT_GT(titleHeading, 20);

    tbCamera map;
    map.SetupScreenCamera(40.0f, 24.0f);
    map.SetEye(tbVector3(2.8f, 0.0f, -100.0f));
    map.SetCameraPosition(tbVector3(2.8f, 0.0f, 0.0f));
    map.BuildMatrices();
    for (int32 slot = 0; slot < 2; ++slot) passScreenOverlay.SetCamera(&map, slot);
    Open(true);
    int32 pausedArrow = 0, pausedHeading = 0;
    drawn(&pausedArrow, &pausedHeading);
    EXPECT_EQ(pausedArrow, titleArrow);
    EXPECT_EQ(pausedHeading, titleHeading);
    // Leaving gives the map its camera back.
    m_env.reset();
    EXPECT_EQ(passScreenOverlay.GetCamera(0), &map);
    EXPECT_EQ(passScreenOverlay.GetCamera(1), &map);
    for (int32 slot = 0; slot < 2; ++slot) passScreenOverlay.SetCamera(before[slot], slot);
}

}  // namespace AchievementsEnvTests
