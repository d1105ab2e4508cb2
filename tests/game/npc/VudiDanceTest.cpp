// The alchemist's host dances to the music's clock: the figures of her hub routine and of the
// routine after the credits, the switch to the state clock when the music stalls, and the
// dance achievement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VudiTestKit.h"
#include "framework/GameStateTable.h"
#include "npc/NPCEntity.h"
#include "npc/VudiNPC.h"
#include "system/tbAchievements.h"

namespace VudiDanceTests {

namespace {

std::vector<int32> s_danceUnlocks;
void VudiDanceRecordUnlock(int32 index, const tbAchievements::Record*, float) { s_danceUnlocks.push_back(index); }

class VudiDanceTest : public VudiTest {
protected:
    void SetUp() override {
        VudiTest::SetUp();
        m_madeAchievements = !tbAchievements::Exists();
        if (m_madeAchievements) tbAchievements::Create();
        tbAchievements::GetInstance()->SetCallbacks(nullptr, nullptr, nullptr, &VudiDanceRecordUnlock);
        s_danceUnlocks.clear();
    }
    void TearDown() override {
        tbAchievements::GetInstance()->SetCallbacks(nullptr, nullptr, nullptr, nullptr);
        if (m_madeAchievements) tbAchievements::Destroy();
        VudiTest::TearDown();
    }
    /// The host in her dance: the second camp fire's pillar left unpushed, or after the credits.
    VudiNPC* Dancer(int32 previous, int32 current, uint64 progress, int32 danceState) {
        EnterStates(previous, current);
        g_saveSlot.uProgressFlags = progress;
        g_saveSlot.uDialogueFlags = VudiNPC::kDialogue_FirstMeeting | VudiNPC::kDialogue_FirstCampfire;
        m_screen->MoveCamera(0.0f, 8.96f);
        ObjectTestHero::Add(*m_screen, tbVector3(-6.4f, 0.0f, 0.0f));
        NPCEntity* npc = nullptr;
        VudiNPC* host = Host(&npc, false, 0.0f, 3.0f);
        m_clock = 0.0f;
        host->SetMusicClockOverride(m_clock);
        RunUntil(host, 60 * 5, [&] { return host->GetState() == danceState; });
        return host;
    }
    /// One frame with the music `step` seconds further on; the figures started are appended
    /// to `figures`, a repeated one too.
    void Frame(VudiNPC* host, f32 step, std::vector<int32>* figures = nullptr) {
        m_clock += step;
        host->SetMusicClockOverride(m_clock);
        const int32 before = host->GetDanceFigure();
        const f32 time = host->GetDanceFigureTime();
        m_screen->Frame();
        const bool started = host->GetDanceFigure() != before || host->GetDanceFigureTime() < time;
        if (figures && started) figures->push_back(host->GetDanceFigure());
    }
    static std::string Text(const std::vector<int32>& figures) { return VudiTest::Text(figures); }

