// Button glyphs over the sample glyph bundles: which sequence and label each input shows in
// each glyph set, the set the device in use picks, and the glyph following keyboard and pad.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "MenuTestScope.h"
#include "anim/tbAnimComponent.h"
#include "math/tbMathUtil.h"
#include "framework/InputButtonAnim.h"
#include "framework/InputGlyphTables.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "input/tbController.h"
#include "input/tbControllerDevicePC.h"
#include "input/tbInput.h"
#include "input/tbKeyboard.h"
#include "render/tbRenderPass.h"
#include "tbInputTestScope.h"
#include "tbLogCapture.h"
#include "tbSampleMenus.h"
#include "tbVirtualPad.h"

namespace InputButtonAnimTests {

namespace {

class InputButtonAnimTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_scope.Ok()) << m_scope.Error(); }
    void TearDown() override { g_glyphPlayer = 0; }

    /// "sequence" or "sequence label", or "-" when the glyph is hidden.
    static std::string Shown(InputButtonAnim& glyph) {
        glyph.Update(MenuTestScope::kStep);
        if (!glyph.GetAnim()->IsVisible()) return "-";
        std::string out;
        for (const char* name : {"Default", "button_blank", "blank", "A", "cross", "L", "R", "+BUTTON", "STICK_UP",
                                 "ENTER", "ARROW_UP", "DPAD_UP", "LS_UP", "RS_UP", "X", "B"}) {
            if (glyph.GetAnim()->IsPlaying(name)) out = name;
        }
        if (glyph.GetLabel().IsVisible()) out += std::string(" ") + glyph.GetLabel().GetText();
        return out;
    }
    MenuTestScope m_scope;
};

}  // namespace

TEST_F(InputButtonAnimTest, EachSetShowsItsSequenceOrANumberedBlankOrNothing) {
    const int32 keyK = tbKeyboard::FindKeyForKeycode(SDLK_k);
    const int32 keypad1 = tbKeyboard::FindKeyForKeycode(SDLK_KP_1);
    const struct {
        int32 set, code;
        const char* shown;
    } cases[] = {
        {0, 5, "button_blank 1"},
        {0, 4, "button_blank 4"},
        {0, 16, "button_blank 0"},
        {0, 30, "button_blank 0"},
        {0, 0, "DPAD_UP"},
        {16, 7, "button_blank 2"},
        {5, 17, "STICK_UP"},
        {12, 14, "button_blank 7"},
        {1, 5, "A"},
        {2, 7, "B"},
        {3, 5, "cross"},
        {1, 26, "-"},
        {1, 16, "-"},
        {10, 10, "-"},
        {11, 13, "-"},
        {11, 17, "DPAD_UP"},
        {13, 12, "L"},
        {13, 0, "LS_UP"},
        {14, 9, "R"},
        {14, 1 - 1, "RS_UP"},
        {15, 14, "+BUTTON"},
        {10, 4, "X"},
        {9, 3, "ENTER"},
        {9, 88, "ARROW_UP"},
        {9, keyK, "blank K"},
        {9, keypad1, "blank 1"},
        {9, -1, "-"},
        {9, 500, "-"},
    };
    for (const auto& c : cases) {
        InputButtonAnim glyph(&passMenu, tbVector3(), 0, false);
        glyph.SetGlyphSet(c.set);
        EXPECT_TRUE(glyph.GetAnim()->IsFrameSet(InputGlyphs::GetBundle(c.set))) << c.set;
        glyph.ShowInput(c.code);
        EXPECT_EQ(Shown(glyph), c.shown) << "set " << c.set << " code " << c.code;
        EXPECT_EQ(glyph.GetCode(), c.code);
    }

    // The label sits 0.55 right of the glyph in the generic set, 0.7 in the others.
    InputButtonAnim glyph(&passMenu, tbVector3(), 0, false);
    glyph.SetGlyphSet(0);
    glyph.SetPosition(2.0f, 3.0f, 1.0f);
    EXPECT_FLOAT_EQ(glyph.GetLabel().GetPosition().x, 2.55f);
    EXPECT_FLOAT_EQ(glyph.GetLabel().GetPosition().y, 2.7f);
    EXPECT_FLOAT_EQ(glyph.GetAnim()->GetPosition().y, 3.0f - 1.4f);
    EXPECT_FLOAT_EQ(glyph.GetAnim()->GetPosition().z, 0.9f);
    glyph.SetGlyphSet(9);
    glyph.SetPosition(2.0f, 3.0f, 1.0f);
    EXPECT_FLOAT_EQ(glyph.GetLabel().GetPosition().x, 2.7f);
    // A glyph kept hidden by its owner shows neither its cap nor its label.
    InputButtonAnim hidden(&passMenu, tbVector3(), 0, true);
    hidden.SetGlyphSet(0);
    hidden.ShowInput(5);
    EXPECT_EQ(Shown(hidden), "-");
    EXPECT_FALSE(hidden.GetLabel().IsVisible());
}

