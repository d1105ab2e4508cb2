#include "world/tbLayerBatch.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "math/tbMathUtil.h"
#include "math/tbMatrix4.h"
#include "render/tbCamera.h"
#include "render/tbIndexBuffer.h"
#include "render/tbDrawCoverage.h"
#include "render/tbKeptPass.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderDeviceGL.h"
#include "render/tbRenderPass.h"
#include "render/tbShader.h"
#include "render/tbTexture.h"
#include "render/tbVertexBuffer.h"
#include "world/tbLayerOcclusion.h"

namespace {

/// Pixels: room for the rasteriser's snapping of vertices and the rounding of the transform.
constexpr f32 kEdgeSlack = 1.0f / 64.0f;
/// Window depth: far above both the 24-bit buffer's step and the rounding of the transform.
constexpr f32 kDepthSlack = 1.0f / 65536.0f;
/// Texels: sampling at a quad's very edge may round into the next texel.
constexpr f32 kTexelSlack = 1.0f / 64.0f;
/// Quads that cannot show are skipped only where the ones in a row hold at least
/// this many pixels; shorter gaps are drawn through, as a draw call of its own costs more.
constexpr int64 kGapPixels = 4096;
/// A pixel's centre from its lower left corner, in pixels.
constexpr f32 kCentreInPixel = 0.5f;
/// Bytes of a vertex's position and uv, the least the occlusion reads of one.
constexpr int32 kFlatVertexBytes = 5 * (int32)sizeof(f32);
/// The palette cycle's time runs in steps of 1/256: the shader's palette offset and the sequence
/// frame picked on the CPU both read the same stepped time, so the two never disagree.
constexpr f32 kCycleSteps = 256.0f;

f32 SteppedCycleTime(f32 cycleTime) { return std::floor(cycleTime * kCycleSteps) / kCycleSteps; }

struct Corner {
    f32 x, y, z;
};

/// Window position and depth of a vertex through the matrix (the shader's row vector times
/// the matrix), with w 1 where the matrix keeps it (checked by the caller).
Corner Project(const tbMatrix4& m, const f32* v, const GLint* viewport) {
    const f32 x = v[0] * m.m[0] + v[1] * m.m[1] + v[2] * m.m[2] + m.m[3];
    const f32 y = v[0] * m.m[4] + v[1] * m.m[5] + v[2] * m.m[6] + m.m[7];
    const f32 z = v[0] * m.m[8] + v[1] * m.m[9] + v[2] * m.m[10] + m.m[11];
    return {(x + 1.0f) * 0.5f * (f32)viewport[2] + (f32)viewport[0],
            (y + 1.0f) * 0.5f * (f32)viewport[3] + (f32)viewport[1], (z + 1.0f) * 0.5f};
}

/// What the shader makes of the texels a quad can sample.
enum TexelKind { kTexels_Mixed, kTexels_AllDiscarded, kTexels_NoneDiscarded };

int32 TexelIndex(f32 t, int32 size) {
    const f32 f = std::floor(t * (f32)size);
    if (f < 0.0f) return 0;
    if (f >= (f32)(size - 1)) return size - 1;
    return (int32)f;
}

/// Texels of the uv box, with a little more at each side, as the shader without the opaque
/// flag sees them: alpha 0 (palette index 0) is discarded. A palette's colour may be clear
/// too, so indexed texels are never said to be all kept.
TexelKind ClassifyTexels(const tbTexture* texture, f32 umin, f32 vmin, f32 umax, f32 vmax) {
    const uint8* data = texture->GetData();
    const int32 w = texture->GetWidth(), h = texture->GetHeight();
    const bool rgba = texture->GetFormat() == tbTexture::kFormat_RGBA8888;
    const bool indexed = texture->GetFormat() == tbTexture::kFormat_Index8;
    if (!data || w <= 0 || h <= 0 || (!rgba && !indexed)) return kTexels_Mixed;
    const f32 su = kTexelSlack / (f32)w, sv = kTexelSlack / (f32)h;
    const int32 x0 = TexelIndex(umin - su, w), x1 = TexelIndex(umax + su, w);
    const int32 y0 = TexelIndex(vmin - sv, h), y1 = TexelIndex(vmax + sv, h);
    bool anyClear = false, anyKept = false;
    for (int32 y = y0; y <= y1; ++y) {
        const uint8* row = data + size_t(y) * size_t(texture->GetPitch());
        for (int32 x = x0; x <= x1; ++x) {
            const bool clear = rgba ? row[size_t(x) * 4 + 3] == 0 : row[x] == 0;
            if (clear) {
                anyClear = true;
            } else {
                anyKept = true;
            }
            if (anyClear && anyKept) return kTexels_Mixed;
        }
    }
    if (!anyKept) return kTexels_AllDiscarded;
    return rgba ? kTexels_NoneDiscarded : kTexels_Mixed;
}

/// The layers' tiles: vertices 0 and 3 at opposite corners of a rectangle in one plane.
inline bool IsFlatRectangle(const f32* const* v) {
    return v[1][0] == v[3][0] && v[1][1] == v[0][1] && v[2][0] == v[0][0] && v[2][1] == v[3][1] && v[0][2] == v[1][2] &&
           v[0][2] == v[2][2] && v[0][2] == v[3][2];
}

/// Every pixel whose centre may fall inside the corners' box (reach), and those whose centre
/// surely does (sure), each cut to the clip.
inline void CoveredRects(const Corner& a, const Corner& b, const int32* clip, tbLayerOcclusion::Rect* reach,
                         tbLayerOcclusion::Rect* sure) {
    const f32 x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const f32 y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    const f32 zNear = std::min(a.z, b.z), zFar = std::max(a.z, b.z);
    *reach = {std::max(clip[0], (int32)std::ceil(x0 - kCentreInPixel - kEdgeSlack)),
              std::max(clip[1], (int32)std::ceil(y0 - kCentreInPixel - kEdgeSlack)),
              std::min(clip[2], (int32)std::floor(x1 - kCentreInPixel + kEdgeSlack)),
              std::min(clip[3], (int32)std::floor(y1 - kCentreInPixel + kEdgeSlack)), zNear - kDepthSlack};
    *sure = {std::max(clip[0], (int32)std::ceil(x0 - kCentreInPixel + kEdgeSlack)),
             std::max(clip[1], (int32)std::ceil(y0 - kCentreInPixel + kEdgeSlack)),
             std::min(clip[2], (int32)std::floor(x1 - kCentreInPixel - kEdgeSlack)),
             std::min(clip[3], (int32)std::floor(y1 - kCentreInPixel - kEdgeSlack)), zFar + kDepthSlack};
}

/// The uv box a quad can sample, as umin, vmin, umax, vmax.
inline void SampledUvBox(const f32* const* v, const Corner& a, const Corner& b, const tbLayerOcclusion::Rect& reach,
                         f32* box) {
    f32 umin = v[0][3], umax = v[0][3], vmin = v[0][4], vmax = v[0][4];
    const bool uvRectangle = v[1][3] == v[3][3] && v[1][4] == v[0][4] && v[2][3] == v[0][3] && v[2][4] == v[3][4] &&
                             a.x != b.x && a.y != b.y;
    if (uvRectangle) {
        // The uvs at the outermost pixel centres it may cover: a tile's edge on a
        // texel's edge samples its neighbour only where a centre lies on that edge.
        const f32 du = (v[3][3] - v[0][3]) / (b.x - a.x), dv = (v[3][4] - v[0][4]) / (b.y - a.y);
        const f32 ua = v[0][3] + ((f32)reach.x0 + kCentreInPixel - a.x) * du;
        const f32 ub = v[0][3] + ((f32)reach.x1 + kCentreInPixel - a.x) * du;
        const f32 va = v[0][4] + ((f32)reach.y0 + kCentreInPixel - a.y) * dv;
        const f32 vb = v[0][4] + ((f32)reach.y1 + kCentreInPixel - a.y) * dv;
        umin = std::min(ua, ub);
        umax = std::max(ua, ub);
        vmin = std::min(va, vb);
        vmax = std::max(va, vb);
    } else {
        for (int32 k = 1; k < 4; ++k) {
            umin = std::min(umin, v[k][3]);
            umax = std::max(umax, v[k][3]);
            vmin = std::min(vmin, v[k][4]);
            vmax = std::max(vmax, v[k][4]);
        }
    }
    box[0] = umin;
    box[1] = vmin;
    box[2] = umax;
    box[3] = vmax;
}

/// Tiles of one image often repeat the same uv box: weighed once a draw.
struct UvBoxMemo {
    f32 box[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    TexelKind kind = kTexels_Mixed;

    TexelKind Weigh(const tbTexture* texture, const f32* uv) {
        if (!(uv[0] == box[0] && uv[1] == box[1] && uv[2] == box[2] && uv[3] == box[3])) {
            kind = ClassifyTexels(texture, uv[0], uv[1], uv[2], uv[3]);
            for (int32 k = 0; k < 4; ++k) box[k] = uv[k];
        }
        return kind;
    }
};

}  // namespace

struct tbLayerBatch::ShownState {
    GLint viewport[4] = {0, 0, 0, 0};
    int32 clip[4] = {0, 0, 0, 0};  ///< the pixels the viewport and scissor leave, inclusive
    bool depthTest = false;
    bool writesDepth = false;
    bool discards = false;
    bool tintClears = false;
    bool tintKeeps = false;
    const uint8* inBase = nullptr;  ///< flags the quads the backdrop base holds (may be null)

