// Quads cut to the pixels their texels can keep, and drawn without the discard where no texel
// is clear, draw the same main target byte for byte as the whole quads through the shader
// that throws clear texels away: textures clear but for strips, a dot or their corners, solid
// and clear ones; nearest and bilinear; placed on whole and on fractional pixels, stretched and
// shrunk, mirrored; drawn plain, blended (where a pixel drawn twice would show), through the
// HUD's stencil count and through the depth test over what lies nearer; one texture whose
// pixels are written anew case after case.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "math/tbMatrix4.h"
#include "render/tbKeptTexelDraw.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderDeviceGL.h"
#include "render/tbRenderTarget.h"
#include "render/tbShader.h"
#include "render/tbTexture.h"
#include "render/tbVertexBuffer.h"
#include "tbGLTestContext.h"

namespace tbKeptTexelDrawTests {

namespace {

constexpr int32 kSize = 16;

enum Pattern { kStrips, kDot, kCorners, kSolid, kEmpty };
enum State { kPlain, kBlended, kHudStencil, kBehindNearer };

struct Vertex {
    f32 x, y, z, u, v;
};

/// Clear texels keep colour bytes of their own, so a clear texel sampled by mistake would show.
std::vector<uint32> Pixels(Pattern pattern) {
    std::vector<uint32> p(kSize * kSize);
    for (int32 y = 0; y < kSize; ++y) {
        for (int32 x = 0; x < kSize; ++x) {
            const uint32 colour = 0x00102030u + uint32(x * 0x0d0000 + y * 0x000b07);
            bool kept = false;
            switch (pattern) {
                case kStrips: kept = y < 2 || y >= kSize - 2; break;
                case kDot: kept = x == 9 && y == 6; break;
                case kCorners: kept = (x == 0 && y == 0) || (x == kSize - 1 && y == kSize - 1); break;
                case kSolid: kept = true; break;
                case kEmpty: kept = false; break;
            }
            // Partly clear where kept, so blending shows whether a pixel was drawn once.
            const uint32 alpha = kept ? (pattern == kSolid ? uint32(1 + (x * 17 + y * 5) % 255) : 0x90u) : 0u;
            p[size_t(y * kSize + x)] = colour | (alpha << 24);
        }
    }
    return p;
}

struct QuadPlace {
    f32 x0, y0, x1, y1;  ///< pixels of the target
    bool mirrored;       ///< u runs from right to left
};

class KeptTexelScene {
public:
    explicit KeptTexelScene(int32 maxQuads) {
        m_buffer.Init(0, maxQuads * 4, GL_DYNAMIC_DRAW);
        const uint32 white[4] = {0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu};
        m_cover.CreateFromPixels(white, 2, 2, tbTexture::kFormat_RGBA8888, nullptr, 0);
        const std::vector<uint32> first = Pixels(kSolid);
        m_texture.CreateFromPixels(first.data(), kSize, kSize, tbTexture::kFormat_RGBA8888, nullptr, 0);
        const Vertex block[4] = {
            {0.0f, 0.7f, 0.2f, 0, 1}, {0.6f, 0.7f, 0.2f, 1, 1}, {0.0f, -0.2f, 0.2f, 0, 0}, {0.6f, -0.2f, 0.2f, 1, 0}};
        m_coverBuffer.Init(0, 4, GL_DYNAMIC_DRAW);
        memcpy(m_coverBuffer.GetWriteBuffer(0), block, sizeof(block));
        m_coverBuffer.SetVertexCount(4);
        m_coverBuffer.Commit();
    }

