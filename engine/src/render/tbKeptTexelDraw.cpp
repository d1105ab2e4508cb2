#include "render/tbKeptTexelDraw.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "math/tbMatrix4.h"
#include "render/tbRenderDeviceGL.h"
#include "render/tbTexture.h"

bool tbKeptTexelDraw::s_enabled = true;
tbKeptTexelDraw::Stats tbKeptTexelDraw::s_stats;

namespace {

/// Texels: a pixel centre's coordinate next to a texel edge may round into the next texel.
constexpr double kSampleSlack = 1.0 / 64.0;
/// A quad is cut only where its boxes leave out at least this many pixels, and two boxes
/// are drawn as one where that leaves out fewer: a draw call of its own costs more.
constexpr int64 kCutGapPixels = 4096;
/// Texels looked at per quad at most; larger footprints are drawn as they are.
constexpr int64 kMaxTexels = 1 << 18;
constexpr double kHuge = 1e30;

struct Box {
    int32 x0, y0, x1, y1;  ///< inclusive pixels
};

/// A run of pixels or texels along one axis, both ends included; -1, -1 for none.
struct TexelSpan {
    int32 first, last;
};

/// How a texture's texels are laid out: bytes per texel, and the byte whose 0 marks a clear one.
struct TexelLayout {
    int32 bytes;
    int32 keyByte;
};

/// Per quad of the draw being weighed: its boxes in s_boxes (count -1: drawn whole).
struct QuadBoxes {
    int32 first;
    int32 count;
};
std::vector<QuadBoxes> s_quadBoxes;
std::vector<Box> s_boxes;

/// Of one texture and key byte, per texel row: its first and last texel not clear (-1 for
/// none) and whether none is clear. A figure's texture is asked every frame, mostly whole.
struct RowSummary {
    int32 width = 0, height = 0;
    std::vector<int32> first, last;
    std::vector<uint8> full;
};
typedef std::unordered_map<const tbTexture*, RowSummary> Summaries;
/// Made on first use and kept to the end: textures that outlive everything else forget
/// themselves here as they go.
Summaries* SummariesFor(int32 keyByte) {
    static Summaries* const s_summaries = new Summaries[2];
    return &s_summaries[keyByte == 0 ? 0 : 1];
}

int64 Area(const Box& b) { return b.x0 > b.x1 || b.y0 > b.y1 ? 0 : int64(b.x1 - b.x0 + 1) * int64(b.y1 - b.y0 + 1); }

Box Union(const Box& a, const Box& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

/// Window x and y of a vertex through a flat matrix (the shader's row vector times the matrix).
void Project(const tbMatrix4& m, const f32* v, const GLint* viewport, double* x, double* y) {
    const double cx = double(v[0]) * m.m[0] + double(v[1]) * m.m[1] + double(v[2]) * m.m[2] + m.m[3];
    const double cy = double(v[0]) * m.m[4] + double(v[1]) * m.m[5] + double(v[2]) * m.m[6] + m.m[7];
    *x = (cx + 1.0) * 0.5 * viewport[2] + viewport[0];
    *y = (cy + 1.0) * 0.5 * viewport[3] + viewport[1];
}

int32 Clamp(double t, int32 size) {
    const double f = std::floor(t);
    if (f < 0.0) return 0;
    if (f > double(size - 1)) return size - 1;
    return int32(f);
}

/// The pixels whose centres may lie where texture coordinate t (running linearly from ta at
/// window position a to tb at b) is within [lo, hi], a pixel to spare at each side; the
/// quad's own pixels where t does not change along it.
TexelSpan PixelSpan(double a, double b, double ta, double tb, double lo, double hi) {
    double p0 = std::min(a, b), p1 = std::max(a, b);
    if (ta != tb) {
        const double pa = a + (lo - ta) * (b - a) / (tb - ta);
        const double pb = a + (hi - ta) * (b - a) / (tb - ta);
        p0 = std::max(p0, std::min(pa, pb));
        p1 = std::min(p1, std::max(pa, pb));
    }
    return {int32(std::ceil(p0 - 0.5)) - 1, int32(std::floor(p1 - 0.5)) + 1};
}

/// Widens `kept` (-1, -1 for none so far) to the first and last texel among a row's `columns`
/// whose key byte is not 0; true when some texel there is clear. Sixteen bytes at a time: a
/// figure's texels are looked at on every draw.
bool KeptSpan(const uint8* row, TexelSpan columns, TexelLayout texel, TexelSpan* kept) {
    const int32 texelBytes = texel.bytes, keyByte = texel.keyByte, c1 = columns.last;
    int32* first = &kept->first;
    int32* last = &kept->last;
    bool anyClear = false;
    int32 c = columns.first;
#if defined(__SSE2__)
    const int32 lanes = 16 / texelBytes;
    const __m128i zero = _mm_setzero_si128();
    const __m128i key = texelBytes == 4 ? _mm_set1_epi32(int32(0xffu << (8 * keyByte))) : _mm_set1_epi8(-1);
    const uint32 all = (1u << lanes) - 1u;
    for (; c + lanes - 1 <= c1; c += lanes) {
        const __m128i v = _mm_and_si128(_mm_loadu_si128((const __m128i*)(row + size_t(c) * size_t(texelBytes))), key);
        // One bit a texel: set where it is clear.
        const uint32 clear = texelBytes == 4 ? uint32(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(v, zero))))
                                             : uint32(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)));
        const uint32 keptBits = ~clear & all;
        if (clear) anyClear = true;
        if (!keptBits) continue;
        if (*first < 0) *first = c + __builtin_ctz(keptBits);
        *last = c + 31 - __builtin_clz(keptBits);
    }
