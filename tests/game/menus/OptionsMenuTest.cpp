// The options screen over the sample layout: where each entry and the back input lead, the
// refused pad editor, the language page's opening scroll and arrows, and hold-to-erase.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "MenuTestScope.h"
#include "anim/tbAnimComponent.h"
#include "framework/CornerCursor.h"
#include "framework/SaveRecord.h"
#include "menus/ButtonHoldBox.h"
#include "menus/OptionMenuObject.h"
#include "menus/OptionsMenu.h"
#include "menus/RelicInputOption.h"
#include "menus/ResolutionOption.h"
#include "menus/SliderMenuObject.h"
#include "core/tbHash.h"
#include "framework/HeroTypeDefs.h"
#include "framework/gkMessagePrompt.h"
#include "menus/MenuClasses.h"
#include "ui/tbMenuInput.h"
#include "render/tbRenderDevice.h"
#include "text/tbTextComponent.h"
#include "system/tbPlatform.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"
#include "tbTestFrame.h"

namespace OptionsMenuTests {

namespace {

using Sounds = std::vector<MenuTestScope::Sound>;

class OptionsMenuTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scope.Ok()) << m_scope.Error(); }
    void TearDown() override {
        tbPlatform& platform = tbPlatform::GetInstance();
        for (int32 i = 0; i < kLanguage_Count; ++i) platform.SetLanguageAvailable(i, m_available[i]);
    }
    void Frames(OptionsMenu& menu, int32 count) {
        for (int32 i = 0; i < count; ++i) {
            m_scope.Frame();
            menu.Update(kFrame);
        }
    }
    /// Enters `state` through the entries that lead there from the main page.
    void Reach(OptionsMenu& menu, std::initializer_list<uint32> path) {
        for (uint32 id : path) {
            menu.OnSelectAction(id);
            Frames(menu, 4);
        }
        m_scope.TakeSounds();
    }
    MenuTestScope m_scope;
    bool m_available[kLanguage_Count] = {};
    void SaveAvailability() {
        for (int32 i = 0; i < kLanguage_Count; ++i) m_available[i] = tbPlatform::GetInstance().IsLanguageAvailable(i);
    }
};

}  // namespace

TEST_F(OptionsMenuTest, EntriesLeadToTheirPagesWithTheirSounds) {
    const struct {
        std::initializer_list<uint32> path;
        uint32 id;
        int32 state;
        int32 sound;
    } cases[] = {
        {{}, 4, OptionsMenu::kState_Game, 78},          {{}, 5, OptionsMenu::kState_Controls, 78},
        {{}, 6, OptionsMenu::kState_Audio, 78},         {{}, 7, OptionsMenu::kState_Video, 78},
        {{}, 8, OptionsMenu::kState_Accessibility, 78}, {{}, 3, OptionsMenu::kState_Closed, 77},
        {{4}, 30, OptionsMenu::kState_Language, 78},    {{4}, 29, OptionsMenu::kState_Main, 77},
        {{5}, 14, OptionsMenu::kState_BindEditor, 78},  {{5}, 15, OptionsMenu::kState_SubweaponInputs, 78},
        {{5}, 12, OptionsMenu::kState_Main, 77},        {{5, 15}, 27, OptionsMenu::kState_Controls, 77},
        {{7}, 35, OptionsMenu::kState_Resolution, 78},  {{7, 35}, 39, OptionsMenu::kState_Video, 77},
        {{7}, 32, OptionsMenu::kState_Main, 77},        {{6}, 37, OptionsMenu::kState_Main, 77},
        {{8}, 52, OptionsMenu::kState_Main, 77},
    };
    for (const auto& c : cases) {
        OptionsMenu menu(false, 0, OptionsMenu::kMode_Story);
        Frames(menu, 2);
        ASSERT_EQ(menu.GetState(), OptionsMenu::kState_Main);
        Reach(menu, c.path);
        menu.OnSelectAction(c.id);
        EXPECT_EQ(m_scope.TakeSounds(), (Sounds{{c.sound, 1}})) << c.id;
        Frames(menu, 2);
        EXPECT_EQ(menu.GetState(), c.state) << c.id;
    }
}

