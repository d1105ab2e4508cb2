// The versus tally from scripted match results: the column layout, the category order by mode
// and kind, the weighted story totals and their winners, the result texts, the target high
// score, the statistics panels' rows, texts and best flags, the counters written back and the
// way out after everybody is ready.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "FrontendScreens.h"
#include "ObjectSoundLog.h"
#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "fighters/btMoleCelebrate.h"
#include "framework/AssetManager.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/MenuLevel.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/PlayerIndicator.h"
#include "framework/TiledRectAnim.h"
#include "frontend/BattleTallyScreen.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "objects/DoroDoduzuConfettiHorn.h"
#include "objects/FloatingCrown.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderObject.h"
#include "text/tbTextComponent.h"
#include "versus/BattleCostumeTable.h"
#include "versus/BattleResults.h"
#include "versus/BattleSettings.h"
#include "versus/BattleTargetManager.h"
#include "tbSampleBattleTally.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbSpawnManager.h"

namespace BattleTallyScreenTests {

namespace {

constexpr f32 kTallyFrame = 0.05f;
constexpr int32 kTallyBackKey = 13;  // SDL_SCANCODE_J

TEST(BattleTallyScreenTableTest, ColumnsTimesAndBestColours) {
    const struct {
        int32 n;
        std::vector<f32> xs;
    } columns[] = {{2, {-6.4f, 6.4f}},
                   {3, {-9.6f, 0.0f, 9.6f}},
                   {4, {-12.8f, -4.2f, 4.3f, 12.9f}},
                   {5, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}}};
    for (const auto& c : columns) {
        for (int32 k = 0; k < c.n; ++k)
            EXPECT_FLOAT_EQ(BattleTallyScreen::GetColumnX(k, c.n), c.xs[size_t(k)]) << c.n << ":" << k;
    }
    const struct {
        f32 seconds;
        const char* text;
    } times[] = {{75.5f, "1:15:50"}, {3725.0f, "1:02:05"}, {59.99f, "0:59:99"}, {-2.0f, "0:00:00"}, {NAN, "0:00:00"}};
    for (const auto& c : times) {
        char text[32];
        BattleTallyScreen::FormatStatTime(c.seconds, text, int32(sizeof(text)));
        EXPECT_STREQ(text, c.text) << c.seconds;
    }
    uint32 colours[3];
    BattleTallyScreen::GetBestColors(0xFF3060C0u, colours);
    EXPECT_EQ(colours[0], 0xFF3060C0u);
    EXPECT_EQ(colours[1], 0xFF7595D5u);
    EXPECT_EQ(colours[2], 0xFFBACAEAu);
}

TEST(BattleTallyScreenTableTest, StatisticsRowsByLanguage) {
    const struct {
        int32 language;
        f32 lift, step, drop, shift;
    } cases[] = {{0, 0.0f, 1.0f, 0.0f, 0.0f}, {1, 0.0f, 1.0f, 0.0f, 0.2f},  {5, 1.2f, 1.2f, 0.2f, 0.2f},
                 {9, 1.6f, 1.3f, 0.3f, 0.2f}, {10, 1.9f, 1.3f, 0.4f, 0.2f}, {11, 1.9f, 1.3f, 0.5f, 0.2f}};
    for (const auto& c : cases) {
        const BattleTallyScreen::TallyStatLayout layout = BattleTallyScreen::GetStatLayout(c.language);
        EXPECT_FLOAT_EQ(layout.lift, c.lift) << c.language;
        EXPECT_FLOAT_EQ(layout.rowStep, c.step) << c.language;
        EXPECT_FLOAT_EQ(layout.valueDrop, c.drop) << c.language;
        EXPECT_FLOAT_EQ(layout.labelShift, c.shift) << c.language;
    }
}

class BattleTallyScreenTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        AssetManager::GetInstance()->LoadGlobalAssets();
        BattleSettings::Reset();
        BattleResults::Reset();
    }
    void TearDown() override {
        BattleSettings::Reset();
        BattleResults::Reset();
        SampleGameTest::TearDown();
    }
    /// A fighter in `slot` with its match results.
    static void Fighter(int32 slot, int32 kos, int32 deaths, int32 gems, bool won, bool computer = false) {
        BattleSettings::SetSlotCharacter(slot, 0);
        BattleSettings::SetSlotComputerLevel(slot, computer ? 1 : 0);
        BattleResults::Record* r = BattleResults::Get(slot);
        r->kos = kos;
        r->deaths = deaths;
        r->gems = gems;
        BattleResults::SetWinner(slot, won);
    }
    /// The lives the match dealt the slot: its results hold the match's own count.
    static void Lives(int32 slot, int32 lives) {
        BattleResults::Record* r = BattleResults::Get(slot);
        r->lives = lives;
        r->livesLimited = lives > 0;
    }
    BattleTallyScreen* Open() {
        Enter(GAMESTATE_BATTLE_TALLY, 20, kTallyFrame);
        return CurrentScreen<BattleTallyScreen>();
    }
    /// Runs until the screen reaches `state` (or leaves), noting each category it counts.
    std::string RunTo(int32 state, int32 frames = 2000) {
        std::string order;
        int32 last = -1;
        for (int32 i = 0; i < frames; ++i) {
            BattleTallyScreen* tally = CurrentScreen<BattleTallyScreen>();
            if (!tally || tally->GetState() == state) break;
            if (tally->GetState() == BattleTallyScreen::kState_Counting && tally->GetCurrentCategory() != last) {
                last = tally->GetCurrentCategory();
                order += std::to_string(last);
            }
            if (tally->GetState() != BattleTallyScreen::kState_Counting) last = -1;
            StepFrames(1);
        }
        return order;
    }
    static const char* Text(const tbTextComponent* text) { return text ? text->GetText() : ""; }

    /// A demonstration run's third tally, with or without the byte that lets the run go on: where
    /// its exit leads.
    int32 DemoThirdTallyLeadsTo(bool carryOn) {
        g_sessionManager.SetFlagsActive(true);
        g_sessionManager.SetFlag(BattleTallyScreen::kDemoFlag, true);
        g_sessionManager.SetDemoContinue(carryOn);
        g_sessionManager.CountDemoTally();
        g_sessionManager.CountDemoTally();
        BattleSettings::SetBattleMode(BattleSettings::kGameMode_Survival);
        for (int32 slot = 0; slot < 2; ++slot) {
            BattleSettings::SetSlotCharacter(slot, 0);
            BattleSettings::SetSlotComputerLevel(slot, 1);
        }
        BattleTallyScreen* tally = Open();
        int32 next = -1;
        if (tally) {
            EXPECT_EQ(g_sessionManager.GetDemoTallyCount(), 3) << "a demonstration's tally counts";
            // Computers alone confirm at once: the screen leaves soon after its results.
            for (int32 i = 0; i < 2000 && tally->GetLeaveCount() == 0; ++i) StepFrames(1);
            next = tally->GetLeaveCount() == 1 ? tbGameFlow::GetNextState() : -1;
        }
        g_sessionManager.SetFlag(BattleTallyScreen::kDemoFlag, false);
        g_sessionManager.SetDemoContinue(false);
        return next;
    }
};

