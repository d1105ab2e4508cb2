// The stage tally over the sample data: its sums and bounds, and a run through every step to
// the level map, by skip presses and by waiting.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>

#include "FrontendScreens.h"
#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/SessionManager.h"
#include "frontend/TallyMenuEnv.h"
#include "objects/DoroDoduzuConfettiHorn.h"
#include "text/tbTextComponent.h"
#include "tbTestFrame.h"

namespace TallyMenuEnvTests {

namespace {

struct Figures {
    int32 enemies, deaths, gold;
};

class TallyMenuEnvTest : public SampleGameTest {
protected:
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
    static void SetFigures(int32 player, const Figures& f) {
        PlayerStageRecord& r = g_sessionManager.GetPlayerRecord(player);
        r.m_enemiesDefeated = f.enemies;
        r.m_deaths = f.deaths;
        r.m_money = f.gold;
    }
    TallyMenuEnv* Open(const Figures& one, const Figures& two) {
        SetFigures(0, one);
        SetFigures(1, two);
        Enter(GAMESTATE_MENU_STAGE_TALLY, 60, kFrame);
        return CurrentScreen<TallyMenuEnv>();
    }
    /// Frames until the tally stands in `state`; false when it never does.
    bool WaitFor(int32 state, int32 frames) {
        for (int32 i = 0; i < frames; ++i) {
            TallyMenuEnv* tally = CurrentScreen<TallyMenuEnv>();
            if (!tally) return false;
            if (tally->GetState() == state) return true;
            Frames(1);
        }
        return false;
    }
};

TEST(TallyMenuEnvTables, SumsClampAtZeroAfterEachCategory) {
    const struct {
        Figures f;
        int32 score;
    } cases[] = {
        {{0, 0, 0}, 0}, {{3, 0, 0}, 1800},         {{0, 5, 0}, 0}, {{2, 1, 100}, 300}, {{0, 1, 1000}, 3000},
        {{1, 3, 0}, 0}, {{200, 0, 20000}, 180000},
    };
    for (const auto& c : cases) {
        const int32 values[TallyMenuEnv::kTallyCategoryCount] = {c.f.enemies, c.f.deaths, c.f.gold};
        EXPECT_EQ(TallyMenuEnv::SumScore(values), c.score) << c.f.enemies << " " << c.f.deaths << " " << c.f.gold;
    }
    EXPECT_EQ(TallyMenuEnv::GetWeight(TallyMenuEnv::kTallyCategoryCount), 0);
    EXPECT_EQ(TallyMenuEnv::PickWinner(300, 750), 1);
    EXPECT_EQ(TallyMenuEnv::PickWinner(750, 300), 0);
    EXPECT_EQ(TallyMenuEnv::PickWinner(500, 500), 0);
}

TEST(TallyMenuEnvTables, CountingNeverTakesLongerThanThreeSeconds) {
    const struct {
        int32 category, largest;
    } cases[] = {{TallyMenuEnv::kTallyCategory_Gold, 9000},
                 {TallyMenuEnv::kTallyCategory_Enemies, 400},
                 {TallyMenuEnv::kTallyCategory_Deaths, 50}};
    for (const auto& c : cases) {
        const f32 end = TallyMenuEnv::kCountDelay + TallyMenuEnv::kCountBound;
        EXPECT_GE(TallyMenuEnv::GetCountValue(end, c.category, c.largest), f32(c.largest)) << c.category;
        EXPECT_LT(TallyMenuEnv::GetCountValue(TallyMenuEnv::kCountDelay + 0.1f, c.category, c.largest), f32(c.largest))
            << c.category;
    }
    // Small figures count at their own rate, not the bound's.
    EXPECT_NEAR(TallyMenuEnv::GetCountValue(1.4f, TallyMenuEnv::kTallyCategory_Gold, 20), 60.0f * 13.0f, 0.5f);
}

TEST_F(TallyMenuEnvTest, MaxScoreIsBoundedAndPedestalsStartLow) {
    const struct {
        Figures one, two;
        int32 max;
    } cases[] = {{{1, 0, 0}, {0, 0, 10}, 5000}, {{5, 0, 1000}, {0, 0, 0}, 6000}, {{200, 0, 0}, {0, 0, 0}, 99999}};
    for (const auto& c : cases) {
        TallyMenuEnv* tally = Open(c.one, c.two);
        ASSERT_NE(tally, nullptr);
        EXPECT_EQ(tally->GetMaxScore(), c.max) << c.max;
        EXPECT_EQ(tally->GetPedestalFraction(0), 0.0f);
        Enter(GAMESTATE_MENU_CALIBRATE, 60, kFrame);
    }
}

TEST_F(TallyMenuEnvTest, ASkipPerStepEndsEachStepAndTheWinnerGoesOnToTheMap) {
    TallyMenuEnv* tally = Open({2, 1, 100}, {1, 0, 50});
    ASSERT_NE(tally, nullptr);
    EXPECT_EQ(tally->GetState(), TallyMenuEnv::kTallyState_Intro);
    Frames(20);  // a press within the first 0.25 s of a step is not a skip
    Press(SDL_SCANCODE_K);
    ASSERT_TRUE(WaitFor(TallyMenuEnv::kTallyState_Count, 3));
    const int32 expected[2][3] = {{1200, 0, 300}, {600, 600, 750}};
    for (int32 c = 0; c < TallyMenuEnv::kTallyCategoryCount; ++c) {
        tally = CurrentScreen<TallyMenuEnv>();
        ASSERT_EQ(tally->GetState(), TallyMenuEnv::kTallyState_Count) << c;
        EXPECT_EQ(tally->GetCategory(), c);
        Frames(16);
        Press(SDL_SCANCODE_RETURN);
        // The count shows its final figures at once and the reveal follows.
        EXPECT_TRUE(WaitFor(TallyMenuEnv::kTallyState_Reveal, 3)) << c;
        for (int32 i = 0; i < 2; ++i) EXPECT_EQ(tally->GetScore(i), expected[i][c]) << c << " " << i;
        Frames(16);
        Press(SDL_SCANCODE_K);
        Frames(1);
    }
    ASSERT_EQ(tally->GetState(), TallyMenuEnv::kTallyState_Winner);
    EXPECT_EQ(tally->GetWinner(), 1);
    EXPECT_EQ(tally->GetTrumpets().size(), size_t(TallyMenuEnv::kTrumpetCount));
    {
        tbActor* found[64] = {};
        const uint32 n = tally->FindActorsByType(64, found, 0);
        int32 horns = 0;
        for (uint32 i = 0; i < n; ++i) horns += dynamic_cast<DoroDoduzuConfettiHorn*>(found[i]) ? 1 : 0;
        EXPECT_EQ(horns, TallyMenuEnv::kTrumpetCount) << "the winner is heralded by real horns";
    }
    EXPECT_NE(std::string(tally->GetCategoryText()->GetText()).find("P2"), std::string::npos);
    EXPECT_TRUE(tally->GetHero(1)->IsPlaying("celebrate"));
    // In the winner state a press counts only after a second.
    Frames(30);
    Press(SDL_SCANCODE_K);
    EXPECT_FALSE(tbGameFlow::IsChangingState());
    Frames(40);
    Press(SDL_SCANCODE_K);
    RunUntil(GAMESTATE_MENU_LEVELMAP, 200, kFrame);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_MENU_LEVELMAP);
}

TEST_F(TallyMenuEnvTest, WithoutInputLargeCountsFinishAndATieNamesBoth) {
    TallyMenuEnv* tally = Open({0, 0, 4000}, {0, 0, 4000});
    ASSERT_NE(tally, nullptr);
    ASSERT_TRUE(WaitFor(TallyMenuEnv::kTallyState_Count, 200));
    // Two categories of nothing, then the gold: each counted within the bound.
    for (int32 c = 0; c < TallyMenuEnv::kTallyCategoryCount; ++c) {
        ASSERT_TRUE(WaitFor(TallyMenuEnv::kTallyState_Reveal,
                            int32((TallyMenuEnv::kCountDelay + TallyMenuEnv::kCountBound + 0.2f) * 60.0f)))
            << c;
        if (c + 1 < TallyMenuEnv::kTallyCategoryCount) {
            ASSERT_TRUE(WaitFor(TallyMenuEnv::kTallyState_Count, 200)) << c;
        }
    }
    EXPECT_EQ(tally->GetDisplayScore(0), 12000);
    EXPECT_TRUE(tally->IsPlayerDone(0) && tally->IsPlayerDone(1));
    ASSERT_TRUE(WaitFor(TallyMenuEnv::kTallyState_Winner, 200));
    const std::string text = tally->GetCategoryText()->GetText();
    EXPECT_NE(text.find("P1"), std::string::npos) << text;
    EXPECT_NE(text.find("P2"), std::string::npos) << text;
    Frames(90);
    // No pedestal sinks on a tie.
    EXPECT_FLOAT_EQ(tally->GetPedestalFraction(0), tally->GetPedestalFraction(1));
    EXPECT_TRUE(tally->GetHero(0)->IsPlaying("celebrate") && tally->GetHero(1)->IsPlaying("celebrate"));
    RunUntil(GAMESTATE_MENU_LEVELMAP, 700, kFrame);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_MENU_LEVELMAP);
}

TEST_F(TallyMenuEnvTest, DemoModeEndsAtTheDemoEnd) {
    g_sessionManager.SetFlag(233, true);
    TallyMenuEnv* tally = Open({1, 0, 0}, {0, 0, 0});
    ASSERT_NE(tally, nullptr);
    RunUntil(GAMESTATE_MENU_DEMOEND, 2000, kFrame);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_MENU_DEMOEND);
    g_sessionManager.SetFlag(233, false);
}

}  // namespace

}  // namespace TallyMenuEnvTests
