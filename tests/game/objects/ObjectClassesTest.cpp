// The level objects as the entity factory builds them from spawn points: each type id makes
// its class with its row's arguments, and the layer triggers' reset is handed to the screen.
#include <gtest/gtest.h>

#include <memory>

#include "ObjectTestScreen.h"
#include "framework/EntityFactory.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkLevelHooks.h"
#include "objects/AnimSequenceTrigger.h"
#include "objects/AnimTile.h"
#include "objects/HitAnimTile.h"
#include "objects/LayerHideEntity.h"
#include "objects/LayerMotionEntity.h"
#include "objects/LayerToggleTrigger.h"
#include "objects/ObjectClasses.h"
#include "tbGLTestContext.h"

namespace ObjectClassesTests {

namespace {

class ObjectClassesTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        EntityFactory::ClearRegistry();
        ObjectClasses::Register();
        ObjectTestScreen::WriteDecor("decor.anb");
        m_screen = std::make_unique<ObjectTestScreen>();
    }
    void TearDown() override {
        m_screen.reset();
        EntityFactory::ClearRegistry();
        gkLevelHooks::Get() = gkLevelHooks();
    }
    /// Builds a type from a spawn point on layer `layer` placed at (4, 2) with extents (0, 0, 1).
    tbActor* Build(int32 type, const ObjectTestScreen::Properties& properties, int32 layer = 0) {
        tbSpawnPoint* point = m_screen->MakePoint(properties, tbVector3(4.0f, 2.0f, 0.0f), 0, uint32(layer));
        tbActor* actor = EntityFactory::Create(&m_screen->Env(), point, type, tbVector3(4.0f, 2.0f, 0.0f),
                                               tbVector3(0.0f, 0.0f, 1.0f), 0.0f, layer, 0);
        if (actor) m_screen->Env().AddActor(actor);
        return actor;
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};

TEST_F(ObjectClassesTest, EachTypeBuildsItsClassWithItsRowsArguments) {
    const ObjectTestScreen::Properties decor = {{"animResource", "decor.anb"}, {"animSequence", "idle"}};
    const int32 hills = m_screen->Layer("BG_HILLS");
    // The stored value is the spawn point's layer: the decor stands on it.
    for (int32 type : {46, 47, 410}) {
        auto* tile = dynamic_cast<AnimTile*>(Build(type, decor, hills));
        ASSERT_NE(tile, nullptr) << type;
        EXPECT_EQ(tile->GetLayerIndex(), hills) << type;
        EXPECT_NEAR(tile->GetLayerOffset().x, 3.2f, 1e-5f) << type;
    }
    EXPECT_NE(dynamic_cast<AnimSequenceTrigger*>(Build(47, decor)), nullptr);
    EXPECT_NE(dynamic_cast<HitAnimTile*>(Build(410, decor)), nullptr);
    auto* toggle = dynamic_cast<LayerToggleTrigger*>(Build(257, {{"LAYER1", "PF_SECRET"}}));
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->IsLineTrigger()) << "the depth of the extents does not make a box";
    auto* hide = dynamic_cast<LayerHideEntity*>(Build(467, {{"LAYER1", "PF_SECRET"}}));
    ASSERT_NE(hide, nullptr);
    EXPECT_EQ(hide->GetLayer(0), m_screen->Layer("PF_SECRET"));
    auto* bob = dynamic_cast<LayerMotionEntity*>(Build(214, {{"layer", "BG_HILLS"}}));
    ASSERT_NE(bob, nullptr);
    EXPECT_EQ(bob->GetLayerIndex(), hills);
    EXPECT_EQ(gkLevelHooks::Get().resetLayerTriggers, &LayerToggleTrigger::ResetShared);
}

}  // namespace

}  // namespace ObjectClassesTests
