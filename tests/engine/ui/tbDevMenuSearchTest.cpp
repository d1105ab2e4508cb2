// The search panel drawn on a real device: its two outlines, the blinking text cursor and the
// bar behind the selected row, read back from the main target.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/tbGameFlow.h"
#include "math/tbShape.h"
#include "render/tbRenderPass.h"
#include "render/tbRenderTarget.h"
#include "tbFontBuilder.h"
#include "tbGLTestContext.h"
#include "tbInputTestScope.h"
#include "tbTempFolder.h"
#include "text/tbFont.h"
#include "ui/tbDevMenu.h"
#include "ui/tbDevMenuLine.h"
#include "ui/tbDevMenuSearch.h"
#include "ui/tbDevMenuStates.h"

namespace tbDevMenuSearchTests {

namespace {

class Gyms : public tbDevMenuStates {
public:
    int32 GetCount() const override { return 3; }
    const char* GetDisplayName(int32 s) const override {
        static const char* const kNames[] = {"Mobility Gym", "Combat Gym", "Title"};
        return kNames[s];
    }
    const char* GetCategory(int32 s) const override { return s < 2 ? "Gyms" : "Menus"; }
};

int32 NoWorlds(int32, int32) { return 0; }

class tbDevMenuSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_input.Ok());
        ASSERT_NE(m_gl.Device(), nullptr);
        std::string error;
        ::mkdir(m_gl.Folder().File("fonts").c_str(), 0755);
        for (const tbFontBuilder::Options& font : tbFontBuilder::GameFonts()) {
            ASSERT_TRUE(tbFontBuilder::Write(m_gl.Folder().File("fonts"), font, &error)) << error;
        }
        tbDevMenu::SetStates(&m_states);
        tbDevMenu::ResetGlobals();
        tbGameFlow::Reset();
        tbGameFlow::SetWorldFactory(&NoWorlds);
        m_menu.reset(new tbDevMenu());
        Frame();
        Tap(SDL_SCANCODE_TAB);
        ASSERT_NE(m_menu->GetSearch(), nullptr);
    }
    void TearDown() override {
        m_menu.reset();
        tbGameFlow::Reset();
        tbDevMenu::SetStates(nullptr);
        tbDevMenu::ResetGlobals();
        tbFont::FreeAll();
    }

    void Frame(f32 dt = tbInputTestScope::kStep) {
        m_input.Frame(dt);
        m_menu->Update(dt);
    }
    void Tap(SDL_Scancode key) {
        m_input.Key(key, true);
        Frame();
        m_input.Key(key, false);
        Frame();
    }
    tbDevMenuSearch& Search() { return *m_menu->GetSearch(); }

    /// Draws the HUD pass, where the menu and its panel live, into a cleared main target.
    void Draw() {
        tbRenderTarget::Bind(0);
        glClearColor(0, 0, 0, 1);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        tbRenderPass::RenderPass(&passHud);
        tbRenderTarget::GetTargetSize(0, &m_w, &m_h);
        m_pixels = tbGLTestContext::ReadPixels(0, 0, int32(m_w), int32(m_h));
    }
    /// The main target's pixel of a world point of the screen camera (10 units to 400 pixels).
    void ToPixel(f32 x, f32 y, int32* px, int32* py) const {
        const f32 perUnit = f32(m_w) / 40.0f;
        *px = int32((x + 20.0f) * perUnit);
        *py = int32((y + 12.0f) * perUnit);
    }
    /// Whether the colour is within a pixel of the world point (lines fall on either side of
    /// an edge that lies on a pixel boundary).
    bool ColourNear(f32 x, f32 y, uint32 colour) const {
        int32 px, py;
        ToPixel(x, y, &px, &py);
        for (int32 dy = -1; dy <= 1; ++dy) {
            for (int32 dx = -1; dx <= 1; ++dx) {
                const int32 ix = px + dx, iy = py + dy;
                if (ix < 0 || iy < 0 || ix >= int32(m_w) || iy >= int32(m_h)) continue;
                if (m_pixels[size_t(iy) * m_w + size_t(ix)] == colour) return true;
            }
        }
        return false;
    }

    /// Whether any pixel of the world rectangle has the colour.
    bool ColourIn(f32 left, f32 top, f32 right, f32 bottom, uint32 colour) const {
        int32 x0, y0, x1, y1;
        ToPixel(left, bottom, &x0, &y0);
        ToPixel(right, top, &x1, &y1);
        for (int32 y = y0; y <= y1; ++y) {
            for (int32 x = x0; x <= x1; ++x) {
                if (x >= 0 && y >= 0 && x < int32(m_w) && y < int32(m_h) &&
                    m_pixels[size_t(y) * m_w + size_t(x)] == colour)
                    return true;
            }
        }
        return false;
    }

    tbGLTestContext m_gl;
    tbInputTestScope m_input;
    Gyms m_states;
    std::unique_ptr<tbDevMenu> m_menu;
    uint32 m_w = 0, m_h = 0;
    std::vector<uint32> m_pixels;
};

constexpr uint32 kFrame = tbDevMenuSearch::kFrameColour;
constexpr uint32 kCursor = tbDevMenuSearch::kCursorColour;
constexpr uint32 kBar = tbDevMenuSearch::kSelectionColour;

}  // namespace

