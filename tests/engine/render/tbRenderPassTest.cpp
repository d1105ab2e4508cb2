#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "math/tbMatrix4.h"
#include "render/tbCamera.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderDeviceGL.h"
#include "render/tbRenderObject.h"
#include "render/tbRenderPass.h"
#include "render/tbRenderTarget.h"
#include "render/tbShader.h"
#include "render/tbVertexBuffer.h"
#include "render/tbVertexFormat.h"
#include "tbGLTestContext.h"

namespace tbRenderPassTests {

namespace {

std::vector<std::string> g_drawLog;

/// Logs its name on every draw; draws nothing.
class LoggingObject : public tbRenderObject {
public:
    explicit LoggingObject(std::string name, f32 z = 0.0f) : m_name(std::move(name)) { m_transform.m[11] = z; }
    void Draw() override { g_drawLog.push_back(m_name + "@" + std::to_string((int)m_transform.m[3])); }
    std::string m_name;
};

/// A flat-coloured square of `size` units through the current pass's camera.
class ColourQuad : public tbRenderObject {
public:
    ColourQuad(uint32 colour, f32 size, bool stencilMasked = false) : m_stencilMasked(stencilMasked) {
        m_buffer = new tbVertexBuffer(tbVertexFormat::kFormat_PosColor, 4, GL_STATIC_DRAW);
        struct V {
            f32 x, y, z;
            uint32 c;
        };
        const f32 h = size * 0.5f;
        const V v[4] = {{-h, -h, 0, colour}, {h, -h, 0, colour}, {-h, h, 0, colour}, {h, h, 0, colour}};
        memcpy(m_buffer->GetWriteBuffer(0), v, sizeof(v));
        m_buffer->Commit();
    }
    ~ColourQuad() override { tbRenderDevice::GetInstance()->QueueFree(m_buffer); }
    void SetPosition(f32 x, f32 y, f32 z) {
        m_transform.m[3] = x;
        m_transform.m[7] = y;
        m_transform.m[11] = z;
    }
    void Draw() override {
        tbCamera* camera = tbRenderPass::GetCurrent()->GetCamera(m_cameraIndex);
        tbMatrix4 wvp;
        tbMatrix4::MultiplyNew(&wvp, m_transform, camera->GetViewProjection(0));
        tbShader::GetBasicShader()->Bind();
        tbRenderDeviceGL::SetMatrix(wvp);
        tbRenderDeviceGL::BindVertexBuffer(m_buffer);
        if (m_stencilMasked) {
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_EQUAL, 0, 0xff);
        }
        tbRenderDeviceGL::DrawArrays(GL_TRIANGLE_STRIP, 4);
        if (m_stencilMasked) {
            glStencilFunc(GL_ALWAYS, 0, 0);
            glDisable(GL_STENCIL_TEST);
        }
    }
    tbVertexBuffer* m_buffer;
    bool m_stencilMasked;
};

/// 800 x 480 main target, uncropped: 20 target pixels per world unit, origin in the middle.
class tbRenderPassGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_drawLog.clear();
        m_gl.Device()->SetCroppedHeight(false);
        m_gl.Device()->SetGameResolution(400, 240);
        // The first frame re-makes the main target after the mode change.
        RenderFrame();
        g_drawLog.clear();
    }
    void RenderFrame() {
        m_gl.Device()->Render(1.0f / 60.0f);
        tbRenderTarget::Bind(tbRenderTarget::kTarget_Main);
    }
    /// The main-target pixel at world position (x, y).
    static uint32 PixelAt(f32 x, f32 y) {
        return tbGLTestContext::ReadPixel((int32)(400 + x * 20), (int32)(240 + y * 20));
    }

    tbGLTestContext m_gl{800, 480};
};

