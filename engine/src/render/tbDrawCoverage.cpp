#include "render/tbDrawCoverage.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "math/tbMatrix4.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbTexture.h"

bool tbDrawCoverage::s_on = false;
std::vector<tbDrawCoverage::Row> tbDrawCoverage::s_rows;

namespace {

int32 s_width = 0;
int32 s_height = 0;
/// Per target and pixel, the newest of its writes since its last opaque one (an index into
/// s_writes), and the window depth the reported draws left there (1, the clear value, at first).
struct CoverageBuffers {
    std::vector<int32> head;
    std::vector<f32> depth;
    std::vector<uint8> stencil;
};
std::map<uint32, CoverageBuffers> s_coverageBuffers;

struct Write {
    int32 row;
    int32 next;
};
std::vector<Write> s_writes;

int32 FindRow(std::vector<tbDrawCoverage::Row>& rows, const char* name) {
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].m_name == name) return int32(i);
    }
    rows.push_back(tbDrawCoverage::Row());
    rows.back().m_name = name;
    return int32(rows.size() - 1);
}

/// Window position of a vertex through the matrix (the shader's row vector times the matrix).
void Project(const tbMatrix4& m, const f32* v, const GLint* viewport, f32* sx, f32* sy, f32* sz) {
    const f32 x = v[0] * m.m[0] + v[1] * m.m[1] + v[2] * m.m[2] + m.m[3];
    const f32 y = v[0] * m.m[4] + v[1] * m.m[5] + v[2] * m.m[6] + m.m[7];
    const f32 w = v[0] * m.m[12] + v[1] * m.m[13] + v[2] * m.m[14] + m.m[15];
    const f32 z = v[0] * m.m[8] + v[1] * m.m[9] + v[2] * m.m[10] + m.m[11];
    const f32 iw = w != 0.0f ? 1.0f / w : 1.0f;
    *sz = (z * iw + 1.0f) * 0.5f;
    *sx = (x * iw + 1.0f) * 0.5f * (f32)viewport[2] + (f32)viewport[0];
    *sy = (y * iw + 1.0f) * 0.5f * (f32)viewport[3] + (f32)viewport[1];
}

int32 Texel(f32 t, int32 size) {
    int32 i = (int32)std::floor(t * (f32)size);
    if (i < 0) i = 0;
    if (i >= size) i = size - 1;
    return i;
}

/// Pixels: a pixel's centre from its lower left corner.
constexpr f32 kCoverageCentreInPixel = 0.5f;
/// Alpha of a texel nothing shows through.
constexpr uint32 kFullAlpha = 255u;
/// The stencil's highest value: an increment stops there.
constexpr uint8 kStencilMax = 255;
/// Room for a row's label: the draw's name, its pass and its target.
constexpr size_t kLabelSize = 96;

/// The GL state a draw's pixels are tested against, read once a draw.
struct PixelTests {
    GLint viewport[4] = {0, 0, 0, 0};
    bool stencilTest = false;
    GLint stencilFunc = GL_ALWAYS, stencilRef = 0, stencilPass = GL_KEEP;
    GLboolean depthWrite = GL_FALSE;
    bool depthTest = false;
};

PixelTests ReadPixelTests(int32 width, int32 height) {
    PixelTests tests;
    tests.stencilTest = glIsEnabled(GL_STENCIL_TEST) == GL_TRUE;
    glGetIntegerv(GL_STENCIL_FUNC, &tests.stencilFunc);
    glGetIntegerv(GL_STENCIL_REF, &tests.stencilRef);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &tests.stencilPass);
    tests.viewport[2] = width;
    tests.viewport[3] = height;
    glGetIntegerv(GL_VIEWPORT, tests.viewport);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &tests.depthWrite);
    tests.depthTest = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
    return tests;
}

/// Where a draw's pixels read their alpha; null texels where it cannot be read.
struct TexelSource {
    const uint8* texels = nullptr;
    int32 width = 0, height = 0, pitch = 0;
    bool rgba = false;
};

TexelSource TexelSourceOf(const tbDrawCoverage::Quads& quads) {
    TexelSource source;
    const tbTexture* texture = quads.texture;
    if (texture) {
        source.texels = texture->GetData();
        source.width = texture->GetWidth();
        source.height = texture->GetHeight();
        source.pitch = texture->GetPitch();
        source.rgba = texture->GetFormat() == tbTexture::kFormat_RGBA8888;
    }
    if (!source.texels || (!source.rgba && !quads.indexed)) source.texels = nullptr;
    return source;
}