#endif
    for (; c <= c1; ++c) {
        if (row[size_t(c) * size_t(texelBytes) + size_t(keyByte)] != 0) {
            if (*first < 0) *first = c;
            *last = c;
        } else {
            anyClear = true;
        }
    }
    return anyClear;
}

/// The texture's row summary for the key byte (alpha 3 or index 0), made on first use.
const RowSummary& Summary(const tbTexture* texture, TexelLayout texel) {
    RowSummary& summary = (*SummariesFor(texel.keyByte))[texture];
    const int32 w = texture->GetWidth(), h = texture->GetHeight();
    if (summary.width == w && summary.height == h && !summary.full.empty()) return summary;
    summary.width = w;
    summary.height = h;
    summary.first.assign(size_t(h), -1);
    summary.last.assign(size_t(h), -1);
    summary.full.assign(size_t(h), 0);
    for (int32 r = 0; r < h; ++r) {
        const uint8* row = texture->GetData() + size_t(r) * size_t(texture->GetPitch());
        TexelSpan kept = {-1, -1};
        const bool clear = KeptSpan(row, {0, w - 1}, texel, &kept);
        summary.first[size_t(r)] = kept.first;
        summary.last[size_t(r)] = kept.last;
        summary.full[size_t(r)] = clear ? 0 : 1;
    }
    return summary;
}

/// Whether every vertex of the quads lies outside the viewport and scissor box, on the same side
/// (a pixel to spare): then no fragment of them is made, and the draw changes nothing.
bool QuadsOutOfSight(const tbKeptTexelDraw::Quads& quads, const GLint* viewport) {
    const tbMatrix4& m = *quads.wvp;
    double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
    const int32 first = quads.firstIndex / 6 * 4, end = first + quads.indexCount / 6 * 4;
    for (int32 i = first; i < end; ++i) {
        const f32* v = (const f32*)((const uint8*)quads.vertices + size_t(i) * size_t(quads.stride));
        const double w = double(v[0]) * m.m[12] + double(v[1]) * m.m[13] + double(v[2]) * m.m[14] + m.m[15];
        if (!(w > 1e-6)) return false;
        const double cx = (double(v[0]) * m.m[0] + double(v[1]) * m.m[1] + double(v[2]) * m.m[2] + m.m[3]) / w;
        const double cy = (double(v[0]) * m.m[4] + double(v[1]) * m.m[5] + double(v[2]) * m.m[6] + m.m[7]) / w;
        x0 = std::min(x0, (cx + 1.0) * 0.5 * viewport[2] + viewport[0]);
        x1 = std::max(x1, (cx + 1.0) * 0.5 * viewport[2] + viewport[0]);
        y0 = std::min(y0, (cy + 1.0) * 0.5 * viewport[3] + viewport[1]);
        y1 = std::max(y1, (cy + 1.0) * 0.5 * viewport[3] + viewport[1]);
    }
    double cx0 = viewport[0], cy0 = viewport[1], cx1 = viewport[0] + viewport[2], cy1 = viewport[1] + viewport[3];
    if (glIsEnabled(GL_SCISSOR_TEST)) {
        GLint box[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_SCISSOR_BOX, box);
        cx0 = std::max(cx0, double(box[0]));
        cy0 = std::max(cy0, double(box[1]));
        cx1 = std::min(cx1, double(box[0] + box[2]));
        cy1 = std::min(cy1, double(box[1] + box[3]));
    }
    return x1 < cx0 - 1.0 || x0 > cx1 + 1.0 || y1 < cy0 - 1.0 || y0 > cy1 + 1.0;
}

