#include <gtest/gtest.h>

#include <string>

#include "core/tbHash.h"

namespace tbHashTests {

TEST(tbHash, KnownValues) {
    EXPECT_EQ(tbHash::hashlittle("abc", 3, kNameHashSeed), 0x17D67BE1u);
    EXPECT_EQ(tbHash::hashlittle("", 0, kNameHashSeed), 0xE6098C04u);
    // Published lookup3 self-test values.
    EXPECT_EQ(tbHash::hashlittle("", 0, 0), 0xdeadbeefu);
    EXPECT_EQ(tbHash::hashlittle("", 0, 0xdeadbeef), 0xbd5b7ddeu);
    EXPECT_EQ(tbHash::hashlittle("Four score and seven years ago", 30, 0), 0x17770551u);
    EXPECT_EQ(tbHash::hashlittle("Four score and seven years ago", 30, 1), 0xcd628161u);
}

TEST(tbHash, HashStringUsesTheNameSeedAndGivesZeroForNothing) {
    EXPECT_EQ(tbHash::HashString("abc"), 0x17D67BE1u);
    EXPECT_EQ(tbHash::HashString(""), 0u);
    EXPECT_EQ(tbHash::HashString(nullptr), 0u);
}

TEST(tbHash, EveryTailLengthAndAlignmentAgrees) {
    // The same bytes hashed from an unaligned copy give the same value for every length
    // around the 12-byte block size.
    std::string text = "the quick brown fox jumps over the lazy dog";
    char buffer[64];
    for (size_t length = 0; length <= 26; ++length) {
        std::copy(text.begin(), text.begin() + length, buffer + 1);
        EXPECT_EQ(tbHash::hashlittle(buffer + 1, length, kNameHashSeed),
                  tbHash::hashlittle(text.data(), length, kNameHashSeed))
            << length;
    }
}

}  // namespace tbHashTests