TEST_F(BattleTallyScreenTest, TheTallyStandsInItsLevelSeenThroughItsOwnCamera) {
    BattleSettings::SetBattleMode(BattleSettings::kGameMode_Survival);
    Fighter(0, 2, 0, 0, true);
    Fighter(1, 0, 1, 0, false, true);
    BattleTallyScreen* tally = Open();
    ASSERT_NE(tally, nullptr);
    const MenuLevel& stage = tally->GetStage();
    EXPECT_TRUE(stage.IsLevelLoaded());
    ASSERT_NE(stage.GetSpawnManager(), nullptr);
    EXPECT_NE(stage.GetSpawnManager()->FindMarker("tally_centre"), nullptr);
    ASSERT_NE(stage.GetLayers(), nullptr);
    const int32 layer = stage.GetLayers()->GetLayerIndex(tbSampleBattleTally::kStageLayer);
    EXPECT_GE(layer, 0);
    EXPECT_TRUE(stage.GetLayers()->IsLayerVisible(layer));
    ASSERT_NE(stage.GetCamera(), nullptr);
    EXPECT_EQ(tally->GetGameCamera(), stage.GetCamera());
    StepFrames(30);
    const tbVector3 at = stage.GetCameraPosition();
    EXPECT_NEAR(at.x, stage.GetCameraBase().x, 1e-4f) << "the camera stands still";
    EXPECT_NEAR(at.y, stage.GetCameraBase().y, 1e-4f);
    EXPECT_NEAR(at.z, -25.0f, 1e-4f);
    EXPECT_NEAR(tally->GetRoof()->GetOffset().y, stage.GetCameraBase().y + 20.0f, 1e-4f) << "the roof above the base";
}

/// Where a point of the stage lands on the screen through `camera`, -1 to 1 across and up.
void ToScreen(const tbCamera* camera, f32 x, f32 y, f32* sx, f32* sy) {
    const tbMatrix4& m = camera->GetViewProjection(0);
    const f32 w = x * m.m[12] + y * m.m[13] + m.m[15];
    *sx = (x * m.m[0] + y * m.m[1] + m.m[3]) / w;
    *sy = (x * m.m[4] + y * m.m[5] + m.m[7]) / w;
}

TEST_F(BattleTallyScreenTest, TheTitleStandsWholeOnTheScreenAboveTheCategory) {
    BattleSettings::SetMode(BattleSettings::kKind_Versus);
    BattleSettings::SetBattleMode(BattleSettings::kGameMode_Treasure);
    Fighter(0, 2, 0, 0, true);
    Fighter(1, 0, 1, 0, false, true);
    for (bool cropped : {true, false}) {
        ASSERT_TRUE(tbRenderDevice::Exists());
        tbRenderDevice::GetInstance()->SetCroppedHeight(cropped);
        BattleTallyScreen* tally = Open();
        ASSERT_NE(tally, nullptr);
        RunTo(BattleTallyScreen::kState_Counting);
        tally = CurrentScreen<BattleTallyScreen>();
        ASSERT_NE(tally, nullptr);
        StepFrames(2);
        tbGameCamera* camera = tally->GetStage().GetCamera();
        ASSERT_NE(camera, nullptr);
        camera->BuildMatrices();
        camera->Prepare();
        const tbTextComponent* title = tally->GetTitleText();
        const tbTextComponent* category = tally->GetCategoryText();
        ASSERT_NE(title, nullptr);
        ASSERT_NE(category, nullptr);
        ASSERT_GT(title->GetTextWidth(), 0.0f);
        const f32 half = title->GetTextWidth() * 0.5f, x = title->GetPosition().x;
        const f32 top = title->GetPosition().y, bottom = top - title->GetTextHeight();
        f32 left = 0, up = 0, right = 0, down = 0;
        ToScreen(camera, x - half, top, &left, &up);
        ToScreen(camera, x + half, bottom, &right, &down);
        EXPECT_GE(left, -1.0f) << "cropped " << cropped;
        EXPECT_LE(right, 1.0f) << "cropped " << cropped;
        EXPECT_LE(up, 1.0f) << "cropped " << cropped << ": the title's top is cut";
        EXPECT_NEAR(x, tally->GetStage().GetCameraBase().x, 1e-4f) << "centred on the stage";
        EXPECT_EQ(title->GetAlignFlags() & 4u, 4u);
        EXPECT_TRUE(category->IsVisible());
        EXPECT_EQ(category->GetAlignFlags() & 4u, 4u) << "the category title is centred under it";
        EXPECT_GE(bottom + 1e-3f, category->GetPosition().y) << "cropped " << cropped << ": over the category";
    }
    tbRenderDevice::GetInstance()->SetCroppedHeight(true);
}

