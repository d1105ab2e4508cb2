// Every versus fighter of the sample data looks like itself: a body colour, art and a mark of its
// own, named by its row of the character table.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tbSampleDevScreens.h"
#include "tbSampleFighterLooks.h"

namespace tbSampleFighterLooksTests {

namespace {

constexpr int32 kFighters = tbSampleFighterLooks::kFighterCount;

/// Where the art shows its mark: what tells two figures of one shape apart.
std::vector<bool> MarkOf(int32 entry) {
    const auto picture = tbSampleFighterLooks::ArtPicture(entry);
    std::vector<bool> mark;
    for (uint32 pixel : picture.pixels) mark.push_back(pixel == tbSampleFighterLooks::kMarkColour);
    return mark;
}

bool Contains(const std::vector<uint8>& bytes, const std::string& text) {
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

}  // namespace

TEST(tbSampleFighterLooks, NoTwoFightersShareABodyColourArtOrMark) {
    ASSERT_EQ(tbSampleDevScreens::kFighterCount, kFighters);
    for (int32 a = 0; a < kFighters; ++a) {
        const std::vector<bool> mark = MarkOf(a);
        EXPECT_NE(mark.end(), std::find(mark.begin(), mark.end(), true)) << a << " has no mark";
        for (int32 b = a + 1; b < kFighters; ++b) {
            EXPECT_NE(tbSampleFighterLooks::BodyColour(a), tbSampleFighterLooks::BodyColour(b)) << a << " " << b;
            EXPECT_NE(tbSampleFighterLooks::ArtPath(a), tbSampleFighterLooks::ArtPath(b)) << a << " " << b;
            EXPECT_NE(tbSampleFighterLooks::IconPath(a), tbSampleFighterLooks::IconPath(b)) << a << " " << b;
            EXPECT_NE(mark, MarkOf(b)) << a << " and " << b << " carry one mark";
        }
    }
}

TEST(tbSampleFighterLooks, TheCharacterTableNamesEachFightersOwnArt) {
    // The grid, the boxes, the plates and the tally find a fighter's pictures through its row.
    const std::vector<uint8> table = tbSampleDevScreens::CharacterEntryTable();
    for (int32 entry = 0; entry < kFighters; ++entry) {
        EXPECT_TRUE(Contains(table, tbSampleFighterLooks::ArtPath(entry))) << entry;
        EXPECT_TRUE(Contains(table, tbSampleFighterLooks::IconPath(entry))) << entry;
    }
}

}  // namespace tbSampleFighterLooksTests
