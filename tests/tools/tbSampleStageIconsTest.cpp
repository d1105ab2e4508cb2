// The stage grid of the sample data shows each stage as a small picture of its own room, and the
// random stage as a figure that reads as random rather than as an empty box.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "framework/GameStateTable.h"
#include "tbSampleBattleArenas.h"
#include "tbSampleVersusMenus.h"
#include "versus/BattleStageTable.h"

namespace tbSampleStageIconsTests {

namespace {

using Picture = tbAnbBundleWriter::Picture;

constexpr uint32 kFrameColour = 0xffffffffu;

/// The colours inside a picture's frame of `edge` pixels.
std::set<uint32> ColoursInside(const Picture& p, int32 edge) {
    std::set<uint32> colours;
    for (int32 y = edge; y < p.height - edge; ++y) {
        for (int32 x = edge; x < p.width - edge; ++x) colours.insert(p.pixels[size_t(y * p.width + x)]);
    }
    return colours;
}

/// A 0xRRGGBB colour as the opaque texel the pictures hold.
uint32 Texel(uint32 rgb) { return 0xff000000u | ((rgb & 0xffu) << 16) | (rgb & 0xff00u) | ((rgb >> 16) & 0xffu); }

bool HasPlatform(const tbSampleBattleArenas::ArenaDef& arena) {
    for (const tbSampleBattleArenas::Piece& piece : arena.pieces) {
        if (piece.kind == tbSampleBattleArenas::kPiece_OneWay) return true;
    }
    return !arena.movers.empty();
}

}  // namespace

TEST(tbSampleStageIcons, EveryMenuStageShowsAPictureOfItsOwnRoom) {
    std::vector<std::pair<int32, Picture>> icons;
    for (int32 stage = 0; stage < BattleStageTable::kStageCount; ++stage) {
        const BattleStage& record = BattleStageTable::GetStage(stage);
        if (record.state != GAMESTATE_BLANK && !record.battleData) continue;
        SCOPED_TRACE(record.iconAnim);
        const Picture icon = tbSampleVersusMenus::StageIconPicture(stage, kFrameColour);
        ASSERT_EQ(tbSampleVersusMenus::kStageIconWidth, icon.width);
        ASSERT_EQ(tbSampleVersusMenus::kStageIconHeight, icon.height);
        const std::set<uint32> inside = ColoursInside(icon, 1);
        EXPECT_GT(inside.size(), 2u) << "a flat box";
        // A platform a fraction of a pixel thick at this size is still drawn.
        if (const tbSampleBattleArenas::ArenaDef* arena = tbSampleBattleArenas::Find(record.state)) {
            if (HasPlatform(*arena)) {
                EXPECT_TRUE(inside.count(Texel(arena->colours.oneWay))) << "no platform";
            }
        }
        for (const auto& other : icons) {
            EXPECT_NE(other.second.pixels, icon.pixels)
                << "looks like " << BattleStageTable::GetStage(other.first).iconAnim;
        }
        icons.emplace_back(stage, icon);
    }
    EXPECT_GT(icons.size(), 1u);
}

TEST(tbSampleStageIcons, TheRandomPreviewShowsTheStagesUnderAQuestionMark) {
    const Picture preview = tbSampleVersusMenus::RandomPreviewPicture();
    ASSERT_EQ(tbSampleBattleArenas::kPreviewWidth, preview.width);
    ASSERT_EQ(tbSampleBattleArenas::kPreviewHeight, preview.height);
    const std::set<uint32> inside = ColoursInside(preview, 2);
    EXPECT_GT(inside.size(), 8u) << "the stages' tiles are missing";
    // The "?" stands in the middle: its stem's dot sits under the centre, white on the tiles.
    int32 mark = 0;
    for (uint32 texel : preview.pixels) mark += texel == kFrameColour;
    const int32 frame = 2 * 2 * (preview.width + preview.height) - 16;
    EXPECT_GT(mark, frame + preview.width) << "no mark over the tiles";
}

}  // namespace tbSampleStageIconsTests
