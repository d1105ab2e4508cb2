#pragma once

#include <vector>

#include "core/tbTypes.h"

/// What the layer draws of one run of a render pass have certainly left in the depth buffer:
/// pixel rectangles that a layer quad wrote at every pixel (opaque shader, or no texel the
/// shader discards), each with the farthest window depth it wrote there. The depth test only
/// lets nearer values in (less or equal), so a later quad that is farther than such a
/// rectangle wherever it covers pixels fails the test at every pixel, writes nothing (colour,
/// depth or stencil) and can be skipped. Where a stencil test kept the earlier
/// quad out, the stencil is not 0 and can only grow until the pass clears it, so it keeps
/// the later quad out as well.
class tbLayerOcclusion {
public:
    /// Inclusive pixel ranges and the window depth (0 near, 1 far).
    struct Rect {
        int32 x0, y0, x1, y1;
        f32 depth;
    };

    /// Whether layer draws skip what cannot show; on unless a test compares the frames
    /// drawn with and without.
    static void SetEnabled(bool on) { s_enabled = on; }
    static bool IsEnabled() { return s_enabled; }

    /// Called by each layer draw before it asks anything: a draw of another frame, pass, view
    /// or target, or a second draw of the same batch (the pass runs again, after its clear),
    /// starts a new run and forgets the rectangles.
    static void BeginDraw(uint32 frame, const void* pass, int32 view, uint32 target, const void* batch);
    /// A rectangle this run's draw covers opaquely; an inverted one is ignored.
    static void Add(const Rect& rect);
    /// Every pixel of the rectangle lies in rectangles of this run nearer than `depth`.
    static bool IsHidden(const Rect& rect);

    /// Quads skipped since the last reset, for tests and measurements.
    static uint64 GetSkippedQuads() { return s_skipped; }
    static void CountSkipped(uint32 quads) { s_skipped += quads; }
    static void ResetSkipped() { s_skipped = 0; }

private:
    static bool s_enabled;
    static uint64 s_skipped;
    static uint32 s_frame;
    static const void* s_pass;
    static int32 s_view;
    static uint32 s_target;
    static std::vector<const void*> s_batches;
    static std::vector<Rect> s_rects;
};