TEST_F(BattleTallyScreenTest, TreasureWithAnOutFighterCountsLivesThenGoldAndNamesTheWinner) {
    BattleSettings::SetBattleMode(BattleSettings::kGameMode_Treasure);
    BattleSettings::GetOptions().stock = 3;
    BattleSettings::GetOptions().itemFrequency = 0;
    Fighter(0, 1, 3, 4, false);
    Fighter(1, 3, 1, 9, true, true);
    Lives(0, 3);
    Lives(1, 3);
    // On the keyboard: a player whose pad is gone would be made ready before the minute.
    tbInput::SetPlayerChannel(0, tbInput::kKeyboardChannel);
    BattleTallyScreen* tally = Open();
    ASSERT_NE(tally, nullptr);
    EXPECT_EQ(tally->GetColumnCount(), 2);
    EXPECT_FLOAT_EQ(tally->GetColumnXOf(1), 6.4f);
    EXPECT_TRUE(tally->IsOut(0));
    EXPECT_FALSE(tally->IsOut(1));
    EXPECT_EQ(BattleSettings::GetSlot(1)->winCount, 1) << "the winner's count goes up as the tally opens";
    EXPECT_EQ(BattleSettings::GetSlot(0)->winCount, 0);
    // Rows: KOs, deaths, damage and gems; no items, so no food or power-ups.
    const bool rows[BattleTallyScreen::kStatCount] = {true,  true,  true,  true,  false, false,
                                                      false, false, false, false, false};
    for (int32 i = 0; i < BattleTallyScreen::kStatCount; ++i) EXPECT_EQ(tally->IsStatShown(0, i), rows[i]) << i;

    EXPECT_EQ(RunTo(BattleTallyScreen::kState_Spotlight), "123");
    EXPECT_FLOAT_EQ(tally->GetColumnHeight(1), 1.0f) << "the most gold stands tallest";
    RunTo(BattleTallyScreen::kState_Results);
    StepFrames(1);
    EXPECT_EQ(tally->GetSingleWinner(), 1);
    EXPECT_STREQ(Text(tally->GetResultText()), "WINNER: CPU2");
    EXPECT_EQ(std::string(tally->GetFighterPose(1)).rfind("celebrate", 0), 0u) << tally->GetFighterPose(1);
    EXPECT_EQ(tally->GetFighterPose(0), std::string("death"));
    ASSERT_NE(tally->GetFighterSprite(1), nullptr);
    EXPECT_TRUE(tally->GetFighterSprite(1)->IsPlaying(tally->GetFighterPose(1))) << "the sprite plays the pose";
    // Nobody presses: after a minute everybody is locked ready and the screen leaves for the set-up.
    RunUntil(GAMESTATE_BATTLE_SETUP, 1400, kTallyFrame);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_BATTLE_SETUP);
}

TEST_F(BattleTallyScreenTest, EachCategoryCountsWithItsOwnSounds) {
    // Every sound lasts ten seconds, so a tick that is already playing is not started again.
    ObjectSoundLog::Start(10.0f);
    BattleSettings::SetBattleMode(BattleSettings::kGameMode_Survival);
    Fighter(0, 3, 0, 0, false);
    Fighter(1, 0, 1, 0, false);
    Lives(0, 3);
    Lives(1, 3);
    BattleTallyScreen* tally = Open();
    ASSERT_NE(tally, nullptr);
    RunTo(BattleTallyScreen::kState_Counting);
    ObjectSoundLog::Clear();
    RunTo(BattleTallyScreen::kState_Pause);
    EXPECT_GE(ObjectSoundLog::Count(192), 1) << "the knock-outs tick";
    EXPECT_LE(ObjectSoundLog::Count(192), 3);
    EXPECT_EQ(ObjectSoundLog::Count(195), 1) << "only the fighter with knock-outs was still counting";
    EXPECT_EQ(ObjectSoundLog::Count(162), 2) << "both finished";
    EXPECT_EQ(ObjectSoundLog::Count(170), 0);

    // Lives left clink on two sounds together.
    RunTo(BattleTallyScreen::kState_Counting);
    ObjectSoundLog::Clear();
    RunTo(BattleTallyScreen::kState_Pause);
    EXPECT_GE(ObjectSoundLog::Count(170), 1);
    EXPECT_EQ(ObjectSoundLog::Count(166), ObjectSoundLog::Count(170));
    EXPECT_EQ(ObjectSoundLog::Count(192), 0);
    ObjectSoundLog::Stop();

    // A target score ticks on one sound that ends with its own when the count is done.
    ObjectSoundLog::Start(10.0f);
    BattleSettings::Reset();
    BattleResults::Reset();
    BattleSettings::SetMode(BattleSettings::kKind_Targets);
    BattleSettings::SetBattleMode(BattleSettings::kGameMode_Targets);
    Fighter(0, 0, 0, 150, false);
    tally = Open();
    ASSERT_NE(tally, nullptr);
    RunTo(BattleTallyScreen::kState_Pause);
    EXPECT_EQ(ObjectSoundLog::Count(86), 1) << "started once";
    EXPECT_EQ(ObjectSoundLog::Count(87), 1) << "and stopped with its ending";
    ObjectSoundLog::Stop();
}

TEST_F(BattleTallyScreenTest, SurvivalCountsKOsAndLivesAndADrawGoesStraightToTheResults) {
    BattleSettings::SetBattleMode(BattleSettings::kGameMode_Survival);
    Fighter(0, 2, 0, 0, false);
    Fighter(1, 2, 0, 0, false);
    BattleTallyScreen* tally = Open();
    ASSERT_NE(tally, nullptr);
    EXPECT_EQ(RunTo(BattleTallyScreen::kState_Results), "12");
    StepFrames(1);
    EXPECT_EQ(tally->GetWinnerCount(), 0);
    EXPECT_STREQ(Text(tally->GetResultText()), "DRAW!");
}

