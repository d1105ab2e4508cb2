// The option widget's stepping, throttling, wrap, read-back and texts; the volume slider; the
// settings that write the save data; the bind action helpers' refusals.
#include <gtest/gtest.h>

#include <vector>

#include "MenuTestScope.h"
#include "anim/tbAnimComponent.h"
#include "framework/InputConfig.h"
#include "framework/SaveRecord.h"
#include "menus/BindActionTable.h"
#include "menus/OptionMenuObject.h"
#include "menus/SaveFlagOption.h"
#include "menus/ScreenEffectOption.h"
#include "menus/SliderMenuAction.h"
#include "menus/SliderMenuObject.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuInput.h"
#include "ui/tbMenuManager.h"
#include "tbLogCapture.h"
#include "tbTestFrame.h"

namespace OptionMenuObjectTests {

namespace {

using Sounds = std::vector<MenuTestScope::Sound>;

class OptionMenuObjectTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scope.Ok()) << m_scope.Error(); }
    /// One frame with `input` held (0: none).
    void Frame(OptionMenuObject& w, int32 input, bool held = false) {
        if (input != 0) w.OnAction(input, held);
        w.UpdateComponents(kFrame);
    }
    MenuTestScope m_scope;
    tbMenuManager m_menu{nullptr};
};

}  // namespace

TEST_F(OptionMenuObjectTest, HeldRightStepsAtTheRepeatTimes) {
    OptionMenuObject w(&m_menu, {1, "label", OptionMenuObject::kType_Digits, tbVector3(0, 0, 0), nullptr}, 0);
    w.m_min = 0;
    std::vector<f32> steps;
    int32 last = w.GetIndex();
    for (int32 frame = 0; frame < 60; ++frame) {
        Frame(w, kMenuInput_Right, frame > 0);
        if (w.GetIndex() != last) steps.push_back(f32(frame) * kFrame);
        last = w.GetIndex();
    }
    const f32 expected[] = {0.0f, 0.3f, 0.43f, 0.55f, 0.68f, 0.8f, 0.93f};
    ASSERT_EQ(steps.size(), sizeof expected / sizeof expected[0]);
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_NEAR(steps[i], expected[i], 2.5f * kFrame) << i;
}

TEST_F(OptionMenuObjectTest, StepsWrapBetweenMinimumAndWrapMaximum) {
    const struct {
        int32 start, min, input;
        int32 expected;
    } cases[] = {
        {0, 0, kMenuInput_Right, 1}, {3, 0, kMenuInput_Right, 0}, {0, 0, kMenuInput_Left, 3},
        {1, 1, kMenuInput_Left, 3},  {3, 1, kMenuInput_Right, 1}, {2, 0, kMenuInput_Select, 3},
    };
    for (const auto& c : cases) {
        OptionMenuObject w(&m_menu, {1, "label", OptionMenuObject::kType_Digits, tbVector3(0, 0, 0), nullptr}, c.start);
        w.m_min = c.min;
        m_scope.TakeSounds();
        Frame(w, c.input);
        EXPECT_EQ(w.GetIndex(), c.expected) << c.start << " " << c.input;
        EXPECT_EQ(m_scope.TakeSounds(), (Sounds{{82, 0}})) << c.start;
        EXPECT_STREQ(w.GetValueText()->GetText(), std::to_string(c.expected + 1).c_str());
    }
}

TEST_F(OptionMenuObjectTest, OneEntryListRefusesAndButtonsActivate) {
    OptionMenuObject w(&m_menu, {1, "label", OptionMenuObject::kType_None, tbVector3(0, 0, 0), nullptr}, 0);
    const OptionMenuObject::Option one[] = {{"only", 5.0f}};
    w.SetOptions(1, one, 0, true);
    EXPECT_EQ(w.GetType(), OptionMenuObject::kType_List);
    m_scope.TakeSounds();
    Frame(w, kMenuInput_Right);
    EXPECT_EQ(w.GetIndex(), 0);
    EXPECT_EQ(w.GetValue(), 5);
    EXPECT_STREQ(w.GetValueText()->GetText(), "only");
    EXPECT_EQ(m_scope.TakeSounds(), (Sounds{{253, 0}}));

    struct Counting : OptionMenuObject {
        using OptionMenuObject::OptionMenuObject;
        void OnActivate() override { ++activations; }
        int32 activations = 0;
    } fixed(&m_menu, {2, "label", OptionMenuObject::kType_OnOff, tbVector3(0, 0, 0), nullptr}, 1);
    fixed.m_changeable = false;
    Frame(fixed, kMenuInput_Left);
    EXPECT_EQ(fixed.GetIndex(), 1);
    EXPECT_EQ(fixed.activations, 1);
}

