#include <gtest/gtest.h>

#include "system/tbStorageErrorReporter.h"

namespace tbStorageErrorReporterTests {

namespace {
int g_created = 0;
bool g_closeNow = false;
int32 CreatePrompt(int32) {
    ++g_created;
    return 0;
}
bool UpdatePrompt(float) { return g_closeNow; }

class tbStorageErrorReporterTest : public ::testing::Test {
protected:
    void SetUp() override {
        tbStorageErrorReporter::GetInstance().Reset();
        g_created = 0;
        g_closeNow = false;
    }
    void TearDown() override { tbStorageErrorReporter::GetInstance().Reset(); }
};
}  // namespace

TEST_F(tbStorageErrorReporterTest, LowCodesAreRecordedWithoutPrompt) {
    tbStorageErrorReporter& r = tbStorageErrorReporter::GetInstance();
    r.SetCallbacks(&CreatePrompt, &UpdatePrompt);
    EXPECT_EQ(r.Report(5), 0);
    EXPECT_EQ(r.GetLastCode(), 5);
    EXPECT_FALSE(r.IsShown());
    EXPECT_EQ(g_created, 0);
}

TEST_F(tbStorageErrorReporterTest, HighCodeWithoutCallbackIsNotStored) {
    tbStorageErrorReporter& r = tbStorageErrorReporter::GetInstance();
    EXPECT_EQ(r.Report(6), 2);
    EXPECT_EQ(r.GetLastCode(), 0);
    EXPECT_FALSE(r.IsShown());
}

TEST_F(tbStorageErrorReporterTest, PromptHoldsUntilItClosesAndIgnoresFurtherReports) {
    tbStorageErrorReporter& r = tbStorageErrorReporter::GetInstance();
    r.SetCallbacks(&CreatePrompt, &UpdatePrompt);
    EXPECT_EQ(r.Report(6), 0);
    EXPECT_TRUE(r.IsShown());
    EXPECT_EQ(r.Report(7), 1);
    EXPECT_EQ(r.GetLastCode(), 6);
    r.UpdateShownPrompt(0.016f);
    EXPECT_TRUE(r.IsShown());
    g_closeNow = true;
    r.UpdateShownPrompt(0.016f);
    EXPECT_FALSE(r.IsShown());
    EXPECT_EQ(g_created, 1);
}

}  // namespace tbStorageErrorReporterTests