    void Read(bool opaque, bool tintUsed, uint32 tint, bool addUsed, uint32 addColour);
};

void tbLayerBatch::ShownState::Read(bool opaque, bool tintUsed, uint32 tint, bool addUsed, uint32 addColour) {
    glGetIntegerv(GL_VIEWPORT, viewport);
    clip[0] = viewport[0];
    clip[1] = viewport[1];
    clip[2] = viewport[0] + viewport[2] - 1;
    clip[3] = viewport[1] + viewport[3] - 1;
    if (glIsEnabled(GL_SCISSOR_TEST)) {
        GLint box[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_SCISSOR_BOX, box);
        clip[0] = std::max(clip[0], (int32)box[0]);
        clip[1] = std::max(clip[1], (int32)box[1]);
        clip[2] = std::min(clip[2], (int32)(box[0] + box[2] - 1));
        clip[3] = std::min(clip[3], (int32)(box[1] + box[3] - 1));
    }
    GLint depthFunc = GL_LESS;
    GLboolean depthMask = GL_FALSE;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    depthTest = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE && (depthFunc == GL_LEQUAL || depthFunc == GL_LESS);
    writesDepth = depthTest && depthMask == GL_TRUE && glIsEnabled(GL_CULL_FACE) == GL_FALSE;
    // Without the opaque flag the shader throws away what ends with alpha 0; an added colour
    // with alpha of its own keeps every texel, a clear tint none.
    discards = !opaque && !(addUsed && (addColour >> 24) != 0);
    tintClears = tintUsed && (tint >> 24) == 0 && discards;
    tintKeeps = !tintUsed || (tint >> 24) != 0 || (addUsed && (addColour >> 24) != 0);
}

tbLayerBatch::tbLayerBatch() = default;

tbLayerBatch::~tbLayerBatch() = default;

void tbLayerBatch::GetPaletteCycle(f32* span, f32* length, f32* width) const {
    *width = (f32)(m_palette && m_palette->GetWidth() > 0 ? m_palette->GetWidth() : 1);
    *length = m_palette && m_palette->GetPaletteLength() > 0.0f ? m_palette->GetPaletteLength() : *width;
    *span = *length / *width - m_cycleStart / *width;
}

const tbTexture* tbLayerBatch::GetCurrentTexture() const {
    if (!m_sequence || m_sequenceCount == 0) return m_texture;
    if (m_animFrame >= 0) return m_sequence[uint32(m_animFrame) % m_sequenceCount];
    f32 span, length, width;
    GetPaletteCycle(&span, &length, &width);
    const f32 n = length - m_cycleStart;
    if (!(span > 0.0f) || !(n > 0.0f)) return m_sequence[0];
    const f32 q = SteppedCycleTime(m_cycleTime);
    int32 frame;
    if (q >= 0.0f) {
        const f32 r = q / span;
        frame = (int32)(n * (r - std::floor(r)));
    } else {
        const f32 r = std::fabs(q) / span;
        frame = (int32)(n - 1.0f) - (int32)(n * (r - std::floor(r)));
    }
    if (frame < 0) frame = 0;
    return m_sequence[uint32(frame) % m_sequenceCount];
}

void tbLayerBatch::Draw() {
    // A layer's draw tells the occlusion what this frame drew: one left unmade must not.
    if (tbKeptPass::IsOnlyTakingDown()) {
        tbKeptPass::CannotKeep();
        return;
    }
    const tbTexture* texture = GetCurrentTexture();
    if (!m_visible || !texture || !m_vertexBuffer || m_vertexCount == 0 || m_modeEnabled != 1) return;
    const tbRenderPass* pass = tbRenderPass::GetCurrent();
    if (!pass) return;
    tbCamera* camera = pass->GetCamera(m_cameraIndex);
    if (!camera) return;

    const bool tintUsed = m_tint != kNoTint;
    const bool addUsed = (m_addColor & 0x00FFFFFFu) != 0;
    const bool paletteUsed = !m_sequence && m_palette != nullptr;
    const bool paletteStart = m_cycleStart > 1.0f;
    m_program = tbShader::GetAnimShader(tintUsed, paletteStart, paletteUsed, m_opaque != 0, addUsed);
    if (!m_program) return;
    m_program->Bind();

    tbMatrix4 wvp;
    tbMatrix4::MultiplyNew(&wvp, m_transform, camera->GetViewProjection(pass->GetViewIndex()));
    tbRenderDeviceGL::SetMatrix(wvp);
    if (tintUsed) tbRenderDeviceGL::SetColorUniform("g_tint", m_tint);
    if (addUsed) tbRenderDeviceGL::SetColorUniform("g_addColor", m_addColor);

    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, 0, 0xFF);

