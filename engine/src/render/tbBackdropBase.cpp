#include "render/tbBackdropBase.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "render/tbIndexBuffer.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderDeviceGL.h"
#include "render/tbRenderObject.h"
#include "render/tbRenderPass.h"
#include "render/tbRenderTarget.h"
#include "render/tbShader.h"
#include "render/tbTargetChanges.h"
#include "render/tbTexture.h"
#include "render/tbVertexBuffer.h"
#include "render/tbVertexFormat.h"

bool tbBackdropBase::s_watching = false;

namespace {

/// Pixels: a quad edge this close to a pixel centre, after the rasteriser's snapping of
/// vertices and the rounding of the transform, may fall either way.
constexpr double kEdgeMargin = 1.0 / 64.0;
/// Texels: likewise for a pixel centre's texture coordinate next to a texel edge.
constexpr double kTexelMargin = 1.0 / 64.0;
/// Window depth: far above both the 24-bit buffer's step and the rounding of the transform.
constexpr double kBaseDepthSlack = 1.0 / 65536.0;
constexpr size_t kMaxLayers = 8;
/// Frames without a plan after one was given up, so a scene that always gives it up does not
/// pay for putting the clear colour back every frame.
constexpr int32 kCooldownFrames = 30;
/// Frames the far layers must stand, while nearer ones change, before a picture of them alone
/// is painted to start from: a layer that stands still only now and then would pay for that
/// whole picture each time.
constexpr int32 kFramesBeforePrefix = 10;
/// Anim program variant that writes texel x tint + added colour without throwing anything
/// away: with a tint of 0 it writes the added colour whatever the texture holds.
constexpr int32 kFillProgramKey = tbShader::kAnim_Opaque | tbShader::kAnim_Tint | tbShader::kAnim_AddColor;

/// Inclusive pixel ranges.
struct PixelRect {
    int32 x0 = 0, y0 = 0, x1 = -1, y1 = -1;
};

/// Where a draw's vertices land: window x, y and depth ranges.
struct Extent {
    double x0, y0, x1, y1, z0, z1;
};

struct Planned {
    tbBackdropBase::Layer layer;
    std::vector<uint8> vertices;   ///< the layer's vertex range as planned
    std::vector<uint8> inBase;     ///< per quad: 1 when the base holds it
    std::vector<PixelRect> rects;  ///< per quad the base holds: the pixels it paints
    /// Per quad the base holds, from `texelAt[q]`: the texel column each of its pixel columns
    /// takes, then the texel row of each pixel row. Two plans of a quad with the same
    /// rectangle and texels paint the same pixels.
    /// Shared by the plans of a layer that stands, so that keeping a plan copies none of them.
    std::shared_ptr<std::vector<int32>> texels;
    std::vector<uint32> texelAt;
    PixelRect bounds;  ///< round the rects of the quads the base holds
    /// Per quad, once the layer has drawn: painted instead of drawn, its depth not written yet.
    std::vector<uint8> missing;
    int32 missingCount = 0;
    double z = 0.0;  ///< the window depth of every quad
    /// The texture's id when planned: writers of its pixels give it a new one.
    uint64 textureId = 0;
    uint32 indexType = GL_UNSIGNED_SHORT;
    int32 indexSize = 2;
};

struct Frame {
    bool enabled = true;
    int32 cooldown = 0;
    const tbRenderPass* world = nullptr;
    std::vector<Planned> layers;  ///< in draw order, nearest first
    size_t next = 0;              ///< the next layer to draw
    int32 current = -1;           ///< the layer whose own quads are being drawn
    bool fixing = false;          ///< inside a draw of this class's own
    uint32 clearColour = 0;
    GLint viewport[4] = {0, 0, 0, 0};
    GLboolean scissorOn = GL_FALSE;
    GLint scissor[4] = {0, 0, 0, 0};
    int32 width = 0, height = 0;
    /// The last base picture and what it was made of, reused while nothing changes.
    std::vector<uint8> image;
    std::vector<Planned> imageLayers;
    /// The picture after its farthest `prefixCount` layers (in painting order), which stood
    /// still for the frames since it was taken: a frame whose nearer layers move starts there.
    std::vector<uint8> prefixImage;
    size_t prefixCount = 0;
    /// Frames in a row painted in part with more far layers standing than the prefix holds.
    int32 standingFrames = 0;
    uint32 imageColour = 0;
    GLint imageViewport[4] = {0, 0, 0, 0};
    GLint imageScissor[4] = {0, 0, 0, 0};
    GLboolean imageScissorOn = GL_FALSE;
    int32 imageWidth = 0, imageHeight = 0;
};

Frame s_base;
tbBackdropBase::Stats s_baseStats;

bool NearInteger(double value, double margin) { return std::fabs(value - std::floor(value + 0.5)) < margin; }

/// Window position and depth of a vertex through the matrix (the shader's row vector times
/// the matrix, w 1).
void Project(const tbMatrix4& m, const f32* v, const GLint* viewport, double* x, double* y, double* z) {
    const double cx = double(v[0]) * m.m[0] + double(v[1]) * m.m[1] + double(v[2]) * m.m[2] + m.m[3];
    const double cy = double(v[0]) * m.m[4] + double(v[1]) * m.m[5] + double(v[2]) * m.m[6] + m.m[7];
    const double cz = double(v[0]) * m.m[8] + double(v[1]) * m.m[9] + double(v[2]) * m.m[10] + m.m[11];
    *x = (cx + 1.0) * 0.5 * viewport[2] + viewport[0];
    *y = (cy + 1.0) * 0.5 * viewport[3] + viewport[1];
    *z = (cz + 1.0) * 0.5;
}

bool FlatMatrix(const tbMatrix4& m) {
    return m.m[1] == 0.0f && m.m[4] == 0.0f && m.m[12] == 0.0f && m.m[13] == 0.0f && m.m[14] == 0.0f &&
           m.m[15] == 1.0f && m.m[0] != 0.0f && m.m[5] != 0.0f;
}

int32 ClampTexel(double t, int32 size) {
    const double f = std::floor(t);
    if (f < 0.0) return 0;
    if (f > double(size - 1)) return size - 1;
    return int32(f);
}

/// Pixel range [first, last] whose centres lie inside (a, b), or false when an edge lies too
/// close to a centre to say.
bool CoveredRange(double a, double b, int32 lo, int32 hi, int32* first, int32* last) {
    if (NearInteger(a - 0.5, kEdgeMargin) || NearInteger(b - 0.5, kEdgeMargin)) return false;
    *first = std::max(lo, int32(std::ceil(a - 0.5)));
    *last = std::min(hi, int32(std::floor(b - 0.5)));
    return true;
}

/// A quad along one axis: texture coordinate t runs from ta at window position a to tb at b.
struct AxisRun {
    double a, b, ta, tb;
};

/// The texel each pixel of [first, last] samples along `run`, into `memo->indices`; false when
/// a centre lies too close to a texel edge (where the clamp to the texture's edge does not make
/// both sides the same texel). Worked out from the first pixel on, so that the tiles of a grid,
/// which repeat one another's placement there, share the last answer.
struct TexelMemo {
    double a = 0.0, b = 0.0, ta = 0.0, tb = 0.0;
    int32 size = 0, count = -1;
    bool ok = false;
    std::vector<int32> indices;
};

bool TexelIndices(const AxisRun& run, int32 size, int32 first, int32 last, TexelMemo* memo) {
    const double ta = run.ta, tb = run.tb;
    const double ra = run.a - double(first), rb = run.b - double(first);
    const int32 count = last - first + 1;
    if (memo->count == count && memo->a == ra && memo->b == rb && memo->ta == ta && memo->tb == tb &&
        memo->size == size) {
        return memo->ok;
    }
    memo->a = ra;
    memo->b = rb;
    memo->ta = ta;
    memo->tb = tb;
    memo->size = size;
    memo->count = count;
    memo->ok = false;
    memo->indices.clear();
    const double dt = (tb - ta) / (rb - ra);
    for (int32 k = 0; k < count; ++k) {
        const double t = (ta + (double(k) + 0.5 - ra) * dt) * double(size);
        if (NearInteger(t, kTexelMargin)) {
            const double edge = std::floor(t + 0.5);
            if (edge > 0.0 && edge < double(size)) return false;
        }
        memo->indices.push_back(ClampTexel(t, size));
    }
    memo->ok = true;
    return true;
}

/// The texels a quad samples: from its first pixel (x0, y0) on, one texel column per pixel
/// column and one texel row per pixel row.
struct QuadSamples {
    const std::vector<int32>& columns;
    const std::vector<int32>& rows;
    int32 x0, y0;
};

/// The RGBA picture painted into, `width` pixels a row.
struct PaintedPicture {
    uint8* image;
    int32 width;
};

/// Paints the pixels of `part` (inside the quad) of a quad sampling `samples` into the picture;
/// `expanded` is scratch for one texel row magnified to the part's columns.
void PaintQuadPart(const tbBackdropBase::Layer& layer, const QuadSamples& samples, const PixelRect& part,
                   const PaintedPicture& picture, std::vector<uint32>* expanded) {
    const tbTexture* texture = layer.texture;
    const uint8* texels = texture->GetData();
    const int32 pitch = texture->GetPitch();
    const std::vector<int32>& columns = samples.columns;
    const std::vector<int32>& rows = samples.rows;
    const int32 width = picture.width;
    const size_t first = size_t(part.x0 - samples.x0), n = size_t(part.x1 - part.x0 + 1);
    expanded->resize(n);
    uint32* row32 = expanded->data();
    for (int32 y = part.y0; y <= part.y1; ++y) {
        const int32 row = rows[size_t(y - samples.y0)];
        uint32* dst = (uint32*)(picture.image + (size_t(y) * size_t(width) + size_t(part.x0)) * 4);
        const bool sameRow = y > part.y0 && row == rows[size_t(y - samples.y0 - 1)];
        if (sameRow && !layer.discards) {
            // A magnified texel row: the same pixels as the row below.
            memcpy(dst, dst - width, n * 4);
            continue;
        }
        if (!sameRow) {
            const uint8* src = texels + size_t(row) * size_t(pitch);
            for (size_t i = 0; i < n; ++i) memcpy(&row32[i], src + size_t(columns[first + i]) * 4, 4);
        }
        if (layer.discards) {
            // Texels of alpha 0 are thrown away and leave what lies under them.
            for (size_t i = 0; i < n; ++i) dst[i] = (row32[i] >> 24) != 0 ? row32[i] : dst[i];
        } else {
            memcpy(dst, row32, n * 4);
        }
    }
}

/// Paints the layer's quads that can be told exactly into the picture (rows from the bottom,
/// as GL keeps them) and marks them; the others are left to the rasteriser. With `only`, the
/// quads are marked as ever but painted only inside those rectangles (none: only marked); with
/// `marked` too, the quads' marks are those of the same layer's last plan, and only the marked
/// quads that meet the rectangles are looked at again.
void PaintLayer(Planned* planned, uint8* image, int32 width, const int32* clip, const tbTargetChanges::Rects* only,
                bool marked = false) {
    const tbBackdropBase::Layer& layer = planned->layer;
    const tbTexture* texture = layer.texture;
    const int32 tw = texture->GetWidth(), th = texture->GetHeight();
    const int32 quads = layer.vertexCount / 4;
    if (!marked) {
        planned->inBase.assign(size_t(quads), 0);
        planned->rects.assign(size_t(quads), PixelRect());
        planned->texels = std::make_shared<std::vector<int32>>();
        planned->texelAt.assign(size_t(quads), ~0u);
    }
    TexelMemo columnMemo, rowMemo;
    std::vector<uint32> expanded;  // one texel row, magnified to the quad's columns
    const std::vector<int32>& columns = columnMemo.indices;
    const std::vector<int32>& rows = rowMemo.indices;
    for (int32 q = 0; q < quads; ++q) {
        if (marked) {
            const PixelRect& r = planned->rects[size_t(q)];
            bool meets = false;
            for (size_t i = 0; i < only->size() && !meets && planned->inBase[size_t(q)] && r.x0 <= r.x1; ++i) {
                const tbTargetChanges::Rect& o = (*only)[i];
                meets = r.x0 <= o.x1 && o.x0 <= r.x1 && r.y0 <= o.y1 && o.y0 <= r.y1;
            }
            if (!meets) continue;
        }
        const f32* v[4];
        for (int32 k = 0; k < 4; ++k) {
            v[k] = (const f32*)(planned->vertices.data() + size_t(q * 4 + k) * size_t(layer.stride));
        }
        const bool rectangle = v[1][0] == v[3][0] && v[1][1] == v[0][1] && v[2][0] == v[0][0] && v[2][1] == v[3][1] &&
                               v[1][3] == v[3][3] && v[1][4] == v[0][4] && v[2][3] == v[0][3] && v[2][4] == v[3][4];
        if (!rectangle) continue;
        double ax, ay, az, bx, by, bz;
        Project(layer.wvp, v[0], s_base.viewport, &ax, &ay, &az);
        Project(layer.wvp, v[3], s_base.viewport, &bx, &by, &bz);
        if (ax == bx || ay == by) {
            planned->inBase[size_t(q)] = 1;  // no area, no pixel
            continue;
        }
        // u runs along x from vertex 0 to vertex 3, v along y.
        double ua = v[0][3], ub = v[3][3], va = v[0][4], vb = v[3][4];
        double x0 = ax, x1 = bx, y0 = ay, y1 = by;
        if (x0 > x1) {
            std::swap(x0, x1);
            std::swap(ua, ub);
        }
        if (y0 > y1) {
            std::swap(y0, y1);
            std::swap(va, vb);
        }
        int32 cx0, cx1, cy0, cy1;
        if (!CoveredRange(x0, x1, clip[0], clip[2], &cx0, &cx1) ||
            !CoveredRange(y0, y1, clip[1], clip[3], &cy0, &cy1)) {
            continue;
        }
        if (cx0 > cx1 || cy0 > cy1) {
            planned->inBase[size_t(q)] = 1;
            continue;
        }
        if (!TexelIndices({x0, x1, ua, ub}, tw, cx0, cx1, &columnMemo) ||
            !TexelIndices({y0, y1, va, vb}, th, cy0, cy1, &rowMemo)) {
            continue;
        }
        planned->inBase[size_t(q)] = 1;
        planned->rects[size_t(q)] = {cx0, cy0, cx1, cy1};
        if (!marked) {
            std::vector<int32>& texels = *planned->texels;
            planned->texelAt[size_t(q)] = uint32(texels.size());
            texels.insert(texels.end(), columns.begin(), columns.end());
            texels.insert(texels.end(), rows.begin(), rows.end());
        }
        const QuadSamples samples = {columns, rows, cx0, cy0};
        const PaintedPicture picture = {image, width};
        if (!only) {
            PaintQuadPart(layer, samples, {cx0, cy0, cx1, cy1}, picture, &expanded);
            continue;
        }
        for (const tbTargetChanges::Rect& r : *only) {
            const PixelRect part = {std::max(cx0, r.x0), std::max(cy0, r.y0), std::min(cx1, r.x1), std::min(cy1, r.y1)};
            if (part.x0 > part.x1 || part.y0 > part.y1) continue;
            PaintQuadPart(layer, samples, part, picture, &expanded);
        }
    }
}

bool SameLayer(const Planned& a, const Planned& b) {
    return a.layer.texture == b.layer.texture && a.textureId == b.textureId && a.layer.discards == b.layer.discards &&
           a.layer.stride == b.layer.stride && a.layer.vertexCount == b.layer.vertexCount &&
           a.layer.texture->GetData() == b.layer.texture->GetData() &&
           memcmp(a.layer.wvp.m, b.layer.wvp.m, sizeof(a.layer.wvp.m)) == 0 && a.vertices == b.vertices;
}

/// Everything of the GL state this class's own draws change, put back afterwards.
class SavedState {
public:
    SavedState() {
        glGetIntegerv(GL_CURRENT_PROGRAM, &m_program);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &m_arrayBuffer);
        glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &m_elementBuffer);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &m_activeTexture);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &m_texture0);
        for (int32 i = 0; i < kAttribs; ++i) {
            Attrib& a = m_attribs[i];
            glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &a.enabled);
            glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &a.buffer);
            glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_SIZE, &a.size);
            glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_TYPE, &a.type);
            glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &a.normalised);
            glGetVertexAttribiv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_STRIDE, &a.stride);
            glGetVertexAttribPointerv(GLuint(i), GL_VERTEX_ATTRIB_ARRAY_POINTER, &a.pointer);
        }
        glGetIntegerv(GL_VIEWPORT, m_viewport);
        m_scissorOn = glIsEnabled(GL_SCISSOR_TEST);
        glGetIntegerv(GL_SCISSOR_BOX, m_scissor);
        m_depthTest = glIsEnabled(GL_DEPTH_TEST);
        glGetIntegerv(GL_DEPTH_FUNC, &m_depthFunc);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &m_depthMask);
        glGetFloatv(GL_DEPTH_RANGE, m_depthRange);
        m_stencilTest = glIsEnabled(GL_STENCIL_TEST);
        glGetIntegerv(GL_STENCIL_FUNC, &m_stencilFunc);
        glGetIntegerv(GL_STENCIL_REF, &m_stencilRef);
        glGetIntegerv(GL_STENCIL_VALUE_MASK, &m_stencilValueMask);
        glGetIntegerv(GL_STENCIL_FAIL, &m_stencilOps[0]);
        glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &m_stencilOps[1]);
        glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &m_stencilOps[2]);
        glGetIntegerv(GL_STENCIL_WRITEMASK, &m_stencilWriteMask);
        m_blend = glIsEnabled(GL_BLEND);
        glGetBooleanv(GL_COLOR_WRITEMASK, m_colourMask);
        m_cull = glIsEnabled(GL_CULL_FACE);
    }

    ~SavedState() {
        for (int32 i = 0; i < kAttribs; ++i) {
            const Attrib& a = m_attribs[i];
            glBindBuffer(GL_ARRAY_BUFFER, GLuint(a.buffer));
            glVertexAttribPointer(GLuint(i), a.size, GLenum(a.type), a.normalised ? GL_TRUE : GL_FALSE, a.stride,
                                  a.pointer);
            if (a.enabled) {
                glEnableVertexAttribArray(GLuint(i));
            } else {
                glDisableVertexAttribArray(GLuint(i));
            }
        }
        glBindBuffer(GL_ARRAY_BUFFER, GLuint(m_arrayBuffer));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GLuint(m_elementBuffer));
        glUseProgram(GLuint(m_program));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, GLuint(m_texture0));
        glActiveTexture(GLenum(m_activeTexture));
        glViewport(m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3]);
        Set(GL_SCISSOR_TEST, m_scissorOn);
        glScissor(m_scissor[0], m_scissor[1], m_scissor[2], m_scissor[3]);
        Set(GL_DEPTH_TEST, m_depthTest);
        glDepthFunc(GLenum(m_depthFunc));
        glDepthMask(m_depthMask);
        glDepthRangef(m_depthRange[0], m_depthRange[1]);
        Set(GL_STENCIL_TEST, m_stencilTest);
        glStencilFunc(GLenum(m_stencilFunc), m_stencilRef, GLuint(m_stencilValueMask));
        glStencilOp(GLenum(m_stencilOps[0]), GLenum(m_stencilOps[1]), GLenum(m_stencilOps[2]));
        glStencilMask(GLuint(m_stencilWriteMask));
        Set(GL_BLEND, m_blend);
        glColorMask(m_colourMask[0], m_colourMask[1], m_colourMask[2], m_colourMask[3]);
        Set(GL_CULL_FACE, m_cull);
    }

    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

    /// The state every draw of this class starts from: no blending, no culling, the depth
    /// range whole, the stencil only tested (the layers' own test: 0 where nothing of the HUD
    /// lies), other attribute arrays off.
    static void Prepare() {
        for (int32 i = 0; i < kAttribs; ++i) glDisableVertexAttribArray(GLuint(i));
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDepthRangef(0.0f, 1.0f);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, 0, 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glStencilMask(0xff);
    }

