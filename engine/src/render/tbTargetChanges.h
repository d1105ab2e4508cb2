#pragma once

#include <vector>

#include "core/tbTypes.h"

/// On a software rasteriser every pass over a whole frame's pixels (putting back the picture a
/// frame starts from and its depth and stencil, reading the frame back, copying it into the
/// window, stretching it) moves megabytes through memory, which a busy machine's other cores
/// share; a still scene changes only where its figures move. This class follows where frames
/// write into the main target, so that:
///
/// - a frame's start (a clear, or the backdrop base's picture) is put back only where the
///   frames since the last start wrote, and where the new starting picture differs from the
///   last one: everywhere else the target holds it already;
/// - the present reads back, and copies into the window, only what changed since the last
///   present: everywhere else the window shows it already.
///
/// Every write it is told of is a rectangle that holds all the pixels the write can change
/// (colour, depth or stencil); a write it cannot bound makes the whole target changed. Where it
/// knows nothing (a new target, a new context, a start of another kind), everything is.
class tbTargetChanges {
public:
    /// Inclusive pixels of the main target, rows counted from the bottom as GL counts them.
    struct Rect {
        int32 x0, y0, x1, y1;
    };
    typedef std::vector<Rect> Rects;

    /// What a frame starts from: the clear colour (and depth 1, stencil 0) or a picture.
    enum Start { kStart_Clear, kStart_Picture };

    /// Whether starts and presents may be made in part, where the renderer is a software
    /// rasteriser; off, every one is whole (tests compare frames so drawn). Writes are followed
    /// either way, so that turning it on again needs no whole start first.
    static void SetEnabled(bool on);
    static bool IsEnabled();

    /// The main target was made anew or its context lost: nothing it holds is known.
    static void Forget(uint32 width, uint32 height);

    /// Adds the rectangle to a list of them, joined with those it lies close to (clipped to the
    /// target).
    static void AddTo(Rects* rects, const Rect& rect);

    /// A write into the main target that may reach any pixel.
    static void AddWholeTarget();
    /// A write that stays inside the rectangle (clipped to the target).
    static void AddWrite(const Rect& rect);
    /// A write of depth or stencil alone (colour writes off) inside the rectangle: the next
    /// start puts back depth and stencil there, and neither it nor the present has colour to
    /// copy there for it.
    static void AddDepthStencilWrite(const Rect& rect);
    /// A draw call through the bound vertex (and, `indexed`, index) buffer with the current
    /// program and its matrix as the device last set it, into the main target: `count` indices
    /// from `first`, or `count` vertices from the first.
    static void AddDraw(bool indexed, int32 first, int32 count, uint32 mode);

    /// At a start of `kind` (`colour` for a clear) that the caller can put back in part
    /// (`canPart`): where it must be put back, in `colourRects` (what the frames since the last
    /// start wrote, and `differs`, where the new picture is not the last start's) and
    /// `depthStencil` (what they wrote). False: everywhere (the caller puts the whole start
    /// back; a picture start without `differs` always). Either way the start counts as made.
    static bool BeginStart(Start kind, uint32 colour, const Rects* differs, bool canPart, Rects* colourRects,
                           Rects* depthStencil);

    /// The kept pass (tbKeptPass): between these, its writes are its own, not the frame's since
    /// the start, so that the next start can leave them where nothing else wrote over them.
    static void BeginKeptPass();
    static void EndKeptPass();
    /// Whether this frame's start left the kept pass's rectangles as the last frame drew them
    /// and nothing wrote into them since: the pass may stand as it is.
    static bool KeptPassStands();
    /// The pass stands as it is this frame.
    static void KeepPass();
    /// What the start left of the kept pass, for the caller to put the start back there (and
    /// which the present then shows); false when it left nothing. Either way nothing is left.
    static bool TakeLeft(Rects* rects);
    /// What the last start put back: the clear colour or a picture.
    static Start GetLastStart();
    /// Whether the next starts may leave the kept pass's rectangles (off: put back with the rest).
    static void SetLeavingKept(bool on);

    /// At the present of the main target: what changed since the last present, and forgets it.
    /// False: anything may have.
    static bool TakeChangedSincePresent(Rects* changed);

    struct Stats {
        uint64 starts = 0;       ///< starts put back in part
        uint64 wholeStarts = 0;  ///< starts put back whole
        uint64 presents = 0;     ///< presents of what changed
        uint64 wholePresents = 0;
    };
    static const Stats& GetStats();
    static void ResetStats();

private:
    static bool Active();
};