TEST(tbRenderPassTableTest, FrameListOrder) {
    tbGLTestContext gl;
    const tbRenderPass* expected[] = {&passBackground, &passHud,    &passWorld,    &passWorldBlend,    &passWorldBlend2,
                                      &passEffects,    &passMenu,   &passSaving,   &passScreenOverlay, &passTop,
                                      &passTransition, &passSystem, &passUnsorted, &passScreen};
    const tbRenderPass* pass = tbRenderPass::GetFirstListed();
    for (const tbRenderPass* want : expected) {
        ASSERT_EQ(want, pass);
        pass = pass->GetNextListed();
    }
    EXPECT_EQ(nullptr, pass);
    for (const tbRenderPass* unlisted : {&passBackBuffer, &passSpare1, &passSpare2, &passSpare3, &passSpare4}) {
        EXPECT_FALSE(unlisted->IsInPassList());
    }
    // World passes follow the game camera, the HUD the screen camera.
    EXPECT_EQ(tbRenderPass::GetGameCamera(), passWorld.GetCamera(0));
    EXPECT_EQ(tbRenderPass::GetGameCamera(), passBackground.GetCamera(3));
    EXPECT_EQ(&screenCamera, passHud.GetCamera(0));
    EXPECT_EQ(&screenCamera, passMenu.GetCamera(0));
    EXPECT_EQ(nullptr, passMenu.GetCamera(1));
    EXPECT_EQ(tbRenderPass::SortAscending, passWorld.GetSortFunction());
    EXPECT_EQ(tbRenderPass::SortDescending, passWorldBlend.GetSortFunction());
    EXPECT_EQ(nullptr, passUnsorted.GetSortFunction());
}

TEST_F(tbRenderPassGLTest, SortedPassesKeepRegistrationOrderForEqualDepths) {
    struct Case {
        tbRenderPass* pass;
        std::vector<f32> depths;
        std::vector<std::string> drawn;
    };
    const Case cases[] = {
        {&passWorld, {5, 1, 5, 1, 3}, {"b@0", "d@0", "e@0", "a@0", "c@0"}},
        {&passMenu, {5, 1, 5, 1, 3}, {"a@0", "c@0", "e@0", "b@0", "d@0"}},
        {&passUnsorted, {5, 1, 5, 1, 3}, {"a@0", "b@0", "c@0", "d@0", "e@0"}},
    };
    for (const Case& c : cases) {
        g_drawLog.clear();
        std::vector<LoggingObject*> objects;
        for (size_t i = 0; i < c.depths.size(); ++i) {
            objects.push_back(new LoggingObject(std::string(1, char('a' + i)), c.depths[i]));
            c.pass->AddRenderObject(objects.back());
        }
        RenderFrame();
        EXPECT_EQ(c.drawn, g_drawLog);
        // Sorting is in place and stable: a second frame draws the same order.
        g_drawLog.clear();
        RenderFrame();
        EXPECT_EQ(c.drawn, g_drawLog);
        for (LoggingObject* o : objects) delete o;
        EXPECT_TRUE(c.pass->GetObjects().IsEmpty());
    }
}

TEST_F(tbRenderPassGLTest, UnlistedDisabledAndCameralessPassesDrawNothing) {
    LoggingObject spare("spare"), disabled("disabled"), cameraless("cameraless"), overlay("overlay");
    passSpare1.AddRenderObject(&spare);
    passEffects.AddRenderObject(&disabled);
    passEffects.SetEnabled(false);
    passTop.AddRenderObject(&cameraless);
    passTop.AddOverlayObject(&overlay);
    passTop.SetCamera(nullptr, 0);
    // A background without a camera does not clear either.
    tbRenderPass::SetScreenClearColor(0xff00ff00u);
    passBackground.SetCamera(nullptr, 0);
    m_gl.Device()->SetViewport(0, 0, 1, 1);
    tbRenderTarget::Bind(0);
    m_gl.Device()->Clear(true, 0xff123456u, true, 1.0f, 0);
    RenderFrame();
    EXPECT_TRUE(g_drawLog.empty());
    EXPECT_EQ(0xff123456u, PixelAt(0, 0));

    passEffects.SetEnabled(true);
    passTop.SetCamera(&screenCamera, 0);
    tbRenderPass::ResetCameras();
    RenderFrame();
    EXPECT_EQ((std::vector<std::string>{"disabled@0", "cameraless@0", "overlay@0"}), g_drawLog);
    EXPECT_EQ(0xff00ff00u, PixelAt(0, 0));
    EXPECT_EQ(0xff00ff00u, tbRenderPass::GetScreenClearColor());
    passSpare1.RemoveRenderObject(&spare);
    EXPECT_FALSE(spare.IsLinked());
}

