#include <gtest/gtest.h>

#include "core/tbAssert.h"
#include "core/tbDebugger.h"
#include "tbLogCapture.h"

namespace tbAssertTests {

TEST(tbAssertDeathTest, ReportsAndExitsWithMinusOne) {
    EXPECT_EXIT(tbAssert("m_size == 0", "engine/src/tbList", 374, "count %d", 3), ::testing::ExitedWithCode(255),
                "tbAssert! engine/src/tbList: 374\nif\\(!\\(m_size == 0\\)\\): count 3\n");
}

TEST(tbAssertDeathTest, EmptyMessageEndsAfterTheColon) {
    EXPECT_EXIT(TB_ASSERT_TEXT("ok"), ::testing::ExitedWithCode(255), "if\\(!\\(ok\\)\\): \n");
}

TEST(tbAssert, UnderADebuggerLogsTwoLinesAndReturns) {
    tbSetDebuggerPresentOverride(1);
    tbLogCapture log;
    tbAssert("x", "src/tbFile", 7, "");
    tbSetDebuggerPresentOverride(-1);
    EXPECT_EQ(log.Text(), "tbAssert! src/tbFile: 7\nif(!(x)): \n");
}

TEST(tbWarning, LogsWithoutLineBreakAndGoesOn) {
    tbLogCapture log;
    tbWarning("src/tbThing", 12, "bad %s", "value");
    EXPECT_EQ(log.Text(), "Warning! src/tbThing: 12: bad value");
}

TEST(tbLog, TruncatesAtItsBuffer) {
    tbLogCapture log;
    std::string longText(40000, 'a');
    tbLog("%s", longText.c_str());
    EXPECT_EQ(log.Text().size(), 32767u);
}

}  // namespace tbAssertTests
