// The segmented meter: anims by kind, frame pieces by the largest value, lit pips and the
// stretched bar, states and the overheat icon, the flash tint.
#include <gtest/gtest.h>

#include "anim/tbAnimComponent.h"
#include "player/MeterHUD.h"
#include "render/tbRenderPass.h"
#include "tbTestFrame.h"

namespace MeterHUDTests {

namespace {

int32 VisibleCount(const std::vector<tbAnimComponent*>& anims) {
    int32 n = 0;
    for (const tbAnimComponent* a : anims) n += a->IsVisible() ? 1 : 0;
    return n;
}

TEST(MeterHUDTest, EachKindHoldsTheAnimsItNeeds) {
    const struct {
        int32 kind;
        int32 pips, pieces;
        bool icon;
    } cases[] = {{0, 51, 4, true}, {1, 64, 5, true}, {2, 168, 13, false}};
    for (const auto& c : cases) {
        MeterHUD meter(&passHud, tbVector3(1, 2, 3), tbVector3(0, 0, 0), c.kind, true);
        EXPECT_EQ(int32(meter.GetPips().size()), c.pips) << c.kind;
        EXPECT_EQ(int32(meter.GetPieces().size()), c.pieces) << c.kind;
        EXPECT_EQ(meter.GetOverheatIcon() != nullptr, c.icon) << c.kind;
        EXPECT_FLOAT_EQ(meter.GetPieces().back()->GetOffset().x, 1.0f + 1.3f * f32(c.pieces - 1)) << c.kind;
        MeterHUD bar(&passHud, tbVector3(), tbVector3(), c.kind, false);
        EXPECT_EQ(bar.GetPips().size(), 1u) << "one stretched bar";
    }
}

TEST(MeterHUDTest, PiecesAndLitPipsFollowTheValue) {
    const struct {
        int32 kind, value, max;
        int32 pieces, lit;
    } cases[] = {
        {0, 30, 50, 2, 15},  // e 0.5: two pieces; 51 x 0.5 x 30 / 50
        {0, 100, 100, 4, 51}, {0, 60, 76, 4, 30},     {1, 50, 100, 5, 32},
        {1, 41, 41, 3, 26},   {2, 130, 130, 10, 130}, {2, 20, 169, 13, 20},
    };
    for (const auto& c : cases) {
        MeterHUD meter(&passHud, tbVector3(), tbVector3(), c.kind, true);
        meter.SetValue(c.value, c.max);
        EXPECT_EQ(VisibleCount(meter.GetPieces()), c.pieces) << c.kind << " " << c.max;
        EXPECT_EQ(meter.GetLit(), c.lit) << c.kind << " " << c.max;
        EXPECT_EQ(VisibleCount(meter.GetPips()), c.lit < meter.GetPipCount(c.kind) ? c.lit : meter.GetPipCount(c.kind));
        EXPECT_EQ(meter.GetPieces()[size_t(c.pieces - 1)]->GetFrame(), 2) << "the last shown piece closes the frame";
        EXPECT_FLOAT_EQ(meter.GetEndPosition(c.max).x, 1.3f * f32(c.pieces - 1));
    }
    // A largest value of 0 changes nothing; a bar is stretched to the lit pips.
    MeterHUD bar(&passHud, tbVector3(2, 0, 0), tbVector3(), 0, false);
    bar.SetValue(10, 0);
    EXPECT_EQ(bar.GetLit(), 0);
    bar.SetValue(40, 100);
    EXPECT_EQ(bar.GetLit(), 20);
    EXPECT_FLOAT_EQ(bar.GetPips().front()->GetScale().x, 20.0f);
    EXPECT_FLOAT_EQ(bar.GetPips().front()->GetOffset().x, 2.0f - 0.05f * 20.0f);
}

TEST(MeterHUDTest, ThePartsStandWhereTheirOffsetsPutThem) {
    // Drawn where it was placed, not stretched across the middle of the view.
    MeterHUD meter(&passHud, tbVector3(-10.8f, 9.3f, 2.0f), tbVector3(), MeterHUD::kKind_ReaperMagic, false);
    meter.SetValue(50, 50);
    meter.Update(1.0f / 60.0f);
    const tbAnimComponent* bar = meter.GetPips().front();
    EXPECT_NEAR(bar->GetPosition().x, bar->GetOffset().x, 1e-5f);
    EXPECT_NEAR(bar->GetPosition().y, 9.3f + 0.05f, 1e-5f);
    for (const tbAnimComponent* piece : meter.GetPieces()) {
        EXPECT_NEAR(piece->GetPosition().x, piece->GetOffset().x, 1e-5f);
        EXPECT_NEAR(piece->GetPosition().y, 9.3f, 1e-5f);
    }
}

TEST(MeterHUDTest, StatesShowTheOverheatIconAndTheFlashTintsThePieces) {
    MeterHUD meter(&passHud, tbVector3(), tbVector3(4, 1, 0), MeterHUD::kKind_ReaperMagic, false);
    EXPECT_FALSE(meter.GetOverheatIcon()->IsVisible());
    EXPECT_FLOAT_EQ(meter.GetOverheatIcon()->GetOffset().x, 4.8f) << "the reaper's icon sits further right";
    meter.SetState(MeterHUD::kState_Overheat);
    EXPECT_TRUE(meter.GetOverheatIcon()->IsVisible());
    meter.SetState(MeterHUD::kState_Danger);
    EXPECT_FALSE(meter.GetOverheatIcon()->IsVisible());

    meter.SetValue(100, 100);
    meter.SetFlashTime(0.45f);
    meter.Update(kFrame);
    EXPECT_NE(meter.GetPieceTint(0), MeterHUD::kWhite) << "tinted while flashing";
    for (int32 i = 0; i < 40; ++i) meter.Update(kFrame);
    EXPECT_EQ(meter.GetPieceTint(0), MeterHUD::kWhite) << "white again when the flash ends";
}

}  // namespace

}  // namespace MeterHUDTests
