// A scripted run of the menu kit on a test layout, read back from the frame buffer: the
// layout's frame opens row by row, the corner cursor brackets the entry the keys select, and
// the button glyphs inside the entries' texts follow the keyboard and then a pad.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MenuTestScope.h"
#include "anim/tbAnimComponent.h"
#include "framework/CornerCursor.h"
#include "framework/InputButtonAnim.h"
#include "framework/SaveRecord.h"
#include "frontend/ProfileDisplay.h"
#include "framework/InputGlyphTables.h"
#include "framework/TiledRectAnim.h"
#include "menus/NameEntryPrompt.h"
#include "menus/OptionMenuObject.h"
#include "menus/SliderMenuObject.h"
#include "input/tbController.h"
#include "input/tbControllerDevicePC.h"
#include "input/tbInput.h"
#include "input/tbKeyboard.h"
#include "render/tbRenderPass.h"
#include "tbSampleMenus.h"
#include "tbVirtualPad.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuImplementor.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"
#include "tbTestFrame.h"

namespace MenuKitHeadlessTests {

namespace {

// A 12 x 5 frame centred at (0, 5) and two entries below it, each with a glyph in its text.
const char* kLayout = R"(
page main
item name=box id=3 frame=4 width=12 height=5 x=0 y=50 flags=3 tileData=1
item name=keys id=1 right=2 text="<b menuaction=selectMenu></b> go" x=-80 y=-40
item name=pad id=2 left=1 text="<b menuaction=cancelMenu></b> back" x=40 y=-40
)";

class MenuKitHeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_scope.Ok()) << m_scope.Error();
        tbMenuManager::GameHooks hooks;
        hooks.createFrame = &TiledRectAnim::Create;
        tbMenuManager::SetGameHooks(hooks);
        ASSERT_TRUE(m_scope.WriteLayout("menus/kit.mnb", kLayout)) << m_scope.Error();
    }
    void TearDown() override { tbMenuManager::SetGameHooks(tbMenuManager::GameHooks()); }

    void Frame() {
        m_scope.Frame();
        m_menu.Update(kFrame);
        m_cursor.Update(kFrame);
        m_scope.Draw({&passMenu});
    }
    void Tap(int32 key) {
        for (bool down : {true, false}) {
            m_scope.Key(key, down);
            Frame();
        }
    }
    /// How far the frame reaches up and down from its middle row, in tiles, read back along
    /// its middle column.
    std::pair<f32, f32> FrameReach() const {
        f32 top = 0.0f, bottom = 0.0f;
        for (f32 y = 5.0f; y < 11.0f && m_scope.At(0.3f, y) != 0; y += 0.05f) top = y;
        for (f32 y = 5.0f; y > -1.0f && m_scope.At(0.3f, y) != 0; y -= 0.05f) bottom = y;
        return {(top - 5.0f) / 1.6f, (5.0f - bottom) / 1.6f};
    }
    /// Pixels of a glyph bundle's key caps around an entry's text.
    int32 GlyphPixels(const tbTextComponent* text, const char* bundle) const {
        const tbVector3 p = text->GetPosition();
        return m_scope.CountColour(p.x - 0.5f, p.y - 2.0f, p.x + 2.0f, p.y + 1.0f, tbSampleMenus::GlyphColour(bundle));
    }

    MenuTestScope m_scope;
    struct Menu : tbMenuImplementor {
    } m_implementor;
    tbMenuManager m_menu{&m_implementor};
    CornerCursor m_cursor;
};

}  // namespace

