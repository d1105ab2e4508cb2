// The crushing layer on a gameplay screen with a real tile layer and a level's wall box: tiles
// and box travel the path together, the box counts as a crushing mover only while it moves and
// goes back to the level when the layer goes; level data it cannot use; a sudden-death layer
// that waits for sudden death; a layer that moves without waiting leaves still boxes alone;
// hardened goo holds the path; a versus arena's layer joins the battle.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ObjectTestScreen.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "objects/CrushingLayer.h"
#include "objects/LavaGooPool.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/EntitySplineComponent.h"
#include "tbGLTestContext.h"
#include "tbLevelWriter.h"
#include "tbLogCapture.h"
#include "tbSampleHazards.h"
#include "tbSplineWriter.h"
#include "versus/BattleManager.h"
#include "world/tbLevel.h"
#include "tbTestFrame.h"

namespace CrushingLayerTests {

namespace {

/// The wall's path: 6 units to the right in one second, then it stops.
const tbVector3 kPathStart(0.0f, 4.0f, 0.0f);
constexpr f32 kPathLength = 6.0f;
constexpr uint32 kWallCategory = 0x1;

class CrushingLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        Open(0);
    }
    void TearDown() override { m_screen.reset(); }

    void Open(int32 mode) {
        m_screen.reset();
        m_screen = std::make_unique<ObjectTestScreen>(
            mode, std::vector<ObjectTestScreen::LayerSpec>{{"PF_MAIN", 0, 0, false}, {"PF_CRUSH", 0, 0, false}});
        tbLevelWriter level;
        level.AddCollisionLayer({"ground", 0x1, 0x2, {{-200, 88, 400, 32, 0, 0}}});
        // A moving wall: the level builds its box as a character body.
        level.AddCollisionLayer({"crush_wall", kWallCategory, 0x3, {{-16, -56, 32, 32, 0, 0}}});
        level.AddSpline(tbSplineWriter::Build(
            "crush_path", {tbSplineWriter::Line(kPathStart, kPathStart + tbVector3(kPathLength, 0.0f, 0.0f))}));
        std::string error;
        ASSERT_TRUE(level.WriteFile("crush.lvb", &error)) << error;
        m_screen->Env().LoadLevel("crush.lvb");
        ASSERT_NE(Wall(), nullptr);
        m_wallStart = Wall()->GetPosition();
    }

    tbPhysicsComponentBox2D* Wall() {
        const tbLevel* level = m_screen->Env().GetLevel();
        const int32 layer = level->FindLayerIndex("crush_wall");
        if (layer < 0 || level->GetLayerBodyCount(layer) == 0) return nullptr;
        return level->GetLayerBodies(layer)[0];
    }
    uint32 WallCategory() { return Wall()->GetCategoryBits(); }
    tbVector3 TileOffset() { return m_screen->Layers().GetLayerOffset(m_screen->Layer("PF_CRUSH")); }

