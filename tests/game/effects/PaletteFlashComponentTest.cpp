// The palette flash traced by update (presets, passes, curves, the palette shown, holds,
// stops, refusals, the clock-synced flash) and drawn through the real sprite path; the
// palette cycle and the bounce drift.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ObjectTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "anim/tbAnimRenderObject.h"
#include "data/tbPakFile.h"
#include "effects/BounceDriftComponent.h"
#include "effects/PaletteCycleComponent.h"
#include "effects/PaletteFlashComponent.h"
#include "framework/PaletteManager.h"
#include "framework/gkEnv.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbRenderTarget.h"
#include "render/tbTexture.h"
#include "scene/tbActor.h"
#include "tbAnbBundleWriter.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbSampleDataCopy.h"
#include "tbTempFolder.h"
#include "tbToolFiles.h"
#include "world/tbEnv.h"
#include "tbTestFrame.h"

namespace PaletteFlashComponentTests {

namespace {

constexpr int32 kBase = 0;    ///< a sample palette of 8 colours
constexpr int32 kWide = 343;  ///< a sample palette of 16 colours
constexpr int32 kOther = 28;
constexpr uint32 kRgb = 0x00FFFFFFu;

class PaletteFlashTest : public ::testing::Test {
protected:
    PaletteFlashTest() : m_gl(400, 240) {}
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleDataCopy::Fill(m_gl.Folder().Path(), &error)) << error;
        m_global = tbPakFile::Acquire("global.pak");
        m_manager = new PaletteManager();
        m_anim = std::make_unique<tbAnimComponent>(&passWorld);
        m_anim->GetRenderObject().m_palette = Palette(kBase);
    }
    void TearDown() override {
        m_flash.reset();
        m_anim.reset();
        delete m_manager;
        tbPakFile::Release(m_global);
    }
    static tbTexture* Palette(int32 index) { return PaletteManager::GetInstance()->GetPalette(index, true); }
    PaletteFlashComponent& Make(int32 palettes = 4, int32 size = kBase) {
        m_flash = std::make_unique<PaletteFlashComponent>(m_anim.get(), size, kBase, palettes);
        return *m_flash;
    }
    /// The flash palette the sprite shows, or -1 for any other palette.
    int32 Shown() const {
        for (int32 i = 0; i < m_flash->GetPaletteCount(); ++i) {
            if (m_anim->GetRenderObject().m_palette == m_flash->GetFlashPalette(i)) return i;
        }
        return -1;
    }
    uint32 ShownEntry(int32 entry) const {
        return PaletteManager::GetTextureColor(m_anim->GetRenderObject().m_palette, entry);
    }
    /// The palette shown after each of `n` updates.
    std::vector<int32> Trace(int32 n, f32 dt) {
        std::vector<int32> shown;
        for (int32 i = 0; i < n; ++i) {
            m_flash->Update(dt);
            shown.push_back(Shown());
        }
        return shown;
    }

    tbGLTestContext m_gl;
    tbPakFile* m_global = nullptr;
    PaletteManager* m_manager = nullptr;
    std::unique_ptr<tbAnimComponent> m_anim;
    std::unique_ptr<PaletteFlashComponent> m_flash;
};

TEST_F(PaletteFlashTest, PalettesCopyTheSpritesPaletteWithTheFlashColourInTheEntry) {
    PaletteFlashComponent& flash = Make();
    flash.PlayPreset(1, false, -1.0f);
    const PaletteFlashRecord& row = PaletteFlashComponent::GetPresetRecord(1);
    for (int32 i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const tbTexture* p = flash.GetFlashPalette(i);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(PaletteManager::GetTextureColor(p, 1), row.colors[i]);
        for (int32 e : {0, 2, 7}) EXPECT_EQ(PaletteManager::GetTextureColor(p, e), m_manager->GetColor(kBase, e));
    }
    EXPECT_EQ(Shown(), 0);

    // Another entry; an entry past the palette's width changes nothing and reads nothing past it.
    flash.Stop(true);
    EXPECT_EQ(m_anim->GetRenderObject().m_palette, Palette(kBase));
    flash.SetEntryIndex(5);
    flash.PlayPreset(1, false, -1.0f);
    EXPECT_EQ(ShownEntry(5), row.colors[0]);
    EXPECT_EQ(ShownEntry(1), m_manager->GetColor(kBase, 1));
    flash.Stop(true);
    const int32 width = Palette(kBase)->GetWidth();
    flash.SetEntryIndex(uint8(width));
    flash.PlayPreset(1, false, -1.0f);
    for (int32 e = 0; e < PaletteManager::GetUsedWidth(Palette(kBase)); ++e) {
        EXPECT_EQ(ShownEntry(e), m_manager->GetColor(kBase, e)) << e;
    }
}