    /// Draws the quads of `pattern` over a background, with the cut on or off, and reads the
    /// main target back.
    std::vector<uint32> Draw(Pattern pattern, bool nearest, State state, const std::vector<QuadPlace>& places,
                             bool cut) {
        tbRenderDevice* device = tbRenderDevice::GetInstance();
        tbRenderTarget::Bind(tbRenderTarget::kTarget_Main);
        device->SetCurrentTarget(tbRenderTarget::kTarget_Main);
        device->SetViewport(0, 0, 1, 1);
        uint32 w = 0, h = 0;
        tbRenderTarget::GetTargetSize(tbRenderTarget::kTarget_Main, &w, &h);
        device->Clear(true, 0xff405060u, true, 1.0f, 0);
        // One texture for every case, its pixels written anew as a game's writers do: what was
        // learnt of its last pixels must not speak for these.
        tbTexture& texture = m_texture;
        const std::vector<uint32> pixels = Pixels(pattern);
        memcpy(texture.GetWritableData(), pixels.data(), pixels.size() * sizeof(uint32));
        texture.UploadAll();

        std::vector<Vertex> vertices;
        for (const QuadPlace& q : places) {
            const f32 x0 = q.x0 * 2.0f / f32(w) - 1.0f, x1 = q.x1 * 2.0f / f32(w) - 1.0f;
            const f32 y0 = q.y0 * 2.0f / f32(h) - 1.0f, y1 = q.y1 * 2.0f / f32(h) - 1.0f;
            const f32 ua = q.mirrored ? 1.0f : 0.0f, ub = 1.0f - ua;
            // Top-left, top-right, bottom-left, bottom-right, as the shared quad indices want.
            const Vertex quad[4] = {
                {x0, y1, 0.5f, ua, 1}, {x1, y1, 0.5f, ub, 1}, {x0, y0, 0.5f, ua, 0}, {x1, y0, 0.5f, ub, 0}};
            vertices.insert(vertices.end(), quad, quad + 4);
        }
        memcpy(m_buffer.GetWriteBuffer(0), vertices.data(), vertices.size() * sizeof(Vertex));
        m_buffer.SetVertexCount(int32(vertices.size()));
        m_buffer.Commit();

        tbMatrix4 identity;
        tbMatrix4::Identity(&identity);
        glDisable(GL_BLEND);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        if (state == kBehindNearer || state == kHudStencil) DrawCover(identity, state);
        if (state == kBlended) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        } else if (state == kHudStencil) {
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_EQUAL, 0, 0xff);
            glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        } else if (state == kBehindNearer) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
        }

        tbKeptTexelDraw::SetEnabled(cut);
        tbKeptTexelDraw::Quads quads;
        quads.vertices = m_buffer.GetData();
        quads.stride = m_buffer.GetStride();
        quads.indexCount = int32(vertices.size()) / 4 * 6;
        quads.wvp = &identity;
        quads.texture = &texture;
        quads.nearest = nearest;
        tbKeptTexelDraw kept(quads);
        tbShader::GetAnimShader(false, false, false, kept.NoneClear(), false)->Bind();
        tbRenderDeviceGL::SetMatrix(identity);
        tbRenderDeviceGL::BindVertexBuffer(&m_buffer);
        tbRenderDeviceGL::BindTexture(0, &texture);
        tbRenderDeviceGL::SetTextureFilter(0, nearest ? GL_NEAREST : GL_LINEAR);
        tbRenderDeviceGL::BindIndexBuffer(device->GetQuadIndexBuffer());
        kept.Draw();
        tbKeptTexelDraw::SetEnabled(true);

        glDisable(GL_BLEND);
        glDisable(GL_STENCIL_TEST);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glDisable(GL_DEPTH_TEST);
        return tbGLTestContext::ReadPixels(0, 0, int32(w), int32(h));
    }

private:
    /// What lies nearer than the quads (a depth nearer than theirs), or what the HUD drew before
    /// them (its stencil count): an opaque block over part of the target.
    void DrawCover(const tbMatrix4& identity, State state) {
        if (state == kBehindNearer) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
        } else {
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_EQUAL, 0, 0xff);
            glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        }
        tbShader::GetAnimShader(false, false, false, true, false)->Bind();
        tbRenderDeviceGL::SetMatrix(identity);
        tbRenderDeviceGL::BindVertexBuffer(&m_coverBuffer);
        tbRenderDeviceGL::BindTexture(0, &m_cover);
        tbRenderDeviceGL::BindIndexBuffer(tbRenderDevice::GetInstance()->GetQuadIndexBuffer());
        tbRenderDeviceGL::DrawIndexedTriangles(0, 6);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_STENCIL_TEST);
    }

    tbVertexBuffer m_buffer;
    tbVertexBuffer m_coverBuffer;
    tbTexture m_cover;
    tbTexture m_texture;
};

