// The breakable tile: the tile it lifts and draws (following its layer's visibility and tint),
// its box with "PHYSICS" and "COLLISION_Y", the flight of a hit under gravity until it leaves
// the view, the shatter's puff, and a level without its layer.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "BlockTestKit.h"
#include "ObjectTestScreen.h"
#include "effects/AnimEffect.h"
#include "framework/gkEnv.h"
#include "objects/BreakBlock.h"
#include "objects/LiftedTile.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbActorRef.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"

namespace BreakBlockTests {

namespace {

using BlockTestKit::TileCentre;

class BreakBlockTest : public ::testing::Test {
protected:
    void SetUp() override { m_screen = std::make_unique<ObjectTestScreen>(0, BlockTestKit::Layers()); }
    /// A block over the tile at (column, row); the spawn position lies 0.8 below the tile's centre.
    BreakBlock* Make(int32 column, int32 row, const ObjectTestScreen::Properties& keys,
                     uint16 word = BlockTestKit::kTile) {
        const tbVector3 tile = TileCentre(column, row);
        if (word) BlockTestKit::PutTile(*m_screen, "PF", tile, word);
        const tbVector3 at(tile.x, tile.y - 0.8f, 0.0f);
        return m_screen->Spawn<BreakBlock>(keys, at);
    }
    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(BreakBlockTest, ItDrawsItsTileInPlaceAndShowsOnlyWithItsLayer) {
    const tbVector3 tile = TileCentre(12, 7);
    BreakBlock* block = Make(12, 7, {}, BlockTestKit::kTileMirrorX);
    m_screen->Frame();
    EXPECT_EQ(block->GetTypeKey(), BreakBlock::kTypeKey);
    EXPECT_EQ(BlockTestKit::TileAt(*m_screen, "PF", tile), 0);
    EXPECT_TRUE(block->GetTile().IsFlippedX()) << "drawn mirrored as the layer drew it";
    EXPECT_FLOAT_EQ(block->GetTile().GetVertices()[0].x, BreakBlock::kQuadHalf);
    EXPECT_TRUE(block->GetTile().IsShown());
    EXPECT_EQ(block->GetTile().GetMesh().GetPosition().y, tile.y);

    const int32 layer = m_screen->Layer("PF");
    m_screen->Layers().SetLayerVisible(layer, false);
    m_screen->Layers().SetLayerTint(layer, 0x80ffffffu);
    m_screen->Frame();
    EXPECT_FALSE(block->GetTile().IsShown());
    m_screen->Layers().SetLayerVisible(layer, true);
    m_screen->Frame();
    EXPECT_TRUE(block->GetTile().IsShown());
    EXPECT_EQ(block->GetTile().GetMesh().m_tint, 0x80ffffffu);
}

TEST_F(BreakBlockTest, PhysicsMakesASolidBoxAndCollisionYATallerOne) {
    BreakBlock* plain = Make(4, 4, {{"PHYSICS", "1"}});
    ASSERT_NE(plain->GetBody(), nullptr);
    EXPECT_TRUE(plain->GetBody()->IsStatic());
    EXPECT_EQ(plain->GetBody()->GetCategoryBits(), 1u);
    EXPECT_EQ(plain->GetBody()->GetMaskBits(), 0u);
    EXPECT_FLOAT_EQ(plain->GetPosition().y, TileCentre(4, 4).y);

    BreakBlock* tall = Make(6, 4, {{"PHYSICS", "noclimb"}, {"COLLISION_Y", "1"}});
    ASSERT_NE(tall->GetBody(), nullptr);
    EXPECT_EQ(tall->GetBody()->GetCategoryBits(), 0x10001u);
    EXPECT_NEAR(tall->GetPosition().y, TileCentre(6, 4).y - 0.24f, 1e-4f);
    EXPECT_NEAR(tall->GetBody()->GetHalfExtents().y - tall->GetBody()->GetHalfExtents().x, 0.24f, 1e-4f);
    m_screen->Frame();
    EXPECT_NEAR(tall->GetTile().GetMesh().GetPosition().y, TileCentre(6, 4).y, 1e-4f)
        << "the drawing stays on its tile";
}

TEST_F(BreakBlockTest, AHitBlockFliesUnderGravityUntilItLeavesTheView) {
    BreakBlock* block = Make(12, 7, {{"PHYSICS", "1"}});
    m_screen->Frame();
    const tbVector3 start = block->GetPosition();
    block->Hit(10.0f, 20.0f, 0.0f);
    m_screen->Frame();
    EXPECT_EQ(block->GetState(), BreakBlock::kState_Flying);
    uint32 category = 1, mask = 1;
    block->GetBody()->GetCollisionFilter(category, mask);
    EXPECT_EQ(category | mask, 0u) << "it flies through the level";
    // Each step takes half the acceleration before and after the move: a parabola exactly.
    f32 t = 1.0f / 60.0f;
    for (int32 i = 0; i < 30; ++i, t += 1.0f / 60.0f) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(block->GetPosition().x, start.x + 10.0f * t, 1e-3f);
        EXPECT_NEAR(block->GetPosition().y, start.y + 20.0f * t - 32.0f * t * t, 1e-3f);
        m_screen->Frame();
    }
    // The view is 40 x 24 around the origin: it goes once it is 3.0 beyond it.
    tbActorRef watch(block);
    f32 lastY = 0.0f;
    for (int32 i = 0; i < 200 && watch.Get(); ++i) {
        lastY = block->GetPosition().y;
        m_screen->Frame();
    }
    EXPECT_EQ(watch.Get(), nullptr);
    // Its last place before the step that took it out was still within the margin.
    EXPECT_GE(lastY, -12.0f - 3.0f);
    EXPECT_LT(lastY, -12.0f - 3.0f + 1.0f);
}

TEST_F(BreakBlockTest, AShatterPuffsUnlessSilentAndABlockWithoutItsLayerGoes) {
    BreakBlock* loud = Make(2, 2, {});
    m_screen->Frame();
    const uint32 effects = m_screen->Env().CountActorsByType(AnimEffect::kTypeKey);
    loud->Shatter(false);
    EXPECT_EQ(m_screen->Env().CountActorsByType(AnimEffect::kTypeKey), effects + 1) << "the money puff";
    BreakBlock* quiet = Make(3, 2, {});
    m_screen->Frame();
    const uint32 before = m_screen->Env().CountActorsByType(AnimEffect::kTypeKey);
    tbActorRef watch(quiet);
    quiet->Shatter(true);
    EXPECT_EQ(m_screen->Env().CountActorsByType(AnimEffect::kTypeKey), before) << "no puff";
    m_screen->Frame();
    EXPECT_EQ(watch.Get(), nullptr) << "removed";

    tbLogCapture log;
    BreakBlock* lost = Make(5, 2, {{"LAYER", "PF_NOWHERE"}});
    EXPECT_TRUE(lost->IsDestroyPending());
    EXPECT_TRUE(log.Contains("BreakBlock: no tile layer \"PF_NOWHERE\""));
    BreakBlock* empty = Make(7, 2, {}, 0);
    EXPECT_TRUE(empty->IsDestroyPending()) << "no tile under it";
    EXPECT_FALSE(log.Contains("tbAssert!"));
}

}  // namespace

}  // namespace BreakBlockTests
