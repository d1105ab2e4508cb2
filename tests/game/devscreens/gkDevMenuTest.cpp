// The game's developer menu driven by scripted keys: slot stepping, the options' wraps and
// modifiers, and what "devmenu.bin" holds after leaving.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "MenuTestScope.h"
#include "cards/CardViewer.h"
#include "cards/CardGameCard.h"
#include "cards/CardDataManager.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "data/tbFileReader.h"
#include "data/tbFileSettings.h"
#include "devscreens/gkDevMenu.h"
#include "devscreens/gkDevMenuBattleCharacter.h"
#include "devscreens/gkDevMenuOption.h"
#include "framework/DevMenuStates.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "versus/BattleSettings.h"

namespace gkDevMenuTests {

namespace {

int32 NoWorlds(int32, int32) { return 0; }

class gkDevMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scope.Ok()) << m_scope.Error();
        m_states = std::make_unique<DevMenuStates>();
        tbDevMenu::SetStates(m_states.get());
        tbDevMenu::ResetGlobals();
        tbGameFlow::SetWorldFactory(&NoWorlds);
        BattleSettings::Reset();
        gkDevMenu::SetDisplay(gkDevMenu::kPage_Story);
        g_saveManager.ClearActiveSlot();
        g_saveSlot.uPlayerType = 0;
    }
    void TearDown() override {
        m_menu.reset();
        for (int32 i = 0; i < gkDevMenuOption::kLanguageCount; ++i)
            tbPlatform::GetInstance().SetLanguageAvailable(i, true);
        tbPlatform::GetInstance().SetLanguage(0);
        tbDevMenu::SetStates(nullptr);
        tbDevMenu::ResetGlobals();
        BattleSettings::Reset();
        g_saveManager.ClearActiveSlot();
    }
    gkDevMenu& Open() {
        m_menu.reset();
        m_menu = std::make_unique<gkDevMenu>();
        Frame();
        return *m_menu;
    }
    void Frame() {
        m_scope.Frame();
        m_menu->Update(MenuTestScope::kStep);
    }
    void Tap(SDL_Scancode key) {
        m_scope.Key(key, true);
        Frame();
        m_scope.Key(key, false);
        Frame();
    }
    void Hold(SDL_Scancode key, bool down) {
        m_scope.Key(key, down);
        Frame();
    }
    static void ReadFile(tbFileSettings& file) {
        EXPECT_EQ(file.Read(tbDevMenu::kSettingsFile, tbFileReader::kMode_ReadSave), tbFileSettings::kRead_Ok);
    }

    MenuTestScope m_scope;
    std::unique_ptr<DevMenuStates> m_states;
    std::unique_ptr<gkDevMenu> m_menu;
};

}  // namespace

TEST_F(gkDevMenuTest, PageKeysStepTheSceneSelectorShownInRedOnTheSlotLine) {
    g_sessionManager.SetDevSceneSelector(0);
    gkDevMenu& menu = Open();
    for (int32 i = 0; i < 3; ++i) Tap(SDL_SCANCODE_PAGEUP);
    Tap(SDL_SCANCODE_PAGEDOWN);
    EXPECT_EQ(g_sessionManager.GetDevSceneSelector(), 2);
    EXPECT_STREQ(menu.GetSlotInfo()->GetText(), "-Debug- CS: 2");
    EXPECT_EQ(menu.GetSlotInfo()->GetColor(), 0xff0000ffu);
    for (int32 i = 0; i < 3; ++i) Tap(SDL_SCANCODE_PAGEDOWN);
    EXPECT_EQ(g_sessionManager.GetDevSceneSelector(), 0) << "never below unused";
    EXPECT_STREQ(menu.GetSlotInfo()->GetText(), "-Debug-");
    EXPECT_EQ(menu.GetSlotInfo()->GetColor(), 0xffffffffu);
}