TEST_F(InputButtonAnimTest, ABlankCapHoldsItsKeysWholeName) {
    // One letter fits the cap as it is; "Escape" widens it, and the text after the glyph
    // (which advances by the glyph's width) starts past the name instead of under it.
    InputButtonAnim letter(&passMenu, tbVector3(), 0, false);
    letter.ShowInput(tbKeyboard::FindKeyForKeycode(SDLK_k));
    letter.Update(MenuTestScope::kStep);
    // The frame is measured in pixels, the room in the line in world units.
    const f32 cap = letter.GetAnim()->GetFrameWidth() * kPixelsToUnits;
    ASSERT_GT(cap, 0.0f);
    EXPECT_FLOAT_EQ(letter.GetFrameWidth(), cap);

    InputButtonAnim escape(&passMenu, tbVector3(), 0, false);
    escape.SetPosition(2.0f, 3.0f, 1.0f);
    escape.ShowInput(tbKeyboard::FindKeyForKeycode(SDLK_ESCAPE));
    escape.Update(MenuTestScope::kStep);
    ASSERT_EQ(Shown(escape), "blank Escape");
    const f32 name = escape.GetLabel().GetTextWidth();
    ASSERT_GT(name, cap) << "the name must be wider than the bare cap for this case to mean anything";
    const f32 width = escape.GetFrameWidth();
    EXPECT_GT(width, name);
    // The cap is drawn as wide as it says it is, and the name sits inside it.
    EXPECT_FLOAT_EQ(escape.GetAnim()->GetScale().x * cap, width);
    const f32 centre = escape.GetLabel().GetPosition().x;
    EXPECT_GE(centre - name * 0.5f, 2.0f);
    EXPECT_LE(centre + name * 0.5f, 2.0f + width);
}

TEST_F(InputButtonAnimTest, ALongLabelWidensItsCapAndStaysClearOfItsBorder) {
    // Drawn alone, a cap of two or three letters is wider than a single letter's, and its label
    // keeps at least one blank pixel column from the cap's border on either side.
    constexpr f32 kStep = 0.025f;
    const uint32 capColour = tbSampleMenus::GlyphColour(InputGlyphs::GetBundle(InputGlyphs::kSet_Keyboard)) & 0xFFFFFFu;
    struct Room {
        f32 left = 1e9f, right = 1e9f, width = 0.0f;
    };
    auto measure = [&](int32 code) {
        InputButtonAnim glyph(&passMenu, tbVector3(), 0, false);
        glyph.SetGlyphSet(InputGlyphs::kSet_Keyboard);
        glyph.SetPosition(-1.0f, 1.0f, 0.0f);
        glyph.ShowInput(code);
        for (int32 i = 0; i < 3; ++i) glyph.Update(MenuTestScope::kStep);
        m_scope.Draw({&passMenu});
        Room room;
        room.width = glyph.GetFrameWidth();
        // Each pixel row through the cap: the gap between the border's inner edge and the
        // label's first and last white pixel.
        for (f32 y = -1.0f; y < 1.5f; y += kStep) {
            f32 borderLeft = -1e9f, borderRight = 1e9f, inkLeft = 1e9f, inkRight = -1e9f;
            for (f32 x = -1.5f; x < 3.0f; x += kStep) {
                const uint32 c = m_scope.At(x, y);
                if (c == capColour && inkLeft > 1e8f) borderLeft = x;
                if (c == 0xFFFFFFu) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                }
            }
            if (inkLeft > 1e8f || borderLeft < -1e8f) continue;
            for (f32 x = inkRight; x < 3.0f; x += kStep) {
                if (m_scope.At(x, y) == capColour) {
                    borderRight = x;
                    break;
                }
            }
            room.left = std::min(room.left, inkLeft - borderLeft);
            room.right = std::min(room.right, borderRight - inkRight);
        }
        return room;
    };
    const Room letter = measure(tbKeyboard::FindKeyForKeycode(SDLK_k));
    ASSERT_LT(letter.left, 1e8f) << "the letter's label was not found on its cap";
    // The gap from a sample in the border's last pixel to one in the label's first: a blank
    // column between them makes it at least a pixel wide.
    constexpr f32 kOneBlankColumn = kPixelsToUnits - kStep;
    const int32 keys[] = {tbKeyboard::FindKeyForKeycode(SDLK_RETURN), tbKeyboard::FindKeyForKeycode(SDLK_SPACE),
                          tbKeyboard::FindKeyForKeycode(SDLK_BACKSPACE), tbKeyboard::kMouseX1};
    for (const int32 key : keys) {
        const Room room = measure(key);
        ASSERT_LT(room.left, 1e8f) << key;
        EXPECT_GE(room.left, kOneBlankColumn) << key;
        EXPECT_GE(room.right, kOneBlankColumn) << key;
        EXPECT_GT(room.width, letter.width) << key;
    }
}

