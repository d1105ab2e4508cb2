#include <gtest/gtest.h>

#include "core/tbLogOnce.h"
#include "tbLogCapture.h"

namespace tbLogOnceTests {

TEST(tbLogOnce, LogsTheFormattedTextTheFirstTimeOnly) {
    tbLogCapture log;
    bool told = false;
    EXPECT_TRUE(tbLogOnce(told, "palette %d missing\n", 7));
    EXPECT_TRUE(told);
    EXPECT_FALSE(tbLogOnce(told, "palette %d missing\n", 8));
    EXPECT_EQ(log.Text(), "palette 7 missing\n");
}

TEST(tbLogOnce, SaysNothingWhenAlreadyTold) {
    tbLogCapture log;
    bool told = true;
    EXPECT_FALSE(tbLogOnce(told, "%s", "never"));
    EXPECT_EQ(log.Text(), "");
}

TEST(tbLogOnce, TextWithPercentSignsPassesThroughAsAnArgument) {
    tbLogCapture log;
    bool told = false;
    tbLogOnce(told, "%s", "100% done\n");
    EXPECT_EQ(log.Text(), "100% done\n");
}

}  // namespace tbLogOnceTests
