// The layer movers on a gameplay screen with real layers and a level's bodies: the layer move
// component's steps towards its target frame by frame and the bodies that follow it, layers a
// level lacks, and the bobbing layer motion entity.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ObjectTestScreen.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "objects/LayerMoveComponent.h"
#include "objects/LayerMotionEntity.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "tbGLTestContext.h"
#include "tbLevelWriter.h"
#include "tbLogCapture.h"
#include "world/tbLevel.h"
#include "tbTestFrame.h"

namespace LayerMoveComponentTests {

namespace {

class LayerMoveComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        m_screen = std::make_unique<ObjectTestScreen>(
            0, std::vector<ObjectTestScreen::LayerSpec>{{"PF_MAIN", 0, 0, false}, {"water", 0, 5, false}});
        // Two bodies in the object layer that goes with the water.
        tbLevelWriter level;
        level.AddCollisionLayer({"ground", 0x1, 0x2, {{-200, 88, 400, 32, 0, 0}}});
        level.AddCollisionLayer({"water_bodies", 0x1, 0x2, {{-100, 0, 40, 20, 0, 0}, {60, -40, 20, 20, 0, 0}}});
        std::string error;
        ASSERT_TRUE(level.WriteFile("move.lvb", &error)) << error;
        m_screen->Env().LoadLevel("move.lvb");
        for (tbPhysicsComponentBox2D* body : Bodies()) m_start.push_back(body->GetPosition());
        ASSERT_EQ(m_start.size(), 2u);
    }
    void TearDown() override { m_screen.reset(); }
    std::vector<tbPhysicsComponentBox2D*> Bodies() {
        const tbLevel* level = m_screen->Env().GetLevel();
        const int32 layer = level->FindLayerIndex("water_bodies");
        tbPhysicsComponentBox2D** bodies = level->GetLayerBodies(layer);
        return std::vector<tbPhysicsComponentBox2D*>(bodies, bodies + level->GetLayerBodyCount(layer));
    }
    /// Every body has moved by exactly `by` from where the level put it.
    void ExpectBodiesMovedBy(const tbVector3& by) {
        const std::vector<tbPhysicsComponentBox2D*> bodies = Bodies();
        for (size_t i = 0; i < bodies.size(); ++i) {
            EXPECT_NEAR(bodies[i]->GetPosition().x, m_start[i].x + by.x, 1e-4f) << i;
            EXPECT_NEAR(bodies[i]->GetPosition().y, m_start[i].y + by.y, 1e-4f) << i;
        }
    }
    tbVector3 WaterOffset() { return m_screen->Layers().GetLayerOffset(m_screen->Layer("water")); }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    std::vector<tbVector3> m_start;
};

TEST_F(LayerMoveComponentTest, StepsYThenXTowardsTheTargetAndStopsOnIt) {
    struct Case {
        f32 speed;
        tbVector3 target;
        std::vector<tbVector3> frames;  ///< the offset after each update
    } const cases[] = {
        // 1.0 up at 10 units a second: six frames, the last one exactly on the target.
        {10.0f,
         tbVector3(0, 1, 0),
         {{0, 1 / 6.0f, 0},
          {0, 2 / 6.0f, 0},
          {0, 3 / 6.0f, 0},
          {0, 4 / 6.0f, 0},
          {0, 5 / 6.0f, 0},
          {0, 1, 0},
          {0, 1, 0}}},
        // Both axes step every update, each stopping on its own target.
        {6.0f, tbVector3(0.25f, -0.15f, 0), {{0.1f, -0.1f, 0}, {0.2f, -0.15f, 0}, {0.25f, -0.15f, 0}}},
    };
    for (const Case& c : cases) {
        // Each mover starts from the bodies as they are.
        m_start.clear();
        for (tbPhysicsComponentBox2D* body : Bodies()) m_start.push_back(body->GetPosition());
        LayerMoveComponent mover(&m_screen->Env(), "water", "water_bodies");
        mover.SetOffset(tbVector3());
        mover.SetTarget(c.speed, c.target);
        for (size_t f = 0; f < c.frames.size(); ++f) {
            mover.Update(kFrame);
            EXPECT_NEAR(mover.GetCurrent().x, c.frames[f].x, 1e-5f) << f;
            EXPECT_NEAR(mover.GetCurrent().y, c.frames[f].y, 1e-5f) << f;
            EXPECT_NEAR(WaterOffset().y, c.frames[f].y, 1e-5f) << f;
            ExpectBodiesMovedBy(mover.GetCurrent());
        }
        EXPECT_EQ(mover.GetCurrent().y, c.target.y);
        EXPECT_EQ(mover.GetCurrent().x, c.target.x);
    }
}

TEST_F(LayerMoveComponentTest, OnTargetNothingIsWrittenButAZTargetNeverSettles) {
    LayerMoveComponent mover(&m_screen->Env(), "water", "water_bodies");
    const int32 water = m_screen->Layer("water");
    // Another mover's offset survives a settled component.
    m_screen->Layers().SetLayerOffset(water, 3.0f, 0.0f, 0.0f);
    mover.Update(kFrame);
    EXPECT_FLOAT_EQ(WaterOffset().x, 3.0f);
    ExpectBodiesMovedBy(tbVector3());

    mover.SetTarget(10.0f, tbVector3(0.0f, 0.0f, 2.0f));
    for (int32 i = 0; i < 3; ++i) {
        m_screen->Layers().SetLayerOffset(water, 3.0f, 0.0f, 0.0f);
        mover.Update(kFrame);
        EXPECT_FLOAT_EQ(WaterOffset().x, 0.0f) << "written again in update " << i;
        EXPECT_EQ(mover.GetCurrent().z, 0.0f);
    }
}