    BindBuffers(texture, paletteUsed);
    // The backdrop base may already hold this layer's quads, painted on the CPU.
    static std::vector<uint8> s_inBase;
    tbBackdropBase::Layer layer;
    const bool based = tbBackdropBase::IsWatching() && FillBackdrop(wvp, texture, &layer) &&
                       tbBackdropBase::BeginLayerDraw(layer, &s_inBase);
    const uint8* inBase = based ? s_inBase.data() : nullptr;
    if (tbLayerOcclusion::IsEnabled()) {
        DrawShownQuads(wvp, texture, tintUsed, addUsed, inBase);
    } else if (inBase) {
        DrawQuadsNotInBase(inBase, wvp, texture, tintUsed);
    } else {
        DrawQuads(m_firstVertex, m_firstVertex + m_vertexCount / 4 * 4, wvp, texture, tintUsed);
    }
    if (based) tbBackdropBase::EndLayerDraw();

    glStencilFunc(GL_ALWAYS, 0, 0);
    glDisable(GL_STENCIL_TEST);
    tbRenderDeviceGL::SetTextureFilter(0, GL_LINEAR);
    if (paletteUsed) tbRenderDeviceGL::SetTextureFilter(1, GL_LINEAR);
}

void tbLayerBatch::BindBuffers(const tbTexture* texture, bool paletteUsed) {
    tbRenderDeviceGL::BindVertexBuffer(m_vertexBuffer);
    tbRenderDeviceGL::BindIndexBuffer(tbRenderDevice::GetInstance()->GetQuadIndexBuffer());
    tbRenderDeviceGL::BindTexture(0, texture);
    tbRenderDeviceGL::SetTextureFilter(0, GL_NEAREST);
    if (!paletteUsed) return;
    tbRenderDeviceGL::BindTexture(1, m_palette);
    tbRenderDeviceGL::SetTextureFilter(1, GL_NEAREST);
    f32 span, length, width;
    GetPaletteCycle(&span, &length, &width);
    // An empty or negative span would never let the cycle time come back into range.
    if (span > 0.0f && m_cycleTime > span) m_cycleTime = std::fmod(m_cycleTime, span);
    glUniform4f(tbShader::GetUniformLocation("g_paletteData"), 1.0f - m_cycleStart / width,
                SteppedCycleTime(m_cycleTime), span, 0.0f);
}

