#include "app/tbGameFlowTransitionFade.h"

#include <cmath>
#include <cstdlib>

#include "core/tbAssert.h"
#include "core/tbMath.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "math/tbShapeTriangle.h"
#include "math/tbVector3.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"

namespace {

constexpr f32 kStripeSpacing = 0.8f;
constexpr f32 kCellHalf = 0.8f;
constexpr f32 kDrawerDepth = 5.0f;
constexpr uint32 kCurtainTrim = 0xFFFCC060u;
constexpr f32 kCurtainTrimHalf = 0.8f;
/// How far the side bands and the one-edge wipes run, in half widths.
constexpr f32 kSidesReach = 1.7f, kWipeReach = 4.0f;

/// Bands grow in whole tiles, not smoothly.
f32 Steps(f32 x) { return tbTruncateToStep(x, tbGameFlowTransitionFade::kStep); }

uint32 WithAlpha(uint32 colour, uint32 alpha) { return (colour & 0x00FFFFFFu) | (alpha << 24); }

void ShuffleTable(f32* table, int32 n, int32 swaps) {
    for (int32 i = 0; i < n; ++i) table[i] = f32(i);
    for (int32 s = 0; s < swaps; ++s) {
        const uint32 a = tbRandom::Next() % uint32(n);
        const uint32 b = tbRandom::Next() % uint32(n);
        if (a == b) continue;
        const f32 keep = table[a];
        table[a] = table[b];
        table[b] = keep;
    }
}

/// Collects rectangles up to the caller's capacity.
bool InTriangle(const tbVector3& a, const tbVector3& b, const tbVector3& c, f32 px, f32 py) {
    // Grid corners summed in floats land a hair beyond the screen edge they lie on; pulling
    // the point in by a millionth keeps edge points inside, so the full sweep covers the grid.
    constexpr f32 kPull = 1.0f - 1e-6f;
    return tbShapeTriangle(a, b, c).Contains(tbVector3(px * kPull, py * kPull, 0.0f));
}

}  // namespace

tbGameFlowTransitionFade::tbGameFlowTransitionFade(int32 kind, float duration, float hold)
    : m_kind(kind), m_duration(duration), m_hold(hold) {
    Build();
}

tbGameFlowTransitionFade::~tbGameFlowTransitionFade() {
    free(m_spare);
    FreeResources();
}

void tbGameFlowTransitionFade::FreeResources() {
    delete m_shapeDraw;
    m_shapeDraw = nullptr;
    delete[] m_randomTable;
    m_randomTable = nullptr;
    delete[] m_rects;
    m_rects = nullptr;
    m_rectCapacity = 0;
}

int32 tbGameFlowTransitionFade::RectCapacity(int32 kind, bool doubled) {
    if ((kind >= 0 && kind <= 2) || (kind >= 9 && kind <= 16)) return 1;
    if ((kind >= 3 && kind <= 8) || kind == 17 || kind == 28 || kind == 29) return 4;
    if (kind == 18 || kind == 19) return doubled ? 68 : 34;
    if (kind == 20 || kind == 21) return 34;
    if (kind >= 22 && kind <= 27) return kGridCells;
    return 1;
}

void tbGameFlowTransitionFade::Build() {
    FreeResources();
    m_rectCapacity = RectCapacity(m_kind, m_doubled);
    m_rects = new Rect[m_rectCapacity];
    if (m_kind == 20 || m_kind == 21) {
        m_randomTable = new f32[kRandomBlindEntries];
        ShuffleTable(m_randomTable, kRandomBlindEntries, 2 * kRandomBlindEntries);
        for (int32 i = 0; i < kRandomBlindEntries; ++i)
            m_randomTable[i] = m_randomTable[i] / kRandomBlindEntries - 0.5f;
    } else if (m_kind == 26 || m_kind == 27) {
        m_randomTable = new f32[kGridCells];
        ShuffleTable(m_randomTable, kGridCells, 2 * kGridCells);
        for (int32 i = 0; i < kGridCells; ++i) m_randomTable[i] = m_randomTable[i] / kGridCells;
    }
    if (tbRenderDevice::Exists()) {
        m_shapeDraw = new tbShapeDraw(&passTransition, 2 * m_rectCapacity, 0);
        SetDepthOffset(kDrawerDepth);
    }
}