TEST_F(LayerMoveComponentTest, AJumpMovesTheBodiesOnceAndMovesOnFromThere) {
    LayerMoveComponent mover(&m_screen->Env(), "water", "water_bodies");
    mover.SetOffset(tbVector3(0.0f, 2.0f, 0.0f));
    EXPECT_FLOAT_EQ(WaterOffset().y, 2.0f);
    ExpectBodiesMovedBy(tbVector3(0.0f, 2.0f, 0.0f));
    mover.SetTarget(30.0f, tbVector3(-0.5f, 3.0f, 0.0f));
    for (int32 i = 0; i < 120; ++i) mover.Update(kFrame);
    ExpectBodiesMovedBy(tbVector3(-0.5f, 3.0f, 0.0f));
    EXPECT_FLOAT_EQ(mover.GetApplied().y, 3.0f);
}

TEST_F(LayerMoveComponentTest, LayersTheLevelLacksAreLoggedAndLeftAlone) {
    tbLogCapture log;
    LayerMoveComponent noObjects(&m_screen->Env(), "water", "water_RZK_bodies");
    LayerMoveComponent noTiles(&m_screen->Env(), "water_RZK", "water_bodies");
    EXPECT_TRUE(log.Contains("no object layer \"water_RZK_bodies\"")) << log.Text();
    EXPECT_TRUE(log.Contains("no tile layer \"water_RZK\"")) << log.Text();
    EXPECT_EQ(noObjects.GetObjectLayerIndex(), LayerMoveComponent::kNoLayer);
    EXPECT_EQ(noTiles.GetTileLayerIndex(), LayerMoveComponent::kNoLayer);
    noObjects.SetTarget(60.0f, tbVector3(0.0f, 1.0f, 0.0f));
    noObjects.Update(kFrame);
    EXPECT_FLOAT_EQ(WaterOffset().y, 1.0f);
    ExpectBodiesMovedBy(tbVector3());
    noTiles.SetTarget(60.0f, tbVector3(0.0f, -1.0f, 0.0f));
    noTiles.Update(kFrame);
    EXPECT_FLOAT_EQ(WaterOffset().y, 1.0f);
    ExpectBodiesMovedBy(tbVector3(0.0f, -1.0f, 0.0f));
    EXPECT_FALSE(log.Contains("tbAssert!")) << log.Text();
}

TEST_F(LayerMoveComponentTest, TheMotionEntityBobsTheLayerAroundItsOffset) {
    const int32 water = m_screen->Layer("water");
    m_screen->Layers().SetLayerOffset(water, 0.0f, 0.3f, 0.0f);
    auto* bob = new LayerMotionEntity(&m_screen->Env(), m_screen->MakePoint({{"layer", "water"}}), tbVector3());
    m_screen->Env().AddActor(bob);
    EXPECT_FLOAT_EQ(bob->GetBaseOffset().y, 0.3f);
    f32 highest = 0.3f, lowest = 0.3f;
    for (int32 frame = 1; frame <= 160; ++frame) {
        // Another mover shifts the layer sideways; the bob keeps its x.
        m_screen->Layers().SetLayerOffset(water, 5.0f, WaterOffset().y, 0.0f);
        m_screen->Frame();
        const f32 t = frame * kFrame;
        const f32 y = WaterOffset().y;
        EXPECT_NEAR(y, 0.3f + 0.4f * std::sin(t * 0.5f * 3.14159265f * 1.5f), 1e-4f) << frame;
        EXPECT_FLOAT_EQ(WaterOffset().x, 5.0f);
        if (frame == 80 || frame == 160) {
            EXPECT_NEAR(y, 0.3f, 1e-3f) << "back at its offset every 4/3 s";
        }
        if (frame == 20) {
            EXPECT_GT(y, 0.3f) << "upwards first";
        }
        highest = std::fmax(highest, y);
        lowest = std::fmin(lowest, y);
    }
    EXPECT_NEAR(highest, 0.7f, 1e-3f);
    EXPECT_NEAR(lowest, -0.1f, 1e-3f);
}

TEST_F(LayerMoveComponentTest, AMotionEntityWithoutItsLayerRemovesItself) {
    tbLogCapture log;
    for (const ObjectTestScreen::Properties& properties :
         {ObjectTestScreen::Properties{}, ObjectTestScreen::Properties{{"layer", "no_such_layer"}}}) {
        tbSpawnPoint* point = m_screen->MakePoint(properties);
        auto* bob = new LayerMotionEntity(&m_screen->Env(), point, tbVector3());
        m_screen->Env().AddActor(bob);
        EXPECT_TRUE(bob->IsDestroyPending());
        EXPECT_EQ(bob->GetLayerIndex(), -1);
        m_screen->Frame();
        EXPECT_EQ(point->GetState(), tbSpawnPoint::kState_Removed) << "gone for the visit";
    }
    EXPECT_TRUE(log.Contains("no \"layer\" key")) << log.Text();
    EXPECT_TRUE(log.Contains("no layer \"no_such_layer\"")) << log.Text();
    EXPECT_FLOAT_EQ(WaterOffset().y, 0.0f);
    EXPECT_FALSE(log.Contains("tbAssert!"));
}

}  // namespace

}  // namespace LayerMoveComponentTests
