// The lava and goo pool: hardening floods the connected row in one call but not across a gap
// or a diagonal, the blink and melt times (and a versus battle's longer ones), permanent goo,
// the filters of each phase and the edge tiles' side contacts; the caves battle's push out of
// fresh goo and the blastworks stage's pools kept only near the screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ObjectTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "objects/LavaGooPool.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/DepenetrationListener.h"
#include "tbGLTestContext.h"
#include "tbSampleHazards.h"
#include "tbTestFrame.h"

namespace LavaGooPoolTests {

namespace {

constexpr f32 kTile = 1.6f;

class LavaGooPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbSampleHazards::WriteBundles(".", &error)) << error;
        Open(0);
    }
    void TearDown() override {
        m_screen.reset();
        tbGameFlow::Reset();
    }
    static void GoToState(int32 state) {
        tbGameFlow::Reset();
        tbGameFlow::ChangeState(state, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
        for (int32 i = 0; i < 20 && (tbGameFlow::GetState() != state || tbGameFlow::IsChangingState()); ++i) {
            tbGameFlow::Update(0.05f);
        }
    }
    void Open(int32 mode) {
        m_screen.reset();
        m_screen = std::make_unique<ObjectTestScreen>(mode);
        m_screen->MoveCamera(8.0f, 0.0f);
    }
    LavaGooPool* Make(f32 x, f32 y, const ObjectTestScreen::Properties& keys = {}) {
        // Kept whatever the view: the level's pools are made so.
        constexpr uint32 kPermanentPoint = 3;
        const tbVector3 at(x, y, 0.0f);
        auto* tile = new LavaGooPool(&m_screen->Env(), m_screen->MakePoint(keys, at, kPermanentPoint), at);
        m_screen->AddToScreen(tile);
        return tile;
    }
    /// Seconds from now until the test holds, at most `limit`.
    template <class Test>
    f32 TimeUntil(Test test, f32 limit) {
        f32 t = 0.0f;
        while (!test() && t < limit) {
            m_screen->Frame(kFrame);
            t += kFrame;
        }
        return t;
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(LavaGooPoolTest, HardeningFloodsTheRowButNotAcrossAGapOrADiagonal) {
    std::vector<LavaGooPool*> row;
    for (int32 i = 0; i < 10; ++i) row.push_back(Make(f32(i) * kTile, 0.0f));
    LavaGooPool* pastGap = Make(11.0f * kTile, 0.0f);
    LavaGooPool* diagonal = Make(10.0f * kTile, kTile);
    LavaGooPool* below = Make(4.0f * kTile, -kTile);
    m_screen->Frame(kFrame);
    for (LavaGooPool* tile : row) {
        EXPECT_FALSE(tile->IsGoo());
        ASSERT_NE(tile->GetBody(), nullptr);
        EXPECT_EQ(tile->GetBody()->GetCategoryBits(), LavaGooPool::kLavaCategory);
    }

    row[6]->SetGoo(true, 0.0f);
    for (LavaGooPool* tile : row) {
        EXPECT_TRUE(tile->IsGoo());
        EXPECT_EQ(tile->GetBody()->GetCategoryBits(), LavaGooPool::kGooCategory);
        EXPECT_EQ(tile->GetPalette(), LavaGooPool::kPaletteGoo);
    }
    EXPECT_TRUE(below->IsGoo()) << "the tile under the row is connected";
    EXPECT_FALSE(pastGap->IsGoo());
    EXPECT_FALSE(diagonal->IsGoo());
    EXPECT_EQ(row[0]->GetNeighbour(LavaGooPool::kSide_Right), row[1]);
    EXPECT_EQ(row[1]->GetNeighbour(LavaGooPool::kSide_Left), row[0]);
}

TEST_F(LavaGooPoolTest, GooBlinksThenMeltsBackOnItsTimes) {
    const struct {
        int32 mode;
        f32 blinkAt, lavaAt;
    } cases[] = {{0, 4.25f, 5.5f}, {gkEnv::kMode_Battle, 10.0f, 12.5f}};
    for (const auto& c : cases) {
        Open(c.mode);
        LavaGooPool* a = Make(0.0f, 0.0f);
        LavaGooPool* b = Make(kTile, 0.0f);
        m_screen->Frame(kFrame);
        a->SetGoo(true, 0.0f);
        const f32 blink = TimeUntil([&] { return a->IsBlinking(); }, 20.0f);
        EXPECT_NEAR(blink, c.blinkAt, 2.0f * kFrame) << c.mode;
        EXPECT_TRUE(a->IsGoo());
        const f32 lava = blink + TimeUntil([&] { return !a->IsGoo(); }, 20.0f);
        // Two frames of the melting filter come before the lava.
        EXPECT_NEAR(lava, c.lavaAt + 2.0f * kFrame, 2.0f * kFrame) << c.mode;
        EXPECT_FALSE(b->IsGoo()) << "the flood melts together";
        EXPECT_EQ(a->GetBody()->GetCategoryBits(), LavaGooPool::kLavaCategory);
        EXPECT_EQ(a->GetPalette(), LavaGooPool::kPaletteLava);
    }
}

TEST_F(LavaGooPoolTest, PermanentGooNeverBlinksOrMelts) {
    LavaGooPool* step = Make(0.0f, 0.0f, {{"GOO", "TRUE"}});
    LavaGooPool* lava = Make(kTile * 3.0f, 0.0f);
    EXPECT_TRUE(step->IsPermanentGoo());
    bool blinked = false;
    for (int32 i = 0; i < 15 * 60; ++i) {
        m_screen->Frame(kFrame);
        blinked = blinked || step->IsBlinking();
    }
    EXPECT_TRUE(step->IsGoo());
    EXPECT_FALSE(blinked);
    EXPECT_FALSE(lava->IsGoo());
}

TEST_F(LavaGooPoolTest, OnlyTheOuterSideOfAnEdgeTileIsASideContact) {
    const struct {
        int32 type;
        f32 normalX;
        bool side;
    } cases[] = {{0, -0.5f, true}, {3, -0.31f, true}, {2, 0.5f, false},  {6, 0.5f, true},
                 {9, 0.31f, true}, {8, -0.5f, false}, {4, -0.9f, false}, {10, 0.9f, false}};
    for (const auto& c : cases)
        EXPECT_EQ(LavaGooPool::IsSideContact(c.type, c.normalX), c.side) << c.type << " " << c.normalX;
}

TEST_F(LavaGooPoolTest, InTheCavesBattleAHardeningPushesOutForOneUpdateAndElsewhereNothingDoes) {
    const struct {
        int32 state;
        bool pushes;
    } cases[] = {{GAMESTATE_BATTLE_CINDER_CITADEL_CAVES, true}, {GAMESTATE_PLAINS, false}};
    for (const auto& c : cases) {
        GoToState(c.state);
        Open(0);
        LavaGooPool* tile = Make(0.0f, 0.0f);
        DepenetrationListener* depen = tile->GetDepenetration();
        ASSERT_EQ(depen != nullptr, c.pushes) << c.state;
        if (!depen) continue;
        EXPECT_FALSE(depen->IsEnabled());
        const f32 bodyWidth = 2.0f * tile->GetBody()->GetHalfExtents().x;
        EXPECT_NEAR(depen->GetShape().GetMax().x - depen->GetShape().GetMin().x, bodyWidth - 0.02f, 1e-4f)
            << "the push box is a little smaller than the tile";
        tile->SetGoo(true, 0.0f);
        EXPECT_TRUE(depen->IsEnabled()) << "the goo pushes out whoever stands in it";
        m_screen->Frame(kFrame);
        EXPECT_FALSE(depen->IsEnabled());
    }
}

TEST_F(LavaGooPoolTest, OnTheBlastworksStageOnlyPoolsNearTheScreenAreSolidAndDrawn) {
    GoToState(GAMESTATE_ZVK_WORLD2_BLASTWORKS_1);
    Open(0);
    LavaGooPool* nearTile = Make(8.0f, 0.0f);
    LavaGooPool* farTile = Make(200.0f, 0.0f);
    m_screen->Frame(kFrame);
    EXPECT_EQ(nearTile->GetBody()->GetCategoryBits(), LavaGooPool::kLavaCategory);
    EXPECT_TRUE(nearTile->GetAnim()->IsVisible());
    EXPECT_EQ(farTile->GetBody()->GetCategoryBits(), 0u);
    EXPECT_EQ(farTile->GetBody()->GetMaskBits(), 0u);
    EXPECT_FALSE(farTile->GetAnim()->IsVisible());
    m_screen->MoveCamera(200.0f, 0.0f);
    m_screen->Frame(kFrame);
    EXPECT_EQ(farTile->GetBody()->GetCategoryBits(), LavaGooPool::kLavaCategory);
    EXPECT_EQ(farTile->GetBody()->GetMaskBits(), LavaGooPool::kLavaMask);
    EXPECT_TRUE(farTile->GetAnim()->IsVisible());
    EXPECT_FALSE(nearTile->GetAnim()->IsVisible()) << "the tile left behind is put away";
}

}  // namespace

}  // namespace LavaGooPoolTests
