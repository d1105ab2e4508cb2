// The CPU stretch of a frame, against pixels worked out by hand: which texel each destination
// pixel takes, how the two it falls between blend, and what it leaves alone.
#include <gtest/gtest.h>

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
               tbFrameScaler::Rect rect, bool nearest) {
    Scaled out{std::vector<uint32>((size_t)dw * dh, kUntouched), dw};
    tbFrameScaler scaler;
    scaler.Scale((const uint8*)src.data(), sw, sh, sw * 4, bottomUp, (uint8*)out.pixels.data(), dw, dh, dw * 4, rect,
                 nearest);
    return out;
}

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

}  // namespace

}  // namespace tbFrameScalerTests
