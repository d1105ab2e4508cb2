// The achievement pop-up drawn on a real device over the sample data: the frame opening from
// the centre, the text once it is open, and nothing once the pop-up's two seconds are over.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/AchievementDefines.h"
#include "framework/AchievementPopup.h"
#include "framework/AssetManager.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/TiledRectAnim.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbRenderTarget.h"
#include "system/tbAchievements.h"
#include "tbGLTestContext.h"
#include "tbSampleDataCopy.h"
#include "tbSampleMenus.h"
#include "tbTempFolder.h"
#include "text/tbFont.h"
#include "text/tbTextComponent.h"
#include "tbTestFrame.h"

namespace AchievementPopupTests {

namespace {

class AchievementPopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleDataCopy::Fill(m_gl.Folder().Path(), &error)) << error;
        AssetManager::Create();
        AssetManager::GetInstance()->LoadLocalizedText();
        g_sessionManager.LoadMenuStrings();
        SaveRecord& save = SaveManager::GetSaveData();
        std::memset(save.uAchievementUnlocked, 0, sizeof(save.uAchievementUnlocked));
        save.uAchievementPopupAllowed = 1;
        std::memset(static_cast<void*>(&g_saveSlot), 0, sizeof(g_saveSlot));
        service().ClearNotifications();
        AchievementDefines::Install();
        tbVector3 offset;
        m_gl.Device()->GetScreenOffset(&offset);
        m_offsetY = offset.y;
    }
    void TearDown() override {
        service().ClearNotifications();
        g_sessionManager.Destroy();
        AssetManager::Destroy();
        tbFont::FreeAll();
    }
    static tbAchievements& service() { return *tbAchievements::GetInstance(); }

    /// The pop-up's pass drawn into a cleared main target.
    void Draw() {
        tbRenderTarget::Bind(0);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        tbRenderPass::RenderPass(AchievementPopup::GetRenderPass());
        tbRenderTarget::GetTargetSize(0, &m_w, &m_h);
        m_pixels = tbGLTestContext::ReadPixels(0, 0, int32(m_w), int32(m_h));
    }
    /// The colour at a world point of the screen camera (40 units across the target), the
    /// device's screen offset added to y.
    uint32 At(f32 x, f32 y) const {
        const f32 perUnit = f32(m_w) / 40.0f;
        const int32 px = int32((x + 20.0f) * perUnit);
        const int32 py = int32((y + m_offsetY + 12.0f) * perUnit);
        return m_pixels[size_t(py) * m_w + size_t(px)] & 0xFFFFFFu;
    }
    /// A colour of the frame's tile art (its pieces' borders and insides).
    static bool IsFramePixel(uint32 c) {
        for (const char* piece : {"black", "cornerOut", "barThin"}) {
            if (c == (tbSampleMenus::PieceColour(piece) & 0xFFFFFFu) ||
                c == (tbSampleMenus::PieceInnerColour(piece) & 0xFFFFFFu)) {
                return true;
            }
        }
        return false;
    }
    /// Pixels across the middle of the frame's band in neither a colour of the frame nor
    /// black: the text's.
    int32 TextPixels() const {
        int32 n = 0;
        for (f32 x = -19.0f; x < 19.0f; x += 0.05f) {
            for (f32 y = 10.0f; y < 10.8f; y += 0.05f) {
                const uint32 c = At(x, y);
                if (c != 0 && !IsFramePixel(c)) ++n;
            }
        }
        return n;
    }

    tbGLTestContext m_gl;
    f32 m_offsetY = 0.0f;
    uint32 m_w = 0, m_h = 0;
    std::vector<uint32> m_pixels;
};

// The middle of the upper tile row and the centres of the first, a middle and the last column.
constexpr f32 kRowY = 11.2f;
constexpr f32 kLeftX = -19.2f, kQuarterX = -10.4f, kRightX = 19.2f;

}  // namespace

TEST_F(AchievementPopupTest, TheFrameOpensFromTheCentreThenTheTextShowsForTwoSeconds) {
    service().Unlock(0, 0.0f, false);
    ASSERT_EQ(service().GetQueuedCount(), 1);
    Draw();
    EXPECT_EQ(At(0.0f, kRowY), 0u) << "nothing before the first step";

    service().UpdateNotifications(kFrame);
    Draw();
    EXPECT_TRUE(IsFramePixel(At(0.0f, kRowY))) << "the centre columns come first";
    EXPECT_EQ(At(kLeftX, kRowY), 0u);
    EXPECT_EQ(At(kQuarterX, kRowY), 0u);
    EXPECT_EQ(At(kRightX, kRowY), 0u);
    EXPECT_EQ(TextPixels(), 0);

    // Two columns a step, one step a frame: 25 columns after 13 frames, then the text.
    int32 frames = 1;
    for (; frames < 30 && TextPixels() == 0; ++frames) {
        service().UpdateNotifications(kFrame);
        Draw();
        if (frames == 6) {
            EXPECT_EQ(At(kLeftX, kRowY), 0u) << "still opening";
        }
    }
    EXPECT_EQ(frames, 14);
    for (f32 x : {kLeftX, kQuarterX, 0.0f, kRightX}) EXPECT_TRUE(IsFramePixel(At(x, kRowY))) << x;
    EXPECT_GT(TextPixels(), 0);

    // Gone after its two seconds, with the frame and the text.
    while (service().GetQueuedCount() > 0 && frames < 200) {
        service().UpdateNotifications(kFrame);
        ++frames;
    }
    EXPECT_NEAR(frames, 120, 1);
    Draw();
    EXPECT_EQ(At(0.0f, kRowY), 0u);
    EXPECT_EQ(TextPixels(), 0);
}

TEST_F(AchievementPopupTest, APopUpAfterAnotherShowsOpenAtOnceAndTheCroppedScreenMovesIt) {
    service().Unlock(0, 0.0f, false);
    service().Unlock(1, 0.0f, false);
    ASSERT_EQ(service().GetQueuedCount(), 2);
    while (service().GetQueuedCount() == 2) service().UpdateNotifications(kFrame);
    Draw();  // the second took its first step in the frame the first went
    for (f32 x : {kLeftX, kQuarterX, 0.0f, kRightX}) EXPECT_TRUE(IsFramePixel(At(x, kRowY))) << x;
    EXPECT_GT(TextPixels(), 0);

    // The layout follows the device's screen offset: 1.5 units lower while the picture is cropped.
    service().ClearNotifications();
    SaveManager::GetSaveData().uAchievementUnlocked[2] = 0;
    const bool cropped = m_gl.Device()->IsCroppedHeight();
    m_gl.Device()->SetCroppedHeight(!cropped);
    auto* popup = new AchievementPopup(2, 0.0f);
    const f32 expected = cropped ? 0.0f : -1.5f;
    EXPECT_FLOAT_EQ(popup->GetFrame()->GetPosition().y, 12.0f + expected);
    EXPECT_FLOAT_EQ(popup->GetTextComponent()->GetPosition().y, 10.4f + expected);
    delete popup;
    m_gl.Device()->SetCroppedHeight(cropped);
}

}  // namespace AchievementPopupTests
