// The level gym's torch, chest and scroll rooms, entered as the game enters the gym: the torches
// and chests are built from their spawn points and keep what happened to them when the camera
// leaves and comes back, and the scroll room's camera moves by itself.
#include <gtest/gtest.h>

#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvAutoScroll.h"
#include "framework/gkWorld.h"
#include "math/tbShape.h"
#include "objects/AutoScroll.h"
#include "objects/CheckpointTorch.h"
#include "objects/Chest.h"
#include "SampleGameTest.h"
#include "world/tbGameCamera.h"

namespace tbSampleTreasureTests {

namespace {

using tbSampleTreasureTest = SampleGameTest;

constexpr f32 kTreasureRoomX = 280.0f;
constexpr f32 kScrollRoomLeft = 300.0f;

void RunFrames(gkWorld* world, f32 seconds) {
    for (int32 i = 0; i < int32(seconds * 60.0f); ++i) world->Update(1.0f / 60);
}

TEST_F(tbSampleTreasureTest, TorchesAndChestsStandAndKeepTheirState) {
    Enter(GAMESTATE_LEVEL_GYM);
    gkWorld* world = World();
    ASSERT_NE(world, nullptr);
    gkEnv* env = world->GetEnv();
    ShowRoom(kTreasureRoomX);
    RunFrames(world, 0.2f);
    EXPECT_EQ(env->CountActorsByType(CheckpointTorch::kTypeKey), 6u);
    EXPECT_EQ(env->CountActorsByType(Chest::kTypeKey), 5u);

    // Light the first torch, then take the camera away and back.
    tbActor* torches[6] = {};
    ASSERT_EQ(env->FindActorsByType(6, torches, CheckpointTorch::kTypeKey), 6u);
    auto* first = static_cast<CheckpointTorch*>(torches[0]);
    first->Activate();
    EXPECT_EQ(g_sessionManager.GetCheckpoint().m_levelId, GAMESTATE_LEVEL_GYM);
    ShowRoom(0.0f);
    RunFrames(world, 0.5f);
    EXPECT_EQ(env->CountActorsByType(CheckpointTorch::kTypeKey), 0u) << "culled with the room";
    ShowRoom(kTreasureRoomX);
    RunFrames(world, 0.2f);
    int32 lit = 0;
    ASSERT_EQ(env->FindActorsByType(6, torches, CheckpointTorch::kTypeKey), 6u);
    for (tbActor* torch : torches) lit += static_cast<CheckpointTorch*>(torch)->IsLit() ? 1 : 0;
    EXPECT_EQ(lit, 1) << "the lit torch comes back lit from its spawn point";
    EXPECT_FALSE(m_log.Contains("tbAssert!")) << m_log.Text();
}

TEST_F(tbSampleTreasureTest, TheScrollRoomsCameraMovesByItself) {
    Enter(GAMESTATE_LEVEL_GYM);
    gkWorld* world = World();
    ASSERT_NE(world, nullptr);
    gkEnv* env = world->GetEnv();
    tbGameCamera* camera = env->GetGameCamera();
    // The room spans three screens.
    camera->SetBoundsOverride(tbShape(tbVector3(kScrollRoomLeft + 60.0f, 0.0f, 0.0f), 60.0f, 12.0f, 0.0f));
    camera->SetPosition(tbVector3(kScrollRoomLeft + 20.0f, 0.0f, camera->GetPosition().z));
    RunFrames(world, 0.2f);
    ASSERT_EQ(env->CountActorsByType(AutoScroll::kTypeKey), 1u);
    EXPECT_NE(g_autoScroll, nullptr);
    const f32 start = camera->GetPosition().x;
    RunFrames(world, 3.0f);
    EXPECT_GT(camera->GetPosition().x, start + 3.0f) << "after its one-second wait it scrolls at 3 units a second";
    EXPECT_TRUE(g_autoScroll->IsLeftWallActive());
    EXPECT_FALSE(m_log.Contains("tbAssert!")) << m_log.Text();
}

}  // namespace

}  // namespace tbSampleTreasureTests