TEST_F(gkDevMenuTest, SlotKeysStepThroughTheSlotsWithNoSlotBetweenTheEnds) {
    gkDevMenu& menu = Open();
    EXPECT_STREQ(menu.GetSlotInfo()->GetText(), "-Debug-");
    Tap(SDL_SCANCODE_RIGHTBRACKET);
    EXPECT_EQ(g_saveManager.GetActiveSlotIndex(), 0u);
    EXPECT_STREQ(menu.GetSlotText()->GetText(), "Slot: 1\n");
    EXPECT_STREQ(menu.GetSlotInfo()->GetText(), "-Invalid-");
    Tap(SDL_SCANCODE_LEFTBRACKET);
    EXPECT_FALSE(g_saveManager.HasActiveSlot());
    EXPECT_STREQ(menu.GetSlotInfo()->GetText(), "-Debug-");
    Tap(SDL_SCANCODE_LEFTBRACKET);
    EXPECT_EQ(g_saveManager.GetActiveSlotIndex(), 19u);
    EXPECT_STREQ(menu.GetSlotText()->GetText(), "Slot: 20\n");
    Tap(SDL_SCANCODE_RIGHTBRACKET);
    EXPECT_STREQ(menu.GetSlotInfo()->GetText(), "-Debug-");

    // A slot without a player takes the hero chosen before; one with a player keeps its own.
    g_saveRecord.rSaveSlots[3].uPlayerType = 2;
    std::snprintf(g_saveRecord.rSaveSlots[3].m_rPlayerName, SaveData::kPlayerNameLength, "Ann");
    g_saveRecord.rSaveSlots[4].uPlayerType = 2;
    g_saveSlot.uPlayerType = 1;
    for (int32 i = 0; i < 4; ++i) Tap(SDL_SCANCODE_RIGHTBRACKET);
    EXPECT_EQ(g_saveManager.GetActiveSlotIndex(), 3u);
    EXPECT_EQ(g_saveSlot.uPlayerType, 2u);
    EXPECT_STREQ(menu.GetSlotInfo()->GetText(), "Ann\n");
    g_saveSlot.uPlayerType = 1;
    Tap(SDL_SCANCODE_RIGHTBRACKET);
    EXPECT_EQ(g_saveSlot.uPlayerType, 1u);
    g_saveRecord.rSaveSlots[3] = SaveData();
    g_saveRecord.rSaveSlots[4] = SaveData();
}

