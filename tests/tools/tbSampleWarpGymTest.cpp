// The warps, doors and room controllers of the generated data, run as the game runs them: the
// level gym's first room builds its warp, doors, ghost room and camera switch from their spawn
// points and the ghost room without ghosts lights up; the village's catapult, loaded with a
// hero, takes the game to the armorer, where the other catapult stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/tbGameFlow.h"
#include "framework/AssetManager.h"
#include "framework/ControllerLight.h"
#include "framework/EntityFactory.h"
#include "framework/GameStatePopulator.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "game/GameAreas.h"
#include "objects/BonusWarp.h"
#include "objects/CameraSwitchEntity.h"
#include "objects/CatapultWarp.h"
#include "objects/GhostHuntRoom.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "SampleGameTest.h"
#include "tbSampleData.h"
#include "tbTempFolder.h"
#include "tbTestFrame.h"

namespace tbSampleWarpGymTests {

namespace {

using tbSampleWarpGymTest = SampleGameTest;

TEST_F(tbSampleWarpGymTest, TheGymsFirstRoomBuildsItsWarpDoorsAndRoomControllers) {
    Enter(GAMESTATE_LEVEL_GYM, 20, kFrame);
    gkEnv* env = Screen();
    ASSERT_NE(env, nullptr);
    tbGameFlow::Update(kFrame);

    const struct {
        int32 type;
        uint32 count;
    } expected[] = {{366, 1}, {92, 2}, {174, 1}, {200, 1}};
    for (const auto& e : expected) EXPECT_EQ(env->CountActorsByType(e.type), e.count) << e.type << m_log.Text();
    auto* warp = static_cast<BonusWarp*>(env->FindActorByType(366));
    auto* room = static_cast<GhostHuntRoom*>(env->FindActorByType(174));
    auto* marker = static_cast<CameraSwitchEntity*>(env->FindActorByType(200));
    ASSERT_TRUE(warp && room && marker);
    EXPECT_EQ(room->GetLayerCount(), 2u);
    EXPECT_GE(room->GetLayer(0), 0);
    EXPECT_GE(room->GetLayer(1), 0);

    // No ghosts: the lights flicker on within the first check and the flicker's second.
    f32 low = warp->GetPosition().y, high = low;
    for (int32 i = 0; i < 90; ++i) {
        tbGameFlow::Update(kFrame);
        low = std::min(low, warp->GetPosition().y);
        high = std::max(high, warp->GetPosition().y);
    }
    EXPECT_EQ(room->GetState(), GhostHuntRoom::kState_Lit);
    EXPECT_EQ(g_saveSlot.uGhostRoomsCleared & 1u, 1u) << "room 0 is recorded as cleared";
    EXPECT_EQ(warp->GetState(), BonusWarp::kState_Waiting);
    EXPECT_GT(high - low, 0.3f) << "the warp bobs";
    // The marker under the ground waits for a hero to fall below it.
    EXPECT_FALSE(marker->IsCameraHigh());
    EXPECT_EQ(marker->GetEncounterCount(), 0);
}

TEST_F(tbSampleWarpGymTest, TheVillagesCatapultTakesTheGameToTheArmorer) {
    g_saveSlot.uProgressFlags = CatapultWarp::kRouteProgressBits;
    Enter(GAMESTATE_VILLAGE, 20, kFrame);
    gkEnv* env = Screen();
    ASSERT_NE(env, nullptr);
    ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_VILLAGE);
    tbGameFlow::Update(kFrame);
    auto* catapult = static_cast<CatapultWarp*>(env->FindActorByType(178));
    ASSERT_NE(catapult, nullptr) << m_log.Text();
    ASSERT_FALSE(catapult->IsAbsent());
    ASSERT_NE(catapult->GetBasket(), nullptr);

    // Something of the heroes' category lands in the basket.
    tbPhysicsComponentBox2D* body = tbPhysicsUtils::CreateBoxBody(
        env->GetPhysicsWorld(), nullptr,
        tbBoxBodyDef(catapult->GetBasket()->GetPosition() + tbVector3(0.0f, 1.0f, 0.0f), tbVector3(0.3f, 0.3f, 0.5f))
            .Gravity(1.0f)
            .Filter(8, 0xffff));
    for (int32 i = 0; i < 240 && tbGameFlow::GetNextState() == tbGameFlow::kGameStateNone; ++i) {
        tbGameFlow::Update(kFrame);
    }
    delete body;
    EXPECT_EQ(tbGameFlow::GetNextState(), GAMESTATE_ARMORER);

    RunUntil(GAMESTATE_ARMORER, 600, kFrame);
    ASSERT_EQ(tbGameFlow::GetState(), GAMESTATE_ARMORER);
    tbGameFlow::Update(kFrame);
    gkEnv* armorer = Screen();
    ASSERT_NE(armorer, nullptr);
    auto* other = static_cast<CatapultWarp*>(armorer->FindActorByType(178));
    ASSERT_NE(other, nullptr) << m_log.Text();
    EXPECT_FALSE(other->IsAbsent()) << "the route's bits are all set";
}

}  // namespace

}  // namespace tbSampleWarpGymTests