/// The texture's rows as the weighing reads them.
struct TextureRows {
    const RowSummary& summary;
    const uint8* texels;
    TexelLayout texel;
    int32 width, height, pitch;
    /// The row's texels among `columns` not clear, from the summary where it can say; true when
    /// one there is clear.
    bool Span(int32 r, TexelSpan columns, TexelSpan* kept) const {
        if (summary.full[size_t(r)]) {
            *kept = columns;
            return false;
        }
        if (columns.first == 0 && columns.last == width - 1) {
            *kept = {summary.first[size_t(r)], summary.last[size_t(r)]};
            return true;
        }
        return KeptSpan(texels + size_t(r) * size_t(pitch), columns, texel, kept);
    }
};

/// One quad as the weighing reads it: its corners 0 and 3 on screen and in the texture, and the
/// texels its pixels can sample.
struct QuadFootprint {
    double ax, ay, bx, by;
    double ua, ub, va, vb;
    int32 c0, c1, r0, r1;
};

/// Flat: no rotation, no perspective.
bool IsFlat(const tbMatrix4& m) {
    return m.m[1] == 0.0f && m.m[4] == 0.0f && m.m[12] == 0.0f && m.m[13] == 0.0f && m.m[14] == 0.0f && m.m[15] == 1.0f;
}

/// Reads the draw's quad `q`; false where it is no axis-aligned rectangle or samples more
/// texels than are looked at. `reach` is how far off its position a sample weighs texels.
bool ReadFootprint(const tbKeptTexelDraw::Quads& quads, int32 q, const GLint* viewport, const TextureRows& rows,
                   double reach, QuadFootprint* f) {
    const f32* v[4];
    for (int32 k = 0; k < 4; ++k)
        v[k] = (const f32*)((const uint8*)quads.vertices + size_t(q * 4 + k) * size_t(quads.stride));
    const bool rectangle = v[1][0] == v[3][0] && v[1][1] == v[0][1] && v[2][0] == v[0][0] && v[2][1] == v[3][1] &&
                           v[1][3] == v[3][3] && v[1][4] == v[0][4] && v[2][3] == v[0][3] && v[2][4] == v[3][4];
    if (!rectangle) return false;
    Project(*quads.wvp, v[0], viewport, &f->ax, &f->ay);
    Project(*quads.wvp, v[3], viewport, &f->bx, &f->by);
    f->ua = v[0][3];
    f->ub = v[3][3];
    f->va = v[0][4];
    f->vb = v[3][4];
    const int32 tw = rows.width, th = rows.height;
    const int32 spill = reach > 0 ? 1 : 0;
    f->c0 = Clamp(std::min(f->ua, f->ub) * tw - reach - kSampleSlack, tw);
    f->c1 = std::min(tw - 1, Clamp(std::max(f->ua, f->ub) * tw - reach + kSampleSlack, tw) + spill);
    f->r0 = Clamp(std::min(f->va, f->vb) * th - reach - kSampleSlack, th);
    f->r1 = std::min(th - 1, Clamp(std::max(f->va, f->vb) * th - reach + kSampleSlack, th) + spill);
    return int64(f->c1 - f->c0 + 1) * int64(f->r1 - f->r0 + 1) <= kMaxTexels;
}