TEST_F(BattleTallyScreenTest, TargetsNewHighScoreIsWrittenAndATieIsNot) {
    const struct {
        uint32 saved;
        int32 score;
        const char* text;
        uint32 after;
    } cases[] = {{100, 150, "NEW HIGH SCORE! 150", 150}, {150, 150, "SCORE 150", 150}};
    for (const auto& c : cases) {
        BattleSettings::Reset();
        BattleSettings::SetMode(BattleSettings::kKind_Targets);
        BattleSettings::SetBattleMode(BattleSettings::kGameMode_Targets);
        Fighter(0, 0, 0, c.score, false);
        const int32 index = BattleTargetManager::GetTargetIndex();
        BattleSettings::SetTargetHighScore(index, true, c.saved);
        BattleTallyScreen* tally = Open();
        ASSERT_NE(tally, nullptr);
        EXPECT_TRUE(tally->IsStatShown(0, BattleTallyScreen::kStat_Time));
        EXPECT_FALSE(tally->IsStatShown(0, BattleTallyScreen::kStat_KOs));
        EXPECT_EQ(RunTo(BattleTallyScreen::kState_Results), "0");
        StepFrames(1);
        EXPECT_STREQ(Text(tally->GetResultText()), c.text) << c.saved;
        EXPECT_EQ(BattleSettings::GetTargetHighScore(index, true), c.after) << c.saved;
    }
}

TEST_F(BattleTallyScreenTest, StoryWeighsTheCategoriesAndTiedTotalsAllWin) {
    BattleSettings::SetMode(BattleSettings::kKind_Story);
    Fighter(0, 0, 0, 0, false);
    Fighter(1, 0, 0, 0, true);
    Fighter(2, 0, 0, 0, false, true);  // a computer: no column in the story kind
    const struct { int32 kos, deaths, gold, score; } story[] = {{2, 1, 2, 3000}, {1, 0, 2, 7000}};
    for (int32 slot = 0; slot < 2; ++slot) {
        BattleResults::Get(slot, true)->kos = story[slot].kos;
        BattleResults::Get(slot, true)->deaths = story[slot].deaths;
        BattleResults::Get(slot, true)->gems = story[slot].gold;
        BattleResults::Get(slot)->gems = story[slot].score;
    }
    BattleTallyScreen* tally = Open();
    ASSERT_NE(tally, nullptr);
    EXPECT_EQ(tally->GetColumnCount(), 2);
    EXPECT_EQ(tally->GetWeighted(0, BattleTallyScreen::kCategory_Lives), -5000);
    EXPECT_EQ(tally->GetWeighted(1, BattleTallyScreen::kCategory_KOs), 4000);
    // 3000 + 8000 - 5000 + 5000 and 7000 + 4000 - 0 + 5000.
    EXPECT_EQ(tally->GetLargestTotal(), 16000);
    EXPECT_EQ(RunTo(BattleTallyScreen::kState_Results), "1203");
    StepFrames(1);
    EXPECT_EQ(tally->GetTotal(0), 11000);
    EXPECT_EQ(tally->GetTotal(1), 16000);
    EXPECT_EQ(tally->GetShown(1), 16000) << "the story shows the running total";
    EXPECT_EQ(tally->GetSingleWinner(), 1);
    EXPECT_EQ(BattleSettings::GetSlot(0)->lastStoryPlacing, 1);
    EXPECT_EQ(BattleSettings::GetSlot(1)->lastStoryPlacing, 0);
}

TEST_F(BattleTallyScreenTest, StoryTiesAllWinAndAZeroTotalKeepsColumnsDown) {
    BattleSettings::SetMode(BattleSettings::kKind_Story);
    Fighter(0, 0, 0, 0, false);
    Fighter(1, 0, 0, 0, false);
    BattleTallyScreen* tally = Open();
    ASSERT_NE(tally, nullptr);
    EXPECT_EQ(tally->GetLargestTotal(), 0);
    RunTo(BattleTallyScreen::kState_Pause);
    EXPECT_FLOAT_EQ(tally->GetColumnHeight(0), 0.0f) << "no division by a zero total";
    RunTo(BattleTallyScreen::kState_Results);
    StepFrames(1);
    EXPECT_EQ(tally->GetWinnerCount(), 2) << "equal totals all win";
    EXPECT_STREQ(Text(tally->GetResultText()), "WINNERS:\nP1 P2");
}

TEST_F(BattleTallyScreenTest, AStoryTallyWithoutHumansHandsThePadsOutInOrderAndLeaves) {
    BattleSettings::SetMode(BattleSettings::kKind_Story);
    Fighter(1, 0, 0, 0, false, true);
    Fighter(3, 0, 0, 0, true, true);
    tbInput::SetPlayerChannel(1, 7);
    tbInput::SetPlayerChannel(3, 7);
    BattleTallyScreen* tally = Open();
    ASSERT_NE(tally, nullptr);
    EXPECT_EQ(tally->GetColumnCount(), 0);
    EXPECT_TRUE(g_sessionManager.IsCoop());
    EXPECT_EQ(tbInput::GetPlayerChannel(1), 0);
    EXPECT_EQ(tbInput::GetPlayerChannel(3), 1);
    RunUntil(GAMESTATE_BATTLE_SETUP, 600, kTallyFrame);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_BATTLE_SETUP) << "nobody to wait for";
}