private:
    static constexpr int32 kAttribs = 3;
    struct Attrib {
        GLint enabled = 0, buffer = 0, size = 4, type = GL_FLOAT, normalised = 0, stride = 0;
        void* pointer = nullptr;
    };
    static void Set(GLenum cap, GLboolean on) {
        if (on) {
            glEnable(cap);
        } else {
            glDisable(cap);
        }
    }

    GLint m_program = 0, m_arrayBuffer = 0, m_elementBuffer = 0, m_activeTexture = GL_TEXTURE0, m_texture0 = 0;
    Attrib m_attribs[kAttribs];
    GLint m_viewport[4] = {0, 0, 0, 0};
    GLboolean m_scissorOn = GL_FALSE;
    GLint m_scissor[4] = {0, 0, 0, 0};
    GLboolean m_depthTest = GL_FALSE, m_depthMask = GL_FALSE;
    GLint m_depthFunc = GL_LESS;
    GLfloat m_depthRange[2] = {0.0f, 1.0f};
    GLboolean m_stencilTest = GL_FALSE;
    GLint m_stencilFunc = GL_ALWAYS, m_stencilRef = 0, m_stencilValueMask = 0xff, m_stencilWriteMask = 0xff;
    GLint m_stencilOps[3] = {GL_KEEP, GL_KEEP, GL_KEEP};
    GLboolean m_blend = GL_FALSE, m_cull = GL_FALSE;
    GLboolean m_colourMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
};