TEST_F(OptionMenuObjectTest, BoundVariablesAreWrittenAndReadBack) {
    int32 bound = 0;
    f32 volume = 0.0f;
    OptionMenuObject w(&m_menu, {1, "label", OptionMenuObject::kType_None, tbVector3(0, 0, 0), nullptr}, 0);
    const OptionMenuObject::Option options[] = {{"a", 10.0f}, {"b", 20.0f}, {"c", 30.0f}};
    w.SetOptions(3, options, 0, true);
    w.m_optionValues = true;
    w.m_boundInt = &bound;
    w.m_boundFloat = &volume;
    Frame(w, kMenuInput_Right);
    EXPECT_EQ(bound, 20);
    EXPECT_EQ(volume, 20.0f);
    m_scope.TakeSounds();

    // Other code changes the variable: the widget follows with the change sound.
    bound = 30;
    volume = 30.0f;
    Frame(w, 0);
    EXPECT_EQ(w.GetIndex(), 2);
    EXPECT_STREQ(w.GetValueText()->GetText(), "c");
    EXPECT_EQ(m_scope.TakeSounds(), (Sounds{{82, 0}}));
    Frame(w, 0);
    EXPECT_TRUE(m_scope.TakeSounds().empty());
}

TEST_F(OptionMenuObjectTest, TextsByTypeAndNumericFormats) {
    const struct {
        int32 type, index;
        const char* key;  // the text shown, or the key when the table has no entry
    } cases[] = {{OptionMenuObject::kType_Digits, 2, "3"}, {OptionMenuObject::kType_Digits, 9, "4"}, {99, 0, ""}};
    for (const auto& c : cases) {
        OptionMenuObject w(&m_menu, {1, "label", c.type, tbVector3(0, 0, 0), nullptr}, c.index);
        ASSERT_NE(w.GetValueText(), nullptr);
        EXPECT_STREQ(w.GetValueText()->GetText(), c.key) << c.type;
    }
    OptionMenuObject none(&m_menu, {1, "plain", OptionMenuObject::kType_None, tbVector3(0, 0, 0), nullptr}, 0);
    EXPECT_EQ(none.GetValueText(), nullptr);
    EXPECT_STREQ(none.GetLabel()->GetText(), "plain");

    OptionMenuObject numeric(&m_menu, {1, "label", OptionMenuObject::kType_None, tbVector3(0, 0, 0), nullptr}, 1);
    const OptionMenuObject::Option formats[] = {{"%i x", 0.0f}, {"%i x", 2.5f}, {"%s broken", 3.0f}};
    numeric.m_numeric = true;
    numeric.m_zeroBased = false;
    numeric.SetOptions(3, formats, 0, true);
    EXPECT_STREQ(numeric.GetValueText()->GetText(), "2 x");
    numeric.m_optionValues = true;
    numeric.RefreshText();
    EXPECT_STREQ(numeric.GetValueText()->GetText(), "%i x") << "a fraction does not fit %i: shown as it stands";
    numeric.SetValue(2);
    EXPECT_STREQ(numeric.GetValueText()->GetText(), "%s broken");
}

TEST_F(OptionMenuObjectTest, OptionValuesReachTheirTextsInTheKindTheyAsk) {
    // The rule rows' lists mix plain labels with formats: each row gets what its text takes.
    const OptionMenuObject::Option rows[] = {
        {"Unlimited", -1.0f}, {"x%.0f", 2.0f}, {"%.1f minutes", 0.5f}, {"%d minutes", 3.0f}, {"1 minute", 1.0f}};
    const char* const shown[] = {"Unlimited", "x2", "0.5 minutes", "3 minutes", "1 minute"};
    tbLogCapture log;
    OptionMenuObject w(&m_menu, {1, "label", OptionMenuObject::kType_None, tbVector3(0, 0, 0), nullptr}, 0);
    w.m_numeric = true;
    w.m_optionValues = true;
    w.SetOptions(5, rows, 0, true);
    for (int32 i = 0; i < 5; ++i) {
        w.SetValue(i);
        w.RefreshText();
        EXPECT_STREQ(w.GetValueText()->GetText(), shown[i]) << i;
    }
    EXPECT_FALSE(log.Contains("TextFormat")) << log.Text();
}