/// A quad too small to gain from boxes: only whether any texel it samples is clear, and any kept.
void WeighSmallQuad(const TextureRows& rows, const QuadFootprint& f, bool* anyClear, bool* anyKept) {
    for (int32 r = f.r0; r <= f.r1 && !(*anyKept && *anyClear); ++r) {
        TexelSpan kept = {-1, -1};
        if (rows.Span(r, {f.c0, f.c1}, &kept)) *anyClear = true;
        if (kept.first >= 0) *anyKept = true;
    }
}

/// The pixels that may sample texel row `r`'s kept texels `row`; at the footprint's edge the
/// clamp to the texture's edge carries them to the quad's edge.
Box RowBox(const TextureRows& rows, const QuadFootprint& f, int32 r, TexelSpan row, double reach) {
    const int32 tw = rows.width, th = rows.height;
    const double ulo = row.first == f.c0 ? -kHuge : (row.first - reach - kSampleSlack) / tw;
    const double uhi = row.last == f.c1 ? kHuge : (row.last + 1 + reach + kSampleSlack) / tw;
    const double vlo = r == f.r0 ? -kHuge : (r - reach - kSampleSlack) / th;
    const double vhi = r == f.r1 ? kHuge : (r + 1 + reach + kSampleSlack) / th;
    const TexelSpan xs = PixelSpan(f.ax, f.bx, f.ua, f.ub, ulo, uhi);
    const TexelSpan ys = PixelSpan(f.ay, f.by, f.va, f.vb, vlo, vhi);
    return {xs.first, ys.first, xs.last, ys.last};
}

/// Appends the quad's boxes to s_boxes from `first` on, a box per run of rows with kept texels,
/// and returns the pixels they hold; `anyClear` is set where a texel it samples is clear.
int64 CutQuad(const TextureRows& rows, const QuadFootprint& f, double reach, int32 first, bool* anyClear) {
    int64 kept = 0;
    for (int32 r = f.r0; r <= f.r1; ++r) {
        TexelSpan row = {-1, -1};
        if (rows.Span(r, {f.c0, f.c1}, &row)) *anyClear = true;
        if (row.first < 0) continue;
        const Box box = RowBox(rows, f, r, row, reach);
        if (Area(box) == 0) continue;
        // Rows come in order along y (either way): a box meeting the last, or close
        // enough to it, joins it.
        if (int32(s_boxes.size()) > first) {
            Box& last = s_boxes.back();
            const Box joined = Union(last, box);
            const bool meets = box.y0 <= last.y1 + 1 && box.y1 >= last.y0 - 1;
            if (meets || Area(joined) - Area(last) - Area(box) < kCutGapPixels) {
                kept += Area(joined) - Area(last);
                last = joined;
                continue;
            }
        }
        kept += Area(box);
        s_boxes.push_back(box);
    }
    return kept;
}

}  // namespace

void tbKeptTexelDraw::Forget(const tbTexture* texture) {
    for (const int32 keyByte : {0, 3}) SummariesFor(keyByte)->erase(texture);
}

