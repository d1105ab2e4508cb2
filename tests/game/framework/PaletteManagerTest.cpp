#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/tbPakFile.h"
#include "framework/ControllerLight.h"
#include "framework/PaletteManager.h"
#include "render/tbTexture.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbSampleDataCopy.h"
#include "tbTempFolder.h"

namespace PaletteManagerTests {

namespace {

tbTexture* Row(const std::vector<uint32>& colours, int32 used) {
    tbTexture* t = new tbTexture();
    t->CreateFromPixels(colours.data(), (int32)colours.size(), 1, tbTexture::kFormat_RGBA8888, nullptr, 0);
    t->SetPaletteLength((f32)used);
    return t;
}

}  // namespace

/// The manager over the sample data's global archive, which holds every palette image.
class PaletteManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleDataCopy::Fill(m_gl.Folder().Path(), &error)) << error;
        m_global = tbPakFile::Acquire("global.pak");
        m_manager = new PaletteManager();
    }
    void TearDown() override {
        delete m_manager;
        tbPakFile::Release(m_global);
    }
    tbGLTestContext m_gl;
    tbPakFile* m_global = nullptr;
    PaletteManager* m_manager = nullptr;
};

TEST_F(PaletteManagerTest, LookupsByPathNameAndIndex) {
    EXPECT_EQ(343, m_manager->FindPaletteByPath("fnkpal"));
    EXPECT_EQ(450, m_manager->FindPaletteByPath("palettes/globalPalette.png"));
    EXPECT_EQ(28, m_manager->FindPaletteByPath("palettes/blobBlue.png"));
    EXPECT_EQ(-1, m_manager->FindPaletteByPath("palettes/none.png"));
    EXPECT_EQ(-1, m_manager->FindPaletteByPath(nullptr));
    EXPECT_EQ(0, m_manager->FindPalette("gk_default"));
    EXPECT_EQ(nullptr, m_manager->GetPalette(kPaletteCount, true));
    EXPECT_EQ(nullptr, m_manager->GetEntry(-1));
    for (int32 i = 0; i < kPaletteCount; ++i) ASSERT_NE(nullptr, m_manager->GetPalette(i, false)) << i;
    // Plain sample palettes hold 8 colours before the terminator; the hero-and-rival palette both.
    EXPECT_EQ(8, PaletteManager::GetUsedWidth(m_manager->GetPalette(0, false)));
    EXPECT_EQ(16, PaletteManager::GetUsedWidth(m_manager->GetPalette(343, false)));
}

TEST_F(PaletteManagerTest, OverrideRemapsThroughTheGlobalPaletteAndSuspends) {
    const uint32 plain = m_manager->GetColor(0, 1);
    m_manager->SetOverride(kPalette_Global);
    EXPECT_EQ(plain, m_manager->GetColor(0, 1));  // the reference itself maps onto itself
    m_manager->SetOverride(kPalette_GlobalSepia);
    const uint32 sepia = m_manager->GetColor(0, 1);
    EXPECT_NE(plain, sepia);
    EXPECT_EQ(sepia, m_manager->MapColor(plain));
    m_manager->SuspendOverride(true);
    EXPECT_FALSE(m_manager->IsOverrideActive());
    EXPECT_EQ(m_manager->GetPalette(0, false), m_manager->GetPalette(0, true));
    m_manager->SuspendOverride(false);
    m_manager->SuspendOverride(false);
    EXPECT_TRUE(m_manager->IsOverrideActive());
    m_manager->ClearOverride();
    EXPECT_EQ(plain, m_manager->GetColor(0, 1));
}

TEST_F(PaletteManagerTest, TheAnimHookTintsAPaletteGivenByItsOwnTextureOrItsTintedOne) {
    m_manager->SetOverride(kPalette_GlobalSepia);
    tbTexture* own = m_manager->GetPalette(28, false);
    tbTexture* tinted = m_manager->GetPalette(28, true);
    ASSERT_NE(own, tinted);
    std::unique_ptr<tbTexture> foreign(Row({0xFF000000u, 0xFF0000FFu, 0u}, 2));
    const struct {
        const char* what;
        const tbTexture* palette;
        const tbTexture* drawn;
        bool logged;
    } cases[] = {
        {"the entry's own texture", own, tinted, false},
        // A figure that took its palette through the override already holds the tinted copy.
        {"the entry's tinted copy", tinted, tinted, false},
        {"a texture of no entry", foreign.get(), nullptr, true},
    };
    for (const auto& c : cases) {
        tbLogCapture log;
        const tbTexture* reference = nullptr;
        EXPECT_EQ(PaletteManager::OverrideAnimPalette(nullptr, -1, c.palette, &reference), c.drawn) << c.what;
        EXPECT_EQ(reference, m_manager->GetPalette(kPalette_Global, false)) << c.what;
        EXPECT_EQ(log.Contains("can't find palette for override"), c.logged) << c.what;
    }
}