TEST_F(OptionMenuObjectTest, SliderStoresVolumesWithinRange) {
    g_saveRecord.fVolumeSfx = 0.5f;
    SliderMenuObject slider(&m_menu, 1, 0, 0, 0, SliderMenuObject::kKind_Sound);
    EXPECT_FLOAT_EQ(slider.GetValue(), 0.5f);
    m_scope.TakeSounds();
    slider.GetAction()->OnInput(kMenuInput_Right, false);
    slider.UpdateComponents(kFrame);
    EXPECT_FLOAT_EQ(g_saveRecord.fVolumeSfx, 0.55f);
    EXPECT_EQ(m_scope.TakeSounds(), (Sounds{{304, 1}}));
    EXPECT_NEAR(slider.GetKnob()->GetOffset().x, 18.01f + 4.6f * 0.55f, 1e-4f);
    // Within the cooldown the step is not taken.
    slider.GetAction()->OnInput(kMenuInput_Right, true);
    EXPECT_FLOAT_EQ(slider.GetValue(), 0.55f);

    slider.GetAction()->m_maximum = 2.0f;
    slider.GetAction()->m_value = 1.5f;
    slider.UpdateComponents(kFrame);
    EXPECT_FLOAT_EQ(g_saveRecord.fVolumeSfx, 1.0f);
    g_saveRecord.fVolumeSfx = 0.25f;
    slider.ReloadFromSave();
    EXPECT_FLOAT_EQ(slider.GetValue(), 0.25f);
}

TEST_F(OptionMenuObjectTest, SettingsWriteTheSaveData) {
    g_saveRecord.uPauseOnLostFocus = 0;
    g_saveRecord.sBattleInputConfig = 3;
    g_saveRecord.uScreenEffectType = ScreenEffectOption::kBit_Colorblind;
    SaveFlagOption focus(
        &m_menu, {1, "option_pauseOnLostFocus", OptionMenuObject::kType_DisabledEnabled, tbVector3(0, 0, 0), nullptr},
        &g_saveRecord.uPauseOnLostFocus);
    SaveFlagOption config(
        &m_menu, {2, "option_configAllowed", OptionMenuObject::kType_DisabledEnabled, tbVector3(0, 0, 0), nullptr},
        &g_saveRecord.sBattleInputConfig);
    ScreenEffectOption shake(&m_menu,
                             {3, "option_screenShake", OptionMenuObject::kType_OnOff, tbVector3(0, 0, 0), nullptr},
                             ScreenEffectOption::kBit_ShakeOff);
    EXPECT_EQ(config.GetIndex(), 1);
    Frame(focus, kMenuInput_Right);
    Frame(config, kMenuInput_Left);
    Frame(shake, kMenuInput_Right);
    EXPECT_EQ(g_saveRecord.uPauseOnLostFocus, 1u);
    EXPECT_EQ(g_saveRecord.sBattleInputConfig, 0);
    EXPECT_EQ(g_saveRecord.uScreenEffectType, ScreenEffectOption::kBit_Colorblind | ScreenEffectOption::kBit_ShakeOff);
    Frame(shake, 0);
    Frame(shake, kMenuInput_Right);
    EXPECT_EQ(g_saveRecord.uScreenEffectType, ScreenEffectOption::kBit_Colorblind);
}

TEST(BindActionTableTest, RangesAndRefusals) {
    EXPECT_EQ(BindActionTable::GetBindActionCount(), 11);
    EXPECT_STREQ(BindActionTable::GetBindActionText(6), "controls_button_attack2");
    EXPECT_STREQ(BindActionTable::GetBindActionText(7), "controls_button_parry");
    EXPECT_STREQ(BindActionTable::GetBindActionText(5), "controls_button_attack");
    const struct {
        bool keyboard;
        int32 input;
        uint32 expected;
    } cleaned[] = {{false, 31, 31},  {false, 32, InputConfig::kNoPadInput}, {false, -1, InputConfig::kNoPadInput},
                   {true, 138, 138}, {true, 139, InputConfig::kNoKey},      {true, -1, InputConfig::kNoKey}};
    for (const auto& c : cleaned) EXPECT_EQ(BindActionTable::CleanInput(c.keyboard, c.input), c.expected) << c.input;
    const struct {
        bool keyboard;
        int32 input;
        bool reserved;
    } reserved[] = {{true, 5, true},   {true, 99, true},  {true, 0, true},  {true, 44, false},
                    {false, 26, true}, {false, 31, true}, {false, 4, false}};
    for (const auto& r : reserved) EXPECT_EQ(BindActionTable::IsReserved(r.keyboard, r.input), r.reserved) << r.input;
    EXPECT_FALSE(BindActionTable::StoreBinding(11, 0, 4, false));
    EXPECT_FALSE(BindActionTable::StoreBinding(3, 2, 4, false));
}

}  // namespace OptionMenuObjectTests
