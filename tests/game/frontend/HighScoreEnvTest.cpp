// The hall of honour over the sample data: its time and row texts, the engraving of a
// qualifying result, the flashing new row and where the screen leaves for.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "FrontendScreens.h"
#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "data/tbFileReader.h"
#include "framework/GameStateTable.h"
#include "framework/HighScoreTable.h"
#include "framework/SessionManager.h"
#include "frontend/HighScoreEnv.h"
#include "text/tbTextComponent.h"
#include "tbTestFrame.h"

namespace HighScoreEnvTests {

namespace {

class HighScoreEnvTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        // The test's own data folder holds the save folder: "session.bin" starts missing.
        tbFileReader::InitSaveFolder();
        g_sessionManager.InitHighScores();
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
    HighScoreEnv* Open(uint32 score, f64 time, int32 from = GAMESTATE_MENU_CALIBRATE) {
        g_sessionManager.SetFinalScore(int32(score), time);
        g_sessionManager.SetHighScoreCategory(0);
        Enter(from, 60, kFrame);
        Enter(GAMESTATE_MENU_HIGHSCORE, 60, kFrame);
        return CurrentScreen<HighScoreEnv>();
    }
};

TEST(HighScoreEnvTables, TimesAndRows) {
    const struct {
        f64 seconds;
        const char* text;
    } cases[] = {{125.9, "02:05"},
                 {59.99, "00:59"},
                 {3599.0, "59:59"},
                 {3600.0, "99:99"},
                 {7300.0, "99:99"},
                 {0.0, "00:00"},
                 {-5.0, "00:00"},
                 {std::numeric_limits<f64>::quiet_NaN(), "00:00"},
                 {std::numeric_limits<f64>::infinity(), "00:00"}};
    for (const auto& c : cases) EXPECT_EQ(HighScoreEnv::FormatTime(c.seconds), c.text) << c.seconds;
    // Initials read back from a file need not end in time: three letters show, never more.
    const char unterminated[4] = {'A', 'B', 'C', 'D'};
    EXPECT_EQ(HighScoreEnv::FormatRow(unterminated, 95, 125.9), "ABC ......     95   02:05");
    EXPECT_STREQ(HighScoreEnv::GetCategoryKey(3, 1), "map_event_vevavuzu_zova");
    EXPECT_STREQ(HighScoreEnv::GetCategoryKey(0, 2), "map_village");
    EXPECT_EQ(HighScoreEnv::GetCategoryKey(0, 3), nullptr);
}

TEST_F(HighScoreEnvTest, EngravingWrapsRepeatsAndSubmitsIntoAFlashingRow) {
    // 100.1 s has no exact 32-bit float: the row must still be found as the run's own.
    HighScoreEnv* hall = Open(500, 100.1);
    ASSERT_NE(hall, nullptr);
    ASSERT_EQ(hall->GetState(), HighScoreEnv::kScoreState_Engrave);
    Press(SDL_SCANCODE_LEFT);
    EXPECT_EQ(hall->GetLetterIndex(), 2);
    Press(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(hall->GetLetterIndex(), 0);
    Press(SDL_SCANCODE_UP);
    EXPECT_EQ(hall->GetInitials()[0], 'Z');
    Press(SDL_SCANCODE_DOWN);
    EXPECT_EQ(hall->GetInitials()[0], 'A');
    // Held: a step on the press, then one each time the held time passes 0.25 s (about every
    // 16 frames; the frame time's rounding may bring it one frame early).
    m_input.Key(SDL_SCANCODE_DOWN, true);
    Frames(1);
    EXPECT_EQ(hall->GetInitials()[0], 'B');
    Frames(14);
    EXPECT_EQ(hall->GetInitials()[0], 'B');
    Frames(2);
    EXPECT_EQ(hall->GetInitials()[0], 'C');
    Frames(13);
    EXPECT_EQ(hall->GetInitials()[0], 'C');
    Frames(3);
    EXPECT_EQ(hall->GetInitials()[0], 'D');
    m_input.Key(SDL_SCANCODE_DOWN, false);
    Frames(1);
    Press(SDL_SCANCODE_K);
    EXPECT_EQ(hall->GetLetterIndex(), 1);
    EXPECT_NEAR(hall->GetUnderscoreText()->GetPosition().x, -0.2f, 1e-5f);
    // Return submits the letters as they stand.
    Press(SDL_SCANCODE_RETURN);
    Frames(1);
    ASSERT_EQ(hall->GetState(), HighScoreEnv::kScoreState_Table);
    const HighScoreTable::Entry best = g_sessionManager.GetHighScores()->GetEntry(0, 0, 0);
    EXPECT_EQ(std::string(best.initials, 3), "DAA");
    EXPECT_EQ(best.score, 500u);
    ASSERT_NE(hall->GetNewRow(), nullptr);
    EXPECT_EQ(hall->GetNewRow(), hall->GetRowText(0));
    EXPECT_EQ(hall->GetYourScoreText(), nullptr);
    EXPECT_EQ(g_sessionManager.GetFinalScore(), 0);
    const uint32 first = hall->GetNewRow()->GetColor();
    Frames(7);
    EXPECT_NE(hall->GetNewRow()->GetColor(), first);
    // Leaving after a demo run: the demo's end, and not within the first 1.5 s.
    Press(SDL_SCANCODE_K);
    EXPECT_FALSE(tbGameFlow::IsChangingState());
    Frames(90);
    Press(SDL_SCANCODE_K);
    RunUntil(GAMESTATE_MENU_DEMOEND, 100, kFrame);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_MENU_DEMOEND);
}

TEST_F(HighScoreEnvTest, SelectOnTheThirdLetterSubmitsAndATieNeedsALowerTime) {
    // Equal to the tenth row's score: a longer time stays out, a shorter one gets in.
    const HighScoreTable::Entry tenth = g_sessionManager.GetHighScores()->GetEntry(0, 9, 0);
    EXPECT_FALSE(g_sessionManager.QualifiesForHighScore(tenth.score, tenth.time + 1.0f, 0, false));
    EXPECT_TRUE(g_sessionManager.QualifiesForHighScore(tenth.score, tenth.time - 1.0f, 0, false));
    HighScoreEnv* hall = Open(tenth.score, f64(tenth.time) - 1.0);
    ASSERT_NE(hall, nullptr);
    ASSERT_EQ(hall->GetState(), HighScoreEnv::kScoreState_Engrave);
    for (int32 i = 0; i < 3; ++i) Press(SDL_SCANCODE_L);
    Frames(1);
    EXPECT_EQ(hall->GetState(), HighScoreEnv::kScoreState_Table);
    EXPECT_EQ(hall->GetNewRow(), hall->GetRowText(9));
}

TEST_F(HighScoreEnvTest, WithoutAResultTheTableShowsTheRunUnlessTheTitleSentIt) {
    HighScoreEnv* hall = Open(3, 42.0);
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(hall->GetState(), HighScoreEnv::kScoreState_Table);
    EXPECT_EQ(hall->GetNewRow(), nullptr);
    ASSERT_NE(hall->GetYourScoreText(), nullptr);
    EXPECT_NE(std::string(hall->GetYourScoreText()->GetText()).find("00:42"), std::string::npos);
    EXPECT_STREQ(hall->GetLabelText()->GetText(), "THE PLAINS");

    // A second visit from the title: the run was cleared, no result line, and on to the splash.
    hall = Open(0, 0.0, GAMESTATE_MENU_TITLE);
    ASSERT_NE(hall, nullptr);
    EXPECT_EQ(hall->GetYourScoreText(), nullptr);
    RunUntil(GAMESTATE_MENU_SPLASH, int32((HighScoreEnv::kLeaveAfter + 2.0f) * 60.0f), kFrame);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_MENU_SPLASH);
}

