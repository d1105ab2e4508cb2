// Buffers, textures and shaders together: a palettised sprite drawn into the main target and
// read back, before and after the context is re-created.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstring>

#include "math/tbMatrix4.h"
#include "render/tbIndexBuffer.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderDeviceGL.h"
#include "render/tbRenderTarget.h"
#include "render/tbShader.h"
#include "render/tbTexture.h"
#include "render/tbVertexBuffer.h"
#include "tbGLTestContext.h"
#include "tbTestColours.h"

namespace tbDrawPathTests {

namespace {

using namespace tbTestColours;
constexpr uint32 kWhite = 0xffffffffu;
constexpr uint32 kBlack = 0xff000000u;

struct Vertex {
    f32 x, y, z, u, v;
};

/// A 2 x 2 sprite over a palette row, one full-target quad of it, and the draw call. The row
/// is wider than its colours: the last entry of a full row wraps round to the first.
class tbPaletteSprite {
public:
    tbPaletteSprite() {
        const uint32 paletteColours[8] = {kWhite, kRed, kGreen, kBlue, kWhite, kWhite, kWhite, kWhite};
        m_palette.CreateFromPixels(paletteColours, 8, 1, tbTexture::kFormat_RGBA8888, nullptr, 0);
        // Row 0 (bottom): red, green; row 1: transparent, blue.
        const uint32 pixels[4] = {kRed, kGreen, 0x00123456u, kBlue};
        m_sprite.CreateFromPixels(pixels, 2, 2, tbTexture::kFormat_RGBA8888, &m_palette, 0);
        m_quad.Init(0, 4, GL_DYNAMIC_DRAW);
        // Quad order top-left, top-right, bottom-left, bottom-right, as the index pattern wants.
        const Vertex vertices[4] = {{-1, 1, 0, 0, 1}, {1, 1, 0, 1, 1}, {-1, -1, 0, 0, 0}, {1, -1, 0, 1, 0}};
        memcpy(m_quad.GetWriteBuffer(0), vertices, sizeof(vertices));
        m_quad.SetVertexCount(4);
        m_quad.Commit();
    }

    void Draw() {
        tbRenderDevice* device = tbRenderDevice::GetInstance();
        tbRenderTarget::Bind(tbRenderTarget::kTarget_Main);
        device->SetCurrentTarget(tbRenderTarget::kTarget_Main);
        device->SetViewport(0, 0, 1, 1);
        device->Clear(true, kBlack, true, 1.0f, 0);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);

        tbShader::GetAnimShader(false, false, true, false, false)->Bind();
        tbMatrix4 identity;
        tbMatrix4::Identity(&identity);
        tbRenderDeviceGL::SetMatrix(identity);
        tbRenderDeviceGL::BindTexture(0, &m_sprite);
        tbRenderDeviceGL::SetTextureFilter(0, GL_NEAREST);
        tbRenderDeviceGL::BindTexture(1, &m_palette);
        tbRenderDeviceGL::SetTextureFilter(1, GL_NEAREST);
        // Cycle start 0, no phase, the whole row: the index byte is the palette coordinate.
        glUniform4f(tbShader::GetUniformLocation("g_paletteData"), 1.0f, 0.0f, 1.0f, 0.0f);
        tbRenderDeviceGL::BindVertexBuffer(&m_quad);
        tbRenderDeviceGL::BindIndexBuffer(device->GetQuadIndexBuffer());
        tbRenderDeviceGL::DrawIndexedTriangles(0, 6);
    }

    /// The four quadrants of the main target, bottom-left first.
    std::vector<uint32> Quadrants() const {
        uint32 w = 0, h = 0;
        tbRenderTarget::GetTargetSize(0, &w, &h);
        return {tbGLTestContext::ReadPixel(w / 4, h / 4), tbGLTestContext::ReadPixel(3 * w / 4, h / 4),
                tbGLTestContext::ReadPixel(w / 4, 3 * h / 4), tbGLTestContext::ReadPixel(3 * w / 4, 3 * h / 4)};
    }