TEST_F(tbDevMenuSearchTest, OutlinesFrameThePanelAndTheTextField) {
    Draw();
    const tbShape panel = Search().GetPanelFrame();
    const tbShape field = Search().GetFieldFrame();
    const tbVector3& pc = panel.GetCenterRef();
    const tbVector3& ph = panel.GetHalfExtentsRef();
    const tbVector3& fc = field.GetCenterRef();
    const tbVector3& fh = field.GetHalfExtentsRef();
    // The middle of each of the four edges of both outlines.
    const struct {
        f32 x, y;
    } edges[] = {
        {pc.x - ph.x, pc.y}, {pc.x + ph.x, pc.y}, {pc.x, pc.y + ph.y}, {pc.x, pc.y - ph.y},
        {fc.x - fh.x, fc.y}, {fc.x + fh.x, fc.y}, {fc.x, fc.y + fh.y}, {fc.x, fc.y - fh.y},
    };
    for (const auto& e : edges) EXPECT_TRUE(ColourNear(e.x, e.y, kFrame)) << e.x << ", " << e.y;
    // The field sits above the rows, inside the screen.
    EXPECT_LT(pc.y + ph.y, fc.y - fh.y);
    EXPECT_LE(pc.x + ph.x, 20.0f);
    EXPECT_GE(pc.y - ph.y, -12.0f);
    EXPECT_FALSE(ColourNear(pc.x, pc.y, kFrame));  // outlines, not filled boxes

    // Hidden with the panel.
    Tap(SDL_SCANCODE_TAB);
    ASSERT_FALSE(Search().IsVisible());
    Draw();
    EXPECT_FALSE(ColourNear(pc.x - ph.x, pc.y, kFrame));
}

TEST_F(tbDevMenuSearchTest, TheCursorBlinksAfterTheTypedTextAndTheBarMarksTheSelection) {
    for (SDL_Scancode key : {SDL_SCANCODE_G, SDL_SCANCODE_Y, SDL_SCANCODE_M}) Tap(key);
    ASSERT_STREQ(Search().GetText(), "gym");
    ASSERT_EQ(Search().GetResultCount(), 2);

    // Six frames of typing: the clock is at 0.1 s, in the shown half of its 100 sixtieths.
    tbVector3 top, bottom;
    ASSERT_TRUE(Search().GetTextCursor(&top, &bottom));
    Draw();
    const f32 middle = (top.y + bottom.y) * 0.5f;
    EXPECT_TRUE(ColourNear(top.x, middle, kCursor));
    EXPECT_GT(top.x, Search().GetFieldFrame().GetCenterRef().x - Search().GetFieldFrame().GetHalfExtentsRef().x + 1.0f)
        << "after the three letters";

    // Shown for the first 50 of every 100 sixtieths of the clock.
    const struct {
        int32 sixtieths;
        bool shown;
    } blink[] = {{49, true}, {50, false}, {99, false}, {100, true}};
    for (const auto& b : blink) {
        while (int32(Search().GetBlinkClock() * 60.0f) < b.sixtieths) Frame();
        EXPECT_EQ(Search().GetTextCursor(&top, &bottom), b.shown) << b.sixtieths;
        Draw();
        EXPECT_EQ(ColourNear(top.x, middle, kCursor), b.shown) << b.sixtieths;
    }

    // Down selects the first result: a bar behind its row and no cursor.
    Tap(SDL_SCANCODE_DOWN);
    ASSERT_EQ(Search().GetSelection(), 0);
    tbShape bar;
    ASSERT_TRUE(Search().GetSelectionBar(&bar));
    EXPECT_FLOAT_EQ(bar.GetCenterRef().y + bar.GetHalfExtentsRef().y, Search().GetNameRow(0).GetPosition().y);
    EXPECT_FALSE(Search().GetTextCursor(&top, &bottom));
    Draw();
    const f32 right = bar.GetCenterRef().x + bar.GetHalfExtentsRef().x - 0.5f;  // past the row's texts
    EXPECT_TRUE(ColourNear(right, bar.GetCenterRef().y, kBar));
    EXPECT_FALSE(ColourNear(right, bar.GetCenterRef().y - 0.8f, kBar));  // the second row has none
    EXPECT_FALSE(ColourNear(top.x, middle, kCursor));
    // The highlighted name lies on the bar, not under it.
    const tbVector3 name = Search().GetNameRow(0).GetPosition();
    EXPECT_TRUE(ColourIn(name.x, name.y, name.x + 4.0f, name.y - 0.8f, tbDevMenuLine::kColourHighlight));

    // Down again selects the second row; past the last the selection and the bar go.
    Tap(SDL_SCANCODE_DOWN);
    ASSERT_TRUE(Search().GetSelectionBar(&bar));
    EXPECT_FLOAT_EQ(bar.GetCenterRef().y + bar.GetHalfExtentsRef().y, Search().GetNameRow(1).GetPosition().y);
    Tap(SDL_SCANCODE_DOWN);
    EXPECT_FALSE(Search().GetSelectionBar(&bar));
    Draw();
    EXPECT_FALSE(ColourNear(right, bar.GetCenterRef().y, kBar));
}

}  // namespace tbDevMenuSearchTests
