// The level gym's room of riding platforms, entered as the game enters the gym with the camera
// moved into the room: every platform is built from its spawn point, the timed anchors drop and
// rise on their chains, the chandelier sways, the raft and the lilypads float on the pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/AssetManager.h"
#include "framework/ControllerLight.h"
#include "framework/EntityFactory.h"
#include "framework/GameStatePopulator.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkLevelHooks.h"
#include "framework/gkWorld.h"
#include "game/GameAreas.h"
#include "math/tbShape.h"
#include "objects/AnchorPlatform.h"
#include "objects/Bimben.h"
#include "objects/BuriedPlatform.h"
#include "objects/FloatingPlatform.h"
#include "objects/Lilypad.h"
#include "objects/WaterSurfaceFloat.h"
#include "scene/tbEntityFactory.h"
#include "SampleGameTest.h"
#include "tbSampleData.h"
#include "tbTempFolder.h"
#include "text/tbFont.h"
#include "world/tbGameCamera.h"

namespace tbSamplePlatformsTests {

namespace {

using tbSamplePlatformsTest = SampleGameTest;

TEST_F(tbSamplePlatformsTest, TheGymRoomOfPlatformsRuns) {
    Enter(GAMESTATE_LEVEL_GYM);
    gkWorld* world = World();
    ASSERT_NE(world, nullptr);
    gkEnv* env = world->GetEnv();
    EXPECT_EQ(env->CountActorsByType(AnchorPlatform::kTypeKey), 0u)
        << "nothing of room 3 while the camera is in room 0";

    // Into room 3, as a hero walking right would take the camera.
    ShowRoom(120.0f);
    for (int32 i = 0; i < 6; ++i) world->Update(1.0f / 60);

    const struct {
        int32 type, count;
    } expected[] = {{AnchorPlatform::kTypeKey, 2},
                    {BuriedPlatform::kTypeKey, 1},
                    {Bimben::kTypeKey, 1},
                    {FloatingPlatform::kTypeKey, 1},
                    {Lilypad::kTypeKey, 2}};
    for (const auto& e : expected) EXPECT_EQ(int32(env->CountActorsByType(e.type)), e.count) << e.type;

    tbActor* anchors[2] = {};
    ASSERT_EQ(env->FindActorsByType(2, anchors, AnchorPlatform::kTypeKey), 2u);
    f32 lowest[2] = {1e9f, 1e9f};
    for (int32 i = 0; i < 6 * 60; ++i) {
        world->Update(1.0f / 60);
        for (int32 a = 0; a < 2; ++a) lowest[a] = std::min(lowest[a], anchors[a]->GetPosition().y);
    }
    for (int32 a = 0; a < 2; ++a) {
        auto* anchor = static_cast<AnchorPlatform*>(anchors[a]);
        EXPECT_LT(lowest[a], anchor->GetRestPosition().y - 5.0f) << "the timed anchors drop";
        EXPECT_GT(anchor->GetVisibleLinks(), 0u) << "on their chains from the ceiling";
    }
    tbActor* raft = env->FindActorByType(FloatingPlatform::kTypeKey);
    ASSERT_NE(raft, nullptr);
    EXPECT_EQ(static_cast<FloatingPlatform*>(raft)->GetLastResult(), WaterSurfaceFloat::kResult_Floating);
    tbActor* pads[2] = {};
    ASSERT_EQ(env->FindActorsByType(2, pads, Lilypad::kTypeKey), 2u);
    for (tbActor* pad : pads)
        EXPECT_EQ(static_cast<Lilypad*>(pad)->GetLastResult(), WaterSurfaceFloat::kResult_Floating);
    EXPECT_EQ(static_cast<Bimben*>(env->FindActorByType(Bimben::kTypeKey))->GetState(), Bimben::kState_Sway);
    EXPECT_FALSE(m_log.Contains("tbAssert!")) << m_log.Text();
}

}  // namespace

}  // namespace tbSamplePlatformsTests
