#include <gtest/gtest.h>

#include "core/tbLogOnce.h"
#include "tbLogCapture.h"

namespace tbLogOnceTests {

// A told flag outlives the run, as the notes' own statics do: the reset after each test writes
// to every flag that was set.
bool s_told = false;

TEST(tbLogOnce, LogsTheFormattedTextTheFirstTimeOnly) {
    tbLogCapture log;
    s_told = false;
    EXPECT_TRUE(tbLogOnce(s_told, "palette %d missing\n", 7));
    EXPECT_TRUE(s_told);
    EXPECT_FALSE(tbLogOnce(s_told, "palette %d missing\n", 8));
    EXPECT_EQ(log.Text(), "palette 7 missing\n");
}

TEST(tbLogOnce, SaysNothingWhenAlreadyTold) {
    tbLogCapture log;
    s_told = true;
    EXPECT_FALSE(tbLogOnce(s_told, "%s", "never"));
    EXPECT_EQ(log.Text(), "");
}

TEST(tbLogOnce, TextWithPercentSignsPassesThroughAsAnArgument) {
    tbLogCapture log;
    s_told = false;
    tbLogOnce(s_told, "%s", "100% done\n");
    EXPECT_EQ(log.Text(), "100% done\n");
}

TEST(tbLogOnce, AResetLetsEveryNoteBeToldAgain) {
    tbLogCapture log;
    s_told = false;
    static bool s_other = false;
    tbLogOnce(s_told, "first\n");
    tbLogOnce(s_other, "second\n");
    tbLogOnceReset();
    EXPECT_FALSE(s_told);
    EXPECT_FALSE(s_other);
    EXPECT_TRUE(tbLogOnce(s_told, "first again\n"));
    EXPECT_EQ(log.Text(), "first\nsecond\nfirst again\n");
}

TEST(tbLogOnce, AKeyedNoteIsToldOncePerKeyUntilTheReset) {
    tbLogCapture log;
    constexpr uint32 kBundle = 0x1234u, kPiece = 0x5678u;
    EXPECT_TRUE(tbLogOnceKey(kBundle, "no bundle %d\n", 1));
    EXPECT_TRUE(tbLogOnceKey(kPiece, "no piece\n"));
    EXPECT_FALSE(tbLogOnceKey(kBundle, "no bundle %d\n", 2));
    tbLogOnceReset();
    EXPECT_TRUE(tbLogOnceKey(kBundle, "no bundle %d\n", 3));
    EXPECT_EQ(log.Text(), "no bundle 1\nno piece\nno bundle 3\n");
}

}  // namespace tbLogOnceTests