TEST_F(gkDevMenuTest, OptionsWrapAndTakeTheirModifiers) {
    gkDevMenu& menu = Open();
    // Hero: "t" runs 0..3 and wraps.
    for (int32 i = 0; i < 3; ++i) Tap(SDL_SCANCODE_T);
    EXPECT_EQ(g_saveSlot.uPlayerType, 3u);
    Tap(SDL_SCANCODE_T);
    EXPECT_EQ(g_saveSlot.uPlayerType, 0u);
    EXPECT_TRUE(menu.GetHeroOption()->GetPreview(0)->IsPlaying("idle"));

    // Language: unavailable ones are skipped in the direction of travel, but 0 always stops.
    tbPlatform& platform = tbPlatform::GetInstance();
    for (int32 i = 1; i < gkDevMenuOption::kLanguageCount; ++i) platform.SetLanguageAvailable(i, i == 3);
    Tap(SDL_SCANCODE_PERIOD);
    EXPECT_EQ(platform.GetLanguage(), 3);
    Tap(SDL_SCANCODE_PERIOD);
    EXPECT_EQ(platform.GetLanguage(), 0);
    Tap(SDL_SCANCODE_COMMA);
    EXPECT_EQ(platform.GetLanguage(), 3);
    Tap(SDL_SCANCODE_COMMA);
    EXPECT_EQ(platform.GetLanguage(), 0);

    // The battle page: slot digits with Shift, Ctrl, "=" and "-".
    Tap(SDL_SCANCODE_B);
    EXPECT_EQ(gkDevMenu::GetDisplay(), gkDevMenu::kPage_Battle);
    EXPECT_FALSE(menu.GetHeroOption()->IsVisible());
    const BattleSettings::Slot* p2 = BattleSettings::GetSlot(1);
    Hold(SDL_SCANCODE_LSHIFT, true);
    Tap(SDL_SCANCODE_2);
    Hold(SDL_SCANCODE_LSHIFT, false);
    EXPECT_EQ(p2->character, 19);
    EXPECT_TRUE(menu.GetBattleCharacter(1)->GetValueText()->IsVisible());
    Tap(SDL_SCANCODE_2);
    EXPECT_EQ(p2->character, -1);
    EXPECT_FALSE(menu.GetBattleCharacter(1)->GetCharacterPreview()->IsVisible());
    Tap(SDL_SCANCODE_2);
    Tap(SDL_SCANCODE_2);
    EXPECT_EQ(p2->character, 1);
    Hold(SDL_SCANCODE_LCTRL, true);
    Tap(SDL_SCANCODE_2);
    Hold(SDL_SCANCODE_LCTRL, false);
    EXPECT_EQ(p2->character, -1);

    const BattleSettings::Slot* p1 = BattleSettings::GetSlot(0);
    Hold(SDL_SCANCODE_EQUALS, true);
    Tap(SDL_SCANCODE_1);
    EXPECT_EQ(p1->computerLevel, 9);
    EXPECT_STREQ(menu.GetBattleCharacter(0)->GetLevelText()->GetText(), "AI9");
    EXPECT_TRUE(menu.GetBattleCharacter(0)->GetLevelText()->IsVisible());
    Tap(SDL_SCANCODE_1);
    EXPECT_EQ(p1->computerLevel, 0);
    EXPECT_FALSE(menu.GetBattleCharacter(0)->GetLevelText()->IsVisible());
    Hold(SDL_SCANCODE_RSHIFT, true);
    Tap(SDL_SCANCODE_1);
    EXPECT_EQ(p1->computerLevel, 1);
    Hold(SDL_SCANCODE_RSHIFT, false);
    Hold(SDL_SCANCODE_EQUALS, false);
    EXPECT_EQ(p1->character, -1) << "the computer level keys leave the fighter alone";
    Hold(SDL_SCANCODE_MINUS, true);
    for (int32 i = 0; i < 3; ++i) Tap(SDL_SCANCODE_1);
    EXPECT_EQ(p1->team, 0) << "teams wrap over 0, 1, 2";
    Tap(SDL_SCANCODE_1);
    EXPECT_EQ(p1->team, 1);
    Tap(SDL_SCANCODE_C);
    EXPECT_EQ(p1->team, 0);
    Hold(SDL_SCANCODE_MINUS, false);

    // Battle mode wraps 0..3 with its names.
    Tap(SDL_SCANCODE_LEFTBRACKET);
    EXPECT_EQ(BattleSettings::GetMode(), 3);
    EXPECT_STREQ(menu.GetBattleModeOption()->GetValueText()->GetText(), "Story");
    Tap(SDL_SCANCODE_RIGHTBRACKET);
    EXPECT_STREQ(menu.GetBattleModeOption()->GetValueText()->GetText(), "Multiplayer");
    EXPECT_FALSE(g_saveManager.HasActiveSlot()) << "the slot keys belong to the story page";

    // "m" toggles the multiplayer line.
    Tap(SDL_SCANCODE_B);
    Tap(SDL_SCANCODE_M);
    EXPECT_TRUE(menu.IsMultiplayer());
    EXPECT_TRUE(menu.HasPlayerSetupChanged());
    EXPECT_STREQ(menu.GetMultiplayerText()->GetText(), "M: <f cn=white>Multiplayer</f>");
}