TEST(tbKeptTexelDrawTest, CutQuadsDrawTheSamePixelsAsWholeOnes) {
    tbGLTestContext gl(800, 480);
    KeptTexelScene scene(4);
    const QuadPlace stretched = {40.0f, 30.0f, 680.0f, 430.0f, false};
    const QuadPlace offPixel = {37.37f, 21.61f, 613.9f, 402.25f, false};
    const QuadPlace mirrored = {52.5f, 44.5f, 567.5f, 397.5f, true};
    const QuadPlace shrunk = {300.2f, 200.7f, 311.6f, 211.1f, false};
    // Beyond the target's left edge, and over it by a pixel.
    const QuadPlace beyond = {-300.0f, 40.0f, -1.6f, 300.0f, false};
    const QuadPlace overTheEdge = {-300.0f, 40.0f, 0.7f, 300.0f, false};
    const struct {
        const char* what;
        Pattern pattern;
        bool nearest;
        State state;
        std::vector<QuadPlace> places;
        bool cuts;                ///< some quad is drawn inside boxes (or not at all)
        bool opaque;              ///< no texel is clear
        bool outOfSight = false;  ///< the draw is left out whole
    } cases[] = {
        {"strips, nearest", kStrips, true, kPlain, {stretched}, true, false},
        {"strips, nearest, off the pixel grid", kStrips, true, kBlended, {offPixel}, true, false},
        {"strips, bilinear, off the pixel grid, blended", kStrips, false, kBlended, {offPixel}, true, false},
        {"strips, bilinear, mirrored", kStrips, false, kPlain, {mirrored}, true, false},
        {"a dot, nearest, under the HUD's count", kDot, true, kHudStencil, {offPixel}, true, false},
        {"a dot, bilinear, behind a nearer block", kDot, false, kBehindNearer, {offPixel}, true, false},
        {"the corners, bilinear, blended", kCorners, false, kBlended, {offPixel}, true, false},
        {"the corners, nearest, mirrored, blended", kCorners, true, kBlended, {mirrored}, true, false},
        {"all clear", kEmpty, true, kPlain, {stretched}, true, false},
        {"solid, bilinear, blended", kSolid, false, kBlended, {offPixel}, false, true},
        {"solid, nearest, behind a nearer block", kSolid, true, kBehindNearer, {stretched}, false, true},
        {"strips, shrunk below a texel a pixel", kStrips, false, kBlended, {shrunk}, false, false},
        {"two quads in one draw, one cut, one too small to cut",
         kStrips,
         true,
         kBlended,
         {shrunk, offPixel},
         true,
         false},
        {"solid, beyond the target's edge", kSolid, true, kPlain, {beyond}, false, false, true},
        {"solid, over the target's edge by a pixel", kSolid, false, kBlended, {overTheEdge}, false, true},
        {"strips, one quad beyond the edge and one in sight", kStrips, true, kPlain, {beyond, stretched}, true, false},
    };
    for (const auto& c : cases) {
        const std::vector<uint32> empty = scene.Draw(kEmpty, c.nearest, c.state, c.places, false);
        const std::vector<uint32> whole = scene.Draw(c.pattern, c.nearest, c.state, c.places, false);
        tbKeptTexelDraw::ResetStats();
        const std::vector<uint32> cut = scene.Draw(c.pattern, c.nearest, c.state, c.places, true);
        const tbKeptTexelDraw::Stats& stats = tbKeptTexelDraw::GetStats();
        EXPECT_EQ(c.cuts, stats.cutQuads > 0) << c.what;
        EXPECT_EQ(c.opaque, stats.opaqueDraws > 0) << c.what;
        EXPECT_EQ(c.outOfSight, stats.outOfSight > 0) << c.what;
        ASSERT_EQ(whole.size(), cut.size());
        size_t differ = 0;
        for (size_t i = 0; i < whole.size(); ++i) {
            if (whole[i] != cut[i]) ++differ;
        }
        EXPECT_EQ(0u, differ) << c.what << ": pixels that differ";
        // The quads drew something: the comparison says nothing about a frame they left alone.
        if (c.pattern != kEmpty && !c.outOfSight) {
            EXPECT_NE(empty, whole) << c.what;
        }
    }
}

}  // namespace

}  // namespace tbKeptTexelDrawTests