/// A program's 4 x 4 matrix uniform, read and written back around a draw of this class.
class SavedMatrix {
public:
    SavedMatrix(GLuint program, const char* name) : m_program(program) {
        m_location = glGetUniformLocation(program, name);
        if (m_location >= 0) glGetUniformfv(program, m_location, m_value);
    }
    ~SavedMatrix() {
        if (m_location >= 0) {
            glUseProgram(m_program);
            glUniformMatrix4fv(m_location, 1, GL_FALSE, m_value);
        }
    }
    SavedMatrix(const SavedMatrix&) = delete;
    SavedMatrix& operator=(const SavedMatrix&) = delete;
    GLint GetLocation() const { return m_location; }

private:
    GLuint m_program;
    GLint m_location = -1;
    GLfloat m_value[16] = {};
};

bool Overlaps(const PixelRect& r, const Extent& e) {
    // Two pixels to spare: the snapping of vertices and the vertex shader's optional rounding.
    return r.x0 <= r.x1 && double(r.x1) >= e.x0 - 2.0 && double(r.x0) <= e.x1 + 2.0 && double(r.y1) >= e.y0 - 2.0 &&
           double(r.y0) <= e.y1 + 2.0;
}

/// Whether a left-out quad of layer i is to get its depth for a draw over `area` (null: all)
/// that tests depth no nearer than `zAbove`.
bool Selected(size_t i, size_t q, const Extent* area, double zAbove) {
    const Planned& planned = s_base.layers[i];
    return planned.missing[q] && (!area || (planned.z < zAbove + kBaseDepthSlack && Overlaps(planned.rects[q], *area)));
}

/// The pixels a draw over `area` can test or write: its extent with the pixels `Overlaps`
/// spares round it, and one more for the rounding to whole pixels.
PixelRect AreaPixels(const Extent& area) {
    constexpr double kSpare = 3.0;
    return {int32(std::floor(area.x0 - kSpare)), int32(std::floor(area.y0 - kSpare)),
            int32(std::ceil(area.x1 + kSpare)), int32(std::ceil(area.y1 + kSpare))};
}

