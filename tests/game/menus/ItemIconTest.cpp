#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "menus/ChaliceWatcher.h"
#include "menus/IconAnim.h"
#include "menus/ItemIcon.h"
#include "menus/ItemListHUD.h"
#include "menus/ItemPreview.h"
#include "menus/ItemTotalsDisplay.h"
#include "menus/SubWeaponIcon.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "tbStringTableWriter.h"
#include "tbTempFolder.h"
#include "text/tbTextComponent.h"

namespace ItemIconTests {

namespace {

class ItemIconTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(static_cast<void*>(&g_saveSlot), 0, sizeof(g_saveSlot));
        g_sessionManager.ClearFlags();
        m_language = tbPlatform::GetInstance().GetLanguage();
        tbPlatform::GetInstance().SetLanguage(0);
        g_sessionManager.GetLevelState().m_newItem = false;
    }
    void TearDown() override { tbPlatform::GetInstance().SetLanguage(m_language); }

    static void ExpectLook(const IconAnim* anim, const char* bundle, const char* sequence, int32 frame) {
        ASSERT_NE(anim, nullptr);
        EXPECT_STREQ(anim->GetBundle(), bundle);
        EXPECT_STREQ(anim->GetSequence(), sequence);
        EXPECT_EQ(anim->GetLookFrame(), frame);
    }

    int32 m_language = 0;
};

const tbVector3 kAt(1.0f, 2.0f, 3.0f);

TEST_F(ItemIconTest, PicturesFollowTheirRows) {
    const struct {
        int32 item;
        const char* bundle;
        const char* sequence;
        int32 frame, palette;
    } cases[] = {
        {35, "HUD/items.anb", "relics", 0, -1},         {39, "HUD/items.anb", "relics", 4, -1},
        {12, "HUD/gkArmor.anb", "Default", 0, 0},       {18, "HUD/gkArmor.anb", "Default", 0, 203},
        {49, "HUD/chalice.anb", "Default", 0, 134},     {142, "objects/willBoost.anb", "idle", 0, 480},
        {180, "cards/cardIcons.anb", "Default", 1, -1}, {163, "HUD/ddvkArmor.anb", "Default", 0, 393},
    };
    for (const auto& c : cases) {
        ItemIcon icon(&passMenu, kAt, false, c.item);
        ExpectLook(icon.GetPicture(), c.bundle, c.sequence, c.frame);
        EXPECT_EQ(icon.GetPicture()->GetRenderPalette(), c.palette) << c.item;
        EXPECT_TRUE(icon.GetPicture()->IsVisible()) << c.item;
    }
}

TEST_F(ItemIconTest, NoItemShowsNothingUntilSet) {
    ItemIcon icon(&passMenu, kAt, false, 0);
    EXPECT_FALSE(icon.GetPicture()->IsVisible());
    icon.SetVisible(true);
    EXPECT_FALSE(icon.GetPicture()->IsVisible());
    icon.SetItem(35, false);
    EXPECT_TRUE(icon.GetPicture()->IsVisible());
    ExpectLook(icon.GetPicture(), "HUD/items.anb", "relics", 0);
    icon.SetItem(254, false);
    EXPECT_FALSE(icon.GetPicture()->IsVisible());
    ItemIcon custom(&passMenu, kAt, false, 105);
    EXPECT_FALSE(custom.GetPicture()->IsVisible());
}

TEST_F(ItemIconTest, PictureOffsetsComeAndGo) {
    ItemIcon icon(&passMenu, kAt, false, 31);
    EXPECT_FLOAT_EQ(icon.GetPosition().y, 2.0f - 0.8f);
    icon.SetItem(137, false);
    EXPECT_FLOAT_EQ(icon.GetPosition().y, 2.0f - 0.6f);
    icon.SetItem(35, false);
    EXPECT_FLOAT_EQ(icon.GetPosition().y, 2.0f);
    EXPECT_FLOAT_EQ(icon.GetPosition().x, 1.0f);
}

TEST_F(ItemIconTest, SharedSequenceNamesNeedForce) {
    ItemIcon icon(&passMenu, kAt, false, 1);
    icon.SetItem(2, false);
    EXPECT_STREQ(icon.GetPicture()->GetBundle(), "objects/apple.anb");
    icon.SetItem(2, true);
    EXPECT_STREQ(icon.GetPicture()->GetBundle(), "objects/carrot.anb");
}