tbKeptTexelDraw::tbKeptTexelDraw(const Quads& quads) : m_quads(quads) {
    s_quadBoxes.clear();
    s_boxes.clear();
    const tbTexture* texture = quads.texture;
    if (!s_enabled || !quads.vertices || quads.stride < 12 || !quads.wvp || quads.indexCount < 6 ||
        quads.indexCount % 6 != 0 || quads.firstIndex % 6 != 0 || !tbRenderDeviceGL::IsSoftwareRasteriser()) {
        return;
    }
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (QuadsOutOfSight(quads, viewport)) {
        m_outOfSight = true;
        ++s_stats.outOfSight;
        return;
    }
    if (!texture || !texture->GetData() || quads.stride < 20) return;
    const int32 format = texture->GetFormat();
    if (format != tbTexture::kFormat_RGBA8888 && format != tbTexture::kFormat_Index8) return;
    if (!IsFlat(*quads.wvp)) return;
    const TexelLayout texel = {format == tbTexture::kFormat_RGBA8888 ? 4 : 1,
                               format == tbTexture::kFormat_RGBA8888 && !quads.indexed ? 3 : 0};
    const TextureRows rows = {Summary(texture, texel), texture->GetData(),   texel,
                              texture->GetWidth(),     texture->GetHeight(), texture->GetPitch()};
    // A bilinear sample weighs the texel pair either side of its position, half a texel off.
    const double reach = quads.nearest ? 0.0 : 0.5;

    bool anyClear = false;
    const int32 firstQuad = quads.firstIndex / 6, quadCount = quads.indexCount / 6;
    for (int32 q = 0; q < quadCount; ++q) {
        QuadFootprint f;
        if (!ReadFootprint(quads, firstQuad + q, viewport, rows, reach, &f)) return;
        const TexelSpan quadX = PixelSpan(f.ax, f.bx, 0.0, 0.0, 0.0, 0.0);
        const TexelSpan quadY = PixelSpan(f.ay, f.by, 0.0, 0.0, 0.0, 0.0);
        const Box whole = {quadX.first, quadY.first, quadX.last, quadY.last};
        const int32 first = int32(s_boxes.size());
        if (Area(whole) < kCutGapPixels) {
            bool anyKept = false;
            WeighSmallQuad(rows, f, &anyClear, &anyKept);
            if (!anyKept) m_anyCut = true;
            s_quadBoxes.push_back({first, anyKept ? -1 : 0});
            continue;
        }
        const int64 kept = CutQuad(rows, f, reach, first, &anyClear);
        int32 count = int32(s_boxes.size()) - first;
        if (count > 0 && kept > Area(whole) - kCutGapPixels) {
            s_boxes.resize(size_t(first));
            count = -1;
        }
        if (count >= 0) m_anyCut = true;
        s_quadBoxes.push_back({first, count});
    }
    m_weighed = true;
    m_noneClear = !anyClear;
    if (m_noneClear) ++s_stats.opaqueDraws;
}

void tbKeptTexelDraw::Draw() {
    if (m_outOfSight) return;
    if (!m_weighed || !m_anyCut) {
        tbRenderDeviceGL::DrawIndexedTriangles(m_quads.firstIndex, m_quads.indexCount);
        return;
    }
    const int32 firstQuad = m_quads.firstIndex / 6, quadCount = m_quads.indexCount / 6;
    const GLboolean scissorOn = glIsEnabled(GL_SCISSOR_TEST);
    GLint scissor[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    const Box clip = scissorOn ? Box{scissor[0], scissor[1], scissor[0] + scissor[2] - 1, scissor[1] + scissor[3] - 1}
                               : Box{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};
    if (!scissorOn) glEnable(GL_SCISSOR_TEST);
    for (int32 q = 0; q < quadCount;) {
        const QuadBoxes& cut = s_quadBoxes[size_t(q)];
        if (cut.count < 0) {
            // A run of quads drawn whole, in one call and inside the draw's own scissor.
            int32 end = q;
            while (end < quadCount && s_quadBoxes[size_t(end)].count < 0) ++end;
            glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
            if (!scissorOn) glDisable(GL_SCISSOR_TEST);
            tbRenderDeviceGL::DrawIndexedTriangles((firstQuad + q) * 6, (end - q) * 6);
            if (!scissorOn) glEnable(GL_SCISSOR_TEST);
            q = end;
            continue;
        }
        ++s_stats.cutQuads;
        for (int32 i = 0; i < cut.count; ++i) {
            const Box& b = s_boxes[size_t(cut.first + i)];
            const Box c = {std::max(b.x0, clip.x0), std::max(b.y0, clip.y0), std::min(b.x1, clip.x1),
                           std::min(b.y1, clip.y1)};
            if (Area(c) == 0) continue;
            glScissor(c.x0, c.y0, c.x1 - c.x0 + 1, c.y1 - c.y0 + 1);
            tbRenderDeviceGL::DrawIndexedTriangles((firstQuad + q) * 6, 6);
            ++s_stats.boxes;
        }
        ++q;
    }
    glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
    if (!scissorOn) glDisable(GL_SCISSOR_TEST);
}