PixelRect Intersection(const PixelRect& a, const PixelRect& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

bool Inside(const PixelRect& inner, const PixelRect& outer) {
    return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}

/// Writes the depth (and the depth only) the left-out quads of the committed layers would
/// have written, each through its own program, vertices and texture, so that texels the
/// shader throws away write none here either: every such quad, or those under `area` of
/// layers nearer than `zAbove`, and then only under the area (the scissor box): a figure
/// that stands on a tile needs the tile's depth under its feet, not over the whole tile. A
/// quad so written in part stays missing for later draws elsewhere over it; writing its depth
/// again where it was written already changes nothing (the test is less or equal, the stencil
/// kept), so the depth every later test meets is the one the whole quad would have left.
void WriteMissingDepth(int32 exclude, const Extent* area, double zAbove) {
    bool any = false;
    for (size_t i = 0; i < s_base.layers.size() && !any; ++i) {
        const Planned& planned = s_base.layers[i];
        if (planned.missingCount == 0 || int32(i) == exclude) continue;
        // Away from the box round the layer's quads, none of them is under the draw.
        if (area && (!(planned.z < zAbove + kBaseDepthSlack) || !Overlaps(planned.bounds, *area))) continue;
        for (size_t q = 0; q < planned.missing.size() && !any; ++q) any = Selected(i, q, area, zAbove);
    }
    if (!any) return;
    s_base.fixing = true;
    {
        SavedState saved;
        SavedState::Prepare();
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthMask(GL_TRUE);
        glViewport(s_base.viewport[0], s_base.viewport[1], s_base.viewport[2], s_base.viewport[3]);
        // The depth is written only where the draw can meet it: inside the layers' own scissor
        // box, and under the area.
        constexpr int32 kFar = 1 << 28;
        PixelRect box = s_base.scissorOn
                            ? PixelRect{s_base.scissor[0], s_base.scissor[1], s_base.scissor[0] + s_base.scissor[2] - 1,
                                        s_base.scissor[1] + s_base.scissor[3] - 1}
                            : PixelRect{-kFar, -kFar, kFar, kFar};
        if (area) box = Intersection(box, AreaPixels(*area));
        if (s_base.scissorOn || area) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(box.x0, box.y0, std::max(box.x1 - box.x0 + 1, 0), std::max(box.y1 - box.y0 + 1, 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        const tbVertexFormat::FormatInfo& format = tbVertexFormat::GetFormat(tbVertexFormat::kFormat_PosTex);
        for (size_t i = 0; i < s_base.layers.size(); ++i) {
            Planned& planned = s_base.layers[i];
            if (planned.missingCount == 0 || int32(i) == exclude) continue;
            const tbBackdropBase::Layer& layer = planned.layer;
            glUseProgram(layer.program);
            SavedMatrix matrix(layer.program, "g_matWVP");
            glUniformMatrix4fv(matrix.GetLocation(), 1, GL_FALSE, layer.wvp.m);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, layer.texture->GetGLName());
            GLint minFilter = GL_LINEAR, magFilter = GL_LINEAR;
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            const GLint sampler = glGetUniformLocation(layer.program, "g_textureSampler0");
            if (sampler >= 0) glUniform1i(sampler, 0);
            glBindBuffer(GL_ARRAY_BUFFER, layer.vertexBuffer);
            for (int32 a = 0; a < 2; ++a) {
                const tbVertexFormat::AttributeTypeInfo& type =
                    tbVertexFormat::GetAttributeType(format.attributes[a].type);
                glEnableVertexAttribArray(GLuint(a));
                glVertexAttribPointer(GLuint(a), type.components, type.glType, type.normalised ? GL_TRUE : GL_FALSE,
                                      layer.stride, (const void*)(uintptr_t)format.attributes[a].offset);
            }
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, layer.indexBuffer);
            const int32 quads = int32(planned.inBase.size());
            const int32 firstQuad = layer.firstVertex / 4;
            for (int32 q = 0; q < quads;) {
                if (!Selected(i, size_t(q), area, zAbove)) {
                    ++q;
                    continue;
                }
                int32 end = q;
                while (end < quads && Selected(i, size_t(end), area, zAbove)) ++end;
                for (int32 k = q; k < end; ++k) {
                    const PixelRect& r = planned.rects[size_t(k)];
                    const PixelRect reach = Intersection({r.x0 - 2, r.y0 - 2, r.x1 + 2, r.y1 + 2}, box);
                    tbTargetChanges::AddDepthStencilWrite({reach.x0, reach.y0, reach.x1, reach.y1});
                    // Written whole: no later draw needs it again.
                    if (Inside({r.x0 - 2, r.y0 - 2, r.x1 + 2, r.y1 + 2}, box)) {
                        planned.missing[size_t(k)] = 0;
                        --planned.missingCount;
                    }
                }
                glDrawElements(GL_TRIANGLES, (end - q) * 6, planned.indexType,
                               (const void*)(uintptr_t)(size_t(firstQuad + q) * 6 * size_t(planned.indexSize)));
                s_baseStats.depthWrites += uint64(end - q);
                q = end;
            }
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
        }
    }
    s_base.fixing = false;
}

/// Puts the clear colour back wherever the depth and stencil still hold their cleared
/// values: where nothing but the base's layers has drawn yet.
void RestoreClearColour() {
    tbShader* shader = tbShader::GetAnimShaderByKey(kFillProgramKey);
    if (!shader || !shader->GetProgram()) return;
    s_base.fixing = true;
    {
        SavedState saved;
        SavedState::Prepare();
        const GLuint program = shader->GetProgram();
        glUseProgram(program);
        SavedMatrix matrix(program, "g_matWVP");
        static const GLfloat kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        glUniformMatrix4fv(matrix.GetLocation(), 1, GL_FALSE, kIdentity);
        const GLint tint = glGetUniformLocation(program, "g_tint");
        const GLint add = glGetUniformLocation(program, "g_addColor");
        GLfloat oldTint[4] = {1.0f, 1.0f, 1.0f, 1.0f}, oldAdd[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        if (tint >= 0) glGetUniformfv(program, tint, oldTint);
        if (add >= 0) glGetUniformfv(program, add, oldAdd);
        const uint32 c = s_base.clearColour;
        glUniform4f(tint, 0.0f, 0.0f, 0.0f, 0.0f);
        glUniform4f(add, (c & 0xff) / 255.0f, ((c >> 8) & 0xff) / 255.0f, ((c >> 16) & 0xff) / 255.0f,
                    ((c >> 24) & 0xff) / 255.0f);
        glDepthMask(GL_FALSE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, s_base.width, s_base.height);
        // At the far plane: passes the less-or-equal test only where the depth is still 1.
        static const GLfloat kCorners[] = {-1, -1, 1, 0.5f, 0.5f, 1, -1, 1, 0.5f, 0.5f,
                                           -1, 1,  1, 0.5f, 0.5f, 1, 1,  1, 0.5f, 0.5f};
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 20, kCorners);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 20, kCorners + 3);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        if (tint >= 0) glUniform4fv(tint, 1, oldTint);
        if (add >= 0) glUniform4fv(add, 1, oldAdd);
    }
    s_base.fixing = false;
}

bool AnyPending() { return s_base.next < s_base.layers.size(); }

bool AnyDepthMissing(int32 exclude) {
    for (size_t i = 0; i < s_base.layers.size(); ++i) {
        if (s_base.layers[i].missingCount > 0 && int32(i) != exclude) return true;
    }
    return false;
}

void Stop() {
    s_base.layers.clear();
    s_base.next = 0;
    s_base.current = -1;
    s_base.world = nullptr;
}

/// Gives the plan up: the left-out quads' depth written, the clear colour back where the
/// layers still to draw would otherwise show through. The rest of the frame draws as without.
void Abandon() {
    WriteMissingDepth(-1, nullptr, 0.0);
    if (AnyPending()) {
        tbTargetChanges::AddWholeTarget();
        RestoreClearColour();
    }
    Stop();
    s_base.cooldown = kCooldownFrames;
    ++s_baseStats.abandoned;
}

