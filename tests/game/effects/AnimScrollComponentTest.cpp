// The anim scroll drawn through the real sprite path: the window's part of the preview frame
// shows where the sprite stands and nothing else does, clipped quads are dropped, the window
// drifts after its delay and bounces, and positions snap to screen pixels.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ObjectTestScreen.h"
#include "framework/gkEnv.h"
#include "anim/tbAnimRenderObject.h"
#include "effects/AnimScrollComponent.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbRenderTarget.h"
#include "scene/tbActor.h"
#include "tbAnbBundleWriter.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"
#include "tbSampleSpriteLooks.h"
#include "tbToolFiles.h"
#include "world/tbGameCamera.h"
#include "tbTestFrame.h"

namespace AnimScrollComponentTests {

namespace {

namespace looks = tbSampleSpriteLooks;
constexpr uint32 kRgb = 0x00FFFFFFu;
constexpr f32 kCell = looks::kPreviewCell * 0.1f;

class AnimScrollTest : public ::testing::Test {
protected:
    AnimScrollTest() : m_gl(400, 240) {}
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbToolFiles::Write("preview.anb", looks::BuildPreviewBundle(), &error)) << error;
        m_gl.Device()->SetCroppedHeight(false);
        m_screen = std::make_unique<ObjectTestScreen>();
        m_owner = new tbActor(&m_screen->Env(), nullptr);
        m_owner->SetCullMode(0);
        m_owner->SetPosition(m_screen->Camera().GetPosition());
        m_screen->AddToScreen(m_owner);
        m_scroll = new AnimScrollComponent(&passWorld);
        m_scroll->SetAnimResource("preview.anb");
        m_scroll->SetFollowTarget(&m_owner->GetTransform(), tbTransformFollowerComponent::kFollow_Position);
        m_owner->AddComponent(m_scroll, true);
    }
    void TearDown() override { m_screen.reset(); }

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
    /// What the screen shows where no sprite is.
    uint32 Background() {
        const tbGameCamera& camera = m_screen->Camera();
        return Pixel(camera.GetPosition().x - camera.GetViewWidth() * 0.45f,
                     camera.GetPosition().y + camera.GetViewHeight() * 0.45f);
    }
    /// The colour of the preview frame at a point of the frame (units, origin lower left).
    static uint32 FrameColour(f32 fx, f32 fy) {
        const int32 column = int32(fx / kCell), row = looks::kPreviewRows - 1 - int32(fy / kCell);
        return looks::PreviewColour(column, row) & kRgb;
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    tbActor* m_owner = nullptr;
    AnimScrollComponent* m_scroll = nullptr;
};

TEST_F(AnimScrollTest, OnlyTheWindowIsDrawnCentredOnTheSprite) {
    m_scroll->Start(looks::kPreviewSequence);
    ASSERT_TRUE(m_scroll->HasWindow());
    const tbVector3 min = m_scroll->GetWindow().GetMin(), size = m_scroll->GetWindow().GetSize();
    EXPECT_NEAR(min.x, (looks::kWindowX - looks::kWindowHalfX) * 0.1f, 1e-5f);
    EXPECT_NEAR(size.y, looks::kWindowHalfY * 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(m_scroll->GetStartDelay(), AnimScrollComponent::kStartDelay);
    m_screen->Frame(kFrame);

    // The window's four corners just inside, seen around the sprite's position.
    const tbVector3 at = m_owner->GetPosition(), half = size * 0.5f;
    const uint32 clear = Background();
    const f32 in = 0.2f;
    const struct { f32 sx, sy; } corners[] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (const auto& c : corners) {
        const f32 dx = c.sx * (half.x - in), dy = c.sy * (half.y - in);
        EXPECT_EQ(Pixel(at.x + dx, at.y + dy), FrameColour(min.x + half.x + dx, min.y + half.y + dy))
            << c.sx << "," << c.sy;
        EXPECT_EQ(Pixel(at.x + c.sx * (half.x + in), at.y + dy), clear) << "left and right of the window: clipped";
        EXPECT_EQ(Pixel(at.x + dx, at.y + c.sy * (half.y + in)), clear) << "above and below the window: clipped";
    }
    // Of the twelve quads the first and last columns lie wholly outside the window.
    EXPECT_EQ(m_scroll->GetKeptVertexCount(), 2 * looks::kPreviewRows * 4);
    EXPECT_EQ(m_scroll->GetRenderObject().m_vertexBuffer, m_scroll->GetPrivateBuffer());
    EXPECT_EQ(m_scroll->GetRenderObject().m_firstVertex, 0);
}

TEST_F(AnimScrollTest, TheWindowWaitsThenDriftsAndBouncesOffTheFrameEdges) {
    m_scroll->Start(looks::kPreviewSequence);
    const tbVector3 start = m_scroll->GetScrollPosition();
    m_scroll->SetDirection(tbVector3(1.0f, 0.0f, 0.0f));
    for (int32 i = 0; i < 47; ++i) m_screen->Frame(kFrame);
    EXPECT_FLOAT_EQ(m_scroll->GetScrollPosition().x, start.x) << "still inside the start delay";
    const tbVertexBuffer* kept = m_scroll->GetPrivateBuffer();
    for (int32 i = 0; i < 4; ++i) m_screen->Frame(kFrame);
    EXPECT_GT(m_scroll->GetScrollPosition().x, start.x);
    EXPECT_NE(m_scroll->GetPrivateBuffer(), kept) << "a moved window rebuilds the clipped copy";

    // Right edge: the frame is 6.4 wide; the window turns once its right side reaches it.
    const f32 frameW = looks::kPreviewColumns * kCell, windowW = m_scroll->GetWindow().GetSize().x;
    f32 maxX = 0.0f;
    for (int32 i = 0; i < 60; ++i) {
        m_screen->Frame(kFrame);
        maxX = std::max(maxX, m_scroll->GetScrollPosition().x);
    }
    EXPECT_LT(m_scroll->GetDirection().x, 0.0f);
    EXPECT_LT(maxX + windowW, frameW + AnimScrollComponent::kSpeed * kFrame + 1e-4f);
    EXPECT_NEAR(m_scroll->GetDirection().y, 0.0f, 1e-6f);
    EXPECT_NEAR(m_scroll->GetDirection().Length(), 1.0f, 1e-5f);

    // A still window keeps its clipped copy from frame to frame.
    m_scroll->SetDirection(tbVector3(0.0f, 0.0f, 0.0f));
    m_scroll->SetScrollPosition(tbVector3(2.0f, 1.5f, 0.0f));
    m_screen->Frame(kFrame);
    kept = m_scroll->GetPrivateBuffer();
    m_screen->Frame(kFrame);
    EXPECT_EQ(m_scroll->GetPrivateBuffer(), kept);
}

TEST_F(AnimScrollTest, AWindowAsLargeAsTheFrameTurnsEveryUpdate) {
    tbAnbBundleWriter w;
    const int32 frame = w.AddFrame(tbAnbBundleWriter::SolidPicture(32, 32, 0xFF3060A0u), 0, -32);
    w.AddFrameNode(frame, tbAnbBundleWriter::Node::Rect("preview", 16, 16, 16, 16));
    w.AddSequenceFrame(w.AddSequence("all"), frame, 1.0f);
    std::string error;
    ASSERT_TRUE(tbToolFiles::Write("whole.anb", w.Build(), &error)) << error;
    m_scroll->SetAnimResource("whole.anb");
    m_scroll->Start("all");
    m_scroll->SetDirection(tbVector3(0.6f, 0.8f, 0.0f));
    for (int32 i = 0; i < 4; ++i) {
        const tbVector3 before = m_scroll->GetDirection();
        m_screen->Frame(kFrame);
        EXPECT_FLOAT_EQ(m_scroll->GetDirection().x, -before.x) << i;
        EXPECT_FLOAT_EQ(m_scroll->GetDirection().y, -before.y) << i;
    }
    EXPECT_EQ(m_scroll->GetKeptVertexCount(), 4);
    EXPECT_EQ(Pixel(m_owner->GetPosition().x, m_owner->GetPosition().y), 0x003060A0u);
}

TEST_F(AnimScrollTest, AFrameWithoutAWindowIsShownWholeAndLogged) {
    tbAnbBundleWriter w;
    w.AddSequenceFrame(w.AddSequence("plain"),
                       w.AddFrame(tbAnbBundleWriter::SolidPicture(20, 20, 0xFF2080F0u), -10, -10), 1.0f);
    std::string error;
    ASSERT_TRUE(tbToolFiles::Write("plain.anb", w.Build(), &error)) << error;
    m_scroll->SetAnimResource("plain.anb");
    tbLogCapture log;
    m_scroll->Start("plain");
    EXPECT_NE(log.Text().find("preview"), std::string::npos);
    EXPECT_FALSE(m_scroll->HasWindow());
    for (int32 i = 0; i < 60; ++i) m_screen->Frame(kFrame);
    EXPECT_EQ(m_scroll->GetPrivateBuffer(), nullptr);
    const tbVector3 at = m_owner->GetPosition();
    EXPECT_EQ(Pixel(at.x - 0.8f, at.y - 0.8f), 0x002080F0u);
    EXPECT_EQ(Pixel(at.x + 0.8f, at.y + 0.8f), 0x002080F0u);
}

TEST(AnimScrollSnapTest, RoundsToThePixelGrid) {
    const struct {
        tbVector3 v, scale, expect;
    } cases[] = {
        {{1.04f, 2.06f, 3.0f}, {10.0f, 10.0f, 0.0f}, {1.0f, 2.1f, 3.0f}},
        {{-1.04f, -2.06f, 0.5f}, {10.0f, 10.0f, 0.0f}, {-1.0f, -2.1f, 0.5f}},
        {{0.26f, 0.26f, 0.0f}, {4.0f, 20.0f, 1.0f}, {0.25f, 0.25f, 0.0f}},
        {{0.125f, 0.375f, 0.0f}, {4.0f, 4.0f, 1.0f}, {0.25f, 0.5f, 0.0f}},
    };
    for (const auto& c : cases) {
        const tbVector3 out = AnimScrollComponent::SnapToPixel(c.v, c.scale);
        EXPECT_NEAR(out.x, c.expect.x, 1e-5f) << c.v.x;
        EXPECT_NEAR(out.y, c.expect.y, 1e-5f) << c.v.y;
        EXPECT_FLOAT_EQ(out.z, c.v.z);
    }
}

TEST_F(AnimScrollTest, TheScreenScaleIsTheTargetsPixelsPerUnit) {
    uint32 tw = 0, th = 0;
    tbRenderTarget::GetTargetSize(tbRenderTarget::kTarget_Main, &tw, &th);
    int32 gw = 0, gh = 0;
    m_gl.Device()->GetGameResolution(&gw, &gh);
    ASSERT_GT(gw, 0);
    const f32 kx = f32(tw) / f32(gw) * 10.0f, ky = f32(th) / f32(gh) * 10.0f;
    const tbVector3 v(1.2345f, -0.987f, 2.0f);
    const tbVector3 out = AnimScrollComponent::SnapToPixel(v);
    EXPECT_NEAR(out.x, std::floor(v.x * kx + 0.5f) / kx, 1e-5f);
    EXPECT_NEAR(out.y, std::floor(v.y * ky + 0.5f) / ky, 1e-5f);
}

}  // namespace

}  // namespace AnimScrollComponentTests
