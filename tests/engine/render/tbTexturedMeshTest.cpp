// The textured mesh drawn through a pass and read back: its texture, mirrored by its vertices,
// an indexed texture through its palette, a tint that hides it, and the stencil test.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstring>

#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbRenderTarget.h"
#include "render/tbTexture.h"
#include "render/tbTexturedMesh.h"
#include "render/tbVertexBuffer.h"
#include "render/tbVertexFormat.h"
#include "tbGLTestContext.h"
#include "tbTestColours.h"

namespace tbTexturedMeshTests {

namespace {

using namespace tbTestColours;
constexpr uint32 kBlack = 0xff000000u;

struct Vertex {
    f32 x, y, z, u, v;
};

class tbTexturedMeshTest : public ::testing::Test {
protected:
    tbTexturedMeshTest() : m_gl(800, 480) {
        // Left red, right green.
        const uint32 pixels[2] = {kRed, kGreen};
        m_texture.CreateFromPixels(pixels, 2, 1, tbTexture::kFormat_RGBA8888, nullptr, 0);
        m_buffer.Init(tbVertexFormat::kFormat_PosTex, 4, tbVertexBuffer::kUsage_Static);
        Write(1.0f);
        m_mesh.m_vertexBuffer = &m_buffer;
        m_mesh.m_texture = &m_texture;
        m_mesh.SetPosition(tbVector3(0.0f, 0.0f, 5.0f));
        m_mesh.SetRenderPass(&passMenu);
    }
    /// A square 8 units across; `sx` -1 mirrors it.
    void Write(f32 sx) {
        const f32 h = 4.0f;
        const Vertex quad[4] = {
            {-sx * h, h, 0, 0, 0}, {sx * h, h, 0, 1, 0}, {-sx * h, -h, 0, 0, 1}, {sx * h, -h, 0, 1, 1}};
        std::memcpy(m_buffer.GetWriteBuffer(0), quad, sizeof(quad));
        m_buffer.Commit();
    }
    /// The pixels just left and right of the centre after a frame of the menu pass.
    std::pair<uint32, uint32> Render() {
        tbRenderPass::RenderPass(&passBackground);
        tbRenderPass::RenderPass(&passMenu);
        uint32 w = 0, h = 0;
        tbRenderTarget::GetTargetSize(0, &w, &h);
        tbRenderTarget::Bind(0);
        return {tbGLTestContext::ReadPixel(int32(w) / 2 - 6, int32(h) / 2),
                tbGLTestContext::ReadPixel(int32(w) / 2 + 6, int32(h) / 2)};
    }

    tbGLTestContext m_gl;
    tbTexture m_texture;
    tbVertexBuffer m_buffer;
    tbTexturedMesh m_mesh;
};

TEST_F(tbTexturedMeshTest, ItsTextureIsDrawnAsItsVerticesLieAndATransparentTintHidesIt) {
    EXPECT_EQ(Render(), std::make_pair(kRed, kGreen));
    Write(-1.0f);
    EXPECT_EQ(Render(), std::make_pair(kGreen, kRed)) << "mirrored";
    m_mesh.m_tint = 0x00ffffffu;
    EXPECT_EQ(Render(), std::make_pair(kBlack, kBlack));
    m_mesh.m_tint = 0xffffffffu;
    m_mesh.RemoveFromPass();
    EXPECT_FALSE(m_mesh.IsLinked());
    EXPECT_EQ(Render(), std::make_pair(kBlack, kBlack));
    EXPECT_EQ(GL_NO_ERROR, glGetError());
}

TEST_F(tbTexturedMeshTest, AnIndexedTextureLooksUpItsPalette) {
    const uint32 colours[4] = {0xffffffffu, kGreen, kRed, 0xffffffffu};
    tbTexture palette;
    palette.CreateFromPixels(colours, 4, 1, tbTexture::kFormat_RGBA8888, nullptr, 0);
    const uint32 pixels[2] = {kGreen, kRed};
    tbTexture indexed;
    indexed.CreateFromPixels(pixels, 2, 1, tbTexture::kFormat_RGBA8888, &palette, 0);
    ASSERT_EQ(indexed.GetFormat(), tbTexture::kFormat_Index8);
    m_mesh.m_texture = &indexed;
    m_mesh.m_palette = &palette;
    EXPECT_EQ(Render(), std::make_pair(kGreen, kRed));
}

TEST_F(tbTexturedMeshTest, WithTheStencilTestItDrawsOnlyWhereTheStencilIsClear) {
    m_mesh.m_stencilTest = 1;
    tbRenderPass::RenderPass(&passBackground);
    // Mark the whole target in the stencil.
    glEnable(GL_STENCIL_TEST);
    glClearStencil(1);
    glClear(GL_STENCIL_BUFFER_BIT);
    glDisable(GL_STENCIL_TEST);
    tbRenderPass::RenderPass(&passMenu);
    uint32 w = 0, h = 0;
    tbRenderTarget::GetTargetSize(0, &w, &h);
    tbRenderTarget::Bind(0);
    EXPECT_EQ(tbGLTestContext::ReadPixel(int32(w) / 2 - 6, int32(h) / 2), kBlack);
    glClearStencil(0);
    m_mesh.m_stencilTest = 0;
    EXPECT_EQ(Render().first, kRed);
}

}  // namespace

}  // namespace tbTexturedMeshTests