TEST_F(tbRenderPassGLTest, AHiddenBackgroundDrawsNothingButStillClears) {
    // The menus that hide the world's passes move things over a target that must not keep the
    // frames before.
    LoggingObject hidden("hidden");
    passBackground.AddRenderObject(&hidden);
    passBackground.SetEnabled(false);
    tbRenderPass::SetScreenClearColor(0xff0000ffu);
    tbRenderTarget::Bind(tbRenderTarget::kTarget_Main);
    m_gl.Device()->Clear(true, 0xff123456u, true, 1.0f, 0);
    RenderFrame();
    passBackground.SetEnabled(true);
    passBackground.RemoveRenderObject(&hidden);
    EXPECT_TRUE(g_drawLog.empty());
    EXPECT_EQ(0xff0000ffu, PixelAt(0, 0));
}

TEST_F(tbRenderPassGLTest, RepeatHookDrawsBoundedObjectsAgainAtTheOffset) {
    LoggingObject bounded("bounded"), noRepeat("norepeat"), unbounded("unbounded");
    bounded.m_bounds[tbRenderObject::kBounds_HalfWidth] = 1.0f;
    noRepeat.m_bounds[tbRenderObject::kBounds_HalfWidth] = 1.0f;
    noRepeat.m_flags = tbRenderObject::kFlag_NoRepeat;
    unbounded.m_flags = 0xffffffffu & ~tbRenderObject::kFlag_NoRepeat;
    for (LoggingObject* o : {&bounded, &noRepeat, &unbounded}) passUnsorted.AddRenderObject(o);
    passUnsorted.SetRepeatCallback([](const tbRenderObject*) { return tbVector3(40.0f, 0.0f, 1.0f); });
    RenderFrame();
    EXPECT_EQ((std::vector<std::string>{"bounded@0", "bounded@40", "norepeat@0", "unbounded@0"}), g_drawLog);
    EXPECT_EQ(0.0f, bounded.m_transform.m[3]);

    // A zero z means no second copy.
    g_drawLog.clear();
    passUnsorted.SetRepeatCallback([](const tbRenderObject*) { return tbVector3(40.0f, 0.0f, 0.0f); });
    RenderFrame();
    EXPECT_EQ(3u, g_drawLog.size());
    passUnsorted.SetRepeatCallback(nullptr);
}

TEST_F(tbRenderPassGLTest, WorldDrawsThroughTheCameraIntoTheMainTarget) {
    tbRenderPass::SetScreenClearColor(0xff400000u);
    ColourQuad red(0xff0000ffu, 4.0f), green(0xff00ff00u, 4.0f);
    red.SetPosition(-10.0f, 5.0f, 0.0f);
    green.SetPosition(10.0f, -5.0f, 0.0f);
    passWorld.AddRenderObject(&red);
    passWorld.AddRenderObject(&green);
    RenderFrame();
    EXPECT_EQ(0xff0000ffu, PixelAt(-10, 5));
    EXPECT_EQ(0xff0000ffu, PixelAt(-11.9f, 6.9f));
    EXPECT_EQ(0xff400000u, PixelAt(-12.1f, 5));
    EXPECT_EQ(0xff00ff00u, PixelAt(10, -5));
    EXPECT_EQ(0xff400000u, PixelAt(0, 0));

    // Depth test in the world: the nearer one wins whatever the drawing order.
    green.SetPosition(-10.0f, 5.0f, -1.0f);
    RenderFrame();
    EXPECT_EQ(0xff00ff00u, PixelAt(-10, 5));
}

