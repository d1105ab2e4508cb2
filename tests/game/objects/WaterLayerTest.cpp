// The water layer on a gameplay screen with real tile layers and a level's water and float
// boxes: art, water, float and surface clip rise together along the path and the underwater
// art is drawn above the rest; the level's boxes go back when the layer goes; level data it
// cannot use; when the underwater draw batches are rebuilt.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ObjectTestScreen.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/WaterLayer.h"
#include "tbGLTestContext.h"
#include "tbLevelWriter.h"
#include "tbLogCapture.h"
#include "tbSplineWriter.h"
#include "tbTestFrame.h"
#include "world/tbLevel.h"

namespace WaterLayerTests {

namespace {

/// The water's path: 4 units up in one second, then it stops.
const tbVector3 kRiseStart(0.0f, 2.0f, 0.0f);
constexpr f32 kRise = 4.0f;
constexpr uint32 kFloatCategory = 0x1;

class WaterLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_screen =
            std::make_unique<ObjectTestScreen>(0, std::vector<ObjectTestScreen::LayerSpec>{{"PF_MAIN", 0, 0, false},
                                                                                           {"WATER_ART", 0, 0, false},
                                                                                           {"UW_ART", 0, 0, false},
                                                                                           {"PF_FRONT", 0, 0, false}});
        tbLevelWriter level;
        level.AddCollisionLayer({"ground", 0x1, 0x2, {{-200, 88, 400, 32, 0, 0}}});
        level.AddCollisionLayer({"water", WaterLayer::kWaterCategory, 0x2, {{-160, 8, 320, 80, 0, 0}}});
        // A float on the water: the level builds its box as a character body.
        level.AddCollisionLayer({"water_float", kFloatCategory, 0x3, {{-16, 0, 32, 8, 0, 0}}});
        level.AddSpline(tbSplineWriter::Build(
            "rise", {tbSplineWriter::Line(kRiseStart, kRiseStart + tbVector3(0.0f, kRise, 0.0f))}));
        std::string error;
        ASSERT_TRUE(level.WriteFile("water.lvb", &error)) << error;
        m_screen->Env().LoadLevel("water.lvb");
        ASSERT_NE(Body("water"), nullptr);
        ASSERT_NE(Body("water_float"), nullptr);
        m_waterStart = Body("water")->GetPosition();
        m_floatStart = Body("water_float")->GetPosition();
    }
    void TearDown() override { m_screen.reset(); }

    tbPhysicsComponentBox2D* Body(const char* layerName) {
        const tbLevel* level = m_screen->Env().GetLevel();
        const int32 layer = level->FindLayerIndex(layerName);
        if (layer < 0 || level->GetLayerBodyCount(layer) == 0) return nullptr;
        return level->GetLayerBodies(layer)[0];
    }
    f32 Top(const char* layerName) { return Body(layerName)->GetPosition().y + Body(layerName)->GetHalfExtents().y; }
    int32 Layer(const char* name) { return m_screen->Layer(name); }

