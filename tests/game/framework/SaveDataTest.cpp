#include "framework/SaveData.h"

#include <gtest/gtest.h>

#include <cstring>

#include "framework/DevoveItemTable.h"
#include "framework/SaveHooks.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "tbLogCapture.h"

namespace SaveDataTests {

namespace {

SaveData FreshSlot(uint32 type) {
    SaveData slot;
    slot.Reset(false);
    slot.uPlayerType = type;
    return slot;
}

TEST(SaveDataTest, ResetKeepsProgressOnlyWhenAsked) {
    SaveData slot = FreshSlot(kPlayerType_Devedid);
    slot.uGameCompleteCount = 3;
    slot.uPlayerMoney = 900;
    slot.rCardsCollected[10] = 2;
    slot.uProgressFlags = 0xFF;
    slot.rStageTimes[44] = 3.0f;
    slot.uMapReached = 0;
    slot.uFavoriteFairy = 4;
    slot.uPlayerArmor = 5;
    slot.Reset(true);
    EXPECT_EQ(3u, slot.uGameCompleteCount);
    EXPECT_EQ(900u, slot.uPlayerMoney);
    EXPECT_EQ(2, slot.rCardsCollected[10]);
    EXPECT_EQ(5u, slot.uPlayerArmor);
    EXPECT_EQ(0u, slot.uProgressFlags);
    EXPECT_EQ(0.0f, slot.rStageTimes[44]);
    EXPECT_EQ(1u, slot.uMapReached);
    EXPECT_EQ(0u, slot.uFavoriteFairy);
    slot.Reset(false);
    EXPECT_EQ(0u, slot.uPlayerMoney);
    EXPECT_EQ(1u, slot.uPlayerArmor);
    EXPECT_EQ(1u, slot.uArmorCollected);
}

TEST(SaveDataTest, NewGamePlus) {
    SaveData gorvin = FreshSlot(kPlayerType_Gorvin);
    gorvin.uGameCompleteCount = 100;
    gorvin.uTowerFlags = 0xFFFFFFFFu;
    gorvin.uDialogueFlags = 0xFFFFFFFFu;
    gorvin.uHubFlags = 7;
    gorvin.uProgressFlags = 1;
    gorvin.StartNewGamePlus();
    EXPECT_EQ(100u, gorvin.uGameCompleteCount);
    EXPECT_EQ(0x1FFFFu, gorvin.uTowerFlags);
    EXPECT_EQ(0x10840701u, gorvin.uDialogueFlags);
    EXPECT_EQ(0u, gorvin.uHubFlags);
    EXPECT_EQ(0u, gorvin.uProgressFlags);

    struct Case {
        uint32 rirozudo, dialogue, coinsTurnedIn, brakkle, hub, upgrades;
        uint32 rirozudoOut, dialogueOut, hubOut, upgradesOut, brakkleOut;
    };
    const Case kings[] = {
        {0x0, 0xFFFFFFFFu, 0, 0, 0xFFFFu, 0xFFFu, 0x0, 0x20000000u, 0x3FE0u, 0xFFFu, 0},
        {0xF, 0x1u, 135, 3, 0xFFFFu, 0xFFFu, 0x8, 0x1u, 0x20u, 0x7FFu, 0},
        {0x8, 0x0u, 134, 2, 0x1u, 0x800u, 0x8, 0x0u, 0x0u, 0x800u, 2},
    };
    for (const Case& c : kings) {
        SaveData zova = FreshSlot(kPlayerType_Zova);
        zova.uGameCompleteCount = 1;
        zova.rRirozudoFlags[0] = c.rirozudo;
        zova.uDialogueFlags = c.dialogue;
        zova.uCoinCollectablesTurnedIn = c.coinsTurnedIn;
        zova.uBrakklePayout = c.brakkle;
        zova.uHubFlags = c.hub;
        zova.uPlayerUpgrades = c.upgrades;
        zova.uMealTicketCollected = 0x1001;
        zova.uMealTicketTurnedIn = 0x1000;
        zova.StartNewGamePlus();
        EXPECT_EQ(2u, zova.uGameCompleteCount);
        EXPECT_EQ(c.rirozudoOut, zova.rRirozudoFlags[0]);
        EXPECT_EQ(c.dialogueOut, zova.uDialogueFlags);
        EXPECT_EQ(c.hubOut, zova.uHubFlags);
        EXPECT_EQ(c.upgradesOut, zova.uPlayerUpgrades);
        EXPECT_EQ(c.brakkleOut, zova.uBrakklePayout);
        EXPECT_EQ(0x1u, zova.uMealTicketCollected);
        EXPECT_EQ(0x0u, zova.uMealTicketTurnedIn);
    }
}

TEST(SaveDataTest, SlotQueries) {
    SaveData slot = FreshSlot(kPlayerType_Gorvin);
    slot.uProgressFlags = 0x00000001FFFFFFFEull;
    EXPECT_TRUE(slot.HasProgressFlags(0));
    EXPECT_TRUE(slot.HasProgressFlags(1ull << 32));
    EXPECT_FALSE(slot.HasProgressFlags(1ull << 33));
    EXPECT_FALSE(slot.HasProgressFlags(1ull));
    EXPECT_EQ(64u, slot.CountProgressFlags(~0ull, ~0ull));
    EXPECT_EQ(2u, slot.CountProgressFlags(0x3ull | (1ull << 32), 0));

    slot.uSongScrollsCollected = (1ull << 46) | (1ull << 47) | 0x7;
    slot.uSongScrollsTurnedIn = 0x2;
    EXPECT_EQ(3u, slot.CountSongScrollsToTurnIn());

    slot.rStageCollectables[0] = 0xF;
    slot.rStageCollectables[44] = 0x80000000u;
    slot.rRirozudoFlags[0] = 8;
    EXPECT_EQ(5u, slot.CountStageCollectables());
    slot.uPlayerType = kPlayerType_Zova;
    EXPECT_EQ(6u, slot.CountStageCollectables());

    slot.SetCardBattleWon(63);
    EXPECT_EQ(1ull << 63, slot.rCardBattleWon);
}

TEST(SaveDataTest, WorkingSlotCampaignQueries) {
    const SaveData saved = g_saveSlot;
    SetSaveDefaults(g_saveRecord, false);
    const uint32 relic = g_saveRecord.uRelicInputType;
    g_saveSlot.uPlayerType = kPlayerType_Zova;
    EXPECT_TRUE(SaveData::IsZovaCampaign());
    EXPECT_TRUE(SaveData::UsesRelicInputForCampaign());  // default 12: reaper and king
    g_saveSlot.uPlayerType = kPlayerType_Devove;
    EXPECT_FALSE(SaveData::IsZovaCampaign());
    EXPECT_FALSE(SaveData::UsesRelicInputForCampaign());
    g_saveRecord.uRelicInputType = 2;
    EXPECT_TRUE(SaveData::UsesRelicInputForCampaign());
    g_saveRecord.uRelicInputType = relic;
    g_saveSlot = saved;
}

TEST(SaveDataDeathTest, CardBattleIndexIsBounded) {
    SaveData slot = FreshSlot(kPlayerType_Zova);
    EXPECT_EXIT(slot.SetCardBattleWon(64), ::testing::ExitedWithCode(255), "index < 64");
}

uint32 HealthTotals(uint32 heroType) { return heroType == kPlayerType_Zova ? 9 : 8; }

TEST(SaveDataTest, CompletionRates) {
    SaveHooks& hooks = SaveHooks::Get();
    const SaveHooks saved = hooks;

    SaveData gorvin = FreshSlot(kPlayerType_Gorvin);
    EXPECT_EQ(0.0f, gorvin.GetCompletion());  // the starting armour alone counts as nothing
    gorvin.uArmorCollected = 0x3;
    gorvin.uPlayerUpgrades = 0xFF;
    gorvin.uMealTicketCollected = 0xFFFF;
    gorvin.uSubWeaponCollected = 0x1FFF;  // positions 1 to 12 count
    EXPECT_FLOAT_EQ(f32(2 + 3 + 6 + 12) / 86.0f, gorvin.GetCompletion());

    SaveData devove = FreshSlot(kPlayerType_Devove);
    devove.uSongScrollsCollected = (1ull << 45) - 1;
    devove.uArmorCollected = 0;
    // The four starting alchemy items count; another owned item counts, the health potion does
    // not, a meal waiting to be served does.
    EXPECT_FLOAT_EQ(45.0f / 515.0f, devove.GetCompletion());
    for (const int32 item : {93, DevoveItemTable::kPotionItem}) DevoveItemTable::SetOwned(devove, item);
    devove.uMealsToServe = 1;
    EXPECT_FLOAT_EQ(47.0f / 515.0f, devove.GetCompletion());

    SaveData devedid = FreshSlot(kPlayerType_Devedid);
    devedid.uArmorCollected = 0x7F;
    devedid.uPlayerUpgrades = 0x3;
    devedid.uSubWeaponCollected = (1ull << 13) | (1ull << 24) | (1ull << 25);
    devedid.rSubWeaponUpgradeLevel[13] = 2;
    devedid.rSubWeaponUpgradeLevel[24] = 3;
    devedid.rSubWeaponUpgradeLevel[25] = 50;
    EXPECT_FLOAT_EQ(f32(7 + 1 + 5 + 2) / 140.0f, devedid.GetCompletion());

    SaveData zova = FreshSlot(kPlayerType_Zova);
    zova.uArmorCollected = 0;
    for (int32 i = 0; i < 7; ++i) zova.rStageCollectables[i] = 0xFFFFFFFFu;  // 224 collectables
    zova.uPlayerHealthUpgrade = 1000;                                        // beyond the game-wide total: not clamped
    {
        tbLogCapture log;
        EXPECT_FLOAT_EQ(f32(135 + 1000) / 174.0f, zova.GetCompletion());
        EXPECT_TRUE(log.Contains("Coins: 135 / 135\n"));
        EXPECT_TRUE(log.Contains("Collection Points: 1135 / 174 \n"));
    }
    hooks.getHealthUpgradeTotal = &HealthTotals;
    EXPECT_FLOAT_EQ(f32(135 + 1000) / 177.0f, zova.GetCompletion());
    EXPECT_FLOAT_EQ(f32(2 + 3 + 6 + 12) / 88.0f, gorvin.GetCompletion());
    hooks = saved;
}

TEST(SaveDataTest, VersusPresets) {
    SaveRecord* record = new SaveRecord;
    std::memset(static_cast<void*>(record), 0, sizeof(SaveRecord));
    SetSaveDefaults(*record, false);
    int32 bindings[11], bindings2[11];
    for (int32 k = 0; k < 11; ++k) {
        bindings[k] = k;
        bindings2[k] = 20 + k;
    }
    EXPECT_EQ(-1, record->AddBattleInputLayout(nullptr, 0, bindings, bindings2));
    const char* names[] = {"AAA", "BBB", "CCC", "DDD", "EEE", "FFF", "GGG", "HHH", "III"};
    for (int32 p = 0; p < 9; ++p) EXPECT_EQ(p, record->AddBattleInputLayout(names[p], p, bindings, bindings2));
    EXPECT_EQ(-1, record->AddBattleInputLayout("JJJ", 0, bindings, bindings2));
    EXPECT_EQ(0, std::memcmp(record->rBattleInputName, "AAA-BBB-CCC-DDD-EEE-FFF-GGG-HHH-III-", 36));

    // Action 9 is row 7 of the bindable actions, action 8 row 10; 7 and 10 are not battle actions.
    int32 first = 0, second = 0;
    record->GetBattleInputBinding(2, 9, &first, &second);
    EXPECT_EQ(7, first);
    EXPECT_EQ(27, second);
    record->GetBattleInputBinding(2, 8, &first, &second);
    EXPECT_EQ(10, first);
    for (int32 action : {7, 10}) {
        record->GetBattleInputBinding(2, action, &first, &second);
        EXPECT_EQ(-2, first);
        EXPECT_EQ(-2, second);
    }

    EXPECT_TRUE(record->DeleteBattleInputLayout(4));
    EXPECT_EQ(-1, record->AddBattleInputLayout("AAA", 1, bindings, bindings2));  // names are unique
    EXPECT_EQ(4, record->AddBattleInputLayout("EEE", 7, bindings, bindings2));   // a removed name is free
    EXPECT_EQ(7, record->rBattleInputType[4]);
    char name[kBattlePresetNameLength];
    record->GetBattleInputLayoutName(4, name);
    EXPECT_STREQ(name, "EEE");
    EXPECT_EQ(record->rBattleInputName[4 * kBattlePresetNameLength + 3], '-');  // reading leaves the record

    // The words come from disk: a bad device kind or an input outside the device's range
    // leaves the place empty for loading and listing, still deletable; bad places refuse.
    record->rBattleInputType[1] = -7;
    record->rBattleInputKey[5 * kBattlePresetActions + 2] = 32;  // a controller has 32 buttons
    record->rBattleInputType[6] = -1;                            // the keyboard's 139 inputs fit
    record->rBattleInputKey[6 * kBattlePresetActions + 2] = 138;
    for (int32 place : {1, 5}) {
        EXPECT_FALSE(record->IsBattleInputLayoutUsable(place)) << place;
        record->GetBattleInputBinding(place, 0, &first, &second);
        EXPECT_EQ(-2, first) << place;
        record->GetBattleInputLayoutName(place, name);
        EXPECT_STREQ(name, "") << place;
    }
    EXPECT_TRUE(record->IsBattleInputLayoutUsable(6));
    EXPECT_EQ(1, record->AddBattleInputLayout("BBB", 0, bindings, bindings2));  // the broken place is free again
    EXPECT_TRUE(record->DeleteBattleInputLayout(5));
    for (int32 place : {-1, 9}) {
        EXPECT_FALSE(record->DeleteBattleInputLayout(place));
        EXPECT_FALSE(record->IsBattleInputLayoutUsable(place));
        record->GetBattleInputBinding(place, 0, &first, &second);
        EXPECT_EQ(-2, first);
    }
    delete record;
}

}  // namespace

}  // namespace SaveDataTests