void tbGameFlowTransitionFade::SetDepthOffset(float d) {
    // Nearer the eye is smaller z.
    if (m_shapeDraw) m_shapeDraw->SetPosition(tbVector3(0.0f, 0.0f, -d));
}

float tbGameFlowTransitionFade::GetProgress() const {
    const float total = m_duration + m_hold;
    if (total <= 0.0f) return m_elapsed > 0.0f ? 1.0f : 0.0f;
    return Clamp01(m_elapsed / total);
}

float tbGameFlowTransitionFade::GetPatternTime() const {
    float t = m_duration != 0.0f ? m_elapsed / m_duration : 0.0f;
    if (IsReversed()) t = 1.0f - t;
    return Clamp01(t);
}

bool tbGameFlowTransitionFade::IsReversed() const {
    switch (m_kind) {
        case 1:
        case 4:
        case 6:
        case 8:
        case 9:
        case 11:
        case 13:
        case 15:
        case 17:
        case 18:
        case 20:
        case 22:
        case 24:
        case 26:
        case 28: return true;
        default: return false;
    }
}

float tbGameFlowTransitionFade::DefaultDuration(int32 kind) { return (kind >= 0 && kind <= 2) ? 0.1f : 0.75f; }

void tbGameFlowTransitionFade::GetHalfSize(f32* w, f32* h) const {
    int32 width = tbRenderDevice::kBaseWidth, height = tbRenderDevice::kBaseHeight;
    if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetGameResolution(&width, &height);
    *w = f32(uint32(width) / 2u) * 0.1f;
    *h = f32(uint32(height) / 2u) * 0.1f;
}

bool tbGameFlowTransitionFade::SweepCovers(f32 px, f32 py, f32 t, f32 w, f32 h) const {
    const f32 a = t * kPi;
    const bool mirrored = m_kind >= 24;
    const tbVector3 o(0.0f, 0.0f, 0.0f);
    const tbVector3 d((mirrored ? -std::cos(a) : std::cos(a)) * 2.0f * w, std::sin(a) * 2.0f * h, 0.0f);
    const tbVector3 e(-d.x, -d.y, 0.0f);
    if (!mirrored) {
        if (py > 0.0f) {
            if (d.x < 0.0f) return px > 0.0f || InTriangle(o, d, tbVector3(0.0f, 2.0f * h, 0.0f), px, py);
            return InTriangle(o, d, tbVector3(2.0f * w, 0.0f, 0.0f), px, py);
        }
        if (e.x > 0.0f) return px < 0.0f || InTriangle(o, e, tbVector3(0.0f, -2.0f * h, 0.0f), px, py);
        return InTriangle(o, e, tbVector3(-2.0f * w, 0.0f, 0.0f), px, py);
    }
    if (py > 0.0f) {
        if (d.x > 0.0f) return px < 0.0f || InTriangle(o, d, tbVector3(0.0f, 2.0f * h, 0.0f), px, py);
        return InTriangle(o, d, tbVector3(-2.0f * w, 0.0f, 0.0f), px, py);
    }
    if (e.x < 0.0f) return px > 0.0f || InTriangle(o, e, tbVector3(0.0f, -2.0f * h, 0.0f), px, py);
    return InTriangle(o, e, tbVector3(2.0f * w, 0.0f, 0.0f), px, py);
}

struct tbGameFlowTransitionFade::RectSink {
    Rect* out;
    int32 max;
    int32 count;
    void Add(f32 x0, f32 y0, f32 x1, f32 y1, f32 z, uint32 colour) {
        if (count >= max) return;
        out[count++] = {x0 < x1 ? x0 : x1, y0 < y1 ? y0 : y1, x0 < x1 ? x1 : x0, y0 < y1 ? y1 : y0, z, colour};
    }
};