TEST_F(BattleTallyScreenTest, StatisticsBestFlags) {
    BattleSettings::SetBattleMode(BattleSettings::kGameMode_Survival);
    Fighter(0, 2, 0, 0, true);
    Fighter(1, 2, 0, 0, false);
    Fighter(2, 0, 1, 0, false);
    BattleResults::Get(0)->damage = 7;
    BattleTallyScreen* tally = Open();
    ASSERT_NE(tally, nullptr);
    EXPECT_TRUE(tally->IsStatBest(0, BattleTallyScreen::kStat_KOs)) << "a tie above 0 pulses for both";
    EXPECT_TRUE(tally->IsStatBest(1, BattleTallyScreen::kStat_KOs));
    EXPECT_FALSE(tally->IsStatBest(2, BattleTallyScreen::kStat_KOs));
    EXPECT_TRUE(tally->IsStatBest(0, BattleTallyScreen::kStat_Deaths)) << "the fewest deaths, none at all";
    EXPECT_FALSE(tally->IsStatBest(2, BattleTallyScreen::kStat_Deaths));
    EXPECT_FALSE(tally->IsStatBest(1, BattleTallyScreen::kStat_Damage)) << "damage of 0 is nobody's best";
    EXPECT_STREQ(Text(tally->GetStatValue(0, BattleTallyScreen::kStat_Damage)), "3") << "half points, halved";
    EXPECT_FALSE(tally->GetStatValue(0, BattleTallyScreen::kStat_KOs)->IsVisible());
    EXPECT_NE(tally->GetStatPulse(0, BattleTallyScreen::kStat_KOs, true), nullptr) << "a best value pulses";
    EXPECT_NE(tally->GetStatPulse(1, BattleTallyScreen::kStat_KOs, false), nullptr) << "and so does its label";
    EXPECT_EQ(tally->GetStatPulse(2, BattleTallyScreen::kStat_KOs, true), nullptr);
    ASSERT_NE(tally->GetPanelFrame(0), nullptr);
    EXPECT_FALSE(tally->GetPanelFrame(0)->IsVisible());
    RunTo(BattleTallyScreen::kState_Results);
    StepFrames(150);
    EXPECT_TRUE(tally->GetStatValue(0, BattleTallyScreen::kStat_KOs)->IsVisible()) << "the panels open at 2 s";
    EXPECT_TRUE(tally->GetPanelFrame(2)->IsVisible());
    ASSERT_NE(tally->GetIndicator(2), nullptr);
    EXPECT_TRUE(tally->GetIndicator(2)->IsShown());
    EXPECT_EQ(tally->GetIndicator(2)->GetPlayerIndex(), 2);
}

TEST_F(BattleTallyScreenTest, EachSlotWearsOneTagAndAComputersReadsAsAComputer) {
    BattleSettings::SetBattleMode(BattleSettings::kGameMode_Survival);
    Fighter(0, 2, 0, 0, true);
    Fighter(1, 1, 1, 0, false, true);
    BattleTallyScreen* tally = Open();
    ASSERT_NE(tally, nullptr);
    // While the totals count, the tag rides above the column.
    ASSERT_NE(tally->GetNameText(1), nullptr);
    EXPECT_STREQ(Text(tally->GetNameText(0)), "P1");
    EXPECT_STREQ(Text(tally->GetNameText(1)), "CPU2");
    EXPECT_TRUE(tally->GetNameText(1)->IsVisible());
    RunTo(BattleTallyScreen::kState_Results);
    StepFrames(150);
    // Once the panels open their own tag names the slot, and the column's gives way to it
    // rather than standing inside the panel's box.
    for (int32 slot = 0; slot < 2; ++slot) {
        ASSERT_NE(tally->GetIndicator(slot), nullptr);
        EXPECT_TRUE(tally->GetIndicator(slot)->IsShown()) << slot;
        EXPECT_FALSE(tally->GetNameText(slot)->IsVisible()) << slot;
    }
    EXPECT_STREQ(Text(tally->GetIndicator(0)->GetText()), "P1");
    EXPECT_STREQ(Text(tally->GetIndicator(1)->GetText()), "CPU2");
    // Every tag of a slot wears the slot's colour, the one the set-up and the winner's line show.
    for (int32 slot = 0; slot < 2; ++slot) {
        const uint32 colour = BattleSettings::GetPlayerColor(slot);
        EXPECT_EQ(tally->GetIndicator(slot)->GetText()->GetColor(), colour) << slot;
        EXPECT_EQ(tally->GetNameText(slot)->GetColor(), colour) << slot;
    }
    if (tally->GetWinnerCount() == 1) {
        EXPECT_EQ(tally->GetResultText()->GetColor(), BattleSettings::GetPlayerColor(tally->GetWinner(0)));
    }
}