void tbLayerBatch::DrawQuadsNotInBase(const uint8* inBase, const tbMatrix4& wvp, const tbTexture* texture,
                                      bool tintUsed) const {
    const int32 quads = m_vertexCount / 4;
    for (int32 q = 0; q < quads;) {
        if (inBase[q]) {
            ++q;
            continue;
        }
        int32 end = q;
        while (end < quads && !inBase[end]) ++end;
        DrawQuads(m_firstVertex + q * 4, m_firstVertex + end * 4, wvp, texture, tintUsed);
        q = end;
    }
}

bool tbLayerBatch::FillBackdrop(const tbMatrix4& wvp, const tbTexture* texture, tbBackdropBase::Layer* layer) const {
    const bool paletteUsed = !m_sequence && m_palette != nullptr;
    if (!texture || !m_vertexBuffer || m_tint != kNoTint || (m_addColor & 0x00FFFFFFu) != 0 || paletteUsed)
        return false;
    const tbShader* program = tbShader::GetAnimShader(false, m_cycleStart > 1.0f, false, m_opaque != 0, false);
    const tbIndexBuffer* quads = tbRenderDevice::GetInstance()->GetQuadIndexBuffer();
    if (!program || !quads) return false;
    layer->object = this;
    layer->texture = texture;
    layer->discards = m_opaque == 0;
    layer->wvp = wvp;
    layer->vertices = (const uint8*)m_vertexBuffer->GetData();
    layer->stride = m_vertexBuffer->GetStride();
    layer->firstVertex = m_firstVertex;
    layer->vertexCount = m_vertexCount / 4 * 4;
    layer->program = program->GetProgram();
    layer->vertexBuffer = m_vertexBuffer->GetGLBuffer();
    layer->indexBuffer = quads->GetGLBuffer();
    return true;
}