TEST_F(InputButtonAnimTest, DeviceKindsPickTheirSets) {
    const int32 expected[] = {0, 1, 3, 5, 6, 2, 12, 12, 13, 14, 15, 4};
    for (int32 kind = 0; kind < 12; ++kind) EXPECT_EQ(InputGlyphs::GetSetForDeviceKind(kind), expected[kind]) << kind;
    EXPECT_EQ(InputGlyphs::GetSetForDeviceKind(12), 0);
    EXPECT_EQ(InputGlyphs::GetSetForDeviceKind(-1), 0);
    const struct {
        int32 set;
        const char* bundle;
    } bundles[] = {{0, "menus/buttons_generic.anb"},  {16, "menus/buttons_generic.anb"},
                   {6, "menus/buttons_wiiU.anb"},     {11, "menus/buttons_wiiU.anb"},
                   {9, "menus/buttons_keyboard.anb"}, {13, "menus/buttons_switch.anb"},
                   {4, "menus/buttons_ps4.anb"},      {10, "menus/buttons_3ds.anb"}};
    for (const auto& b : bundles) EXPECT_STREQ(InputGlyphs::GetBundle(b.set), b.bundle) << b.set;
}

TEST_F(InputButtonAnimTest, TheGlyphFollowsTheDeviceInUseAndItsBindings) {
    tbVirtualPad pad;
    ASSERT_TRUE(pad.IsAttached());
    m_scope.Frame();
    m_scope.Frame();
    tbController* controller = tbInput::GetControllerForPlayer(0);
    ASSERT_NE(controller, nullptr);

    InputButtonAnim glyph(&passMenu, tbVector3(), 0, false);
    ASSERT_TRUE(glyph.SetAction("selectMenu"));
    EXPECT_EQ(glyph.GetGlyphSet(), InputGlyphs::kSet_Keyboard);
    EXPECT_EQ(Shown(glyph), "ENTER") << "the first key bound to it";

    // A pad press: the set of the pad's kind, and the pad binding (code 5).
    pad.SetButton(5, true);
    m_scope.Frame();
    ASSERT_TRUE(controller->IsUsingPad());
    pad.SetButton(5, false);
    m_scope.Frame();
    const int32 kind = tbInput::GetDevice()->GetControllerKind(controller->GetActiveChannel());
    const int32 padSet = InputGlyphs::GetSetForDeviceKind(kind);
    glyph.Update(MenuTestScope::kStep);
    EXPECT_EQ(glyph.GetGlyphSet(), padSet);
    EXPECT_EQ(glyph.GetCode(), 5);

    // Back to the keyboard.
    m_scope.Key(SDL_SCANCODE_Z, true);
    m_scope.Frame();
    m_scope.Key(SDL_SCANCODE_Z, false);
    m_scope.Frame();
    glyph.Update(MenuTestScope::kStep);
    EXPECT_EQ(glyph.GetGlyphSet(), InputGlyphs::kSet_Keyboard);
    EXPECT_EQ(Shown(glyph), "ENTER");

    // A binding that changes is picked up by a refresh; an action bound to nothing hides.
    controller->SetBinding("selectMenu", 88, true, 0, false);
    glyph.RefreshBinding();
    EXPECT_EQ(Shown(glyph), "ARROW_UP");
    glyph.SetAction("noSuchAction");
    EXPECT_EQ(Shown(glyph), "-");

    // The swap rule: a menu action on the left face button shows the right one while the
    // swap is on and the alternate confirm is bound there.
    glyph.SetGlyphSet(1);
    glyph.m_menuAction = true;
    glyph.SetAction("buttonC");
    EXPECT_EQ(glyph.GetCode(), 6);
    SaveManager::GetSaveData().uInputConfirmCancelSwap = 1;
    glyph.Rebuild();
    EXPECT_EQ(glyph.GetCode(), 6) << "nothing of buttonC on the right button";
    controller->SetBinding("buttonC", 7, false, 1, false);
    glyph.Rebuild();
    EXPECT_EQ(glyph.GetCode(), 7);
    glyph.m_menuAction = false;
    glyph.Rebuild();
    EXPECT_EQ(glyph.GetCode(), 6);

    // Another player's controller (every player reads channel 0 here).
    glyph.SetPlayer(1, true);
    EXPECT_EQ(glyph.GetController(), tbInput::GetControllerForPlayer(1));
}