/// The pass's place in the listed passes, for the row's label.
int32 PlaceOfCurrentPass() {
    int32 place = 0;
    for (const tbRenderPass* p = tbRenderPass::GetFirstListed(); p && p != tbRenderPass::GetCurrent();
         p = p->GetNextListed())
        ++place;
    return place;
}

CoverageBuffers& BuffersOf(uint32 target) {
    CoverageBuffers& buffers = s_coverageBuffers[target];
    if (buffers.head.empty()) {
        buffers.head.assign(size_t(s_width) * size_t(s_height), -1);
        buffers.depth.assign(size_t(s_width) * size_t(s_height), 1.0f);
        buffers.stencil.assign(size_t(s_width) * size_t(s_height), 0);
    }
    return buffers;
}

/// A quad's two opposite window corners and the pixels whose centres it covers,
/// [px0, px1) by [py0, py1), cut to the window.
struct QuadSpan {
    f32 ax, ay, az, bx, by, bz;
    int32 px0, px1, py0, py1;
};

/// False for a quad without area in the window.
inline bool SpanOf(const tbMatrix4& wvp, const f32* a, const f32* b, const GLint* viewport, QuadSpan* s) {
    Project(wvp, a, viewport, &s->ax, &s->ay, &s->az);
    Project(wvp, b, viewport, &s->bx, &s->by, &s->bz);
    if (s->ax == s->bx || s->ay == s->by) return false;
    const f32 x0 = s->ax < s->bx ? s->ax : s->bx, x1 = s->ax < s->bx ? s->bx : s->ax;
    const f32 y0 = s->ay < s->by ? s->ay : s->by, y1 = s->ay < s->by ? s->by : s->ay;
    s->px0 = (int32)std::ceil(x0 - kCoverageCentreInPixel);
    s->px1 = (int32)std::ceil(x1 - kCoverageCentreInPixel);
    s->py0 = (int32)std::ceil(y0 - kCoverageCentreInPixel);
    s->py1 = (int32)std::ceil(y1 - kCoverageCentreInPixel);
    if (s->px0 < 0) s->px0 = 0;
    if (s->py0 < 0) s->py0 = 0;
    if (s->px1 > s_width) s->px1 = s_width;
    if (s->py1 > s_height) s->py1 = s_height;
    return true;
}

