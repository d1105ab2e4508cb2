// The versus unlock table over the save's bit sets: conditions are their entries' unlocked
// bits, the other rewards live in the second set, unknown numbers are never met; the set-up
// record drops choices it cannot mean.
#include <gtest/gtest.h>

#include "framework/SaveRecord.h"
#include "versus/BattleSettings.h"
#include "versus/BattleUnlocks.h"

namespace BattleUnlocksTests {

TEST(BattleUnlocks, ConditionsAreTheirEntriesUnlockedBits) {
    g_saveRecord = SaveRecord();
    BattleUnlocks::SetContentUnlockedForRun(false);
    EXPECT_FALSE(BattleUnlocks::IsUnlockMet(BattleUnlocks::kUnlock_SoundTest));
    // The message set alone, the reading of old, no longer meets it.
    g_saveRecord.uBattleMessagesUnlocked = 0xFFFFFFFFu;
    EXPECT_FALSE(BattleUnlocks::IsUnlockMet(BattleUnlocks::kUnlock_SoundTest));
    ASSERT_TRUE(BattleUnlocks::Unlock(BattleUnlocks::kUnlock_SoundTest, true));
    EXPECT_TRUE(BattleUnlocks::IsUnlockMet(BattleUnlocks::kUnlock_SoundTest));
    EXPECT_TRUE(BattleUnlocks::IsEntryUnlocked(BattleUnlocks::kUnlock_SoundTest));
    EXPECT_NE(g_saveRecord.uBattleRevealUnlocked2 &
                  (uint64(1) << (BattleUnlocks::kUnlock_SoundTest - BattleUnlocks::kFirstOtherEntry)),
              0u);
    // The other rewards do not count towards everything unlocked; unknown numbers never meet.
    EXPECT_FALSE(BattleUnlocks::AreAllUnlocked());
    EXPECT_FALSE(BattleUnlocks::IsUnlockMet(BattleUnlocks::kUnlockEntryCount));
    EXPECT_FALSE(BattleUnlocks::IsUnlockMet(-1));
    // A fighter entry is refused unless forced only when it is not counted.
    EXPECT_TRUE(BattleUnlocks::Unlock(0, false));
    EXPECT_TRUE(BattleUnlocks::IsUnlockMet(0));
    g_saveRecord = SaveRecord();
}

TEST(BattleSettings, ChoicesOutOfRangeInTheRecordBecomeNone) {
    BattleSettings::Slot* slot = BattleSettings::GetSlot(2);
    ASSERT_NE(slot, nullptr);
    slot->character = 63;
    slot->palette = 99;
    slot->paletteEntries[1] = -7;
    slot->inputLayout = 50;
    BattleSettings::LoadCharacterEntries();
    EXPECT_EQ(slot->character, BattleSettings::kNoCharacter);
    EXPECT_EQ(slot->palette, -1);
    EXPECT_EQ(slot->paletteEntries[1], -1);
    EXPECT_EQ(slot->inputLayout, -1);
    slot->palette = 2;
    slot->inputLayout = 3;
    BattleSettings::LoadCharacterEntries();
    EXPECT_EQ(slot->palette, 2);
    EXPECT_EQ(slot->inputLayout, 3);
    BattleSettings::ClearSlot(2, false);
}

}  // namespace BattleUnlocksTests
