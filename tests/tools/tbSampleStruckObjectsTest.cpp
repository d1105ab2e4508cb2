// The level gym's room of struck objects, entered as the game enters the gym with the camera
// moved into the room: every object is built from its spawn point, the lit bomb burns and
// explodes and stays gone, the smoking barrel smokes, the gas blocks move in step and the
// bumpers pop out while the bumper game runs.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "effects/DebrisEffect.h"
#include "effects/Explosion.h"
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
#include "objects/BallBumper.h"
#include "objects/Bomb.h"
#include "objects/ExplodingBarrel.h"
#include "objects/GhostlyGas.h"
#include "scene/tbEntityFactory.h"
#include "SampleGameTest.h"
#include "tbSampleData.h"
#include "tbTempFolder.h"
#include "text/tbFont.h"
#include "world/tbGameCamera.h"

namespace tbSampleStruckObjectsTests {

namespace {

using tbSampleStruckObjectsTest = SampleGameTest;

TEST_F(tbSampleStruckObjectsTest, TheGymRoomOfStruckObjectsRuns) {
    Enter(GAMESTATE_LEVEL_GYM);
    gkWorld* world = World();
    ASSERT_NE(world, nullptr);
    gkEnv* env = world->GetEnv();
    EXPECT_EQ(env->CountActorsByType(Bomb::kTypeKey), 0u) << "nothing of room 1 while the camera is in room 0";

    // Into room 1, as a hero walking right would take the camera.
    ShowRoom(40.0f);
    const uint32 smoke = DebrisEffect::GetSpawnCount(DebrisEffect::kPattern_BarrelSmoke);
    const uint32 explosions = Explosion::GetCreatedCount();
    for (int32 i = 0; i < 6; ++i) world->Update(1.0f / 60);

    const struct {
        int32 type, count;
    } expected[] = {{Bomb::kTypeKey, 2},       {ExplodingBarrel::kTypeKey, 3}, {5, 2},  {134, 5},
                    {GhostlyGas::kTypeKey, 4}, {BallBumper::kTypeKey, 3},      {175, 2}};
    for (const auto& e : expected) EXPECT_EQ(int32(env->CountActorsByType(e.type)), e.count) << e.type;

    g_sessionManager.SetBumperGameRunning(true);
    for (int32 i = 0; i < 120; ++i) world->Update(1.0f / 60);
    EXPECT_EQ(env->CountActorsByType(Bomb::kTypeKey), 1u) << "the lit one has exploded";
    EXPECT_GE(Explosion::GetCreatedCount() - explosions, 5u);
    EXPECT_GT(DebrisEffect::GetSpawnCount(DebrisEffect::kPattern_BarrelSmoke) - smoke, 30u) << "the smoking barrel";

    tbActor* found[4];
    ASSERT_EQ(env->FindActorsByType(4, found, GhostlyGas::kTypeKey), 4u);
    std::set<int32> frames;
    for (tbActor* gas : found) frames.insert(static_cast<GhostlyGas*>(gas)->GetAnim()->GetFrame());
    EXPECT_EQ(frames.size(), 1u) << "in step";
    ASSERT_EQ(env->FindActorsByType(4, found, BallBumper::kTypeKey), 3u);
    for (int32 i = 0; i < 3; ++i) {
        auto* bumper = static_cast<BallBumper*>(found[i]);
        EXPECT_NEAR(bumper->GetPosition().x, bumper->GetOutPosition().x, 1e-3f);
        EXPECT_NEAR(bumper->GetPosition().y, bumper->GetOutPosition().y, 1e-3f);
    }
    EXPECT_FALSE(m_log.Contains("tbAssert!")) << m_log.Text();
}

}  // namespace

}  // namespace tbSampleStruckObjectsTests
