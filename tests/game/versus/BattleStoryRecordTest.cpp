// The story run's record: the run table (every fighter meets each other fighter at most once,
// its rival on stage 2, an ally on stage 5, the boss with no main opponent on stage 8), lives by
// difficulty that never fall below zero, the stage clamp, and the rival table built from it.
#include <gtest/gtest.h>

#include <set>

#include "framework/GameStateTable.h"
#include "versus/BattleSettings.h"
#include "versus/BattleStageTable.h"
#include "versus/BattleStoryRecord.h"

namespace BattleStoryRecordTests {

namespace {

class BattleStoryRecordTest : public ::testing::Test {
protected:
    void TearDown() override { BattleStoryRecord::Reset(); }
};

TEST_F(BattleStoryRecordTest, EveryFighterRunMeetsDistinctOpponentsAndTheBossLast) {
    for (int32 c = 0; c < BattleStoryRecord::kFighterCount; ++c) {
        BattleStoryRecord::StartRun(c, BattleSettings::kStory_Medium);
        std::set<int32> met;
        int32 allies = 0;
        for (int32 i = 0; i < BattleStoryRecord::kStageCount; ++i) {
            const BattleStoryRecord::Stage& stage = *BattleStoryRecord::GetStage(i);
            if (i == BattleStoryRecord::kBossStage) {
                EXPECT_LT(stage.opponent, 0) << c;
                EXPECT_EQ(BattleStageTable::GetStage(stage.arena).state, GAMESTATE_BATTLE_GIGA_MIRROR) << c;
                continue;
            }
            ASSERT_GE(stage.opponent, 0) << c << " stage " << i;
            EXPECT_NE(stage.opponent, c);
            EXPECT_TRUE(met.insert(stage.opponent).second) << c << " meets " << stage.opponent << " twice";
            for (int32 e = 0; e < stage.extraCount; ++e) {
                EXPECT_NE(stage.extras[e].character, c);
                EXPECT_TRUE(met.insert(stage.extras[e].character).second) << c;
                allies += stage.extras[e].ally ? 1 : 0;
            }
            EXPECT_NE(BattleStageTable::GetStage(stage.arena).state, GAMESTATE_BLANK);
            EXPECT_NE(stage.nameKey, nullptr);
        }
        EXPECT_EQ(allies, 1) << c;
        EXPECT_EQ(BattleStoryRecord::GetStage(BattleStoryRecord::kRivalStage)->opponent, BattleStoryRecord::s_rival);
        EXPECT_EQ(BattleStoryRecord::s_boss, c);
        EXPECT_EQ(BattleStoryRecord::GetStoryScene(), c);
    }
}

TEST_F(BattleStoryRecordTest, LivesByDifficultyNeverFallBelowZero) {
    const int32 lives[] = {9, 5, 4};
    for (int32 d = 0; d < 3; ++d) {
        BattleStoryRecord::StartRun(3, d);
        EXPECT_EQ(BattleStoryRecord::s_lives, lives[d]) << d;
    }
    EXPECT_EQ(BattleStoryRecord::GetStartLives(7), 5) << "an unknown difficulty plays as medium";
    BattleStoryRecord::s_lives = 1;
    BattleStoryRecord::LoseLife();
    BattleStoryRecord::LoseLife();
    EXPECT_EQ(BattleStoryRecord::s_lives, 0);
    EXPECT_TRUE(BattleStoryRecord::s_attemptLost);
    for (int32 i = 0; i < 12; ++i) BattleStoryRecord::AdvanceStage();
    EXPECT_EQ(BattleStoryRecord::s_stageIndex, BattleStoryRecord::kPastLastStage);
    BattleStoryRecord::s_stageIndex = 40;
    EXPECT_EQ(BattleStoryRecord::GetCurrentStageClamped(), 8) << "a stage index past the table is clamped";
    BattleStoryRecord::s_stageIndex = -3;
    EXPECT_EQ(BattleStoryRecord::GetCurrentStageClamped(), 0);
}

TEST_F(BattleStoryRecordTest, ResultsAddUpPerStageAndOnlyHumansWin) {
    BattleStoryRecord::s_humans[0] = {4, false, false};
    BattleStoryRecord::s_humans[1] = {6, true, false};
    BattleStoryRecord::StartRun(4, 0);
    EXPECT_EQ(BattleStoryRecord::s_humans[0].character, 4) << "a new run keeps who plays";
    const bool computerWon[2] = {false, true};
    BattleStoryRecord::RecordResult(computerWon, 2, 1, 30.0f);
    EXPECT_FALSE(BattleStoryRecord::WonLast()) << "a computer slot's win is no human win";
    const bool humanWon[2] = {true, false};
    BattleStoryRecord::RecordResult(humanWon, 1, 3, 12.5f);
    EXPECT_TRUE(BattleStoryRecord::WonLast());
    EXPECT_EQ(BattleStoryRecord::GetStage(0)->deaths, 3u);
    EXPECT_EQ(BattleStoryRecord::GetStage(0)->kos, 4u);
    EXPECT_FLOAT_EQ(BattleStoryRecord::GetTotalSeconds(), 42.5f);
}

TEST_F(BattleStoryRecordTest, TheRivalTableHasEveryFighterOnceWithItsRival) {
    int32 count = 0;
    const BattleSettings::RivalRecord* table = BattleSettings::GetRivalTable(&count);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(count, BattleSettings::kCharacterCount);
    std::set<int32> rivals;
    for (int32 k = 0; k < count; ++k) {
        EXPECT_EQ(table[k].fighter, k);
        EXPECT_EQ(table[k].candidates[0], BattleStoryRecord::GetRival(k));
        EXPECT_EQ(BattleStoryRecord::GetRival(table[k].candidates[0]), k) << "rivals come in pairs";
        rivals.insert(table[k].candidates[0]);
    }
    EXPECT_EQ(int32(rivals.size()), count) << "no fighter is two fighters' rival";
}

}  // namespace

}  // namespace BattleStoryRecordTests
