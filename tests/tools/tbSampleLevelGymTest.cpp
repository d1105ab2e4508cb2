// The level gym of the sample data, entered as the game enters it: its objects are built from
// their spawn points and do what the gym shows of them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/AssetManager.h"
#include "framework/EntityFactory.h"
#include "framework/ControllerLight.h"
#include "framework/GameStatePopulator.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkLevelHooks.h"
#include "framework/gkWorld.h"
#include "game/GameAreas.h"
#include "objects/AnimTile.h"
#include "scene/tbActor.h"
#include "scene/tbEntityFactory.h"
#include "SampleGameTest.h"
#include "tbSampleData.h"
#include "tbSampleLevelGym.h"
#include "tbTempFolder.h"
#include "text/tbFont.h"
#include "world/tbLayerManager.h"

namespace tbSampleLevelGymTests {

namespace {

using tbSampleLevelGymTest = SampleGameTest;

TEST_F(tbSampleLevelGymTest, ItsObjectsStandInTheGym) {
    Enter(GAMESTATE_LEVEL_GYM);
    gkWorld* world = World();
    ASSERT_NE(world, nullptr);
    gkEnv* env = world->GetEnv();
    tbLayerManager* layers = world->GetLayerManager(0);
    ASSERT_TRUE(layers->IsSetup());
    auto visible = [&](int32 layer) {
        return layers->IsLayerVisible(layers->GetLayerIndex(tbSampleLevelGym::kLayerNames[layer]));
    };
    const int32 clouds = layers->GetLayerIndex(tbSampleLevelGym::kLayerNames[tbSampleLevelGym::kLayer_Clouds]);
    std::set<f32> cloudHeights;
    for (int32 i = 0; i < 60; ++i) {
        world->Update(1.0f / 60);
        cloudHeights.insert(layers->GetLayerOffset(clouds).y);
    }

    const struct { int32 type, count; } expected[] = {{46, 5}, {47, 1}, {410, 1}, {467, 1}, {257, 3}, {214, 1}};
    for (const auto& e : expected) EXPECT_EQ(int32(env->CountActorsByType(e.type)), e.count) << e.type;
    EXPECT_TRUE(visible(tbSampleLevelGym::kLayer_ToggleOn));
    EXPECT_FALSE(visible(tbSampleLevelGym::kLayer_ToggleOff));
    EXPECT_FALSE(visible(tbSampleLevelGym::kLayer_Line)) << "the line trigger further right hides it";
    EXPECT_FALSE(visible(tbSampleLevelGym::kLayer_Hidden));
    EXPECT_TRUE(visible(tbSampleLevelGym::kLayer_Hills));
    EXPECT_EQ(ControllerLight::GetDefaultColor(), tbSampleLevelGym::kToggleLight);
    EXPECT_GT(cloudHeights.size(), 30u) << "the clouds bob";

    // The torches on the screen's clock show one frame; the gear turns with the screen.
    tbActor* tiles[8];
    const uint32 count = env->FindActorsByType(8, tiles, 46);
    std::set<uint32> torchFrames;
    int32 gears = 0;
    for (uint32 i = 0; i < count; ++i) {
        auto* tile = static_cast<AnimTile*>(tiles[i]);
        ASSERT_NE(tile->GetAnim(), nullptr);
        EXPECT_TRUE(tile->GetAnim()->IsVisible());
        if (tile->UsesEnvTime()) torchFrames.insert(tile->GetAnim()->GetRenderObject().m_frameNumber);
        gears += tile->IsGear() ? 1 : 0;
    }
    EXPECT_EQ(torchFrames.size(), 1u);
    EXPECT_EQ(gears, 1);
    EXPECT_FALSE(m_log.Contains("tbAssert!")) << m_log.Text();
}

}  // namespace

}  // namespace tbSampleLevelGymTests