TEST_F(PaletteFlashTest, PalettesAreAsWideAsTheSizePalette) {
    m_anim->GetRenderObject().m_palette = Palette(kWide);
    PaletteFlashComponent& flash = Make(4, kWide);
    ASSERT_GT(Palette(kWide)->GetWidth(), 8);
    EXPECT_EQ(flash.GetFlashPalette(0)->GetWidth(), Palette(kWide)->GetWidth());
    flash.PlayPreset(0, false, -1.0f);
    for (int32 e = 8; e < 16; ++e) EXPECT_EQ(ShownEntry(e), m_manager->GetColor(kWide, e)) << e;
}

TEST_F(PaletteFlashTest, PassesRunForwardAndBackWithTheirCurves) {
    PaletteFlashComponent& flash = Make();
    flash.PlayPreset(0, false, -1.0f);
    // 32 updates a pass, a power-of-two fraction so that each pass ends on an update.
    const std::vector<int32> shown = Trace(64, PaletteFlashComponent::GetPresetRecord(0).step / 32.0f);
    std::vector<int32> count[2] = {std::vector<int32>(4, 0), std::vector<int32>(4, 0)};
    for (int32 i = 0; i < 64; ++i) {
        const int32 pass = i < 32 ? 0 : 1;
        ASSERT_GE(shown[size_t(i)], 0) << i;
        ++count[pass][size_t(shown[size_t(i)])];
        if (i > 0 && i != 32) {
            const int32 step = shown[size_t(i)] - shown[size_t(i - 1)];
            EXPECT_TRUE(pass == 0 ? step >= 0 : step <= 0) << "update " << i;
        }
    }
    // The ease-in curve stays longer on the first colours; backward the same in reverse.
    EXPECT_GT(count[0][0], count[0][2]);
    EXPECT_EQ(shown[31], 3);
    EXPECT_EQ(shown[63], 0);
    EXPECT_GT(count[1][3], count[1][1]);
    EXPECT_TRUE(flash.IsForward()) << "a new forward pass follows";

    // The blink flashes toggle between their first two palettes, one pass each, linearly.
    for (int32 id : {8, 17, 20, 21}) {
        SCOPED_TRACE(id);
        flash.Stop(true);
        flash.PlayPreset(id, false, -1.0f);
        const std::vector<int32> blink = Trace(16, PaletteFlashComponent::GetPresetRecord(id).step / 4.0f);
        for (int32 i = 0; i < 16; ++i) EXPECT_EQ(blink[size_t(i)], (i / 4) % 2) << i;
    }
}

TEST_F(PaletteFlashTest, OneColourPresetsAndRowsWithoutColours) {
    PaletteFlashComponent& flash = Make();
    // No step, so updates leave the palette Play gave.
    flash.PlayPreset(16, false, -1.0f);
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(ShownEntry(1) & kRgb, 0u);
    m_anim->GetRenderObject().m_palette = Palette(kOther);
    Trace(30, kFrame);
    EXPECT_EQ(m_anim->GetRenderObject().m_palette, Palette(kOther));
    flash.Stop(true);
    // Its one colour on every pass.
    flash.PlayPreset(19, false, -1.0f);
    for (int32 s : Trace(60, kFrame)) EXPECT_EQ(s, 0);
    EXPECT_EQ(ShownEntry(1), 0xFF125800u);
    flash.Stop(true);

    tbLogCapture log;
    for (int32 id : {32, 33, 34}) {
        flash.PlayPreset(id, false, -1.0f);
        EXPECT_TRUE(flash.IsIdle()) << id;
    }
    EXPECT_TRUE(log.Contains("has no colours")) << log.Text();
    EXPECT_EQ(m_anim->GetRenderObject().m_palette, Palette(kBase));
    // Seven colours on four palettes play the first four.
    flash.PlayPreset(10, false, -1.0f);
    EXPECT_EQ(flash.GetColorCount(), 4);
    for (int32 s : Trace(120, kFrame)) EXPECT_TRUE(s >= 0 && s < 4) << s;
    EXPECT_TRUE(log.Contains("more colours than palettes")) << log.Text();
}

