// The first hero's sample frames keep an outline and a face through every palette he is drawn
// through, so that he stands apart from the plain figures about him.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "framework/HeroTypeDefs.h"
#include "framework/PaletteTable.h"
#include "tbAnbBundleWriter.h"
#include "tbSampleAssets.h"
#include "tbSamplePlayer.h"

namespace tbSamplePlayerTests {

namespace {

// The colour a pixel shows once the frame is indexed against a palette's row: its own where the
// row holds it, else the row's first entry.
uint32 Seen(const std::vector<uint32>& row, uint32 colour) {
    for (uint32 held : row) {
        if (held == colour) return colour;
    }
    return row[0];
}

/// The palettes through which every pixel of the picture shows one colour.
std::vector<int32> FlatThrough(const tbAnbBundleWriter::Picture& p) {
    std::vector<int32> flat;
    std::vector<uint32> row(8);
    for (int32 palette = 0; palette < kPaletteCount; ++palette) {
        // The sepia copy of the global palette tones whole scenes, the damage palette lights a
        // struck figure up for a moment, and the grey one fades a knocked-out fighter's portrait
        // or a locked fighter's picture: none is a hero's look.
        if (palette == kPalette_GlobalSepia ||
            std::strcmp(g_paletteTable[palette].path, "palettes/enemy_damage.png") == 0 ||
            std::strcmp(g_paletteTable[palette].path, "palettes/globalPaletteGrey.png") == 0)
            continue;
        for (int32 i = 0; i < 8; ++i) row[size_t(i)] = tbSampleAssets::PaletteRowColour(palette, i);
        std::set<uint32> colours;
        for (uint32 px : p.pixels) {
            if ((px >> 24) != 0) colours.insert(Seen(row, px));
        }
        if (colours.size() < 2) flat.push_back(palette);
    }
    return flat;
}

uint32 At(const tbAnbBundleWriter::Picture& p, int32 x, int32 y) { return p.pixels[size_t(y * p.width + x)]; }

TEST(tbSamplePlayerTest, TheKnightsFramesShowAnOutlineAndAFaceThroughEveryPalette) {
    struct Case {
        int32 crouch, visorRow;
        bool sweat;
    };
    const Case cases[] = {{0, 5, false}, {10, 14, false}, {0, 5, true}, {18, 22, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "crouch " << c.crouch << " visor " << c.visorRow);
        const tbAnbBundleWriter::Picture p = tbSamplePlayer::Knight(c.crouch, c.visorRow, c.sweat);
        ASSERT_EQ(p.width, 16);
        ASSERT_EQ(p.height, 32);
        // The body's edge differs from its inside, and the visor lies on the side he faces.
        const uint32 inside = At(p, 7, 31 - 3);
        EXPECT_NE(At(p, 2, 31 - 3), inside);
        EXPECT_NE(At(p, 12, 31 - 3), inside);
        EXPECT_NE(At(p, 11, c.visorRow), inside);
        EXPECT_EQ(At(p, 4, c.visorRow), inside);
    }
    // His frames serve every look he is loaded with: player 2's, the armours', the modifiers',
    // the guests' and the vehicles' palettes, and the other heroes' own. Through none of them
    // may the figure come out as one flat block.
    EXPECT_EQ(FlatThrough(tbSamplePlayer::Knight(0, 5, false)), std::vector<int32>{});
}

TEST(tbSamplePlayerTest, TheHeroesPosesKeepTheirSizeAndShowTheOutline) {
    const tbSamplePlayer::HeroLook look{0xffd08030u, 0xffe0e0e0u, 3, 8};
    for (int32 reach : {0, 14}) {
        const tbAnbBundleWriter::Picture p = tbSamplePlayer::HeroPose(look, 14, reach, 0u);
        EXPECT_EQ(p.width, 16 + reach);
        EXPECT_EQ(p.height, 32);
        const uint32 inside = At(p, 7, 28);
        EXPECT_EQ(inside, look.body);
        EXPECT_NE(At(p, 2, 28), inside);
        EXPECT_NE(At(p, 11, 5), inside);
        EXPECT_EQ(At(p, 10 + reach, 15), look.tool);
    }
    // The king, the alchemist and the reaper are loaded with their armours' and modifiers' looks too.
    EXPECT_EQ(FlatThrough(tbSamplePlayer::HeroPose(look, -1, 0, 0u)), std::vector<int32>{});
}

}  // namespace

}  // namespace tbSamplePlayerTests