TEST_F(OptionsMenuTest, SettingPagesOpenOnTheirFirstSettingWithBackBelowThem) {
    const struct { uint32 entry, back; } cases[] = {{6, 37}, {8, 52}};
    for (const auto& c : cases) {
        OptionsMenu menu(false, 0, OptionsMenu::kMode_Story);
        // Past the main page's input delay, as a player who reads it is.
        Frames(menu, 60);
        Reach(menu, {c.entry});
        tbMenuManager* manager = menu.GetMenuManager();
        ASSERT_NE(manager, nullptr);
        const uint32 first = manager->GetSelectedId();
        EXPECT_NE(first, c.back) << c.entry << ": the cursor starts on a setting";
        tbMenuItem* back = manager->FindItemById(c.back);
        tbMenuItem* setting = manager->FindItemById(first);
        ASSERT_NE(back, nullptr);
        ASSERT_NE(setting, nullptr);
        EXPECT_LT(back->GetVisualPosition().y, setting->GetVisualPosition().y) << c.entry << ": BACK is below";
        // The brackets stand shown around that setting, where a player looks for them.
        Frames(menu, 4);
        CornerCursor* cursor = menu.GetCursor();
        ASSERT_NE(cursor, nullptr);
        EXPECT_TRUE(cursor->IsVisible()) << c.entry;
        // Every bracket on the screen (40 units wide, 22.5 high, centred) and on the setting's row.
        const tbVector3 at = setting->GetVisualPosition();
        for (int32 corner = 0; corner < 4; ++corner) {
            tbAnimComponent* anim = cursor->GetCorner(corner);
            ASSERT_NE(anim, nullptr);
            EXPECT_TRUE(anim->IsVisible()) << c.entry << " corner " << corner;
            const tbVector3 p = anim->GetPosition();
            EXPECT_LT(std::fabs(p.x), 20.0f) << c.entry << " corner " << corner << " at x " << p.x;
            EXPECT_LT(std::fabs(p.y - at.y), 2.0f) << c.entry << " corner " << corner << " at y " << p.y;
        }
    }
}

TEST_F(OptionsMenuTest, AVolumeSliderIsBracketedFromItsLabelToTheEndOfItsBar) {
    OptionsMenu menu(false, 0, OptionsMenu::kMode_Story);
    Frames(menu, 60);
    Reach(menu, {6});
    tbMenuManager* manager = menu.GetMenuManager();
    CornerCursor* cursor = menu.GetCursor();
    ASSERT_NE(cursor, nullptr);
    for (const char* name : {"SFX", "BGM"}) {
        const uint32 id = tbHash::HashString(name);
        auto* slider = dynamic_cast<SliderMenuObject*>(manager->FindItemById(id));
        ASSERT_NE(slider, nullptr) << name;
        manager->SetSelection(id, true, false);
        Frames(menu, 2);
        // The bar's right end: its last segment, or the knob when it is pushed all the way.
        f32 barRight = slider->GetKnob()->GetPosition().x;
        tbComponent* anims[8] = {};
        const uint32 count = slider->FindComponents(8, anims, tbAnimComponent::GetStaticTypeId());
        ASSERT_GT(count, 1u) << name;
        for (uint32 i = 0; i < count; ++i) {
            const auto* anim = static_cast<tbAnimComponent*>(anims[i]);
            barRight = std::fmax(barRight, anim->GetPosition().x + anim->GetFrameWidth() * 0.05f);
        }
        const f32 labelLeft = slider->GetVisualPosition().x;
        for (int32 corner : {CornerCursor::kCorner_LowerLeft, CornerCursor::kCorner_UpperLeft})
            EXPECT_LE(cursor->GetCorner(corner)->GetPosition().x, labelLeft) << name << " corner " << corner;
        for (int32 corner : {CornerCursor::kCorner_LowerRight, CornerCursor::kCorner_UpperRight})
            EXPECT_GE(cursor->GetCorner(corner)->GetPosition().x, barRight) << name << " corner " << corner;
        // Still on the row, not above or below it.
        for (int32 corner = 0; corner < CornerCursor::kCornerCount; ++corner)
            EXPECT_LT(std::fabs(cursor->GetCorner(corner)->GetPosition().y - slider->GetVisualPosition().y), 2.0f)
                << name << " corner " << corner;
    }
}