TEST_F(BattleTallyScreenTest, TheCurtainsPartTheSpotlightSlidesTheWinnerInAndTheHornsBlowAtTheResults) {
    BattleSettings::SetBattleMode(BattleSettings::kGameMode_Survival);
    Fighter(0, 3, 0, 0, true);
    Fighter(1, 0, 2, 0, false, true);
    BattleTallyScreen* tally = Open();
    ASSERT_NE(tally, nullptr);
    tbAnimComponent* left = tally->GetCurtain(0, 0);
    tbAnimComponent* right = tally->GetCurtain(0, 1);
    ASSERT_TRUE(left && right);
    EXPECT_FLOAT_EQ(right->GetScale().x, -1.0f) << "the right curtain is mirrored";
    EXPECT_FALSE(tally->GetCurtain(1, 0)->IsVisible()) << "the spotlight's curtains wait";
    RunTo(BattleTallyScreen::kState_Counting);
    StepFrames(1);
    EXPECT_FLOAT_EQ(left->GetOffset().x, -16.8f);
    EXPECT_FLOAT_EQ(right->GetOffset().x, 16.8f);
    ASSERT_NE(tally->GetPedestal(1), nullptr);
    ASSERT_NE(tally->GetFlag(1), nullptr);
    // The count and the call to confirm over a rising fighter read in front of the flag its head
    // passes on the way up.
    for (const tbTextComponent* text : {tally->GetCountText(0), tally->GetPressText(0)}) {
        ASSERT_NE(text, nullptr);
        EXPECT_LT(text->GetPosition().z, tally->GetFlag(0)->GetOffset().z);
    }

    RunTo(BattleTallyScreen::kState_Spotlight);
    StepFrames(1);
    tbAnimComponent* portrait = tally->GetPortrait(0);
    ASSERT_NE(portrait, nullptr);
    EXPECT_TRUE(portrait->IsVisible());
    const tbVector3 place = tally->GetPortraitPlace(0);
    EXPECT_FLOAT_EQ(place.x, 0.0f) << "a single winner stands in the middle";
    EXPECT_NEAR(portrait->GetOffset().x, place.x - 30.0f, 0.01f) << "it waits beyond its place, against its facing";
    EXPECT_FALSE(tally->GetBackdrop(0)->IsVisible());
    StepFrames(90);  // 1.5 s into the spotlight
    EXPECT_NEAR(portrait->GetOffset().x, place.x, 0.5f) << "slid in";
    EXPECT_TRUE(tally->GetBackdrop(0)->IsVisible());
    ASSERT_NE(tally->GetBlackout(), nullptr);
    EXPECT_TRUE(tally->GetBlackout()->IsVisible());
    EXPECT_EQ(tally->GetBlackout()->GetWidth(), BattleTallyScreen::kBlackoutTiles) << "a square of black tiles";
    EXPECT_GE(f32(BattleTallyScreen::kBlackoutTiles) * TiledRectAnim::kTileSize, 30.0f);
    // The cycling backdrop has run down its palette for 1.5 s.
    EXPECT_NEAR(tally->GetBackdropPhase(), -0.8f * 1.5f, 0.06f);
    EXPECT_FLOAT_EQ(tally->GetBackdrop(0)->GetRenderObject().m_paletteCyclePhase, tally->GetBackdropPhase());

    RunTo(BattleTallyScreen::kState_SlideOut);
    RunTo(BattleTallyScreen::kState_Results);
    EXPECT_EQ(tally->GetBackdropPaletteEntry(), 3) << "the backdrops ran through their palettes";
    EXPECT_LT(tally->GetBackdropPhase(), -0.8f * 1.5f) << "and it kept cycling";
    StepFrames(1);
    EXPECT_FALSE(portrait->IsVisible());
    EXPECT_FALSE(tally->GetBackdrop(1)->IsVisible());
    EXPECT_FALSE(tally->GetBlackout()->IsVisible());
    EXPECT_EQ(tally->GetHornCount(), BattleTallyScreen::kHornCount);
    tbActor* found[64] = {};
    const uint32 actors = tally->FindActorsByType(64, found, 0);
    int32 horns = 0;
    for (uint32 i = 0; i < actors; ++i) horns += dynamic_cast<DoroDoduzuConfettiHorn*>(found[i]) ? 1 : 0;
    EXPECT_EQ(horns, BattleTallyScreen::kHornCount) << "the horns are in the screen";
    StepFrames(90);
    EXPECT_LT(tally->GetColumnHeight(1), 0.4f) << "the loser's column sinks";
    EXPECT_GE(left->GetOffset().x, -17.6f - 0.01f);
    EXPECT_LE(left->GetOffset().x, -16.8f);
}

TEST_F(BattleTallyScreenTest, TheSpotlightsWinnerSpeaksAVictoryLineThatHoldsTheSpotlightAtMostTenSeconds) {
    BattleSettings::SetBattleMode(BattleSettings::kGameMode_Survival);
    Fighter(0, 3, 0, 0, true);
    Fighter(1, 0, 2, 0, false, true);
    tbInput::SetPlayerChannel(0, tbInput::kKeyboardChannel);
    BattleTallyScreen* tally = Open();
    ASSERT_NE(tally, nullptr);
    // Lines of the winner's fighter from the dialogue table; none for a slot without a fighter.
    for (int32 i = 0; i < 8; ++i) {
        const char* line = BattleSettings::PickVictoryLine(0);
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(std::string(line) == "battle_victory_00_0" || std::string(line) == "battle_victory_00_1") << line;
    }
    EXPECT_EQ(BattleSettings::PickVictoryLine(2), nullptr);
    EXPECT_EQ(BattleSettings::PickVictoryLine(-1), nullptr);
    EXPECT_EQ(BattleSettings::GetSlot(0)->quoteCounter, 8) << "each line given counts";
    EXPECT_EQ(BattleSettings::GetSlot(2)->quoteCounter, 0);

    RunTo(BattleTallyScreen::kState_Spotlight);
    EXPECT_EQ(tally->GetSpeaker(), 0) << "the only winner speaks";
    StepFrames(1);
    EXPECT_TRUE(tally->IsSpeakerBlinking()) << "the speaker's controller is there";
    StepFrames(int32(1.9f / kFrameStep));
    EXPECT_EQ(tally->GetVictoryLine(), nullptr) << "not before 2 s";
    EXPECT_EQ(g_sessionManager.GetPlayerRecord(0).m_battleWord, 0);
    StepFrames(int32(0.2f / kFrameStep));
    ASSERT_NE(tally->GetVictoryLine(), nullptr);
    EXPECT_TRUE(DialogueManager::GetInstance().IsRunning());
    EXPECT_EQ(g_sessionManager.GetPlayerRecord(0).m_battleWord, 8) << "the speaker's count before this line";
    EXPECT_EQ(BattleSettings::GetSlot(0)->quoteCounter, 9);
    // Nobody reads it on: the spotlight holds until 10 s, then goes on and the line closes.
    StepFrames(int32(7.5f / kFrameStep));
    EXPECT_EQ(tally->GetState(), BattleTallyScreen::kState_Spotlight);
    StepFrames(int32(0.6f / kFrameStep));
    EXPECT_NE(tally->GetState(), BattleTallyScreen::kState_Spotlight);
    EXPECT_FALSE(DialogueManager::GetInstance().IsRunning());
}