int32 tbGameFlowTransitionFade::CollectRects(Rect* out, int32 max) const {
    RectSink sink{out, max, 0};
    f32 w, h;
    GetHalfSize(&w, &h);
    const f32 t = GetPatternTime();
    const uint32 solid = WithAlpha(m_color, 0xFF);
    switch (m_kind) {
        case kTransition_FadeClose:
        case kTransition_FadeOpen: sink.Add(-w, -h, w, h, 0.0f, WithAlpha(m_color, uint32(255.0f * t))); break;
        case kTransition_Cut: sink.Add(-w, -h, w, h, 0.0f, solid); break;
        case kTransition_BoxClose:
        case kTransition_BoxOpen:
        case kTransition_SidesClose:
        case kTransition_SidesOpen:
        case kTransition_BarsClose:
        case kTransition_BarsOpen: AddEdgeBands(sink, w, h, t, solid); break;
        case kTransition_WipeLeftOpen:
        case kTransition_WipeLeftClose:
        case kTransition_WipeRightOpen:
        case kTransition_WipeRightClose:
        case kTransition_WipeBottomOpen:
        case kTransition_WipeBottomClose:
        case kTransition_WipeTopOpen:
        case kTransition_WipeTopClose: AddWipe(sink, w, h, t, solid); break;
        case kTransition_BlindsOpen:
        case kTransition_BlindsClose: AddBlinds(sink, w, h, t, solid); break;
        case kTransition_RandomBlindsOpen:
        case kTransition_RandomBlindsClose: AddRandomBlinds(sink, w, h, solid); break;
        case kTransition_ClockOpen:
        case kTransition_ClockClose:
        case kTransition_MirroredClockOpen:
        case kTransition_MirroredClockClose:
        case kTransition_DissolveOpen:
        case kTransition_DissolveClose: AddCellWipe(sink, w, h, t, solid); break;
        case kTransition_CurtainOpen: AddCurtain(sink, w, h, t); break;
        case kTransition_GoldSweep: AddFlashBars(sink, w, h, t); break;
        default:  // the invisible kind covers nothing; unknown kinds draw nothing
            break;
    }
    return sink.count;
}

// The box's four bands all run by the longer half, so the shorter way is covered too.
void tbGameFlowTransitionFade::AddEdgeBands(RectSink& sink, f32 w, f32 h, f32 t, uint32 solid) const {
    if (m_kind == kTransition_BoxClose || m_kind == kTransition_BoxOpen) {
        const f32 m = w > h ? w : h;
        const f32 v = Steps(t * (m / kStep + kStep));
        sink.Add(-w, -h, -w + v, h, 0.0f, solid);
        sink.Add(w - v, -h, w, h, 0.0f, solid);
        sink.Add(-w, h - v, w, h, 0.0f, solid);
        sink.Add(-w, -h, w, -h + v, 0.0f, solid);
    } else if (m_kind == kTransition_SidesClose || m_kind == kTransition_SidesOpen) {
        const f32 v = Steps(t * (kSidesReach * w / kStep + kStep));
        sink.Add(-w, -h, -w + v, h, 0.0f, solid);
        sink.Add(w - v, -h, w, h, 0.0f, solid);
    } else {
        const f32 v = Steps(t * (w / kStep + kStep));
        sink.Add(-w, h - v, w, h, 0.0f, solid);
        sink.Add(-w, -h, w, -h + v, 0.0f, solid);
    }
}

// One band from the kind's edge, across the whole screen.
void tbGameFlowTransitionFade::AddWipe(RectSink& sink, f32 w, f32 h, f32 t, uint32 solid) const {
    const f32 v = Steps(t * (kWipeReach * w / kStep + kStep));
    if (m_kind <= kTransition_WipeLeftClose)
        sink.Add(-w, -h, -w + v, h, 0.0f, solid);
    else if (m_kind <= kTransition_WipeRightClose)
        sink.Add(w - v, -h, w, h, 0.0f, solid);
    else if (m_kind <= kTransition_WipeBottomClose)
        sink.Add(-w, -h, w, -h + v, 0.0f, solid);
    else
        sink.Add(-w, h - v, w, h, 0.0f, solid);
}

// The curtains are always the default colour, each edged with its trim.
void tbGameFlowTransitionFade::AddCurtain(RectSink& sink, f32 w, f32 h, f32 t) const {
    const f32 v = Steps(t * (w / kStep + kStep));
    sink.Add(-w, h - v, w, h, 0.0f, kDefaultColor);
    sink.Add(-w, -h, w, -h + v, 0.0f, kDefaultColor);
    sink.Add(-w, h - v - kCurtainTrimHalf, w, h - v + kCurtainTrimHalf, 0.0f, kCurtainTrim);
    sink.Add(-w, v - h - kCurtainTrimHalf, w, v - h + kCurtainTrimHalf, 0.0f, kCurtainTrim);
}