bool tbLayerBatch::DescribeBackdrop(const tbRenderPass& pass, tbBackdropBase::Layer* layer) const {
    const tbTexture* texture = GetCurrentTexture();
    if (!m_visible || !texture || !m_vertexBuffer || m_vertexCount < 4 || m_modeEnabled != 1) return false;
    tbCamera* camera = pass.GetCamera(m_cameraIndex);
    if (!camera) return false;
    tbMatrix4 wvp;
    tbMatrix4::MultiplyNew(&wvp, m_transform, camera->GetViewProjection(pass.GetViewIndex()));
    return FillBackdrop(wvp, texture, layer);
}

void tbLayerBatch::DrawQuads(int32 first, int32 end, const tbMatrix4& wvp, const tbTexture* texture,
                             bool tintUsed) const {
    tbRenderDeviceGL::DrawIndexedTriangles(first / 4 * 6, (end - first) / 4 * 6);
    if (tbDrawCoverage::IsOn()) {
        tbDrawCoverage::AddQuads(
            tbDrawCoverage::Quads(m_name, wvp, texture)
                .Vertices(m_vertexBuffer->GetData(), m_vertexBuffer->GetStride(), first, end - first)
                .Discards(m_opaque == 0)
                .Indexed(texture->GetFormat() == tbTexture::kFormat_Index8)
                .TintAlpha(tintUsed ? m_tint >> 24 : 255u)
                .Blending(glIsEnabled(GL_BLEND) == GL_TRUE));
    }
}