TEST_F(OptionsMenuTest, BackReturnsOnePageUp) {
    const struct {
        std::initializer_list<uint32> path;
        int32 state;
    } cases[] = {
        {{}, OptionsMenu::kState_Closed},        {{4}, OptionsMenu::kState_Main},
        {{4, 30}, OptionsMenu::kState_Game},     {{5, 14}, OptionsMenu::kState_Controls},
        {{5, 15}, OptionsMenu::kState_Controls}, {{7, 35}, OptionsMenu::kState_Video},
        {{6}, OptionsMenu::kState_Main},
    };
    for (const auto& c : cases) {
        OptionsMenu menu(false, 0, OptionsMenu::kMode_Story);
        Frames(menu, 2);
        Reach(menu, c.path);
        menu.OnSecondaryAction(0);
        EXPECT_EQ(m_scope.TakeSounds(), (Sounds{{77, 1}}));
        Frames(menu, 2);
        EXPECT_EQ(menu.GetState(), c.state) << c.path.size();
    }
}

TEST_F(OptionsMenuTest, PagesAreBuiltFromTheLayoutAndRemovedOnLeaving) {
    OptionsMenu menu(false, 0, OptionsMenu::kMode_Story);
    Frames(menu, 2);
    tbMenuManager* manager = menu.GetMenuManager();
    // Entry 9 always goes; entry 10 (data) is kept only on the title screens.
    EXPECT_EQ(manager->FindItemById(9), nullptr);
    EXPECT_EQ(manager->FindItemById(10), nullptr);
    ASSERT_NE(manager->FindItemById(4), nullptr);
    Reach(menu, {4});
    EXPECT_EQ(manager->FindItemById(4), nullptr);
    ASSERT_NE(manager->FindItemById(1000), nullptr);
    ASSERT_NE(manager->FindItemById(1001), nullptr);
    // The widgets hang below the language entry.
    Reach(menu, {29});
    EXPECT_EQ(manager->FindItemById(1000), nullptr);
    EXPECT_NE(manager->FindItemById(4), nullptr);
}

TEST_F(OptionsMenuTest, PadEditorWithoutAPadIsRefused) {
    OptionsMenu menu(false, 0, OptionsMenu::kMode_Story);
    Frames(menu, 2);
    Reach(menu, {5});
    menu.OnSelectAction(13);
    EXPECT_EQ(m_scope.TakeSounds(), (Sounds{{253, 1}}));
    Frames(menu, 2);
    EXPECT_EQ(menu.GetState(), OptionsMenu::kState_Controls);
}

TEST_F(OptionsMenuTest, LanguageRowsShowTheCurrentEntryWithinTheScroll) {
    const struct {
        int32 entries, place, first, max;
    } cases[] = {
        {12, 0, 0, 6},
        {12, 6, 0, 6},
        {12, 7, 1, 6},
        {12, 11, 5, 6},
        // Seven rows fit: six or seven entries neither scroll nor show the down arrow.
        {7, 6, 0, 1},
        {6, 5, 0, 1},
        {1, 0, 0, 1},
        {8, 7, 1, 2},
    };
    for (const auto& c : cases) {
        int32 first = -1, max = -1;
        OptionsMenu::LanguageRows(c.entries, c.place, &first, &max);
        EXPECT_EQ(first, c.first) << c.entries << " " << c.place;
        EXPECT_EQ(max, c.max) << c.entries << " " << c.place;
    }
    char key[64];
    OptionsMenu::LanguageKey(kLanguage_JapaneseKana, key, sizeof key);
    EXPECT_STREQ(key, "language_japanese - Kana");
}