    static ObjectTestScreen::Properties Keys(ObjectTestScreen::Properties extra = {}) {
        ObjectTestScreen::Properties keys = {
            {"LAYER", "PF_CRUSH"}, {"CRUSH", "crush_wall"}, {"PATH", "crush_path"}, {"TIME", "1"}, {"TYPE", "STOP"}};
        keys.insert(keys.end(), extra.begin(), extra.end());
        return keys;
    }
    CrushingLayer* Spawn(const ObjectTestScreen::Properties& keys) {
        return m_screen->Spawn<CrushingLayer>(keys, kPathStart);
    }
    void Frames(int32 n) {
        for (int32 i = 0; i < n; ++i) m_screen->Frame(kFrame);
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    tbVector3 m_wallStart;
};

TEST_F(CrushingLayerTest, TilesAndWallTravelTogetherAndTheWallGoesBackToTheLevel) {
    const uint32 levelCategory = WallCategory();
    CrushingLayer* layer = Spawn(Keys());
    ASSERT_FALSE(layer->IsDestroyPending());
    EXPECT_TRUE(layer->HasTakenBoxes());
    EXPECT_EQ(layer->GetPathStart(), kPathStart);

    // Half way: the tiles and the box have moved alike, and the box is a crushing mover.
    Frames(30);
    const f32 halfWay = TileOffset().x;
    EXPECT_NEAR(halfWay, kPathLength * 0.5f, 0.25f);
    EXPECT_NEAR(TileOffset().y, 0.0f, 1e-4f);
    EXPECT_NEAR(Wall()->GetPosition().x - m_wallStart.x, halfWay, 0.15f) << "at most a frame's travel apart";
    EXPECT_NEAR(Wall()->GetPosition().y, m_wallStart.y, 1e-3f);
    EXPECT_TRUE(layer->IsMoving());
    EXPECT_NE(WallCategory() & CrushingLayer::kMovingCategory, 0u);

    // At the end it stops, and a wall that stands still crushes nothing.
    Frames(60);
    EXPECT_NEAR(TileOffset().x, kPathLength, 1e-3f);
    EXPECT_NEAR(Wall()->GetPosition().x - m_wallStart.x, kPathLength, 1e-3f);
    EXPECT_FALSE(layer->IsMoving());
    EXPECT_EQ(WallCategory() & CrushingLayer::kMovingCategory, 0u);
    EXPECT_NE(WallCategory() & kWallCategory, 0u);

    layer->SetFlag(tbActor::kFlag_DestroyPending);
    Frames(2);
    EXPECT_NEAR(Wall()->GetPosition().x, m_wallStart.x, 1e-4f);
    EXPECT_NEAR(Wall()->GetPosition().y, m_wallStart.y, 1e-4f);
    EXPECT_EQ(WallCategory(), levelCategory);
}

TEST_F(CrushingLayerTest, LevelDataItCannotUseIsLoggedNeverAsserted) {
    ObjectTestScreen::Properties tooMany = Keys();
    for (int32 i = 1; i <= 10; ++i) tooMany.push_back({"LAYER" + std::to_string(i), "PF_CRUSH"});
    const struct {
        const char* name;
        ObjectTestScreen::Properties keys;
        bool removed;
        const char* logged;
    } cases[] = {
        {"no LAYER", {{"CRUSH", "crush_wall"}, {"PATH", "crush_path"}}, true, "no \"LAYER\" key"},
        {"unknown LAYER", {{"LAYER", "PF_NOWHERE"}, {"CRUSH", "crush_wall"}}, true, "no tile layer \"PF_NOWHERE\""},
        {"unknown CRUSH",
         {{"LAYER", "PF_CRUSH"}, {"CRUSH", "nowhere"}, {"PATH", "crush_path"}},
         false,
         "no collision layer \"nowhere\""},
        {"eleven tile layers", tooMany, false, "\"LAYER10\" is past the 10 layers"},
        {"eleven collision layers",
         [] {
             ObjectTestScreen::Properties keys = Keys();
             for (int32 i = 1; i <= 10; ++i) keys.push_back({"COLLISION" + std::to_string(i), "crush_wall"});
             return keys;
         }(),
         false, "\"COLLISION10\" is past the 10 layers"},
        {"a collision layer twice", Keys({{"COLLISION1", "crush_wall"}}), false, "is named twice; moved once"},
    };
    for (const auto& c : cases) {
        tbLogCapture log;
        CrushingLayer* layer = Spawn(c.keys);
        EXPECT_EQ(layer->IsDestroyPending(), c.removed) << c.name;
        EXPECT_TRUE(log.Contains(c.logged)) << c.name << ": " << log.Text();
        if (c.removed) {
            EXPECT_FALSE(layer->HasTakenBoxes()) << c.name;
            EXPECT_EQ(Wall()->GetPosition(), m_wallStart) << c.name;
        }
        layer->SetFlag(tbActor::kFlag_DestroyPending);
        Frames(1);
        EXPECT_EQ(Wall()->GetPosition(), m_wallStart) << c.name << ": the box is back";
    }
    // The twice-named wall moves with the tiles, not twice as far.
    CrushingLayer* twice = Spawn(Keys({{"COLLISION1", "crush_wall"}}));
    EXPECT_EQ(twice->GetCollisionLayerIndex(1), -1);
    Frames(30);
    EXPECT_NEAR(Wall()->GetPosition().x - m_wallStart.x, TileOffset().x, 0.15f);
    twice->SetFlag(tbActor::kFlag_DestroyPending);
    Frames(1);

    // Nine numbered keys fill the table exactly.
    CrushingLayer* full = Spawn(tooMany);
    for (int32 i = 0; i < CrushingLayer::kMaxLayers; ++i) EXPECT_GE(full->GetLayerIndex(i), 0) << i;
}

TEST_F(CrushingLayerTest, ASuddenDeathLayerWaitsForSuddenDeath) {
    Open(gkEnv::kMode_Battle);
    auto* battle = static_cast<BattleManager*>(m_screen->Env().GetBattleManager());
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->GetCrushingLayerCount(), 0);
    CrushingLayer* layer = Spawn(Keys({{"SUDDEN_DEATH", ""}}));
    EXPECT_EQ(battle->GetCrushingLayerCount(), 1) << "a versus arena's layer joins the battle";
    battle->RegisterCrushingLayer(layer);
    EXPECT_EQ(battle->GetCrushingLayerCount(), 1) << "once";
    Frames(30);
    EXPECT_EQ(TileOffset().x, 0.0f);
    EXPECT_EQ(Wall()->GetPosition(), m_wallStart);
    battle->SetSuddenDeath(true);
    Frames(30);
    EXPECT_GT(TileOffset().x, 1.0f);
    EXPECT_GT(Wall()->GetPosition().x, m_wallStart.x + 1.0f);
}

TEST_F(CrushingLayerTest, MovingWithoutWaitLeavesStillBoxesWithTheLevel) {
    CrushingLayer* layer = Spawn(Keys({{"MOVE_NO_WAIT", ""}}));
    EXPECT_FALSE(layer->HasTakenBoxes()) << "the level's box had no speed of its own";
    Frames(30);
    EXPECT_GT(TileOffset().x, 1.0f);
    EXPECT_EQ(Wall()->GetPosition(), m_wallStart);
}

TEST_F(CrushingLayerTest, HardenedGooHoldsThePath) {
    std::string error;
    ASSERT_TRUE(tbSampleHazards::WriteBundles(".", &error)) << error;
    constexpr uint32 kPermanentPoint = 3;
    const tbVector3 at(-8.0f, -6.4f, 0.0f);
    auto* goo = new LavaGooPool(&m_screen->Env(), m_screen->MakePoint({{"GOO", "TRUE"}}, at, kPermanentPoint), at);
    m_screen->AddToScreen(goo);
    ASSERT_TRUE(goo->IsGoo());
    CrushingLayer* layer = Spawn(Keys({{"GOO_FREEZE", ""}}));
    Frames(30);
    EXPECT_TRUE(layer->GetPath()->IsFrozen());
    EXPECT_EQ(TileOffset().x, 0.0f);
    EXPECT_EQ(Wall()->GetPosition(), m_wallStart);
}

}  // namespace

}  // namespace CrushingLayerTests
