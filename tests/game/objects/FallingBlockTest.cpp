// The falling block: a column stood on at the top sets off the blocks under it in the next
// frame, which shake, fall and are capped; grouped tops fall together, other groups alone;
// blocks meant for another player count leave a gap; the co-op shake is longer.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "BlockTestKit.h"
#include "ObjectTestScreen.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "objects/FallingBlock.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbActorRef.h"
#include "scene/tbSpawnPoint.h"
#include "tbGLTestContext.h"

namespace FallingBlockTests {

namespace {

using BlockTestKit::TileCentre;

class FallingBlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        m_screen = std::make_unique<ObjectTestScreen>(0, BlockTestKit::Layers());
    }
    void TearDown() override {
        m_screen.reset();
        g_sessionManager.SetCoop(false);
    }
    FallingBlock* Make(int32 column, int32 row, const ObjectTestScreen::Properties& keys = {}) {
        const tbVector3 tile = TileCentre(column, row);
        BlockTestKit::PutTile(*m_screen, "PF", tile, BlockTestKit::kTile);
        const tbVector3 at(tile.x, tile.y - 0.8f, 0.0f);
        auto* block = new FallingBlock(&m_screen->Env(), m_screen->MakePoint(keys, at), at);
        m_screen->Env().AddActor(block);
        if (!block->IsDestroyPending()) block->SetTypeKey(FallingBlock::kTypeKey);
        return block;
    }
    /// Something of a hero's kind dropped onto the block, and the frames until it presses on it.
    tbActor* StandOn(FallingBlock* block) {
        tbActor* hero = BlockTestKit::AddFaller(&m_screen->Env(), block->GetPosition() + tbVector3(0.0f, 1.35f, 0.0f));
        for (int32 i = 0; i < 30 && !block->GetBody()->IsTouchingCeiling(); ++i) m_screen->Frame();
        EXPECT_TRUE(block->GetBody()->IsTouchingCeiling());
        return hero;
    }
    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(FallingBlockTest, AColumnStoodOnAtTheTopDropsItsLowerBlocksCapped) {
    // A column is set up from its top down.
    FallingBlock* top = Make(12, 3);
    FallingBlock* middle = Make(12, 4);
    FallingBlock* bottom = Make(12, 5);
    EXPECT_EQ(BlockTestKit::TileAt(*m_screen, "PF", TileCentre(12, 4)), 0);
    EXPECT_TRUE(top->IsTop());
    EXPECT_EQ(middle->GetAbove(), top);
    EXPECT_EQ(bottom->GetAbove(), middle);
    EXPECT_TRUE(tbPhysicsCharacterBox2D::IsCharacter(top->GetBody()));
    EXPECT_FALSE(tbPhysicsCharacterBox2D::IsCharacter(middle->GetBody()));
    EXPECT_EQ(middle->GetBody()->GetCollisionFlags(), FallingBlock::kLowerCollisionFlags);
    m_screen->Frame();
    EXPECT_EQ(bottom->GetAbove(), top) << "linked to its column's top";

    StandOn(top);
    // The press stamps the top; the blocks under it start in the next frame.
    EXPECT_EQ(middle->GetState(), FallingBlock::kState_Resting);
    m_screen->Frame();
    EXPECT_EQ(middle->GetState(), FallingBlock::kState_Shaking);
    EXPECT_EQ(bottom->GetState(), FallingBlock::kState_Shaking);
    BlockTestKit::RunFor(*m_screen, 0.32f);
    EXPECT_EQ(middle->GetState(), FallingBlock::kState_Falling);
    EXPECT_EQ(middle->GetCullMode(), 4);

    tbActorRef watch(bottom);
    f32 fastest = 0.0f;
    for (int32 i = 0; i < 60 && watch.Get(); ++i) {
        m_screen->Frame();
        if (watch.Get()) fastest = std::min(fastest, bottom->GetBody()->GetLinearVelocity().y);
    }
    EXPECT_LT(fastest, -11.0f);
    EXPECT_GE(fastest, -12.0f - 0.5f) << "capped at the default 12 units a second";
    for (int32 i = 0; i < 120 && watch.Get(); ++i) m_screen->Frame();
    EXPECT_EQ(watch.Get(), nullptr) << "gone once it fell below the view";
}

TEST_F(FallingBlockTest, GroupedTopsFallTogetherAndOtherGroupsAlone) {
    FallingBlock* a = Make(14, 6, {{"GROUP", "1"}});
    FallingBlock* b = Make(15, 6, {{"GROUP", "1"}});
    FallingBlock* c = Make(17, 6, {{"GROUP", "1"}});  // two tiles off: not a neighbour
    FallingBlock* d = Make(18, 6, {{"GROUP", "2"}});
    m_screen->Frame();
    EXPECT_EQ(a->GetRight(), b);
    EXPECT_EQ(b->GetLeft(), a);
    EXPECT_EQ(c->GetLeft(), nullptr);
    EXPECT_EQ(c->GetRight(), nullptr) << "another group";

    StandOn(b);
    m_screen->Frame();
    EXPECT_EQ(a->GetState(), FallingBlock::kState_Shaking);
    EXPECT_EQ(b->GetState(), FallingBlock::kState_Shaking);
    EXPECT_EQ(c->GetState(), FallingBlock::kState_Resting);
    BlockTestKit::RunFor(*m_screen, 0.32f);
    EXPECT_EQ(a->GetState(), FallingBlock::kState_Falling);
    EXPECT_EQ(b->GetState(), FallingBlock::kState_Falling);

    // A grouped top without a partner leads itself once it has been stood on a while; its
    // neighbour of another group stays.
    StandOn(c);
    BlockTestKit::RunFor(*m_screen, 0.1f);
    EXPECT_EQ(c->GetState(), FallingBlock::kState_Resting);
    BlockTestKit::RunFor(*m_screen, 0.2f);
    EXPECT_EQ(c->GetState(), FallingBlock::kState_Shaking);
    EXPECT_TRUE(c->IsLeader());
    EXPECT_EQ(d->GetState(), FallingBlock::kState_Resting);
}

TEST_F(FallingBlockTest, BlocksForAnotherPlayerCountLeaveAGapAndCoopShakesLonger) {
    g_sessionManager.SetCoop(true);
    const tbVector3 tile = TileCentre(5, 5);
    FallingBlock* single = Make(5, 5, {{"SINGLE_ONLY", "1"}});
    EXPECT_TRUE(single->IsDestroyPending());
    EXPECT_EQ(BlockTestKit::TileAt(*m_screen, "PF", tile), 0) << "a gap in the layer";

    FallingBlock* lone = Make(8, 6, {{"GROUP", "3"}, {"TIME", "0.1"}});
    StandOn(lone);
    BlockTestKit::RunFor(*m_screen, 0.2f);
    ASSERT_EQ(lone->GetState(), FallingBlock::kState_Shaking);
    BlockTestKit::RunFor(*m_screen, 0.6f);
    EXPECT_EQ(lone->GetState(), FallingBlock::kState_Shaking) << "0.9 s in co-op";
    BlockTestKit::RunFor(*m_screen, 0.4f);
    EXPECT_EQ(lone->GetState(), FallingBlock::kState_Falling);
}

}  // namespace

}  // namespace FallingBlockTests
