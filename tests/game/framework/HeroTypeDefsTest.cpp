// The hero table: four records by hero type, the first answering for any other type, and the
// item slot table's lookups.
#include <gtest/gtest.h>

#include "framework/HeroTypeDefs.h"

namespace {

TEST(HeroTypeDefs, RecordsByHeroType) {
    struct Case {
        uint32 type;
        const char* name;
        uint32 light;
        int32 palette, dialogue;
        uint8 variant;
    } const cases[] = {
        {0, "Gorvin Ruzeze", 0xfffcc038u, 0, 0, 1},  {1, "Ridizo Zedove", 0xff00b800u, 236, 3, 2},
        {2, "Daverav Eruzar", 0xff78f8dcu, 391, 4, 3}, {3, "Doro Doduzu", 0xff00b8fcu, 414, 5, 4},
        {7, "Gorvin Ruzeze", 0xfffcc038u, 0, 0, 1},  {0x103, "Doro Doduzu", 0xff00b8fcu, 414, 5, 4},
    };
    for (const Case& c : cases) {
        const HeroTypeDef& d = HeroTypeDefs::GetHeroDef(c.type);
        EXPECT_STREQ(d.m_name, c.name) << c.type;
        EXPECT_EQ(d.m_lightColor, c.light) << c.type;
        EXPECT_EQ(d.m_basePalette, c.palette) << c.type;
        EXPECT_EQ(d.m_dialogueSet, c.dialogue) << c.type;
        EXPECT_EQ(d.m_levelVariant, c.variant) << c.type;
    }
    EXPECT_STREQ(HeroTypeDefs::GetCoinIcon(2), "devedidSkull");
}

TEST(HeroTypeDefs, ItemSlots) {
    EXPECT_EQ(HeroTypeDefs::GetItemSlotType(46), HeroTypeDefs::kEmptyItemType);
    EXPECT_EQ(HeroTypeDefs::GetItemSlotType(45), 136);
    EXPECT_EQ(HeroTypeDefs::FindItemSlot(105), 0);
    EXPECT_EQ(HeroTypeDefs::FindItemSlot(999), 0);
    EXPECT_EQ(HeroTypeDefs::FindItemSlot(45), 29) << "the first of two entries";
    EXPECT_EQ(HeroTypeDefs::FindItemSlot(35), 24);
}

}  // namespace
