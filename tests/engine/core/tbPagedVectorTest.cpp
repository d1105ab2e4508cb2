#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "core/tbPagedVector.h"

namespace tbPagedVectorTests {

namespace {
struct Text {
    char* text;
    uint32 length;
};
int g_released = 0;
void ReleaseText(Text& t) {
    std::free(t.text);
    t.text = nullptr;
    ++g_released;
}
}  // namespace

TEST(tbPagedVector, GrowsByPagesWithoutMovingItems) {
    tbPagedVector<uint64> v(32);
    for (uint64 i = 0; i < 32; ++i) ASSERT_TRUE(v.PushBack(i * 10));
    EXPECT_EQ(v.GetPageCount(), 1u);
    uint64* first = v.Get(0);
    ASSERT_TRUE(v.PushBack(320));
    EXPECT_EQ(v.GetPageCount(), 2u);
    EXPECT_EQ(v.Get(0), first);
    EXPECT_EQ(*v.Get(32), 320u);
    EXPECT_EQ(*v.Get(31), 310u);
    // Item 32 is the first slot of the second page, not next to item 31.
    EXPECT_NE(v.Get(32), v.Get(31) + 1);
    EXPECT_EQ(v.GetSize(), 33u);
}

TEST(tbPagedVector, ClearReleasesEveryItemAndResets) {
    g_released = 0;
    tbPagedVector<Text> v(4);
    for (int i = 0; i < 6; ++i) v.PushBack(Text{strdup("abc"), 3});
    v.Clear(&ReleaseText);
    EXPECT_EQ(g_released, 6);
    EXPECT_EQ(v.GetSize(), 0u);
    EXPECT_EQ(v.GetPageCount(), 0u);
    v.PushBack(Text{nullptr, 0});
    EXPECT_EQ(v.GetSize(), 1u);
}

TEST(tbPagedVectorDeathTest, GetPastTheEndAsserts) {
    tbPagedVector<uint64> v(32);
    v.PushBack(1);
    EXPECT_EXIT(v.Get(1), ::testing::ExitedWithCode(255), "index < m_numItems");
}

}  // namespace tbPagedVectorTests