TEST_F(MenuKitHeadlessTest, FramesOpenCursorsFollowAndGlyphsFollowTheDevice) {
    m_menu.SetListener(&m_cursor);
    m_menu.SetLayout("menus/kit.mnb", nullptr);
    m_menu.LoadPage("main");
    TiledRectAnim* frame = m_menu.FindItemById(3)->FindComponent<TiledRectAnim>();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->HasTileOffsets());
    tbTextComponent* keys = m_menu.FindItemById(1)->FindComponent<tbTextComponent>();
    tbTextComponent* pad = m_menu.FindItemById(2)->FindComponent<tbTextComponent>();

    // The frame opens from its middle row, a row more every step, until all five show.
    frame->StartGrowRows();
    std::vector<std::pair<f32, f32>> reach;
    for (int32 i = 0; i < 14; ++i) {
        Frame();
        reach.push_back(FrameReach());
    }
    EXPECT_NEAR(reach[0].first, 0.5f, 0.1f) << "the edge rows start on the middle one";
    EXPECT_NEAR(reach[0].second, 0.5f, 0.1f);
    for (size_t i = 1; i < reach.size(); ++i) {
        EXPECT_GE(reach[i].first, reach[i - 1].first - 0.05f) << i;
        EXPECT_GE(reach[i].second, reach[i - 1].second - 0.05f) << i;
    }
    EXPECT_NEAR(reach.back().first, 2.5f, 0.1f) << "open: five rows, the middle one at the centre";
    EXPECT_NEAR(reach.back().second, 2.5f, 0.1f);
    EXPECT_TRUE(frame->m_fullyRevealed);
    EXPECT_FALSE(frame->IsAnimating());
    // Nothing outside the frame's 12 x 5 tiles (x -9.6 to 9.6, y 1 to 9).
    EXPECT_EQ(m_scope.CountLit(-13.0f, 0.0f, -9.75f, 10.0f), 0);
    EXPECT_EQ(m_scope.CountLit(9.75f, 0.0f, 13.0f, 10.0f), 0);
    EXPECT_EQ(m_scope.CountLit(-9.0f, 9.15f, 9.0f, 11.0f), 0);
    EXPECT_EQ(m_scope.CountLit(-9.0f, 0.0f, 9.0f, 0.85f), 0);

    // The cursor brackets the selected entry: where its corners are, more is drawn than once
    // it has moved on to the other entry.
    auto corners = [&] {
        std::vector<tbVector3> at;
        for (int32 i = 0; i < CornerCursor::kCornerCount; ++i) at.push_back(m_cursor.GetCorner(i)->GetPosition());
        return at;
    };
    auto litAt = [&](const std::vector<tbVector3>& at) {
        int32 n = 0;
        for (const tbVector3& c : at) n += m_scope.CountLit(c.x - 0.35f, c.y - 0.35f, c.x + 0.35f, c.y + 0.35f);
        return n;
    };
    EXPECT_EQ(m_cursor.GetFollowTarget(), keys);
    const std::vector<tbVector3> onKeys = corners();
    const int32 keysWithCursor = litAt(onKeys);
    Tap(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(m_cursor.GetFollowTarget(), pad);
    const std::vector<tbVector3> onPad = corners();
    EXPECT_LT(litAt(onKeys), keysWithCursor) << "the brackets left the first entry";
    EXPECT_GT(onPad[CornerCursor::kCorner_UpperRight].x, pad->GetPosition().x + pad->GetTextWidth() - 0.2f);
    EXPECT_LT(onPad[CornerCursor::kCorner_LowerLeft].x, pad->GetPosition().x + 0.2f);
    const int32 padWithCursor = litAt(onPad);
    m_cursor.SetVisible(false);
    Frame();
    EXPECT_LT(litAt(onPad), padWithCursor) << "and are drawn round the second";
    m_cursor.SetVisible(true);

    // The glyphs show the keyboard's keys, then the pad's buttons once the pad is used.
    constexpr const char* kKeyboard = "menus/buttons_keyboard.anb";
    EXPECT_GT(GlyphPixels(keys, kKeyboard), 20);
    EXPECT_GT(GlyphPixels(pad, kKeyboard), 20);
    tbVirtualPad virtualPad;
    ASSERT_TRUE(virtualPad.IsAttached());
    Frame();
    virtualPad.SetButton(4, true);
    Frame();
    virtualPad.SetButton(4, false);
    Frame();
    Frame();
    const tbController* controller = tbInput::GetControllerForPlayer(0);
    ASSERT_TRUE(controller->IsUsingPad());
    const int32 kind = tbInput::GetDevice()->GetControllerKind(controller->GetActiveChannel());
    const char* padBundle = InputGlyphs::GetBundle(InputGlyphs::GetSetForDeviceKind(kind));
    EXPECT_EQ(GlyphPixels(keys, kKeyboard), 0);
    EXPECT_GT(GlyphPixels(keys, padBundle), 20);
    EXPECT_GT(GlyphPixels(pad, padBundle), 20);
}

TEST_F(MenuKitHeadlessTest, WidgetTextsStandOnWholePixels) {
    // White letters drawn over black on a magnified target: a text filtered between its texels
    // leaves grey fringes (equal channels between black and white) round every stroke.
    const struct {
        const char* what;
        std::function<tbComponentContainer*()> make;
        f32 left, bottom, right, top;
    } cases[] = {
        {"option widget label and value",
         [&] {
             return new OptionMenuObject(
                 &m_menu,
                 {1000, "QUICK SELECT", OptionMenuObject::kType_Digits, tbVector3(-12.0f, 2.6f, 0.0f), nullptr}, 1);
         },
         -12.5f, 0.5f, 8.0f, 3.5f},
        {"slider label", [&] { return new SliderMenuObject(&m_menu, 1001, -12.0f, 2.6f, 0.0f, 1); }, -12.5f, 1.0f,
         -2.0f, 3.5f},
        {"name entry keys", [] { return new NameEntryPrompt(0); }, -11.0f, -5.5f, 11.0f, 1.5f},
        {"a file's name on its panel",
         [] {
             SaveData& slot = g_saveRecord.rSaveSlots[0];
             slot.Reset(false);
             std::strcpy(slot.m_rPlayerName, "HERO");
             auto* panel = new ProfileDisplay();
             panel->SetVisible(true);
             panel->ShowSlot(0);
             return panel;
         },
         -7.7f, 1.6f, -3.5f, 3.6f},
        {"a key cap's written name",
         [] {
             auto* cap = new InputButtonAnim(&passMenu, tbVector3(0.0f, 2.0f, 0.0f), -1, false);
             cap->ShowInput(tbKeyboard::FindKeyForKeycode(SDLK_ESCAPE));
             return cap;
         },
         -4.0f, 0.0f, 4.0f, 3.5f},
    };
    const SaveData keptSlot = g_saveRecord.rSaveSlots[0];
    for (const auto& c : cases) {
        std::unique_ptr<tbComponentContainer> widget(c.make());
        for (int32 i = 0; i < 3; ++i) widget->UpdateComponents(kFrame);
        m_scope.Draw({&passMenu});
        EXPECT_GT(m_scope.CountColour(c.left, c.bottom, c.right, c.top, 0xFFFFFF), 50) << c.what << ": drawn";
        EXPECT_EQ(m_scope.CountGrey(c.left, c.bottom, c.right, c.top), 0) << c.what;
    }
    g_saveRecord.rSaveSlots[0] = keptSlot;
}

}  // namespace MenuKitHeadlessTests
