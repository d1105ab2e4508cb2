#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/tbMath.h"

namespace tbMathTests {

TEST(tbMath, TruncateToStepCountsARoundingErrorShortOfAStepAsThatStep) {
    const struct {
        f32 value, step, result;
    } cases[] = {
        {-3.5f, 1.6f, -3.2f},     {1.5f, 1.6f, 0.0f},         {7.0f, 2.0f, 6.0f},         {1.6f, 1.6f, 1.6f},
        {1.5999999f, 1.6f, 1.6f}, {-1.5999999f, 1.6f, -1.6f}, {3.1999998f, 1.6f, 3.2f},   {4.7999997f, 1.6f, 4.8f},
        {1.5997f, 1.6f, 0.0f},    {160.00002f, 1.6f, 160.0f}, {159.99998f, 1.6f, 160.0f}, {0.0f, 1.6f, 0.0f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(tbTruncateToStep(c.value, c.step), c.result) << c.value;
    // Sums that land a hair short of a tile, as ground tops plus half a tile do.
    for (const f32 top : {0.8f, 2.4f, 4.0f, 5.6f}) {
        const f32 sum = top + 0.8f;
        EXPECT_FLOAT_EQ(tbTruncateToStep(sum, 1.6f), std::round(sum / 1.6f) * 1.6f) << top;
    }
}

TEST(tbMath, NumericHelpers) {
    EXPECT_EQ(tbClamp(-1.0f, 0.0f, 2.0f), 0.0f);
    EXPECT_EQ(tbClamp(3.0f, 0.0f, 2.0f), 2.0f);
    EXPECT_EQ(tbClamp(1.5f, 0.0f, 2.0f), 1.5f);
    EXPECT_EQ(tbMinF(1.0f, -1.0f), -1.0f);
    EXPECT_FLOAT_EQ(tbSin(1.5707964f), 1.0f);
    EXPECT_FLOAT_EQ(tbCos(0.0f), 1.0f);
}

TEST(tbMath, FormatBoundedCutsAndTerminates) {
    char buffer[kFormatBoundedBufferSize];
    EXPECT_EQ(tbFormatBounded(buffer, 2047, "%s %i", "file", 12), 7);
    EXPECT_STREQ(buffer, "file 12");

    std::memset(buffer, 'z', sizeof(buffer));
    EXPECT_EQ(tbFormatBounded(buffer, 4, "%s", "abcdefgh"), -1);
    EXPECT_STREQ(buffer, "abcd");
    EXPECT_EQ(buffer[5], 'z');  // nothing written past the terminator

    // A count above the buffer's capacity is held to it.
    const std::string longText(3000, 'q');
    EXPECT_EQ(tbFormatBounded(buffer, 5000, "%s", longText.c_str()), -1);
    EXPECT_EQ(std::strlen(buffer), 2047u);
}

}  // namespace tbMathTests
