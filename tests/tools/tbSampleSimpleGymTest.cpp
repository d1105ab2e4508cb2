// The simple gym's sky rooms, run as the game runs them: entering the first clears the weather
// layers and its clouds darken "BG" swap by swap; in the second the rain darkens it at once and
// shows the rain layers one by one behind the passing camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/tbGameFlow.h"
#include "effects/BGPaletteLight.h"
#include "effects/RainWeather.h"
#include "effects/ScreenShakeBorder.h"
#include "framework/ControllerLight.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "SampleGameTest.h"
#include "tbSampleSimpleGym.h"
#include "input/tbInput.h"
#include "render/tbShapeDraw.h"
#include "render/tbVertexBuffer.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "tbTestFrame.h"

namespace tbSampleSimpleGymTests {

namespace {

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
        for (int i = 0; i < 6; ++i)
            shown += layers->IsLayerVisible(index(tbSampleSimpleGym::kLayer_Rain1 + i)) ? char('1' + i) : '-';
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

TEST_F(tbSampleSimpleGymTest, TheArenaBordersShowOnlyWhileTheCameraShakes) {
    Enter(GAMESTATE_SIMPLE_GYM, 20, kFrame);
    gkEnv* env = Screen();
    ASSERT_NE(env, nullptr);
    tbActor* found[16] = {};
    const uint32 count = env->FindActorsByType(16, found, 192);
    std::vector<ScreenShakeBorder*> borders;
    for (uint32 i = 0; i < count; ++i) {
        if (auto* border = dynamic_cast<ScreenShakeBorder*>(found[i])) borders.push_back(border);
    }
    ASSERT_EQ(borders.size(), 7u) << m_log.Text();
    std::vector<int32> kinds;
    for (ScreenShakeBorder* border : borders) kinds.push_back(border->GetKind());
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<int32>{0, 1, 2, 3, 4, 5, 6}));
    auto drawn = [&]() {
        int32 n = 0;
        for (ScreenShakeBorder* border : borders) {
            const tbVertexBuffer* buffer = border->GetDrawer()->GetRenderObject().m_triangleBuffer;
            n += (buffer && buffer->GetVertexCount() > 0) ? 1 : 0;
        }
        return n;
    };
    RunFor(0.1f);
    EXPECT_EQ(drawn(), 0);
    env->GetGameCamera()->AddShake(5.0f, 0.5f);
    RunFor(0.1f);
    EXPECT_EQ(drawn(), 7);
    RunFor(1.0f);
    EXPECT_EQ(drawn(), 0) << "the shake is over";
}

TEST_F(tbSampleSimpleGymTest, TheLightRoomSendsItsCyclingColourToTheLights) {
    Enter(GAMESTATE_SIMPLE_GYM, 20, kFrame);
    gkEnv* env = Screen();
    ASSERT_NE(env, nullptr);
    tbLayerManager* layers = env->GetLayerManager(0);
    for (int i = tbSampleSimpleGym::kLayer_Boss1; i <= tbSampleSimpleGym::kLayer_Boss5; ++i) {
        const int32 index = layers->GetLayerIndex(tbSampleSimpleGym::kLayerNames[i]);
        ASSERT_GE(index, 0) << tbSampleSimpleGym::kLayerNames[i];
        for (uint32 swap = 1; swap <= 3; ++swap)
            EXPECT_TRUE(layers->HasLayerPaletteSwap(index, swap)) << i << " " << swap;
    }
    int32 slot = -1;
    for (int32 i = 0; i < ControllerLight::kSlotCount && slot < 0; ++i) {
        if (tbInput::GetController(i)) slot = i;
    }
    ASSERT_GE(slot, 0) << "a controller to light";
    ShowRoom(tbSampleSimpleGym::kLightRoomLeft + 20.0f);
    RunFor(0.3f);
    ASSERT_EQ(env->CountActorsByType(216), 1u) << m_log.Text();
    // Over one whole cycle the lights take every cycling colour of the palette.
    std::vector<uint32> seen;
    for (int32 frame = 0; frame < 150; ++frame) {
        RunFor(kFrame);
        const uint32 colour = ControllerLight::GetColor(slot) | 0xff000000u;
        if (std::find(seen.begin(), seen.end(), colour) == seen.end()) seen.push_back(colour);
    }
    // (The lights' colour before the first step, and the default after a leave, may be seen too.)
    for (int32 column = 1; column < 8; ++column) {
        const uint32 colour = tbSampleSimpleGym::kCycleColors[column];
        EXPECT_NE(std::find(seen.begin(), seen.end(), colour), seen.end()) << column;
    }
}

}  // namespace

}  // namespace tbSampleSimpleGymTests