TEST_F(ItemIconTest, FramesBackdropsAndTheJapaneseCoin) {
    ItemIcon curio(&passMenu, kAt, true, 150);
    ExpectLook(curio.GetFrame(), "HUD/devedidRelicIcons.anb", "relicBorderFancy", 0);
    ItemIcon relic(&passMenu, kAt, true, 35);
    ExpectLook(relic.GetFrame(), "HUD/HUD.anb", "itemBorder", 0);
    relic.CreateOverlay(&passMenu);
    EXPECT_FLOAT_EQ(relic.GetOverlay()->GetPosition().z, 3.0f - 0.01f);
    relic.RemoveOverlay();
    EXPECT_EQ(relic.GetOverlay(), nullptr);

    ItemIcon decree(&passMenu, kAt, false, 203);
    ExpectLook(decree.GetDecreeBackdrop(), "HUD/zovaRelicIcons.anb", "decreeEmpty", 0);
    EXPECT_FLOAT_EQ(decree.GetDecreeBackdrop()->GetPosition().z, 3.01f);
    decree.SetItem(35, false);
    EXPECT_EQ(decree.GetDecreeBackdrop(), nullptr);

    tbPlatform::GetInstance().SetLanguage(5);
    ItemIcon coin(&passMenu, kAt, false, 39);
    ExpectLook(coin.GetPicture(), "HUD/items.anb", "JPN", 0);
}

TEST_F(ItemIconTest, CurioFramesAndLevels) {
    ItemIcon sickle(&passMenu, kAt, false, 149);
    sickle.ShowCurioFrame(&passMenu);
    EXPECT_FALSE(sickle.IsFrameAllowed());
    EXPECT_FALSE(sickle.GetFrame()->IsVisible());
    g_saveSlot.rSubWeaponUpgradeLevel[13] = 3;
    sickle.ShowCurioFrame(&passMenu);
    EXPECT_TRUE(sickle.GetFrame()->IsVisible());
    sickle.ShowUpgradeLevel();
    EXPECT_EQ(sickle.GetPicture()->GetLookFrame(), 2);
    ItemIcon caltrops(&passMenu, kAt, false, 160);
    caltrops.ShowCurioFrame(&passMenu);
    EXPECT_TRUE(caltrops.IsFrameAllowed());
    caltrops.ShowUpgradeLevel();
    EXPECT_EQ(caltrops.GetPicture()->GetLookFrame(), 1);
}

TEST_F(ItemIconTest, ChaliceWatcherRaisesTheInventoryFlagOnce) {
    ItemIcon chalice(&passMenu, kAt, false, 45);
    ChaliceWatcher watcher(&chalice, 0);
    watcher.Update(0.0f);
    EXPECT_FALSE(g_sessionManager.GetLevelState().m_newItem);
    g_saveSlot.rChaliceContents[0] = 2;
    watcher.Update(0.0f);
    EXPECT_TRUE(g_sessionManager.GetLevelState().m_newItem);
    EXPECT_EQ(chalice.GetPicture()->GetRenderPalette(), 135);
    g_sessionManager.GetLevelState().m_newItem = false;
    watcher.Update(0.0f);
    EXPECT_FALSE(g_sessionManager.GetLevelState().m_newItem);
}

TEST_F(ItemIconTest, SubWeaponIconsOfEachHero) {
    SubWeaponIcon midas(&passHud, kAt, false, 5);
    ExpectLook(midas.GetPicture(), "HUD/items.anb", "relics", 4);
    tbPlatform::GetInstance().SetLanguage(6);
    midas.RefreshLanguage();
    EXPECT_STREQ(midas.GetPicture()->GetSequence(), "JPN");
    tbPlatform::GetInstance().SetLanguage(0);

    SubWeaponIcon caltrops(&passHud, kAt, false, 24);
    EXPECT_EQ(caltrops.GetPicture()->GetLookFrame(), 1);
    ASSERT_NE(caltrops.GetFrame(), nullptr);
    EXPECT_TRUE(caltrops.GetFrame()->IsVisible());

    g_saveSlot.rChaliceContents[1] = 3;
    SubWeaponIcon chalice(&passHud, kAt, true, 12);
    EXPECT_EQ(chalice.GetPicture()->GetRenderPalette(), 136);
    ExpectLook(chalice.GetFrame(), "HUD/HUD.anb", "itemBorder", 0);

    SubWeaponIcon outside(&passHud, kAt, false, 40);
    EXPECT_EQ(outside.GetSlot(), 0);
    EXPECT_FALSE(outside.GetPicture()->IsVisible());
    midas.SetSlot(38);
    EXPECT_FALSE(midas.GetPicture()->IsVisible());
}