TEST_F(BattleTallyScreenTest, APlayerWhosePadIsGoneIsMadeReadyAfterThreeSecondsAndDoesNotBlink) {
    BattleSettings::SetBattleMode(BattleSettings::kGameMode_Survival);
    Fighter(0, 3, 0, 0, true);
    Fighter(1, 0, 2, 0, false, true);
    // Pad 0 is not plugged in.
    tbInput::SetPlayerChannel(0, 0);
    BattleTallyScreen* tally = Open();
    ASSERT_NE(tally, nullptr);
    RunTo(BattleTallyScreen::kState_Spotlight);
    StepFrames(1);
    EXPECT_GE(tally->GetLostPadTime(0), BattleTallyScreen::kLostPadTime);
    EXPECT_EQ(tally->GetLostPadTime(1), 0.0f) << "a computer has no pad to lose";
    EXPECT_FALSE(tally->IsSpeakerBlinking());
    RunTo(BattleTallyScreen::kState_Results);
    StepFrames(int32(2.9f / kFrameStep));
    EXPECT_FALSE(tally->IsReady(0));
    StepFrames(int32(0.2f / kFrameStep));
    EXPECT_TRUE(tally->IsReady(0)) << "made ready at 3 s";
    EXPECT_TRUE(tally->IsReady(1)) << "the computer follows";
    RunUntil(GAMESTATE_BATTLE_SETUP, 100, kTallyFrame);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_BATTLE_SETUP);
}

TEST_F(BattleTallyScreenTest, APlayerWhoConfirmsLeavesAfterASecondAndOneWhoWithdrawsHoldsTheScreen) {
    AssetManager::GetInstance()->LoadPak("global.pak", 0);
    tbInput::SetPlayerChannel(0, tbInput::kKeyboardChannel);
    tbInput::GetController(tbInput::kKeyboardChannel)->LoadActionMap(tbInput::kActionMapFile);
    BattleSettings::SetBattleMode(BattleSettings::kGameMode_Survival);
    Fighter(0, 1, 0, 0, true);
    Fighter(1, 0, 1, 0, false, true);
    BattleTallyScreen* tally = Open();
    ASSERT_NE(tally, nullptr);
    RunTo(BattleTallyScreen::kState_Results);
    StepFrames(150);
    // The waiting player is told which key readies him; a computer needs no call.
    ASSERT_NE(tally->GetPressText(0), nullptr);
    EXPECT_TRUE(tally->GetPressText(0)->IsVisible());
    EXPECT_NE(std::strstr(tally->GetPressText(0)->GetText(), "PRESS"), nullptr) << tally->GetPressText(0)->GetText();
    EXPECT_FALSE(tally->GetPressText(1)->IsVisible());
    Press(kConfirmKey);
    EXPECT_TRUE(tally->IsReady(0));
    EXPECT_TRUE(tally->IsReady(1)) << "the computer follows the last human";
    EXPECT_FALSE(tally->GetPressText(0)->IsVisible()) << "answered";
    Press(kTallyBackKey);
    EXPECT_FALSE(tally->IsReady(0)) << "withdrawn within the second";
    EXPECT_FALSE(tally->IsReady(1));
    EXPECT_TRUE(tally->GetPressText(0)->IsVisible()) << "asked again";
    StepFrames(240);
    EXPECT_EQ(CurrentScreen<BattleTallyScreen>(), tally) << "nobody confirmed: the screen holds";
    Press(kConfirmKey);
    RunUntil(GAMESTATE_BATTLE_SETUP, 200, kTallyFrame);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_BATTLE_SETUP);
}

TEST_F(BattleTallyScreenTest, ADemonstrationRunEndsAfterItsThirdTally) {
    EXPECT_EQ(DemoThirdTallyLeadsTo(false), GAMESTATE_MENU_DEMOEND);
}

TEST_F(BattleTallyScreenTest, ADemonstrationThatCarriesOnGoesBackToTheSetUp) {
    EXPECT_EQ(DemoThirdTallyLeadsTo(true), GAMESTATE_BATTLE_SETUP);
}

TEST_F(BattleTallyScreenTest, LosersFallOrCryByTheirSlotCharacter) {
    // The rules number fighters as the set-up stores them: the king (3) and the claw fighter (7)
    // fall forward, the twelfth cries; their neighbours below them do neither.
    const struct {
        int32 character;
        const char* pose;
        f32 shift;
    } cases[] = {{0, "death", 0.0f},  {12, "cry", 0.0f},  {3, "death", 1.2f}, {7, "death", 0.8f},
                 {11, "death", 0.0f}, {2, "death", 0.0f}, {6, "death", 0.0f}};
    for (const auto& c : cases) {
        BattleSettings::Reset();
        BattleResults::Reset();
        BattleSettings::SetBattleMode(BattleSettings::kGameMode_Survival);
        Fighter(0, 2, 0, 0, true);
        Fighter(1, 0, 1, 0, false, true);
        BattleSettings::SetSlotCharacter(1, c.character);
        BattleTallyScreen* tally = Open();
        ASSERT_NE(tally, nullptr);
        RunTo(BattleTallyScreen::kState_Results);
        StepFrames(1);
        EXPECT_STREQ(tally->GetFighterPose(1), c.pose) << c.character;
        EXPECT_NEAR(tally->GetFighterSprite(1)->GetOffset().x - tally->GetColumnXOf(1), c.shift, 0.001f) << c.character;
    }
}

