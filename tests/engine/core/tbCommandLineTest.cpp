#include <gtest/gtest.h>

#include "core/tbCommandLine.h"

namespace tbCommandLineTests {

TEST(tbCommandLine, NothingBeforeSet) { EXPECT_FALSE(tbCommandLine::HasSwitch("window")); }

TEST(tbCommandLine, MatchesOneOrTwoDashesWholeIgnoringCase) {
    char prog[] = "game", a[] = "-LockUpdate", b[] = "--nosavewrite", c[] = "window", d[] = "-", e[] = "--",
         f[] = "---lowres", g[] = "-ppscale", h[] = "-ppscale", i[] = "-fullscreenx";
    char* argv[] = {prog, a, b, c, d, e, f, g, h, i};
    tbCommandLine::Set(10, argv);
    struct Case {
        const char* name;
        bool expected;
    } cases[] = {
        {"lockupdate", true},  {"LOCKUPDATE", true}, {"nosavewrite", true}, {"window", false},  // no dash
        {"lowres", false},                                                                      // three dashes
        {"ppscale", true},                                                                      // repeated
        {"fullscreen", false},                                                                  // prefix only
        {"", false},           {"game", false},
    };
    for (const Case& c : cases) EXPECT_EQ(tbCommandLine::HasSwitch(c.name), c.expected) << c.name;
    tbCommandLine::Set(0, nullptr);
}

}  // namespace tbCommandLineTests
