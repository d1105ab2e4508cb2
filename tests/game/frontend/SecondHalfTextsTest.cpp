// The sample texts of the screens of the later places a player finishes: the card page's board
// objects and cheat cards, the curio keeper's skulls, the challenge retry menu, the give-up
// refusal, the feats page and the versus unlocks. Each reads as words, not as its key, an error
// marker or a bare key name, and an unlock is called by what it opens.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "SampleGameTest.h"
#include "data/tbStringTable.h"
#include "framework/AssetManager.h"
#include "versus/BattleUnlocks.h"

namespace SecondHalfTextsTests {

namespace {

constexpr const char* kScreenKeys[] = {
    "deck_info_rock_title",
    "deck_info_rock_desc",
    "deck_info_pit_title",
    "deck_info_pit_desc",
    "deck_info_gem_title",
    "deck_info_gem_desc",
    "deck_info_place_title",
    "deck_info_place_desc",
    "deck_info_graveyard_title",
    "deck_info_graveyard_desc",
    "card_cheat_OneTurnHand_desc",
    "card_cheat_GemFlip_desc",
    "card_cheat_BumkelTransmute_desc",
    "card_info_cardinfo",
    "shop_noskulls",
    "challenge_retry_keys",
    "pause_confirm_giveup_onecard",
    "steam_sync_start",
    "battle_unlock_toggle",
};

/// A text that only names a key ("F4: Sync" is a key and one word) or is an error marker.
bool LooksLikePlaceholder(const std::string& key, const std::string& text) {
    if (text.empty() || text == key || text.find("ERR") == 0) return true;
    const size_t colon = text.find(": ");
    return colon != std::string::npos && colon <= 3 && text.find(' ', colon + 2) == std::string::npos;
}

class SecondHalfTextsTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        AssetManager::GetInstance()->LoadPak("global.pak", 0);
        AssetManager::GetInstance()->LoadPak("loctext_global.pak", 0);
        m_menus.Load("loctext/menus.stb", 0);
    }
    std::string Text(const char* key) const {
        const char* text = m_menus.GetString(key);
        return text ? text : "";
    }
    tbStringTable m_menus;
};

}  // namespace

TEST_F(SecondHalfTextsTest, TheLaterPlacesScreensReadAsWords) {
    ASSERT_TRUE(m_menus.IsLoaded());
    for (const char* key : kScreenKeys) EXPECT_FALSE(LooksLikePlaceholder(key, Text(key))) << key << ": " << Text(key);
}

TEST_F(SecondHalfTextsTest, AnUnlockIsCalledByTheFighterOrStageItOpensAndItsCountReadsAsEnglish) {
    ASSERT_TRUE(m_menus.IsLoaded());
    for (int32 i = 0; i < BattleUnlocks::kUnlockEntryCount; ++i) {
        const BattleUnlocks::Entry* entry = BattleUnlocks::GetEntry(i);
        if (!entry) continue;
        const std::string name = Text(("battle_unlock_" + std::to_string(i)).c_str());
        EXPECT_FALSE(LooksLikePlaceholder("battle_unlock_" + std::to_string(i), name)) << i;
        if (entry->category == BattleUnlocks::kCategory_Character ||
            entry->category == BattleUnlocks::kCategory_Stage) {
            EXPECT_FALSE(std::regex_match(name, std::regex("(New )?[Ff]ighter [0-9]+|(New )?[Ss]tage [0-9]+")))
                << "unlock " << i << " is called \"" << name << "\", a kind and a number";
        }
        const std::string how = Text(("battle_unlock_desc_" + std::to_string(entry->descriptionNumber)).c_str());
        EXPECT_EQ(how.find(" 1 times"), std::string::npos) << how;
        EXPECT_FALSE(LooksLikePlaceholder("battle_unlock_desc", how)) << i;
    }
}

}  // namespace SecondHalfTextsTests