TEST_F(BattleTallyScreenTest, TheEleventhBobsAsItCelebratesAndTheTenthStandsStill) {
    for (const int32 character : {11, 10}) {
        BattleSettings::Reset();
        BattleResults::Reset();
        BattleSettings::SetBattleMode(BattleSettings::kGameMode_Survival);
        Fighter(0, 2, 0, 0, true);
        Fighter(1, 0, 1, 0, false, true);
        BattleSettings::SetSlotCharacter(0, character);
        BattleTallyScreen* tally = Open();
        ASSERT_NE(tally, nullptr);
        RunTo(BattleTallyScreen::kState_Results);
        f32 widest = 0.0f;
        for (int32 i = 0; i < 20; ++i) {
            StepFrames(1);
            const f32 standing = 1.0f * 6.6f - 9.0f - 0.2f;
            widest = std::fmax(widest, std::fabs(tally->GetFighterSprite(0)->GetOffset().y - standing));
        }
        if (character == 11) {
            EXPECT_GT(widest, 0.2f) << "it bobs";
        } else {
            EXPECT_NEAR(widest, 0.0f, 1e-4f);
        }
    }
}

TEST_F(BattleTallyScreenTest, TheClawFightersMolesComeUpWithItsCelebration) {
    constexpr int32 kClawFighter = 7;
    BattleSettings::SetBattleMode(BattleSettings::kGameMode_Survival);
    Fighter(0, 2, 0, 0, true);
    Fighter(1, 0, 1, 0, false, true);
    BattleSettings::SetSlotCharacter(0, kClawFighter);
    BattleTallyScreen* tally = Open();
    ASSERT_NE(tally, nullptr);
    EXPECT_EQ(tally->GetCelebration(1), nullptr) << "only the claw fighter has moles";
    auto* moles = dynamic_cast<btMoleCelebrate*>(tally->GetCelebration(0));
    ASSERT_NE(moles, nullptr);
    ASSERT_NE(moles->GetMoles(), nullptr);
    EXPECT_EQ(moles->GetFollowed(), tally->GetFighterSprite(0));
    RunTo(BattleTallyScreen::kState_Spotlight);
    EXPECT_FALSE(moles->GetMoles()->IsVisible()) << "hidden through the counting";
    RunTo(BattleTallyScreen::kState_Results);
    StepFrames(1);
    const tbAnimComponent* sprite = tally->GetFighterSprite(0);
    ASSERT_TRUE(sprite->IsPlaying("celebrateIntro"));
    EXPECT_TRUE(moles->GetMoles()->IsVisible());
    EXPECT_TRUE(moles->GetMoles()->IsPlaying("celebrateIntro"));
    EXPECT_NEAR(moles->GetMoles()->GetPosition().x, sprite->GetPosition().x, 1e-4f);
    EXPECT_NEAR(moles->GetMoles()->GetPosition().z, sprite->GetPosition().z - btMoleCelebrate::kDepthAhead, 1e-4f);
    StepFrames(10);  // their two-frame intro is over
    EXPECT_TRUE(moles->GetMoles()->IsPlaying("celebrate"));
    EXPECT_EQ(moles->GetMoles()->GetLoopsRemaining(), -1) << "and they celebrate for good";
}

TEST_F(BattleTallyScreenTest, OnlyTheKingInHisCrownCostumeStandsWithAFloatingCrown) {
    constexpr int32 kKing = 3;
    BattleSettings::SetBattleMode(BattleSettings::kGameMode_Survival);
    Fighter(0, 2, 0, 0, true);
    Fighter(1, 0, 1, 0, false, true);
    Fighter(2, 0, 1, 0, false, true);
    BattleSettings::SetSlotCharacter(0, kKing);
    ASSERT_TRUE(BattleSettings::SetSlotCostume(0, BattleCostumeTable::kCostume_KingCrown));
    // The king in his usual look, and another fighter the costume does not fit.
    BattleSettings::SetSlotCharacter(1, kKing);
    EXPECT_FALSE(BattleSettings::SetSlotCostume(2, BattleCostumeTable::kCostume_KingCrown));
    BattleTallyScreen* tally = Open();
    ASSERT_NE(tally, nullptr);
    EXPECT_EQ(tally->GetFighterCrown(1), nullptr);
    EXPECT_EQ(tally->GetFighterCrown(2), nullptr);
    FloatingCrown* crown = tally->GetFighterCrown(0);
    ASSERT_NE(crown, nullptr);
    EXPECT_EQ(crown->GetKind(), FloatingCrown::kKind_Baron);
    ASSERT_NE(crown->GetAnim(), nullptr);

    // Without a player behind it the crown still follows the sprite through the counting and the
    // celebration, in its palette.
    RunTo(BattleTallyScreen::kState_Results);
    StepFrames(2);
    const tbAnimComponent* sprite = tally->GetFighterSprite(0);
    EXPECT_TRUE(crown->IsShown());
    EXPECT_TRUE(crown->GetAnim()->IsVisible());
    const tbVector3 expected = sprite->GetPosition() + crown->GetCrownPoint();
    EXPECT_NEAR(crown->GetAnim()->GetPosition().x, expected.x, 0.001f);
    EXPECT_NEAR(crown->GetAnim()->GetPosition().y, expected.y, 0.001f);
    EXPECT_EQ(crown->GetAnim()->GetRenderObject().m_palette, sprite->GetRenderObject().m_palette);
}

TEST_F(BattleTallyScreenTest, ASingleFighterPulsesForNothing) {
    BattleSettings::SetBattleMode(BattleSettings::kGameMode_Survival);
    Fighter(0, 4, 0, 0, true);
    BattleTallyScreen* tally = Open();
    ASSERT_NE(tally, nullptr);
    EXPECT_FALSE(tally->IsStatBest(0, BattleTallyScreen::kStat_KOs));
    EXPECT_FALSE(tally->IsStatBest(0, BattleTallyScreen::kStat_Deaths));
}

}  // namespace

}  // namespace BattleTallyScreenTests