TEST_F(HighScoreEnvTest, TheBackdropsFrameLeavesTheScoreRowsClear) {
    HighScoreEnv* hall = Open(3, 42.0);
    ASSERT_NE(hall, nullptr);
    ASSERT_EQ(hall->GetState(), HighScoreEnv::kScoreState_Table);
    Frames(2);
    RenderFrame();
    // The frame's gold, read left of the rows, where no text or head is drawn.
    const auto goldIn = [](f32 bottom, f32 top) {
        int32 gold = 0;
        for (f32 y = bottom; y <= top; y += 0.05f) {
            for (f32 x = -17.5f; x <= -10.0f; x += 0.25f) {
                const uint32 c = ScreenColour(x, y);
                const uint32 r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
                if (r > 0xC0 && g > 0x90 && g < 0xE0 && b < 0x70) ++gold;
            }
        }
        return gold;
    };
    const f32 firstRow = hall->GetRowText(0)->GetPosition().y;
    const f32 lastRow = hall->GetRowText(HighScoreEnv::kRowCount - 1)->GetPosition().y;
    EXPECT_EQ(goldIn(lastRow - 0.5f, firstRow + 1.0f), 0) << "a frame line crosses the score rows";
    EXPECT_GT(goldIn(firstRow + 1.0f, hall->GetLabelText()->GetPosition().y - 0.5f), 0)
        << "the band parts the heading from the rows";
    EXPECT_GT(goldIn(9.0f, 11.2f), 0) << "the frame's top edge shows";
}

TEST_F(HighScoreEnvTest, TheColumnHeadsStayOffTheFirstRow) {
    HighScoreEnv* hall = Open(3, 42.0);
    ASSERT_NE(hall, nullptr);
    ASSERT_EQ(hall->GetState(), HighScoreEnv::kScoreState_Table);
    tbTextComponent* first = hall->GetRowText(0);
    const f32 rowY = first->GetPosition().y;
    // Where the first row's letters show: the points that change when the row is hidden.
    Frames(2);
    RenderFrame();
    std::vector<uint32> shown;
    const f32 step = 0.05f;
    const int32 columns = int32(24.0f / step), rows = int32(2.0f / step);
    for (int32 j = 0; j < rows; ++j) {
        for (int32 i = 0; i < columns; ++i) shown.push_back(ScreenColour(-12.0f + i * step, rowY - 1.0f + j * step));
    }
    first->SetVisible(false);
    Frames(1);
    RenderFrame();
    f32 left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    std::vector<uint32> hidden;
    for (int32 j = 0; j < rows; ++j) {
        for (int32 i = 0; i < columns; ++i) {
            const f32 x = -12.0f + i * step, y = rowY - 1.0f + j * step;
            hidden.push_back(ScreenColour(x, y));
            if (hidden.back() == shown[size_t(j * columns + i)]) continue;
            left = std::min(left, x), right = std::max(right, x);
            bottom = std::min(bottom, y), top = std::max(top, y);
        }
    }
    ASSERT_LT(left, right) << "the first row draws nothing";
    // With the row hidden nothing else may show inside the box its letters fill.
    int32 covered = 0;
    for (int32 j = 0; j < rows; ++j) {
        for (int32 i = 0; i < columns; ++i) {
            const f32 x = -12.0f + i * step, y = rowY - 1.0f + j * step;
            if (x >= left && x <= right && y >= bottom && y <= top && (hidden[size_t(j * columns + i)] & 0xFFFFFF))
                ++covered;
        }
    }
    EXPECT_EQ(covered, 0) << "a column head draws into the first row (" << left << ", " << bottom << ") to (" << right
                          << ", " << top << ")";
}

}  // namespace

}  // namespace HighScoreEnvTests
