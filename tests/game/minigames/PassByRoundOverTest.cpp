// The exchange battle's round banner: its lines by kind, round and round wins, the winner
// rule, the states that change to the next round or back to the arena, and the recording
// stored when a recorded run ends.
#include <gtest/gtest.h>

#include <string>

#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/SessionManager.h"
#include "minigames/PassByRoundOver.h"
#include "tbTempFolder.h"

namespace PassByRoundOverTests {

namespace {

using R = PassByRoundOver;

std::string Line(const char* key) { return key ? key : "-"; }

TEST(PassByRoundOver, LinesFollowKindRoundAndWins) {
    const struct {
        int32 kind, round, winner, playerWins, rivalWins;
        const char* top;
        const char* middle;
        const char* bottom;
    } cases[] = {
        {R::kKind_Record, 0, 0, 0, 0, "challenge_intro_timeup", "challenge_intro_goodluck", nullptr},
        {R::kKind_Record, 2, 0, 0, 0, "challenge_intro_recorddone", "challenge_intro_goodluck", nullptr},
        {R::kKind_Record, 3, 0, 0, 0, nullptr, "challenge_intro_goodluck", nullptr},
        {R::kKind_Record, -1, 0, 0, 0, nullptr, "challenge_intro_goodluck", nullptr},
        {R::kKind_View, 1, 0, 0, 0, "challenge_intro_timeup", nullptr, nullptr},
        {R::kKind_View, 2, 0, 0, 0, "challenge_intro_viewdone", nullptr, nullptr},
        {R::kKind_Match, 0, R::kWinner_None, 0, 0, "challenge_intro_timeup", "challenge_intro_draw",
         "challenge_intro_draw"},
        {R::kKind_Match, 1, R::kWinner_Player, 1, 0, "challenge_intro_timeup", "challenge_intro_youwin",
         "challenge_intro_draw"},
        {R::kKind_Match, 2, R::kWinner_None, 1, 1, "challenge_intro_over", "challenge_intro_draw",
         "challenge_intro_stalemate"},
        {R::kKind_Match, 2, R::kWinner_Rival, 1, 2, "challenge_intro_over", "challenge_intro_rivalwin",
         "challenge_intro_rivalwinmatch"},
        {R::kKind_Match, 5, R::kWinner_Player, 3, 1, "challenge_intro_over", "challenge_intro_youwin",
         "challenge_intro_youwinmatch"},
    };
    for (const auto& c : cases) {
        const char* keys[R::kLines];
        R::PickKeys(c.kind, c.round, c.winner, c.playerWins, c.rivalWins, keys);
        const std::string trace = std::to_string(c.kind) + "/" + std::to_string(c.round);
        EXPECT_EQ(Line(keys[0]), Line(c.top)) << trace;
        EXPECT_EQ(Line(keys[1]), Line(c.middle)) << trace;
        EXPECT_EQ(Line(keys[2]), Line(c.bottom)) << trace;
    }
}

TEST(PassByRoundOver, TheSideStillStandingOrWithMoreTreasureWins) {
    const struct {
        bool playerDown, rivalDown;
        int32 mine, theirs, winner;
    } cases[] = {
        {true, false, 5, 0, R::kWinner_Rival},  {false, true, 0, 5, R::kWinner_Player},
        {true, true, 0, 0, R::kWinner_Player},  {false, false, 3, 2, R::kWinner_Player},
        {false, false, 2, 4, R::kWinner_Rival}, {false, false, 2, 2, R::kWinner_None},
        {false, false, 9, 5, R::kWinner_None},  // both counts stop at 5
    };
    for (const auto& c : cases)
        EXPECT_EQ(R::DecideWinner(c.playerDown, c.rivalDown, c.mine, c.theirs), c.winner)
            << c.playerDown << c.rivalDown << " " << c.mine << ":" << c.theirs;
}

class PassByRoundOverRun : public ::testing::Test {
protected:
    void SetUp() override {
        tbGameFlow::Reset();
        g_sessionManager.Reset();
        // The recordings go to the run's save folder, which outlives a test: an earlier run of
        // a recording test in this process would have left them there.
        g_sessionManager.SetPassByMode(SessionManager::kPassBy_Test);
        g_sessionManager.RemoveTestFiles();
        g_sessionManager.SetPassByMode(SessionManager::kPassBy_Off);
    }
    void TearDown() override {
        g_sessionManager.SetPassByMode(SessionManager::kPassBy_Off);
        g_sessionManager.Reset();
        tbGameFlow::Reset();
    }
    /// Updates a sixtieth of a second at a time until the banner is in `state` (at most 5 s);
    /// the seconds it took.
    static f32 RunTo(R& banner, int32 state) {
        int32 frames = 0;
        while (frames < 300 && banner.GetState() != state) {
            banner.Update(1.0f / 60.0f);
            ++frames;
        }
        return f32(frames) / 60.0f;
    }
    tbTempFolder m_folder;
};

TEST_F(PassByRoundOverRun, TheLastRoundOfAMatchShowsTheMatchAndGoesBackToTheArena) {
    g_sessionManager.SetPassByMode(SessionManager::kPassBy_Test);
    g_sessionManager.AddRoundResult(1);
    g_sessionManager.SetRoundNumber(2);
    R banner;
    EXPECT_EQ(banner.GetWinner(), int32(R::kWinner_None));
    EXPECT_TRUE(banner.IsMatchOver());
    EXPECT_STREQ(banner.GetKey(2), "challenge_intro_youwinmatch") << "one round won, none lost";
    EXPECT_NEAR(RunTo(banner, 1), 1.0f, 0.05f);
    EXPECT_FALSE(tbGameFlow::IsChangingState());
    EXPECT_NEAR(RunTo(banner, 2), 1.0f, 0.05f);
    EXPECT_NEAR(RunTo(banner, 3), 1.2f, 0.05f);
    EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_SP_ARENA);
    EXPECT_EQ(g_sessionManager.GetRoundNumber(), 5) << "every step raises the round";
}

TEST_F(PassByRoundOverRun, AnEarlyRoundGoesOnToTheNextAndARecordingEndsStored) {
    g_sessionManager.SetPassByMode(SessionManager::kPassBy_Record);
    {
        R banner;
        RunTo(banner, 3);
        EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_SP_BATTLEGROUND);
        EXPECT_EQ(g_sessionManager.GetRoundNumber(), 1);
    }
    EXPECT_EQ(g_sessionManager.CheckTestFiles(), SessionManager::kTestFiles_FirstMissing) << "nothing stored yet";
    tbGameFlow::Reset();
    g_sessionManager.SetRoundNumber(2);
    {
        R banner;
        RunTo(banner, 1);
        RunTo(banner, 3);
        EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_SP_ARENA);
    }
    EXPECT_NE(g_sessionManager.CheckTestFiles(), SessionManager::kTestFiles_FirstMissing)
        << "the third round's end stores the run";
}

}  // namespace

}  // namespace PassByRoundOverTests