    tbTexture m_palette;
    tbTexture m_sprite;
    tbVertexBuffer m_quad;
};

TEST(tbDrawPathTest, PalettisedSpriteReachesTheMainTarget) {
    tbGLTestContext gl(800, 480);
    tbPaletteSprite sprite;
    EXPECT_EQ(tbTexture::kFormat_Index8, sprite.m_sprite.GetFormat());
    sprite.Draw();
    EXPECT_EQ(GL_NO_ERROR, glGetError());
    const std::vector<uint32> expected = {kRed, kGreen, kBlack, kBlue};
    EXPECT_EQ(expected, sprite.Quadrants());
}

TEST(tbDrawPathTest, ContentsSurviveContextRecreation) {
    tbGLTestContext gl(800, 480);
    tbPaletteSprite sprite;
    sprite.Draw();
    const std::vector<uint32> before = sprite.Quadrants();
    const int32 uniformsBefore = tbShader::GetAnimShader(false, false, true, false, false)->GetUniformCount();

    // Borderless and back: each switch makes a new window, surface and context.
    for (int32 mode : {1, 0}) {
        gl.Device()->ApplyWindowMode(mode, -1);
        EXPECT_TRUE(gl.Device()->IsWindowReady());
        gl.Device()->BeginFrame();
        EXPECT_NE(0u, sprite.m_sprite.GetGLName());
        EXPECT_NE(0u, sprite.m_quad.GetGLBuffer());
        EXPECT_NE(0u, gl.Device()->GetQuadIndexBuffer()->GetGLBuffer());
        EXPECT_TRUE(tbShader::GetAnimShader(false, false, true, false, false)->IsLinked());
        EXPECT_EQ(uniformsBefore, tbShader::GetAnimShader(false, false, true, false, false)->GetUniformCount());
        sprite.Draw();
        EXPECT_EQ(before, sprite.Quadrants()) << "after switching to mode " << mode;
    }
}

TEST(tbDrawPathTest, QuadIndexBufferPattern) {
    tbGLTestContext gl(800, 480);
    const tbIndexBuffer* quads = gl.Device()->GetQuadIndexBuffer();
    ASSERT_EQ(65532, quads->GetCount());
    const uint16* i = quads->GetData();
    const uint16 first[6] = {0, 1, 2, 2, 3, 1};
    const uint16 last[6] = {43684, 43685, 43686, 43686, 43687, 43685};
    EXPECT_EQ(0, memcmp(first, i, sizeof(first)));
    EXPECT_EQ(0, memcmp(last, i + 65532 - 6, sizeof(last)));
    const f32* quad = (const f32*)gl.Device()->GetQuadBuffer()->GetData();
    const f32 lastVertex[5] = {1.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    EXPECT_EQ(0, memcmp(lastVertex, quad + 25, sizeof(lastVertex)));
    EXPECT_EQ(6, gl.Device()->GetSecondQuadBuffer()->GetVertexCount());
}

TEST(tbDrawPathTest, FormatChangeDisablesStaleAttributeArrays) {
    tbGLTestContext gl(800, 480);
    tbVertexBuffer sprites(0, 4, GL_DYNAMIC_DRAW);
    tbVertexBuffer shapes(1, 4, GL_DYNAMIC_DRAW);
    auto enabled = [](GLuint location) {
        GLint on = 0;
        glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &on);
        return on != 0;
    };
    tbRenderDeviceGL::BindVertexBuffer(&sprites);
    glEnableVertexAttribArray(5);
    tbRenderDeviceGL::BindVertexBuffer(&sprites);
    EXPECT_TRUE(enabled(5)) << "the same format only re-points its arrays";
    tbRenderDeviceGL::BindVertexBuffer(&shapes);
    EXPECT_FALSE(enabled(5));
    EXPECT_TRUE(enabled(0));
    EXPECT_TRUE(enabled(1));
    GLint normalised = 0;
    glGetVertexAttribiv(1, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &normalised);
    EXPECT_EQ(GL_TRUE, normalised);
}

TEST(tbDrawPathTest, DynamicCommitUploadsOnlyUsedVertices) {
    tbGLTestContext gl(800, 480);
    tbVertexBuffer buffer(0, 100, GL_DYNAMIC_DRAW);
    EXPECT_EQ(0, buffer.GetVertexCount());
    EXPECT_EQ(2000, buffer.GetByteSize());
    tbRenderDeviceGL::ResetStats();
    buffer.GetWriteBuffer(0);
    buffer.SetVertexCount(8);
    buffer.Commit();
    EXPECT_EQ(160, tbRenderDeviceGL::GetStats().uploadedBytes);
    buffer.GetWriteBuffer(4);
    buffer.Commit();
    EXPECT_EQ(160, tbRenderDeviceGL::GetStats().uploadedBytes) << "lock mode 4 uploads nothing";
}

class tbDeletionProbe : public tbRenderResource {
public:
    explicit tbDeletionProbe(int32* deleted) : m_deleted(deleted) {}
    ~tbDeletionProbe() override { ++*m_deleted; }
    int32* m_deleted;
};

f32 s_renderedDt = 0.0f;
void RecordPassRender(f32 dt) { s_renderedDt = dt; }

TEST(tbDrawPathTest, FrameRunsPassHookAndFreesQueuedObjectsAfterPresent) {
    tbGLTestContext gl(800, 480);
    tbRenderDevice::Hooks hooks;
    hooks.renderAllPasses = &RecordPassRender;
    tbRenderDevice::SetHooks(hooks);
    int32 deleted = 0;
    gl.Device()->QueueFree(new tbDeletionProbe(&deleted));
    gl.Device()->QueueFree(new tbDeletionProbe(&deleted));
    const int32 parity = gl.Device()->GetFrameParity(0);
    gl.Device()->Render(0.25f);
    EXPECT_FLOAT_EQ(0.25f, s_renderedDt);
    EXPECT_NE(parity, gl.Device()->GetFrameParity(0));
    EXPECT_FALSE(gl.Device()->IsModeChanged());
    EXPECT_EQ(0, deleted) << "nothing is freed while the frame may still draw it";
    gl.Device()->Present();
    EXPECT_EQ(2, deleted);
    tbRenderDevice::SetHooks(tbRenderDevice::Hooks());
}

TEST(tbMatrix4Test, MultiplyPutsTheSecondOnTheLeft) {
    tbMatrix4 world, viewProj;
    tbMatrix4::Identity(&world);
    world.m[3] = 5.0f;  // translate x by 5
    tbMatrix4::Identity(&viewProj);
    viewProj.m[0] = 2.0f;  // scale x by 2
    tbMatrix4 wvp;
    tbMatrix4::MultiplyNew(&wvp, world, viewProj);
    EXPECT_FLOAT_EQ(2.0f, wvp.m[0]);
    EXPECT_FLOAT_EQ(10.0f, wvp.m[3]) << "view-projection x world scales the translation";
    tbMatrix4::Multiply(&world, viewProj);
    EXPECT_EQ(0, memcmp(wvp.m, world.m, sizeof(wvp.m)));
}

void DrawNothing() {
    tbGLTestContext gl(800, 480);
    tbRenderDeviceGL::BindIndexBuffer(gl.Device()->GetQuadIndexBuffer());
    tbRenderDeviceGL::DrawIndexedTriangles(0, 0);
}

void DrawPastTheEnd() {
    tbGLTestContext gl(800, 480);
    tbRenderDeviceGL::BindIndexBuffer(gl.Device()->GetQuadIndexBuffer());
    tbRenderDeviceGL::DrawIndexedTriangles(65526, 6);
}

void ClearNothing() {
    tbGLTestContext gl(800, 480);
    gl.Device()->Clear(false, 0, false, 1.0f, 0);
}

TEST(tbDrawPathDeathTest, BadDrawsAndClearsAssert) {
    EXPECT_EXIT(DrawNothing(), ::testing::ExitedWithCode(255), "vertCount > 0");
    EXPECT_EXIT(DrawPastTheEnd(), ::testing::ExitedWithCode(255), "65526 \\+ 6 < 65532");
    EXPECT_EXIT(ClearNothing(), ::testing::ExitedWithCode(255), "mask");
}

}  // namespace

}  // namespace tbDrawPathTests