TEST_F(OptionsMenuTest, LanguagePageOpensOnTheLastLanguageScrolled) {
    SaveAvailability();
    tbPlatform& platform = tbPlatform::GetInstance();
    for (int32 i = 0; i < kLanguage_Count; ++i) platform.SetLanguageAvailable(i, true);
    platform.SetLanguage(kLanguage_ChineseTraditional);
    OptionsMenu menu(false, 0, OptionsMenu::kMode_Story);
    Frames(menu, 2);
    Reach(menu, {4, 30});
    ASSERT_EQ(menu.GetState(), OptionsMenu::kState_Language);
    EXPECT_EQ(menu.GetFirstRow(), 5);
    EXPECT_EQ(menu.GetMaxFirstRow(), 6);
    EXPECT_TRUE(menu.GetScrollArrow(0)->IsVisible());
    EXPECT_FALSE(menu.GetScrollArrow(1)->IsVisible());
    ASSERT_NE(menu.GetLanguageItem(kLanguage_ChineseTraditional), nullptr);
    EXPECT_TRUE(menu.GetLanguageItem(kLanguage_ChineseTraditional)->IsVisible());
    EXPECT_FALSE(menu.GetLanguageItem(kLanguage_English)->IsVisible());
    EXPECT_EQ(menu.GetMenuManager()->GetSelectedId(), 1000u + kLanguage_ChineseTraditional);

    // Selecting English applies it and keeps it in the save data.
    menu.OnSelectAction(1000u + kLanguage_English);
    Frames(menu, 2);
    EXPECT_EQ(platform.GetLanguage(), kLanguage_English);
    EXPECT_EQ(g_saveRecord.sLanguage, kLanguage_English);
    EXPECT_EQ(menu.GetState(), OptionsMenu::kState_Language);
}

TEST_F(OptionsMenuTest, HoldToEraseNeedsTheFullHold) {
    OptionsMenu menu(false, 0, OptionsMenu::kMode_Story);
    Frames(menu, 2);
    // The data page is reached from the main page only on the title screens.
    menu.OnSelectAction(10);
    Frames(menu, 4);
    ASSERT_EQ(menu.GetState(), OptionsMenu::kState_Data);
    menu.OnSelectAction(44);
    Frames(menu, 4);
    ASSERT_EQ(menu.GetState(), OptionsMenu::kState_DataHold);
    ASSERT_NE(menu.GetHoldMeter(), nullptr);
    m_scope.TakeSounds();
    // The page names the button its meter reads.
    const tbMenuItem* prompt = menu.GetMenuManager()->FindItemById(47);
    ASSERT_NE(prompt, nullptr);
    const tbTextComponent* promptText = prompt->FindComponent<tbTextComponent>();
    ASSERT_NE(promptText, nullptr);
    EXPECT_NE(std::strstr(promptText->GetText(), "menuaction=select>"), nullptr) << promptText->GetText();

    g_saveRecord.uPauseOnLostFocus = 1;
    m_scope.Key(SDL_SCANCODE_M, true);
    Frames(menu, 60);
    EXPECT_NEAR(menu.GetHoldMeter()->GetAmount(), 0.5f, 0.05f);
    m_scope.Key(SDL_SCANCODE_M, false);
    Frames(menu, 3);
    EXPECT_EQ(m_scope.TakeSounds(), (Sounds{{449, 1}}));
    EXPECT_EQ(menu.GetState(), OptionsMenu::kState_DataHold);
    EXPECT_EQ(g_saveRecord.uPauseOnLostFocus, 1u);

    m_scope.Key(SDL_SCANCODE_M, true);
    Frames(menu, 150);
    m_scope.Key(SDL_SCANCODE_M, false);
    EXPECT_EQ(menu.GetState(), OptionsMenu::kState_DataErased);
    const Sounds sounds = m_scope.TakeSounds();
    ASSERT_GE(sounds.size(), 2u);
    EXPECT_EQ(sounds.back(), (MenuTestScope::Sound{105, 1}));
    EXPECT_EQ(g_saveRecord.uPauseOnLostFocus, 0u);
}

