// The CPU stretch of a frame, against pixels worked out by hand: which texel each destination
// pixel takes, how the two it falls between blend, and what it leaves alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/tbFrameScaler.h"

namespace tbFrameScalerTests {

namespace {

constexpr uint32 kUntouched = 0x12345678u;

struct Scaled {
    std::vector<uint32> pixels;
    int32 width;
    uint32 At(int32 x, int32 y) const { return pixels[(size_t)y * width + x]; }
};

Scaled Stretch(const std::vector<uint32>& src, int32 sw, int32 sh, bool bottomUp, int32 dw, int32 dh,
               tbFrameScaler::Rect rect, bool nearest, bool swapRedBlue = false) {
    Scaled out{std::vector<uint32>((size_t)dw * dh, kUntouched), dw};
    tbFrameScaler scaler;
    scaler.Scale({(const uint8*)src.data(), sw, sh, sw * 4, bottomUp}, {(uint8*)out.pixels.data(), dw, dh, dw * 4},
                 rect, nearest, swapRedBlue);
    return out;
}

uint32 Swapped(uint32 p) { return (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16); }

TEST(tbFrameScaler, NearestTakesTheTexelUnderEachPixelCentre) {
    // Three texels over five pixels: centres at 0.3, 0.9, 1.5, 2.1, 2.7 texels.
    const std::vector<uint32> src = {0xff000001u, 0xff000002u, 0xff000003u};
    const Scaled out = Stretch(src, 3, 1, false, 5, 1, {0, 0, 5, 1}, true);
    const uint32 expect[] = {0xff000001u, 0xff000001u, 0xff000002u, 0xff000003u, 0xff000003u};
    for (int32 x = 0; x < 5; ++x) EXPECT_EQ(expect[x], out.At(x, 0)) << x;
}

TEST(tbFrameScaler, BilinearBlendsBetweenTexelCentresAndClampsAtTheEdges) {
    // Two texels, 0 and 200 in every byte, over four pixels: from the texel centres the pixel
    // centres lie at -0.25, 0.25, 0.75 and 1.25 texels.
    const std::vector<uint32> src = {0x00000000u, 0xc8c8c8c8u};
    const Scaled out = Stretch(src, 2, 1, false, 4, 1, {0, 0, 4, 1}, false);
    const uint32 expect[] = {0x00000000u, 0x32323232u, 0x96969696u, 0xc8c8c8c8u};
    for (int32 x = 0; x < 4; ++x) EXPECT_EQ(expect[x], out.At(x, 0)) << x;

    // The same down the rows; a one-texel-wide source has nothing to blend across.
    const std::vector<uint32> column = {0x00000000u, 0xc8c8c8c8u};
    const Scaled down = Stretch(column, 1, 2, false, 1, 4, {0, 0, 1, 4}, false);
    for (int32 y = 0; y < 4; ++y) EXPECT_EQ(expect[y], down.At(0, y)) << y;
}

TEST(tbFrameScaler, RowsStoredBottomUpComeOutTopFirst) {
    const std::vector<uint32> src = {0xff0000aau, 0xff0000bbu};  // bottom row first
    for (const bool nearest : {true, false}) {
        const Scaled out = Stretch(src, 1, 2, true, 1, 2, {0, 0, 1, 2}, nearest);
        EXPECT_EQ(0xff0000bbu, out.At(0, 0)) << nearest;
        EXPECT_EQ(0xff0000aau, out.At(0, 1)) << nearest;
    }
}

TEST(tbFrameScaler, OnlyTheRectangleInsideTheDestinationIsWritten) {
    std::vector<uint32> src(4 * 4);
    for (size_t i = 0; i < src.size(); ++i) src[i] = 0xff000000u | (uint32)i;
    const struct {
        const char* what;
        tbFrameScaler::Rect rect;
    } cases[] = {
        {"inside", {2, 1, 4, 4}},
        {"over the top left corner", {-2, -2, 4, 4}},
        {"over the bottom right corner", {5, 5, 4, 4}},
        {"outside", {8, 0, 4, 4}},
    };
    for (const auto& c : cases) {
        const Scaled out = Stretch(src, 4, 4, false, 7, 7, c.rect, true);
        for (int32 y = 0; y < 7; ++y) {
            for (int32 x = 0; x < 7; ++x) {
                const bool inside =
                    x >= c.rect.x && x < c.rect.x + c.rect.width && y >= c.rect.y && y < c.rect.y + c.rect.height;
                // A one-to-one rectangle copies: texel (x - rect.x, y - rect.y).
                const uint32 expect = inside ? 0xff000000u | (uint32)((y - c.rect.y) * 4 + (x - c.rect.x)) : kUntouched;
                ASSERT_EQ(expect, out.At(x, y)) << c.what << " at " << x << ", " << y;
            }
        }
    }
}

/// One channel of a destination pixel as the rule says: the texel under the centre (nearest),
/// or the two texels around it weighed in 1/256 from their centres and clamped at the edges.
uint32 Expected(const std::vector<uint32>& row, int32 sw, int32 dw, int32 x, bool nearest) {
    const int64 doubled = (int64)(2 * x + 1) * sw;
    if (nearest) return row[(size_t)std::min<int64>(doubled / (2 * dw), sw - 1)];
    const int64 fixed = (doubled * 128) / dw - 128;  // never below -128: floor is plain division
    int64 index = fixed >= 0 ? fixed >> 8 : -1;
    uint32 weight = (uint32)(fixed & 0xff);
    if (index < 0) index = 0, weight = 0;
    if (index >= sw - 1) index = sw - 1, weight = 0;
    const uint32 a = row[(size_t)index], b = row[(size_t)std::min<int64>(index + 1, sw - 1)];
    uint32 out = 0;
    for (int32 k = 0; k < 32; k += 8) {
        const uint32 ca = (a >> k) & 0xff, cb = (b >> k) & 0xff;
        out |= (((ca * (256 - weight) + cb * weight + 128) >> 8) & 0xff) << k;
    }
    return out;
}

TEST(tbFrameScaler, RowsBlendAlikeAtEveryWidth) {
    // Two source rows over three, at widths round the four-pixel steps of the row blend and its
    // tail: each pixel is the rule down the column of the two rows already stretched across.
    uint32 seed = 11u;
    for (const bool nearest : {true, false}) {
        for (int32 dw = 1; dw <= 21; ++dw) {
            const int32 sw = 5;
            std::vector<uint32> src((size_t)sw * 2);
            for (uint32& p : src) {
                seed = seed * 1664525u + 1013904223u;
                p = seed;
            }
            const std::vector<uint32> top(src.begin(), src.begin() + sw), bottom(src.begin() + sw, src.end());
            const Scaled out = Stretch(src, sw, 2, false, dw, 3, {0, 0, dw, 3}, nearest);
            for (int32 y = 0; y < 3; ++y) {
                for (int32 x = 0; x < dw; ++x) {
                    const std::vector<uint32> column = {Expected(bottom, sw, dw, x, nearest),
                                                        Expected(top, sw, dw, x, nearest)};
                    ASSERT_EQ(Expected(column, 2, 3, 2 - y, nearest), out.At(x, y))
                        << (nearest ? "nearest " : "bilinear ") << dw << " at " << x << ", " << y;
                }
            }
        }
    }
}

TEST(tbFrameScaler, EveryWidthMatchesThePerPixelRule) {
    // Widths round the eight- and four-column steps of the vector paths and their tail, whole
    // and cut by the destination's left edge, up and down, on pixels whose bytes all differ;
    // as they are and with red and blue exchanged on the way.
    uint32 seed = 7u;
    for (const int32 mode : {0, 1, 2, 3}) {
        const bool nearest = mode & 1, swap = mode & 2;
        for (const int32 sw : {2, 3, 5, 8, 13}) {
            std::vector<uint32> row((size_t)sw);
            for (uint32& p : row) {
                seed = seed * 1664525u + 1013904223u;
                p = seed;
            }
            for (int32 dw = 1; dw <= 27; ++dw) {
                for (const int32 left : {0, -3}) {
                    const int32 visible = dw + left;
                    if (visible <= 0) continue;
                    const Scaled out = Stretch(row, sw, 1, false, visible, 1, {left, 0, dw, 1}, nearest, swap);
                    for (int32 x = 0; x < visible; ++x) {
                        const uint32 expected = Expected(row, sw, dw, x - left, nearest);
                        ASSERT_EQ(swap ? Swapped(expected) : expected, out.At(x, 0))
                            << (nearest ? "nearest " : "bilinear ") << (swap ? "swapped " : "") << sw << " to " << dw
                            << " from " << left << " at " << x;
                    }
                }
            }
        }
    }
}

TEST(tbFrameScaler, CopiesSwapRedAndBlueAtEveryLengthAndInPlace) {
    // Lengths round the eight- and four-pixel steps and their tail, from an odd start; into
    // another row and over the row itself.
    std::vector<uint32> src(64);
    uint32 seed = 3u;
    for (uint32& p : src) {
        seed = seed * 1664525u + 1013904223u;
        p = seed;
    }
    for (size_t count = 0; count <= 41; ++count) {
        std::vector<uint32> out(64, kUntouched), same(src);
        tbFrameScaler::CopySwappingRedAndBlue(out.data() + 1, src.data() + 3, count);
        tbFrameScaler::CopySwappingRedAndBlue(same.data() + 3, same.data() + 3, count);
        for (size_t i = 0; i < 64; ++i) {
            const bool inside = i >= 1 && i < 1 + count;
            ASSERT_EQ(inside ? Swapped(src[i + 2]) : kUntouched, out[i]) << count << " at " << i;
            const bool over = i >= 3 && i < 3 + count;
            ASSERT_EQ(over ? Swapped(src[i]) : src[i], same[i]) << count << " in place at " << i;
        }
    }
}

TEST(tbFrameScaler, TheReachOfSourceTexelsHoldsEveryPixelTheyChange) {
    // Texels of a source rectangle changed: every destination pixel that comes out different
    // lies in the rectangle's reach, stretched up and down, bottom up and top down, nearest and
    // bilinear (the window's stretch by 1.2 among them).
    uint32 seed = 5u;
    const struct { int32 sw, sh, dw, dh; } sizes[] = {{10, 5, 12, 6}, {13, 9, 31, 22}, {13, 9, 7, 5}, {8, 8, 8, 8}};
    for (const auto& size : sizes) {
        std::vector<uint32> src((size_t)size.sw * size.sh);
        for (uint32& p : src) {
            seed = seed * 1664525u + 1013904223u;
            p = seed;
        }
        const tbFrameScaler::Rect rect = {2, 1, size.dw, size.dh};
        const int32 dw = size.dw + 4, dh = size.dh + 3;
        for (const int32 mode : {0, 1, 2, 3}) {
            const bool nearest = mode & 1, bottomUp = mode & 2;
            const Scaled before = Stretch(src, size.sw, size.sh, bottomUp, dw, dh, rect, nearest);
            for (int32 x0 = 0; x0 < size.sw; x0 += 3) {
                for (int32 y0 = 0; y0 < size.sh; y0 += 2) {
                    const int32 x1 = std::min(size.sw - 1, x0 + 1), y1 = y0;
                    std::vector<uint32> changed = src;
                    for (int32 y = y0; y <= y1; ++y) {
                        for (int32 x = x0; x <= x1; ++x) changed[(size_t)y * size.sw + x] ^= 0x80808080u;
                    }
                    const Scaled after = Stretch(changed, size.sw, size.sh, bottomUp, dw, dh, rect, nearest);
                    const tbFrameScaler::Rect reach =
                        tbFrameScaler::Reach({nullptr, size.sw, size.sh, size.sw * 4, bottomUp}, rect, x0, y0, x1, y1);
                    for (int32 y = 0; y < dh; ++y) {
                        for (int32 x = 0; x < dw; ++x) {
                            if (before.At(x, y) == after.At(x, y)) continue;
                            EXPECT_TRUE(x >= reach.x && x < reach.x + reach.width && y >= reach.y &&
                                        y < reach.y + reach.height)
                                << size.sw << "x" << size.sh << " to " << size.dw << "x" << size.dh << " mode " << mode
                                << ": texels " << x0 << "," << y0 << " changed pixel " << x << "," << y;
                        }
                    }
                }
            }
        }
    }
}

}  // namespace

}  // namespace tbFrameScalerTests