void tbLayerBatch::DrawShownQuads(const tbMatrix4& wvp, const tbTexture* texture, bool tintUsed, bool addUsed,
                                  const uint8* inBase) {
    const tbRenderPass* pass = tbRenderPass::GetCurrent();
    tbLayerOcclusion::BeginDraw(tbRenderDevice::GetInstance()->GetFrameNumber(), pass, pass->GetViewIndex(),
                                pass->GetTargetIndex(), this);
    const uint8* vertices = (const uint8*)m_vertexBuffer->GetData();
    const int32 stride = m_vertexBuffer->GetStride();
    const int32 first = m_firstVertex, end = m_firstVertex + m_vertexCount / 4 * 4;
    // Only plain 2D placements are weighed: no rotation, no perspective.
    const bool flat = vertices && stride >= kFlatVertexBytes && wvp.m[1] == 0.0f && wvp.m[4] == 0.0f &&
                      wvp.m[12] == 0.0f && wvp.m[13] == 0.0f && wvp.m[14] == 0.0f && wvp.m[15] == 1.0f;
    if (!flat) {
        DrawQuads(first, end, wvp, texture, tintUsed);
        return;
    }
    ShownState state;
    state.Read(m_opaque != 0, tintUsed, m_tint, addUsed, m_addColor);
    state.inBase = inBase;
    DrawShownRuns(first, end, wvp, texture, tintUsed, state);
}

void tbLayerBatch::DrawShownRuns(int32 first, int32 end, const tbMatrix4& wvp, const tbTexture* texture, bool tintUsed,
                                 const ShownState& state) {
    const uint8* inBase = state.inBase;
    const uint8* vertices = (const uint8*)m_vertexBuffer->GetData();
    const int32 stride = m_vertexBuffer->GetStride();
    int32 runStart = -1;  // first vertex of the quads to draw, -1 for none yet
    int32 runEnd = -1;    // one past the last quad that must be drawn
    int64 gapPixels = 0;  // pixels of the quads skipped since runEnd
    UvBoxMemo memo;
    uint32 gapQuads = 0, skipped = 0;  // quads skipped in a gap so far, and in the draw
    for (int32 q = first; q < end; q += 4) {
        if (inBase && inBase[(q - first) / 4]) {
            // Painted already: never drawn through, even in a short gap.
            gapPixels += kGapPixels;
            continue;
        }
        const f32* v[4];
        for (int32 k = 0; k < 4; ++k) v[k] = (const f32*)(vertices + size_t(q + k) * size_t(stride));
        bool shows = true;
        int64 pixels = 0;
        if (IsFlatRectangle(v)) {
            const Corner a = Project(wvp, v[0], state.viewport), b = Project(wvp, v[3], state.viewport);
            tbLayerOcclusion::Rect reach, sure;
            CoveredRects(a, b, state.clip, &reach, &sure);
            pixels = reach.x0 > reach.x1 || reach.y0 > reach.y1
                         ? 0
                         : int64(reach.x1 - reach.x0 + 1) * int64(reach.y1 - reach.y0 + 1);
            TexelKind texels = kTexels_NoneDiscarded;
            if (state.discards && pixels > 0) {
                f32 uv[4];
                SampledUvBox(v, a, b, reach, uv);
                texels = memo.Weigh(texture, uv);
            }
            const f32 zNear = std::min(a.z, b.z), zFar = std::max(a.z, b.z);
            if (pixels == 0 || state.tintClears || texels == kTexels_AllDiscarded ||
                (state.depthTest && tbLayerOcclusion::IsHidden(reach))) {
                shows = false;
            } else if (state.writesDepth && state.tintKeeps && (!state.discards || texels == kTexels_NoneDiscarded) &&
                       zNear > kDepthSlack && zFar < 1.0f - kDepthSlack) {
                // (Between the near and far planes: a quad cut away there writes nothing.)
                tbLayerOcclusion::Add(sure);
            }
        }
        if (!shows) {
            gapPixels += pixels;
            if (pixels > 0) ++gapQuads;
            continue;
        }
        if (runStart < 0) {
            runStart = q;
            skipped += gapQuads;
        } else if (gapPixels >= kGapPixels) {
            DrawQuads(runStart, runEnd, wvp, texture, tintUsed);
            runStart = q;
            skipped += gapQuads;
        }
        runEnd = q + 4;
        gapPixels = 0;
        gapQuads = 0;
    }
    if (runStart >= 0) DrawQuads(runStart, runEnd, wvp, texture, tintUsed);
    tbLayerOcclusion::CountSkipped(skipped + gapQuads);
}