TEST_F(OptionsMenuTest, ResolutionListOffersThePresetsAndSetsTheChosenSize) {
    OptionsMenu menu(false, 0, OptionsMenu::kMode_Story);
    Frames(menu, 2);
    Reach(menu, {7, 35});
    ASSERT_EQ(menu.GetState(), OptionsMenu::kState_Resolution);
    tbMenuManager* manager = menu.GetMenuManager();
    tbRenderDevice* device = tbRenderDevice::GetInstance();
    int32 largestW = 0, largestH = 0;
    ResolutionOption::LargestMode(*device, &largestW, &largestH);
    bool preset = false;
    for (int32 i = 0; i < ResolutionOption::kPresetCount; ++i) {
        const auto* entry = dynamic_cast<const ResolutionOption*>(manager->FindItemById(1002u + uint32(i)));
        ASSERT_NE(entry, nullptr) << i;
        EXPECT_EQ(entry->GetWidth(), ResolutionOption::kPresets[i][0]);
        EXPECT_EQ(entry->GetHeight(), ResolutionOption::kPresets[i][1]);
        const bool largest = entry->GetWidth() == largestW && entry->GetHeight() == largestH;
        preset = preset || largest;
        if (largest) {
            EXPECT_EQ(entry->GetKind(), ResolutionOption::kKind_Native);
        }
    }
    // The display's own largest size comes first only when it is not a preset.
    EXPECT_EQ(manager->FindItemById(1000) != nullptr, largestW > 0 && !preset);
    ASSERT_NE(manager->FindItemById(1001), nullptr);

    menu.OnSelectAction(1004);
    Frames(menu, 2);
    int32 w = 0, h = 0;
    device->GetScreenSize(&w, &h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    const auto label = [&](uint32 id) { return static_cast<OptionMenuObject*>(manager->FindItemById(id))->GetLabel(); };
    EXPECT_EQ(label(1004)->GetColor(), ResolutionOption::kHighlight);
    EXPECT_EQ(label(1002)->GetColor(), ResolutionOption::kPlain);

    char header[128];
    ResolutionOption::HeaderText(header, sizeof header, 1280, 720, "current");
    EXPECT_STREQ(header, "<f cn=h3>1280 x 720  ---current</f>");
    device->SetScreenSize(1280, 720, false);
}

TEST_F(OptionsMenuTest, CardColoursFromACardMatchShowTheirNoteOnce) {
    MenuClasses::Register();
    for (bool cardGame : {true, false}) {
        OptionsMenu menu(false, 0, OptionsMenu::kMode_Story);
        menu.SetCardGame(cardGame);
        Frames(menu, 2);
        Reach(menu, {8});
        auto* cards = static_cast<OptionMenuObject*>(menu.GetMenuManager()->FindItemById(1002));
        ASSERT_NE(cards, nullptr);
        cards->OnAction(kMenuInput_Right, false);
        Frames(menu, 2);
        EXPECT_EQ(menu.GetMessagePrompt() != nullptr, cardGame);
        if (!cardGame) continue;
        // Once closed, a second change shows nothing more.
        for (int32 i = 0; i < 600 && menu.GetMessagePrompt(); ++i) {
            if (i % 20 == 0) m_scope.Key(SDL_SCANCODE_K, true);
            if (i % 20 == 1) m_scope.Key(SDL_SCANCODE_K, false);
            Frames(menu, 1);
        }
        ASSERT_EQ(menu.GetMessagePrompt(), nullptr);
        cards->OnAction(kMenuInput_Right, false);
        Frames(menu, 2);
        EXPECT_EQ(menu.GetMessagePrompt(), nullptr);
    }
    g_saveRecord.uScreenEffectType = 0;
}

TEST_F(OptionsMenuTest, SubWeaponInputsShowEachHeroInItsColourWithItsIcon) {
    OptionsMenu menu(false, 0, OptionsMenu::kMode_Story);
    Frames(menu, 2);
    Reach(menu, {5, 15});
    ASSERT_EQ(menu.GetState(), OptionsMenu::kState_SubweaponInputs);
    int32 found = 0;
    for (uint32 id = OptionsMenu::kFirstWidgetId; id < OptionsMenu::kFirstWidgetId + 4; ++id) {
        auto* entry = dynamic_cast<RelicInputOption*>(menu.GetMenuManager()->FindItemById(id));
        if (!entry) continue;
        ++found;
        const uint32 hero = entry->GetHeroType();
        EXPECT_EQ(entry->GetLabel()->GetColor(), HeroTypeDefs::GetLabelColor(hero)) << hero;
        ASSERT_NE(entry->GetIcon(), nullptr);
        EXPECT_TRUE(entry->GetIcon()->IsPlaying("idle")) << hero;
        EXPECT_STREQ(RelicInputOption::LabelKey(hero), HeroTypeDefs::GetLabelKey(hero));
    }
    EXPECT_GT(found, 0);
}

}  // namespace OptionsMenuTests