void tbGameFlowTransitionFade::AddBlinds(RectSink& sink, f32 w, f32 h, f32 t, uint32 solid) const {
    const int32 n = m_doubled ? 2 * kBlindStripes : kBlindStripes;
    for (int32 k = 1; k <= n; ++k) {
        const f32 b = h + kStripeSpacing - kStripeSpacing * f32(k);
        sink.Add(-w, b, w, b + kStripeSpacing * t, 0.0f, solid);
    }
}

// Each stripe starts at its own random delay; a negative offset starts it at once and ends it
// early instead.
void tbGameFlowTransitionFade::AddRandomBlinds(RectSink& sink, f32 w, f32 h, uint32 solid) const {
    for (int32 k = 1; k <= kBlindStripes && m_randomTable; ++k) {
        const f32 r = m_randomTable[k - 1];
        const f32 d = std::fabs(r) * m_duration * 0.3f;
        const f32 span = m_duration - d;
        // A zero duration holds the stripe where t holds for the other kinds.
        f32 p = span > 0.0f ? (r < 0.0f ? m_elapsed / span : (m_elapsed - d) / span) : 0.0f;
        if (m_kind == 20) p = 1.0f - p;
        p = Clamp01(p);
        const f32 b = h + kStripeSpacing - kStripeSpacing * f32(k);
        sink.Add(-w, b, w, b + kStripeSpacing * p, 0.0f, solid);
    }
}

// The grid fills cell by cell: a clock hand's sweep, or each cell at its own random time.
void tbGameFlowTransitionFade::AddCellWipe(RectSink& sink, f32 w, f32 h, f32 t, uint32 solid) const {
    const bool random = m_kind >= 26;
    if (!random && !(t > 0.0f)) return;
    for (int32 i = 0; i < kClockwiseWipeHeight; ++i) {
        for (int32 j = 0; j < kClockwiseWipeWidth; ++j) {
            const int32 cell = i * kClockwiseWipeWidth + j;
            TB_ASSERT(cell < kGridCells, "cell %i", cell);
            const f32 px = -w + kStep * f32(j);
            const f32 py = -h + kStep * f32(i);
            const bool drawn = random ? (m_randomTable && t >= m_randomTable[cell]) : SweepCovers(px, py, t, w, h);
            if (!drawn) continue;
            const f32 cy = py >= 0.0f ? py - kCellHalf : py + kCellHalf;
            const f32 cx = cy >= 0.0f ? px - kCellHalf : px + kCellHalf;
            sink.Add(cx - kCellHalf, cy - kCellHalf, cx + kCellHalf, cy + kCellHalf, 0.0f, solid);
        }
    }
}

// A bar grows across the screen from the left through a run of colours, with a lighter band at
// its middle.
void tbGameFlowTransitionFade::AddFlashBars(RectSink& sink, f32 w, f32 h, f32 t) const {
    const f32 m = 1.7f * w > h ? 1.7f * w : h;
    const f32 v = Steps(4.0f * t * (m / kStep + kStep));
    uint32 c1, c2;
    if (t <= 0.2f) {
        c1 = 0xFF948800u;
        c2 = 0xFFFFFFFFu;
    } else if (t <= 0.6f) {
        c1 = 0xFFFCC038u;
        c2 = 0xFFFFFFFFu;
    } else if (t <= 0.8f) {
        c1 = 0xFF948800u;
        c2 = 0xFFFFFFFFu;
    } else if (t <= 0.9f) {
        c1 = 0xFF584000u;
        c2 = 0xFFFCE8A4u;
    } else {
        c1 = 0xFF000000u;
        c2 = 0xFFFCC060u;
    }
    sink.Add(-w, -h, -w + v, h, 0.0f, c1);
    sink.Add(-w, -1.6f, -w + v, 1.6f, -1.0f, c2);
}

void tbGameFlowTransitionFade::Update(float dt) {
    m_elapsed += dt;
    if (!m_shapeDraw) return;
    const int32 count = CollectRects(m_rects, m_rectCapacity);
    for (int32 i = 0; i < count; ++i) {
        const Rect& r = m_rects[i];
        const tbShape box(tbVector3((r.x0 + r.x1) * 0.5f, (r.y0 + r.y1) * 0.5f, r.z), (r.x1 - r.x0) * 0.5f,
                          (r.y1 - r.y0) * 0.5f, 0.0f);
        m_shapeDraw->AddRect(box, r.colour, true);
    }
    m_shapeDraw->Update(dt);
}