TEST_F(PaletteFlashTest, PriorityForceAndStops) {
    PaletteFlashComponent& flash = Make();
    const struct {
        int32 playing, next;
        bool force, replaces;
    } cases[] = {
        {2, 2, false, false},  // the same id without force
        {2, 2, true, true},    // with force it restarts
        {4, 2, true, false},   // lower priority, even forced
        {2, 3, false, true},   // equal priority replaces
        {2, 4, false, true},   // higher priority replaces
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.playing << " then " << c.next);
        flash.Stop(true);
        flash.PlayPreset(c.playing, false, -1.0f);
        Trace(3, kFrame);
        flash.PlayPreset(c.next, c.force, -1.0f);
        EXPECT_EQ(flash.GetFlashId(), c.replaces ? c.next : c.playing);
        EXPECT_EQ(flash.GetElapsed() == 0.0f, c.replaces);
    }

    // A stop request ends the flash after its next backward pass, on the restore palette.
    flash.Stop(true);
    flash.PlayPreset(0, false, -1.0f);
    Trace(2, kFrame);
    flash.StopFlash(1, false);
    EXPECT_FALSE(flash.IsStopRequested()) << "another id is not stopped";
    flash.StopFlash(0, false);
    Trace(7, kFrame);
    EXPECT_TRUE(flash.IsPlaying(0)) << "still in its backward pass";
    Trace(3, kFrame);
    EXPECT_TRUE(flash.IsIdle());
    EXPECT_EQ(m_anim->GetRenderObject().m_palette, Palette(kBase));

    // Auto-stop: 0.1 s asks to stop, the flash ends after its backward pass; -1 never stops.
    flash.PlayPreset(0, false, 0.1f);
    Trace(7, kFrame);
    EXPECT_TRUE(flash.IsStopRequested());
    Trace(20, kFrame);
    EXPECT_TRUE(flash.IsIdle());
    flash.PlayPreset(0, false, -1.0f);
    Trace(600, kFrame);
    EXPECT_TRUE(flash.IsPlaying(0));

    // Locked: no stop works; at its stop point it rests on its first colour, asking again.
    flash.Stop(true);
    flash.PlayPreset(0, false, 0.05f);
    flash.SetLocked(true);
    flash.Stop(false);
    flash.Stop(true);
    Trace(30, kFrame);
    EXPECT_TRUE(flash.IsPlaying(0));
    for (int32 s : Trace(30, kFrame)) EXPECT_EQ(s, 0);
    flash.Stop(true);
    EXPECT_TRUE(flash.IsPlaying(0));
    flash.SetLocked(false);
    flash.Stop(true);
    EXPECT_TRUE(flash.IsIdle());

    // Paused: nothing moves.
    flash.PlayPreset(0, false, -1.0f);
    flash.SetPaused(true);
    for (int32 s : Trace(30, kFrame)) EXPECT_EQ(s, 0);
    EXPECT_EQ(flash.GetElapsed(), 0.0f);
}

TEST_F(PaletteFlashTest, HoldRestsOnTheFirstColourAfterEachBackwardPass) {
    PaletteFlashComponent& flash = Make();
    // 0.5 s passes, a 0.5 s hold; an eighth of a second lands the hold exactly on zero.
    flash.PlayPreset(12, false, -1.0f);
    const std::vector<int32> shown = Trace(40, 0.125f);
    // 4 forward, 4 back, then the hold: set, 4 updates counting down to exactly 0, one below.
    for (int32 i = 8; i < 14; ++i) EXPECT_EQ(shown[size_t(i)], 0) << i;
    EXPECT_TRUE(flash.IsPlaying(12));
    int32 later = 0;
    for (int32 i = 14; i < 40; ++i) later += shown[size_t(i)] == 3 ? 1 : 0;
    EXPECT_GT(later, 0) << "the flash goes on after its hold";
}

