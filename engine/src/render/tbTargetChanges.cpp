#include "render/tbTargetChanges.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "render/tbIndexBuffer.h"
#include "render/tbKeptPass.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderDeviceGL.h"
#include "render/tbRenderTarget.h"
#include "render/tbShader.h"
#include "render/tbVertexBuffer.h"

namespace {

/// Pixels to spare round a draw's vertices: the rasteriser's snapping, the transform's rounding.
constexpr int32 kDrawMargin = 2;
/// Two rectangles are kept as one where that covers at most this many pixels more than both:
/// each rectangle costs a few driver calls at every step that uses it.
constexpr int64 kMergeSlack = 1024;
/// More rectangles than this and the list is one rectangle round them all.
constexpr size_t kMaxRects = 64;

struct Changes {
    /// Starts and presents may be made in part (writes are followed either way).
    bool enabled = true;
    /// The target holds what the writes and starts told of say it holds.
    bool known = false;
    int32 width = 0, height = 0;
    bool started = false;
    tbTargetChanges::Start start = tbTargetChanges::kStart_Clear;
    uint32 startColour = 0;
    /// Written since the last start (colour, depth, stencil), and since the last present
    /// (colour); `...Whole`: anywhere.
    tbTargetChanges::Rects sinceStart, sincePresent;
    bool sinceStartWhole = true, sincePresentWhole = true;
    /// Written since the last start in depth or stencil alone, perhaps outside what
    /// `sinceStart` holds (never whole on its own: a whole write makes `sinceStart` whole).
    tbTargetChanges::Rects depthStencilSinceStart;
    /// Written by the kept pass when it last drew (colour, depth or stencil), kept out of
    /// `sinceStart`; `keptWhole`: not known.
    tbTargetChanges::Rects kept;
    bool keptWhole = true;
    bool inKeptPass = false;
    bool leavingKept = true;
    /// This frame's start left `left` (the kept rectangles) as they were, until the pass stands
    /// or they are put back.
    bool keptLeft = false;
    tbTargetChanges::Rects left;
    tbTargetChanges::Stats stats;
};

Changes s_changes;

int64 Area(const tbTargetChanges::Rect& r) {
    return r.x0 > r.x1 || r.y0 > r.y1 ? 0 : int64(r.x1 - r.x0 + 1) * int64(r.y1 - r.y0 + 1);
}

tbTargetChanges::Rect Union(const tbTargetChanges::Rect& a, const tbTargetChanges::Rect& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

/// Adds the rectangle to the list, joining it with any it lies close to.
void Merge(tbTargetChanges::Rects* list, bool* whole, tbTargetChanges::Rect r) {
    if (*whole) return;
    r.x0 = std::max(r.x0, 0);
    r.y0 = std::max(r.y0, 0);
    r.x1 = std::min(r.x1, s_changes.width - 1);
    r.y1 = std::min(r.y1, s_changes.height - 1);
    if (Area(r) == 0) return;
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < list->size(); ++i) {
            const tbTargetChanges::Rect& other = (*list)[i];
            const tbTargetChanges::Rect both = Union(other, r);
            if (Area(both) <= Area(other) + Area(r) + kMergeSlack) {
                r = both;
                list->erase(list->begin() + long(i));
                joined = true;
                break;
            }
        }
    }
    list->push_back(r);
    while (list->size() > kMaxRects) {
        // Too many: the two that cover least more as one are joined.
        size_t bestA = 0, bestB = 1;
        int64 bestWaste = -1;
        for (size_t a = 0; a < list->size(); ++a) {
            for (size_t b = a + 1; b < list->size(); ++b) {
                const int64 waste = Area(Union((*list)[a], (*list)[b])) - Area((*list)[a]) - Area((*list)[b]);
                if (bestWaste < 0 || waste < bestWaste) {
                    bestWaste = waste;
                    bestA = a;
                    bestB = b;
                }
            }
        }
        const tbTargetChanges::Rect joined = Union((*list)[bestA], (*list)[bestB]);
        list->erase(list->begin() + long(bestB));
        (*list)[bestA] = joined;
    }
}

