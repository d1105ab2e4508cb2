#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/tbMath.h"

namespace tbMathTests {

TEST(tbMath, NumericHelpers) {
    EXPECT_FLOAT_EQ(tbTruncateToStep(-3.5f, 1.6f), -3.2f);
    EXPECT_EQ(tbTruncateToStep(1.5f, 1.6f), 0.0f);
    EXPECT_FLOAT_EQ(tbTruncateToStep(7.0f, 2.0f), 6.0f);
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