/// Where the vertices a draw uses land in the window, through the current program's matrix
/// and viewport; false where it cannot be told (no CPU copy, a perspective matrix).
bool DrawExtent(bool indexed, int32 first, int32 count, Extent* e) {
    const tbVertexBuffer* buffer = tbRenderDeviceGL::GetBoundVertexBuffer();
    if (!buffer || !buffer->GetData() || count <= 0) return false;
    GLint bound = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    if (GLuint(bound) != buffer->GetGLBuffer()) return false;
    void* pointer = nullptr;
    GLint stride = 0;
    glGetVertexAttribPointerv(0, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
    if (pointer != nullptr || stride != buffer->GetStride()) return false;
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    tbMatrix4 m;
    // The matrix the device last gave the program, where the program is the engine's current
    // one; else asked of GL.
    const tbShader* shader = tbShader::GetCurrent();
    if (shader && shader->GetProgram() == GLuint(program) && shader->GetLastMatrix()) {
        memcpy(m.m, shader->GetLastMatrix(), sizeof(m.m));
    } else {
        const GLint location = program ? glGetUniformLocation(GLuint(program), "g_matWVP") : -1;
        if (location < 0) return false;
        glGetUniformfv(GLuint(program), location, m.m);
    }
    if (m.m[12] != 0.0f || m.m[13] != 0.0f || m.m[14] != 0.0f || m.m[15] != 1.0f) return false;
    GLfloat range[2] = {0.0f, 1.0f};
    glGetFloatv(GL_DEPTH_RANGE, range);
    if (range[0] != 0.0f || range[1] != 1.0f) return false;
    int32 lo = first, hi = first + count - 1;
    if (indexed) {
        const tbIndexBuffer* indices = tbRenderDeviceGL::GetBoundIndexBuffer();
        if (!indices || !indices->GetData() || indices->GetIndexSize() != 2 || first + count > indices->GetCount()) {
            return false;
        }
        lo = 0x7fffffff;
        hi = -1;
        for (int32 i = first; i < first + count; ++i) {
            lo = std::min(lo, int32(indices->GetData()[i]));
            hi = std::max(hi, int32(indices->GetData()[i]));
        }
    }
    if (lo < 0 || hi >= buffer->GetVertexCount()) return false;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const uint8* data = (const uint8*)buffer->GetData();
    *e = {1e30, 1e30, -1e30, -1e30, 1e30, -1e30};
    for (int32 i = lo; i <= hi; ++i) {
        double x, y, z;
        Project(m, (const f32*)(data + size_t(i) * size_t(buffer->GetStride())), viewport, &x, &y, &z);
        e->x0 = std::min(e->x0, x);
        e->x1 = std::max(e->x1, x);
        e->y0 = std::min(e->y0, y);
        e->y1 = std::max(e->y1, y);
        e->z0 = std::min(e->z0, z);
        e->z1 = std::max(e->z1, z);
    }
    return true;
}

double PendingNearest() {
    double z = 2.0;
    for (size_t i = s_base.next; i < s_base.layers.size(); ++i) z = std::min(z, s_base.layers[i].z);
    return z;
}

/// A pending layer's painted quad lies under the area.
bool CoversPending(const Extent& e) {
    for (size_t i = s_base.next; i < s_base.layers.size(); ++i) {
        const Planned& planned = s_base.layers[i];
        if (!Overlaps(planned.bounds, e)) continue;
        for (size_t q = 0; q < planned.rects.size(); ++q) {
            if (planned.inBase[q] && Overlaps(planned.rects[q], e)) return true;
        }
    }
    return false;
}

/// The stencil state changes stored values where the test runs (a write mask and an operation
/// other than keep).
bool StencilWrites() {
    GLint writeMask = 0, ops[3] = {GL_KEEP, GL_KEEP, GL_KEEP};
    glGetIntegerv(GL_STENCIL_WRITEMASK, &writeMask);
    glGetIntegerv(GL_STENCIL_FAIL, &ops[0]);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &ops[1]);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &ops[2]);
    return writeMask != 0 && (ops[0] != GL_KEEP || ops[1] != GL_KEEP || ops[2] != GL_KEEP);
}

bool ColourMaskWhole() {
    GLboolean mask[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    return mask[0] && mask[1] && mask[2] && mask[3];
}

/// The draw samples the main target's own picture (which would show the base where the
/// clear colour belongs).
bool SamplesMainTarget() {
    const tbTexture* target =
        tbRenderTarget::IsSetup() ? tbRenderTarget::GetTexture(tbRenderTarget::kTarget_Main) : nullptr;
    if (!target) return false;
    GLint active = GL_TEXTURE0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    bool samples = false;
    for (int32 unit = 0; unit < tbRenderDeviceGL::kMaxTextureUnits; ++unit) {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        GLint name = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
        if (GLuint(name) == target->GetGLName()) samples = true;
    }
    glActiveTexture(GLenum(active));
    return samples;
}

/// Before a layer still to draw: the draw lies wholly outside what the base paints of the
/// layers still to draw, or it writes nothing that could depend on what lies under it and
/// every pixel it writes keeps those layers out.
bool KeepsLayersOut(bool indexed, int32 first, int32 count) {
    Extent e;
    const bool known = DrawExtent(indexed, first, count, &e);
    if (SamplesMainTarget()) return false;
    if (known && !CoversPending(e)) return true;
    if (glIsEnabled(GL_BLEND) || !ColourMaskWhole()) return false;
    GLint writeMask = 0;
    glGetIntegerv(GL_STENCIL_WRITEMASK, &writeMask);
    if (glIsEnabled(GL_STENCIL_TEST)) {
        GLint func = 0, ref = 0, valueMask = 0, fail = 0, pass = 0;
        glGetIntegerv(GL_STENCIL_FUNC, &func);
        glGetIntegerv(GL_STENCIL_REF, &ref);
        glGetIntegerv(GL_STENCIL_VALUE_MASK, &valueMask);
        glGetIntegerv(GL_STENCIL_FAIL, &fail);
        glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &pass);
        // The HUD's way: drawn only where nothing is, and counted in the stencil where drawn,
        // which the layers' test (equal to 0) then keeps them out of.
        if (func == GL_EQUAL && ref == 0 && (valueMask & 0xff) == 0xff && (writeMask & 0xff) == 0xff &&
            fail == GL_KEEP && pass == GL_INCR) {
            return true;
        }
    }
    GLint depthFunc = GL_LESS;
    GLboolean depthMask = GL_FALSE;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    if (!glIsEnabled(GL_DEPTH_TEST) || !depthMask || (depthFunc != GL_LESS && depthFunc != GL_LEQUAL)) return false;
    return known && e.z0 >= 0.0 && e.z1 < PendingNearest() - kBaseDepthSlack;
}

/// After a layer left quads out: writes their depth where the draw's depth test or stencil
/// writes would not come out the same without it: under the draw, for layers it may lie
/// behind; everywhere when the draw's reach or test cannot be told.
void WriteDepthFor(bool indexed, int32 first, int32 count, int32 exclude) {
    // Writing the missing depth later takes the layers' stencil test as it is then.
    const bool stencilWrites = glIsEnabled(GL_STENCIL_TEST) && StencilWrites();
    const bool depthTest = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
    if (!depthTest && !stencilWrites) return;
    GLint depthFunc = GL_LESS;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    Extent e;
    if (!DrawExtent(indexed, first, count, &e) || (depthTest && depthFunc != GL_LESS && depthFunc != GL_LEQUAL)) {
        WriteMissingDepth(exclude, nullptr, 0.0);
        return;
    }
    WriteMissingDepth(exclude, &e, stencilWrites ? 2.0 : e.z1);
}

bool SameViewportAndScissor() {
    GLint viewport[4] = {0, 0, 0, 0}, scissor[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_SCISSOR_BOX, scissor);
    const GLboolean scissorOn = glIsEnabled(GL_SCISSOR_TEST);
    return memcmp(viewport, s_base.viewport, sizeof(viewport)) == 0 && scissorOn == s_base.scissorOn &&
           (!scissorOn || memcmp(scissor, s_base.scissor, sizeof(scissor)) == 0);
}

