// The versus set-up through the save: the rules a player picks are written into the save's text
// and read back into a fresh set-up as they were, and a roulette rule's changes never reach it.
#include <gtest/gtest.h>

#include <string>

#include "data/tbFileReader.h"
#include "framework/SaveRecord.h"
#include "data/tbFileSettings.h"
#include "versus/BattleResults.h"
#include "versus/BattleRouletteRules.h"
#include "versus/BattleSettings.h"

namespace BattleSettingsTests {

namespace {

/// The save record written to its text and read back into `into`, as a save and the next run's
/// load do.
void ThroughTheSaveText(const SaveRecord& from, SaveRecord& into) {
    tbFileSettings out;
    WriteSaveRecord(out, from, nullptr);
    uint32 length = 0;
    char* text = out.BuildText(&length);
    const std::string written(text, length);
    tbFileReader::FreeBuffer(text);
    tbFileSettings in;
    in.Parse(written.data(), uint32(written.size()));
    ASSERT_EQ(CheckSaveText(in), kSaveText_Whole);
    ReadSaveRecord(in, into, nullptr);
}

class BattleSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        BattleSettings::Reset();
        g_saveRecord = SaveRecord();
    }
    void TearDown() override {
        BattleSettings::SetRouletteRule(BattleRouletteRules::kNoRule);
        BattleSettings::Reset();
        g_saveRecord = SaveRecord();
    }
};

}  // namespace

TEST_F(BattleSettingsTest, TheRulesAPlayerPicksComeBackFromTheSaveAsTheyWere) {
    const struct {
        int32 mode, stock;
        f32 minutes;
        int32 suddenDeath, gems, hazards, items;
    } cases[] = {
        {BattleSettings::kGameMode_Survival, 4, 2.5f, 0, 31, BattleSettings::kHazards_Random, 3},
        {BattleSettings::kGameMode_Treasure, 0, -1.0f, 1, 12, BattleSettings::kHazards_Off, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        BattleSettings::Reset();
        BattleSettings::SetMode(BattleSettings::kKind_Versus);
        BattleSettings::SetBattleMode(c.mode);
        BattleSettings::Options& options = BattleSettings::GetOptions();
        options.stock = c.stock;
        options.timeLimit = c.minutes;
        options.suddenDeath = c.suddenDeath;
        options.gems = c.gems;
        options.itemFrequency = c.items;
        BattleSettings::SetHazardOption(c.hazards);
        EXPECT_TRUE(BattleSettings::StoreOptionsInSave(false));
        EXPECT_FALSE(BattleSettings::StoreOptionsInSave(false)) << "nothing changed since";
        SaveRecord loaded = SaveRecord();
        ThroughTheSaveText(g_saveRecord, loaded);
        g_saveRecord = loaded;
        // The next run's set-up starts from its defaults and takes the save's rules.
        BattleSettings::Reset();
        BattleSettings::SetMode(BattleSettings::kKind_Versus);
        BattleSettings::LoadSavedOptions();
        EXPECT_EQ(BattleSettings::GetBattleMode(), c.mode);
        EXPECT_EQ(options.stock, c.stock);
        EXPECT_FLOAT_EQ(options.timeLimit, c.minutes);
        EXPECT_EQ(options.suddenDeath, c.suddenDeath);
        EXPECT_EQ(options.gems, c.gems);
        EXPECT_EQ(options.itemFrequency, c.items);
        EXPECT_EQ(BattleSettings::GetHazardOption(), c.hazards);
    }
    // A roulette rule plays its own stock: the save keeps the player's and names the mode.
    BattleSettings::GetOptions().stock = 4;
    BattleSettings::SetRouletteRule(BattleRouletteRules::kRule_OneStock);
    EXPECT_EQ(BattleSettings::GetOptions().stock, 1);
    BattleSettings::StoreOptionsInSave(false);
    SaveRecord loaded = SaveRecord();
    ThroughTheSaveText(g_saveRecord, loaded);
    EXPECT_EQ(loaded.sBattleStock, 4);
    EXPECT_EQ(loaded.sBattleGoal, BattleSettings::kGameMode_Roulette);
}

TEST_F(BattleSettingsTest, TheStockThePlatesShowIsTheMatchsOwnCount) {
    // The set-up's option is what the player picked; a slot's stock is what the match dealt it.
    BattleSettings::GetOptions().stock = 5;
    EXPECT_EQ(BattleSettings::GetStockCount(0), 0) << "no match has dealt anything";
    BattleResults::Record* record = BattleResults::Get(0);
    record->lives = 3;
    record->livesLimited = true;
    EXPECT_EQ(BattleSettings::GetStockCount(0), 3);
    EXPECT_EQ(BattleSettings::GetStockCount(8), 0) << "a bad slot";
    BattleSettings::Reset();
    EXPECT_EQ(BattleSettings::GetStockCount(0), 0) << "the last match's counts go with the set-up";
}

}  // namespace BattleSettingsTests