TEST_F(PaletteManagerTest, SetOverrideZeroNotifiesOnce) {
    // The callback is the dialogue manager's for the rest of the process: it is put back
    // however the test ends.
    struct CallbackRestore {
        PaletteManager::OverrideChangedFn saved = PaletteManager::GetOverrideChangedCallback();
        ~CallbackRestore() { PaletteManager::SetOverrideChangedCallback(saved); }
    } restore;
    static int calls;
    calls = 0;
    PaletteManager::SetOverrideChangedCallback([] { ++calls; });
    m_manager->SetOverride(0);
    EXPECT_EQ(1, calls);
    m_manager->SetOverride(kPalette_GlobalSepia);
    EXPECT_EQ(3, calls);
}

TEST_F(PaletteManagerTest, BuildersFollowTheTerminatorAndWrapRules) {
    const uint32 g = PaletteManager::kTerminatorColor;
    tbTexture* first = Row({g, 1, 2, 3}, 0);
    first->SetPaletteLength(0);
    EXPECT_EQ(4, PaletteManager::GetUsedWidth(first));

    // A reference position beyond a short target wraps over the target's colours 1..m-1.
    tbTexture* reference = Row({10, 11, 12, 13, 14, 15, 16, 17}, 8);
    tbTexture* target = Row({20, 21, 22, 23}, 4);
    tbTexture* source = Row({99, 17, 12, 5}, 4);
    tbTexture* remapped = PaletteManager::BuildRemappedPalette(source, reference, target);
    EXPECT_EQ(99u, PaletteManager::GetTextureColor(remapped, 0));
    EXPECT_EQ(22u, PaletteManager::GetTextureColor(remapped, 1));  // 1 + (7 mod 3) = 2
    EXPECT_EQ(22u, PaletteManager::GetTextureColor(remapped, 2));
    EXPECT_EQ(5u, PaletteManager::GetTextureColor(remapped, 3));

    tbTexture* a = Row(std::vector<uint32>(64, 1), 60);
    tbTexture* b = Row(std::vector<uint32>(64, 2), 59);
    tbTexture* combined = PaletteManager::BuildCombinedPalette(a, b, 0, 0);
    ASSERT_NE(nullptr, combined);
    EXPECT_EQ(120, combined->GetWidth());
    EXPECT_EQ(119, PaletteManager::GetUsedWidth(combined));
    for (tbTexture* t : {first, reference, target, source, remapped, a, b, combined}) delete t;
}

TEST_F(PaletteManagerTest, ABlendedPaletteLeansTowardTheTargetByItsMix) {
    tbTexture* source = Row({0xFF000000u, 0xFF0000FFu, 0x80204060u, 0xFFFFFFFFu}, 3);
    tbTexture* target = Row({0xFFFFFFFFu, 0xFFFF0000u}, 2);
    const struct {
        f32 mix;
        uint32 first, second;
    } cases[] = {{0.0f, 0xFF000000u, 0xFF0000FFu},
                 {0.5f, 0xFF808080u, 0xFF800080u},
                 {1.0f, 0xFFFFFFFFu, 0xFFFF0000u},
                 {3.0f, 0xFFFFFFFFu, 0xFFFF0000u}};
    for (const auto& c : cases) {
        tbTexture* blended = PaletteManager::BuildBlendedPalette(source, target, c.mix);
        ASSERT_NE(nullptr, blended) << c.mix;
        EXPECT_EQ(c.first, PaletteManager::GetTextureColor(blended, 0)) << c.mix;
        EXPECT_EQ(c.second, PaletteManager::GetTextureColor(blended, 1)) << c.mix;
        EXPECT_EQ(0x80204060u, PaletteManager::GetTextureColor(blended, 2)) << "beyond the target's colours";
        EXPECT_EQ(3, PaletteManager::GetUsedWidth(blended));
        delete blended;
    }
    EXPECT_EQ(nullptr, PaletteManager::BuildBlendedPalette(nullptr, target, 0.5f));
    delete source;
    delete target;
}

TEST_F(PaletteManagerTest, CombinedPaletteTooWideDeathTest) {
    tbTexture* a = Row(std::vector<uint32>(64, 1), 60);
    tbTexture* b = Row(std::vector<uint32>(67, 2), 67);
    EXPECT_EXIT(PaletteManager::BuildCombinedPalette(a, b, 0, 0), ::testing::ExitedWithCode(255), "width < 128");
    delete a;
    delete b;
}

TEST(ControllerLightTest, SepiaAndPriorities) {
    EXPECT_EQ(0xFFEEFFFFu, ControllerLight::ToSepia(0xFFFFFFFFu));
    EXPECT_EQ(0x80000000u, ControllerLight::ToSepia(0x80000000u));
    ControllerLight::Reset();
    EXPECT_EQ(0, ControllerLight::GetPriority(3));
    ControllerLight::SetAllPriorities(ControllerLight::kPriority_Reset);
    EXPECT_EQ(10, ControllerLight::GetPriority(15));
}

}  // namespace PaletteManagerTests
