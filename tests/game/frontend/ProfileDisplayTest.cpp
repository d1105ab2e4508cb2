// The file panel: its play clock, and what it shows of each hero's file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "FrontendScreens.h"
#include "SampleGameTest.h"
#include "anim/tbAnimComponent.h"
#include "framework/GameStateTable.h"
#include "framework/SaveRecord.h"
#include "frontend/ProfileDisplay.h"
#include "menus/ItemIcon.h"
#include "text/tbTextComponent.h"

namespace {

TEST(ProfileDisplayClock, PlayTimeText) {
    const struct {
        f64 seconds;
        const char* text;
    } cases[] = {
        {0.0, "0:00:00"},
        {59.9, "0:00:59"},
        {3661.0, "1:01:01"},
        {999.0 * 3600.0 + 59.0, "999:00:59"},
        {1000.0 * 3600.0 + 125.0, "999:02:05"},
        {-5.0, "0:00:00"},
        {std::numeric_limits<f64>::quiet_NaN(), "0:00:00"},
        {std::numeric_limits<f64>::infinity(), "0:00:00"},
    };
    for (const auto& c : cases) {
        char text[32];
        ProfileDisplay::FormatPlayTime(c.seconds, text, int32(sizeof(text)));
        EXPECT_STREQ(text, c.text) << c.seconds;
    }
}

class ProfileDisplayTest : public SampleGameTest {};

TEST_F(ProfileDisplayTest, ShowsEachHerosFile) {
    Enter(GAMESTATE_MENU_FILE_SELECT, 40, 1.0f / 60.0f);
    g_saveRecord = SaveRecord();
    const struct {
        uint32 hero;
        uint32 healthUpgrade, healthSpecial, magicUpgrade;
        int32 maxHealth, style, extra;
        bool meter;
        int32 bar;
        const char* collect;
        int32 firstArmor;
        uint64 progress;
        bool cleared;
    } cases[] = {
        {0, 2, 0, 1, 12, 0, 0, false, 0, "00/46", 12, 1ull << 11, true},
        {1, 1, 2, 1, 14, 0, 4, true, 75, "00/41", 25, 0, false},
        {2, 0, 0, 2, 8, 4, 0, true, 80, "000/100", 161, 1ull << 11, true},
        {3, 3, 0, 0, 14, 5, 0, false, 0, "000/135", 207, 1ull << 11, false},
    };
    for (const auto& c : cases) {
        ProfileDisplay panel;
        SaveData& s = g_saveRecord.rSaveSlots[4];
        s.Reset(false);
        std::strcpy(s.m_rPlayerName, "HERO");
        s.uPlayerType = c.hero;
        s.uPlayerHealthUpgrade = c.healthUpgrade;
        s.uPlayerHealthSpecial = c.healthSpecial;
        s.uPlayerMagicUpgrade = c.magicUpgrade;
        s.uPlayerMoney = 1234;
        s.uProgressFlags = c.progress;
        s.uArmorCollected = 0x5;
        s.fPlayTime = 3725.0;
        panel.SetVisible(true);
        panel.ShowSlot(4);
        EXPECT_EQ(panel.GetGauges().maxHealth, c.maxHealth) << c.hero;
        EXPECT_EQ(panel.GetGauges().healthStyle, c.style) << c.hero;
        EXPECT_EQ(panel.GetGauges().extraHealth, c.extra) << c.hero;
        EXPECT_EQ(panel.GetGauges().meterShown, c.meter) << c.hero;
        if (c.meter) {
            EXPECT_EQ(panel.GetGauges().meterBar, c.bar) << c.hero;
        }
        EXPECT_EQ(panel.GetMagicText()->IsVisible(), !c.meter) << c.hero;
        EXPECT_STREQ(panel.GetCollectText()->GetText(), c.collect) << c.hero;
        EXPECT_STREQ(panel.GetMoneyText()->GetText(), "1234") << c.hero;
        EXPECT_STREQ(panel.GetClockText()->GetText(), "1:02:05") << c.hero;
        EXPECT_STREQ(panel.GetNameText()->GetText(), "HERO");
        EXPECT_EQ(panel.GetClearedText()->IsVisible(), c.cleared) << c.hero;
        EXPECT_FALSE(panel.GetGamePlusText()->IsVisible());
        EXPECT_FALSE(panel.GetCheaterIcon()->IsVisible());
        EXPECT_EQ(panel.GetArmorIcon(0)->GetItemType(), c.firstArmor) << c.hero;
        EXPECT_EQ(panel.GetArmorIcon(5)->GetItemType(), c.firstArmor + 5) << c.hero;
    }
}

TEST_F(ProfileDisplayTest, EmptyNameAndUnterminatedName) {
    Enter(GAMESTATE_MENU_FILE_SELECT, 40, 1.0f / 60.0f);
    g_saveRecord = SaveRecord();
    ProfileDisplay panel;
    panel.SetVisible(true);
    panel.ShowSlot(2);
    EXPECT_STREQ(panel.GetNameText()->GetText(), " ");
    // A damaged record may fill the whole name buffer: the panel stops at its end.
    std::memset(g_saveRecord.rSaveSlots[2].m_rPlayerName, 'A', SaveData::kPlayerNameLength);
    panel.ShowSlot(2);
    EXPECT_EQ(std::strlen(panel.GetNameText()->GetText()), size_t(SaveData::kPlayerNameLength));
    panel.ShowSlot(20);
    panel.ShowSlot(-1);
    EXPECT_EQ(panel.GetSlot(), 2) << "no slot outside 0 to 19";
}

}  // namespace
