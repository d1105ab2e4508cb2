// The bastion block: where it waits out of its room ("TOP", "LEFT", "RIGHT" or below), its
// slide home on curve 1 when a hero comes within its distance, the reversal mid-slide from the
// same place on the curve, "NOEXIT", its solid bodies by state, and its tile kept across a
// rebuild.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "BlockTestKit.h"
#include "ObjectTestScreen.h"
#include "anim/tbTween.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "objects/BastionBlock.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/Player.h"
#include "scene/tbSpawnPoint.h"
#include "tbGLTestContext.h"

namespace BastionBlockTests {

namespace {

using BlockTestKit::kFrame;
using BlockTestKit::TileCentre;

/// The screen's room is 40 x 24 around the origin.
constexpr f32 kRoomBottom = -12.0f, kRoomTop = 12.0f, kRoomLeft = -20.0f, kRoomRight = 20.0f;

class BastionBlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        m_screen = std::make_unique<ObjectTestScreen>(0, BlockTestKit::Layers());
    }
    BastionBlock* Make(const ObjectTestScreen::Properties& keys, int32 column = 12, int32 row = 5) {
        const tbVector3 tile = TileCentre(column, row);
        BlockTestKit::PutTile(*m_screen, "PF", tile, BlockTestKit::kTile);
        const tbVector3 at(tile.x, tile.y - 0.8f, 0.0f);
        if (!m_point) m_point = m_screen->MakePoint(keys, at);
        auto* block = new BastionBlock(&m_screen->Env(), m_point, at);
        m_screen->Env().AddActor(block);
        return block;
    }
    Player* Hero(const tbVector3& at) {
        auto* hero = new Player(&m_screen->Env(), nullptr, at, 0);
        m_screen->Env().AddActor(hero);
        m_screen->Env().AddPlayer(hero);
        return hero;
    }
    static f32 OutQuad(f32 p) { return 1.0f - (1.0f - p) * (1.0f - p); }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    tbSpawnPoint* m_point = nullptr;
};