    static ObjectTestScreen::Properties Keys(ObjectTestScreen::Properties extra = {}) {
        ObjectTestScreen::Properties keys = {
            {"LAYER1", "WATER_ART"}, {"UWLAYER1", "UW_ART"}, {"COLLISION1", "water"}, {"COLLISION2", "water_float"},
            {"PATH", "rise"},        {"TIME", "1"},          {"TYPE", "STOP"}};
        keys.insert(keys.end(), extra.begin(), extra.end());
        return keys;
    }
    WaterLayer* Spawn(const ObjectTestScreen::Properties& keys) {
        return m_screen->Spawn<WaterLayer>(keys, kRiseStart);
    }
    void Frames(int32 n, f32 dt = kFrame) {
        for (int32 i = 0; i < n; ++i) m_screen->Frame(dt);
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    tbVector3 m_waterStart, m_floatStart;
};

TEST_F(WaterLayerTest, ArtBodiesAndSurfaceRiseTogetherAndTheBoxesGoBackToTheLevel) {
    WaterLayer* water = Spawn(Keys());
    ASSERT_FALSE(water->IsDestroyPending());
    EXPECT_EQ(WaterLayer::GetList().back(), water);
    EXPECT_EQ(WaterLayer::FindByBody(Body("water")), water);
    EXPECT_EQ(WaterLayer::FindByBody(Body("water_float")), water);
    EXPECT_EQ(WaterLayer::FindByBody(Body("ground")), nullptr);
    // The underwater art is drawn last and clipped under the surface, which the water box gives.
    const int32 top = int32(m_screen->Layers().GetLayerCount()) - 1;
    EXPECT_EQ(m_screen->Layers().GetLayerAtDrawPosition(top), Layer("UW_ART"));
    EXPECT_EQ(water->GetFirstUnderwaterDrawPosition(), top);
    EXPECT_FLOAT_EQ(water->m_surfaceY, Top("water"));
    EXPECT_FLOAT_EQ(m_screen->Layers().GetLayerClipYMax(Layer("UW_ART")), Top("water") - WaterLayer::kClipBelowSurface);
    // The float is the water's to move: it collides with nothing itself while the water has it.
    uint32 category = 0, mask = 0;
    Body("water_float")->GetCollisionFilter(category, mask);
    EXPECT_EQ(category, WaterLayer::kMovingBodyCategory);
    EXPECT_EQ(mask, 0u);

    Frames(30);
    const f32 halfWay = m_screen->Layers().GetLayerOffset(Layer("WATER_ART")).y;
    EXPECT_NEAR(halfWay, kRise * 0.5f, 0.25f);
    EXPECT_NEAR(water->m_lastStep.y, kRise * kFrame, 0.02f);
    EXPECT_NEAR(Body("water")->GetPosition().y - m_waterStart.y, halfWay, 0.15f) << "at most a frame's travel apart";
    EXPECT_NEAR(Body("water_float")->GetPosition().y - m_floatStart.y, halfWay, 0.15f)
        << "carried by the character pass";
    EXPECT_FLOAT_EQ(water->m_surfaceY, Top("water"));
    EXPECT_FLOAT_EQ(m_screen->Layers().GetLayerClipYMax(Layer("UW_ART")),
                    water->m_surfaceY - WaterLayer::kClipBelowSurface);
    EXPECT_EQ(m_screen->Layers().GetLayerOffset(Layer("UW_ART")).y, 0.0f) << "underwater art is clipped, not moved";

    Frames(60);
    EXPECT_NEAR(Body("water")->GetPosition().y - m_waterStart.y, kRise, 1e-3f);
    EXPECT_NEAR(Body("water_float")->GetPosition().y - m_floatStart.y, kRise, 0.02f);
    EXPECT_NEAR(water->m_lastStep.y, 0.0f, 1e-5f) << "still water at the end of its path";

    water->SetFlag(tbActor::kFlag_DestroyPending);
    Frames(2);
    EXPECT_TRUE(WaterLayer::GetList().empty());
    EXPECT_EQ(WaterLayer::FindByBody(Body("water")), nullptr);
    EXPECT_NEAR(Body("water")->GetPosition().y, m_waterStart.y, 1e-4f);
    EXPECT_NEAR(Body("water_float")->GetPosition().y, m_floatStart.y, 1e-4f);
    EXPECT_FALSE(static_cast<tbPhysicsCharacterBox2D*>(Body("water_float"))->IsInManager());
}

TEST_F(WaterLayerTest, LevelDataItCannotUseIsLoggedNeverAsserted) {
    const struct {
        const char* what;
        ObjectTestScreen::Properties keys;
        bool removed;
        const char* log;
    } cases[] = {
        {"no art", {{"COLLISION1", "water"}}, true, "no art layer (\"LAYER1\"); removed"},
        {"no collision", {{"LAYER1", "WATER_ART"}}, true, "no collision layer (\"COLLISION1\"); removed"},
        {"only unknown art", {{"LAYER1", "NOPE"}, {"COLLISION1", "water"}}, true, "no art layer \"NOPE\""},
        {"unknown names skipped",
         {{"LAYER1", "NOPE"}, {"LAYER2", "WATER_ART"}, {"COLLISION1", "lake"}, {"COLLISION2", "water"}},
         false,
         "no collision layer \"lake\" for \"COLLISION1\"; skipped"},
    };
    for (const auto& c : cases) {
        tbLogCapture log;
        WaterLayer* water = Spawn(c.keys);
        EXPECT_EQ(water->IsDestroyPending(), c.removed) << c.what;
        EXPECT_TRUE(log.Contains(c.log)) << c.what << ": " << log.Text();
        if (!c.removed) {
            EXPECT_EQ(water->GetArtLayer(0), Layer("WATER_ART")) << c.what;
            EXPECT_EQ(water->GetCollisionLayer(0), m_screen->Env().GetLevel()->FindLayerIndex("water")) << c.what;
            EXPECT_EQ(water->GetCollisionLayer(1), -1) << c.what;
        } else {
            EXPECT_EQ(WaterLayer::FindByBody(Body("water")), nullptr) << c.what << ": the level is untouched";
            EXPECT_EQ(Body("water")->GetPosition().y, m_waterStart.y) << c.what;
        }
        water->SetFlag(tbActor::kFlag_DestroyPending);
        Frames(1);
    }
}

TEST_F(WaterLayerTest, UnderwaterBatchesAreRebuiltOnceTheSurfaceMovesAndWhileTheWaterRuns) {
    tbLayerManager& layers = m_screen->Layers();
    // Still water (no path): the surface never moves far enough, so nothing is rebuilt.
    ObjectTestScreen::Properties still = {{"LAYER1", "WATER_ART"}, {"UWLAYER1", "UW_ART"}, {"COLLISION1", "water"}};
    WaterLayer* calm = Spawn(still);
    Frames(2);
    uint32 before = layers.GetRebuildCount();
    Frames(10);
    EXPECT_FALSE(calm->IsRebuilt());
    EXPECT_EQ(layers.GetRebuildCount(), before) << "under the rebuild step";
    calm->SetFlag(tbActor::kFlag_DestroyPending);
    Frames(1);

    // Rising water: rebuilt once the surface is a rebuild step away, then every running frame.
    WaterLayer* water = Spawn(Keys());
    const f32 startSurface = water->m_surfaceY;
    f32 risenBefore = 0.0f;
    before = layers.GetRebuildCount();
    for (int32 i = 0; i < 30 && !water->IsRebuilt(); ++i) {
        risenBefore = water->m_surfaceY - startSurface;
        Frames(1);
    }
    ASSERT_TRUE(water->IsRebuilt());
    EXPECT_LT(risenBefore, WaterLayer::kRebuildStep);
    EXPECT_GE(water->m_surfaceY - startSurface, WaterLayer::kRebuildStep);
    EXPECT_EQ(layers.GetRebuildCount(), before + 1);
    EXPECT_EQ(water->GetAppliedSurface(), water->m_surfaceY);
    before = layers.GetRebuildCount();
    Frames(3);
    EXPECT_EQ(layers.GetRebuildCount(), before + 3) << "running water rebuilds every frame";

    // Paused (no time passes): one more rebuild for the frame that ran, then none.
    Frames(1, 0.0f);
    before = layers.GetRebuildCount();
    Frames(5, 0.0f);
    EXPECT_EQ(layers.GetRebuildCount(), before) << "paused water rebuilds nothing";
    EXPECT_EQ(water->m_lastStep.y, 0.0f);
}

}  // namespace

}  // namespace WaterLayerTests