/// The layer draw's GL state is the one the base stands for: depth tested less or equal and
/// written, stencil tested equal to 0 and kept, no blending, every colour channel, no culling.
bool LayerStateAsPlanned() {
    GLint depthFunc = 0, stencilFunc = 0, ref = -1, valueMask = 0;
    GLboolean depthMask = GL_FALSE;
    GLfloat range[2] = {0.0f, 0.0f};
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    glGetFloatv(GL_DEPTH_RANGE, range);
    glGetIntegerv(GL_STENCIL_FUNC, &stencilFunc);
    glGetIntegerv(GL_STENCIL_REF, &ref);
    glGetIntegerv(GL_STENCIL_VALUE_MASK, &valueMask);
    const bool keepsStencil = !StencilWrites();
    return glIsEnabled(GL_DEPTH_TEST) && depthFunc == GL_LEQUAL && depthMask && range[0] == 0.0f && range[1] == 1.0f &&
           glIsEnabled(GL_STENCIL_TEST) && stencilFunc == GL_EQUAL && ref == 0 && (valueMask & 0xff) == 0xff &&
           keepsStencil && !glIsEnabled(GL_BLEND) && ColourMaskWhole() && !glIsEnabled(GL_CULL_FACE) &&
           SameViewportAndScissor() &&
           tbRenderDevice::GetInstance()->GetCurrentTarget() == tbRenderTarget::kTarget_Main;
}

/// A describable layer as planned: its vertices copied, one depth for all its quads.
bool PlanLayer(const tbBackdropBase::Layer& layer, Planned* out) {
    if (!layer.texture || !layer.texture->GetData() || layer.texture->GetFormat() != tbTexture::kFormat_RGBA8888 ||
        layer.texture->GetWidth() <= 0 || layer.texture->GetHeight() <= 0 || !layer.vertices || layer.stride < 20 ||
        layer.vertexCount < 4 || layer.firstVertex % 4 != 0 || !FlatMatrix(layer.wvp) || !layer.program ||
        !layer.vertexBuffer || !layer.indexBuffer) {
        return false;
    }
    out->layer = layer;
    out->textureId = layer.texture->GetUniqueId();
    out->layer.vertexCount = layer.vertexCount / 4 * 4;
    const uint8* begin = layer.vertices + size_t(layer.firstVertex) * size_t(layer.stride);
    out->vertices.assign(begin, begin + size_t(out->layer.vertexCount) * size_t(layer.stride));
    const f32* v0 = (const f32*)begin;
    for (int32 i = 0; i < out->layer.vertexCount; ++i) {
        const f32* v = (const f32*)(begin + size_t(i) * size_t(layer.stride));
        if (v[2] != v0[2]) return false;
    }
    double x, y;
    Project(layer.wvp, v0, s_base.viewport, &x, &y, &out->z);
    return out->z > kBaseDepthSlack && out->z < 1.0 - kBaseDepthSlack;
}

/// A picture of the target's size in the clear colour: whole, or inside the rectangles.
void FillPicture(std::vector<uint8>* image, uint32 colour, const tbTargetChanges::Rects* only) {
    const uint8 c[4] = {uint8(colour), uint8(colour >> 8), uint8(colour >> 16), uint8(colour >> 24)};
    uint32 word = 0;
    memcpy(&word, c, 4);
    uint32* pixels = (uint32*)image->data();
    if (!only) {
        std::fill(pixels, pixels + size_t(s_base.width) * size_t(s_base.height), word);
        return;
    }
    for (const tbTargetChanges::Rect& r : *only) {
        for (int32 y = r.y0; y <= r.y1; ++y) {
            uint32* row = pixels + size_t(y) * size_t(s_base.width);
            std::fill(row + r.x0, row + r.x1 + 1, word);
        }
    }
}

/// Where a picture may differ from the last one of the same plan, layer for layer: the painted
/// quads, old and new, of the layers (farthest first in `order`, from `from`) that changed,
/// but for the quads that paint the same pixels as before (a layer drifting by less than a
/// pixel paints the same picture).
void ChangedRects(const std::vector<Planned>& layers, const std::vector<size_t>& order, size_t from,
                  tbTargetChanges::Rects* differs) {
    auto add = [differs](const PixelRect& r) { tbTargetChanges::AddTo(differs, {r.x0, r.y0, r.x1, r.y1}); };
    for (size_t j = from; j < order.size(); ++j) {
        const Planned& now = layers[order[j]];
        const Planned& before = s_base.imageLayers[order[j]];
        if (SameLayer(now, before)) continue;
        // The same texels, taken alike: a quad painted the same rectangle from the same texels
        // paints the same pixels.
        const bool sameTexels = now.layer.texture == before.layer.texture && now.textureId == before.textureId &&
                                now.layer.discards == before.layer.discards;
        const size_t quads = std::max(now.rects.size(), before.rects.size());
        for (size_t q = 0; q < quads; ++q) {
            const bool wasIn = q < before.rects.size() && before.inBase[q] && before.rects[q].x0 <= before.rects[q].x1;
            const bool isIn = q < now.rects.size() && now.inBase[q] && now.rects[q].x0 <= now.rects[q].x1;
            if (sameTexels && wasIn && isIn && memcmp(&now.rects[q], &before.rects[q], sizeof(PixelRect)) == 0 &&
                now.texels && before.texels && now.texelAt[q] != ~0u && before.texelAt[q] != ~0u) {
                const PixelRect& r = now.rects[q];
                const size_t count = size_t(r.x1 - r.x0 + 1) + size_t(r.y1 - r.y0 + 1);
                if (memcmp(now.texels->data() + now.texelAt[q], before.texels->data() + before.texelAt[q],
                           count * sizeof(int32)) == 0) {
                    continue;
                }
            }
            if (wasIn) add(before.rects[q]);
            if (isIn) add(now.rects[q]);
        }
    }
}

/// The picture into the main target: whole, or inside the rectangles.
void UploadPicture(const tbTargetChanges::Rects* rects) {
    GLint bound = 0, alignment = 4;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glBindTexture(GL_TEXTURE_2D, tbRenderTarget::GetTexture(tbRenderTarget::kTarget_Main)->GetGLName());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (rects) {
        // The rectangles straight out of the picture's rows.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, s_base.width);
        for (const tbTargetChanges::Rect& r : *rects) {
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, r.x0);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, r.y0);
            glTexSubImage2D(GL_TEXTURE_2D, 0, r.x0, r.y0, r.x1 - r.x0 + 1, r.y1 - r.y0 + 1, GL_RGBA, GL_UNSIGNED_BYTE,
                            s_base.image.data());
            tbRenderDeviceGL::CountUpload(int64(r.x1 - r.x0 + 1) * int64(r.y1 - r.y0 + 1) * 4);
        }
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, s_base.width, s_base.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        s_base.image.data());
        tbRenderDeviceGL::CountUpload(int64(s_base.image.size()));
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
}

