// Every versus fighter of the sample data looks like itself: a body colour, art and a mark of its
// own, named by its row of the character table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/PaletteManager.h"
#include "framework/PaletteTable.h"
#include "tbSampleAssets.h"
#include "tbSampleBattleGym.h"
#include "tbSampleDevScreens.h"
#include "tbSampleFighterLooks.h"
#include "versus/BattleSettings.h"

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

/// The row the sample data writes for palette `index`, up to its terminator.
std::vector<uint32> RowOf(int32 index) {
    std::vector<uint32> row;
    for (int32 i = 0; i < 256; ++i) {
        const uint32 c = tbSampleAssets::PaletteRowColour(index, i);
        if (c == PaletteManager::kTerminatorColor) break;
        row.push_back(c);
    }
    return row;
}

/// How far apart two colours are in their most different channel.
int32 Distance(uint32 a, uint32 b) {
    int32 most = 0;
    for (int32 shift = 0; shift < 24; shift += 8)
        most = std::max(most, std::abs(int32((a >> shift) & 0xffu) - int32((b >> shift) & 0xffu)));
    return most;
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

TEST(tbSampleFighterLooks, EachFightersBattlePalettesWearItsColourInShadesOfTheirOwn) {
    // A fighter's frames are indexed against the global palette and drawn through the slot's
    // battle palette of its fighter: the places its frames use must hold that fighter's colours.
    constexpr int32 kChoices = BattleSettings::kPaletteChoices, kBody = tbSampleBattleGym::kFighterBodyPlace;
    /// A second player of a fighter must be told from the first at a glance.
    constexpr int32 kSecondPlayerContrast = 0x30;
    const std::vector<uint32> global = RowOf(kPalette_Global);
    std::vector<int32> places;
    for (int32 place : {kBody, tbSampleBattleGym::kFighterTrimPlace, tbSampleBattleGym::kFighterEyePlace}) {
        const uint32 colour = tbSampleAssets::PaletteColour(place);
        places.push_back(int32(std::find(global.begin(), global.end(), colour) - global.begin()));
        EXPECT_EQ(places.back(), place) << "the frames' colour " << place << " indexes at its own place";
    }
    for (int32 entry = 0; entry < kFighters; ++entry) {
        const int32 first = BattleSettings::GetCharacterPalette(entry);
        if (first < 0) continue;
        SCOPED_TRACE(entry);
        std::vector<std::vector<uint32>> rows;
        for (int32 choice = 0; choice < kChoices; ++choice) {
            int32 owner = -1, found = -1;
            ASSERT_TRUE(tbSampleFighterLooks::FindBattlePalette(first + choice, &owner, &found));
            EXPECT_EQ(owner, entry);
            EXPECT_EQ(found, choice);
            rows.push_back(RowOf(first + choice));
            // Every place of the global palette, so that any colour of it a fighter's own frames
            // use (a spade's steel, a liquid) draws too.
            ASSERT_EQ(rows.back().size(), global.size()) << "choice " << choice;
        }
        EXPECT_EQ(rows[0][size_t(kBody)], tbSampleFighterLooks::BodyColour(entry)) << "choice 0 is its named colour";
        EXPECT_GE(Distance(rows[0][size_t(kBody)], rows[1][size_t(kBody)]), kSecondPlayerContrast);
        for (int32 a = 0; a < kChoices; ++a) {
            for (int32 b = a + 1; b < kChoices; ++b) EXPECT_NE(rows[size_t(a)], rows[size_t(b)]) << a << " " << b;
        }
    }
}

}  // namespace tbSampleFighterLooksTests