TEST_F(PaletteFlashTest, SkipLeadingBlackAndTheClockSyncedFlash) {
    PaletteFlashComponent& flash = Make();
    flash.SetSkipLeadingBlack(true);
    flash.PlayPreset(2, false, -1.0f);
    EXPECT_EQ(Shown(), 1);
    EXPECT_NEAR(flash.GetTween().m_value, 1.0f / 3.0f, 1e-5f);
    flash.Stop(true);
    flash.PlayPreset(16, false, -1.0f);  // one black colour: nothing to skip to
    EXPECT_EQ(Shown(), 0);
    flash.Stop(true);
    flash.SetSkipLeadingBlack(false);

    // 31 against a set screen clock: the colour is the clock's place in 0.8 s.
    tbEnv env;
    flash.SetSyncEnv(&env);
    flash.PlayPreset(31, false, -1.0f);
    const struct {
        f32 clock;
        int32 shown;
    } cases[] = {{0.1f, 0}, {0.25f, 1}, {0.45f, 2}, {0.7f, 3}, {1.05f, 1}};
    f32 at = 0.0f;
    for (const auto& c : cases) {
        env.Update(c.clock - at);
        at = c.clock;
        flash.Update(kFrame);
        EXPECT_EQ(Shown(), c.shown) << c.clock;
    }
    EXPECT_TRUE(flash.IsForward()) << "31 never runs backward";
}

TEST_F(PaletteFlashTest, PaletteIndexAndApply) {
    PaletteFlashComponent& flash = Make();
    flash.SetPaletteIndex(kOther, false);
    EXPECT_EQ(m_anim->GetRenderObject().m_palette, Palette(kBase)) << "only what the sprite returns to";
    flash.PlayPreset(0, false, -1.0f);
    Trace(3, kFrame);
    // The owner changes the sprite's palette: the flash palettes follow it.
    m_anim->GetRenderObject().m_palette = Palette(kOther);
    flash.SetPaletteIndex(kOther, true);
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(ShownEntry(2), m_manager->GetColor(kOther, 2));
    flash.ApplyToAnim();  // from a flash palette itself: the copy stays the same
    EXPECT_EQ(ShownEntry(2), m_manager->GetColor(kOther, 2));
    EXPECT_EQ(ShownEntry(1), PaletteFlashComponent::GetPresetRecord(0).colors[0]);
    flash.Stop(true);
    EXPECT_EQ(m_anim->GetRenderObject().m_palette, Palette(kOther));
}

/// A sprite on a gameplay screen, drawn and read back.
class PaletteFlashDrawTest : public PaletteFlashTest {
protected:
    void SetUp() override {
        PaletteFlashTest::SetUp();
        m_gl.Device()->SetCroppedHeight(false);
        m_screen = std::make_unique<ObjectTestScreen>();
        // Left half in palette entry 1, right half in entry 2: 20 pixels, two units.
        const uint32 one = m_manager->GetColor(kBase, 1), two = m_manager->GetColor(kBase, 2);
        tbAnbBundleWriter::Picture picture = tbAnbBundleWriter::SolidPicture(20, 20, one);
        for (int32 y = 0; y < 20; ++y) {
            for (int32 x = 10; x < 20; ++x) picture.pixels[size_t(y * 20 + x)] = two;
        }
        tbAnbBundleWriter v;
        v.AddFrame(picture, -10, -10);
        v.AddSequenceFrame(v.AddSequence("show"), 0, 1.0f);
        std::string error;
        ASSERT_TRUE(tbToolFiles::Write("flash_look.anb", v.Build(), &error)) << error;
        m_owner = new tbActor(&m_screen->Env(), nullptr);
        m_owner->SetCullMode(0);
        m_screen->AddToScreen(m_owner);
        m_sprite = new tbAnimComponent(&passWorld);
        m_sprite->SetAnimResource("flash_look.anb", Palette(kBase));
        m_sprite->PlaySequence("show", -1, 0.0f);
        m_sprite->SetPosition(tbVector3(0.0f, 0.0f, 0.0f));
        m_owner->AddComponent(m_sprite, true);
    }
    void TearDown() override {
        m_screen.reset();
        PaletteFlashTest::TearDown();
    }
    uint32 Pixel(f32 x, f32 y) {
        m_gl.Device()->Render(0.0f);
        tbRenderTarget::Bind(0);
        uint32 w = 0, h = 0;
        tbRenderTarget::GetTargetSize(0, &w, &h);
        const tbGameCamera& camera = m_screen->Camera();
        const f32 px = (x - camera.GetPosition().x) / camera.GetViewWidth() * f32(w) + f32(w) * 0.5f;
        const f32 py = (y - camera.GetPosition().y) / camera.GetViewHeight() * f32(h) + f32(h) * 0.5f;
        return tbGLTestContext::ReadPixel(int32(px), int32(py)) & kRgb;
    }