/// The frame's start from the picture: put back where the frames since the last start wrote,
/// and where the picture differs from the last one (`differs`; null: anywhere), with the depth
/// and stencil cleared there.
void PutPictureBack(f32 depth, uint8 stencil, const tbTargetChanges::Rects* differs) {
    const bool copyReady = tbRenderTarget::PrepareClearCopy(false, 0, true, depth, stencil);
    tbTargetChanges::Rects colourRects, depthStencilRects;
    const bool part = tbTargetChanges::BeginStart(tbTargetChanges::kStart_Picture, 0, differs, copyReady, &colourRects,
                                                  &depthStencilRects);
    UploadPicture(part ? &colourRects : nullptr);
    if (copyReady) {
        tbRenderTarget::CopyClear(false, true, part ? &depthStencilRects : nullptr);
    } else {
        glClearDepthf(depth);
        glClearStencil(stencil);
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
}

/// The picture of the farthest `count` layers (in painting order), which stand as last frame
/// planned them, kept as the prefix that pictures painted in part start from.
void KeepPrefix(const std::vector<Planned>& layers, const std::vector<size_t>& order, size_t count, uint32 colour,
                const int32* clip) {
    s_base.prefixImage.resize(size_t(s_base.width) * size_t(s_base.height) * 4);
    FillPicture(&s_base.prefixImage, colour, nullptr);
    const tbTargetChanges::Rects whole = {{0, 0, s_base.width - 1, s_base.height - 1}};
    for (size_t j = 0; j < count; ++j) {
        // Painted from its plan as it stands; the copy keeps the frame's plan as it is.
        Planned planned = layers[order[j]];
        PaintLayer(&planned, s_base.prefixImage.data(), s_base.width, clip, &whole, true);
    }
    s_base.prefixCount = count;
    ++s_baseStats.prefixes;
}

/// The box round the layer's painted quads.
void KeepBounds(Planned* planned) {
    PixelRect& b = planned->bounds;
    b = PixelRect();
    for (size_t q = 0; q < planned->rects.size(); ++q) {
        const PixelRect& r = planned->rects[q];
        if (!planned->inBase[q] || r.x0 > r.x1) continue;
        b = b.x0 > b.x1
                ? r
                : PixelRect{std::min(b.x0, r.x0), std::min(b.y0, r.y0), std::max(b.x1, r.x1), std::max(b.y1, r.y1)};
    }
}

/// Reads the main target's size, viewport, scissor and write masks into the frame; false unless a
/// clear of it would reach every pixel and every plane, as the painted picture does.
bool MainTargetTakesPicture() {
    tbRenderDevice* device = tbRenderDevice::GetInstance();
    if (device->GetCurrentTarget() != tbRenderTarget::kTarget_Main || !tbRenderTarget::IsSetup()) return false;
    uint32 tw = 0, th = 0;
    tbRenderTarget::GetTargetSize(tbRenderTarget::kTarget_Main, &tw, &th);
    s_base.width = int32(tw);
    s_base.height = int32(th);
    glGetIntegerv(GL_VIEWPORT, s_base.viewport);
    s_base.scissorOn = glIsEnabled(GL_SCISSOR_TEST);
    glGetIntegerv(GL_SCISSOR_BOX, s_base.scissor);
    GLboolean mask[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE}, depthMask = GL_FALSE;
    GLint stencilMask = 0;
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    glGetIntegerv(GL_STENCIL_WRITEMASK, &stencilMask);
    // The clear must cover the whole target, as the picture does.
    const bool wholeClear = !s_base.scissorOn || (s_base.scissor[0] <= 0 && s_base.scissor[1] <= 0 &&
                                                  s_base.scissor[0] + s_base.scissor[2] >= s_base.width &&
                                                  s_base.scissor[1] + s_base.scissor[3] >= s_base.height);
    return wholeClear && mask[0] && mask[1] && mask[2] && mask[3] && depthMask && (stencilMask & 0xff) == 0xff &&
           s_base.width > 0 && s_base.height > 0;
}

/// The plain layers of the world pass, in last frame's order (nearest first), as far back
/// from its end as their depths keep growing or stay; returned farthest in the pass first.
std::vector<Planned> CollectLayers(const tbRenderPass* world) {
    std::vector<Planned> layers;
    for (tbListNode* node = world->GetObjects().GetTail(); node && layers.size() < kMaxLayers; node = node->GetPrev()) {
        tbBackdropBase::Layer layer;
        Planned planned;
        if (!node->Get<tbRenderObject>()->DescribeBackdrop(*world, &layer) || !PlanLayer(layer, &planned)) continue;
        // Equal depths (the batches of one layer's images) draw in their order; others must
        // lie clearly apart, as the 24-bit depth buffer tells them.
        if (!layers.empty() && planned.z != layers.back().z && !(planned.z < layers.back().z - kBaseDepthSlack)) break;
        layers.push_back(std::move(planned));
    }
    std::reverse(layers.begin(), layers.end());
    return layers;
}

/// The pixels the viewport and the scissor leave open: x0, y0, x1, y1, inclusive.
void TargetClip(int32* clip) {
    clip[0] = std::max(0, std::max(s_base.viewport[0], s_base.scissorOn ? s_base.scissor[0] : 0));
    clip[1] = std::max(0, std::max(s_base.viewport[1], s_base.scissorOn ? s_base.scissor[1] : 0));
    clip[2] =
        std::min(s_base.width - 1, std::min(s_base.viewport[0] + s_base.viewport[2],
                                            s_base.scissorOn ? s_base.scissor[0] + s_base.scissor[2] : s_base.width) -
                                       1);
    clip[3] =
        std::min(s_base.height - 1, std::min(s_base.viewport[1] + s_base.viewport[3],
                                             s_base.scissorOn ? s_base.scissor[1] + s_base.scissor[3] : s_base.height) -
                                        1);
}

/// Whether the kept picture was painted for this colour on a target of this size and clip.
bool PictureFitsTarget(uint32 colour) {
    return s_base.imageColour == colour && s_base.imageWidth == s_base.width && s_base.imageHeight == s_base.height &&
           memcmp(s_base.imageViewport, s_base.viewport, sizeof(s_base.viewport)) == 0 &&
           s_base.imageScissorOn == s_base.scissorOn &&
           memcmp(s_base.imageScissor, s_base.scissor, sizeof(s_base.scissor)) == 0;
}

/// Farthest first; of equal depths the later drawn wins, as less-or-equal lets it.
std::vector<size_t> FarthestFirst(const std::vector<Planned>& layers) {
    std::vector<size_t> order(layers.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return layers[a].z > layers[b].z; });
    return order;
}

/// How many layers, farthest first, stand as the last frame painted them.
size_t CountUnchanged(const std::vector<Planned>& layers, const std::vector<size_t>& order, bool sameTarget) {
    size_t unchanged = 0;
    if (sameTarget && s_base.imageLayers.size() == layers.size()) {
        while (unchanged < order.size() && SameLayer(layers[order[unchanged]], s_base.imageLayers[order[unchanged]])) {
            ++unchanged;
        }
    }
    return unchanged;
}

/// The first layer, farthest first, the picture must be painted from: the kept picture (or the
/// kept one of the far layers alone) stands for those before it; else it starts cleared.
size_t PictureStart(size_t layerCount, size_t unchanged, bool inPart, size_t pixelBytes, uint32 colour) {
    if (unchanged == layerCount) return layerCount;
    if (inPart) return s_base.prefixCount;
    if (s_base.prefixCount > 0 && s_base.prefixCount <= unchanged && s_base.prefixImage.size() == pixelBytes) {
        s_base.image = s_base.prefixImage;
        return s_base.prefixCount;
    }
    s_base.prefixCount = 0;
    s_base.image.resize(pixelBytes);
    FillPicture(&s_base.image, colour, nullptr);
    return 0;
}

void TakePlan(Planned* planned, const Planned& before) {
    planned->inBase = before.inBase;
    planned->rects = before.rects;
    planned->texels = before.texels;
    planned->texelAt = before.texelAt;
}

/// Paints the kept picture again only where the layers that changed lie (their painted quads,
/// old and new); returns those rectangles.
tbTargetChanges::Rects RepaintChangedPart(std::vector<Planned>& layers, const std::vector<size_t>& order, size_t from,
                                          size_t unchanged, uint32 colour, const int32* clip) {
    tbTargetChanges::Rects differs;
    // The layers that stand as last planned keep that plan; the others are planned anew.
    static const tbTargetChanges::Rects kNowhere;
    for (size_t j = from; j < order.size(); ++j) {
        Planned& planned = layers[order[j]];
        const Planned& before = s_base.imageLayers[order[j]];
        if (SameLayer(planned, before)) {
            TakePlan(&planned, before);
        } else {
            PaintLayer(&planned, s_base.image.data(), s_base.width, clip, &kNowhere);
        }
    }
    ChangedRects(layers, order, from, &differs);
    s_base.standingFrames = unchanged > s_base.prefixCount ? s_base.standingFrames + 1 : 0;
    if (s_base.standingFrames >= kFramesBeforePrefix) {
        KeepPrefix(layers, order, unchanged, colour, clip);
        s_base.standingFrames = 0;
    }
    // Under the changed layers: the farthest ones that stand still, or the clear colour.
    if (s_base.prefixCount > 0) {
        for (const tbTargetChanges::Rect& r : differs) {
            for (int32 y = r.y0; y <= r.y1; ++y) {
                const size_t at = (size_t(y) * size_t(s_base.width) + size_t(r.x0)) * 4;
                memcpy(s_base.image.data() + at, s_base.prefixImage.data() + at, size_t(r.x1 - r.x0 + 1) * 4);
            }
        }
    } else {
        FillPicture(&s_base.image, colour, &differs);
    }
    // Every layer is planned by now: only its quads under the changed rectangles are painted.
    for (size_t j = s_base.prefixCount; j < order.size(); ++j) {
        PaintLayer(&layers[order[j]], s_base.image.data(), s_base.width, clip, &differs, true);
    }
    ++s_baseStats.partPictures;
    return differs;
}