TEST_F(BastionBlockTest, ItWaitsMirroredBeyondItsRoom) {
    const tbVector3 home = TileCentre(12, 5);
    const struct {
        const char* key;
        tbVector3 away;
    } cases[] = {
        {"BELOW", {home.x, kRoomBottom - (home.y - kRoomBottom), 0}},
        {"TOP", {home.x, (kRoomTop + 6.4f) + (kRoomTop + 6.4f - home.y), 0}},
        {"LEFT", {kRoomLeft - (home.x - kRoomLeft), home.y, 0}},
        {"RIGHT", {kRoomRight + (kRoomRight - home.x), home.y, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        m_point = nullptr;
        BastionBlock* block = Make({{c.key, "1"}});
        EXPECT_NEAR(block->GetHomePosition().y, home.y, 1e-4f);
        EXPECT_NEAR(block->GetAwayPosition().x, c.away.x, 1e-4f);
        EXPECT_NEAR(block->GetAwayPosition().y, c.away.y, 1e-4f);
        EXPECT_NEAR(block->GetPosition().y, c.away.y, 1e-4f);
        EXPECT_FALSE(block->IsQuadShown());
        block->SetFlag(tbActor::kFlag_DestroyPending);
        m_screen->Frame();
    }
}

TEST_F(BastionBlockTest, AHeroNearbyBringsItHomeAndItsLeavingSendsItAway) {
    BastionBlock* block = Make({{"PHYSICS", "1"}});
    const tbVector3 home = block->GetHomePosition(), away = block->GetAwayPosition();
    EXPECT_FLOAT_EQ(block->GetRange(), 4.8f);
    Player* hero = Hero(tbVector3(home.x + 6.0f, home.y, 0.0f));
    BlockTestKit::RunFor(*m_screen, 0.5f);
    EXPECT_EQ(block->GetState(), BastionBlock::kState_Away) << "6 units is beyond its 3 tiles";

    hero->SetPosition(tbVector3(home.x + 4.0f, home.y, 0.0f), false);
    m_screen->Frame();
    m_screen->Frame();
    ASSERT_EQ(block->GetState(), BastionBlock::kState_SlidingIn);
    EXPECT_TRUE(block->IsQuadShown());
    EXPECT_EQ(block->GetMovingBody()->GetCategoryBits(), 1u) << "it pushes as it slides up";
    // The slide follows curve 1 over 0.4 s.
    for (int32 i = 1; i <= 12; ++i) {
        SCOPED_TRACE(i);
        const f32 expected = away.y + (home.y - away.y) * OutQuad(std::fmin(1.0f, f32(i) * kFrame / 0.4f));
        EXPECT_NEAR(block->GetPosition().y, expected, 0.05f);
        m_screen->Frame();
    }
    BlockTestKit::RunFor(*m_screen, 0.3f);
    EXPECT_EQ(block->GetState(), BastionBlock::kState_Home);
    EXPECT_NEAR(block->GetPosition().y, home.y, 1e-3f);
    EXPECT_EQ(block->GetStaticBody()->GetCategoryBits(), 1u);
    EXPECT_EQ(block->GetMovingBody()->GetCategoryBits(), 0u);

    hero->SetPosition(tbVector3(home.x + 10.0f, home.y, 0.0f), false);
    BlockTestKit::RunFor(*m_screen, 0.6f);
    EXPECT_EQ(block->GetState(), BastionBlock::kState_Away);
    EXPECT_NEAR(block->GetPosition().y, away.y, 1e-3f);
    EXPECT_FALSE(block->IsQuadShown());
    EXPECT_EQ(block->GetStaticBody()->GetCategoryBits(), 0u);
}

TEST_F(BastionBlockTest, AHeroSteppingAwayMidSlideReversesItFromTheSamePlace) {
    BastionBlock* block = Make({});
    const tbVector3 home = block->GetHomePosition();
    Player* hero = Hero(tbVector3(home.x, home.y, 0.0f));
    BlockTestKit::RunFor(*m_screen, 0.2f);
    ASSERT_EQ(block->GetState(), BastionBlock::kState_SlidingIn);
    const f32 before = block->GetPosition().y;
    hero->SetPosition(tbVector3(home.x + 10.0f, home.y, 0.0f), false);
    f32 previous = before;
    for (int32 i = 0; i < 4; ++i) {
        m_screen->Frame();
        // One frame's step of the slide at most: no jump home or away.
        EXPECT_LE(block->GetPosition().y, previous + 0.05f);
        EXPECT_GT(block->GetPosition().y, previous - 2.0f);
        previous = block->GetPosition().y;
    }
    EXPECT_EQ(block->GetState(), BastionBlock::kState_SlidingAway);
    // And back once the hero returns.
    hero->SetPosition(home, false);
    BlockTestKit::RunFor(*m_screen, 0.6f);
    EXPECT_EQ(block->GetState(), BastionBlock::kState_Home);
}

TEST_F(BastionBlockTest, NoExitStaysAndARebuiltBlockKeepsItsTile) {
    BastionBlock* block = Make({{"NOEXIT", "1"}});
    const tbVector3 home = block->GetHomePosition();
    Player* hero = Hero(home);
    BlockTestKit::RunFor(*m_screen, 0.6f);
    ASSERT_EQ(block->GetState(), BastionBlock::kState_Home);
    hero->SetPosition(tbVector3(home.x + 15.0f, home.y, 0.0f), false);
    BlockTestKit::RunFor(*m_screen, 0.6f);
    EXPECT_EQ(block->GetState(), BastionBlock::kState_Home);

    const f32 word = m_point->GetKeptValue(0);
    EXPECT_EQ(word, f32(BlockTestKit::kTile));
    block->SetFlag(tbActor::kFlag_DestroyPending);
    m_screen->Frame();
    EXPECT_EQ(BlockTestKit::TileAt(*m_screen, "PF", home), 0);
    BastionBlock* again = new BastionBlock(&m_screen->Env(), m_point, tbVector3(home.x, home.y - 0.8f, 0.0f));
    m_screen->Env().AddActor(again);
    EXPECT_FALSE(again->IsDestroyPending()) << "it put its tile back and took it again";
    EXPECT_EQ(again->GetTile().GetWord(), BlockTestKit::kTile);
    EXPECT_EQ(m_point->GetKeptValue(0), word);
}

}  // namespace

}  // namespace BastionBlockTests