TEST_F(tbRenderPassGLTest, HudPixelsMaskStencilledWorldObjects) {
    ColourQuad hud(0xffff0000u, 4.0f), plain(0xff00ff00u, 12.0f), masked(0xff0000ffu, 12.0f, true);
    hud.SetPosition(0, 0, 0);
    plain.SetPosition(-10, 0, 0);
    masked.SetPosition(10, 0, 0);
    passHud.AddRenderObject(&hud);
    passWorld.AddRenderObject(&plain);
    passWorld.AddRenderObject(&masked);
    RenderFrame();
    EXPECT_EQ(0xffff0000u, PixelAt(0, 0));
    EXPECT_EQ(0xff0000ffu, PixelAt(9, 0));

    hud.SetPosition(10, 0, 0);
    RenderFrame();
    EXPECT_EQ(0xffff0000u, PixelAt(10, 0)) << "the masked sprite leaves the HUD alone";
    EXPECT_EQ(0xff0000ffu, PixelAt(14, 0));

    hud.SetPosition(-10, 0, 0);
    RenderFrame();
    EXPECT_EQ(0xff00ff00u, PixelAt(-10, 0)) << "an unmasked sprite draws over the HUD";
}

void LinkTwice() {
    LoggingObject object("x");
    passWorld.AddRenderObject(&object);
    passMenu.AddRenderObject(&object);
}

void CameraSlotFour() { passWorld.SetCamera(&screenCamera, 4); }

TEST(tbRenderPassDeathTest, MisuseAsserts) {
    EXPECT_EXIT(LinkTwice(), ::testing::ExitedWithCode(255), "renderObject->m_listNode.m_list == NULL");
    EXPECT_EXIT(CameraSlotFour(), ::testing::ExitedWithCode(255), "nCameraIdx < kCamera_Count");
}

TEST(tbRenderObjectTest, DepthOffsetCyclesOverSixtyFourObjects) {
    for (int32 i = 0; i < 130; ++i) {
        const uint32 n = tbRenderObject::GetConstructionCount();
        LoggingObject object("x");
        const f32 expected = n % 64 == 0 ? 0.0f : (n % 64) / 64.0f * -0.019f;
        EXPECT_FLOAT_EQ(expected, object.m_depthOffset) << n;
        if (n % 64 == 63) {
            EXPECT_FLOAT_EQ(-0.018703125f, object.m_depthOffset);
        }
    }
    EXPECT_EQ(0.0f, tbRenderObject::DepthOffsetFor(128));
    EXPECT_FLOAT_EQ(-0.018703125f, tbRenderObject::DepthOffsetFor(63));
}

TEST(tbCameraTest, ScreenCameraMapsUnitsToClipSpace) {
    tbCamera camera;
    camera.SetupScreenCamera(40.0f, 24.0f);
    camera.Prepare();
    const tbMatrix4& vp = camera.GetViewProjection(0);
    // x = 20 units is the right edge, y = 12 the top; z = 0 lies between near and far.
    auto apply = [&](f32 x, f32 y, f32 z, int row) {
        return vp.m[row * 4] * x + vp.m[row * 4 + 1] * y + vp.m[row * 4 + 2] * z + vp.m[row * 4 + 3];
    };
    EXPECT_FLOAT_EQ(1.0f, apply(20, 12, 0, 0));
    EXPECT_FLOAT_EQ(1.0f, apply(20, 12, 0, 1));
    EXPECT_FLOAT_EQ(-1.0f, apply(-20, -12, 0, 1));
    EXPECT_NEAR(98.0f / 298.0f, apply(0, 0, 0, 2), 1e-6);
    EXPECT_FLOAT_EQ(1.0f, apply(0, 0, 0, 3));
    EXPECT_EQ(0.0f, camera.GetDepthFactor(0));
}

}  // namespace

}  // namespace tbRenderPassTests
