// A menu screen's scenery: the level and layers it names, seen through a camera of its own that
// glides and shakes; files that are missing leave an empty stage the screen runs on with, and
// unloading takes the camera off the screen.
#include <gtest/gtest.h>

#include "SampleGameTest.h"
#include "anim/tbTween.h"
#include "framework/AssetManager.h"
#include "framework/MenuLevel.h"
#include "math/tbVector3.h"
#include "tbSampleBattleTally.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbSpawnManager.h"

namespace MenuLevelTests {

namespace {

class MenuLevelTest : public SampleGameTest {
protected:
    void SetUp() override {
        SampleGameTest::SetUp();
        AssetManager::GetInstance()->LoadPak("battle_tally.pak", AssetManager::kPakGroup_Level);
    }
    void TearDown() override {
        AssetManager::GetInstance()->UnloadPak("battle_tally.pak");
        SampleGameTest::TearDown();
    }
};

TEST_F(MenuLevelTest, LoadsTheLevelAndLayersAndGlidesAndShakesItsCamera) {
    tbEnv env;
    MenuLevel stage;
    stage.Load(&env, tbSampleBattleTally::kLevelPath, tbSampleBattleTally::kLayerPath, tbVector3(1.0f, 2.0f, -25.0f),
               3.6f);
    EXPECT_TRUE(stage.IsLevelLoaded());
    ASSERT_NE(stage.GetLayers(), nullptr);
    EXPECT_EQ(env.GetLayerManager(0), stage.GetLayers());
    EXPECT_EQ(env.GetGameCamera(), stage.GetCamera());
    EXPECT_NE(stage.GetSpawnManager()->FindMarker("tally_centre"), nullptr);

    stage.Update(0.1f);
    EXPECT_NEAR(stage.GetCameraPosition().y, 2.0f, 1e-4f) << "it follows nothing";
    stage.GlideTo(tbVector3(1.0f, 12.0f, -25.0f), kTweenCurve_Linear, 1.0f);
    for (int32 i = 0; i < 5; ++i) stage.Update(0.1f);
    EXPECT_NEAR(stage.GetCameraPosition().y, 7.0f, 1e-3f) << "half way after half the time";
    EXPECT_TRUE(stage.IsGliding());
    for (int32 i = 0; i < 6; ++i) stage.Update(0.1f);
    EXPECT_FALSE(stage.IsGliding());
    EXPECT_NEAR(stage.GetCameraPosition().y, 12.0f, 1e-4f) << "and it stays there";

    stage.Shake(8.0f, 0.3f);
    stage.Update(0.1f);
    EXPECT_EQ(stage.GetCamera()->GetShakeCount(), 1);
    EXPECT_NEAR(stage.GetCameraPosition().y, 12.0f, 1e-4f) << "the place without the shake";
    for (int32 i = 0; i < 4; ++i) stage.Update(0.1f);
    EXPECT_EQ(stage.GetCamera()->GetShakeCount(), 0) << "the shake runs out";

    stage.Unload();
    EXPECT_EQ(env.GetGameCamera(), nullptr);
    EXPECT_EQ(env.GetLayerManager(0), nullptr);
    stage.Update(0.1f);
}

TEST_F(MenuLevelTest, MissingFilesLeaveAnEmptyStageThatStillRuns) {
    tbEnv env;
    MenuLevel stage;
    stage.Load(&env, "levels/none.lvb", "levels/none.ltb", tbVector3(0.0f, 0.0f, -25.0f), 3.6f);
    EXPECT_FALSE(stage.IsLevelLoaded());
    EXPECT_EQ(stage.GetLayers(), nullptr);
    ASSERT_NE(stage.GetCamera(), nullptr);
    ASSERT_NE(stage.GetSpawnManager(), nullptr);
    stage.SetLayerVisible(0, false);
    stage.SetLayersPalette(nullptr);
    stage.GlideTo(tbVector3(0.0f, 10.0f, -25.0f), kTweenCurve_Linear, 0.2f);
    stage.Shake(12.0f, 0.4f);
    for (int32 i = 0; i < 5; ++i) stage.Update(0.1f);
    EXPECT_NEAR(stage.GetCameraPosition().y, 10.0f, 1e-4f);
}

}  // namespace

}  // namespace MenuLevelTests
