// The target match's HUD: meter segments, the timer text, the combo stepping up and down with its
// sounds, the counted score and high score with the record blink, the story goal, and the target
// manager that is the game's target-practice manager only while a target match runs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "SampleGameTest.h"
#include "fighters/btScoreHUD.h"
#include "framework/AssetManager.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvTargetPractice.h"
#include "input/tbInput.h"
#include "text/tbTextComponent.h"
#include "versus/BattleManager.h"
#include "versus/BattleSettings.h"
#include "versus/BattleTargetManager.h"

namespace btScoreHUDTests {

namespace {

TEST(btScoreHUDTableTest, LitSegmentsAndTimeTexts) {
    // A meter of 0.05 stays dark: the rounding adds 9.9, not 9.95.
    const struct {
        f32 meter;
        int32 lit;
    } segments[] = {{-5.0f, 0}, {0.0f, 0},   {0.05f, 0},   {0.1f, 1},   {9.9f, 1},
                    {10.1f, 2}, {95.0f, 10}, {100.0f, 10}, {150.0f, 10}};
    for (const auto& c : segments) EXPECT_EQ(btScoreHUD::GetLitSegments(c.meter), c.lit) << c.meter;

    const struct {
        f32 seconds;
        const char* text;
    } times[] = {{75.5f, "1:15:50"}, {3725.0f, "62:05:00"}, {0.999f, "0:00:99"},
                 {-3.0f, "0:00:00"}, {NAN, "0:00:00"},      {INFINITY, "0:00:00"}};
    for (const auto& c : times) {
        char text[32];
        btScoreHUD::FormatTime(c.seconds, text, int32(sizeof(text)));
        EXPECT_STREQ(text, c.text) << c.seconds;
    }
}

class btScoreHUDTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        AssetManager::GetInstance()->LoadGlobalAssets();
        BattleSettings::Reset();
        BattleSettings::SetSlotCharacter(0, 0);
        tbInput::SetPlayerChannel(0, tbInput::kKeyboardChannel);
    }
    void TearDown() override {
        BattleSettings::Reset();
        SampleGameTest::TearDown();
    }
    void EnterGym(int32 mode) {
        BattleSettings::SetBattleMode(mode);
        Enter(GAMESTATE_BATTLE_GYM);
        ASSERT_NE(Screen(), nullptr);
        m_manager = dynamic_cast<BattleManager*>(Screen()->GetBattleManager());
        ASSERT_NE(m_manager, nullptr);
    }
    btScoreHUD* Hud() const { return dynamic_cast<btScoreHUD*>(m_manager->GetScoreHud()); }

    BattleManager* m_manager = nullptr;
};

TEST_F(btScoreHUDTest, TargetManagerIsTheGamesOnlyDuringATargetMatch) {
    EnterGym(BattleSettings::kGameMode_Treasure);
    EXPECT_EQ(m_manager->GetTargetManager(), nullptr);
    EXPECT_EQ(m_manager->GetScoreHud(), nullptr);
    EXPECT_EQ(g_targetPracticeManager, nullptr);

    EnterGym(BattleSettings::kGameMode_Targets);
    ASSERT_NE(m_manager->GetTargetManager(), nullptr);
    EXPECT_EQ(g_targetPracticeManager, m_manager->GetTargetManager());
    ASSERT_NE(Hud(), nullptr);
    m_manager->GetTargetManager()->RegisterBonus(0);
    m_manager->GetTargetManager()->RegisterBonus(9);
    EXPECT_EQ(m_manager->GetTargetManager()->GetBonusCount(0), 1);
    EXPECT_EQ(m_manager->GetTargetManager()->GetBonusCount(9), 0);

    BattleSettings::SetBattleMode(BattleSettings::kGameMode_Treasure);
    Enter(GAMESTATE_BATTLE_GYM);
    EXPECT_EQ(g_targetPracticeManager, nullptr) << "the target match's manager went with its screen";
}

