// The versus costumes a slot can wear: a costume only fits its own fighter, a slot that changed
// fighters reads no costume, and the fighters tell a costume by its alternate palette value.
#include <gtest/gtest.h>

#include "versus/BattleCostumeTable.h"
#include "versus/BattleSettings.h"

namespace BattleCostumeTests {

constexpr int32 kReaper = 2, kKing = 3, kAnchorKnight = 18;

class BattleCostumeTest : public ::testing::Test {
protected:
    BattleCostumeTest() { BattleSettings::Reset(); }
    ~BattleCostumeTest() override { BattleSettings::Reset(); }
    static void Seat(int32 slot, int32 character) { BattleSettings::GetSlot(slot)->character = character; }
};

TEST_F(BattleCostumeTest, ACostumeFitsOnlyItsOwnFighter) {
    struct Case {
        int32 character;
        int32 costume;
        bool takes;
    };
    const Case cases[] = {
        {kReaper, BattleCostumeTable::kCostume_ReaperJ, true},
        {kKing, BattleCostumeTable::kCostume_KingCrown, true},
        {kAnchorKnight, BattleCostumeTable::kCostume_Dragon, true},
        {kKing, BattleCostumeTable::kCostume_ReaperJ, false},
        {kReaper, BattleCostumeTable::kCostume_KingCrown, false},
        {BattleSettings::kNoCharacter, BattleCostumeTable::kCostume_KingCrown, false},
        {kKing, 5, false},  // a row no fighter wears
        {kKing, BattleCostumeTable::kCostumeCount, false},
        {kKing, -1, false},
        {kKing, BattleCostumeTable::kNoCostume, true},
    };
    for (const Case& c : cases) {
        BattleSettings::Reset();
        Seat(0, c.character);
        EXPECT_EQ(BattleSettings::SetSlotCostume(0, c.costume), c.takes) << c.character << " " << c.costume;
        EXPECT_EQ(BattleSettings::GetSlotCostume(0), c.takes ? c.costume : BattleCostumeTable::kNoCostume);
        const bool wearing = c.takes && c.costume != BattleCostumeTable::kNoCostume;
        EXPECT_EQ(BattleSettings::IsSlotWearing(0, c.costume), wearing) << c.character << " " << c.costume;
        EXPECT_EQ(BattleSettings::GetSlotAltPalette(0) != 0, wearing);
    }
}

TEST_F(BattleCostumeTest, TheSlotsValueMatchesItsCostumeRowOnly) {
    Seat(1, kKing);
    ASSERT_TRUE(BattleSettings::SetSlotCostume(1, BattleCostumeTable::kCostume_KingCrown));
    EXPECT_EQ(BattleSettings::GetSlotAltPalette(1),
              BattleSettings::GetCostumeValue(BattleCostumeTable::kCostume_KingCrown));
    EXPECT_FALSE(BattleSettings::IsSlotWearing(1, BattleCostumeTable::kCostume_ReaperJ));
    EXPECT_FALSE(BattleSettings::IsSlotWearing(1, BattleCostumeTable::kNoCostume)) << "no costume is never worn";
    EXPECT_FALSE(BattleSettings::IsSlotWearing(0, BattleCostumeTable::kCostume_KingCrown)) << "another slot";
    // Every named row has a value of its own, so no two costumes are taken for each other.
    EXPECT_NE(BattleSettings::GetCostumeValue(BattleCostumeTable::kCostume_KingCrown),
              BattleSettings::GetCostumeValue(BattleCostumeTable::kCostume_ReaperJ));
    EXPECT_NE(BattleSettings::GetCostumeValue(BattleCostumeTable::kCostume_Dragon),
              BattleSettings::GetCostumeValue(BattleCostumeTable::kCostume_ReaperJ));
    EXPECT_STREQ(BattleSettings::GetCostumeNameKey(BattleCostumeTable::kCostume_Dragon), "battle_costume_ga_dragon");
    EXPECT_STREQ(BattleCostumeTable::Get(BattleCostumeTable::kCostume_KingCrown).name, "ZovaCrown");
    EXPECT_STREQ(BattleCostumeTable::Get(BattleCostumeTable::kCostume_ReaperJ).name, "DevedidJ");
    EXPECT_EQ(BattleSettings::GetCostumeValue(-1), 0);
    EXPECT_STREQ(BattleSettings::GetCostumeNameKey(99), "");
    EXPECT_EQ(BattleSettings::GetSlotAltPalette(-1), 0);
    EXPECT_FALSE(BattleSettings::SetSlotCostume(BattleSettings::kSlotCount, BattleCostumeTable::kNoCostume));
}

TEST_F(BattleCostumeTest, ChangingFighterOrClearingTheSlotTakesTheCostumeOff) {
    Seat(0, kKing);
    ASSERT_TRUE(BattleSettings::SetSlotCostume(0, BattleCostumeTable::kCostume_KingCrown));
    Seat(0, kReaper);
    EXPECT_EQ(BattleSettings::GetSlotAltPalette(0), 0) << "the crown does not fit the reaper";
    Seat(0, kKing);
    EXPECT_TRUE(BattleSettings::IsSlotWearing(0, BattleCostumeTable::kCostume_KingCrown));
    BattleSettings::ClearSlot(0, true);
    Seat(0, kKing);
    EXPECT_EQ(BattleSettings::GetSlotCostume(0), BattleCostumeTable::kNoCostume);
    EXPECT_EQ(BattleSettings::GetSlotAltPalette(0), 0);
}

}  // namespace BattleCostumeTests
