// The hero choice's tables: availability and wrapping, the two character tables, and the
// opening row a slot's stored hero type leads to.
#include <gtest/gtest.h>

#include "FrontendScreens.h"
#include "SampleGameTest.h"
#include "framework/AssetManager.h"
#include "framework/DialogueManager.h"
#include "anim/tbAnimComponent.h"
#include "framework/GameStateTable.h"
#include "app/tbGameFlow.h"
#include "frontend/CharacterSelectEnv.h"
#include "frontend/CharacterSelectPrompt.h"
#include "framework/SaveManager.h"
#include "framework/SaveData.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"

#include <string>

namespace CharacterSelectPromptTests {

namespace {

TEST(CharacterSelectPromptTables, NextAvailableIndexWrapsAndWalksByStep) {
    const bool all[4] = {true, true, true, true};
    const bool noReaper[4] = {true, true, false, true};
    const bool onlyKing[4] = {false, false, false, true};
    const bool none[4] = {false, false, false, false};
    const struct {
        const bool* available;
        int32 index, step;
        bool advance;
        int32 row;
    } cases[] = {
        {all, 0, 1, false, 0},      {all, 3, 1, true, 0},       {all, 0, -1, true, 3},      {all, -8, 1, false, 0},
        {all, 9, 1, false, 1},      {all, -13, 1, false, 3},    {noReaper, 2, 1, false, 3}, {noReaper, 1, 1, true, 3},
        {noReaper, 3, -1, true, 1}, {noReaper, 2, 0, false, 2}, {onlyKing, 0, 1, false, 3}, {onlyKing, 0, -1, true, 3},
        {none, 1, 1, false, 1},     {none, 2, -1, true, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CharacterSelectPrompt::NextAvailableIndex(c.index, c.step, c.advance, c.available), c.row)
            << c.index << " step " << c.step << " advance " << c.advance;
    }
}

TEST(CharacterSelectPromptTables, RowsOfBothTables) {
    const struct {
        bool demo;
        int32 row;
        const char* portrait;
        const char* title;
        const char* name;
        int32 heroType;
        f32 offset;
        int32 palette, dim;
    } cases[] = {
        {false, 0, "menus/gkCharacterSelectPortrait.anb", "title_gorvin", "file_title_gk", 0, -14.4f, 228, 229},
        {false, 1, "menus/dvkCharacterSelectPortrait.anb", "title_devove", "file_title_dvk", 1, -12.8f, 230, 231},
        {false, 2, "menus/ddvkCharacterSelectPortrait.anb", "title_devedid", "file_title_ddvk", 2, -11.2f, 58, 458},
        {false, 3, "menus/zvkCharacterSelectPortrait.anb", "title_zova", "file_title_zvk", 3, -14.0f, 557, 558},
        {true, 0, "menus/zvkStageSelect.anb", "title_zova", "mmap_vuvavaruv", 3, -12.8f, 450, 451},
        {true, 1, "menus/zvkStageSelect.anb", "title_zova", "map_event_vevavuzu_zova", 3, -11.2f, 450, 451},
        {true, 3, "menus/zvkCharacterSelectPortrait.anb", "title_zova", "file_title_zvk", 3, -11.2f, 450, 451},
    };
    for (const auto& c : cases) {
        const CharacterSelectDef& def = CharacterSelectPrompt::GetDef(c.row, c.demo);
        EXPECT_STREQ(def.m_pPortraitAnim, c.portrait) << c.row;
        EXPECT_STREQ(def.m_pTitleSequence, c.title) << c.row;
        EXPECT_STREQ(def.m_pNameKey, c.name) << c.row;
        EXPECT_EQ(def.m_heroType, c.heroType) << c.row;
        EXPECT_FLOAT_EQ(def.m_selectedOffsetX, c.offset) << c.row;
        EXPECT_EQ(def.m_palette, c.palette) << c.row;
        EXPECT_EQ(def.m_dimPalette, c.dim) << c.row;
    }
    EXPECT_STREQ(CharacterSelectPrompt::GetDef(0, true).m_pPortraitSequence, "vuvavaruv");
    EXPECT_STREQ(CharacterSelectPrompt::GetDef(1, true).m_pPortraitSequence, "vevavuzu");
}

class CharacterSelectPromptTest : public SampleGameTest {};

TEST_F(CharacterSelectPromptTest, OpeningRowFromAStoredHeroType) {
    Enter(GAMESTATE_MENU_FILE_SELECT, 40, 1.0f / 60.0f);
    // A save may carry any number: a foreign type (9, or negative) opens on the first row.
    const struct {
        int32 stored;
        int32 opens;
    } cases[] = {{0, 0}, {1, 1}, {3, 3}, {9, 0}, {8, 0}, {-1, 0}, {-100, 0}};
    // The tables come with the global assets, as at boot; the page loads them itself.
    AssetManager::GetInstance()->LoadGlobalAssets();
    DialogueManager::GetInstance().Unload();
    for (const auto& c : cases) {
        CharacterSelectPrompt prompt(c.stored, false);
        EXPECT_TRUE(DialogueManager::GetInstance().IsLoaded()) << "the page loads the dialogue tables";
        EXPECT_EQ(prompt.m_selection, c.opens) << c.stored;
        EXPECT_EQ(prompt.m_chosenHeroType, c.opens) << c.stored;
        EXPECT_FALSE(prompt.IsDone());
        EXPECT_FALSE(prompt.CanGoBack()) << "the first 0.2 s";
    }
}

TEST_F(CharacterSelectPromptTest, TheArrowPicturesAreTheOnlyScrollMarks) {
    Enter(GAMESTATE_MENU_FILE_SELECT, 40, 1.0f / 60.0f);
    CharacterSelectPrompt prompt(0, false);
    ASSERT_NE(prompt.GetMenu(), nullptr);
    ASSERT_NE(prompt.GetMenu()->GetLayout(), nullptr) << "the page comes from the sample layout";
    // The side items of the page sit beside the bobbing arrow pictures: a "<" or ">" of their
    // own shows each arrow twice.
    for (uint32 id : {CharacterSelectPrompt::kItem_Side0, CharacterSelectPrompt::kItem_Side1}) {
        tbMenuItem* item = prompt.GetMenu()->FindItemById(id);
        const auto* text =
            item ? static_cast<const tbTextComponent*>(item->FindComponent(tbTextComponent::GetStaticTypeId()))
                 : nullptr;
        if (!text || !text->GetText()) continue;
        const std::string shown = text->GetText();
        EXPECT_EQ(shown.find_first_of("<>"), std::string::npos) << "item " << id << " reads \"" << shown << "\"";
    }
}

TEST_F(CharacterSelectPromptTest, ScrollsAndConfirmsAfterThePresentation) {
    Enter(GAMESTATE_MENU_FILE_SELECT, 40, 1.0f / 60.0f);
    CharacterSelectPrompt prompt(0, false);
    constexpr f32 kStep = 1.0f / 60.0f;
    prompt.OnSelectAction(100);
    EXPECT_LT(prompt.GetConfirmTime(), 0.0f) << "select is refused while the prompt opens";
    for (int32 i = 0; i < 15; ++i) prompt.Update(kStep);
    prompt.ChangeSelection(false);
    EXPECT_EQ(prompt.m_selection, 1);
    EXPECT_TRUE(prompt.IsScrolling());
    prompt.OnSelectAction(100);
    EXPECT_LT(prompt.GetConfirmTime(), 0.0f) << "select is refused during a scroll";
    for (int32 i = 0; i < 30; ++i) prompt.Update(kStep);
    EXPECT_FALSE(prompt.IsScrolling());
    prompt.ChangeSelection(true);
    for (int32 i = 0; i < 30; ++i) prompt.Update(kStep);
    EXPECT_EQ(prompt.m_selection, 0);
    prompt.ChangeSelection(true);
    for (int32 i = 0; i < 30; ++i) prompt.Update(kStep);
    EXPECT_EQ(prompt.m_selection, 3) << "left of the first row is the last";
    prompt.OnSelectAction(100);
    EXPECT_EQ(prompt.m_chosenHeroType, 3);
    EXPECT_FALSE(prompt.CanGoBack()) << "no back once confirmed";
    for (int32 i = 0; i < 170; ++i) prompt.Update(kStep);
    EXPECT_FALSE(prompt.IsDone());
    EXPECT_TRUE(prompt.GetTitleLogo()->IsVisible());
    for (int32 i = 0; i < 15; ++i) prompt.Update(kStep);
    EXPECT_TRUE(prompt.IsDone()) << "done 3 s after the choice";
}

}  // namespace

namespace {

TEST_F(CharacterSelectPromptTest, OwnStateResetsTheSlotAndStartsTheChosenCampaign) {
    g_saveSlot.uPlayerMoney = 500;
    g_saveSlot.uPlayerType = 2;
    Enter(GAMESTATE_MENU_CHARACTER_SELECT, 40, 1.0f / 60.0f);
    CharacterSelectEnv* env = CurrentScreen<CharacterSelectEnv>();
    ASSERT_NE(env, nullptr);
    CharacterSelectPrompt* prompt = env->GetPrompt();
    EXPECT_EQ(prompt->m_selection, 0) << "the own state always opens on the first row";
    for (int32 i = 0; i < 15; ++i) tbGameFlow::Update(1.0f / 60.0f);
    prompt->ChangeSelection(false);
    for (int32 i = 0; i < 30; ++i) tbGameFlow::Update(1.0f / 60.0f);
    prompt->OnSelectAction(100);
    RunUntil(GAMESTATE_MENU_LEVELMAP, 400, 1.0f / 60.0f);
    EXPECT_EQ(tbGameFlow::GetState(), GAMESTATE_MENU_LEVELMAP);
    EXPECT_EQ(g_saveSlot.uPlayerType, 1u);
    EXPECT_EQ(g_saveSlot.uPlayerMoney, 0u) << "a full reset";
    EXPECT_EQ(g_saveSlot.uPlayerArmor, 1u);
}

}  // namespace

}  // namespace CharacterSelectPromptTests