TEST_F(btScoreHUDTest, ComboStepsUpWithFillsAndDownAsTheMeterEmpties) {
    EnterGym(BattleSettings::kGameMode_Targets);
    btScoreHUD* hud = Hud();
    ASSERT_NE(hud, nullptr);
    BattleTargetManager* targets = m_manager->GetTargetManager();
    targets->SetComboState(3, 40.0f);
    std::string trace = "1";
    for (int32 frame = 0; frame < 200 && hud->GetShownMultiplier() < 3.0f; ++frame) {
        const f32 before = hud->GetShownMultiplier();
        StepFrames(1);
        if (hud->GetShownMultiplier() != before) trace += " " + std::to_string(int32(hud->GetShownMultiplier()));
    }
    EXPECT_EQ(trace, "1 2 3");
    EXPECT_EQ(hud->GetSoundCount(btScoreHUD::kComboUpSound), 2);
    StepFrames(40);
    EXPECT_NEAR(hud->GetMeter(), 40.0f, 0.01f) << "the meter settles on the reported value";
    EXPECT_EQ(hud->GetSegmentFrame(4), 4);
    EXPECT_EQ(hud->GetSegmentFrame(5), 0);

    targets->SetComboState(1, 0.0f);
    trace = "3";
    for (int32 frame = 0; frame < 200 && hud->GetShownMultiplier() > 1.0f; ++frame) {
        const f32 before = hud->GetShownMultiplier();
        StepFrames(1);
        if (hud->GetShownMultiplier() != before) trace += " " + std::to_string(int32(hud->GetShownMultiplier()));
    }
    EXPECT_EQ(trace, "3 2 1");
    EXPECT_EQ(hud->GetSoundCount(btScoreHUD::kComboDownSound), 2) << "each step down sounds";
    StepFrames(1);
    EXPECT_STREQ(hud->GetComboText()->GetText(), "x1");
}

TEST_F(btScoreHUDTest, ScoreCountsAndANewRecordBlinks) {
    const int32 index = BattleTargetManager::GetTargetIndex();
    BattleSettings::SetTargetHighScore(index, true, 200);
    EnterGym(BattleSettings::kGameMode_Targets);
    btScoreHUD* hud = Hud();
    ASSERT_NE(hud, nullptr);
    StepFrames(1);
    EXPECT_STREQ(hud->GetHighScoreText()->GetText(), "200");
    m_manager->SetScore(1, 150);
    StepFrames(120);
    EXPECT_STREQ(hud->GetScoreText()->GetText(), "150") << "the larger of the first two scores";
    EXPECT_FALSE(hud->IsRecordBlinking());
    m_manager->SetScore(0, 450);
    StepFrames(1);
    EXPECT_TRUE(hud->IsRecordBlinking());
    StepFrames(200);
    EXPECT_STREQ(hud->GetScoreText()->GetText(), "450");
    EXPECT_STREQ(hud->GetHighScoreText()->GetText(), "450") << "the high score counts up with the record";
    EXPECT_EQ(BattleSettings::GetTargetHighScore(index, true), 200u) << "the HUD writes nothing";
}

TEST_F(btScoreHUDTest, StoryScoreNeverPassesTheGoal) {
    BattleSettings::SetMode(BattleSettings::kKind_Story);
    BattleSettings::GetOptions().gems = 300;
    EnterGym(BattleSettings::kGameMode_Targets);
    btScoreHUD* hud = Hud();
    ASSERT_NE(hud, nullptr);
    m_manager->SetScore(0, 1000);
    StepFrames(300);
    EXPECT_STREQ(hud->GetScoreText()->GetText(), "300");
    EXPECT_STREQ(hud->GetHighScoreText()->GetText(), "300");
    EXPECT_FALSE(hud->IsRecordBlinking());
}

}  // namespace

}  // namespace btScoreHUDTests