void RepaintFrom(std::vector<Planned>& layers, const std::vector<size_t>& order, size_t from, size_t unchanged,
                 const int32* clip) {
    for (size_t j = from; j < order.size(); ++j) {
        PaintLayer(&layers[order[j]], s_base.image.data(), s_base.width, clip, nullptr);
        // The farthest layers stood still since the last frame: keep the picture of them.
        if (j + 1 == unchanged && unchanged > s_base.prefixCount) {
            s_base.prefixImage = s_base.image;
            s_base.prefixCount = unchanged;
        }
    }
}

/// The plan and the target the kept picture now shows.
void RememberPicture(const std::vector<Planned>& layers, uint32 colour) {
    s_base.imageLayers = layers;
    s_base.imageColour = colour;
    s_base.imageWidth = s_base.width;
    s_base.imageHeight = s_base.height;
    memcpy(s_base.imageViewport, s_base.viewport, sizeof(s_base.viewport));
    memcpy(s_base.imageScissor, s_base.scissor, sizeof(s_base.scissor));
    s_base.imageScissorOn = s_base.scissorOn;
}

}  // namespace

const tbBackdropBase::Stats& tbBackdropBase::GetStats() { return s_baseStats; }
void tbBackdropBase::ResetStats() { s_baseStats = Stats(); }
void tbBackdropBase::SetEnabled(bool on) {
    s_base.enabled = on;
    s_base.cooldown = 0;
}
bool tbBackdropBase::IsEnabled() { return s_base.enabled; }

bool tbBackdropBase::ClearMainTarget(const tbRenderPass* world, uint32 colour, f32 depth, uint8 stencil) {
    // A new frame: whatever the last one left is cleared now, colour, depth and stencil.
    Stop();
    s_watching = false;
    if (!s_base.enabled) return false;
    if (s_base.cooldown > 0) {
        --s_base.cooldown;
        return false;
    }
    if (!world || !world->IsEnabled() || depth != 1.0f || stencil != 0 || !tbRenderDeviceGL::IsSoftwareRasteriser()) {
        return false;
    }
    if (!MainTargetTakesPicture()) return false;
    std::vector<Planned> layers = CollectLayers(world);
    if (layers.empty()) return false;

    // The picture: the clear colour, then the layers farthest first. Reused while the plan,
    // the colour and the target stay the same.
    int32 clip[4];
    TargetClip(clip);
    const bool sameTarget = PictureFitsTarget(colour);
    const std::vector<size_t> order = FarthestFirst(layers);
    const size_t unchanged = CountUnchanged(layers, order, sameTarget);
    const size_t pixelBytes = size_t(s_base.width) * size_t(s_base.height) * 4;
    // The last picture of the same plan, layer for layer, is painted again only where the
    // layers that changed lie: the rest of it stands.
    const bool differsKnown = sameTarget && s_base.imageLayers.size() == layers.size();
    const bool inPart = differsKnown && unchanged < layers.size() && s_base.image.size() == pixelBytes &&
                        s_base.prefixCount <= unchanged &&
                        (s_base.prefixCount == 0 || s_base.prefixImage.size() == pixelBytes);
    const size_t from = PictureStart(layers.size(), unchanged, inPart, pixelBytes, colour);
    for (size_t j = 0; j < from; ++j) TakePlan(&layers[order[j]], s_base.imageLayers[order[j]]);
    tbTargetChanges::Rects differs;
    if (inPart) {
        differs = RepaintChangedPart(layers, order, from, unchanged, colour, clip);
    } else {
        RepaintFrom(layers, order, from, unchanged, clip);
        if (differsKnown) ChangedRects(layers, order, from, &differs);
    }
    if (from < layers.size()) RememberPicture(layers, colour);

    PutPictureBack(depth, stencil, differsKnown ? &differs : nullptr);
    for (Planned& planned : layers) KeepBounds(&planned);
    s_base.layers = std::move(layers);
    s_base.world = world;
    s_base.clearColour = colour;
    s_watching = true;
    ++s_baseStats.frames;
    return true;
}

void tbBackdropBase::BeforeClear() {
    if (!s_watching || s_base.fixing) return;
    Abandon();
    s_watching = false;
}

void tbBackdropBase::AfterPass(const tbRenderPass* pass) {
    if (!s_watching || pass != s_base.world) return;
    // A planned layer that did not draw: its pixels must show what lies under it after all.
    if (AnyPending()) Abandon();
    s_watching = AnyDepthMissing(-1);
}

bool tbBackdropBase::LeavesPlanAlone(bool indexed, int32 first, int32 count) {
    if (!s_watching || s_base.fixing) return true;
    if (tbRenderDevice::GetInstance()->GetCurrentTarget() != tbRenderTarget::kTarget_Main) return true;
    return (!AnyPending() || KeepsLayersOut(indexed, first, count)) && !AnyDepthMissing(s_base.current);
}

void tbBackdropBase::PutPictureBackIn(const tbTargetChanges::Rects& rects) {
    UploadPicture(&rects);
    tbRenderTarget::CopyClear(false, true, &rects);
}

void tbBackdropBase::BeforeDraw(bool indexed, int32 first, int32 count) {
    if (!s_watching || s_base.fixing) return;
    if (tbRenderDevice::GetInstance()->GetCurrentTarget() != tbRenderTarget::kTarget_Main) return;
    if (AnyPending() && !KeepsLayersOut(indexed, first, count)) Abandon();
    if (AnyDepthMissing(s_base.current)) WriteDepthFor(indexed, first, count, s_base.current);
    s_watching = AnyPending() || AnyDepthMissing(-1);
}

bool tbBackdropBase::BeginLayerDraw(const Layer& layer, std::vector<uint8>* inBase) {
    if (!s_watching || !AnyPending() || s_base.fixing) return false;
    Planned& planned = s_base.layers[s_base.next];
    if (layer.object != planned.layer.object) return false;
    const uint8* begin = layer.vertices ? layer.vertices + size_t(layer.firstVertex) * size_t(layer.stride) : nullptr;
    const bool same = begin && layer.texture == planned.layer.texture && layer.discards == planned.layer.discards &&
                      layer.stride == planned.layer.stride && layer.firstVertex == planned.layer.firstVertex &&
                      layer.vertexCount / 4 * 4 == planned.layer.vertexCount &&
                      layer.program == planned.layer.program && layer.vertexBuffer == planned.layer.vertexBuffer &&
                      layer.indexBuffer == planned.layer.indexBuffer &&
                      memcmp(layer.wvp.m, planned.layer.wvp.m, sizeof(layer.wvp.m)) == 0 &&
                      memcmp(begin, planned.vertices.data(), planned.vertices.size()) == 0 && LayerStateAsPlanned();
    if (!same) {
        Abandon();
        s_watching = AnyDepthMissing(-1);
        return false;
    }
    const tbIndexBuffer* indices = tbRenderDeviceGL::GetBoundIndexBuffer();
    if (indices) {
        planned.indexType = indices->GetIndexType();
        planned.indexSize = indices->GetIndexSize();
    }
    planned.missing = planned.inBase;
    planned.missingCount = int32(std::count(planned.missing.begin(), planned.missing.end(), uint8(1)));
    s_base.current = int32(s_base.next);
    ++s_base.next;
    *inBase = planned.inBase;
    for (const uint8 held : planned.inBase) {
        if (held) {
            ++s_baseStats.quadsInBase;
        } else {
            ++s_baseStats.quadsDrawn;
        }
    }
    return true;
}

void tbBackdropBase::EndLayerDraw() { s_base.current = -1; }
