#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "anim/tbAnimComponent.h"
#include "data/tbFileReader.h"
#include "effects/DebrisAnimTable.h"
#include "framework/PaletteTable.h"
#include "render/tbRenderPass.h"
#include "tbSampleAssets.h"
#include "tbSampleBundles.h"
#include "tbSampleDataCopy.h"
#include "tbTempFolder.h"

namespace tbSampleBundlesTests {

TEST(tbSampleBundles, BootBundlesHoldTheirSequences) {
    tbTempFolder folder;
    std::string error;
    // The build's copy is the writer's output; the data tests write one of their own.
    ASSERT_TRUE(tbSampleDataCopy::Fill(folder.Path(), &error)) << error;
    struct Case {
        const char* path;
        std::vector<const char*> sequences;
    };
    const Case cases[] = {
        {"menus/cursors.anb",
         {"arrow_dialogue", "arrow_left", "arrow_right", "selectionFrame", "slider", "slider_back"}},
        {"HUD/savingIcon.anb", {"saving"}},
        {tbSampleBundles::kMovingGrassPath, {"wave"}},
        // The loose card bundle is the one the versus story map finds for its round call.
        {"cards/carder.anb", {"roundPlate", "cardBack"}},
    };
    for (const Case& c : cases) {
        tbAnimComponent anim(&passMenu);
        anim.SetAnimResource(c.path);
        ASSERT_NE(nullptr, anim.GetFrameSet()) << c.path;
        for (const char* name : c.sequences) {
            anim.PlaySequence(name, -1, 1.0f, true);
            EXPECT_TRUE(anim.IsPlaying(name)) << c.path << " " << name;
            anim.Update(1.0f);
            EXPECT_GT(anim.GetFrameSize().x, 0.0f) << name;
        }
    }
}

TEST(tbSampleBundles, TheBattleItemsFlashesPlayBrieflyFromTheirItemsBundles) {
    // The lightning's zap on a struck fighter and the fairy rod's sparkles come from the item's
    // own bundle, which the item writer makes after every other: its icon and its flashes. A
    // flash that stood for seconds read as a shape hanging about the fighter.
    tbTempFolder folder;
    std::string error;
    ASSERT_TRUE(tbSampleDataCopy::Fill(folder.Path(), &error)) << error;
    const struct {
        const char* path;
        const char* sequence;
    } cases[] = {
        {"battle/pickupLightningBolt.anb", "idle"},        {"battle/pickupLightningBolt.anb", "zappedEffect"},
        {"battle/pickupLightningBolt.anb", "zappingIdle"}, {"battle/pickupFairyRod.anb", "idle"},
        {"battle/pickupFairyRod.anb", "transformEffect"},
    };
    for (const auto& c : cases) {
        tbAnimComponent anim(&passMenu);
        anim.SetAnimResource(c.path);
        ASSERT_NE(nullptr, anim.GetFrameSet()) << c.path;
        ASSERT_TRUE(anim.HasSequence(c.sequence)) << c.path << " " << c.sequence;
        if (std::strcmp(c.sequence, "idle") == 0) continue;
        anim.PlaySequence(c.sequence, 1, 1.0f, true);
        anim.Update(0.5f);
        EXPECT_TRUE(anim.HasFinished(c.sequence)) << c.path << " " << c.sequence << " is over in half a second";
    }
}

TEST(tbSampleBundles, EveryDebrisRowFindsItsSequenceInItsBundle) {
    // A piece must find its sequence in its bundle: a broken object whose bundle lacked it
    // threw nothing. The debris writer only fills bundles no other writer owns, so a row naming
    // a figure's or an object's own bundle needs that writer to add the sequence.
    tbTempFolder folder;
    std::string error;
    ASSERT_TRUE(tbSampleDataCopy::Fill(folder.Path(), &error)) << error;
    for (int32 i = 0; i < DebrisAnimTable::kRowCount; ++i) {
        const DebrisAnimRow* row = DebrisAnimTable::GetRow(i);
        ASSERT_NE(nullptr, row) << i;
        ASSERT_TRUE(row->bundle && row->sequence) << i;
        ASSERT_TRUE(tbFileReader::IsAvailable(row->bundle)) << i << ": " << row->bundle;
        tbAnimComponent anim(&passMenu);
        anim.SetAnimResource(row->bundle);
        ASSERT_NE(nullptr, anim.GetFrameSet()) << i << ": " << row->bundle;
        EXPECT_TRUE(anim.HasSequence(row->sequence)) << i << ": " << row->bundle << " " << row->sequence;
    }
}

TEST(tbSampleBundles, TheVersusSetUpBoxesAreDarkUnderThePlayersLightNames) {
    // The set-up's fighter boxes and grid cells show their theme palette's third colour; the
    // names on them come in the players' light colours, so every theme's fill must be dark.
    for (int32 palette = 0; palette < kPaletteCount; ++palette) {
        if (std::strncmp(g_paletteTable[palette].path, "palettes/battleCharSelectBG", 27) != 0) continue;
        const uint32 fill = tbSampleAssets::PaletteRowColour(palette, 2);
        const uint32 brightest = std::max({fill & 0xFFu, (fill >> 8) & 0xFFu, (fill >> 16) & 0xFFu});
        EXPECT_LT(brightest, 0x50u) << g_paletteTable[palette].path;
        EXPECT_NE(tbSampleAssets::PaletteRowColour(palette, 1), fill) << "the theme colour stays its own";
    }
}

TEST(tbSampleBundles, TheDamageFlashLightsTheFigureUpInsteadOfRecolouringIt) {
    // A knocked-out fighter hangs in the air in the damage palette: every colour of it is a
    // light grey, none tinted, so the shape stays the fighter lit by the blow.
    const int32 palette = 9;
    ASSERT_STREQ(g_paletteTable[palette].path, "palettes/enemy_damage.png");
    for (int32 entry = 0; entry < 8; ++entry) {
        const uint32 c = tbSampleAssets::PaletteRowColour(palette, entry);
        const uint32 r = c & 0xFFu, g = (c >> 8) & 0xFFu, b = (c >> 16) & 0xFFu;
        EXPECT_TRUE(r == g && g == b) << entry;
        EXPECT_GE(r, 0xA0u) << entry;
    }
}

}  // namespace tbSampleBundlesTests
