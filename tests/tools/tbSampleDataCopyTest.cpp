#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tbSampleDataCopy.h"
#include "tbTempFolder.h"
#include "tbToolFiles.h"

namespace tbSampleDataCopyTests {

// Each test's sample data share their files with every other test's: what one test writes,
// replaces or removes in its own folder must never show in another's.
TEST(tbSampleDataCopy, WhatATestWritesIntoItsFolderStaysInItsFolder) {
    tbTempFolder other;
    std::string error;
    ASSERT_TRUE(tbSampleDataCopy::Fill(other.Path(), &error)) << error;
    const char* const files[] = {"global.pak", "NPCs/kinesk.anb", "controls_default.imb"};
    std::vector<std::string> before;
    for (const char* file : files) {
        before.push_back(other.ReadFile(file));
        ASSERT_GT(before.back().size(), 1u) << file;
    }
    {
        tbTempFolder mine;
        ASSERT_TRUE(tbSampleDataCopy::Fill(mine.Path(), &error)) << error;
        EXPECT_EQ(mine.ReadFile(files[0]), before[0]);
        mine.WriteFile(files[0], "x");
        ASSERT_TRUE(tbToolFiles::Write(mine.File(files[1]), {'y'}, &error)) << error;
        ASSERT_EQ(std::remove(mine.File(files[2]).c_str()), 0);
        EXPECT_EQ(mine.ReadFile(files[0]), "x");
        EXPECT_EQ(mine.ReadFile(files[1]), "y");
        EXPECT_FALSE(mine.Exists(files[2]));
    }
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(other.ReadFile(files[i]), before[i]) << files[i];
    // A folder filled again over what a test left is whole again.
    other.WriteFile(files[0], "z");
    ASSERT_TRUE(tbSampleDataCopy::Fill(other.Path(), &error)) << error;
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(other.ReadFile(files[i]), before[i]) << files[i];
}

}  // namespace tbSampleDataCopyTests