/// Counts every pixel of the draw's quads into row `row` and records the writes it leaves.
void CoverQuads(const tbDrawCoverage::Quads& quads, int32 row, const PixelTests& tests, const TexelSource& source,
                CoverageBuffers& buffers, std::vector<tbDrawCoverage::Row>& rows) {
    tbDrawCoverage::Row& r = rows[size_t(row)];
    std::vector<uint8>& stencil = buffers.stencil;
    std::vector<int32>& s_head = buffers.head;
    std::vector<f32>& s_depth = buffers.depth;
    const uint8* texels = source.texels;
    for (int32 q = quads.firstVertex; q + 4 <= quads.firstVertex + quads.vertexCount; q += 4) {
        ++r.m_quads;
        // The tiles are axis-aligned rectangles: vertex 0 and vertex 3 are opposite corners.
        const f32* a = (const f32*)((const uint8*)quads.vertices + size_t(q) * size_t(quads.stride));
        const f32* b = (const f32*)((const uint8*)quads.vertices + size_t(q + 3) * size_t(quads.stride));
        QuadSpan span;
        if (!SpanOf(*quads.wvp, a, b, tests.viewport, &span)) continue;
        const f32 ax = span.ax, ay = span.ay, az = span.az, bx = span.bx, by = span.by;
        for (int32 py = span.py0; py < span.py1; ++py) {
            const f32 fy = ((f32)py + kCoverageCentreInPixel - ay) / (by - ay);
            const f32 v = a[4] + (b[4] - a[4]) * fy;
            for (int32 px = span.px0; px < span.px1; ++px) {
                ++r.m_covered;
                uint32 alpha = kFullAlpha;
                if (texels) {
                    const f32 fx = ((f32)px + kCoverageCentreInPixel - ax) / (bx - ax);
                    const f32 u = a[3] + (b[3] - a[3]) * fx;
                    const uint8* t = texels + size_t(Texel(v, source.height)) * size_t(source.pitch);
                    // Palette indices are taken as opaque colours where they are not 0.
                    alpha = source.rgba ? t[size_t(Texel(u, source.width)) * 4 + 3]
                                        : (t[Texel(u, source.width)] ? kFullAlpha : 0u);
                }
                alpha = alpha * quads.tintAlpha / kFullAlpha;
                if (quads.discards && alpha == 0) {
                    ++r.m_discarded;
                    continue;
                }
                const size_t p = size_t(py) * size_t(s_width) + size_t(px);
                if (tests.stencilTest && tests.stencilFunc == GL_EQUAL && stencil[p] != uint8(tests.stencilRef)) {
                    ++r.m_stencilFailed;
                    continue;
                }
                if (tests.depthTest && az > s_depth[p]) {
                    ++r.m_depthFailed;
                    continue;
                }
                if (tests.stencilTest && tests.stencilPass == GL_INCR && stencil[p] < kStencilMax) ++stencil[p];
                if (tests.depthTest && tests.depthWrite) s_depth[p] = az;
                const bool opaque = !quads.blending || alpha >= kFullAlpha;
                if (opaque) {
                    ++r.m_opaque;
                    for (int32 w = s_head[p]; w >= 0; w = s_writes[size_t(w)].next)
                        ++rows[size_t(s_writes[size_t(w)].row)].m_hidden;
                    s_writes.push_back({row, -1});
                } else {
                    s_writes.push_back({row, s_head[p]});
                }
                s_head[p] = int32(s_writes.size() - 1);
            }
        }
    }
}

}  // namespace

void tbDrawCoverage::Begin(int32 width, int32 height) {
    s_on = true;
    s_rows.clear();
    s_width = width;
    s_height = height;
    s_coverageBuffers.clear();
    s_writes.clear();
}

void tbDrawCoverage::End() {
    s_on = false;
    s_coverageBuffers.clear();
    s_writes.clear();
    s_writes.shrink_to_fit();
}

void tbDrawCoverage::AddQuads(const Quads& quads) {
    if (!s_on || !quads.vertices) return;
    const int32 place = PlaceOfCurrentPass();
    const uint32 target = tbRenderDevice::GetInstance()->GetCurrentTarget();
    CoverageBuffers& buffers = BuffersOf(target);
    const PixelTests tests = ReadPixelTests(s_width, s_height);
    char label[kLabelSize];
    std::snprintf(label, sizeof(label), "%s (pass %d, target %u)", quads.name ? quads.name : "?", place, target);
    const int32 row = FindRow(s_rows, label);
    ++s_rows[size_t(row)].m_draws;
    CoverQuads(quads, row, tests, TexelSourceOf(quads), buffers, s_rows);
}

std::string tbDrawCoverage::Format() {
    std::string out =
        "draw | draws | quads | pixels | discarded | kept out by the stencil | behind the depth | written opaque | "
        "covered later by opaque\n";
    char line[256];
    uint64 total = 0, discarded = 0, stencilled = 0, failed = 0, hidden = 0;
    for (const Row& r : s_rows) {
        std::snprintf(line, sizeof(line), "%s | %u | %u | %llu | %llu | %llu | %llu | %llu | %llu\n", r.m_name.c_str(),
                      r.m_draws, r.m_quads, (unsigned long long)r.m_covered, (unsigned long long)r.m_discarded,
                      (unsigned long long)r.m_stencilFailed, (unsigned long long)r.m_depthFailed,
                      (unsigned long long)r.m_opaque, (unsigned long long)r.m_hidden);
        out += line;
        total += r.m_covered;
        discarded += r.m_discarded;
        stencilled += r.m_stencilFailed;
        failed += r.m_depthFailed;
        hidden += r.m_hidden;
    }
    std::snprintf(line, sizeof(line), "all | | | %llu | %llu | %llu | %llu | | %llu\n", (unsigned long long)total,
                  (unsigned long long)discarded, (unsigned long long)stencilled, (unsigned long long)failed,
                  (unsigned long long)hidden);
    out += line;
    return out;
}
