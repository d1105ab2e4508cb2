#include "world/tbLayerOcclusion.h"

#include <algorithm>
#include <utility>

bool tbLayerOcclusion::s_enabled = true;
uint64 tbLayerOcclusion::s_skipped = 0;
uint32 tbLayerOcclusion::s_frame = 0;
const void* tbLayerOcclusion::s_pass = nullptr;
int32 tbLayerOcclusion::s_view = -1;
uint32 tbLayerOcclusion::s_target = 0;
std::vector<const void*> tbLayerOcclusion::s_batches;
std::vector<tbLayerOcclusion::Rect> tbLayerOcclusion::s_rects;

void tbLayerOcclusion::BeginDraw(uint32 frame, const void* pass, int32 view, uint32 target, const void* batch) {
    const bool again = std::find(s_batches.begin(), s_batches.end(), batch) != s_batches.end();
    if (again || frame != s_frame || pass != s_pass || view != s_view || target != s_target) {
        s_frame = frame;
        s_pass = pass;
        s_view = view;
        s_target = target;
        s_batches.clear();
        s_rects.clear();
    }
    s_batches.push_back(batch);
}

void tbLayerOcclusion::Add(const Rect& rect) {
    if (rect.x0 > rect.x1 || rect.y0 > rect.y1) return;
    s_rects.push_back(rect);
}

bool tbLayerOcclusion::IsHidden(const Rect& q) {
    if (q.x0 > q.x1 || q.y0 > q.y1) return true;
    // The nearer rectangles that meet the quad, cut to it.
    Rect near[32];
    int32 count = 0;
    for (const Rect& r : s_rects) {
        if (!(r.depth < q.depth) || r.x1 < q.x0 || r.x0 > q.x1 || r.y1 < q.y0 || r.y0 > q.y1) continue;
        if (count == 32) return false;  // too many pieces to weigh: drawn
        near[count++] = {std::max(r.x0, q.x0), std::max(r.y0, q.y0), std::min(r.x1, q.x1), std::min(r.y1, q.y1),
                         r.depth};
    }
    if (count == 0) return false;
    // Columns between the pieces' edges: each must have its rows covered from top to bottom.
    int32 xs[66];
    int32 nx = 0;
    xs[nx++] = q.x0;
    for (int32 i = 0; i < count; ++i) {
        xs[nx++] = near[i].x0;
        xs[nx++] = near[i].x1 + 1;
    }
    std::sort(xs, xs + nx);
    nx = int32(std::unique(xs, xs + nx) - xs);
    for (int32 k = 0; k < nx && xs[k] <= q.x1; ++k) {
        if (xs[k] < q.x0) continue;
        const int32 x = xs[k];
        std::pair<int32, int32> spans[32];
        int32 ns = 0;
        for (int32 i = 0; i < count; ++i) {
            if (near[i].x0 <= x && x <= near[i].x1) spans[ns++] = {near[i].y0, near[i].y1};
        }
        std::sort(spans, spans + ns);
        int32 reached = q.y0;  // first row not yet covered
        for (int32 i = 0; i < ns && reached <= q.y1; ++i) {
            if (spans[i].first > reached) break;
            reached = std::max(reached, spans[i].second + 1);
        }
        if (reached <= q.y1) return false;
    }
    return true;
}