void AddEverywhere(const tbTargetChanges::Rect& r) {
    if (s_changes.inKeptPass) {
        Merge(&s_changes.kept, &s_changes.keptWhole, r);
    } else {
        Merge(&s_changes.sinceStart, &s_changes.sinceStartWhole, r);
    }
    Merge(&s_changes.sincePresent, &s_changes.sincePresentWhole, r);
}

void MarkWhole() {
    s_changes.sinceStart.clear();
    s_changes.depthStencilSinceStart.clear();
    s_changes.sincePresent.clear();
    s_changes.sinceStartWhole = s_changes.sincePresentWhole = true;
    // What a start left stays to be put back: only the pass's own rectangles are unknown now.
    s_changes.kept.clear();
    s_changes.keptWhole = true;
}

bool Overlap(const tbTargetChanges::Rect& a, const tbTargetChanges::Rect& b) {
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

bool AnyOverlap(const tbTargetChanges::Rects& a, const tbTargetChanges::Rects& b) {
    for (const tbTargetChanges::Rect& x : a) {
        for (const tbTargetChanges::Rect& y : b) {
            if (Overlap(x, y)) return true;
        }
    }
    return false;
}

/// A write about to be made over what this frame's start left of the kept pass (`r`, or
/// anywhere when null) before the pass took its turn: the start is put back there first, as
/// a start that left nothing would have had it.
void BeforeWrite(const tbTargetChanges::Rect* r) {
    const Changes& c = s_changes;
    if (!c.keptLeft || c.inKeptPass) return;
    bool over = r == nullptr;
    for (size_t i = 0; i < c.left.size() && !over; ++i) over = Overlap(*r, c.left[i]);
    if (over) tbKeptPass::PutLeftBack();
}

/// A draw of this many quads or fewer through the shared quad indices is followed quad by quad
/// (a string of text, a handful of particles); more, as one rectangle round them.
constexpr int32 kQuadsOneByOne = 32;

/// The window rectangles a draw's vertices reach, cut to the scissor box; false where it cannot
/// be told.
bool DrawReach(bool indexed, int32 first, int32 count, tbTargetChanges::Rects* out) {
    out->clear();
    const tbVertexBuffer* buffer = tbRenderDeviceGL::GetBoundVertexBuffer();
    const tbShader* shader = tbShader::GetCurrent();
    const f32* m = shader ? shader->GetLastMatrix() : nullptr;
    if (!buffer || !buffer->GetData() || !m || count <= 0) return false;
    int32 lo = first, hi = first + count - 1;
    // Vertices per rectangle: one rectangle round them all unless a quad's own.
    int32 group = 0;
    if (indexed) {
        const tbIndexBuffer* indices = tbRenderDeviceGL::GetBoundIndexBuffer();
        if (!indices || !indices->GetData() || indices->GetIndexSize() != 2 || first < 0 ||
            first + count > indices->GetCount()) {
            return false;
        }
        if (indices == tbRenderDevice::GetInstance()->GetQuadIndexBuffer()) {
            // The shared pattern: quad q's six indices name its four vertices from 4q.
            lo = first / 6 * 4;
            hi = (first + count - 1) / 6 * 4 + 3;
            if (first % 6 == 0 && count % 6 == 0 && count / 6 <= kQuadsOneByOne) group = 4;
        } else {
            const uint16* data = indices->GetData();
            lo = 0x7fffffff;
            hi = -1;
            for (int32 i = first; i < first + count; ++i) {
                lo = std::min(lo, int32(data[i]));
                hi = std::max(hi, int32(data[i]));
            }
        }
    }
    if (lo < 0 || hi >= buffer->GetVertexCount()) return false;
    if (group == 0) group = hi - lo + 1;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    tbTargetChanges::Rect scissor = {-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};
    if (glIsEnabled(GL_SCISSOR_TEST)) {
        GLint box[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_SCISSOR_BOX, box);
        scissor = {box[0], box[1], box[0] + box[2] - 1, box[1] + box[3] - 1};
    }
    const uint8* data = (const uint8*)buffer->GetData();
    const int32 stride = buffer->GetStride();
    for (int32 start = lo; start <= hi; start += group) {
        double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
        for (int32 i = start; i < start + group && i <= hi; ++i) {
            const f32* v = (const f32*)(data + size_t(i) * size_t(stride));
            // The vertex shader's row vector (x, y, z, 1) times the matrix.
            const double w = double(v[0]) * m[12] + double(v[1]) * m[13] + double(v[2]) * m[14] + m[15];
            if (!(w > 1e-6)) return false;
            const double cx = (double(v[0]) * m[0] + double(v[1]) * m[1] + double(v[2]) * m[2] + m[3]) / w;
            const double cy = (double(v[0]) * m[4] + double(v[1]) * m[5] + double(v[2]) * m[6] + m[7]) / w;
            const double x = (cx + 1.0) * 0.5 * viewport[2] + viewport[0];
            const double y = (cy + 1.0) * 0.5 * viewport[3] + viewport[1];
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
        if (!(x1 - x0 < 1e7) || !(y1 - y0 < 1e7)) return false;
        const tbTargetChanges::Rect r = {std::max(scissor.x0, int32(std::floor(x0)) - kDrawMargin),
                                         std::max(scissor.y0, int32(std::floor(y0)) - kDrawMargin),
                                         std::min(scissor.x1, int32(std::ceil(x1)) + kDrawMargin),
                                         std::min(scissor.y1, int32(std::ceil(y1)) + kDrawMargin)};
        if (Area(r) > 0) out->push_back(r);
    }
    return true;
}

}  // namespace

bool tbTargetChanges::Active() { return tbRenderDeviceGL::IsSoftwareRasteriser(); }

void tbTargetChanges::SetEnabled(bool on) { s_changes.enabled = on; }

bool tbTargetChanges::IsEnabled() { return s_changes.enabled; }

void tbTargetChanges::Forget(uint32 width, uint32 height) {
    s_changes.known = false;
    s_changes.started = false;
    s_changes.width = int32(width);
    s_changes.height = int32(height);
    MarkWhole();
    s_changes.keptLeft = false;
    s_changes.left.clear();
    tbKeptPass::Forget();
}

void tbTargetChanges::AddTo(Rects* rects, const Rect& rect) {
    bool whole = false;
    Merge(rects, &whole, rect);
}

void tbTargetChanges::AddWholeTarget() {
    if (tbKeptPass::IsOnlyTakingDown()) tbKeptPass::CannotKeep();
    BeforeWrite(nullptr);
    MarkWhole();
}

void tbTargetChanges::AddWrite(const Rect& rect) {
    if (tbKeptPass::IsOnlyTakingDown()) tbKeptPass::CannotKeep();
    BeforeWrite(&rect);
    if (Active()) AddEverywhere(rect);
}

void tbTargetChanges::AddDepthStencilWrite(const Rect& rect) {
    if (tbKeptPass::IsOnlyTakingDown()) tbKeptPass::CannotKeep();
    BeforeWrite(&rect);
    if (Active() && s_changes.inKeptPass) {
        Merge(&s_changes.kept, &s_changes.keptWhole, rect);
    } else if (Active() && !s_changes.sinceStartWhole) {
        bool whole = false;
        Merge(&s_changes.depthStencilSinceStart, &whole, rect);
    }
}

void tbTargetChanges::AddDraw(bool indexed, int32 first, int32 count, uint32 mode) {
    if ((s_changes.sinceStartWhole && s_changes.sincePresentWhole && !s_changes.inKeptPass) || !Active()) return;
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    if (!tbRenderTarget::IsSetup() ||
        GLuint(framebuffer) != tbRenderTarget::GetFramebuffer(tbRenderTarget::kTarget_Main)) {
        return;
    }
    static Rects s_reach;
    // Points take their size from the shader: no reach to tell.
    if (mode == GL_POINTS || !DrawReach(indexed, first, count, &s_reach)) {
        BeforeWrite(nullptr);
        MarkWhole();
        return;
    }
    int32 spread = 0;
    if (mode == GL_LINES || mode == GL_LINE_STRIP || mode == GL_LINE_LOOP) {
        GLfloat width = 1.0f;
        glGetFloatv(GL_LINE_WIDTH, &width);
        spread = int32(std::ceil(width));
    }
    for (const Rect& r : s_reach) {
        const Rect reach = {r.x0 - spread, r.y0 - spread, r.x1 + spread, r.y1 + spread};
        BeforeWrite(&reach);
        AddEverywhere(reach);
    }
}

bool tbTargetChanges::BeginStart(Start kind, uint32 colour, const Rects* differs, bool canPart, Rects* colourRects,
                                 Rects* depthStencil) {
    Changes& c = s_changes;
    const bool partial = canPart && c.enabled && Active() && c.known && c.started && !c.sinceStartWhole &&
                         c.start == kind && (kind == kStart_Picture ? differs != nullptr : c.startColour == colour);
    colourRects->clear();
    depthStencil->clear();
    bool whole = false;
    // A start made without the kept pass taking its turn since the last: what that one left
    // was never put back.
    if (c.keptLeft) {
        for (const Rect& r : c.left) Merge(&c.sinceStart, &c.sinceStartWhole, r);
    }
    c.keptLeft = false;
    c.left.clear();
    if (partial) {
        *depthStencil = c.sinceStart;
        for (const Rect& r : c.depthStencilSinceStart) Merge(depthStencil, &whole, r);
        *colourRects = c.sinceStart;
        if (differs) {
            for (const Rect& r : *differs) Merge(colourRects, &whole, r);
        }
        // The kept pass's rectangles stay as they are where nothing of the start reaches them
        // (the rectangles joined as put back, not only the writes).
        if (c.leavingKept && !c.keptWhole && !c.kept.empty() && !AnyOverlap(*colourRects, c.kept) &&
            !AnyOverlap(*depthStencil, c.kept)) {
            c.left = c.kept;
            c.keptLeft = true;
        } else {
            for (const Rect& r : c.kept) {
                Merge(colourRects, &whole, r);
                Merge(depthStencil, &whole, r);
            }
        }
        for (const Rect& r : *colourRects) Merge(&c.sincePresent, &c.sincePresentWhole, r);
        ++c.stats.starts;
    } else {
        c.sincePresent.clear();
        c.sincePresentWhole = true;
        ++c.stats.wholeStarts;
    }
    if (!c.keptLeft) {
        c.kept.clear();
        c.keptWhole = false;
    }
    c.sinceStart.clear();
    c.depthStencilSinceStart.clear();
    c.sinceStartWhole = false;
    c.started = true;
    c.start = kind;
    c.startColour = colour;
    c.known = Active();
    return partial;
}

void tbTargetChanges::BeginKeptPass() {
    Changes& c = s_changes;
    c.inKeptPass = true;
    c.kept.clear();
    c.keptWhole = false;
}

void tbTargetChanges::EndKeptPass() { s_changes.inKeptPass = false; }

bool tbTargetChanges::KeptPassStands() {
    const Changes& c = s_changes;
    return c.keptLeft && !c.keptWhole && c.enabled && Active() && !c.sinceStartWhole &&
           !AnyOverlap(c.sinceStart, c.kept) && !AnyOverlap(c.depthStencilSinceStart, c.kept);
}

void tbTargetChanges::KeepPass() {
    s_changes.keptLeft = false;
    s_changes.left.clear();
}

bool tbTargetChanges::TakeLeft(Rects* rects) {
    Changes& c = s_changes;
    rects->clear();
    if (!c.keptLeft) return false;
    *rects = c.left;
    for (const Rect& r : c.left) Merge(&c.sincePresent, &c.sincePresentWhole, r);
    c.keptLeft = false;
    c.left.clear();
    c.kept.clear();
    c.keptWhole = false;
    return true;
}

void tbTargetChanges::SetLeavingKept(bool on) { s_changes.leavingKept = on; }

tbTargetChanges::Start tbTargetChanges::GetLastStart() { return s_changes.start; }

bool tbTargetChanges::TakeChangedSincePresent(Rects* changed) {
    Changes& c = s_changes;
    // Every write since the last present was told of: what the window shows of the rest holds.
    const bool known = c.enabled && Active() && !c.sincePresentWhole;
    changed->clear();
    if (known) {
        *changed = c.sincePresent;
        ++c.stats.presents;
    } else {
        ++c.stats.wholePresents;
    }
    c.sincePresent.clear();
    c.sincePresentWhole = false;
    return known;
}

const tbTargetChanges::Stats& tbTargetChanges::GetStats() { return s_changes.stats; }

void tbTargetChanges::ResetStats() { s_changes.stats = Stats(); }
