// The file panel: its play clock, and what it shows of each hero's file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "FrontendScreens.h"
#include "SampleGameTest.h"
#include "anim/tbAnbFormat.h"
#include "anim/tbAnimComponent.h"
#include "framework/GameStateTable.h"
#include "framework/DevoveItemTable.h"
#include "framework/SaveRecord.h"
#include "framework/SubWeaponUtil.h"
#include "frontend/ProfileDisplay.h"
#include "menus/IconAnim.h"
#include "menus/ItemIcon.h"
#include "player/HealthHUD.h"
#include "player/MeterHUD.h"
#include "text/tbTextComponent.h"

namespace ProfileDisplayTests {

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

TEST_F(ProfileDisplayTest, EachHeroShowsItsGridAndExtraIcons) {
    Enter(GAMESTATE_MENU_FILE_SELECT, 40, 1.0f / 60.0f);
    g_saveRecord = SaveRecord();
    ProfileDisplay panel;
    SaveData& s = g_saveRecord.rSaveSlots[6];
    const auto shown = [](const ItemIcon* icon) { return icon && icon->GetPicture()->IsVisible(); };
    const auto relic = [&](int32 n) { return panel.FindGridIcon(SubWeaponUtil::GetSubWeaponItemType(n)); };

    // The first hero: twelve relics (the chalice showing its contents), his weapon and upgrades.
    s.Reset(false);
    s.uPlayerType = 0;
    s.uPlayerHealthUpgrade = 1;
    s.uSubWeaponCollected = (1ull << 1) | (1ull << 11);
    s.rChaliceContents[0] = 2;
    s.uPlayerUpgrades = 0x1;
    panel.SetVisible(true);
    panel.ShowSlot(6);
    EXPECT_EQ(panel.GetGridIconCount(), 16);
    EXPECT_TRUE(shown(relic(1)));
    EXPECT_FALSE(shown(relic(2)));
    ASSERT_NE(relic(11), nullptr);
    EXPECT_EQ(relic(11)->GetPicture()->GetLookFrame(), 50);
    EXPECT_TRUE(shown(panel.FindGridIcon(21)));
    EXPECT_FALSE(shown(panel.FindGridIcon(22)));
    EXPECT_EQ(panel.GetHealth()->GetCount(), 5) << "ten health in bubbles of two";
    const tbAnbFormat* body = panel.GetPortrait()->GetBundle();
    ASSERT_NE(body, nullptr);
    s.uBodyType = 1;
    panel.ShowSlot(6);
    EXPECT_NE(panel.GetPortrait()->GetBundle(), body) << "the portrait follows the file's body";
    EXPECT_EQ(panel.GetMeter(), nullptr);
    EXPECT_EQ(panel.GetExtraIcon(0), nullptr);

    // The alchemist: her items, the bottom row's special rules, her coin count and her meter.
    s.Reset(false);
    s.uPlayerType = 1;
    s.uCoinCollectables = 0x10000u | 1234u;
    s.uSubWeaponCollected = 1ull << 11;
    DevoveItemTable::SetCollected(s, 72);
    panel.SetVisible(true);
    panel.ShowSlot(6);
    EXPECT_EQ(panel.GetGridIconCount(), 23 + 12);
    EXPECT_TRUE(shown(panel.FindGridIcon(72)));
    EXPECT_FALSE(shown(panel.FindGridIcon(73)));
    EXPECT_TRUE(shown(panel.FindGridIcon(45))) << "either mix bit";
    EXPECT_FALSE(shown(panel.FindGridIcon(69)));
    EXPECT_STREQ(panel.GetMoneyExtraText()->GetText(), "999") << "the low 16 bits, capped";
    EXPECT_NE(panel.GetExtraIcon(0), nullptr);
    ASSERT_NE(panel.GetMeter(), nullptr);
    EXPECT_EQ(panel.GetMeter()->GetKind(), int32(MeterHUD::kKind_AlchemistMagic));

    // The reaper: curios, upgraded ones on their second frame, and the extra row.
    s.Reset(false);
    s.uPlayerType = 2;
    s.uSubWeaponCollected = (1ull << 13) | (1ull << 14);
    s.rSubWeaponUpgradeLevel[13] = 1;
    s.uPlayerUpgrades = 0x1;
    s.uPlayerArmor = 7;
    panel.SetVisible(true);
    panel.ShowSlot(6);
    EXPECT_TRUE(panel.GetPortrait()->IsPlaying("idleJS")) << "the seventh armour's look";
    EXPECT_EQ(panel.GetGridIconCount(), 12 + 2);
    EXPECT_EQ(relic(13)->GetPicture()->GetLookFrame(), 1);
    EXPECT_NE(relic(14)->GetPicture()->GetLookFrame(), 1);
    EXPECT_TRUE(shown(panel.FindGridIcon(148)));
    EXPECT_TRUE(shown(panel.FindGridIcon(147)));
    EXPECT_EQ(panel.FindGridIcon(167), nullptr);
    EXPECT_EQ(panel.GetMeter()->GetKind(), int32(MeterHUD::kKind_ReaperMagic));

    // The king: decrees, the heirlooms he holds only, cards (hidden until shown) and battles won.
    s.Reset(false);
    s.uPlayerType = 3;
    s.uPlayerUpgrades = 1u << (218 - 213);
    s.uMealTicketCollected = 1u << 12;
    s.rCardBattleWon = (1ull << 3) | (1ull << 4) | (1ull << 16) | (1ull << 2);
    panel.SetVisible(true);
    panel.ShowSlot(6);
    EXPECT_EQ(panel.GetGridIconCount(), 12 + 2);
    EXPECT_NE(panel.FindGridIcon(218), nullptr);
    EXPECT_NE(panel.FindGridIcon(228), nullptr);
    EXPECT_EQ(panel.FindGridIcon(219), nullptr);
    EXPECT_FALSE(shown(relic(35))) << "an empty chalice decree stays hidden";
    EXPECT_STREQ(panel.GetMagicExtraText()->GetText(), "2") << "bits 3 and up, but not 16";
    EXPECT_STREQ(panel.GetMoneyExtraText()->GetText(), "0") << "no cards before they are shown";
    EXPECT_NE(panel.GetExtraIcon(0), nullptr);
    EXPECT_NE(panel.GetExtraIcon(1), nullptr);

    // Hidden, the grid and the meter go whatever is shown next.
    panel.SetVisible(false);
    EXPECT_FALSE(shown(panel.FindGridIcon(218)));
}

}  // namespace

}  // namespace ProfileDisplayTests
