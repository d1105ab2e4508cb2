// The layer hide entity: its layers hidden when it is made and revealed for good once the
// camera's whole view has been above it.
#include <gtest/gtest.h>

#include <memory>

#include "ObjectTestScreen.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "objects/LayerHideEntity.h"
#include "tbGLTestContext.h"
#include "tbLogCapture.h"

namespace LayerHideEntityTests {

namespace {

TEST(LayerHideEntity, HidesItsLayersUntilTheViewHasPassedAboveIt) {
    tbGLTestContext gl;
    g_sessionManager.Reset();
    g_saveSlot = SaveData();
    tbLogCapture log;
    ObjectTestScreen screen(0, {{"PF_MAIN", 0, 0, false}, {"A", 0, 0, false}, {"B", 0, 0, false}, {"C", 0, 0, false}});
    auto visible = [&](const char* name) { return screen.Layers().IsLayerVisible(screen.Layer(name)); };
    // The fourth key is ignored without the third; an unknown name is skipped.
    tbSpawnPoint* point =
        screen.MakePoint({{"LAYER1", "A"}, {"LAYER2", "NOT_A_LAYER"}, {"LAYER3", "B"}, {"LAYER5", "C"}});
    auto* entity = new LayerHideEntity(&screen.Env(), point, tbVector3(0.0f, 0.0f, 0.0f), tbVector3(), 0);
    screen.Env().AddActor(entity);
    EXPECT_EQ(entity->GetLayerCount(), 3);
    EXPECT_FALSE(visible("A"));
    EXPECT_FALSE(visible("B"));
    EXPECT_TRUE(visible("C"));

    // The view is 24 units tall: its lower edge passes the entity with the camera above y 12.
    for (f32 y : {0.0f, 11.9f}) {
        screen.MoveCamera(0.0f, y);
        screen.Frame();
        EXPECT_FALSE(visible("A")) << y;
    }
    screen.MoveCamera(0.0f, 12.1f);
    screen.Frame();
    EXPECT_TRUE(visible("A"));
    EXPECT_TRUE(visible("B"));
    screen.MoveCamera(0.0f, 0.0f);
    screen.Frame();
    EXPECT_TRUE(visible("A")) << "nothing hides them again";
    EXPECT_FALSE(log.Contains("tbAssert!")) << log.Text();
}

}  // namespace

}  // namespace LayerHideEntityTests
