#pragma once

#include <vector>

#include "core/tbTypes.h"

/// Stretches a frame of 32-bit pixels over a rectangle of another image on the CPU, sampling
/// as a GL screen quad over a texture does (pixel centres mapped across, edges clamped), with
/// nearest or bilinear filtering. A software renderer spends longer on such a full-window
/// draw than on the rest of a frame; this does it in one pass over the window's pixels. The
/// channel order does not matter: all four bytes of a pixel are treated alike.
class tbFrameScaler {
public:
    /// A rectangle in pixels of the destination, rows counted from the top. It may reach
    /// beyond the destination; only the part inside is written.
    struct Rect {
        int32 x, y, width, height;
    };
    /// The frame stretched: `width` x `height` pixels, `pitch` bytes a row; its first row is the
    /// bottom one when `bottomUp`, as GL reads them.
    struct Source {
        const uint8* pixels;
        int32 width, height, pitch;
        bool bottomUp;
    };
    /// The image drawn into, rows from the top: `width` x `height` pixels, `pitch` bytes a row.
    struct Target {
        uint8* pixels;
        int32 width, height, pitch;
    };

    /// Draws `src` stretched over `rect` of `dst`. Nothing outside `rect` is touched, nor
    /// outside `clip` where one is given (a part of the destination to draw again). With
    /// `swapRedBlue` every pixel's first and third bytes change places on the way (GL's red,
    /// green, blue into a window's blue first).
    void Scale(const Source& src, const Target& dst, const Rect& rect, bool nearest, bool swapRedBlue = false,
               const Rect* clip = nullptr);

    /// The destination pixels (rows from the top) that sample any of the source texels in
    /// columns [x0, x1] and rows [y0, y1] (rows counted as the source stores them), a pixel to
    /// spare at each side, when `src` (its size and row order) is stretched over `rect`; cut
    /// to the rectangle.
    static Rect Reach(const Source& src, const Rect& rect, int32 x0, int32 y0, int32 x1, int32 y1);

    /// `count` pixels of `src` into `dst` (which may be `src`) with each one's first and third
    /// bytes exchanged.
    static void CopySwappingRedAndBlue(uint32* dst, const uint32* src, size_t count);

private:
    /// Where one destination column or row samples: its first source texel, the weight of the
    /// next one in 1/256 (0 for nearest).
    struct Tap {
        int32 index;
        uint32 weight;
    };
    static void BuildTaps(int32 srcSize, int32 dstSize, bool nearest, std::vector<Tap>* taps);
    /// The taps for a stretch of this size, made again only when it changes.
    void PrepareTaps(int32 srcWidth, int32 srcHeight, int32 dstWidth, int32 dstHeight, bool nearest);
    void ScaleRow(const uint32* src, int32 first, int32 count, uint32* out) const;

    std::vector<Tap> m_columns;
    /// Per column, the 16-bit weights of its two texels, four of each (one per byte).
    std::vector<uint16> m_columnWeights;
    int32 m_sourceWidth = 0;
    /// No column blends two texels: each row is a plain gather.
    bool m_wholeColumns = false;
    bool m_swapRedBlue = false;
    /// What the taps were made for (-1: nothing yet).
    int32 m_tapsFor[5] = {-1, -1, -1, -1, -1};
    std::vector<Tap> m_rows;
    /// Two source rows stretched across, kept while the next destination row blends them too.
    std::vector<uint32> m_stretched[2];
    int32 m_stretchedRow[2] = {-1, -1};
};