    f32 m_clock = 0.0f;
    bool m_madeAchievements = false;
};

constexpr f32 kStep = 1.0f / 60.0f;

TEST_F(VudiDanceTest, TheHubRoutineRunsItsFiguresByTheBeat) {
    VudiNPC* host = Dancer(15, GAMESTATE_VILLAGE, 0x82, VudiNPC::kState_PushDance);
    ASSERT_EQ(host->GetState(), VudiNPC::kState_PushDance);
    std::vector<int32> figures;
    // The whole routine, once round, to the music's 120th second.
    while (m_clock < 120.0f) {
        Frame(host, kStep, &figures);
    }
    const std::vector<int32> routine = {
        3, 4, 3,              // steps 1 and 2
        9, 6, 3, 3, 4, 3,     // the face figure, then steps 3 and 4
        6, 3, 3,              // steps 5 and 6
        7, 7, 7, 7, 3,        // the flip four times
        8, 8, 3, 3, 8, 8, 3,  // the hop twice, twice
        3, 4,                 // back to the start
    };
    ASSERT_GE(figures.size(), routine.size()) << Text(figures);
    EXPECT_EQ(std::vector<int32>(figures.begin(), figures.begin() + long(routine.size())), routine) << Text(figures);
    EXPECT_EQ(host->GetState(), VudiNPC::kState_PushDance) << "the pillar was never pushed";
    EXPECT_TRUE(host->GaveDanceAchievement());
    EXPECT_EQ(s_danceUnlocks, std::vector<int32>{VudiNPC::kDanceAchievement}) << "once";
}

TEST_F(VudiDanceTest, AMusicClockThatStandsStillGivesWayToTheStateClock) {
    VudiNPC* host = Dancer(15, GAMESTATE_VILLAGE, 0x82, VudiNPC::kState_PushDance);
    for (int32 i = 0; i < 60; ++i) Frame(host, kStep);
    const f32 stalled = m_clock;
    // The beat test ignores the frames in which the clock did not move.
    bool counted = false;
    int32 frames = 0;
    for (; frames < 2 * VudiNPC::kStillLimit && host->GetStillCount() < VudiNPC::kStillLimit; ++frames) {
        const int32 beats = host->GetDanceBeats();
        Frame(host, 0.0f);
        counted = counted || (host->GetStillCount() < VudiNPC::kStillLimit && host->GetDanceBeats() > beats);
    }
    EXPECT_FALSE(counted) << "no beat passes while the clock stands";
    EXPECT_GE(frames, VudiNPC::kStillLimit - 1);
    for (int32 i = 0; i < 10; ++i) Frame(host, kStep);
    EXPECT_EQ(host->GetStillCount(), VudiNPC::kStillLimit);
    EXPECT_NEAR(host->GetMusicTime(), host->GetTimeInState() + host->GetMusicOffset(), 1e-4f)
        << "the state's own clock from now on";
    EXPECT_GT(host->GetMusicTime(), stalled + 1.0f);
    // The music moving on again changes nothing.
    for (int32 i = 0; i < 30; ++i) Frame(host, 5.0f);
    EXPECT_NEAR(host->GetMusicTime(), host->GetTimeInState() + host->GetMusicOffset(), 1e-4f);
}

TEST_F(VudiDanceTest, AfterTheCreditsTheStepsFollowTheMusicTimesAndTheLaterGoalsAboveSixtySeconds) {
    VudiNPC* host =
        Dancer(GAMESTATE_MENU_LEVELMAP, GAMESTATE_CINEMA_ENDING_CAMPFIRE_POST, 0, VudiNPC::kState_AfterCredits);
    EXPECT_FLOAT_EQ(host->GetBeatRate(), 2.5f);
    struct Seen {
        int32 step;
        f32 goal, rate;
    };
    std::vector<Seen> seen;
    int32 step = host->GetDanceStep();
    // Past the end of the routine (68.8 s) and round again.
    while (m_clock < 85.0f) {
        Frame(host, kStep);
        if (host->GetDanceStep() != step) {
            step = host->GetDanceStep();
            seen.push_back({step, host->GetGoalTime(), host->GetBeatRate()});
        }
    }
    ASSERT_GE(seen.size(), 16u);
    EXPECT_EQ(seen[0].step, 12);
    EXPECT_FLOAT_EQ(seen[0].goal, 18.39f) << "the first round starts below 60 s";
    EXPECT_EQ(seen[1].step, 13);
    EXPECT_FLOAT_EQ(seen[1].goal, 20.52f);
    EXPECT_FLOAT_EQ(seen[1].rate, 2.5833333f);
    EXPECT_FLOAT_EQ(seen[3].rate, 2.3333333f);
    EXPECT_EQ(seen[12].step, 24);
    EXPECT_FLOAT_EQ(seen[12].goal, 68.8f);
    // Round again above 60 s: the later goals, and the offset pulls the clock back.
    EXPECT_EQ(seen[13].step, 12);
    EXPECT_FLOAT_EQ(seen[13].goal, 76.7f);
    EXPECT_EQ(seen[14].step, 13);
    EXPECT_FLOAT_EQ(seen[14].goal, 79.0f);
    EXPECT_EQ(seen[15].step, 14);
    EXPECT_FLOAT_EQ(host->GetMusicOffset(), -58.47267f);
    EXPECT_LT(host->GetMusicTime(), 60.0f);
    // However long the music plays, this dance gives no achievement.
    Frame(host, 2.0f * VudiNPC::kDanceAchievementTime);
    EXPECT_GT(host->GetMusicTime(), VudiNPC::kDanceAchievementTime);
    EXPECT_FALSE(host->GaveDanceAchievement());
    EXPECT_TRUE(s_danceUnlocks.empty());
}

}  // namespace

}  // namespace VudiDanceTests
