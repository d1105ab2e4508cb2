// The first hero's sample frames keep the colours of the palette he is drawn through, so that
// his outline and visor survive it and he stands apart from the plain figures about him.
#include <gtest/gtest.h>

#include <set>

#include "framework/HeroTypeDefs.h"
#include "framework/SaveData.h"
#include "tbAnbBundleWriter.h"
#include "tbSampleAssets.h"
#include "tbSamplePlayer.h"

namespace tbSamplePlayerTests {

namespace {

// A colour the palette's row holds among its eight used entries.
bool InPalette(int32 palette, uint32 colour) {
    for (int i = 0; i < 8; ++i) {
        if (tbSampleAssets::PaletteRowColour(palette, i) == colour) return true;
    }
    return false;
}

uint32 At(const tbAnbBundleWriter::Picture& p, int32 x, int32 y) { return p.pixels[size_t(y * p.width + x)]; }

TEST(tbSamplePlayerTest, TheKnightsFramesShowAnOutlineAndAFaceThroughHisPalette) {
    struct Case {
        int32 crouch, visorRow;
        bool sweat;
    };
    // The first hero's palette and each other hero's own (the king's, the alchemist's, the
    // reaper's).
    for (const int32 palette :
         {0, HeroTypeDefs::GetBasePalette(kPlayerType_Zova), HeroTypeDefs::GetBasePalette(kPlayerType_Devove),
          HeroTypeDefs::GetBasePalette(kPlayerType_Devedid)}) {
        for (const Case& c : {Case{0, 5, false}, Case{10, 14, false}, Case{0, 5, true}, Case{18, 22, true}}) {
            SCOPED_TRACE(testing::Message()
                         << "palette " << palette << " crouch " << c.crouch << " visor " << c.visorRow);
            const tbAnbBundleWriter::Picture p = tbSamplePlayer::Knight(c.crouch, c.visorRow, c.sweat, palette);
            ASSERT_EQ(p.width, 16);
            ASSERT_EQ(p.height, 32);
            std::set<uint32> colours;
            for (uint32 px : p.pixels) {
                if ((px >> 24) == 0) continue;
                EXPECT_TRUE(InPalette(palette, px)) << std::hex << px;
                colours.insert(px);
            }
            // The body's edge differs from its inside, and the visor lies on the side he faces.
            const uint32 inside = At(p, 7, 31 - 3);
            EXPECT_NE(At(p, 2, 31 - 3), inside);
            EXPECT_NE(At(p, 12, 31 - 3), inside);
            EXPECT_NE(At(p, 11, c.visorRow), inside);
            EXPECT_EQ(At(p, 4, c.visorRow), inside);
            EXPECT_GE(colours.size(), 2u);
        }
    }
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
}

}  // namespace

}  // namespace tbSamplePlayerTests