    std::unique_ptr<ObjectTestScreen> m_screen;
    tbActor* m_owner = nullptr;
    tbAnimComponent* m_sprite = nullptr;
};

TEST_F(PaletteFlashDrawTest, TheFlashColourIsDrawnWhereTheEntryIs) {
    const uint32 one = m_manager->GetColor(kBase, 1) & kRgb, two = m_manager->GetColor(kBase, 2) & kRgb;
    m_screen->Frame(kFrame);
    ASSERT_EQ(Pixel(-0.5f, 0.0f), one);
    ASSERT_EQ(Pixel(0.5f, 0.0f), two);
    auto* flash = new PaletteFlashComponent(m_sprite, kBase, kBase, 4);
    m_owner->AddComponent(flash, true);
    flash->PlayPreset(1, false, -1.0f);
    const PaletteFlashRecord& row = PaletteFlashComponent::GetPresetRecord(1);
    m_screen->Frame(kFrame);
    EXPECT_EQ(Pixel(-0.5f, 0.0f), row.colors[0] & kRgb);
    EXPECT_EQ(Pixel(0.5f, 0.0f), two) << "other entries keep their colours";
    // At the end of the forward pass the last colour shows.
    for (int32 i = 0; i < 8; ++i) m_screen->Frame(kFrame);
    EXPECT_EQ(Pixel(-0.5f, 0.0f), row.colors[3] & kRgb);
    flash->Stop(true);
    m_screen->Frame(kFrame);
    EXPECT_EQ(Pixel(-0.5f, 0.0f), one);

    // A cycle shifts the lookup by whole entries: a full turn is back where it started.
    auto* cycle = new PaletteCycleComponent(m_sprite, -0.8f);
    m_owner->AddComponent(cycle, true);
    m_screen->Frame(kFrame);
    EXPECT_NEAR(m_sprite->GetRenderObject().m_paletteCyclePhase, -0.8f * kFrame, 1e-6f);
    cycle->SetActive(false);
    m_screen->Frame(kFrame);
    EXPECT_NEAR(m_sprite->GetRenderObject().m_paletteCyclePhase, -0.8f * kFrame, 1e-6f);
}

TEST(BounceDriftTest, DriftsInsideItsBoxAndBounces) {
    tbAnimComponent anim(&passWorld);
    anim.SetOffset(tbVector3(1.0f, 2.0f, -0.5f));
    BounceDriftComponent drift(&anim, 0.5f, 0.3f);
    EXPECT_NEAR(drift.GetHalfExtents().x - drift.GetHalfExtents().y, 0.1f, 1e-6f);
    f32 minX = 10, maxX = -10, minY = 10, maxY = -10;
    for (int32 i = 0; i < 600; ++i) {
        drift.Update(kFrame);
        const tbVector3 o = anim.GetOffset();
        minX = std::min(minX, o.x), maxX = std::max(maxX, o.x), minY = std::min(minY, o.y), maxY = std::max(maxY, o.y);
        EXPECT_EQ(o.z, -0.5f);
    }
    EXPECT_NEAR(minX, 0.6f, 1e-5f);
    EXPECT_NEAR(maxX, 1.4f, 1e-5f);
    EXPECT_NEAR(minY, 1.7f, 1e-5f);
    EXPECT_NEAR(maxY, 2.3f, 1e-5f);
    drift.SetDirection(tbVector3(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(drift.GetVelocity(), tbVector3(-0.5f, 0.0f, 0.0f));
    drift.SetActive(false, true);
    drift.Update(kFrame);
    EXPECT_EQ(anim.GetOffset(), tbVector3(1.0f, 2.0f, -0.5f));

    tbAnimComponent still(&passWorld);
    BounceDriftComponent none(&still, 0.0f, 0.3f);
    for (int32 i = 0; i < 60; ++i) none.Update(kFrame);
    EXPECT_EQ(still.GetOffset(), tbVector3());
}

}  // namespace

}  // namespace PaletteFlashComponentTests
