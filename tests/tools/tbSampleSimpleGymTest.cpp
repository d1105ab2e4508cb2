// The simple gym's sky rooms, run as the game runs them: entering the first clears the weather
// layers and its clouds darken "BG" swap by swap; in the second the rain darkens it at once and
// shows the rain layers one by one behind the passing camera.
#include <gtest/gtest.h>

#include <string>

#include "app/tbGameFlow.h"
#include "effects/RainWeather.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "SampleGameTest.h"
#include "tbSampleSimpleGym.h"
#include "world/tbLayerManager.h"

namespace {

constexpr f32 kFrame = 1.0f / 60.0f;

using tbSampleSimpleGymTest = SampleGameTest;

void RunFor(f32 seconds) {
    for (int32 i = 0, n = int32(seconds / kFrame + 0.5f); i < n; ++i) tbGameFlow::Update(kFrame);
}

TEST_F(tbSampleSimpleGymTest, TheSkyRoomsCloudOverAndRain) {
    Enter(GAMESTATE_SIMPLE_GYM, 20, kFrame);
    gkEnv* env = Screen();
    ASSERT_NE(env, nullptr);
    tbLayerManager* layers = env->GetLayerManager(0);
    ASSERT_NE(layers, nullptr);
    auto index = [&](int layer) { return layers->GetLayerIndex(tbSampleSimpleGym::kLayerNames[layer]); };
    const int32 sky = index(tbSampleSimpleGym::kLayer_WeatherSky);
    ASSERT_GE(sky, 0);
    for (uint32 swap = 1; swap <= 7; ++swap) EXPECT_TRUE(layers->HasLayerPaletteSwap(sky, swap)) << swap;
    auto rainShown = [&]() {
        std::string shown;
        for (int i = 0; i < 6; ++i) shown += layers->IsLayerVisible(index(tbSampleSimpleGym::kLayer_Rain1 + i)) ? char('1' + i) : '-';
        return shown;
    };
    RunFor(0.5f);
    EXPECT_EQ(env->CountActorsByType(RainWeather::kEntityType), 0u) << "the weather waits in its rooms";

    ShowRoom(tbSampleSimpleGym::kCloudRoomLeft + 20.0f);
    RunFor(0.5f);
    EXPECT_EQ(env->CountActorsByType(RainWeather::kEntityType), 2u) << m_log.Text();
    EXPECT_EQ(rainShown(), "------");
    EXPECT_TRUE(layers->IsLayerVisible(sky));
    EXPECT_EQ(layers->GetLayerPaletteSwap(sky), 1u);
    RunFor(6.25f);
    EXPECT_EQ(layers->GetLayerPaletteSwap(sky), 2u);

    ShowRoom(tbSampleSimpleGym::kRainRoomLeft + 20.0f);
    RunFor(0.5f);
    EXPECT_EQ(env->CountActorsByType(RainWeather::kEntityType), 3u);
    EXPECT_EQ(rainShown(), "----5-");
    RunFor(2.0f);
    EXPECT_EQ(rainShown(), "---45-");
    EXPECT_FALSE(m_log.Contains("tbAssert!")) << m_log.Text();
}

}  // namespace