TEST_F(gkDevMenuTest, LeavingWritesTheBattleSetupAndBadStoredValuesTakeDefaults) {
    Open();
    m_menu.reset();
    {
        tbFileSettings file;
        ReadFile(file);
        EXPECT_FALSE(file.GetBool("b_setup", true));
        for (int32 i = 0; i < 4; ++i) {
            char key[16];
            std::snprintf(key, sizeof(key), "b_char%i", i);
            EXPECT_EQ(file.GetInt(key, 7), -1) << key;
            std::snprintf(key, sizeof(key), "b_charAI%i", i);
            EXPECT_EQ(file.GetInt(key, 7), 0) << key;
        }
        EXPECT_EQ(file.GetInt("m_multiplayer", 7), 0);
        EXPECT_EQ(file.GetInt("c_display", 7), 0);
    }

    Open();
    Tap(SDL_SCANCODE_B);
    Tap(SDL_SCANCODE_3);
    Hold(SDL_SCANCODE_EQUALS, true);
    Tap(SDL_SCANCODE_3);
    Hold(SDL_SCANCODE_EQUALS, false);
    Tap(SDL_SCANCODE_RIGHTBRACKET);
    m_menu.reset();
    {
        tbFileSettings file;
        ReadFile(file);
        EXPECT_TRUE(file.GetBool("b_setup", false));
        EXPECT_EQ(file.GetInt("b_char2", 7), 0);
        EXPECT_EQ(file.GetInt("b_charAI2", 7), 9);
        EXPECT_EQ(file.GetInt("b_mode", 7), 1);
        EXPECT_EQ(file.GetInt("c_display", 7), 1);
    }

    // Values out of range in the user's file take their defaults.
    BattleSettings::Reset();
    gkDevMenu::SetDisplay(gkDevMenu::kPage_Story);
    {
        tbFileSettings file;
        ReadFile(file);
        file.SetInt("m_multiplayer", 5);
        file.SetInt("c_display", 9);
        file.SetInt("b_mode", 42);
        file.SetInt("b_char0", 77);
        file.SetInt("b_char1", -9);
        file.SetInt("b_charAI0", 12);
        file.SetInt("b_charAI1", -3);
        // Values the menu could have written: sealed again, they read past the seal.
        file.Seal(tbFileSettings::kCheckKey);
        ASSERT_EQ(file.Write(tbDevMenu::kSettingsFile, tbFileReader::kMode_WriteSave, false),
                  tbFileSettings::kWrite_Ok);
    }
    gkDevMenu& menu = Open();
    EXPECT_FALSE(menu.IsMultiplayer());
    EXPECT_EQ(gkDevMenu::GetDisplay(), gkDevMenu::kPage_Story);
    EXPECT_EQ(BattleSettings::GetMode(), 0);
    for (int32 i = 0; i < 2; ++i) {
        EXPECT_EQ(BattleSettings::GetSlot(i)->character, -1) << i;
        EXPECT_EQ(BattleSettings::GetSlot(i)->computerLevel, 0) << i;
    }
    EXPECT_EQ(BattleSettings::GetSlot(2)->character, 0) << "good values still load";
}

TEST_F(gkDevMenuTest, CardViewerPageStepsThroughTheSampleCards) {
    gkDevMenu& menu = Open();
    EXPECT_EQ(menu.GetCardViewer(), nullptr);
    Tap(SDL_SCANCODE_F5);
    ASSERT_NE(menu.GetCardViewer(), nullptr);
    CardViewer& viewer = *menu.GetCardViewer();
    ASSERT_TRUE(g_cardData.IsLoaded());
    EXPECT_EQ(viewer.GetCardId(), 1);
    ASSERT_NE(viewer.GetCard(1), nullptr);
    EXPECT_EQ(viewer.GetCard(1)->GetBlock().owner, 1);
    Tap(SDL_SCANCODE_RIGHTBRACKET);
    EXPECT_EQ(viewer.GetCardId(), 2);
    EXPECT_FALSE(g_saveManager.HasActiveSlot()) << "the slot keys belong to the story page";
    Tap(SDL_SCANCODE_F6);
    EXPECT_EQ(viewer.GetCard(0)->GetBlock().flags, CardGameCard::kFlag_MirrorV);
    Tap(SDL_SCANCODE_F5);
    EXPECT_FALSE(viewer.GetCard(0)->GetFaceLayer()->IsVisible());
    // With the card data loaded the numbered match states carry their battles' names.
    EXPECT_STREQ(menu.GetStateName(385), "challenge1");
    EXPECT_STREQ(menu.GetStateName(391), "battle1");
    EXPECT_STRNE(menu.GetStateName(448), "");
    m_menu.reset();
    g_cardData.Release();
}

}  // namespace gkDevMenuTests