TEST_F(InputButtonAnimTest, AChannelWithNoPadPluggedInShowsTheKeyboardsKey) {
    // Each player on a channel of his own, as the versus set-up has them: the controller of a
    // channel without a pad holds no keyboard and so counts as a pad.
    tbInput::SetMultiChannelMode();
    m_scope.Frame();
    tbController* controller = tbInput::GetControllerForPlayer(0);
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(controller->IsUsingPad());
    InputButtonAnim glyph(&passMenu, tbVector3(), 0, false);
    ASSERT_TRUE(glyph.SetAction("selectMenu"));
    EXPECT_EQ(glyph.GetGlyphSet(), InputGlyphs::kSet_Keyboard) << "no numbered pad button for a pad not there";
    EXPECT_EQ(Shown(glyph), "ENTER");
    {
        // A pad plugged in on the channel shows its own button.
        tbVirtualPad pad;
        ASSERT_TRUE(pad.IsAttached());
        m_scope.Frame();
        m_scope.Frame();
        ASSERT_TRUE(tbInput::GetDevice()->IsPresent(controller->GetActiveChannel()));
        glyph.Update(MenuTestScope::kStep);
        EXPECT_NE(glyph.GetGlyphSet(), InputGlyphs::kSet_Keyboard);
        EXPECT_EQ(glyph.GetCode(), 5);
    }
    // Unplugged again: back to the key.
    m_scope.Frame();
    m_scope.Frame();
    glyph.Update(MenuTestScope::kStep);
    EXPECT_EQ(glyph.GetGlyphSet(), InputGlyphs::kSet_Keyboard);
    EXPECT_EQ(Shown(glyph), "ENTER");
    tbInput::SetSinglePlayerMode();
}

TEST_F(InputButtonAnimTest, AnActionTooLongForItsFieldIsRefusedNotCut) {
    tbLogCapture log;
    InputButtonAnim glyph(&passMenu, tbVector3(), 0, false);
    ASSERT_TRUE(glyph.SetAction("selectMenu"));
    ASSERT_EQ(Shown(glyph), "ENTER");
    const std::string longName(40, 'a');
    EXPECT_FALSE(glyph.SetAction((std::string("selectMenu") + longName).c_str()));
    EXPECT_STREQ(glyph.GetAction(), "");
    EXPECT_EQ(Shown(glyph), "-");
    EXPECT_TRUE(log.Contains("longer than 31"));
    EXPECT_TRUE(glyph.SetAction(std::string(31, 'b').c_str())) << "31 characters fit";

    glyph.SetBundle("menus/buttons_xbla.anb");
    EXPECT_TRUE(glyph.GetAnim()->IsPlaying("Default"));
    EXPECT_STREQ(glyph.GetAction(), "");
}

}  // namespace InputButtonAnimTests