TEST_F(ItemIconTest, DecreeHolderFollowsItsContents) {
    SubWeaponIcon decree(&passHud, kAt, false, 35);
    EXPECT_FALSE(decree.GetPicture()->IsVisible());
    EXPECT_FALSE(decree.GetDecreeBackdrop()->IsVisible());
    g_saveSlot.rChaliceContents[0] = 1;
    decree.Update(1.0f / 60.0f);
    EXPECT_TRUE(decree.GetPicture()->IsVisible());
    EXPECT_TRUE(decree.GetDecreeBackdrop()->IsVisible());
    EXPECT_STREQ(decree.GetPicture()->GetSequence(), "decreeAttack");
    EXPECT_FLOAT_EQ(decree.GetDecreeBackdrop()->GetPosition().z, 3.02f);
    EXPECT_EQ(decree.GetRefreshRequests(), 1);
    decree.Update(1.0f / 60.0f);  // one more refresh on the following frame
    EXPECT_EQ(decree.GetRefreshRequests(), 2);
    decree.Update(1.0f / 60.0f);
    EXPECT_EQ(decree.GetRefreshRequests(), 2);
}

TEST_F(ItemIconTest, ItemTotalsShowTheStageScrollsAndCoins) {
    const struct {
        uint32 hero;
        int32 state;
        int lit, unlit;
    } cases[] = {
        {0, 24, 0, 5}, {0, 115, 1, 3}, {1, 115, 1, 2}, {1, 120, 0, 3}, {0, 120, 0, 2}, {0, 12, 0, 0},
    };
    for (const auto& c : cases) {
        std::memset(static_cast<void*>(&g_saveSlot), 0, sizeof(g_saveSlot));
        g_saveSlot.uPlayerType = c.hero;
        g_saveSlot.uSongScrollsTurnedIn = 1ull << 6;  // turned in, no longer held: still lit
        ItemTotalsDisplay display;
        display.SetStage(c.state);
        int lit = 0, unlit = 0;
        for (int32 slot = 0; slot < ItemListHUD::kSlotCount; ++slot) {
            const int32 state = display.GetScrollList()->GetSlotState(slot);
            lit += state == ItemListHUD::kSlot_Lit;
            unlit += state == ItemListHUD::kSlot_Unlit;
        }
        EXPECT_EQ(lit, c.lit) << c.hero << " " << c.state;
        EXPECT_EQ(unlit, c.unlit) << c.hero << " " << c.state;
        EXPECT_EQ(display.GetMode(), c.hero == 1 ? 1 : 0);
    }
    std::memset(static_cast<void*>(&g_saveSlot), 0, sizeof(g_saveSlot));
    g_saveSlot.uPlayerType = 1;
    g_saveSlot.rStageCollectables[0] = 0x7;
    ItemTotalsDisplay display;
    display.SetStage(13);
    EXPECT_TRUE(display.AreCoinsShown());
    EXPECT_STREQ(display.GetCoinText()->GetText(), "3/30");
    display.SetVisible(true);
    EXPECT_TRUE(display.GetCoinIcon()->IsVisible());
    display.SetStage(12);
    EXPECT_FALSE(display.AreCoinsShown());
}

}  // namespace

namespace {

TEST(ItemPreviewTest, ShowsTheIconAndTheMenuTexts) {
    std::memset(static_cast<void*>(&g_saveSlot), 0, sizeof(g_saveSlot));
    g_saveSlot.uPlayerType = 2;
    g_saveSlot.uPlayerHealthUpgrade = 1;
    tbTempFolder folder;
    ::mkdir(folder.File("loctext").c_str(), 0755);
    tbStringTableWriter master({"Key"});
    tbStringTableWriter english({"Text"});
    for (const char* key : {"gear_ddvk_will_name", "gear_ddvk_will_desc"}) master.AddRow(key, {key}, nullptr);
    english.AddRow("gear_ddvk_will_name", {"WILL"}, nullptr);
    english.AddRow("gear_ddvk_will_desc", {"will %i of %i"}, nullptr);
    folder.WriteFile("loctext/menus.stm", master.BuildTable());
    folder.WriteFile("loctext/menus_eng.stl", english.BuildSegment());
    ItemPreview preview(145);
    EXPECT_EQ(preview.GetIcon()->GetItemType(), 145);
    EXPECT_STREQ(preview.GetName()->GetText(), "WILL");
    EXPECT_STREQ(preview.GetDescription()->GetText(), "will 1 of 5");
}

}  // namespace

}  // namespace ItemIconTests
